/*
 * Checks a typed number and returns the first failing rule as a translated message: presence, then
 * digits, then the country's shortest and longest length.
 */
#include "shared/phone_field/phone_validator_service.h"

#include "localization/app_keys.h"

namespace {

bool asciiDigitsOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}   // namespace

std::optional<QString> PhoneValidatorService::validate(const std::optional<QString> &value, const CountryModel &country,
                                                       bool isRequired)
{
    const QString number = value ? value->trimmed() : QString();
    // Spaces alone count as empty, which is an error only for a required field.
    if (number.isEmpty()) {
        if (isRequired)
            return l10n::tr("phone_number_is_required");
        return std::nullopt;
    }
    if (!asciiDigitsOnly(number))
        return l10n::tr("phone_number_must_contain_only_digits");
    // Both limits are inclusive: with a minimum of 10, nine digits fail with 10 in the message and
    // ten pass this check.
    if (number.size() < country.minLength())
        return l10n::fillTokens(l10n::tr("phone_number_must_be_at_least_digits"),
                                {{"{count}", QString::number(country.minLength())}});
    if (number.size() > country.maxLength())
        return l10n::fillTokens(l10n::tr("phone_number_must_not_exceed_digits"),
                                {{"{count}", QString::number(country.maxLength())}});
    return std::nullopt;
}
