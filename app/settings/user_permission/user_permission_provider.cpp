/*
 * Loads one user's permission table, edits it in memory and sends it back. Each setter checks
 * canChange, builds a new row list with mapRows and hands it to replaceOrders or replaceReports,
 * which store it, raise the changes flag and notify. Loading and saving both run a repository call
 * through runOperation and act on its outcome. After waiting, each compares the fetch number it
 * noted with the current one, to learn whether the editor has moved on to another table.
 */
#include "settings/user_permission/user_permission_provider.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace settings {

namespace {

const char kTimedOut[] = "setting_time_out_please_retry_again_or_check";
const char kNoInternet[] = "setting_no_internet_available";

// One report row under the two linked rules.
PermissionItemModel withView(const PermissionItemModel &row, bool view)
{
    // Granting view again does not bring export back: view and export both on, then view off gives
    // both off, then view on gives view alone.
    return row.copyWith(view, view ? row.canExport : false);
}

// The mirror of withView: granting export on a row with both flags off turns both on, and taking
// export away afterwards leaves view on.
PermissionItemModel withExport(const PermissionItemModel &row, bool allowed)
{
    return row.copyWith(allowed ? true : row.canView, allowed);
}

// Applies `change` to the row with the given id, or to every row when no id is given. Order and
// length stay the same, and an id that matches nothing yields an equal list.
template<typename Change>
QList<PermissionItemModel> mapRows(const QList<PermissionItemModel> &rows, std::optional<int> onlyId, Change change)
{
    QList<PermissionItemModel> out;
    out.reserve(rows.size());
    for (const PermissionItemModel &row : rows)
        out.append(!onlyId || row.permissionMasterId == *onlyId ? change(row) : row);
    return out;
}

}   // namespace

