#include "shared/phone_field/phone_validator_service.h"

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
    if (number.isEmpty()) {
        if (isRequired)
            return QStringLiteral("Phone number is required");
        return std::nullopt;
    }
    if (!asciiDigitsOnly(number))
        return QStringLiteral("Phone number must contain only digits");
    if (number.size() < country.minLength())
        return QStringLiteral("Phone number must be at least %1 digits").arg(country.minLength());
    if (number.size() > country.maxLength())
        return QStringLiteral("Phone number must not exceed %1 digits").arg(country.maxLength());
    return std::nullopt;
}
