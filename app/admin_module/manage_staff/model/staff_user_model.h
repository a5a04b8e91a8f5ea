#pragma once

#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

namespace managestaff {

// One point-of-sale account of the shop. `password` is the account's PIN:
// it is kept in memory only and sent back unchanged on an update.
struct StaffUserModel {
    std::optional<int> id;   // absent: not yet on the server (toJson leaves it out)
    QString userName;
    QString emailId;
    QString password;
    QString firstName;
    QString lastName;
    int userType = 0;   // 1 Cashier, 2 Waiter, 3 Admin, 4 Driver
    QString shopId;
    int status = 0;   // 1 active, 0 disabled
    QString userMobileNo;

    // A missing or null id reads as 0. Throws textform::MapFormError on a
    // value of the wrong kind.
    static StaffUserModel fromJson(const jsonutil::Json &json);
    // The request form: the user type goes out as "userTypeId".
    jsonutil::Json toJson() const;

    friend bool operator==(const StaffUserModel &, const StaffUserModel &) = default;
};

// A user type the staff form offers.
struct UserTypeModel {
    int id = 0;
    QString typeName;

    // Both keys are required; throws textform::MapFormError otherwise.
    static UserTypeModel fromJson(const jsonutil::Json &json);

    friend bool operator==(const UserTypeModel &, const UserTypeModel &) = default;
};

}   // namespace managestaff