UserPermissionProvider::UserPermissionProvider(UserPermissionRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

// Listeners are notified once when the state is cleared and once when the result is in; a fetch
// overtaken by a later one skips the second notification.
QCoro::Task<> UserPermissionProvider::fetchPermissions(int userId)
{
    // If this fetch holds 1 and another starts, the member becomes 2, and the reply to number 1 is
    // dropped after the wait.
    const quint64 number = ++m_fetchNumber;
    m_requestedUserId = userId;
    m_isLoading = true;
    m_errorMessage.reset();
    // Without a table canChange is false and savePermissions returns at once, so the previous
    // user's rows can be neither edited nor sent while loading.
    m_table.reset();
    m_hasChanges = false;
    emit changed();

    // The provider may be destroyed during the wait. The pointer then reads null, and it has to be
    // tested before any member is touched, m_fetchNumber included.
    QPointer<UserPermissionProvider> alive(this);
    std::optional<UserPermissionModel> table;
    // The editor tells a failure in its own place, not as a toast.
    Operation operation =
        loggedOperation(this, QStringLiteral("Error in UserPermissionProvider fetchPermissions: "), std::nullopt);
    // The captures of a coroutine lambda live in the lambda object, not in the coroutine it
    // starts, so `work` is a named local that lasts until the operation has been awaited.
    auto work = [this, userId, &table]() -> QCoro::Task<> {
        auto fetching = m_repository.getPermissions(userId);
        table = co_await std::move(fetching);
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // A later fetch owns the editor now: this reply belongs to nobody.
    if (!alive || number != m_fetchNumber)
        co_return;
    // Only success stores a table; the other outcomes leave it empty and set the message the
    // editor shows.
    switch (outcome) {
    case OperationOutcome::Succeeded:
        m_table = std::move(table);
        break;
    case OperationOutcome::TimedOut:
        m_errorMessage = l10n::tr(kTimedOut);
        break;
    case OperationOutcome::NoConnection:
        m_errorMessage = l10n::tr(kNoInternet);
        break;
    case OperationOutcome::Failed:
        m_errorMessage = l10n::tr("setting_unable_to_load_permissions");
        break;
    }
    // An overtaken fetch never gets here, so the loading flag stays up until the latest fetch
    // ends.
    m_isLoading = false;
    emit changed();
}

QList<PermissionItemModel> UserPermissionProvider::orderPermissions() const
{
    // An empty list can mean no table or a table without order rows; permissionTable() tells them
    // apart.
    return m_table ? m_table->orderPermissions.permissions : QList<PermissionItemModel>();
}

QList<PermissionItemModel> UserPermissionProvider::reportPermissions() const
{
    return m_table ? m_table->reportPermissions.permissions : QList<PermissionItemModel>();
}

// Needs a table, as it dereferences m_table unchecked; the setters ensure this through canChange.
// The changes flag goes up even when the new rows equal the old ones.
void UserPermissionProvider::replaceOrders(QList<PermissionItemModel> rows)
{
    m_table = m_table->copyWith(m_table->orderPermissions.copyWith(std::move(rows)));
    m_hasChanges = true;
    emit changed();
}

void UserPermissionProvider::replaceReports(QList<PermissionItemModel> rows)
{
    // The nullopt in the first place keeps the order rows as they are.
    m_table = m_table->copyWith(std::nullopt, m_table->reportPermissions.copyWith(std::move(rows)));
    m_hasChanges = true;
    emit changed();
}

void UserPermissionProvider::setOrderPermission(int permissionMasterId, bool value)
{
    // Only the view flag of an order row is changed; its export flag stays as it was received.
    if (canChange())
        replaceOrders(mapRows(m_table->orderPermissions.permissions, permissionMasterId,
                              [value](const PermissionItemModel &row) { return row.copyWith(value); }));
}

void UserPermissionProvider::setAllOrderPermissions(bool value)
{
    if (canChange())
        replaceOrders(mapRows(m_table->orderPermissions.permissions, std::nullopt,
                              [value](const PermissionItemModel &row) { return row.copyWith(value); }));
}

void UserPermissionProvider::setReportView(int permissionMasterId, bool value)
{
    if (canChange())
        replaceReports(mapRows(m_table->reportPermissions.permissions, permissionMasterId,
                               [value](const PermissionItemModel &row) { return withView(row, value); }));
}

void UserPermissionProvider::setAllReportView(bool value)
{
    if (canChange())
        replaceReports(mapRows(m_table->reportPermissions.permissions, std::nullopt,
                               [value](const PermissionItemModel &row) { return withView(row, value); }));
}

void UserPermissionProvider::setReportExport(int permissionMasterId, bool value)
{
    if (canChange())
        replaceReports(mapRows(m_table->reportPermissions.permissions, permissionMasterId,
                               [value](const PermissionItemModel &row) { return withExport(row, value); }));
}

// Granting export to all reports also turns view on for all of them; taking it away leaves each
// view flag alone.
void UserPermissionProvider::setAllReportExport(bool value)
{
    if (canChange())
        replaceReports(mapRows(m_table->reportPermissions.permissions, std::nullopt,
                               [value](const PermissionItemModel &row) { return withExport(row, value); }));
}

QCoro::Task<bool> UserPermissionProvider::savePermissions()
{
    // A second call during a running save sends nothing and notifies nobody.
    if (!m_table || m_isSaving)
        co_return false;
    m_isSaving = true;
    emit changed();

    // The editor may change hands while the request runs; the changes flag
    // cleared on success is only that of the table that was sent.
    const quint64 number = m_fetchNumber;
    QPointer<UserPermissionProvider> alive(this);
    // Copied from the table before the first wait, so a fetch that clears the table meanwhile does
    // not affect what is sent. Without a stored shop id an empty text is sent.
    SaveUserPermissionRequest request =
        SaveUserPermissionRequest::fromTable(*m_table, AppPref::getShopId().value_or(QString()));
    Operation operation =
        loggedOperation(this, QStringLiteral("Error in UserPermissionProvider savePermissions: "), QString());
    operation.texts =
        OperationTexts{l10n::tr(kNoInternet), l10n::tr(kTimedOut), l10n::tr("setting_unable_to_save_permissions")};
    // `request` is captured by reference and moved from, so `work` is good for a single run.
    auto work = [this, &request]() -> QCoro::Task<> {
        auto saving = m_repository.savePermissions(std::move(request));
        const QString message = co_await std::move(saving);
        CustomToast::showCustomToast(message.isEmpty() ? l10n::tr("setting_permissions_saved_successfully") : message);
    };
    auto running = runOperation(std::move(operation), work);
    const bool saved = co_await std::move(running) == OperationOutcome::Succeeded;
    // `saved` is a local of the coroutine, so it can still be returned when the provider is gone.
    if (!alive)
        co_return saved;
    // Started under number 3 and finished under 4, the save leaves the flag alone, as it now
    // belongs to another table. The saving flag below is cleared either way, because it follows
    // the request and not the table.
    if (saved && number == m_fetchNumber)
        m_hasChanges = false;
    m_isSaving = false;
    emit changed();
    co_return saved;
}

}   // namespace settings
