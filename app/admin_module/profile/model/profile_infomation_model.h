#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace profile {

// The restaurant's profile information as the back end keeps it; each text
// none when the reply lacks it.
struct ProfileInfomationModel {
    std::optional<QString> shopName;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> emailId;
    std::optional<QString> ownerEamil;
    std::optional<QString> mobileno;
    std::optional<QString> ownerPhoneno;

    static ProfileInfomationModel fromJson(const nlohmann::ordered_json &json);
};

// The restaurant's address; each text none when the reply lacks it.
struct ProfileAddressModel {
    std::optional<QString> houseno;
    std::optional<QString> address;
    std::optional<QString> address1;
    std::optional<QString> area;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> pincode;
    // The restaurant's position in degrees; none when missing or not a number.
    std::optional<double> latitude;
    std::optional<double> longitude;

    static ProfileAddressModel fromJson(const nlohmann::ordered_json &json);
};

}   // namespace profile
