/*
 * Turns C++ values into tagged bytes and back, with the rules for a type picked at compile time by
 * template specialization. A read is handed a tag its caller has already consumed, compares it
 * with what the type accepts, then takes the payload from the same ValueReader. Lists and records
 * recurse: a list calls the codec of its elements, and a record goes to the adapter found in the
 * registry that the reader or writer carries. checkRead() walks the same path just to validate.
 * Both ends are streams, so a read must consume exactly what the matching write produced.
 */
#pragma once

#include "core/local_db/adapter_registry.h"
#include "core/local_db/value_io.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <concepts>
#include <limits>
#include <type_traits>
#include <vector>

namespace localdb {

// How a C++ field type is stored: `write` appends the tag of the field's
// declared kind and the payload; `read` takes the payload of any tag the kind
// accepts (the tag is already read) and throws a type error for the others.
// Supported: bool, integer types, double, QString, QByteArray, QDateTime,
// DateTime, std::chrono::microseconds, Value ("any value"), Map,
// nlohmann::ordered_json (maps and lists of plain values), QList/std::vector
// of any of these, and every record or enumeration type with an adapter.
template<typename T>
struct Codec;

// Reads a value as Codec<T>::read() does without building it where that is
// cheaper (texts, lists of texts or records, records): it throws exactly
// where the read would.
template<typename T>
void checkRead(ValueReader &in, quint8 tag);

namespace detail {

// These helpers do not return, which is why a read() with a result type may end in such a call
// with no return statement, and why the code after a tag test may rely on the tag.
[[noreturn]] void wrongKind(const char *expected, quint8 tag);
[[noreturn]] void wrongRecord(const QString &expected, quint8 tag);
[[noreturn]] void noAdapter(const char *typeName);
qint64 truncateToInteger(double value);
[[noreturn]] void integerOutOfRange(qint64 value);

template<typename T>
T narrowInteger(qint64 value)
{
    if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, long long>) {
        return T(value);
    } else {
        if (value < qint64(std::numeric_limits<T>::min()) || quint64(value) > quint64(std::numeric_limits<T>::max())
            || (std::is_signed_v<T> == false && value < 0))
            integerOutOfRange(value);
        return T(value);
    }
}

Value valueFromJson(const nlohmann::ordered_json &json);
nlohmann::ordered_json jsonFromValue(const Value &value);

}   // namespace detail

// bool satisfies std::integral, so it is taken out here; otherwise ListCodec, which tests
// IntegerField first, would store a list of flags as an IntegerList of doubles instead of one byte
// per flag.
template<typename T>
concept IntegerField = std::integral<T> && !std::same_as<T, bool>;

template<>
struct Codec<bool> {
    static void write(ValueWriter &out, bool value) { out.writeBoolean(value); }
    static bool read(ValueReader &in, quint8 tag)
    {
        if (tag != Tag::Boolean)
            detail::wrongKind("boolean", tag);
        // A byte other than 0 reads as true, not just 1.
        return in.readByte() != 0;
    }
};

// Integers are stored as doubles and read back truncated toward zero; a
// stored real number is accepted and truncated the same way.
template<IntegerField T>
struct Codec<T> {
    static void write(ValueWriter &out, T value) { out.writeInteger(qint64(value)); }
    static T read(ValueReader &in, quint8 tag)
    {
        if (tag == Tag::Integer)
            return detail::narrowInteger<T>(in.readInteger());
        // A stored 7.9 read into an int field becomes 7 in truncateToInteger() before
        // narrowInteger() sees it, so a fraction alone is no reason to refuse the value.
        if (tag == Tag::Real)
            return detail::narrowInteger<T>(detail::truncateToInteger(in.readDouble()));
        detail::wrongKind("integer", tag);
    }
};

