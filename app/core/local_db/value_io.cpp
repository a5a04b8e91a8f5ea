/*
 * Turns typed values into bytes and back: a tag byte, then a little-endian payload. The reader
 * moves one position through a byte range, testing each length before use; readPayload() builds
 * values while skipPayload() walks the same layouts without building them, so both must agree with
 * writeValue() on every width. Tags from 32 up go to the adapter registered for the type, which
 * calls back into the reader or writer for its fields. StoredRecord puts that decoding off until
 * its object is first asked for.
 */
#include "core/local_db/value_io.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"

#include <QByteArrayView>
#include <QStringEncoder>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace localdb {

namespace {

// Dates of the encoding stay within +-8.64e15 ms of 1970, the range a
// stored date-time has; anything further out is damage, not a date.
constexpr double kMaxDateMilliseconds = 8.64e15;
// 2^63 is exact as a double while 2^63 - 1 is not, so range tests refuse this bound itself and
// accept its negative.
constexpr double kInt64Bound = 9223372036854775808.0;   // 2^63

// Gives a name for any byte, even one no reader accepts, so error messages can use it freely.
// Record tags are an open range and are handled ahead of the switch: 35 gives "record of type id
// 3".
QString tagName(quint8 tag)
{
    if (tag >= Tag::FirstRecord)
        return QStringLiteral("record of type id %1").arg(tag - Tag::FirstRecord);
    switch (tag) {
    case Tag::Null:
        return QStringLiteral("null");
    case Tag::Integer:
        return QStringLiteral("integer");
    case Tag::Real:
        return QStringLiteral("real number");
    case Tag::Boolean:
        return QStringLiteral("boolean");
    case Tag::Text:
        return QStringLiteral("text");
    case Tag::Bytes:
        return QStringLiteral("byte list");
    case Tag::IntegerList:
        return QStringLiteral("list of integers");
    case Tag::RealList:
        return QStringLiteral("list of real numbers");
    case Tag::BooleanList:
        return QStringLiteral("list of booleans");
    case Tag::TextList:
        return QStringLiteral("list of texts");
    case Tag::List:
        return QStringLiteral("list");
    case Tag::Map:
        return QStringLiteral("map");
    case Tag::IntegerSet:
        return QStringLiteral("set of integers");
    case Tag::RealSet:
        return QStringLiteral("set of real numbers");
    case Tag::TextSet:
        return QStringLiteral("set of texts");
    case Tag::DateTimeWithoutZone:
    case Tag::DateTime:
        return QStringLiteral("date and time");
    case Tag::Set:
        return QStringLiteral("set");
    case Tag::Duration:
        return QStringLiteral("duration");
    default:
        return QStringLiteral("value tag %1").arg(tag);
    }
}

// Ends the paths that found no case for a tag below FirstRecord. Tags the format defines but this
// program does not read get their own wording; both are format errors.
[[noreturn]] void unsupportedTag(quint8 tag)
{
    if (tag == Tag::BoxReferences || tag == Tag::BigInteger || tag == Tag::LargeTypeId)
        throw ReadError::formatError(QStringLiteral("value tag %1 is not used by this program").arg(tag));
    throw ReadError::formatError(QStringLiteral("unknown value tag %1").arg(tag));
}

// Expects a tag of at least 32, as a smaller one would give a negative id; tag 40 looks up type id
// 8.
const TypeAdapter &recordAdapter(const AdapterRegistry &adapters, quint8 tag)
{
    const TypeAdapter *adapter = adapters.find(tag - Tag::FirstRecord);
    if (!adapter)
        throw ReadError::formatError(
            QStringLiteral("no adapter is registered for type id %1").arg(tag - Tag::FirstRecord));
    return *adapter;
}

// Turns stored milliseconds into whole microseconds, for durations as well as dates. Rounding
// matters because 1234.567 has no exact double, yet must come back as 1234567.
qint64 microsecondsOf(double milliseconds)
{
    // NaN compares false with everything and would pass the limit alone, hence the separate test.
    // Within the limit the product is at most 8.64e18, below 2^63, so the rounding cannot
    // overflow.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > kMaxDateMilliseconds)
        throw ReadError::formatError(QStringLiteral("time value out of range"));
    return qint64(std::llround(milliseconds * 1000.0));
}

}   // namespace

// The text is kept as UTF-8, which message() relies on when it converts it back.
ReadError::ReadError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

ReadError ReadError::notEnoughBytes()
{
    return ReadError(Kind::Range, QStringLiteral("Not enough bytes available."));
}

