#pragma once

#include "core/local_db/value_io.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>

namespace localdb {

// Reads and writes one stored record type, identified by its fixed type id.
// Record types derive their adapter from RecordAdapter<T> (field-indexed
// records) or EnumAdapter<E> (one-byte enumerations), never from this class
// directly. Adapters hold nothing but their type id and may be shared.
class TypeAdapter {
public:
    explicit TypeAdapter(int typeId) : m_typeId(typeId) {}
    virtual ~TypeAdapter() = default;

    TypeAdapter(const TypeAdapter &) = delete;
    TypeAdapter &operator=(const TypeAdapter &) = delete;

    int typeId() const { return m_typeId; }
    // The record's name from the record type table, else "type id N".
    QString name() const;

    // The C++ type of the records this adapter builds.
    virtual std::type_index valueType() const = 0;
    // Reads one record (the reader stands after the tag) into a new object.
    virtual std::shared_ptr<void> readShared(ValueReader &in) const = 0;
    // Writes the record that `record` points to; its type is valueType().
    virtual void writeAny(ValueWriter &out, const void *record) const = 0;
    // Steps over one stored record without building it.
    virtual void skip(ValueReader &in) const;
    // Reads one stored record as readShared() does without keeping it: it
    // throws wherever readShared() would, and may throw where that would
    // not (its caller then reads the record).
    virtual void check(ValueReader &in) const { readShared(in); }
    // Whether a box keeps the records of this type that it reads from its
    // file as their bytes, checked, and decodes each at its first use: for
    // records kept by the thousand of which few are looked at after a start.
    virtual bool decodesOnFirstUse() const { return false; }

    // Equal when of the same adapter class with the same type id.
    friend bool operator==(const TypeAdapter &a, const TypeAdapter &b)
    {
        return typeid(a) == typeid(b) && a.m_typeId == b.m_typeId;
    }
    std::size_t hash() const { return std::hash<int>()(m_typeId); }

private:
    int m_typeId;
};

// The adapter of the records of C++ type T.
template<typename T>
class TypedAdapter : public TypeAdapter {
public:
    using TypeAdapter::TypeAdapter;

    virtual T readValue(ValueReader &in) const = 0;
    virtual void writeValue(ValueWriter &out, const T &record) const = 0;

    std::type_index valueType() const final { return typeid(T); }
    std::shared_ptr<void> readShared(ValueReader &in) const final { return std::make_shared<T>(readValue(in)); }
    void writeAny(ValueWriter &out, const void *record) const final
    {
        writeValue(out, *static_cast<const T *>(record));
    }
};

}   // namespace localdb

template<>
struct std::hash<localdb::TypeAdapter> {
    std::size_t operator()(const localdb::TypeAdapter &adapter) const { return adapter.hash(); }
};
