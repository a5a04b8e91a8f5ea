#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace settings {

class SettingsAppBars;
class StaffPermissionSearchBar;
class StaffPermissionTable;
class UserPermissionProvider;
class UserPermissionStaffProvider;

// The cashiers and waiters whose permissions the owner may edit, with a
// search; a row's button opens that user's permissions.
class UserPermissionStaffScreen : public QWidget {
    Q_OBJECT

public:
    UserPermissionStaffScreen(UserPermissionStaffProvider &staff, UserPermissionProvider &permissions,
                              QWidget *parent = nullptr);
    ~UserPermissionStaffScreen() override;

    StaffPermissionSearchBar *searchBar() const { return m_searchBar; }
    StaffPermissionTable *table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    UserPermissionStaffProvider &m_staff;
    UserPermissionProvider &m_permissions;
    std::unique_ptr<SettingsAppBars> m_appBars;
    StaffPermissionSearchBar *m_searchBar = nullptr;
    StaffPermissionTable *m_table = nullptr;
    bool m_opened = false;
};

// The content column of the permission screens: centred at the top, at most
// 1100 wide.
QVBoxLayout *permissionContentColumn(QVBoxLayout *screenColumn);

}   // namespace settings
