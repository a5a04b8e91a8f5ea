#pragma once

#include "core/local_db/codec.h"
#include "core/local_db/type_adapter.h"

#include <array>
#include <bitset>
#include <optional>

namespace localdb {

// The fields of one stored record, as (index, value) pairs. Each field is
// decoded when the adapter asks for it, by the C++ type it asks for; fields
// the record does not know are stepped over. A later pair with the same
// index replaces an earlier one. Absent and null fields read alike.
//
// Eager, the pairs are all located when the reader is made (stepping over
// every value, which for nested records steps over their bytes once per
// level). In order, they are located as the adapter asks for them, on the
// guess that they come in ascending index order as FieldWriter writes them:
// the field asked for is the next pair, decoded in place. Whatever breaks
// the guess (a pair met after its index was asked for, a read that fails)
// throws, and RecordAdapter then reads the record again eagerly, so that
// both give the same record or the same error.
class FieldReader {
public:
    enum class Locate { Eager, InOrder };

    FieldReader(ValueReader &in, const TypeAdapter &adapter, Locate locate = Locate::Eager);

    FieldReader(const FieldReader &) = delete;
    FieldReader &operator=(const FieldReader &) = delete;

    // Present with a value other than null.
    bool contains(int index) const
    {
        const Slot *slot = find(index);
        return slot && slot->tag != Tag::Null;
    }

    // An optional field: absent or null gives no value.
    template<typename T>
    std::optional<T> opt(int index)
    {
        const Slot *slot = find(index);
        if (!slot || slot->tag == Tag::Null)
            return std::nullopt;
        return decode<T>(index, *slot);
    }

    // A field with a default: absent or null gives `fallback`.
    template<typename T>
    T get(int index, T fallback)
    {
        const Slot *slot = find(index);
        if (!slot || slot->tag == Tag::Null)
            return fallback;
        return decode<T>(index, *slot);
    }
    QString get(int index, const char *fallback) { return get<QString>(index, QString::fromUtf8(fallback)); }

    // A required field: absent or null fails the read with a type error.
    template<typename T>
    T req(int index)
    {
        const Slot *slot = find(index);
        if (!slot || slot->tag == Tag::Null)
            missing(index);
        return decode<T>(index, *slot);
    }

    // Shorthands for the two most common defaults.
    QString text(int index) { return get(index, QString()); }
    template<typename T>
    QList<T> list(int index)
    {
        return get(index, QList<T>());
    }

    // A field of "any value" kind; null when absent.
    Value value(int index) { return get(index, Value()); }

    // Reads the field as opt<T>() (or, when `required`, req<T>()) does,
    // without building the value where that is cheaper (see checkRead()).
    template<typename T>
    void check(int index, bool required)
    {
        const Slot *slot = find(index);
        if (!slot || slot->tag == Tag::Null) {
            if (required)
                missing(index);
            return;
        }
        readAt(index, *slot, [&] {
            checkRead<T>(m_in, slot->tag);
            return true;
        });
    }

    int count() const { return m_count; }
    bool locatesInOrder() const { return m_locate == Locate::InOrder; }

    // Steps over the pairs not located yet and leaves the reader after the
    // record. Eager, it is there already.
    void finish();

private:
    struct Slot {
        quint32 pos;
        quint8 tag;
    };

    const Slot *find(int index) const
    {
        if (index < 0 || index > 255)
            return nullptr;
        const std::size_t at = std::size_t(index);
        if (m_locate == Locate::InOrder && !locateAsWritten(at))
            locateUpTo(index);
        if (!m_present[at])
            return nullptr;
        return &m_slots[at];
    }
    // The common case in order, located here: the pair before is read to
    // its end and the next one is the one asked for. Else false, and
    // locateUpTo() finds it (or fails) as for any other.
    bool locateAsWritten(std::size_t index) const
    {
        if (m_pending || m_located >= m_count || m_present[index] || m_asked[index])
            return false;
        const char *header = m_in.peek(m_next, 2);
        if (!header || quint8(header[0]) != index)
            return false;
        ++m_located;
        m_next += 2;
        m_slots[index] = Slot{quint32(m_next), quint8(header[1])};
        m_present[index] = true;
        m_asked[index] = true;
        m_pending = true;
        m_pendingIndex = int(index);
        m_in.seek(m_next);
        return true;
    }
    void locateUpTo(int index) const;
    // Locates the next pair, its payload not stepped over yet.
    void locateNext() const;
    void stepOverPending() const;

    template<typename T>
    T decode(int index, const Slot &slot)
    {
        return readAt(index, slot, [&] { return Codec<T>::read(m_in, slot.tag); });
    }

    template<typename Read>
    auto readAt(int index, const Slot &slot, Read &&read)
    {
        m_in.seek(slot.pos);
        try {
            auto value = read();
            if (m_locate == Locate::InOrder) {
                // The pair just located is read to its end: the next pair
                // starts here, with nothing to step over.
                if (m_pending && slot.pos == m_next)
                    m_next = m_in.pos(), m_pending = false;
                m_in.seek(m_next);
            } else {
                m_in.seek(m_end);
            }
            return value;
        } catch (const ReadError &error) {
            m_in.seek(m_locate == Locate::InOrder ? m_next : m_end);
            rethrowInField(error, index);
        }
    }

