#pragma once

#include "core/utils/json_utils.h"

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>

// The value kinds of the report rows. The server computes every figure; a
// row only fills defaults and checks the kinds that its record fixes: a value
// of another kind throws textform::MapFormError, and the whole reply fails
// as a reply of an unexpected shape.
namespace reports::rowkind {

using Json = jsonutil::Json;

// The value's text form ("12" for 12); missing or null gives `fallback`.
QString text(const Json &row, const char *key, const QString &fallback = QString());
// The text form, or none for missing or null.
std::optional<QString> optionalText(const Json &row, const char *key);
// Must be a JSON string; missing or null gives `fallback`.
QString jsonText(const Json &row, const char *key, const QString &fallback = QString());
// Must be a JSON string.
QString requiredJsonText(const Json &row, const char *key);
// A JSON number, or a string read as a decimal number; anything else is 0.
double number(const Json &row, const char *key);
// Must be a JSON number; missing or null gives 0.
double jsonNumber(const Json &row, const char *key);
// Must be a JSON whole number; missing or null gives 0.
int whole(const Json &row, const char *key);
// Must be a JSON whole number.
int requiredWhole(const Json &row, const char *key);
// The text form read as a whole number ("12" and 12); anything else is 0.
qint64 counted(const Json &row, const char *key);
// Not kept, but must be a JSON whole number when present.
void ignoredWhole(const Json &row, const char *key);

// An ISO 8601 date, or date and time ("T" or a blank between them, optional
// fraction and zone), in local time; none when the text does not read.
std::optional<QDateTime> isoDateTime(const QString &text);

// The report rows' date: an ISO text; an object holding "/Date(ms)/" or an
// ISO text under "Value" or "value", else built from its parts ("Year",
// "Month", ... in either case, each a whole number); the current local time
// for a text that does not read and for any other value.
QDateTime date(const Json &row, const char *key);
// The payout rows' simpler rule: an ISO text, or the ISO text under an
// object's "value"; the current local time otherwise.
QDateTime payoutDate(const Json &row, const char *key);

// The first of `keys` whose text form reads as a whole number (or, for
// firstNumber, as a number); 0 when none does.
qint64 firstWhole(const Json &row, std::initializer_list<const char *> keys);
double firstNumber(const Json &row, std::initializer_list<const char *> keys);

// The diagnostic text form of a record: "Name(field: value, ...)".
QString describe(const char *record, std::initializer_list<std::pair<const char *, QString>> fields);
QString describe(const QDateTime &value);
QString describe(double value);
QString describe(const std::optional<QString> &value);

}   // namespace reports::rowkind
