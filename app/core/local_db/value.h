#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace localdb {

// A point in time as the store keeps it: microseconds since 1970-01-01 UTC
// and whether the value is meant in UTC or in local time.
struct DateTime {
    qint64 microsecondsSinceEpoch = 0;
    bool isUtc = false;

    static DateTime fromQDateTime(const QDateTime &dateTime);
    QDateTime toQDateTime() const;

    friend bool operator==(const DateTime &, const DateTime &) = default;
};

class StoredRecord;

// A stored record held by a value: its type id and the decoded object, shared
// between copies of the value and never changed once built. A record read
// from a box file whose type decodes on first use holds its stored bytes
// instead (checked to decode when the box was opened) and is decoded at the
// first look at the object, once for all its copies.
class RecordValue {
public:
    RecordValue(int typeId, std::type_index type, std::shared_ptr<void> object)
        : m_typeId(typeId), m_type(type), m_object(std::move(object))
    {
    }
    RecordValue(int typeId, std::type_index type, std::shared_ptr<const StoredRecord> stored)
        : m_typeId(typeId), m_type(type), m_stored(std::move(stored))
    {
    }

    int typeId() const { return m_typeId; }
    std::type_index type() const { return m_type; }
    const void *object() const { return m_stored ? decodedObject().get() : m_object.get(); }
    // The stored bytes while the record is not decoded yet, else nullptr.
    const StoredRecord *undecoded() const;

    template<typename T>
    const T *as() const
    {
        return m_type == std::type_index(typeid(T)) ? static_cast<const T *>(object()) : nullptr;
    }

    template<typename T>
    std::shared_ptr<const T> shared() const
    {
        if (m_type != std::type_index(typeid(T)))
            return {};
        return std::static_pointer_cast<const T>(m_stored ? decodedObject() : m_object);
    }

    friend bool operator==(const RecordValue &a, const RecordValue &b)
    {
        return a.m_typeId == b.m_typeId && a.m_object == b.m_object && a.m_stored == b.m_stored;
    }

private:
    const std::shared_ptr<void> &decodedObject() const;

    int m_typeId;
    std::type_index m_type;
    std::shared_ptr<void> m_object;
    std::shared_ptr<const StoredRecord> m_stored;
};

class Value;
// A stored map keeps its entries in insertion order; keys are values too.
using Map = std::vector<std::pair<Value, Value>>;
using ValueList = std::vector<Value>;

// One value of the store's typed encoding, for fields of "any value" kind,
// for maps and for the entries of a box. Records keep their own C++ type.
class Value {
public:
    // One kind per tag of the encoding that this program reads.
    enum class Kind : quint8 {
        Null,
        Integer,
        Real,
        Boolean,
        Text,
        Bytes,
        IntegerList,
        RealList,
        BooleanList,
        TextList,
        List,
        Map,
        IntegerSet,
        RealSet,
        TextSet,
        Set,
        DateTime,
        Duration,
        Record,
    };

    // Built, copied, compared and destroyed out of line: the variant's
    // visitation is costly to compile, and nearly every file holds values.
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b);
    Value(int i);
    Value(qint64 i);
    Value(double d);
    Value(QString s);
    Value(const char *s);
    Value(QByteArray bytes);
    Value(QStringList texts, Kind kind = Kind::TextList);
    Value(QList<qint64> integers, Kind kind = Kind::IntegerList);
    Value(QList<double> reals, Kind kind = Kind::RealList);
    Value(QList<bool> flags);
    Value(ValueList values, Kind kind = Kind::List);
    Value(localdb::Map map);
    Value(DateTime dateTime);
    Value(const QDateTime &dateTime);
    Value(std::chrono::microseconds duration);
    Value(RecordValue record);

    Value(const Value &other);
    Value(Value &&other) noexcept;
    Value &operator=(const Value &other);
    Value &operator=(Value &&other) noexcept;
    ~Value();

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Real; }

    // Typed access; each returns nullptr when the value is of another kind.
    // The lists and sets of one element kind share their accessor.
    const qint64 *integer() const { return std::get_if<qint64>(&m_data); }
    const double *real() const { return std::get_if<double>(&m_data); }
    const bool *boolean() const { return std::get_if<bool>(&m_data); }
    const QString *text() const { return std::get_if<QString>(&m_data); }
    const QByteArray *bytes() const { return std::get_if<QByteArray>(&m_data); }
    const QList<qint64> *integerList() const { return std::get_if<QList<qint64>>(&m_data); }
    const QList<double> *realList() const { return std::get_if<QList<double>>(&m_data); }
    const QList<bool> *booleanList() const { return std::get_if<QList<bool>>(&m_data); }
    const QStringList *textList() const { return std::get_if<QStringList>(&m_data); }
    const ValueList *list() const { return std::get_if<ValueList>(&m_data); }
    const localdb::Map *map() const { return std::get_if<localdb::Map>(&m_data); }
    const DateTime *dateTime() const { return std::get_if<DateTime>(&m_data); }
    const std::chrono::microseconds *duration() const { return std::get_if<std::chrono::microseconds>(&m_data); }
    const RecordValue *record() const { return std::get_if<RecordValue>(&m_data); }

    // Either number as a double (an integer is accepted where a real is asked).
    std::optional<double> toReal() const;

    // Records compare by identity, everything else by content.
    friend bool operator==(const Value &a, const Value &b);

private:
    Kind m_kind = Kind::Null;
    std::variant<std::monostate, qint64, double, bool, QString, QByteArray, QList<qint64>, QList<double>, QList<bool>,
                 QStringList, ValueList, localdb::Map, DateTime, std::chrono::microseconds, RecordValue>
        m_data;
};

// The readable name of a kind, for error messages.
const char *kindName(Value::Kind kind);

// The entry of a text key in a map, or nullptr.
const Value *findInMap(const Map &map, QStringView key);

}   // namespace localdb
