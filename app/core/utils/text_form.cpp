/*
 * Reads single values out of parsed JSON in two manners and writes texts back to it. The lenient
 * readers mostly go through textOf() and turn whatever they cannot read into none or a fallback;
 * the strict ones test the JSON type and throw MapFormError naming the key. Both find keyed values
 * through at(), which answers with null for a missing key, so absent and null are one case from
 * there on. No state is shared but that constant null.
 */
#include "core/utils/text_form.h"

#include <charconv>
#include <system_error>
#include <cmath>
#include <limits>

namespace textform {

namespace {

// The plain decimal form of a real read as text: the shortest digits that
// read back to the same value, never an exponent, at least one fractional
// digit ("2.0", "0.0001"). None for a value that is not finite or not below
// 1e15 in size: past that a real no longer holds every whole number, no id,
// count or amount is that large, and its text would be "1e+308".
std::optional<QString> realText(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e15)
        return std::nullopt;
    // The longest fixed form of a finite real below 1e15 (the smallest
    // subnormal) takes under 800 characters.
    char buffer[800];
    // Without a precision argument to_chars picks the shortest digits that read back to the same
    // double, and the fixed format rules out an exponent.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return std::nullopt;
    // to_chars writes no terminating zero, so the length has to come from result.ptr.
    QString text = QString::fromLatin1(buffer, qsizetype(result.ptr - buffer));
    // A whole real comes out bare, 12.0 as "12". The suffix keeps it apart from the integer 12,
    // and it is why integerOf() refuses such a value: "12.0" does not parse as a whole number.
    if (!text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

// at() returns a reference, so its answer for a missing key must be an object that outlives the
// call.
const Json &nullJson()
{
    static const Json null;
    return null;
}

[[noreturn]] void wrongKind(std::string_view key, const char *kind)
{
    throw MapFormError("\"" + std::string(key) + "\" is not " + kind);
}

}   // namespace

std::optional<QString> textOf(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return jsonutil::toQString(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    // Kept apart from the signed case because a value above 9223372036854775807 would turn
    // negative if read as qint64.
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    default:
        // A list or a map is no text: reading one as "[null]" would store
        // the sender's markup as a name or a type.
        return std::nullopt;
    }
}

// The result refers into `map` or to the shared null, so it must not be used after `map` is
// changed or destroyed; do not pass a temporary and keep the reference.
const Json &at(const Json &map, std::string_view key)
{
    if (!map.is_object())
        return nullJson();
    // operator[] on a const object requires the key to exist, find() does not.
    const auto it = map.find(key);
    return it == map.end() ? nullJson() : *it;
}

QString textOr(const Json &value, const QString &fallback)
{
    return textOf(value).value_or(fallback);
}

std::optional<QString> anyTextAt(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_null())
        return std::nullopt;
    return textOf(value).value_or(jsonutil::dump(value));
}

QString text(const Json &map, std::string_view key, const QString &fallback)
{
    return textOf(at(map, key)).value_or(fallback);
}

std::optional<double> realOf(const Json &value)
{
    // Numbers skip the text form, so 1e20, which textOf() refuses for its size, is still read
    // here.
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    const std::optional<QString> form = textOf(value);
    if (!form)
        return std::nullopt;
    bool ok = false;
    const double number = form->trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<qint64> integerOf(const Json &value)
{
    const std::optional<QString> form = textOf(value);
    if (!form)
        return std::nullopt;
    bool ok = false;
    // An unsigned value above the qint64 range has a text form but overflows here, which clears
    // `ok` and gives none. Base 10 is fixed, so "0x10" is refused and "010" is 10.
    const qint64 number = form->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<int> intOf(const Json &value)
{
    const std::optional<qint64> number = integerOf(value);
    // Compared as qint64, before the cast: 3000000000 gives none instead of some other int.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

double real(const Json &map, std::string_view key, double fallback)
{
    return realOf(at(map, key)).value_or(fallback);
}

qint64 integer(const Json &map, std::string_view key, qint64 fallback)
{
    return integerOf(at(map, key)).value_or(fallback);
}

bool flag(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_boolean())
        return value.get<bool>();
    // The match is exact: "True", " true", "1" and the number 1 all give false.
    return value.is_string() && value.get_ref<const std::string &>() == "true";
}

double number(const Json &map, std::string_view key, double fallback)
{
    const Json &value = at(map, key);
    // Null is handled before strictNumber(), which would turn it into 0 and lose the caller's
    // fallback. Unlike real(), the text "5" throws here.
    return value.is_null() ? fallback : strictNumber(value, key);
}

int strictInteger(const Json &value, std::string_view key)
{
    if (value.is_null())
        return 0;
    // Holds for signed and unsigned integers alike; a real throws even when whole, such as 3.0.
    if (!value.is_number_integer())
        wrongKind(key, "an integer");
    // An unsigned value past the signed range would wrap in get<qint64>().
    if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<int>::max()))
        wrongKind(key, "an integer in range");
    const auto number = value.get<qint64>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        wrongKind(key, "an integer in range");
    return int(number);
}

double strictNumber(const Json &value, std::string_view key)
{
    if (value.is_null())
        return 0;
    if (!value.is_number())
        wrongKind(key, "a number");
    return value.get<double>();
}

QString strictText(const Json &value, std::string_view key)
{
    return strictOptionalText(value, key).value_or(QString());
}

std::optional<QString> strictOptionalText(const Json &value, std::string_view key)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(key, "a text");
    return jsonutil::toQString(value.get_ref<const std::string &>());
}

bool strictFlag(const Json &value, std::string_view key)
{
    if (value.is_null())
        return false;
    if (!value.is_boolean())
        wrongKind(key, "a flag");
    return value.get<bool>();
}

namespace {

// Only an absent or null first value leads to `otherKey`. A first value of the wrong kind is
// returned as it is, so the strict reader throws on it without trying the second key.
const Json &valueAt(const Json &map, const char *key, const char *otherKey)
{
    const Json &value = at(map, key);
    return value.is_null() && otherKey ? at(map, otherKey) : value;
}

}   // namespace

int strictIntegerAt(const Json &map, const char *key, const char *otherKey)
{
    // The error names `key` even when the offending value was found under `otherKey`.
    return strictInteger(valueAt(map, key, otherKey), key);
}

double strictNumberAt(const Json &map, const char *key, const char *otherKey)
{
    return strictNumber(valueAt(map, key, otherKey), key);
}

QString strictTextAt(const Json &map, const char *key, const char *otherKey)
{
    return strictText(valueAt(map, key, otherKey), key);
}

std::optional<QString> strictOptionalTextAt(const Json &map, std::string_view key)
{
    return strictOptionalText(at(map, key), key);
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? jsonutil::str(*text) : Json(nullptr);
}

// The pointer refers into `map`, which keeps ownership, and is valid only as long as that map is
// left unchanged.
const Json *nestedMap(const Json &map, std::string_view key)
{
    const Json &value = at(map, key);
    if (value.is_null())
        return nullptr;
    if (!value.is_object())
        throw MapFormError("\"" + std::string(key) + "\" is not a map");
    return &value;
}

std::optional<double> decimalOfText(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}   // namespace textform
