#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "admin_module/manage_menu/choices/view/choice_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QTableView;
class QTimer;

namespace managemenu {
class ManageMenuButton;
class ManageMenuSearchField;
}   // namespace managemenu

namespace managechoice {

class AddChoicePanel;
class ManageChoiceController;

// The choices tab: the search box and the outlet's choice groups, as a table
// with the creation panel beside it on wide windows and as cards with an add
// button on phones, each with its sold-out and status switches, edit and
// delete. Everything comes from the shared choice holder; the tab holds
// only the search text. Built anew for each visit: it clears the search and
// loads the groups again.
class ManageChoiceScreen : public QWidget {
    Q_OBJECT

public:
    ManageChoiceScreen(ManageChoiceController &controller, QWidget *parent = nullptr);
    ~ManageChoiceScreen() override;

    // For tests and screenshots.
    const QList<ManageChoiceModel> &shownChoices() const;
    QRect controlRect(int row, ChoiceControl control) const;
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;
    // The text shown in place of the list, empty while the list shows.
    QString emptyText() const;
    managemenu::ManageMenuSearchField *searchField() const { return m_search; }
    managemenu::ManageMenuButton *addButton() const { return m_add; }
    AddChoicePanel *addPanel() const { return m_panel; }
    QTableView *listView() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void pressed(int row, int control);
    void addChoice();
    void editChoice(const ManageChoiceModel &group);
    static QCoro::Task<> confirmDelete(QPointer<ManageChoiceScreen> screen, ManageChoiceModel group);

    ManageChoiceController &m_controller;
    managemenu::ManageMenuSearchField *m_search = nullptr;
    managemenu::ManageMenuButton *m_add = nullptr;
    QTimer *m_spin = nullptr;
    ChoiceTableModel *m_model = nullptr;
    QWidget *m_header = nullptr;
    QTableView *m_view = nullptr;
    QWidget *m_tableFrame = nullptr;
    QLabel *m_empty = nullptr;
    QStackedLayout *m_listPages = nullptr;
    QStackedLayout *m_pages = nullptr;
    AddChoicePanel *m_panel = nullptr;
    bool m_narrow = false;
    bool m_opened = false;
};

}   // namespace managechoice
