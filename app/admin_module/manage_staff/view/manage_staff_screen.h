#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace managestaff {

class ManageStaffProvider;
struct StaffUserModel;

// The shop's point-of-sale accounts in the store's order, each with a button
// that shows its details and one that edits it (rows under captions on wide
// windows, a card each on narrow ones; disabled accounts on grey), and a
// button that adds one. Downloads the accounts, then the roles, once shown.
class ManageStaffScreen : public QWidget {
    Q_OBJECT

public:
    explicit ManageStaffScreen(ManageStaffProvider &provider, QWidget *parent = nullptr);
    ~ManageStaffScreen() override;

    QTableView *staffView() const { return m_view; }
    QPushButton *addButton() const { return m_add; }
    QWidget *headerRow() const { return m_header; }
    QLabel *emptyLabel() const { return m_empty; }
    bool isNarrow() const { return m_narrow; }
    bool isLoaderShown() const;

    // An entry's buttons in the view's viewport; empty for a row not listed.
    QRect viewRect(int row) const;
    QRect editRect(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void view(int row);
    void edit(int row);

    ManageStaffProvider &m_provider;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_header = nullptr;
    QStackedLayout *m_body = nullptr;
    QLabel *m_empty = nullptr;
    QTableView *m_view = nullptr;
    RecordTableModel<StaffUserModel> *m_model = nullptr;
    bool m_narrow = false;
    bool m_opened = false;
};

}   // namespace managestaff
