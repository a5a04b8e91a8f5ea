/*
 * Reads single JSON values with a chosen strictness. The required readers take a row and a key and
 * throw on null, the optional ones take a value already looked up and let null through, and
 * anyText() accepts every kind.
 */
#include "admin_module/bio_link/model/bio_link_json.h"

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace biolink::wire {

using Json = nlohmann::ordered_json;

const Json &at(const Json &row, const char *key)
{
    return textform::at(row, key);
}

int requiredInteger(const Json &row, const char *key)
{
    const Json &value = at(row, key);
    // 5 passes, but 5.0 and "5" throw, and so does null.
    if (!value.is_number_integer())
        throw std::runtime_error(std::string(key) + " is not a whole number");
    return value.get<int>();
}

QString requiredText(const Json &row, const char *key)
{
    const Json &value = at(row, key);
    if (!value.is_string())
        throw std::runtime_error(std::string(key) + " is not a text");
    return jsonutil::toQString(value.get<std::string>());
}

std::optional<int> optionalInteger(const Json &value, const char *name)
{
    // An empty result keeps a missing number apart from a real 0; the caller picks the default.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number_integer())
        throw std::runtime_error(std::string(name) + " is not a whole number");
    return value.get<int>();
}

QString optionalText(const Json &value, const char *name)
{
    // `name` serves only the error message, since the value no longer knows its key.
    if (value.is_null())
        return QString();
    if (!value.is_string())
        throw std::runtime_error(std::string(name) + " is not a text");
    return jsonutil::toQString(value.get<std::string>());
}

QString anyText(const Json &value)
{
    if (value.is_null())
        return QString();
    // When textOf() gives no text, the value's JSON form is used instead.
    return textform::textOf(value).value_or(jsonutil::toQString(value.dump()));
}

void requireMap(const Json &row)
{
    if (!row.is_object())
        throw std::runtime_error("a row is not a map");
}

}   // namespace biolink::wire
