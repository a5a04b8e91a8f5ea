/*
 * Runs one replaceable action on click. The click is connected once, and the action is looked up
 * at the time of the tap, so swapping it needs no reconnecting.
 */
#include "admin_module/ai_menu_upload/view/ai_image_custom_button.h"

namespace aimenu {

AiImageCustomButton::AiImageCustomButton(const QString &text, std::function<void()> onPressed, QWidget *parent)
    : managemenu::ManageMenuButton(text, QIcon(), Look(), parent)
{
    connect(this, &QPushButton::clicked, this, [this] {
        // Copied: the action may set another one while it runs.
        if (const std::function<void()> action = m_onPressed)
            action();
    });
    setOnPressed(std::move(onPressed));
}

void AiImageCustomButton::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    // An empty function converts to false, which disables the button until a real action is set.
    setEnabled(bool(m_onPressed));
}

}   // namespace aimenu
