#pragma once

#include "admin_module/manage_menu/shared/manage_menu_controls.h"

#include <functional>

namespace aimenu {

// The menu import's filled button: the accent colour with white text. It
// takes taps only while it has an action; without one it shows disabled.
class AiImageCustomButton : public managemenu::ManageMenuButton {
    Q_OBJECT

public:
    AiImageCustomButton(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return bool(m_onPressed); }

private:
    std::function<void()> m_onPressed;
};

}   // namespace aimenu
