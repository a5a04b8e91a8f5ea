/*
 * Builds, compares and converts the typed values of the store, and turns Qt date-times into its
 * microsecond form and back. Each constructor sets the kind together with the matching alternative
 * of the variant, and the two must stay in step. The typed accessors look at the variant alone, so
 * only the kind tells a list from a set of the same element type.
 */
#include "core/local_db/value.h"

namespace localdb {

namespace {

// Rounds towards negative infinity, where C++ division truncates towards zero. For -1500 / 1000
// the quotient is -1 with remainder -500; the signs differ, so it becomes -2. An exact -2000 /
// 1000 stays -2. The divisor must not be zero.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}   // namespace

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    DateTime result;
    result.microsecondsSinceEpoch = dateTime.toMSecsSinceEpoch() * 1000;
    // A date-time with a fixed offset or a named time zone is marked UTC too: its instant is kept,
    // its zone is not.
    result.isUtc = dateTime.timeSpec() != Qt::LocalTime;
    return result;
}

QDateTime DateTime::toQDateTime() const
{
    const qint64 msecs = floorDiv(microsecondsSinceEpoch, 1000);
    return QDateTime::fromMSecsSinceEpoch(msecs, isUtc ? Qt::UTC : Qt::LocalTime);
}

Value::Value(bool b) : m_kind(Kind::Boolean), m_data(b) {}
Value::Value(int i) : m_kind(Kind::Integer), m_data(qint64(i)) {}
Value::Value(qint64 i) : m_kind(Kind::Integer), m_data(i) {}
Value::Value(double d) : m_kind(Kind::Real), m_data(d) {}
Value::Value(QString s) : m_kind(Kind::Text), m_data(std::move(s)) {}
// Without this overload a string literal would become a boolean, since C++ prefers the built-in
// pointer conversion to building a QString.
Value::Value(const char *s) : Value(QString::fromUtf8(s)) {}
Value::Value(QByteArray bytes) : m_kind(Kind::Bytes), m_data(std::move(bytes)) {}
Value::Value(QList<bool> flags) : m_kind(Kind::BooleanList), m_data(std::move(flags)) {}
Value::Value(localdb::Map map) : m_kind(Kind::Map), m_data(std::move(map)) {}
Value::Value(DateTime dateTime) : m_kind(Kind::DateTime), m_data(dateTime) {}
Value::Value(std::chrono::microseconds duration) : m_kind(Kind::Duration), m_data(duration) {}
Value::Value(RecordValue record) : m_kind(Kind::Record), m_data(std::move(record)) {}

Value::Value(const Value &other) = default;
Value::Value(Value &&other) noexcept = default;
Value &Value::operator=(const Value &other) = default;
Value &Value::operator=(Value &&other) noexcept = default;
Value::~Value() = default;

bool operator==(const Value &a, const Value &b)
{
    // The kind is compared as well because a list and a set with equal elements hold equal data.
    return a.m_kind == b.m_kind && a.m_data == b.m_data;
}

// Any kind other than TextSet becomes TextList, so the kind cannot contradict the data.
Value::Value(QStringList texts, Kind kind)
    : m_kind(kind == Kind::TextSet ? Kind::TextSet : Kind::TextList), m_data(std::move(texts))
{
}

Value::Value(QList<qint64> integers, Kind kind)
    : m_kind(kind == Kind::IntegerSet ? Kind::IntegerSet : Kind::IntegerList), m_data(std::move(integers))
{
}

Value::Value(QList<double> reals, Kind kind)
    : m_kind(kind == Kind::RealSet ? Kind::RealSet : Kind::RealList), m_data(std::move(reals))
{
}

Value::Value(ValueList values, Kind kind)
    : m_kind(kind == Kind::Set ? Kind::Set : Kind::List), m_data(std::move(values))
{
}

Value::Value(const QDateTime &dateTime)
{
    // An invalid date-time leaves the member defaults in place, which makes the value null.
    if (dateTime.isValid()) {
        m_kind = Kind::DateTime;
        m_data = DateTime::fromQDateTime(dateTime);
    }
}

std::optional<double> Value::toReal() const
{
    if (const double *d = real())
        return *d;
    if (const qint64 *i = integer())
        return double(*i);
    return std::nullopt;
}

const char *kindName(Value::Kind kind)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new kind.
    switch (kind) {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Integer:
        return "integer";
    case Value::Kind::Real:
        return "real number";
    case Value::Kind::Boolean:
        return "boolean";
    case Value::Kind::Text:
        return "text";
    case Value::Kind::Bytes:
        return "byte list";
    case Value::Kind::IntegerList:
        return "list of integers";
    case Value::Kind::RealList:
        return "list of real numbers";
    case Value::Kind::BooleanList:
        return "list of booleans";
    case Value::Kind::TextList:
        return "list of texts";
    case Value::Kind::List:
        return "list";
    case Value::Kind::Map:
        return "map";
    case Value::Kind::IntegerSet:
        return "set of integers";
    case Value::Kind::RealSet:
        return "set of real numbers";
    case Value::Kind::TextSet:
        return "set of texts";
    case Value::Kind::Set:
        return "set";
    case Value::Kind::DateTime:
        return "date and time";
    case Value::Kind::Duration:
        return "duration";
    case Value::Kind::Record:
        return "record";
    }
    return "value";
}

// The result points into the map and is no longer valid once the map is changed or destroyed.
const Value *findInMap(const Map &map, QStringView key)
{
    for (const auto &[k, v] : map) {
        // Keys of other kinds are skipped, so an integer key 5 does not match the text 5. With
        // duplicate keys the earliest entry wins.
        if (const QString *text = k.text(); text && *text == key)
            return &v;
    }
    return nullptr;
}

}   // namespace localdb
