#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The small results of the login calls; plain values owned by the caller.

struct RestaurantLoginResult {
    QString message;   // empty when the reply has none
    // Only with "Success" and a first "data" entry naming a shop (a whole
    // number or a non-blank text); a missing or null "shop_id" gives none.
    std::optional<QString> shopId;
};

// One user of a login reply. Every field but `status` is the text form of the
// reply's value, so a missing key gives "null".
struct PosUserData {
    QString userName;
    QString userType;
    nlohmann::ordered_json status;   // the raw value; the number 1 means active
    QString id;
    QString shopId;
    QString firstName;
    QString lastName;

    static PosUserData fromJson(const nlohmann::ordered_json &user);
    bool isActive() const;
};

struct PosUserLoginResult {
    QString message;
    std::optional<PosUserData> userData;
};

// The terminal's registration: its short id and the order number its
// invoice counter continues from.
struct PosDeviceIdResult {
    QString smallId;
    QString posOrderId;
};

// On which terminal the back end records a user as logged in.
struct UserDeviceRealtimeStatus {
    bool isLoggedIn = false;
    QString deviceId;   // empty when the record names none
};

struct AdminUserPosData {
    QString id;
    bool isDefaultPassword = false;
};

struct ForgetPasswordResult {
    std::optional<QString> message;
    std::optional<QString> responseCode;
};

enum class LoginMode { restaurant, partner };
