/*
 * Wires the shared action bar to its screen: Cancel finishes the screen as not saved, Save starts
 * the subclass's save(), and the remembered Save button shows the busy state.
 */
#include "admin_module/manage_menu/customization/assignment_screen.h"

#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"

namespace manageitem {

QWidget *AssignmentScreen::actionBar(bool phone, const managemenu::ActionBarSpec &spec,
                                     managemenu::ManageMenuButton **create)
{
    managemenu::ActionBarButtons buttons;
    QWidget *bar = managemenu::assignmentActionBar(phone, spec, &buttons);
    if (create)
        *create = buttons.create;
    m_cancel = buttons.cancel;
    m_save = buttons.save;
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        // A QCoro task starts at once and runs on after its Task object is dropped, so the click
        // handler returns without waiting and finishing the screen is left to save().
        auto saving = save();
        Q_UNUSED(saving);
    });
    return bar;
}

void AssignmentScreen::showSaving(bool saving)
{
    if (m_save)
        m_save->setBusy(saving);
}

}   // namespace manageitem
