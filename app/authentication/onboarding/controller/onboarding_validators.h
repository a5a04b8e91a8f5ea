#pragma once

#include <QString>

#include <optional>

class QLineEdit;

namespace onboarding {

enum class PasswordStrength { none, weak, medium, strong };

// The sign-up wizard's field rules. A rule gives none when the value passes,
// else the translated message to show under the field.
class OnboardingValidators {
public:
    // The shared e-mail rule of the program, so that an address the till
    // takes is one the sign-up takes too ("owner@company.co.in").
    static std::optional<QString> validateEmail(const QString &value);
    static std::optional<QString> validateRequired(const std::optional<QString> &value, const QString &fieldName);
    // As typed, not trimmed: at least 8 characters (UTF-16 units) and a digit.
    static std::optional<QString> validatePassword(const std::optional<QString> &value);
    static std::optional<QString> validateConfirmPassword(const std::optional<QString> &value, const QString &password);
    static PasswordStrength passwordStrength(const QString &value);
    // `text` without the emoji and pictographs a typed name must not carry.
    static QString withoutEmoji(const QString &text);
    // Keeps emoji out of `field` as it is typed or pasted into.
    static void noEmojiFormatter(QLineEdit *field);
};

}   // namespace onboarding
