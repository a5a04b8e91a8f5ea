#pragma once

// The JSON and map forms of a record read and written through its field
// table (record_fields.h). A field is read under its read key, else under
// its fallback key, and written under its key, in table order.
//
// Reading, by the member's kind:
//   text, whole number, real number: through the text form (textform), an
//       absent, null or unreadable value keeps the record's default; with
//       strict(), null keeps the default and a value of another kind throws;
//   flag: true only for true or the text "true";
//   optional text: the text form, none for absent or null;
//   optional whole number: none for absent or null, else as a whole number;
//   date and time: ISO 8601 text, an absent or unreadable one keeps the default;
//   nested record: absent or null keeps the default, a non-map throws;
//   list of records: absent or null gives none, a non-list or an element
//       that is not a map throws; an optional list is left without a value
//       for anything but a list.
// Writing: texts as strings, numbers keep their kind (a real keeps its
// fraction), absent optionals as null, records and lists through the form.

#include "local_database_source/models/record_fields.h"

#include "core/utils/text_form.h"

#include <QList>
#include <QString>

#include <string>
#include <type_traits>

namespace recordfields {

using Json = jsonutil::Json;

// The nested records of the JSON form go through fromJson/toJson, those of
// the map form through fromMap/toMap.
struct JsonForm {
    template<typename T>
    static T read(const Json &json)
    {
        return T::fromJson(json);
    }
    template<typename T>
    static Json write(const T &record)
    {
        return record.toJson();
    }
};

struct MapForm {
    template<typename T>
    static T read(const Json &map)
    {
        return T::fromMap(map);
    }
    template<typename T>
    static Json write(const T &record)
    {
        return record.toMap();
    }
};

// The value of a field: under its read key, else under its fallback key.
template<typename F>
const Json &valueOf(const Json &json, const F &f)
{
    const Json &value = textform::at(json, f.readKey ? f.readKey : f.key);
    if (value.is_null() && f.fallbackKey)
        return textform::at(json, f.fallbackKey);
    return value;
}

namespace detail {

template<typename T>
struct IsList : std::false_type {
};
template<typename T>
struct IsList<QList<T>> : std::true_type {
};
template<typename T>
inline constexpr bool isList = IsList<T>::value;

template<typename T>
struct IsOptionalInteger : std::false_type {
};
template<typename T>
struct IsOptionalInteger<std::optional<T>> : std::is_integral<T> {
};

template<typename Form, typename M>
void read(M &member, const Json &value, const char *key, bool strict)
{
    if constexpr (std::is_same_v<M, QString>) {
        if (strict)
            member = value.is_null() ? member : textform::strictText(value, key);
        else
            member = textform::textOf(value).value_or(member);
    } else if constexpr (std::is_same_v<M, bool>) {
        member = value.is_boolean() ? value.get<bool>()
                                    : value.is_string() && value.get_ref<const std::string &>() == "true";
    } else if constexpr (std::is_integral_v<M>) {
        if (strict) {
            if (!value.is_null())
                member = M(textform::strictInteger(value, key));
        } else {
            member = M(textform::integerOf(value).value_or(member));
        }
    } else if constexpr (std::is_floating_point_v<M>) {
        if (strict) {
            if (!value.is_null())
                member = textform::strictNumber(value, key);
        } else {
            member = textform::realOf(value).value_or(member);
        }
    } else if constexpr (std::is_same_v<M, std::optional<QString>>) {
        member = textform::textOf(value);
    } else if constexpr (std::is_same_v<M, QDateTime>) {
        const QDateTime read = QDateTime::fromString(textform::textOr(value), Qt::ISODateWithMs);
        if (read.isValid())
            member = read;
    } else if constexpr (IsOptionalInteger<M>::value) {
        using V = typename M::value_type;
        if (value.is_null())
            member = std::nullopt;
        else if (strict)
            member = V(textform::strictInteger(value, key));
        else if (const std::optional<qint64> number = textform::integerOf(value))
            member = V(*number);
        else
            member = std::nullopt;
    } else if constexpr (isOptional<M>) {
        using L = typename M::value_type;
        if (value.is_array())
            member = textform::listOf<typename L::value_type>(value, key, &Form::template read<typename L::value_type>);
        else
            member = std::nullopt;
    } else if constexpr (isList<M>) {
        member = textform::listOf<typename M::value_type>(value, key, &Form::template read<typename M::value_type>);
    } else {
        if (value.is_null())
            return;
        if (!value.is_object())
            throw textform::MapFormError("\"" + std::string(key) + "\" is not a map");
        member = Form::template read<M>(value);
    }
}

template<typename Form, typename M>
Json write(const M &member)
{
    if constexpr (std::is_same_v<M, QString>) {
        return jsonutil::str(member);
    } else if constexpr (std::is_same_v<M, QDateTime>) {
        return member.isValid() ? jsonutil::str(member.toString(Qt::ISODateWithMs)) : Json(nullptr);
    } else if constexpr (isOptional<M>) {
        return member ? write<Form>(*member) : Json(nullptr);
    } else if constexpr (isList<M>) {
        Json out = Json::array();
        for (const auto &element : member)
            out.push_back(write<Form>(element));
        return out;
    } else if constexpr (std::is_arithmetic_v<M>) {
        return member;
    } else {
        return Form::write(member);
    }
}

}   // namespace detail

// Fills `r` from the form's keys; members whose fields have no key keep
// their values.
template<typename Form = JsonForm, typename R>
void readForm(const Json &json, R &r)
{
    forEach<R>([&](const auto &f) {
        if (f.keyed())
            detail::read<Form>(r.*f.member, valueOf(json, f), f.readKey ? f.readKey : f.key, f.isStrict);
    });
}

template<typename R, typename Form = JsonForm>
R fromForm(const Json &json)
{
    R r;
    readForm<Form>(json, r);
    return r;
}

template<typename Form = JsonForm, typename R>
Json toForm(const R &r)
{
    Json json = Json::object();
    forEach<R>([&](const auto &f) {
        if (f.keyed())
            json[f.key] = detail::write<Form>(r.*f.member);
    });
    return json;
}

}   // namespace recordfields
