#pragma once

#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <stdexcept>

// The lenient readers of the menu replies: numbers may come as texts, a real
// in an integer field is truncated, and a value that does not convert gives
// no value rather than an error. Only a list key holding something other
// than an array of objects fails, with textform::MapFormError.
namespace menujson {

using Json = jsonutil::Json;
using JsonTypeError = textform::MapFormError;

// Null when the key is missing.
inline const Json &field(const Json &object, const char *key)
{
    return textform::at(object, key);
}

std::optional<int> lenientInt(const Json &value);
std::optional<double> lenientReal(const Json &value);
inline std::optional<QString> textForm(const Json &value)
{
    return textform::textOf(value);
}

inline std::optional<int> intAt(const Json &o, const char *key)
{
    return lenientInt(field(o, key));
}
inline std::optional<double> realAt(const Json &o, const char *key)
{
    return lenientReal(field(o, key));
}
inline std::optional<QString> textAt(const Json &o, const char *key)
{
    return textForm(field(o, key));
}

// Null gives no list; anything but an array of objects throws, naming `key`.
template<typename List>
std::optional<List> listOf(const Json &value, const char *key)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_array())
        throw JsonTypeError(std::string("\"") + key + "\" is not a list");
    using T = typename List::value_type;
    List list;
    list.reserve(value.size());
    for (const Json &element : value) {
        if (!element.is_object())
            throw JsonTypeError(std::string("an element of \"") + key + "\" is not a map");
        list.push_back(T::fromJson(element));
    }
    return list;
}

// A missing key reads as null.
template<typename List>
std::optional<List> listAt(const Json &object, const char *key)
{
    return listOf<List>(field(object, key), key);
}

template<typename List>
concept RecordList = requires(const List &list)
{
    list.begin()->toJson();
};

// Absent as null; texts as strings, numbers keep their kind (a real is
// written with its fraction, 99.0 and not 99).
template<typename T>
requires(!RecordList<T>) Json toJsonValue(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return jsonutil::toStd(*value);
    else
        return *value;
}

template<RecordList List>
Json toJsonValue(const std::optional<List> &list)
{
    if (!list)
        return nullptr;
    Json array = Json::array();
    for (const auto &element : *list)
        array.push_back(element.toJson());
    return array;
}

}   // namespace menujson
