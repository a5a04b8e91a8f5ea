/*
 * Decides permission checks from a snapshot of one user's rules and renews that snapshot from the
 * server. A check first lets unrestricted logins through, then looks up the snapshot for the
 * stored shop and user, reading the local store only when the kept one belongs to someone else. A
 * refresh fetches, stores and then keeps the new rules, and falls back to the stored ones on
 * failure.
 */
#include "settings/user_permission/permission_service.h"
#include "core/utils/failure_text.h"

#include "core/prefs/app_pref.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"

#include <QDebug>

namespace settings {

namespace {

// Text that is not wholly a decimal int gives none: "12" yields 12, while "12a" and an empty text
// yield nothing.
std::optional<int> parseUserId(const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    return ok ? std::optional<int>(id) : std::nullopt;
}

}   // namespace

PermissionService::PermissionService(UserPermissionRepository &repository,
                                     UserPermissionLocalDataSource &localDataSource)
    : m_repository(repository), m_localDataSource(localDataSource)
{
}

// The admin flag wins: with both flags set the login counts as unrestricted.
bool PermissionService::isRestrictedLogin()
{
    return !AppPref::getIsAdminLogin() && AppPref::getIsUserLogin();
}

// The returned pointer leads into m_current, so it is valid only until the next lookup or refresh
// replaces it.
const UserPermissionSnapshot *PermissionService::currentSnapshot()
{
    const QString shopId = AppPref::getShopId().value_or(QString());
    const std::optional<int> userId = parseUserId(AppPref::getUserId().value_or(QString()));
    if (!userId)
        return nullptr;
    // If the store has no entry, m_current ends up empty and the next check reads again.
    if (!m_current || m_current->shopId != shopId || m_current->userId != *userId)
        m_current = m_localDataSource.read(shopId, *userId);
    return m_current ? &*m_current : nullptr;
}

bool PermissionService::can(OrderPermission permission)
{
    if (!isRestrictedLogin())
        return true;
    const UserPermissionSnapshot *snapshot = currentSnapshot();
    if (!snapshot)
        return false;
    // A key absent from the snapshot counts as denied.
    return snapshot->orderAccessOf(permissionKey(permission)).value_or(false);
}

// Does not look at the login type; both callers do that first.
std::optional<ReportAccess> PermissionService::reportAccess(ReportPermission permission)
{
    const UserPermissionSnapshot *snapshot = currentSnapshot();
    if (!snapshot)
        return std::nullopt;
    return snapshot->reportAccessOf(permissionKey(permission));
}

bool PermissionService::canViewReport(ReportPermission permission)
{
    if (!isRestrictedLogin())
        return true;
    const std::optional<ReportAccess> access = reportAccess(permission);
    return access && access->canView;
}

bool PermissionService::canExportReport(ReportPermission permission)
{
    if (!isRestrictedLogin())
        return true;
    const std::optional<ReportAccess> access = reportAccess(permission);
    return access && access->canExport;
}

QCoro::Task<> PermissionService::refresh(QString userIdText)
{
    // Taken before the await, so the answer is filed under the shop it was requested for.
    const QString shopId = AppPref::getShopId().value_or(QString());
    const std::optional<int> userId = parseUserId(userIdText);
    if (shopId.isEmpty() || !userId)
        co_return;

    std::exception_ptr failure;
    try {
        auto fetching = m_repository.getPermissions(*userId);
        const UserPermissionModel table = co_await std::move(fetching);
        UserPermissionSnapshot snapshot = UserPermissionSnapshot::fromModel(table, shopId, *userId);
        // Storing comes before keeping, so a failed write also takes the fallback path below.
        if (const localdb::Status stored = m_localDataSource.write(snapshot); !stored)
            throw std::runtime_error(stored.error().toStdString());
        m_current = std::move(snapshot);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qWarning().noquote() << QString::fromLatin1("PermissionService.refresh failed, using cached permissions: ")
                                    + failureText(failure);
        // Replaces the kept snapshot even when nothing is stored; staff checks are then denied.
        m_current = m_localDataSource.read(shopId, *userId);
    }
}

QCoro::Task<> PermissionService::refreshCurrentUser()
{
    const std::optional<QString> userId = AppPref::getUserId();
    if (isRestrictedLogin() && userId) {
        const QString id = *userId;
        auto refreshing = refresh(id);
        co_await std::move(refreshing);
    }
}

void PermissionService::refreshCurrentUserInBackground()
{
    // The task may be dropped: the coroutine runs on to its end by itself.
    auto running = refreshCurrentUser();
    Q_UNUSED(running);
}

}   // namespace settings