template<std::floating_point T>
struct Codec<T> {
    // Widening a float to double is exact, so the cast back in read() loses nothing.
    static void write(ValueWriter &out, T value) { out.writeReal(double(value)); }
    static T read(ValueReader &in, quint8 tag)
    {
        if (tag == Tag::Real)
            return T(in.readDouble());
        // A number stored under the integer tag is accepted for a real field too: 7 is read as
        // 7.0.
        if (tag == Tag::Integer)
            return T(in.readInteger());
        detail::wrongKind("real number", tag);
    }
};

template<>
struct Codec<QString> {
    static void write(ValueWriter &out, const QString &value) { out.writeText(value); }
    static QString read(ValueReader &in, quint8 tag)
    {
        if (tag != Tag::Text)
            detail::wrongKind("text", tag);
        return in.readText();
    }
    // checkRead() finds this by its name and parameters. It has to leave the reader where read()
    // would, as the next value is taken from there.
    static void check(ValueReader &in, quint8 tag)
    {
        if (tag != Tag::Text)
            detail::wrongKind("text", tag);
        in.checkText();
    }
};

template<>
struct Codec<QByteArray> {
    static void write(ValueWriter &out, const QByteArray &value) { out.writeValue(Value(value)); }
    static QByteArray read(ValueReader &in, quint8 tag)
    {
        if (tag != Tag::Bytes)
            detail::wrongKind("byte list", tag);
        // The Value is a temporary that lives until the end of this statement, so the bytes are
        // copied out before it goes. The tag test above is what allows the result of bytes() to be
        // dereferenced without a check.
        return *in.readPayload(tag).bytes();
    }
};

template<>
struct Codec<DateTime> {
    static void write(ValueWriter &out, const DateTime &value) { out.writeDateTime(value); }
    static DateTime read(ValueReader &in, quint8 tag)
    {
        // Both date tags are accepted, and the tag is passed on so that the payload is read in the
        // form it was stored in.
        if (tag != Tag::DateTime && tag != Tag::DateTimeWithoutZone)
            detail::wrongKind("date and time", tag);
        return in.readDateTimePayload(tag);
    }
};

// An invalid QDateTime is stored as null.
template<>
struct Codec<QDateTime> {
    static void write(ValueWriter &out, const QDateTime &value)
    {
        if (value.isValid())
            out.writeDateTime(DateTime::fromQDateTime(value));
        else
            out.writeNull();
    }
    static QDateTime read(ValueReader &in, quint8 tag) { return Codec<DateTime>::read(in, tag).toQDateTime(); }
};

template<>
struct Codec<std::chrono::microseconds> {
    static void write(ValueWriter &out, std::chrono::microseconds value) { out.writeDuration(value); }
    static std::chrono::microseconds read(ValueReader &in, quint8 tag)
    {
        if (tag != Tag::Duration)
            detail::wrongKind("duration", tag);
        // As with the byte list, the tag test guards the dereference, and the duration is copied
        // out of a temporary Value.
        return *in.readPayload(tag).duration();
    }
};

// A field of "any value" kind: whatever is stored, written back unchanged.
template<>
struct Codec<Value> {
    static void write(ValueWriter &out, const Value &value) { out.writeValue(value); }
    static Value read(ValueReader &in, quint8 tag) { return in.readPayload(tag); }
};

template<>
struct Codec<Map> {
    static void write(ValueWriter &out, const Map &value);
    static Map read(ValueReader &in, quint8 tag);
};

// Maps from text to plain values and lists of them, in their JSON form;
// integers stay integers and reals stay reals.
template<>
struct Codec<nlohmann::ordered_json> {
    static void write(ValueWriter &out, const nlohmann::ordered_json &value)
    {
        out.writeValue(detail::valueFromJson(value));
    }
    static nlohmann::ordered_json read(ValueReader &in, quint8 tag)
    {
        // The payload is first built as a Value, whatever its tag, and then converted, so both
        // forms are in memory for a moment.
        return detail::jsonFromValue(in.readPayload(tag));
    }
};

