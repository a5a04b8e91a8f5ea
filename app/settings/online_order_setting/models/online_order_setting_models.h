#pragma once

#include "core/utils/json_utils.h"

#include <QString>

#include <optional>

namespace onlineordersetting {

// The setting of one order method on one menu of the web store. Every key
// may be missing or null; a value of another kind than its own fails the
// whole read (textform::MapFormError).
struct OrderMethodSetting {
    int id = 0;
    std::optional<int> shopId;
    std::optional<int> orderMethodId;
    int methodStatus = 0;     // 1: the method takes online orders on this menu
    int preorderStatus = 0;   // 1: customers may order ahead
    std::optional<int> orderApproval;
    std::optional<QString> prepTime;
    std::optional<QString> customNotes;
    int emailNotify = 0;   // 1: the restaurant gets an e-mail per order
    std::optional<QString> otherEmail;
    std::optional<int> otherEmailVerify;
    std::optional<int> tokenEnable;
    std::optional<int> tokenStartFrom;
    int emailNotifyCustomer = 0;   // 1: the customer gets one
    std::optional<QString> customLabelMethod;
    std::optional<QString> orderMethodChargeLabel;
    std::optional<QString> orderMethodChargeAmount;
    std::optional<QString> minOrderAmount;

    static OrderMethodSetting fromJson(const jsonutil::Json &map);
    friend bool operator==(const OrderMethodSetting &, const OrderMethodSetting &) = default;
};

// Which customer details the web store asks on QR orders; 1 is required.
struct UserOptionDetails {
    int id = 0;
    int firstName = 0;
    int lastName = 0;
    int email = 0;
    int phoneNo = 0;

    // The four options through their text form (7 and "7" alike; anything
    // that is not a whole number is 0).
    static UserOptionDetails fromJson(const jsonutil::Json &map);
    friend bool operator==(const UserOptionDetails &, const UserOptionDetails &) = default;
};

// One online order method; the server's order of them means take away,
// dine in and home delivery at positions 0, 1 and 2.
struct OrderingMethod {
    int id = 0;
    QString deliveryMethodName;

    // Both keys are required.
    static OrderingMethod fromJson(const jsonutil::Json &map);
    friend bool operator==(const OrderingMethod &, const OrderingMethod &) = default;
};

// One payment method of the web store (not the counter's record of that name).
struct PaymentMethod {
    int id = 0;
    QString methodName;

    // Both keys are required.
    static PaymentMethod fromJson(const jsonutil::Json &map);
    friend bool operator==(const PaymentMethod &, const PaymentMethod &) = default;
};

// The store-wide online status and its delivery options ("shop",
// "thirdparty", "self", comma-separated).
struct OnlineOrderStatusModel {
    int onlineOrdering = 0;
    QString shopDeliveryOption;

    static OnlineOrderStatusModel fromJson(const jsonutil::Json &map);
    friend bool operator==(const OnlineOrderStatusModel &, const OnlineOrderStatusModel &) = default;
};

}   // namespace onlineordersetting
