#pragma once

#include "settings/user_permission/permission_staff_source.h"

#include <QList>
#include <QObject>
#include <QString>

namespace settings {

// The staff users whose permissions the owner may edit (cashiers and
// waiters, never the shop's "admin" account), with a search over user name
// and full name. Rebuilds its lists on every notification of the staff store.
class UserPermissionStaffProvider : public QObject {
    Q_OBJECT

public:
    explicit UserPermissionStaffProvider(PermissionStaffSource &staff, QObject *parent = nullptr);

    // Empties the query left from an earlier visit (without notifying) and
    // downloads the accounts again.
    QCoro::Task<> fetchStaff();
    // Trimmed and lower-cased; the same query again notifies nothing.
    void search(const QString &text);

    bool isLoading() const { return m_staff.isLoading(); }
    const QString &searchQuery() const { return m_query; }
    const QList<PermissionStaffUser> &managedStaff() const { return m_managed; }
    const QList<PermissionStaffUser> &filteredStaff() const { return m_filtered; }
    bool hasManagedStaff() const { return !m_managed.isEmpty(); }

    // Whether an account's permissions are edited here.
    static bool isManaged(const PermissionStaffUser &user);
    // First and last name joined by one blank, trimmed.
    static QString fullName(const PermissionStaffUser &user);

signals:
    void changed();

private:
    void rebuild();
    void applyQuery();

    PermissionStaffSource &m_staff;
    QString m_query;
    QList<PermissionStaffUser> m_managed;
    QList<PermissionStaffUser> m_filtered;
};

}   // namespace settings
