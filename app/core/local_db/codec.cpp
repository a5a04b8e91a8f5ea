/*
 * Converts between stored values, JSON and C++ types, and reads and writes the indexed fields of
 * records. A record starts with a field count, followed by an index, a tag and a payload for each
 * field. Its reader either locates all fields at once or walks them as they are asked for, which
 * relies on the ascending indexes that the writer enforces. Both ways share the table of slots,
 * while the walk also tracks the next position and one pair whose payload has not been stepped
 * over. Data that does not fit raises a ReadError, and a refused write raises a WriteError.
 */
#include "core/local_db/codec.h"

#include "core/local_db/record_adapter.h"
#include "core/local_db/record_type_ids.h"

#include <cmath>

namespace localdb {

namespace detail {

void wrongKind(const char *expected, quint8 tag)
{
    throw ReadError::typeError(QStringLiteral("expected %1, found %2").arg(QLatin1String(expected), describeTag(tag)));
}

void wrongRecord(const QString &expected, quint8 tag)
{
    throw ReadError::typeError(QStringLiteral("expected a %1 record, found %2").arg(expected, describeTag(tag)));
}

void noAdapter(const char *typeName)
{
    throw WriteError(QStringLiteral("no adapter is registered for the record type %1").arg(QLatin1String(typeName)));
}

// Drops the fraction toward zero, so -2.9 gives -2. The bounds are uneven because -2^63 fits a
// qint64 and 2^63 does not; NaN and infinities are refused too, as converting any of these would
// be undefined.
qint64 truncateToInteger(double value)
{
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw ReadError::typeError(QStringLiteral("number out of the integer range"));
    return qint64(value);
}

void integerOutOfRange(qint64 value)
{
    throw ReadError::typeError(QStringLiteral("integer %1 out of the field's range").arg(value));
}

// Recurses through arrays and objects, and object members keep the order they have in the JSON.
Value valueFromJson(const nlohmann::ordered_json &json)
{
    using Json = nlohmann::ordered_json;
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return Value();
    case Json::value_t::boolean:
        return Value(json.get<bool>());
    case Json::value_t::number_integer:
        return Value(qint64(json.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
        const std::uint64_t u = json.get<std::uint64_t>();
        // Integers above the qint64 maximum become reals and may lose digits: 9223372036854775807
        // stays an integer, 9223372036854775808 turns into a double.
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            return Value(qint64(u));
        return Value(double(u));
    }
    case Json::value_t::number_float:
        return Value(json.get<double>());
    case Json::value_t::string:
        return Value(QString::fromStdString(json.get_ref<const std::string &>()));
    case Json::value_t::binary: {
        const auto &binary = json.get_binary();
        return Value(QByteArray(reinterpret_cast<const char *>(binary.data()), qsizetype(binary.size())));
    }
    case Json::value_t::array: {
        ValueList list;
        list.reserve(json.size());
        for (const Json &element : json)
            list.push_back(valueFromJson(element));
        return Value(std::move(list));
    }
    case Json::value_t::object: {
        Map map;
        map.reserve(json.size());
        for (auto it = json.begin(); it != json.end(); ++it)
            map.emplace_back(Value(QString::fromStdString(it.key())), valueFromJson(it.value()));
        return Value(std::move(map));
    }
    }
    return Value();
}

// JSON has one kind of array, so typed lists and sets all come out as plain arrays and the
// difference between them is lost. A value without a JSON form throws, even when it is nested deep
// inside a list or map.
nlohmann::ordered_json jsonFromValue(const Value &value)
{
    using Json = nlohmann::ordered_json;
    const auto listOf = [](const auto &list) {
        Json array = Json::array();
        for (const auto &element : list) {
            // The JSON library does not know QString, so texts are converted to UTF-8 standard
            // strings first.
            if constexpr (std::is_same_v<std::decay_t<decltype(element)>, QString>)
                array.push_back(element.toStdString());
            else
                array.push_back(element);
        }
        return array;
    };
    switch (value.kind()) {
    case Value::Kind::Null:
        return Json();
    case Value::Kind::Integer:
        return Json(std::int64_t(*value.integer()));
    case Value::Kind::Real:
        return Json(*value.real());
    case Value::Kind::Boolean:
        return Json(*value.boolean());
    case Value::Kind::Text:
        return Json(value.text()->toStdString());
    case Value::Kind::Bytes: {
        const QByteArray &bytes = *value.bytes();
        return Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    case Value::Kind::IntegerList:
    case Value::Kind::IntegerSet: {
        Json array = Json::array();
        for (qint64 i : *value.integerList())
            array.push_back(std::int64_t(i));
        return array;
    }
    case Value::Kind::RealList:
    case Value::Kind::RealSet:
        return listOf(*value.realList());
    case Value::Kind::BooleanList:
        return listOf(*value.booleanList());
    case Value::Kind::TextList:
    case Value::Kind::TextSet:
        return listOf(*value.textList());
    case Value::Kind::List:
    case Value::Kind::Set: {
        Json array = Json::array();
        for (const Value &element : *value.list())
            array.push_back(jsonFromValue(element));
        return array;
    }
    case Value::Kind::Map: {
        Json object = Json::object();
        for (const auto &[key, element] : *value.map()) {
            if (const QString *text = key.text())
                object[text->toStdString()] = jsonFromValue(element);
            else if (const qint64 *integer = key.integer())
                object[std::to_string(*integer)] = jsonFromValue(element);
            else
                throw ReadError::typeError(
                    QStringLiteral("a map key of kind %1 has no JSON form").arg(QLatin1String(kindName(key.kind()))));
        }
        return object;
    }
    case Value::Kind::DateTime:
    case Value::Kind::Duration:
    case Value::Kind::Record:
        break;
    }
    throw ReadError::typeError(QStringLiteral("a %1 has no JSON form").arg(QLatin1String(kindName(value.kind()))));
}

}   // namespace detail

// The count precedes the pairs, and each key is written directly before its element.
void Codec<Map>::write(ValueWriter &out, const Map &value)
{
    out.writeByte(Tag::Map);
    out.writeUint32(quint32(value.size()));
    for (const auto &[key, element] : value) {
        out.writeValue(key);
        out.writeValue(element);
    }
}

Map Codec<Map>::read(ValueReader &in, quint8 tag)
{
    if (tag != Tag::Map)
        detail::wrongKind("map", tag);
    Value value = in.readPayload(tag);
    // The local Value is not const itself, so its map can be moved out instead of copied.
    return std::move(*const_cast<Map *>(value.map()));
}

FieldReader::FieldReader(ValueReader &in, const TypeAdapter &adapter, Locate locate)
    : m_in(in), m_adapter(adapter), m_locate(locate)
{
    m_count = in.readByte();
    if (m_locate == Locate::InOrder) {
        m_next = in.pos();
        return;
    }
    // Each payload has to be skipped to find where the next pair starts. If an index occurs twice,
    // the later pair takes the slot.
    for (int i = 0; i < m_count; ++i) {
        const quint8 index = in.readByte();
        const quint8 tag = in.readByte();
        m_slots[index] = Slot{quint32(in.pos()), tag};
        m_present.set(index);
        in.skipPayload(tag);
    }
    m_end = in.pos();
}

namespace {

// Thrown when the pairs of a record read in order are not in ascending
// index order after all; the record is then read eagerly.
struct OutOfOrder : std::exception {
    const char *what() const noexcept override { return "record fields out of order"; }
};

}   // namespace

// Decoding a field may have left the reader anywhere, so this seeks back to the pending payload
// and skips it from its start. Does nothing when no pair is pending.
void FieldReader::stepOverPending() const
{
    if (!m_pending)
        return;
    m_in.seek(m_next);
    m_in.skipPayload(m_slots[std::size_t(m_pendingIndex)].tag);
    m_next = m_in.pos();
    m_pending = false;
}

// Reads one index and tag and leaves the payload pending, with m_next at its first byte; the skip
// is put off until another pair is needed. The caller makes sure that pairs remain.
void FieldReader::locateNext() const
{
    stepOverPending();
    m_in.seek(m_next);
    const quint8 index = m_in.readByte();
    const quint8 tag = m_in.readByte();
    // An answer given for this index did not see this pair.
    if (m_asked.test(index))
        throw OutOfOrder();
    ++m_located;
    m_slots[index] = Slot{quint32(m_in.pos()), tag};
    m_present.set(index);
    m_next = m_in.pos();
    m_pending = true;
    m_pendingIndex = index;
}

// For pairs 0, 2 and 5, asking for 1 locates 0 and then 2, and stops because 2 is higher: field 1
// is absent. The index is remembered as asked, so a pair 1 turning up later throws OutOfOrder
// instead of contradicting that answer.
void FieldReader::locateUpTo(int index) const
{
    // Ascending, the pairs after one with a higher index hold none of this one.
    while (!m_present.test(std::size_t(index)) && m_located < m_count && !(m_pending && m_pendingIndex > index))
        locateNext();
    m_in.seek(m_next);
    m_asked.set(std::size_t(index));
}

void FieldReader::finish()
{
    if (m_locate == Locate::Eager)
        return;
    // Pairs nobody asked for are still walked, both to find the end of the record and to notice an
    // index that comes too late.
    while (m_located < m_count)
        locateNext();
    stepOverPending();
    m_end = m_next;
    m_in.seek(m_end);
}

// Keeps the kind of the error and puts the field in front of its message, so errors from nested
// records can build up a path from the outer field to the inner one.
void FieldReader::rethrowInField(const ReadError &error, int index) const
{
    throw ReadError(error.kind(),
                    QStringLiteral("field %1 of %2: %3").arg(index).arg(m_adapter.name(), error.message()));
}

void FieldReader::missing(int index) const
{
    throw ReadError::typeError(
        QStringLiteral("field %1 of %2 is required but absent").arg(index).arg(m_adapter.name()));
}

void FieldWriter::beginField(int index)
{
    // Strictly ascending indexes also rule out writing a field twice, and the reader's in-order
    // walk depends on them.
    if (index < 0 || index > 255 || index <= m_lastIndex)
        throw WriteError(QStringLiteral("field index %1 written out of order").arg(index));
    // Indexes 0 to 255 would allow 256 fields, but the count is stored in one byte. Both checks
    // come before any change, so a refused field writes nothing.
    if (m_count == 255)
        throw WriteError(QStringLiteral("a record holds at most 255 fields"));
    m_lastIndex = index;
    ++m_count;
    m_out.writeByte(quint8(index));
}

// Compares the counts in debug builds only; types without type information and enumerations are
// exempt.
void checkFieldCount(int typeId, int written)
{
#ifndef QT_NO_DEBUG
    const RecordTypeInfo *info = recordTypeInfo(typeId);
    Q_ASSERT_X(!info || info->isEnumeration || info->fieldCount == written, "RecordAdapter::writeValue",
               "the adapter writes another field count than its record type has");
#else
    Q_UNUSED(typeId);
    Q_UNUSED(written);
#endif
}

}   // namespace localdb