ReadError ReadError::typeError(const QString &message)
{
    return ReadError(Kind::Type, message);
}

ReadError ReadError::formatError(const QString &message)
{
    return ReadError(Kind::Format, message);
}

ValueReader::Nesting::Nesting(ValueReader &reader) : m_reader(reader)
{
    if (++m_reader.m_depth > kMaxDepth) {
        // A constructor that throws gets no destructor call, so the count is undone here. Level
        // 100 is still accepted and level 101 refused.
        --m_reader.m_depth;
        throw ReadError::formatError(QStringLiteral("values nested too deeply"));
    }
}

quint16 ValueReader::readUint16()
{
    need(2);
    // Values are packed without padding, so the address may be unaligned; qFromLittleEndian copes
    // with that on any machine.
    const quint16 value = qFromLittleEndian<quint16>(m_data + m_pos);
    m_pos += 2;
    return value;
}

quint32 ValueReader::readUint32()
{
    need(4);
    const quint32 value = qFromLittleEndian<quint32>(m_data + m_pos);
    m_pos += 4;
    return value;
}

double ValueReader::readDouble()
{
    need(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_data + m_pos);
    m_pos += 8;
    double value;
    // Copying the bits avoids reading an integer through a double pointer, which the language does
    // not allow.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

quint32 ValueReader::readCount(qsizetype minElementBytes)
{
    const quint32 count = readUint32();
    // Dividing what is left avoids a product that could overflow. With 20 bytes left and 8 per
    // element, 2 elements pass and 3 are refused, before a caller reserves memory for them.
    if (qsizetype(count) > remaining() / minElementBytes)
        throw ReadError::notEnoughBytes();
    return count;
}

QString ValueReader::readUtf8(qsizetype byteCount)
{
    need(byteCount);
    const char *start = m_data + m_pos;
    // QString::fromUtf8() would quietly put replacement characters in place of malformed bytes, so
    // they are tested first. On failure the position still stands before the text.
    if (!QByteArrayView(start, byteCount).isValidUtf8())
        throw ReadError::formatError(QStringLiteral("text is not valid UTF-8"));
    m_pos += byteCount;
    return QString::fromUtf8(start, byteCount);
}

// Makes the same tests in the same order as readText() but builds no string; a change to one has
// to be made in the other.
void ValueReader::checkText()
{
    const qsizetype byteCount = readUint32();
    need(byteCount);
    if (!QByteArrayView(m_data + m_pos, byteCount).isValidUtf8())
        throw ReadError::formatError(QStringLiteral("text is not valid UTF-8"));
    m_pos += byteCount;
}

qint64 ValueReader::readInteger()
{
    const double value = readDouble();
    // Converting a double outside the range of qint64 is undefined, so this test must come first.
    // The conversion then drops the fraction: -2.7 becomes -2.
    if (!std::isfinite(value) || value >= kInt64Bound || value < -kInt64Bound)
        throw ReadError::formatError(QStringLiteral("integer out of range"));
    return qint64(value);
}

// The two layouts differ in width: 8 bytes without a zone, 9 with the UTC flag. skipPayload() uses
// the same two widths.
DateTime ValueReader::readDateTimePayload(quint8 tag)
{
    DateTime result;
    if (tag == Tag::DateTimeWithoutZone) {
        // Going through readInteger() drops a fraction of a millisecond: 1500.9 becomes 1500000
        // microseconds.
        result.microsecondsSinceEpoch = microsecondsOf(double(readInteger()));
        result.isUtc = false;
    } else {
        result.microsecondsSinceEpoch = microsecondsOf(readDouble());
        result.isUtc = readByte() != 0;
    }
    return result;
}

Value ValueReader::readValue()
{
    return readPayload(readByte());
}

// The tag must already have been consumed, which lets a caller look at it before choosing to read
// or skip. Lists, maps and records come back here through readValue() for their contents.
Value ValueReader::readPayload(quint8 tag)
{
    switch (tag) {
    case Tag::Null:
        return Value();
    case Tag::Integer:
        return Value(readInteger());
    case Tag::Real:
        return Value(readDouble());
    case Tag::Boolean:
        return Value(readByte() != 0);
    case Tag::Text:
        return Value(readText());
    case Tag::Bytes: {
        // readCount(1) has shown that this many bytes are left, so the copy needs no further test.
        const quint32 count = readCount(1);
        QByteArray bytes(m_data + m_pos, count);
        m_pos += count;
        return Value(std::move(bytes));
    }
    case Tag::IntegerList:
    case Tag::IntegerSet:
        // Lists and sets share one layout, and only the kind given to the value tells them apart.
        // Nothing here looks for duplicates in a set.
        return Value(readList<qint64>(8, [this] { return readInteger(); }),
                     tag == Tag::IntegerSet ? Value::Kind::IntegerSet : Value::Kind::IntegerList);
    case Tag::RealList:
    case Tag::RealSet:
        return Value(readList<double>(8, [this] { return readDouble(); }),
                     tag == Tag::RealSet ? Value::Kind::RealSet : Value::Kind::RealList);
    case Tag::BooleanList:
        return Value(readList<bool>(1, [this] { return readByte() != 0; }));
    case Tag::TextList:
    case Tag::TextSet: {
        // Even an empty text takes the four bytes of its length, the least an element can need.
        const quint32 count = readCount(4);
        QStringList values;
        values.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            values.append(readText());
        return Value(std::move(values), tag == Tag::TextSet ? Value::Kind::TextSet : Value::Kind::TextList);
    }
    case Tag::List:
    case Tag::Set: {
        // Held until the case is left, by return or by exception, so the depth falls back either
        // way.
        Nesting nesting(*this);
        // The smallest element is a null, which is a tag byte and nothing more.
        const quint32 count = readCount(1);
        ValueList values;
        values.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            values.push_back(readValue());
        return Value(std::move(values), tag == Tag::Set ? Value::Kind::Set : Value::Kind::List);
    }
    case Tag::Map: {
        Nesting nesting(*this);
        const quint32 count = readCount(2);
        Map entries;
        entries.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            // Key and value are read in separate statements because the order in which function
            // arguments are evaluated is not fixed, and the key comes first in the bytes.
            Value key = readValue();
            Value value = readValue();
            entries.emplace_back(std::move(key), std::move(value));
        }
        return Value(std::move(entries));
    }
    case Tag::DateTimeWithoutZone:
    case Tag::DateTime:
        return Value(readDateTimePayload(tag));
    case Tag::Duration:
        return Value(std::chrono::microseconds(microsecondsOf(readDouble())));
    default:
        break;
    }
    if (tag < Tag::FirstRecord)
        unsupportedTag(tag);
    const TypeAdapter &adapter = recordAdapter(m_adapters, tag);
    // Must outlive the adapter's call below: fields can hold further records, and this count is
    // what bounds that recursion.
    Nesting nesting(*this);
    return Value(RecordValue(adapter.typeId(), adapter.valueType(), adapter.readShared(*this)));
}

