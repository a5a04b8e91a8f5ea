#pragma once

#include "core/utils/json_utils.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

// Lenient readers of map forms: every value is read through its text form,
// so a number and its text read alike ("12" and 12), and an absent key, null,
// a list or map where a single value belongs, or a text that does not parse
// gives the caller's default. Only the shape
// of nested data is checked strictly: a nested map key holding something
// other than a map, a list key holding a non-list, or a list element that is
// not a map throws MapFormError, and the whole conversion fails.
namespace textform {

using Json = jsonutil::Json;

class MapFormError : public std::runtime_error {
public:
    explicit MapFormError(const std::string &message) : std::runtime_error(message) {}
};

// The text form of a value: a text as it is, an integer in decimal, a real
// in its shortest plain form with at least one fractional digit ("2.0",
// "12.5", never an exponent), a flag as "true"/"false". Null, a list, a map
// and a real that is not finite or is 1e15 or more in size have none, so
// they read as the caller's default.
std::optional<QString> textOf(const Json &value);

// textOf(), or `fallback` where the value has no text form: null (never the
// word "null", which would be stored as an id or shown as a name), a list, a
// map.
QString textOr(const Json &value, const QString &fallback = QString());

// The text form of one value read as a decimal or a whole number, as
// real() and integer() read the value under a key; none when absent, null
// or unreadable.
std::optional<double> realOf(const Json &value);
std::optional<qint64> integerOf(const Json &value);
// integerOf() for a value held as an int: none when out of its range, never
// a wrapped number.
std::optional<int> intOf(const Json &value);

// A typed or stored decimal text, trimmed; none when it is not a finite number.
std::optional<double> decimalOfText(const QString &text);

// Whatever the server put under `key`, as text: its text form, else (a list,
// a map, a real without a text form) its JSON text; none when absent or null.
std::optional<QString> anyTextAt(const Json &map, std::string_view key);

// The value under `key`, or null when `map` is not a map or lacks the key.
const Json &at(const Json &map, std::string_view key);

// The text form of the value, or `fallback` when absent or null.
QString text(const Json &map, std::string_view key, const QString &fallback = QString());

// The text form read as a decimal number; absent, null or unreadable gives
// `fallback`. 5, 5.0 and "5" all give 5.
double real(const Json &map, std::string_view key, double fallback = 0);

// The text form read as a whole number; absent, null or unreadable gives
// `fallback`. 3 and "3" give 3; 3.0 has the text "3.0" and gives `fallback`.
qint64 integer(const Json &map, std::string_view key, qint64 fallback = 0);

// True only for the flag true or the text "true".
bool flag(const Json &map, std::string_view key);

// A value that must be a number (integer or real) when present: absent or
// null gives `fallback`, anything else throws.
double number(const Json &map, std::string_view key, double fallback = 0);

// Strict readers of one value (found under `key`, named in the error) for
// records whose JSON form fixes each value's kind: null gives zero or the
// empty text, a value of another kind throws.
int strictInteger(const Json &value, std::string_view key);
double strictNumber(const Json &value, std::string_view key);
QString strictText(const Json &value, std::string_view key);
// Null gives false.
bool strictFlag(const Json &value, std::string_view key);
// strictText() where null is no text at all rather than the empty one.
std::optional<QString> strictOptionalText(const Json &value, std::string_view key);

// The strict readers applied to the value under `key` or, where that is
// absent or null and `otherKey` is given, to the value under `otherKey`.
int strictIntegerAt(const Json &map, const char *key, const char *otherKey = nullptr);
double strictNumberAt(const Json &map, const char *key, const char *otherKey = nullptr);
QString strictTextAt(const Json &map, const char *key, const char *otherKey = nullptr);
// strictOptionalText() of the value under `key`: none when absent or null.
std::optional<QString> strictOptionalTextAt(const Json &map, std::string_view key);

// The JSON form of a text that may be missing: the text, or null.
Json optionalText(const std::optional<QString> &text);

// A nested map: nullptr when absent or null, throws when not a map.
const Json *nestedMap(const Json &map, std::string_view key);

// A list of maps, each read by `fromMap`: absent or null gives an empty
// list; a non-list or an element that is not a map throws. listOf reads the
// value itself, for callers that found it under one of several keys.
template<typename T, typename FromMap>
QList<T> listOf(const Json &value, std::string_view key, FromMap fromMap)
{
    QList<T> out;
    if (value.is_null())
        return out;
    if (!value.is_array())
        throw MapFormError("\"" + std::string(key) + "\" is not a list");
    out.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        if (!element.is_object())
            throw MapFormError("an element of \"" + std::string(key) + "\" is not a map");
        out.append(fromMap(element));
    }
    return out;
}

template<typename T, typename FromMap>
QList<T> list(const Json &map, std::string_view key, FromMap fromMap)
{
    return listOf<T>(at(map, key), key, std::move(fromMap));
}

// The JSON forms of `records`, each through `form`.
template<typename List, typename Form>
Json listToJson(const List &records, Form form)
{
    Json out = Json::array();
    for (const auto &record : records)
        out.push_back(std::invoke(form, record));
    return out;
}

// The map forms of `records`, each through its own toMap().
template<typename List>
Json listToJson(const List &records)
{
    return listToJson(records, [](const auto &record) { return record.toMap(); });
}

}   // namespace textform
