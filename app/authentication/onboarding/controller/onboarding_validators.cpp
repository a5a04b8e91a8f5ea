/*
 * Field rules for the sign-up form: each check returns nothing for a pass or a translated message,
 * and none of them keeps a state between calls. The checks stop at the first rule broken, so a
 * field shows one message at a time. The password rating stands apart from the password rule:
 * neither calls the other, and they can disagree on the same text. The emoji filter works on plain
 * text, and one function hooks it onto a line edit.
 */
#include "authentication/onboarding/controller/onboarding_validators.h"

#include "core/utils/email_validator.h"
#include "localization/app_localizations.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace onboarding {

namespace {

// The ranges are wide, so plain symbols go too, such as the arrow U+2192. The joiner U+200D and
// the variation selectors are listed because they would stay behind as invisible characters once
// the emoji around them are gone.
bool isEmoji(char32_t c)
{
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0x2600 && c <= 0x27BF)
           || (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200D || c == 0x20E3
           || (c >= 0x2190 && c <= 0x21FF);
}

}   // namespace

// Only the check trims; the caller's text keeps its outer spaces.
std::optional<QString> OnboardingValidators::validateEmail(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return l10n::tr("validation_email_is_required");
    if (!EmailValidator::isValid(trimmed))
        return l10n::tr("validation_enter_valid_email_address");
    return std::nullopt;
}

std::optional<QString> OnboardingValidators::validateRequired(const std::optional<QString> &value,
                                                              const QString &fieldName)
{
    if (!value || value->trimmed().isEmpty())
        return l10n::tr("validation_field_is_required").replace(QStringLiteral("{fieldName}"), fieldName);
    return std::nullopt;
}

std::optional<QString> OnboardingValidators::validatePassword(const std::optional<QString> &value)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (!value || value->isEmpty())
        return l10n::tr("password_is_required");
    if (value->size() < 8 || !digit.match(*value).hasMatch())
        return l10n::tr("validation_password_min_8_with_number");
    return std::nullopt;
}

std::optional<QString> OnboardingValidators::validateConfirmPassword(const std::optional<QString> &value,
                                                                     const QString &password)
{
    // Tested before the comparison, or an empty confirmation would match an empty password and
    // pass.
    if (!value || value->isEmpty())
        return l10n::tr("validation_please_confirm_your_password");
    if (*value != password)
        return l10n::tr("validation_passwords_do_not_match");
    return std::nullopt;
}

PasswordStrength OnboardingValidators::passwordStrength(const QString &value)
{
    if (value.isEmpty())
        return PasswordStrength::none;
    static const QString special = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
    bool upper = false, lower = false, digit = false, other = false;
    for (const QChar c : value) {
        upper = upper || (c >= u'A' && c <= u'Z');
        lower = lower || (c >= u'a' && c <= u'z');
        digit = digit || (c >= u'0' && c <= u'9');
        other = other || special.contains(c);
    }
    // One point each for length, upper case, lower case, digit and special character. "12345678"
    // gets 2 and is weak although validatePassword takes it; "abcdefg1" gets 3, medium; "Abcdefg1"
    // gets 4, strong.
    const int score = int(value.size() >= 8) + int(upper) + int(lower) + int(digit) + int(other);
    if (score <= 2)
        return PasswordStrength::weak;
    return score == 3 ? PasswordStrength::medium : PasswordStrength::strong;
}

QString OnboardingValidators::withoutEmoji(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Goes by code point, as an emoji such as U+1F600 is two QChars and neither half would fall in
    // the ranges.
    for (const char32_t c : text.toUcs4())
        if (!isEmoji(c))
            kept.append(QString::fromUcs4(&c, 1));
    return kept;
}

void OnboardingValidators::noEmojiFormatter(QLineEdit *field)
{
    // textEdited is not emitted for setText, so the correction below does not call this handler
    // again.
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
        const QString kept = withoutEmoji(text);
        if (kept == text)
            return;
        // With "Ab" and U+1F600 typed, the cursor is at 4 and two units go, which leaves it at 2.
        // Removed characters may also lie behind the cursor, hence the floor of 0.
        const int cursor = field->cursorPosition() - int(text.size() - kept.size());
        field->setText(kept);
        field->setCursorPosition(qMax(0, cursor));
    });
}

}   // namespace onboarding
