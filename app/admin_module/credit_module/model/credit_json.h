#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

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

// The JSON forms the records write back.
Json form(const QString &text);
inline Json form(int number)
{
    return number;
}
inline Json form(double number)
{
    return number;
}
inline Json form(bool flag)
{
    return flag;
}
inline Json form(const std::optional<QDateTime> &date)
{
    return dateJson(date);
}

// The readers above, one per kind of member; a text keeps the member's
// default where the value has none.
inline void readInto(QString &member, const Json &value)
{
    member = text(value, member);
}
inline void readInto(int &member, const Json &value)
{
    member = integer(value);
}
inline void readInto(double &member, const Json &value)
{
    member = decimal(value);
}
inline void readInto(bool &member, const Json &value)
{
    member = boolean(value);
}
inline void readInto(std::optional<QDateTime> &member, const Json &value)
{
    member = date(value);
}

// One plain member of a record under its JSON key. A record lists its
// fields once, in its JSON order, and reads and writes itself through them.
template<typename Record>
struct Field {
    const char *key;
    std::variant<QString Record::*, int Record::*, double Record::*, bool Record::*, std::optional<QDateTime> Record::*>
        member;
};

template<typename Record, std::size_t N>
void readFields(Record &record, const Json &map, const Field<Record> (&fields)[N])
{
    for (const Field<Record> &field : fields)
        std::visit([&](auto member) { readInto(record.*member, at(map, field.key)); }, field.member);
}

template<typename Record, std::size_t N>
void writeFields(const Record &record, Json &out, const Field<Record> (&fields)[N])
{
    for (const Field<Record> &field : fields)
        std::visit([&](auto member) { out[field.key] = form(record.*member); }, field.member);
}

// The JSON forms of `list`, each through its own toJson().
template<typename List>
Json recordsJson(const List &list)
{
    Json out = Json::array();
    for (const auto &record : list)
        out.push_back(record.toJson());
    return out;
}

}   // namespace credit::read
