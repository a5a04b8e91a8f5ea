#pragma once

#include "admin_module/manage_menu/items/screens/item_form_screen.h"

#include <QCoro/QCoroTask>

namespace managemenu {
class ManageMenuButton;
struct ActionBarSpec;
}   // namespace managemenu

namespace manageitem {

// What the choice, variant and extra assignment screens share: the action
// bar whose Cancel leaves and whose Save runs the screen's save.
class AssignmentScreen : public ItemFormScreen {
    Q_OBJECT

public:
    managemenu::ManageMenuButton *cancelButton() const { return m_cancel; }
    managemenu::ManageMenuButton *saveButton() const { return m_save; }

protected:
    using ItemFormScreen::ItemFormScreen;

    // The bar of `spec`; `create` gets its create button when asked.
    QWidget *actionBar(bool phone, const managemenu::ActionBarSpec &spec,
                       managemenu::ManageMenuButton **create = nullptr);
    // Save is busy while the holder saves; nothing before the bar is built.
    void showSaving(bool saving);
    virtual QCoro::Task<> save() = 0;

private:
    managemenu::ManageMenuButton *m_cancel = nullptr;
    managemenu::ManageMenuButton *m_save = nullptr;
};

}   // namespace manageitem