// Lists: texts, integers, reals and flags with their own list tags, records
// and mixed values as a list of typed values. Any list tag is read, each
// element by the element type's rules.
template<typename List, typename T>
struct ListCodec {
    // The element type alone picks the layout. Numbers, flags and texts go without a tag of their
    // own, since the list's tag implies it; other types write theirs through their codec. A
    // QList<int> of 1 and 2 becomes the IntegerList tag, the count 2 and the doubles 1.0 and 2.0.
    static void write(ValueWriter &out, const List &list)
    {
        // The count is stored in 32 bits, so more than 4294967295 elements are refused. The test
        // comes before the first byte is written, so a refused list adds nothing to the output.
        if (qsizetype(list.size()) > qsizetype(std::numeric_limits<quint32>::max()))
            throw WriteError(QStringLiteral("list too long to store"));
        const quint32 count = quint32(list.size());
        if constexpr (IntegerField<T>) {
            out.writeByte(Tag::IntegerList);
            out.writeUint32(count);
            // Whole numbers up to 2^53 in magnitude are exact as doubles.
            for (const T &element : list)
                out.writeDouble(double(element));
        } else if constexpr (std::floating_point<T>) {
            out.writeByte(Tag::RealList);
            out.writeUint32(count);
            for (const T &element : list)
                out.writeDouble(double(element));
        } else if constexpr (std::same_as<T, bool>) {
            out.writeByte(Tag::BooleanList);
            out.writeUint32(count);
            // Taking the element as a plain bool also suits std::vector<bool>, whose iterators
            // yield proxy objects.
            for (bool element : list)
                out.writeByte(element ? 1 : 0);
        } else if constexpr (std::same_as<T, QString>) {
            out.writeByte(Tag::TextList);
            out.writeUint32(count);
            for (const QString &element : list)
                out.writeUtf8WithLength(element);
        } else {
            out.writeByte(Tag::List);
            out.writeUint32(count);
            for (const T &element : list)
                Codec<T>::write(out, element);
        }
    }

    // Branches on the stored tag at run time and on T at compile time. Where T does not fit a
    // typed list, the if constexpr block drops out and the break leads to wrongKind() at the end:
    // a QList<QString> refuses an IntegerList. A count of 0 gives an empty list.
    static List read(ValueReader &in, quint8 tag)
    {
        List list;
        switch (tag) {
        case Tag::IntegerList:
        case Tag::IntegerSet:
        case Tag::RealList:
        case Tag::RealSet:
            if constexpr (IntegerField<T> || std::floating_point<T>) {
                // A set's elements are appended in stored order, with no test for duplicates. They
                // carry no tag, so one is supplied from the list's: a QList<int> given a RealList
                // holding 2.7 passes Tag::Real down and gets 2.
                const bool integers = tag == Tag::IntegerList || tag == Tag::IntegerSet;
                // The argument follows the element's layout: 8 bytes for a double here, 1 for a
                // flag, and 1 for a typed element, which has at least its tag.
                const quint32 count = in.readCount(8);
                list.reserve(count);
                for (quint32 i = 0; i < count; ++i)
                    list.push_back(Codec<T>::read(in, integers ? Tag::Integer : Tag::Real));
                return list;
            }
            break;
        case Tag::BooleanList:
            if constexpr (std::same_as<T, bool>) {
                const quint32 count = in.readCount(1);
                list.reserve(count);
                for (quint32 i = 0; i < count; ++i)
                    list.push_back(in.readByte() != 0);
                return list;
            }
            break;
        case Tag::TextList:
        case Tag::TextSet:
            if constexpr (std::same_as<T, QString>) {
                const quint32 count = in.readCount(4);
                list.reserve(count);
                for (quint32 i = 0; i < count; ++i)
                    list.push_back(in.readText());
                return list;
            }
            break;
        case Tag::List:
        case Tag::Set: {
            // Elements may themselves be lists or records, so the guard stays alive for the whole
            // loop; the typed lists above cannot nest and go without it.
            ValueReader::Nesting nesting(in);
            const quint32 count = in.readCount(1);
            list.reserve(count);
            // Each element brings its own tag, so a QList<QString> can be read from this form as
            // well, provided its elements are tagged as text.
            for (quint32 i = 0; i < count; ++i)
                list.push_back(Codec<T>::read(in, in.readByte()));
            return list;
        }
        default:
            break;
        }
        detail::wrongKind("list", tag);
    }

