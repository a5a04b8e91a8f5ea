/*
 * Talks to the server through the repository in coroutines: a body given to runOperation turns the
 * reply into locals or a toast. The two loads touch their lists only after the await, once the
 * object is known to be alive and the request still the latest. A good staff download passes
 * through replaceStaffList, writeStaffBox and sortStaff in that order, so the PINs are gone before
 * the list is stored or announced. Drivers can then be read back from the box without the network.
 * Views follow changed() and read the accessors.
 */
#include "admin_module/manage_staff/manage_staff_provider.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/shop/people_models.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace managestaff {

namespace {

using Json = jsonutil::Json;

// Returns a reference, not a copy, so `body` has to outlive the loop that walks it. A reply whose
// "data" is not a list throws, which fails the operation around it.
const Json &dataList(const Json &body)
{
    const Json &data = textform::at(body, "data");
    if (!data.is_array())
        throw OperationFailure(QStringLiteral("the reply has no \"data\" list"));
    return data;
}

// Staff loads report failures to the debug log only; saves show the
// standard connection and time-out texts and `failureKey`'s text for any
// other failure.
Operation staffOperation(ManageStaffProvider *provider, const char *logPrefix, const char *failureKey = nullptr,
                         bool *busy = nullptr)
{
    Operation operation = loggedOperation(provider, QString::fromLatin1(logPrefix),
                                          failureKey ? std::optional<QString>(l10n::tr(failureKey)) : std::nullopt);
    operation.busy = busy;
    // The loads pass no flag: they handle m_isLoading themselves, because a superseded download
    // must leave it to the newer one.
    if (busy)
        operation.notify = [provider] { emit provider->changed(); };
    return operation;
}

// A failure the server answered (a refusal, an error status) is told in its
// own words here; what never reached an answer is thrown on to the
// operation pattern.
bool answered(const ApiError &error)
{
    return error.kind == ApiErrorKind::Rejected || error.kind == ApiErrorKind::ServerError;
}

// The server's type numbers are not in display order, so they are mapped: type 3 ranks 0, ahead of
// type 1 with rank 1, and an unknown type such as 9 ranks 4, behind the rest.
int roleRank(int userType)
{
    switch (userType) {
    case 3:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    default:
        return 4;
    }
}

// Leaves the PIN out, which keeps it off the disk. An absent id is stored as 0, and the type and
// status are stored as text; driverOf turns the type back into a number.
shop::OfflineStaffDetails storedRecordOf(const StaffUserModel &user)
{
    shop::OfflineStaffDetails record;
    record.staffId = user.id.value_or(0);
    record.fullName = shop::OfflineStaffDetails::fullNameOf(user.firstName, user.lastName);
    record.userType = QString::number(user.userType);
    record.mobileNumber = user.userMobileNo;
    record.email = user.emailId;
    record.status = QString::number(user.status);
    return record;
}

// Rebuilds an account from the little the box holds. The user name is not stored, so the full name
// stands in for it, and the shop id comes from the caller.
StaffUserModel driverOf(const shop::OfflineStaffDetails &record, const QString &shopId)
{
    StaffUserModel driver;
    driver.id = record.staffId;
    driver.userName = record.fullName;
    driver.emailId = record.email;
    // Only the first space separates the names: "Ana Maria Lopez" gives "Ana" and "Maria Lopez",
    // even if "Ana Maria" was the first name. An empty name still splits into one empty part, so
    // first() is valid.
    const QStringList parts = record.fullName.split(QLatin1Char(' '));
    driver.firstName = parts.first();
    if (parts.size() >= 2)
        driver.lastName = parts.mid(1).join(QLatin1Char(' '));
    driver.userType = record.userType.toInt();
    driver.shopId = shopId;
    // The records come from activeDrivers, so the status is set rather than read from the record.
    driver.status = 1;
    driver.userMobileNo = record.mobileNumber;
    return driver;
}

}   // namespace

ManageStaffProvider::ManageStaffProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_repository(client), m_store(store)
{
}

void ManageStaffProvider::setLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

