#pragma once

#include <QString>

#include <optional>

// The checks of the payout form's fields and how the account list shows
// its values. A check gives the message to show, none when the text passes.
namespace payout::rules {

// A required field left blank: "Please enter" and the label without its
// "*" and "(Optional)".
std::optional<QString> required(const QString &label, const QString &text);
std::optional<QString> email(const QString &text);
std::optional<QString> phone(const QString &text);
std::optional<QString> pan(const QString &text);
std::optional<QString> gst(const QString &text);
std::optional<QString> ifsc(const QString &text);
// 9 to 18 characters; with `first`, also equal to it (the re-entered number).
std::optional<QString> accountNumber(const QString &text, const std::optional<QString> &first = std::nullopt);

// The business type as the back end takes it: "Private Limited" is
// "private_limited".
QString businessTypeOnWire(const QString &shown);
// The value without surrounding blanks, "-" when nothing is left.
QString formatValue(const QString &value);
// All but the last four characters hidden, for account numbers and tax ids.
QString masked(const QString &value);

}   // namespace payout::rules