    // Must accept the same tags as read() and consume the same bytes, so a change to one belongs
    // in both.
    static void check(ValueReader &in, quint8 tag)
    {
        if constexpr (IntegerField<T> || std::floating_point<T> || std::same_as<T, bool>) {
            // Numbers and flags are cheap to build, so the list is simply read and dropped.
            read(in, tag);
        } else {
            switch (tag) {
            case Tag::TextList:
            case Tag::TextSet:
                if constexpr (std::same_as<T, QString>) {
                    const quint32 count = in.readCount(4);
                    for (quint32 i = 0; i < count; ++i)
                        in.checkText();
                    return;
                }
                break;
            case Tag::List:
            case Tag::Set: {
                ValueReader::Nesting nesting(in);
                const quint32 count = in.readCount(1);
                // Goes through checkRead() because the element's codec may have no check() of its
                // own, as with Value.
                for (quint32 i = 0; i < count; ++i)
                    checkRead<T>(in, in.readByte());
                return;
            }
            default:
                break;
            }
            detail::wrongKind("list", tag);
        }
    }
};

// QList<T> is a class too, but this specialization is more specialized than the constrained one
// for records, so lists come here and need no adapter of their own.
template<typename T>
struct Codec<QList<T>> : ListCodec<QList<T>, T> {
};

template<typename T>
struct Codec<std::vector<T>> : ListCodec<std::vector<T>, T> {
};

// Records and enumerations: the tag is 32 + the type id of T's adapter.
template<typename T>
requires(std::is_class_v<T> || std::is_enum_v<T>) struct Codec<T> {
    // Looks the adapter up by C++ type, not by the stored tag, so T has to be registered before a
    // value of it is written or read.
    static const TypedAdapter<T> &adapter(const AdapterRegistry &adapters)
    {
        const TypedAdapter<T> *found = adapters.adapterFor<T>();
        if (!found)
            detail::noAdapter(typeid(T).name());
        return *found;
    }

    static void write(ValueWriter &out, const T &record)
    {
        const TypedAdapter<T> &recordAdapter = adapter(out.adapters());
        // One byte holds the sum, so type ids up to 223 fit (32 + 223 = 255); type id 5 gives tag
        // 37.
        out.writeByte(quint8(Tag::FirstRecord + recordAdapter.typeId()));
        recordAdapter.writeValue(out, record);
    }

    static T read(ValueReader &in, quint8 tag)
    {
        const TypedAdapter<T> &recordAdapter = adapter(in.adapters());
        // A record stored under another type id is refused before its payload is touched.
        if (tag != Tag::FirstRecord + recordAdapter.typeId())
            detail::wrongRecord(recordAdapter.name(), tag);
        // The guard spans the whole readValue() call, in which fields may open further records or
        // lists.
        ValueReader::Nesting nesting(in);
        return recordAdapter.readValue(in);
    }

    static void check(ValueReader &in, quint8 tag)
    {
        const TypedAdapter<T> &recordAdapter = adapter(in.adapters());
        if (tag != Tag::FirstRecord + recordAdapter.typeId())
            detail::wrongRecord(recordAdapter.name(), tag);
        ValueReader::Nesting nesting(in);
        recordAdapter.check(in);
    }
};

// The requires expression asks at compile time whether the codec has a check(). Codecs without
// one, such as those for flags and integers, are read in full and the result is dropped. ListCodec
// can call this before its definition thanks to the declaration at the top.
template<typename T>
void checkRead(ValueReader &in, quint8 tag)
{
    if constexpr (requires { Codec<T>::check(in, tag); })
        Codec<T>::check(in, tag);
    else
        Codec<T>::read(in, tag);
}

}   // namespace localdb
