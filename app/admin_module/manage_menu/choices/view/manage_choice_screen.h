#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "admin_module/manage_menu/choices/view/choice_rows.h"
#include "admin_module/manage_menu/shared/master_list_screen.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>

namespace managechoice {

class AddChoicePanel;
class ManageChoiceController;

// The choices tab: the search box and the outlet's choice groups, as a table
// with the creation panel beside it on wide windows and as cards with an add
// button on phones, each with its sold-out and status switches, edit and
// delete. Everything comes from the shared choice holder; the tab holds
// only the search text. Built anew for each visit: it clears the search and
// loads the groups again.
class ManageChoiceScreen : public managemenu::MasterListScreen {
    Q_OBJECT

public:
    ManageChoiceScreen(ManageChoiceController &controller, QWidget *parent = nullptr);
    ~ManageChoiceScreen() override;

    // For tests and screenshots.
    const QList<ManageChoiceModel> &shownChoices() const;
    QRect controlRect(int row, ChoiceControl control) const;
    AddChoicePanel *addPanel() const { return m_panel; }

protected:
    void relayout() override;
    void open() override;
    void load() override;

private:
    void refresh();
    void pressed(int row, int control);
    void addChoice();
    void editChoice(const ManageChoiceModel &group);
    static QCoro::Task<> confirmDelete(QPointer<ManageChoiceScreen> screen, ManageChoiceModel group);

    ManageChoiceController &m_controller;
    ChoiceTableModel *m_model = nullptr;
    AddChoicePanel *m_panel = nullptr;
};

}   // namespace managechoice
