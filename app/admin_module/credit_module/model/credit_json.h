#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// Used by the credit records' .cpp files only.
// How the credit records read the server's loosely typed values. Nothing
// here throws: a value of the wrong kind falls back to its default.
namespace credit::read {

using Json = nlohmann::ordered_json;

// The value under `key`, or null when absent.
const Json &at(const Json &map, std::string_view key);

// A text as it is, a number in decimal, a flag as "true"/"false"; `fallback`
// for null, a list or a map.
QString text(const Json &value, const QString &fallback = QString());
// A number truncated toward zero, a text holding a whole decimal number;
// 0 for anything else and for what an int cannot hold.
int integer(const Json &value);
// A number, or a text holding one; 0 for anything else.
double decimal(const Json &value);
// A flag, a number other than 0, or "yes", "true", "1" in any case and
// with blanks around it; false for anything else.
bool boolean(const Json &value);
// An ISO-8601 date or date and time (local time without a zone); none for
// null and for a text that does not parse.
std::optional<QDateTime> date(const Json &value);

// The object elements of an array, each read by `fromJson`; others skipped.
template<typename T, typename FromJson>
QList<T> records(const Json &value, FromJson fromJson)
{
    QList<T> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value) {
        if (element.is_object())
            out.append(fromJson(element));
    }
    return out;
}

// The date as ISO-8601 text, or null.
Json dateJson(const std::optional<QDateTime> &date);

}   // namespace credit::read
