#pragma once

#include "ordering_module/view/widgets/clear_dummy_data_dialog.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace menu {
class MenuProvider;
}

// The two ways to a real menu: an uploaded document or picture that is
// turned into the menu, or typing it in. While the sample menu is there,
// either first asks to clear it. A way whose screen is not offered is left out.
class AddRealMenuOptions : public QWidget {
    Q_OBJECT

public:
    struct Ways {
        std::function<QWidget *()> aiUpload;
        std::function<QWidget *()> manualEntry;
        menu::MenuProvider *menu = nullptr;
        ClearDummyDataDialog::Clear clear;
        bool any() const { return bool(aiUpload) || bool(manualEntry); }
    };

    // In dialog form `close` closes the dialog (its close button, and once a
    // way leads on).
    AddRealMenuOptions(Ways ways, bool dialogForm, std::function<void()> close, QWidget *parent = nullptr);

    QAbstractButton *uploadCard() const { return m_upload; }
    QAbstractButton *manualCard() const { return m_manual; }
    QAbstractButton *closeButton() const { return m_close; }

private:
    void openTarget(const std::function<QWidget *()> &make);

    Ways m_ways;
    bool m_dialogForm;
    std::function<void()> m_onClose;
    QAbstractButton *m_upload = nullptr;
    QAbstractButton *m_manual = nullptr;
    QAbstractButton *m_close = nullptr;
};

// A page of its own on a phone; elsewhere a dialog at most 480 wide that a
// tap beside it closes. Returns the page or the dialog.
QWidget *showAddRealMenuChooser(QWidget *context, AddRealMenuOptions::Ways ways);