    [[noreturn]] void rethrowInField(const ReadError &error, int index) const;
    [[noreturn]] void missing(int index) const;

    ValueReader &m_in;
    const TypeAdapter &m_adapter;
    Locate m_locate;
    qsizetype m_end = 0;
    int m_count = 0;
    // In order: the pairs located so far; where the next pair's header
    // starts, or, while the last located one is pending (not stepped over),
    // where its payload starts; and the indexes asked for.
    mutable int m_located = 0;
    mutable qsizetype m_next = 0;
    mutable bool m_pending = false;
    mutable int m_pendingIndex = -1;
    mutable std::bitset<256> m_asked;
    mutable std::bitset<256> m_present;
    mutable std::array<Slot, 256> m_slots;
};

// Writes the (index, value) pairs of one record in ascending index order;
// the record's field count is filled in from the pairs written. An absent
// optional is written as null.
class FieldWriter {
public:
    explicit FieldWriter(ValueWriter &out) : m_out(out) {}

    FieldWriter(const FieldWriter &) = delete;
    FieldWriter &operator=(const FieldWriter &) = delete;

    template<typename T>
    void put(int index, const T &value)
    {
        beginField(index);
        Codec<T>::write(m_out, value);
    }
    template<typename T>
    void put(int index, const std::optional<T> &value)
    {
        beginField(index);
        if (value)
            Codec<T>::write(m_out, *value);
        else
            m_out.writeNull();
    }
    void put(int index, const char *text) { put(index, QString::fromUtf8(text)); }
    void putNull(int index)
    {
        beginField(index);
        m_out.writeNull();
    }

    int count() const { return m_count; }

private:
    void beginField(int index);

    ValueWriter &m_out;
    int m_count = 0;
    int m_lastIndex = -1;
};

// In debug builds, a record type of the table must write its full field count.
void checkFieldCount(int typeId, int written);

// The adapter of a field-indexed record type T. A record type's adapter
// gives its type id and the two functions below (the records of the program
// declare a field table that writes these for them), for example:
//
//   class ShelfAdapter final : public localdb::RecordAdapter<Shelf> {
//   public:
//       ShelfAdapter() : RecordAdapter(kShelfTypeId) {}
//       Shelf read(localdb::FieldReader &in) const override
//       {
//           Shelf r;
//           r.label = in.opt<QString>(0);
//           r.placedAt = in.req<QDateTime>(1);
//           r.isFull = in.get(2, false);
//           return r;
//       }
//       void write(localdb::FieldWriter &out, const Shelf &r) const override
//       {
//           out.put(0, r.label);
//           out.put(1, r.placedAt);
//           out.put(2, r.isFull);
//       }
//   };
template<typename T>
class RecordAdapter : public TypedAdapter<T> {
public:
    using TypedAdapter<T>::TypedAdapter;

    virtual T read(FieldReader &in) const = 0;
    virtual void write(FieldWriter &out, const T &record) const = 0;
    // Reads the fields as read() does without keeping them, the pairs in
    // order; by default it reads them.
    virtual void checkFields(FieldReader &in) const { read(in); }

    // The pairs in order only: a record that the in-order reading refuses
    // fails the check, and its caller reads it as readValue() does.
    void check(ValueReader &in) const final
    {
        FieldReader fields(in, *this, FieldReader::Locate::InOrder);
        checkFields(fields);
        fields.finish();
    }

    T readValue(ValueReader &in) const final
    {
        const qsizetype start = in.pos();
        try {
            FieldReader fields(in, *this, FieldReader::Locate::InOrder);
            T record = read(fields);
            fields.finish();
            return record;
        } catch (const std::exception &) {
            // Read again as the pairs are: the same bytes give the eager
            // reader's record or error.
            in.seek(start);
        }
        FieldReader fields(in, *this);
        return read(fields);
    }

    void writeValue(ValueWriter &out, const T &record) const final
    {
        const qsizetype countPos = out.reserveByte();
        FieldWriter fields(out);
        write(fields, record);
        out.patchByte(countPos, quint8(fields.count()));
        checkFieldCount(this->typeId(), fields.count());
    }
};

// The adapter of an enumeration stored as one byte, its member's position
// (E's values are 0 to memberCount - 1 in declaration order). A byte that
// names no member reads as the first member.
template<typename E>
class EnumAdapter : public TypedAdapter<E> {
public:
    EnumAdapter(int typeId, int memberCount) : TypedAdapter<E>(typeId), m_memberCount(memberCount) {}

    E readValue(ValueReader &in) const final
    {
        const quint8 position = in.readByte();
        return position < m_memberCount ? E(position) : E(0);
    }
    void writeValue(ValueWriter &out, const E &value) const final { out.writeByte(quint8(value)); }
    void skip(ValueReader &in) const final { in.skip(1); }
    void check(ValueReader &in) const final { in.skip(1); }

private:
    int m_memberCount;
};

}   // namespace localdb
