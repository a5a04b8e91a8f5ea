#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace onboarding {

// In page order of the wizard.
enum class OnboardingSubStep {
    googleSearch,
    manualRegistration,
    confirmRestaurant,
    cuisineSelect,
    verificationMethod,
    otpEntry,
    password,
    menuUpload
};
constexpr int kSubStepCount = 8;
// The step of the five-step indicator a sub-step is shown under.
int stepNumber(OnboardingSubStep step);

enum class VerificationMethod { mobileOtp, emailOtp, whatsappOtp };
enum class ManualEntryMode { cold, edit };

struct RestaurantDetails {
    QString name, address, area, city, state, country, pincode, category;
    std::optional<double> latitude, longitude;
    bool isFromGoogle = false;

    nlohmann::ordered_json toJson() const;
    // The given values replace the old; address, pincode, category and the
    // coordinates are cleared, as a hand-made entry has none of them.
    RestaurantDetails copyWith(std::optional<QString> name, std::optional<QString> area, std::optional<QString> city,
                               std::optional<QString> state, std::optional<QString> country) const;
};

struct OwnerInfo {
    QString name, email, mobileNumber, dialCode, promoCode;
    nlohmann::ordered_json toJson() const;
};

struct CuisineOption {
    int id = 0;
    QString name;
    static CuisineOption fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    bool operator==(const CuisineOption &other) const { return id == other.id; }
};

struct VerificationState {
    VerificationMethod method = VerificationMethod::mobileOtp;
};

struct RestaurantSignupRequest {
    QString firstName, lastName, email, shopName, subdomain, countryCode, mobileNumber, promoCode, country, state, city,
        area, pincode, latitude, longitude, address, cuisineType;
};

}   // namespace onboarding