QCoro::Task<> ManageStaffProvider::getUserType()
{
    const int number = m_userTypeRequests.start();
    // The object can be destroyed while the reply is awaited; the pointer then turns null and no
    // member is touched.
    const QPointer<ManageStaffProvider> self(this);
    QList<UserTypeModel> types;
    Operation operation = staffOperation(this, "Error fetching user type: ");
    // The body fills `types` by reference. That works because this coroutine's frame, which holds
    // the list, stays suspended until the body has ended.
    auto running = runOperation(std::move(operation), [this, &types]() -> QCoro::Task<> {
        auto sending = m_repository.getUserTypes();
        const ApiResult result = co_await std::move(sending);
        // A server error ends the body without throwing, so it counts as an empty list rather than
        // a failed operation.
        if (!result && result.error().kind == ApiErrorKind::ServerError)
            co_return;   // no types
        for (const Json &entry : dataList(requireOk(result).body))
            types.append(UserTypeModel::fromJson(entry));
    });
    const OperationOutcome outcome = co_await std::move(running);
    // Gone, or a newer request owns the list.
    if (!self || !m_userTypeRequests.isCurrent(number))
        co_return;
    // A failed load empties the list instead of keeping the old one, and entries parsed before a
    // bad one are dropped with the rest.
    m_userType = outcome == OperationOutcome::Succeeded ? std::move(types) : QList<UserTypeModel>();
    // The busy flag belongs to the staff and driver lists: clearing it here
    // would show an empty staff list while the login's parallel download of
    // it still runs.
    emit changed();
}

QCoro::Task<> ManageStaffProvider::getAllPOSUser()
{
    const int number = m_staffRequests.start();
    const QPointer<ManageStaffProvider> self(this);
    setLoading(true);
    // Empty when the server answered with an error: the stored copy then
    // stays, the drivers of the last good download.
    std::optional<QList<StaffUserModel>> staff;
    Operation operation = staffOperation(this, "Error fetching staff list: ");
    auto running = runOperation(std::move(operation), [this, &staff]() -> QCoro::Task<> {
        auto sending = m_repository.getAllPosUsers(AppPref::getShopId().value_or(QString()));
        const ApiResult result = co_await std::move(sending);
        // Ends normally but leaves `staff` unset, which is why the check after the await asks for
        // both a good outcome and a value.
        if (!result && result.error().kind == ApiErrorKind::ServerError)
            co_return;
        // Parsed before the box is touched: a garbled reply must not cost
        // the terminal its stored drivers.
        QList<StaffUserModel> parsed;
        for (const Json &entry : dataList(requireOk(result).body)) {
            if (!entry.is_object())
                throw OperationFailure(QStringLiteral("an account is not an object"));
            parsed.append(StaffUserModel::fromJson(entry));
        }
        staff = std::move(parsed);
    });
    const OperationOutcome outcome = co_await std::move(running);
    // Gone, or a newer download owns the list and the busy flag.
    if (!self || !m_staffRequests.isCurrent(number))
        co_return;
    if (outcome == OperationOutcome::Succeeded && staff) {
        replaceStaffList(std::move(*staff));
        // Runs before the sort, so the box receives the accounts in the server's order.
        writeStaffBox(m_staffList);
        sortStaff(m_staffList);
    } else {
        // Clears the list and the PINs in memory but leaves the staff box alone, so drivers can
        // still be loaded from it.
        replaceStaffList({});
    }
    emit changed();
    setLoading(false);
}

// Moves the PINs out of the accounts into m_pins before the list becomes visible through
// staffList(). The map is rebuilt from scratch, so an account missing from the new list loses its
// PIN here too.
void ManageStaffProvider::replaceStaffList(QList<StaffUserModel> staff)
{
    m_pins.clear();
    for (StaffUserModel &user : staff) {
        // Id 0 stands for "no id" in insertStaff's lookup, so no PIN may be filed under it. If an
        // id occurs twice, the later PIN replaces the earlier.
        if (user.id.value_or(0) != 0 && !user.password.isEmpty())
            m_pins.insert(*user.id, user.password);
        user.password.clear();
    }
    m_staffList = std::move(staff);
}

void ManageStaffProvider::writeStaffBox(const QList<StaffUserModel> &staff)
{
    QList<shop::OfflineStaffDetails> records;
    records.reserve(staff.size());
    for (const StaffUserModel &user : staff)
        records.append(storedRecordOf(user));
    // Replaces the stored accounts with these records. A failure is only logged: the downloaded
    // list stays in use in memory.
    const localdb::Status stored =
        shop::replaceStaff(m_store.box<shop::OfflineStaffDetails>(QString::fromLatin1(shop::kStaffBox)), records);
    if (stored)
        qDebug().noquote() << QStringLiteral("Saved %1 staff accounts to the staff box").arg(records.size());
    else
        qWarning().noquote() << QStringLiteral("Error saving the staff box: ") + stored.error();
}

