#pragma once

#include "settings/user_permission/permission_staff_source.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace settings {

class UserPermissionStaffProvider;

// The managed staff under a header of user, role and permission (4 : 2 : 3),
// each row with a button that opens the user's permissions; a spinner while
// the first download runs, and the empty states of no staff (with a retry)
// and of a search that matches no one.
class StaffPermissionTable : public QWidget {
    Q_OBJECT

public:
    enum Page { LoaderPage = 0, ListPage = 1, NoStaffPage = 2 };

    StaffPermissionTable(UserPermissionStaffProvider &staff, std::function<void(const PermissionStaffUser &)> manage,
                         QWidget *parent = nullptr);
    ~StaffPermissionTable() override;

    Page page() const;
    bool showsNoMatch() const;
    bool isLoadingBarShown() const;
    QTableView *view() const { return m_view; }
    QPushButton *retryButton() const { return m_retry; }
    int rowCount() const;
    const PermissionStaffUser &user(int row) const;
    // The row's manage button in the view's viewport.
    QRect manageRect(int row) const;
    bool isNarrow() const { return m_narrow; }
    void setNarrow(bool narrow);
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *emptyState(const QString &message, QPushButton **retry, QWidget *parent);
    void resizeColumns();

    UserPermissionStaffProvider &m_staff;
    std::function<void(const PermissionStaffUser &)> m_manage;
    QStackedLayout *m_pages = nullptr;
    QStackedLayout *m_listOrNoMatch = nullptr;
    QList<QLabel *> m_captions;
    QProgressBar *m_loadingBar = nullptr;
    QTableView *m_view = nullptr;
    RecordTableModel<PermissionStaffUser> *m_model = nullptr;
    QPushButton *m_retry = nullptr;
    bool m_narrow = false;
};

}   // namespace settings
