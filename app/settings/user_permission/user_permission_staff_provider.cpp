/*
 * Derives two lists from the staff store: the accounts whose permissions can be edited, and those
 * among them that match the search. Each change of the store rebuilds both, while a new query only
 * filters the first list again.
 */
#include "settings/user_permission/user_permission_staff_provider.h"

#include "settings/user_permission/permission_types.h"

namespace settings {

UserPermissionStaffProvider::UserPermissionStaffProvider(PermissionStaffSource &staff, QObject *parent)
    : QObject(parent), m_staff(staff)
{
    // Connecting fills nothing; both lists stay empty until the store next notifies.
    connect(&m_staff, &PermissionStaffSource::changed, this, &UserPermissionStaffProvider::rebuild);
}

bool UserPermissionStaffProvider::isManaged(const PermissionStaffUser &user)
{
    // The name is compared in lower case, so "Admin" is left out as well.
    return StaffPermissionRole::fromUserType(user.userType).has_value()
           && user.userName.toLower() != QLatin1String("admin");
}

QString UserPermissionStaffProvider::fullName(const PermissionStaffUser &user)
{
    return (user.firstName + QLatin1Char(' ') + user.lastName).trimmed();
}

QCoro::Task<> UserPermissionStaffProvider::fetchStaff()
{
    // The filtered list still shows the old query's result until the store notifies and rebuild
    // runs.
    m_query.clear();
    auto fetching = m_staff.fetchStaff();
    co_await std::move(fetching);
}

void UserPermissionStaffProvider::search(const QString &text)
{
    const QString query = text.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    applyQuery();
    emit changed();
}

void UserPermissionStaffProvider::rebuild()
{
    m_managed.clear();
    for (const PermissionStaffUser &user : m_staff.staff()) {
        if (isManaged(user))
            m_managed.append(user);
    }
    applyQuery();
    emit changed();
}

void UserPermissionStaffProvider::applyQuery()
{
    if (m_query.isEmpty()) {
        m_filtered = m_managed;
        return;
    }
    m_filtered.clear();
    for (const PermissionStaffUser &user : m_managed) {
        // Joining the names lets "ann le" find Ann Lee, which neither name alone would match.
        const QString name = (user.firstName + QLatin1Char(' ') + user.lastName).toLower();
        if (user.userName.toLower().contains(m_query) || name.contains(m_query))
            m_filtered.append(user);
    }
}

}   // namespace settings
