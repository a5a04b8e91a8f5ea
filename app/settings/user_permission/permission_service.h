#pragma once

#include "settings/user_permission/permission_types.h"
#include "settings/user_permission/user_permission_snapshot.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace settings {

class UserPermissionLocalDataSource;
class UserPermissionRepository;

// Answers, for the whole program, whether the logged-in user may perform a
// guarded order action or view or export a report. An administrator login
// and any login that is not a staff login are always allowed; a staff login
// is answered from a snapshot of its rules kept in memory and in the local
// store, so a check never waits and works offline. A denial is only a false
// result; what the user sees is up to the caller.
class PermissionService {
public:
    PermissionService(UserPermissionRepository &repository, UserPermissionLocalDataSource &localDataSource);

    bool can(OrderPermission permission);
    bool canViewReport(ReportPermission permission);
    bool canExportReport(ReportPermission permission);

    // Fetches and stores the rules of `userId` of the stored shop and makes
    // them current; on any failure the stored rules of that user become
    // current. Never throws.
    QCoro::Task<> refresh(QString userId);
    // refresh() for the logged-in user of a staff login.
    QCoro::Task<> refreshCurrentUser();
    // Starts refreshCurrentUser() and returns at once.
    void refreshCurrentUserInBackground();

    const std::optional<UserPermissionSnapshot> &keptSnapshot() const { return m_current; }

private:
    static bool isRestrictedLogin();
    // The snapshot of the logged-in shop and user, switching the kept one
    // when the login changed; none when the user id is unusable.
    const UserPermissionSnapshot *currentSnapshot();
    std::optional<ReportAccess> reportAccess(ReportPermission permission);

    UserPermissionRepository &m_repository;
    UserPermissionLocalDataSource &m_localDataSource;
    std::optional<UserPermissionSnapshot> m_current;
};

}   // namespace settings
