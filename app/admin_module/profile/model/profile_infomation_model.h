#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace profile {

// The restaurant's information as the back end keeps it: the owner page and
// the store page share it. Each text none when the reply lacks it. The keys
// the server sends and those it receives differ for some fields
// ("owner_eamil" in, "owner_email" out), so each form names its own.
struct ProfileInfomationModel {
    std::optional<QString> shopId;
    std::optional<QString> shopName;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> emailId;
    std::optional<QString> ownerEamil;
    std::optional<QString> mobileno;
    std::optional<QString> countryCode;
    std::optional<QString> ownerPhoneno;
    std::optional<QString> promoCode;
    std::optional<QString> timezone;   // a time zone's "Value"
    std::optional<QString> subdomain;
    std::optional<QString> shoplogo;      // the logo's file name
    std::optional<QString> shopType;      // store type ids joined by ","
    std::optional<QString> cuisineType;   // cuisine ids joined by ","
    std::optional<QString> businessTypeId;
    std::optional<QString> instaUrl;
    std::optional<QString> currencyId;

    // Strict about types: a text field holding a number throws
    // textform::MapFormError (the shop and currency ids take any value).
    static ProfileInfomationModel fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJsonOwnerInfo() const;
    nlohmann::ordered_json toJsonStoreInfo() const;
};

// The restaurant's address; each text none when the reply lacks it.
struct ProfileAddressModel {
    std::optional<qint64> id;   // none for a restaurant without an address yet
    std::optional<QString> houseno;
    std::optional<QString> address;
    std::optional<QString> address1;
    std::optional<QString> country;
    std::optional<QString> state;
    std::optional<QString> city;
    std::optional<QString> area;
    std::optional<QString> pincode;
    // The restaurant's position in degrees; none when missing or not a number.
    std::optional<double> latitude;
    std::optional<double> longitude;

    // An `id` that is not a whole number throws textform::MapFormError.
    static ProfileAddressModel fromJson(const nlohmann::ordered_json &json);
    // The eleven keys in order; the coordinates as decimal texts ("72.0").
    nlohmann::ordered_json toJson() const;
};

}   // namespace profile