void ValueReader::skipValue()
{
    skipPayload(readByte());
}

// Follows readPayload() byte for byte but checks only lengths, counts, tags and depth. Text is not
// tested as UTF-8 nor numbers for range, so a value that can be skipped may still fail to read.
void ValueReader::skipPayload(quint8 tag)
{
    switch (tag) {
    case Tag::Null:
        return;
    case Tag::Integer:
    case Tag::Real:
        skip(8);
        return;
    case Tag::Boolean:
        skip(1);
        return;
    case Tag::Text:
        skip(readUint32());
        return;
    case Tag::Bytes:
    case Tag::BooleanList:
        skip(readCount(1));
        return;
    case Tag::IntegerList:
    case Tag::IntegerSet:
    case Tag::RealList:
    case Tag::RealSet:
        // Widened before multiplying: a count of 536870912 times 8 is 2^32, which would wrap to 0
        // in 32 bits.
        skip(qsizetype(readCount(8)) * 8);
        return;
    case Tag::TextList:
    case Tag::TextSet: {
        const quint32 count = readCount(4);
        for (quint32 i = 0; i < count; ++i)
            skip(readUint32());
        return;
    }
    case Tag::List:
    case Tag::Set: {
        Nesting nesting(*this);
        const quint32 count = readCount(1);
        for (quint32 i = 0; i < count; ++i)
            skipValue();
        return;
    }
    case Tag::Map: {
        Nesting nesting(*this);
        const quint32 count = readCount(2);
        for (quint32 i = 0; i < count; ++i) {
            skipValue();
            skipValue();
        }
        return;
    }
    case Tag::DateTimeWithoutZone:
    case Tag::Duration:
        skip(8);
        return;
    case Tag::DateTime:
        // Eight bytes of milliseconds and the UTC flag.
        skip(9);
        return;
    default:
        break;
    }
    if (tag < Tag::FirstRecord)
        unsupportedTag(tag);
    const TypeAdapter &adapter = recordAdapter(m_adapters, tag);
    Nesting nesting(*this);
    adapter.skip(*this);
}

