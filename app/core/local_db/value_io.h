#pragma once

#include "core/local_db/value.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace localdb {

class AdapterRegistry;
class TypeAdapter;

// The tags of the typed value encoding; a record's tag is 32 + its type id.
namespace Tag {
inline constexpr quint8 Null = 0;
inline constexpr quint8 Integer = 1;
inline constexpr quint8 Real = 2;
inline constexpr quint8 Boolean = 3;
inline constexpr quint8 Text = 4;
inline constexpr quint8 Bytes = 5;
inline constexpr quint8 IntegerList = 6;
inline constexpr quint8 RealList = 7;
inline constexpr quint8 BooleanList = 8;
inline constexpr quint8 TextList = 9;
inline constexpr quint8 List = 10;
inline constexpr quint8 Map = 11;
inline constexpr quint8 BoxReferences = 12;
inline constexpr quint8 IntegerSet = 13;
inline constexpr quint8 RealSet = 14;
inline constexpr quint8 TextSet = 15;
inline constexpr quint8 DateTimeWithoutZone = 16;
inline constexpr quint8 BigInteger = 17;
inline constexpr quint8 DateTime = 18;
inline constexpr quint8 Set = 19;
inline constexpr quint8 Duration = 20;
inline constexpr quint8 LargeTypeId = 21;
inline constexpr quint8 FirstRecord = 32;
inline constexpr int kMaxTypeId = 255 - FirstRecord;
}   // namespace Tag

// A stored value that cannot be read. `Range`: the bytes end too early;
// `Type`: a value of a kind the field does not take, or a required field is
// missing; `Format`: bytes that no writer of this format produces.
class ReadError : public std::runtime_error {
public:
    enum class Kind { Range, Type, Format };

    ReadError(Kind kind, const QString &message);

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

    static ReadError notEnoughBytes();
    static ReadError typeError(const QString &message);
    static ReadError formatError(const QString &message);

private:
    Kind m_kind;
};

// A value that cannot be written (a record type without an adapter, a text
// too long for its length field).
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The readable name of a value tag, for error messages.
QString describeTag(quint8 tag);

// Reads the typed encoding from a byte range, checking every length against
// what is left, so that no input can make it read outside the range, nest
// without bound or allocate more than the input could hold.
class ValueReader {
public:
    static constexpr int kMaxDepth = 100;

    ValueReader(const char *data, qsizetype size, const AdapterRegistry &adapters)
        : m_data(data), m_size(size), m_adapters(adapters)
    {
    }
    ValueReader(const QByteArray &bytes, const AdapterRegistry &adapters)
        : ValueReader(bytes.constData(), bytes.size(), adapters)
    {
    }

    const AdapterRegistry &adapters() const { return m_adapters; }
    qsizetype pos() const { return m_pos; }
    void seek(qsizetype pos) { m_pos = pos; }
    qsizetype remaining() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // The `count` bytes at `at`, or nullptr when the input ends before.
    const char *peek(qsizetype at, qsizetype count) const
    {
        return at >= 0 && count <= m_size - at ? m_data + at : nullptr;
    }
    quint8 readByte()
    {
        need(1);
        return quint8(m_data[m_pos++]);
    }
    quint16 readUint16();
    quint32 readUint32();
    double readDouble();
    void skip(qsizetype count)
    {
        need(count);
        m_pos += count;
    }
    // A 32-bit element count, refused when the rest of the input cannot hold
    // that many elements of at least `minElementBytes` each.
    quint32 readCount(qsizetype minElementBytes);
    // Strict UTF-8: malformed bytes are a format error, not replaced.
    QString readUtf8(qsizetype byteCount);
    QString readText() { return readUtf8(readUint32()); }
    // Steps over a text as readText() reads it, failing where it fails.
    void checkText();
    // The integer payload (a double) truncated toward zero.
    qint64 readInteger();
    DateTime readDateTimePayload(quint8 tag);

    // A counted list of fixed-width elements, each read by `element`.
    template<typename T, typename Read>
    QList<T> readList(qsizetype elementBytes, Read element)
    {
        const quint32 count = readCount(elementBytes);
        QList<T> values;
        values.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            values.append(element());
        return values;
    }

    // One whole value: its tag, then its payload.
    Value readValue();
    Value readPayload(quint8 tag);
    void skipValue();
    void skipPayload(quint8 tag);

    // Keeps nesting within kMaxDepth while a list, map or record is read.
    class Nesting {
    public:
        explicit Nesting(ValueReader &reader);
        ~Nesting() { --m_reader.m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        ValueReader &m_reader;
    };

private:
    void need(qsizetype count) const
    {
        if (count < 0 || count > m_size - m_pos)
            throw ReadError::notEnoughBytes();
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    int m_depth = 0;
    const AdapterRegistry &m_adapters;
};

// The stored bytes of a record read from a box file (its tag, then its
// fields) and the adapter of its type, which checked that they decode. It is
// decoded at the first call of object(), once, through the adapters of the
// store that read it: it lives no longer than that store's boxes.
class StoredRecord {
public:
    StoredRecord(QByteArray file, qsizetype offset, qsizetype size, const TypeAdapter &adapter,
                 const AdapterRegistry &adapters)
        : m_file(std::move(file)), m_offset(offset), m_size(size), m_adapter(adapter), m_adapters(adapters)
    {
    }
    StoredRecord(const StoredRecord &) = delete;
    StoredRecord &operator=(const StoredRecord &) = delete;

    // A reader of the record's bytes, at its tag.
    ValueReader reader() const { return ValueReader(m_file.constData() + m_offset, m_size, m_adapters); }
    const TypeAdapter &adapter() const { return m_adapter; }
    bool isDecoded() const { return m_decoded.load(std::memory_order_acquire); }
    // The record, decoded at the first call.
    const std::shared_ptr<void> &object() const;

private:
    // The whole file's bytes, shared by the records read from it.
    QByteArray m_file;
    qsizetype m_offset;
    qsizetype m_size;
    const TypeAdapter &m_adapter;
    const AdapterRegistry &m_adapters;
    mutable std::once_flag m_once;
    mutable std::atomic<bool> m_decoded = false;
    mutable std::shared_ptr<void> m_object;
};

// Appends the typed encoding to a byte array.
class ValueWriter {
public:
    ValueWriter(QByteArray &out, const AdapterRegistry &adapters) : m_out(out), m_adapters(adapters) {}

    const AdapterRegistry &adapters() const { return m_adapters; }
    QByteArray &bytes() { return m_out; }

    void writeByte(quint8 byte) { m_out.append(char(byte)); }
    void writeUint16(quint16 value);
    void writeUint32(quint32 value);
    void writeDouble(double value);
    // A 32-bit byte count, then the UTF-8 bytes.
    void writeUtf8WithLength(QStringView text);
    // Room for one byte to be filled in later (a record's field count).
    qsizetype reserveByte()
    {
        m_out.append('\0');
        return m_out.size() - 1;
    }
    void patchByte(qsizetype pos, quint8 byte) { m_out[pos] = char(byte); }

    void writeNull() { writeByte(Tag::Null); }
    void writeInteger(qint64 value);
    void writeReal(double value);
    void writeBoolean(bool value);
    void writeText(QStringView text);
    void writeDateTime(const DateTime &value);
    void writeDuration(std::chrono::microseconds value);

    // Any value, with the tag of its kind.
    void writeValue(const Value &value);

private:
    QByteArray &m_out;
    const AdapterRegistry &m_adapters;
};

}   // namespace localdb
