/*
 * Conversions between the sign-up wizard's values and JSON, with the mapping from sub-steps to
 * indicator steps. Each function builds a new value and leaves its source unchanged.
 */
#include "authentication/onboarding/model/onboarding_signup_models.h"

#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

namespace onboarding {

using json = nlohmann::ordered_json;

int stepNumber(OnboardingSubStep step)
{
    // Indexed by the enum's value, so the table must follow the order of OnboardingSubStep and
    // grow with it. For example, cuisineSelect has the value 3 and gives step 2; otpEntry has 5
    // and gives step 3.
    static constexpr int kSteps[kSubStepCount] = {1, 1, 2, 2, 3, 3, 4, 5};
    return kSteps[int(step)];
}

json RestaurantDetails::toJson() const
{
    // An absent coordinate is written as null, so its key is still there and differs from a real
    // 0.
    const auto optional = [](const std::optional<double> &value) { return value ? json(*value) : json(); };
    return {
        {"name", name.toStdString()},       {"address", address.toStdString()},   {"area", area.toStdString()},
        {"city", city.toStdString()},       {"state", state.toStdString()},       {"country", country.toStdString()},
        {"pincode", pincode.toStdString()}, {"category", category.toStdString()}, {"latitude", optional(latitude)},
        {"longitude", optional(longitude)}, {"isFromGoogle", isFromGoogle}};
}

RestaurantDetails RestaurantDetails::copyWith(std::optional<QString> newName, std::optional<QString> newArea,
                                              std::optional<QString> newCity, std::optional<QString> newState,
                                              std::optional<QString> newCountry) const
{
    // Starts from an empty value, not from a copy of this one, which is what clears the other
    // fields; isFromGoogle falls back to false too. An argument without a value keeps the old
    // text, while an empty text replaces it.
    RestaurantDetails copy;
    copy.name = newName.value_or(name);
    copy.area = newArea.value_or(area);
    copy.city = newCity.value_or(city);
    copy.state = newState.value_or(state);
    copy.country = newCountry.value_or(country);
    return copy;
}

json OwnerInfo::toJson() const
{
    return {{"name", name.toStdString()},
            {"email", email.toStdString()},
            {"mobileNumber", mobileNumber.toStdString()},
            {"dialCode", dialCode.toStdString()},
            {"promoCode", promoCode.toStdString()}};
}

CuisineOption CuisineOption::fromJson(const json &value)
{
    CuisineOption option;
    // Anything but an object gives id 0 and an empty name.
    if (!value.is_object())
        return option;
    option.id = int(textform::integer(value, "id", 0));
    option.name = textform::text(value, "name");
    return option;
}

json CuisineOption::toJson() const
{
    return {{"id", id}, {"name", name.toStdString()}};
}

}   // namespace onboarding