void ManageStaffProvider::sortStaff(QList<StaffUserModel> &staff)
{
    // Active accounts lead; every other status counts as one group after
    // them, so the order is a strict weak one whatever the server sends.
    const auto key = [](const StaffUserModel &user) {
        // Pairs compare by status first, then by role: an active account of unknown type is (0, 4)
        // and still precedes a disabled admin at (1, 0).
        return std::make_pair(user.status == 1 ? 0 : 1, roleRank(user.userType));
    };
    // The stable sort keeps accounts with equal keys in the order they came in, so the list does
    // not shuffle between downloads that bring the same order.
    std::stable_sort(staff.begin(), staff.end(),
                     [&key](const StaffUserModel &a, const StaffUserModel &b) { return key(a) < key(b); });
}

// Runs to its end without suspending, so it needs neither a request number nor a check that the
// object still exists.
void ManageStaffProvider::loadDriverStaffFromHive()
{
    setLoading(true);
    const QString shopId = AppPref::getShopId().value_or(QString());
    QList<StaffUserModel> drivers;
    for (const shop::OfflineStaffDetails &record :
         shop::activeDrivers(m_store.box<shop::OfflineStaffDetails>(QString::fromLatin1(shop::kStaffBox))))
        drivers.append(driverOf(record, shopId));
    m_driverList = drivers;
    qDebug().noquote() << QStringLiteral("Loaded %1 drivers from the staff box").arg(drivers.size());
    emit changed();
    setLoading(false);
}

QCoro::Task<> ManageStaffProvider::insertStaff(StaffUserModel account)
{
    // Read once before the await: setIsUpdateStaff may change the mode while the request runs, and
    // the path and the toast must agree on one mode.
    const bool isUpdate = m_isUpdateStaff;
    // The edit form has no PIN field: the account keeps the one it has.
    if (isUpdate && account.password.isEmpty())
        account.password = m_pins.value(account.id.value_or(0));
    // Handing over the flag also sets the notification, so listeners get changed() and can show
    // the save as busy.
    Operation operation =
        staffOperation(this, "Error inserting staff: ", "manage_staff_something_went_wrong", &m_isInsertingStaff);
    auto running = runOperation(std::move(operation), [this, &account, isUpdate]() -> QCoro::Task<> {
        auto sending = m_repository.saveStaff(account, isUpdate);
        const ApiResult result = co_await std::move(sending);
        if (result) {
            CustomToast::showCustomToast(isUpdate ? l10n::tr("manage_staff_staff_updated_successfully")
                                                  : l10n::tr("manage_staff_staff_added_successfully"));
        } else if (answered(result.error())) {
            // A refusal says why (a user name taken, a missing field), whatever its status.
            const QString reason = result.error().replyMessage();
            CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("manage_staff_something_went_wrong")
                                                                : reason);
        } else {
            // The result is a failure without an answer here, so requireOk throws and the
            // operation shows the connection, time-out or general text.
            requireOk(result);
        }
    });
    co_await std::move(running);
}

// Unlike insertStaff, this tells refusals and server errors apart: a refusal is shown in the
// server's words, a server error with a fixed text, and anything else is thrown on to the
// operation.
QCoro::Task<> ManageStaffProvider::updateStaffStatus(QString id, int status)
{
    Operation operation = staffOperation(
        this, "Error updating staff status: ", "manage_staff_error_updating_staff_status", &m_isUpdatingStaffStatus);
    auto running = runOperation(std::move(operation), [this, &id, status]() -> QCoro::Task<> {
        auto sending = m_repository.updateStaffStatus(id, status);
        const ApiResult result = co_await std::move(sending);
        if (result) {
            CustomToast::showCustomToast(l10n::tr("manage_staff_staff_status_updated_successfully"));
        } else if (const ApiError *refused = result.refusal()) {
            const QString reason = refused->replyMessage();
            CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("manage_staff_error_updating_staff_status")
                                                                : reason);
        } else if (result.error().kind == ApiErrorKind::ServerError) {
            CustomToast::showFailedCustomToast(l10n::tr("manage_staff_server_error"));
        } else {
            requireOk(result);
        }
    });
    co_await std::move(running);
}

void ManageStaffProvider::setIsUpdateStaff(bool isUpdate, std::optional<StaffUserModel> staffUserModel)
{
    m_isUpdateStaff = isUpdate;
    // Leaving edit mode drops the account, even if one was passed, so a later add form cannot pick
    // up the previous one.
    m_staffUserModel = isUpdate ? std::move(staffUserModel) : std::nullopt;
    emit changed();
}

void ManageStaffProvider::setIsInsertingStaff(bool value)
{
    m_isInsertingStaff = value;
    emit changed();
}

void ManageStaffProvider::setIsUpdatingStaffStatus(bool value)
{
    m_isUpdatingStaffStatus = value;
    emit changed();
}

void ManageStaffProvider::selectUserType(const QString &id)
{
    m_selectedUserType = id;
    emit changed();
}

}   // namespace managestaff
