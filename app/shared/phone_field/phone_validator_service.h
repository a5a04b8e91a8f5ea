#pragma once

#include "shared/country/country_model.h"

#include <QString>

#include <optional>

// The rule of phone numbers: digits only, within the country's digit limits
// (the calling code not counted). The message, or no value when valid.
class PhoneValidatorService {
public:
    static std::optional<QString> validate(const std::optional<QString> &value, const CountryModel &country,
                                           bool isRequired);
};
