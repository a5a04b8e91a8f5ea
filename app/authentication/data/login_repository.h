#pragma once

#include "authentication/data/login_models.h"
#include "authentication/data/login_settings.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

class ApiClient;

// The HTTP client of every call the login flows make. It turns each reply
// into a small result and leaves every decision (messages, stored state,
// navigation) to LoginProvider.
//
// Failures: a lost connection, a time-out, an unreadable body or a reply of
// another shape throws OperationFailure (shared/operation/run_operation.h),
// carrying the client's ApiError where there is one. Where a call answers
// "absent" (std::nullopt) that is stated. Passwords travel in the query of
// two calls because the back end takes them there; the client never logs a
// query or a body.
class LoginRepository {
public:
    // `userBasePath` and `deviceStatusBasePath` lie on the main API endpoint.
    explicit LoginRepository(ApiClient &client, LoginSettings settings = LoginSettings::fromEnvironment(),
                             QString userBasePath = QStringLiteral("/api/UserMaster"),
                             QString deviceStatusBasePath = QStringLiteral("/api/FoodUserMaster"));

    // GET <user base>/AdminUserPOSLogin; the status code is not looked at.
    QCoro::Task<RestaurantLoginResult> restaurantLogin(QString email, QString password);
    // POST <user base>/LoginPOSUserWithTokenFromAdmin[Partner]; absent unless status 200.
    // `timeout`: how long to wait for the reply (a time-out throws).
    QCoro::Task<std::optional<PosUserLoginResult>>
    loginPosUserWithTokenFromAdmin(nlohmann::ordered_json body, bool isPartner,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // GET <user base>/LoginPOSUser with the demo account of the settings.
    QCoro::Task<PosUserLoginResult> loginPosUser();
    // GET <admin>/api/tablorixWD/GetSetPosDeviceId; absent unless "SUCCESS";
    // throws "GetSetPosDeviceId failed: <status>" on another status.
    QCoro::Task<std::optional<PosDeviceIdResult>> getSetPosDeviceId();
    // GET <device-status base>/GetPosUserDeviceRealtimeStatus; absent on
    // another status or without "data"; an empty "data" list throws.
    QCoro::Task<std::optional<UserDeviceRealtimeStatus>> getPosUserDeviceRealtimeStatus(QString userId);
    // POST <device-status base>/Update... or /Add...PosUserDeviceRealtimeStatus;
    // true exactly on status 200.
    QCoro::Task<bool> setUserDeviceRealtimeStatus(nlohmann::ordered_json body, bool isUpdate);
    // GET <user base>/GetAllPOSUserforShop: the "data" list (may be empty);
    // absent unless status 200.
    QCoro::Task<std::optional<nlohmann::ordered_json>> getAllPosUserForShop();
    // GET <user base>/GetAdminPOSUserforShop; absent unless status 200 with "data".
    QCoro::Task<std::optional<AdminUserPosData>> getAdminPosUserForShop();
    // GET <admin>/api/TablorixRMS/ForgetPasswordWD; absent unless status 200.
    QCoro::Task<std::optional<ForgetPasswordResult>> forgetPassword(QString email);

    const LoginSettings &settings() const { return m_settings; }

    // "YYYY-MM-DD HH:MM:SS.mmm", three more digits of microseconds when they
    // are not zero (Qt keeps milliseconds only, so they never are).
    static QString loginDateTime(const QDateTime &localTime);
    // For tests: what "now" is.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    ApiClient &m_client;
    LoginSettings m_settings;
    QString m_userBase;
    QString m_deviceStatusBase;
    std::function<QDateTime()> m_clock;
};