void ValueWriter::writeUint16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 2);
}

void ValueWriter::writeUint32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_out.append(bytes, 4);
}

void ValueWriter::writeDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_out.append(bytes, 8);
}

// Both paths below give the same bytes: "Hi" becomes 2, 0, 0, 0 and then the two letters.
void ValueWriter::writeUtf8WithLength(QStringView text)
{
    const qsizetype lengthPos = m_out.size();
    // Most stored texts are short or empty and plain ASCII: their UTF-8 is
    // their characters, copied without an encoder.
    const char16_t *chars = text.utf16();
    qsizetype ascii = 0;
    while (ascii < text.size() && chars[ascii] < 0x80)
        ++ascii;
    // ASCII too long for the length field falls through to the encoder path, which refuses it.
    if (ascii == text.size() && ascii <= qsizetype(std::numeric_limits<quint32>::max())) {
        m_out.resize(lengthPos + 4 + ascii);
        char *out = m_out.data() + lengthPos;
        qToLittleEndian(quint32(ascii), out);
        for (qsizetype i = 0; i < ascii; ++i)
            out[4 + i] = char(chars[i]);
        return;
    }
    QStringEncoder encoder(QStringEncoder::Utf8);
    // The encoded size is known only afterwards, so room for the worst case is taken, the text
    // encoded in place behind a gap of four bytes, the excess cut off and the length put in the
    // gap.
    m_out.resize(lengthPos + 4 + encoder.requiredSpace(text.size()));
    char *start = m_out.data() + lengthPos + 4;
    char *end = encoder.appendToBuffer(start, text);
    const qsizetype byteCount = end - start;
    if (byteCount > qsizetype(std::numeric_limits<quint32>::max()))
        throw WriteError(QStringLiteral("text too long to store"));
    m_out.resize(lengthPos + 4 + byteCount);
    qToLittleEndian(quint32(byteCount), m_out.data() + lengthPos);
}

// Integers are stored as doubles, which are exact up to 2^53 in size; 2^53 + 1 comes back as 2^53.
void ValueWriter::writeInteger(qint64 value)
{
    writeByte(Tag::Integer);
    writeDouble(double(value));
}

void ValueWriter::writeReal(double value)
{
    writeByte(Tag::Real);
    writeDouble(value);
}

void ValueWriter::writeBoolean(bool value)
{
    writeByte(Tag::Boolean);
    writeByte(value ? 1 : 0);
}

void ValueWriter::writeText(QStringView text)
{
    writeByte(Tag::Text);
    writeUtf8WithLength(text);
}

// Uses the tag with the UTC flag for every date, so one read under DateTimeWithoutZone is written
// back in the 9-byte form with flag 0. Microseconds survive as a fraction: 1500 is stored as 1.5.
void ValueWriter::writeDateTime(const DateTime &value)
{
    writeByte(Tag::DateTime);
    writeDouble(double(value.microsecondsSinceEpoch) / 1000.0);
    writeByte(value.isUtc ? 1 : 0);
}

void ValueWriter::writeDuration(std::chrono::microseconds value)
{
    writeByte(Tag::Duration);
    writeDouble(double(value.count()) / 1000.0);
}

namespace {

// Refuses instead of narrowing, since 2^32 elements would otherwise be recorded as 0.
quint32 countOf(qsizetype size)
{
    if (size > qsizetype(std::numeric_limits<quint32>::max()))
        throw WriteError(QStringLiteral("list too long to store"));
    return quint32(size);
}

}   // namespace

