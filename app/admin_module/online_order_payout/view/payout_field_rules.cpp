/*
 * Checks the text of the payout form's fields and shapes values for the request and for display.
 * Each check returns no value when the text passes and a translated message when it fails. The
 * functions keep no state of their own and do not change the text they are given, so a caller that
 * needs trimmed or capitalised text has to do that itself.
 */
#include "admin_module/online_order_payout/view/payout_field_rules.h"

#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"

#include <QRegularExpression>

namespace payout::rules {

namespace {

std::optional<QString> message(const char *key)
{
    return l10n::tr(key);
}

}   // namespace

// Fails on blank text and names the field in the message. The label's "*" and "(Optional)" marks
// are dropped first, so "City *" is named as "City".
std::optional<QString> required(const QString &label, const QString &text)
{
    if (!text.trimmed().isEmpty())
        return std::nullopt;
    QString name = label;
    name.remove(QLatin1Char('*'));
    name.remove(QStringLiteral("(Optional)"));
    return l10n::tr("setting_please_enter") + QLatin1Char(' ') + name.trimmed();
}

std::optional<QString> email(const QString &text)
{
    // The shared rule: any top-level label of two letters or more, and
    // sub-domains too ("owner@mail.demo.restaurant").
    if (EmailValidator::isValid(text))
        return std::nullopt;
    return message("setting_please_enter_a_valid_email_address");
}

// Counts digits only, so "98765-43210" passes, while "+91 98765 43210" has 12 digits and fails.
// Ten digits starting below 6, such as "1234567890", get the second message.
std::optional<QString> phone(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.size() != 10)
        return message("setting_please_enter_a_valid_10_digit_phone_number");
    static const QRegularExpression mobile(QStringLiteral("^[6-9]\\d{9}$"));
    if (!mobile.match(digits).hasMatch())
        return message("setting_please_enter_a_valid_phone_number");
    return std::nullopt;
}

// Length is tested first to give a message of its own. The pattern takes capitals only:
// "ABCDE1234F" passes and "abcde1234f" does not.
std::optional<QString> pan(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 10)
        return message("setting_please_enter_a_valid_10_character_pan_number");
    static const QRegularExpression format(QStringLiteral("^[A-Z]{5}[0-9]{4}[A-Z]$"));
    if (!format.match(trimmed).hasMatch())
        return message("setting_please_enter_a_valid_pan_number_in_the_format_abcde1234f");
    return std::nullopt;
}

// An empty value passes because the field is optional; otherwise only the length is tested.
std::optional<QString> gst(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && trimmed.size() != 15)
        return message("setting_please_enter_a_valid_15_character_gst_number");
    return std::nullopt;
}

std::optional<QString> ifsc(const QString &text)
{
    if (text.trimmed().size() != 11)
        return message("setting_please_enter_a_valid_11_character_ifsc_code");
    return std::nullopt;
}

// Both 9 and 18 characters pass, with surrounding spaces counted. `first` is given only for the
// repeated entry, which then has to equal it.
std::optional<QString> accountNumber(const QString &text, const std::optional<QString> &first)
{
    if (text.size() < 9 || text.size() > 18)
        return message("setting_please_enter_a_valid_account_number_9_18_digits");
    if (first && text != first->trimmed())
        return message("setting_account_numbers_do_not_match");
    return std::nullopt;
}

QString businessTypeOnWire(const QString &shown)
{
    QString wire = shown.toLower();
    // Each whitespace character becomes one underscore, so "Private Limited" gives
    // "private_limited".
    wire.replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral("_"));
    return wire;
}

QString formatValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("-") : trimmed;
}

// Keeps the length and shows the last four characters: twelve characters become eight bullets and
// four characters. Values of four or fewer return unchanged, so the bullet count stays above zero.
QString masked(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.size() <= 4)
        return trimmed;
    return QString(trimmed.size() - 4, QChar(0x2022)) + trimmed.right(4);
}

}   // namespace payout::rules
