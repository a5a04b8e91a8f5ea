#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

// The lenient conversions with which the item records read the server's
// loosely typed JSON: numbers come as numbers or as text, flags as 0/1, and
// one field may sit under several keys.
namespace manageitem::read {

using Json = nlohmann::ordered_json;

// The value of the first listed key whose value is not null, or null.
const Json &firstPresent(const Json &map, std::initializer_list<std::string_view> keys);

// Empty when absent or null, else the trimmed text form; "null" gives empty.
QString text(const Json &value);
// As text(), but the text "null" is kept.
QString trimmedText(const Json &value);
// A JSON number truncated, else the trimmed text form parsed in base 10.
// Unlike lenient::whole() it tells an absent or unreadable value from 0.
std::optional<qint64> optionalInteger(const Json &value);
// lenient::decimal() that reads a number that is not finite as 0.
double number(const Json &value);
// Only the whole number 1: stricter than lenient::flag(), which also takes
// any other number but 0 and the texts "yes" and "true".
bool flag(const Json &value);
// A price written back as text: whole values without a fraction ("120"),
// others in their shortest form ("12.5").
QString priceText(double value);
QString priceText(const Json &value);

// A text holding an ISO-8601 date or date and time ("2026-03-01",
// "2026-03-01T09:30:00", "2026-03-01 09:30:00.000Z"); none when it does not
// read.
std::optional<QDateTime> isoDateTime(const Json &value);

// A strict reader: null gives the default, a value of another kind throws
// textform::MapFormError naming `key`. Unlike textform::strictInteger it
// keeps the whole 64-bit range, as item ids need.
qint64 strictInteger(const Json &value, std::string_view key, qint64 fallback);

}   // namespace manageitem::read