// The kind decides which accessor is dereferenced, so each case must use only the one belonging to
// its kind. A WriteError can leave the start of a value appended.
void ValueWriter::writeValue(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        writeNull();
        return;
    case Value::Kind::Integer:
        writeInteger(*value.integer());
        return;
    case Value::Kind::Real:
        writeReal(*value.real());
        return;
    case Value::Kind::Boolean:
        writeBoolean(*value.boolean());
        return;
    case Value::Kind::Text:
        writeText(*value.text());
        return;
    case Value::Kind::Bytes:
        writeByte(Tag::Bytes);
        writeUint32(countOf(value.bytes()->size()));
        m_out.append(*value.bytes());
        return;
    case Value::Kind::IntegerList:
    case Value::Kind::IntegerSet:
        writeByte(value.kind() == Value::Kind::IntegerSet ? Tag::IntegerSet : Tag::IntegerList);
        writeUint32(countOf(value.integerList()->size()));
        // Elements of typed lists carry no tag of their own, hence writeDouble() and not
        // writeInteger().
        for (qint64 i : *value.integerList())
            writeDouble(double(i));
        return;
    case Value::Kind::RealList:
    case Value::Kind::RealSet:
        writeByte(value.kind() == Value::Kind::RealSet ? Tag::RealSet : Tag::RealList);
        writeUint32(countOf(value.realList()->size()));
        for (double d : *value.realList())
            writeDouble(d);
        return;
    case Value::Kind::BooleanList:
        writeByte(Tag::BooleanList);
        writeUint32(countOf(value.booleanList()->size()));
        for (bool b : *value.booleanList())
            writeByte(b ? 1 : 0);
        return;
    case Value::Kind::TextList:
    case Value::Kind::TextSet:
        writeByte(value.kind() == Value::Kind::TextSet ? Tag::TextSet : Tag::TextList);
        writeUint32(countOf(value.textList()->size()));
        for (const QString &text : *value.textList())
            writeUtf8WithLength(text);
        return;
    case Value::Kind::List:
    case Value::Kind::Set:
        writeByte(value.kind() == Value::Kind::Set ? Tag::Set : Tag::List);
        writeUint32(countOf(qsizetype(value.list()->size())));
        // Elements here may differ in kind, so each is written whole, with its tag.
        for (const Value &element : *value.list())
            writeValue(element);
        return;
    case Value::Kind::Map:
        writeByte(Tag::Map);
        writeUint32(countOf(qsizetype(value.map()->size())));
        for (const auto &[key, element] : *value.map()) {
            writeValue(key);
            writeValue(element);
        }
        return;
    case Value::Kind::DateTime:
        writeDateTime(*value.dateTime());
        return;
    case Value::Kind::Duration:
        writeDuration(*value.duration());
        return;
    case Value::Kind::Record: {
        const RecordValue &record = *value.record();
        const TypeAdapter *adapter = m_adapters.find(record.typeId());
        // Matching the id is not enough: writeAny() is handed just the object, so the adapter must
        // also be for the record's own type.
        if (!adapter || adapter->valueType() != record.type())
            throw WriteError(QStringLiteral("no adapter is registered for type id %1").arg(record.typeId()));
        // Fits a byte for type ids up to kMaxTypeId, 223.
        writeByte(quint8(Tag::FirstRecord + record.typeId()));
        adapter->writeAny(*this, record.object());
        return;
    }
    }
}

QString TypeAdapter::name() const
{
    if (const RecordTypeInfo *info = recordTypeInfo(m_typeId))
        return QString::fromLatin1(info->name);
    return QStringLiteral("type id %1").arg(m_typeId);
}

// Expects the record's tag to be consumed. Each field is one byte followed by a complete tagged
// value, so fields can be passed over without knowing their types; a count of 0 ends after one
// byte.
void TypeAdapter::skip(ValueReader &in) const
{
    const quint8 count = in.readByte();
    for (quint8 i = 0; i < count; ++i) {
        in.readByte();
        in.skipValue();
    }
}

const std::shared_ptr<void> &StoredRecord::object() const
{
    // Threads that arrive during the decoding wait for it. If it throws, the flag stays unset and
    // the next call tries again.
    std::call_once(m_once, [this] {
        // As the box read it when it was opened, had it not been kept undecoded.
        ValueReader in = reader();
        const quint8 tag = in.readByte();
        const TypeAdapter &adapter = recordAdapter(m_adapters, tag);
        ValueReader::Nesting nesting(in);
        m_object = adapter.readShared(in);
        // Stored last, with release order, so a thread that sees isDecoded() return true also sees
        // the finished object.
        m_decoded.store(true, std::memory_order_release);
    });
    return m_object;
}

// Null both when there are no stored bytes and when they have been decoded. Another thread may
// decode the record right after this answer.
const StoredRecord *RecordValue::undecoded() const
{
    return m_stored && !m_stored->isDecoded() ? m_stored.get() : nullptr;
}

// Only for a record that has stored bytes; m_stored is not tested here.
const std::shared_ptr<void> &RecordValue::decodedObject() const
{
    return m_stored->object();
}

QString describeTag(quint8 tag)
{
    return tagName(tag);
}

}   // namespace localdb
