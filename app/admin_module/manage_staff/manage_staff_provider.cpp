#include "admin_module/manage_staff/manage_staff_provider.h"
#include "core/utils/failure_text.h"

#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/shop/people_models.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace managestaff {

namespace {

using Json = jsonutil::Json;

class StaffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The response of a reply with status 200, else throws with the client's
// (query- and body-free) description.
const ApiResponse &require(const ApiResult &result)
{
    if (!result)
        throw StaffError(result.error().message.toStdString());
    return result.value();
}

const Json &dataList(const Json &body)
{
    const Json &data = textform::at(body, "data");
    if (!data.is_array())
        throw StaffError("the reply has no \"data\" list");
    return data;
}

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

StaffUserModel driverOf(const shop::OfflineStaffDetails &record, const QString &shopId)
{
    StaffUserModel driver;
    driver.id = record.staffId;
    driver.userName = record.fullName;
    driver.emailId = record.email;
    const QStringList parts = record.fullName.split(QLatin1Char(' '));
    driver.firstName = parts.first();
    if (parts.size() >= 2)
        driver.lastName = parts.mid(1).join(QLatin1Char(' '));
    driver.userType = record.userType.toInt();
    driver.shopId = shopId;
    driver.status = 1;
    driver.userMobileNo = record.mobileNumber;
    return driver;
}

}   // namespace

ManageStaffProvider::ManageStaffProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent)
    : QObject(parent), m_client(client), m_store(store)
{
}

void ManageStaffProvider::setLoading(bool value)
{
    m_isLoading = value;
    emit changed();
}

QCoro::Task<> ManageStaffProvider::getUserType()
{
    const QPointer<ManageStaffProvider> self(this);
    std::exception_ptr failure;
    try {
        ApiRequest request =
            ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/GetAllPOSUserType"));
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        if (!self)
            co_return;   // a request outlived its holder
        if (!result && result.error().kind == ApiErrorKind::ServerError) {
            m_userType.clear();
        } else {
            const Json &data = dataList(require(result).body);
            QList<UserTypeModel> types;
            for (const Json &entry : data)
                types.append(UserTypeModel::fromJson(entry));
            m_userType = types;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qDebug().noquote() << QString::fromLatin1("Error fetching user type: ") + failureText(failure);
        m_userType.clear();
    }
    // The busy flag belongs to the staff and driver lists: clearing it here
    // would show an empty staff list while the login's parallel download of
    // it still runs.
    emit changed();
}

QCoro::Task<> ManageStaffProvider::getAllPOSUser()
{
    const QPointer<ManageStaffProvider> self(this);
    setLoading(true);
    std::exception_ptr failure;
    try {
        ApiRequest request =
            ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/GetAllPOSUserforShop"));
        request.query.addQueryItem(QString::fromLatin1("shop_id"), AppPref::getShopId().value_or(QString()));
        request.successRule = SuccessRule::AnyJson;
        auto sending = m_client.send(std::move(request));
        const ApiResult result = co_await std::move(sending);
        if (!self)
            co_return;   // a request outlived its holder
        if (!result && result.error().kind == ApiErrorKind::ServerError) {
            // The stored copy stays: the drivers of the last good download.
            replaceStaffList({});
        } else {
            // Parsed before the box is touched: a garbled reply must not
            // cost the terminal its stored drivers.
            const Json &data = dataList(require(result).body);
            QList<StaffUserModel> staff;
            for (const Json &entry : data) {
                if (!entry.is_object())
                    throw StaffError("an account is not an object");
                staff.append(StaffUserModel::fromJson(entry));
            }
            replaceStaffList(std::move(staff));
            writeStaffBox(m_staffList);
            sortStaff(m_staffList);
        }
        emit changed();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qDebug().noquote() << QString::fromLatin1("Error fetching staff list: ") + failureText(failure);
        replaceStaffList({});
        emit changed();
    }
    setLoading(false);
}

void ManageStaffProvider::replaceStaffList(QList<StaffUserModel> staff)
{
    m_pins.clear();
    for (StaffUserModel &user : staff) {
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
        return std::make_pair(user.status == 1 ? 0 : 1, roleRank(user.userType));
    };
    std::stable_sort(staff.begin(), staff.end(),
                     [&key](const StaffUserModel &a, const StaffUserModel &b) { return key(a) < key(b); });
}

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
    const QPointer<ManageStaffProvider> self(this);
    setIsInsertingStaff(true);
    const bool isUpdate = m_isUpdateStaff;
    const QString path = isUpdate ? QString::fromLatin1("/api/UserMaster/UpdatePOSUser")
                                  : QString::fromLatin1("/api/UserMaster/InsertPOSUser");
    // The edit form has no PIN field: the account keeps the one it has.
    if (isUpdate && account.password.isEmpty())
        account.password = m_pins.value(account.id.value_or(0));
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, path, account.toJson());
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;   // a request outlived its holder
    if (result) {
        CustomToast::showCustomToast(isUpdate ? l10n::tr("manage_staff_staff_updated_successfully")
                                              : l10n::tr("manage_staff_staff_added_successfully"));
    } else {
        // A refusal says why (a user name taken, a missing field), whatever its status.
        const ApiError &error = result.error();
        const bool answered = error.kind == ApiErrorKind::Rejected || error.kind == ApiErrorKind::ServerError;
        if (!answered)
            qDebug().noquote() << QString::fromLatin1("Error inserting staff: ") + error.message;
        const QString reason = answered ? error.replyMessage() : QString();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("manage_staff_something_went_wrong") : reason);
    }
    setIsInsertingStaff(false);
}

QCoro::Task<> ManageStaffProvider::updateStaffStatus(QString id, int status)
{
    const QPointer<ManageStaffProvider> self(this);
    setIsUpdatingStaffStatus(true);
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserMaster/UpdatePOSUserStatus"));
    request.query.addQueryItem(QString::fromLatin1("id"), id);
    request.query.addQueryItem(QString::fromLatin1("status"), QString::number(status));
    request.successRule = SuccessRule::AnyBody;
    qDebug().noquote() << QString::fromLatin1("URL: ") + m_client.urlFor(request).toString();
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;   // a request outlived its holder
    if (result) {
        CustomToast::showCustomToast(l10n::tr("manage_staff_staff_status_updated_successfully"));
    } else if (const ApiError *refused = result.refusal()) {
        const QString reason = refused->replyMessage();
        CustomToast::showFailedCustomToast(reason.isEmpty() ? l10n::tr("manage_staff_error_updating_staff_status")
                                                            : reason);
    } else if (result.error().kind == ApiErrorKind::ServerError) {
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_server_error"));
    } else {
        qDebug().noquote() << QString::fromLatin1("Error updating staff status: ") + result.error().message;
        CustomToast::showFailedCustomToast(l10n::tr("manage_staff_error_updating_staff_status"));
    }
    setIsUpdatingStaffStatus(false);
}

void ManageStaffProvider::setIsUpdateStaff(bool isUpdate, std::optional<StaffUserModel> staffUserModel)
{
    m_isUpdateStaff = isUpdate;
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
