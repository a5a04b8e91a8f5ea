#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

namespace payout {

// One payout account of the shop as the admin endpoint gives it.
struct RazorpayBankDetailModel {
    qint64 id = 0;
    qint64 restaurantId = 0;
    QString razorpayAccountId;
    // "created" marks the connected account.
    QString accountStatus;
    QString customerFacingBusinessName;
    QString legalName;
    QString email;
    QString phone;
    QString contactName;
    QString businessType;
    QString category;
    QString subcategory;
    QString pan;
    QString gst;
    QString street1;
    QString street2;
    QString city;
    QString state;
    QString postalCode;
    QString ifscCode;
    QString accountNumber;
    QString beneficiaryName;

    // Every value read through its text form: an id that does not parse is
    // 0, a missing text the empty text.
    static RazorpayBankDetailModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    RazorpayBankDetailModel copyWith(const QString &status) const;
    bool isConnected() const { return accountStatus == QLatin1String("created"); }
    bool operator==(const RazorpayBankDetailModel &) const = default;
};

// The body of the onboarding request, keys in the back end's order.
struct PayoutOnboardingModel {
    qint64 shopId = 0;
    QString legalName;
    QString email;
    QString phone;
    QString businessType;
    QString contactName;
    QString customerFacingBusinessName;
    QString category;
    QString subcategory;
    QString street1;
    QString street2;
    QString city;
    QString state;
    QString postalCode;
    QString country;
    QString pan;
    QString gst;
    QString ifscCode;
    QString accountNumber;
    QString beneficiaryName;
    bool tncAccepted = false;

    nlohmann::ordered_json toJson() const;
};

}   // namespace payout
