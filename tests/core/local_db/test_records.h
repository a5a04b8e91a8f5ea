/*
 * Gives the box tests a set of small record types and the adapters that turn them into numbered
 * fields and back. An adapter's write() puts a member under a field number and its read() fetches
 * the same number, since only that number ties the two together. Order nests Line, Shape and
 * Sample, so a store that holds orders has their adapters registered too. The defaulted
 * comparisons let a test check a whole record read back in one step.
 */
#pragma once

// Small record types for the store's tests, on type ids that no record of
// the program uses.

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace testrecords {

inline constexpr int kSampleId = 2;
inline constexpr int kEmptyId = 3;
// unreadableEntryOpensTheRest() in tst_box_file.cpp looks for the words "type id 5" in a report,
// so this number cannot change on its own.
inline constexpr int kOrderId = 5;
inline constexpr int kLineId = 7;
inline constexpr int kShapeId = 8;
inline constexpr int kTableId = 9;

// Three fields, each with a default.
struct Sample {
    QString name;
    int count = 0;
    bool flag = false;
    friend bool operator==(const Sample &, const Sample &) = default;
};

struct Empty {
    friend bool operator==(const Empty &, const Empty &) = default;
};

enum class Shape { Square, Hexagon, Circle, Rectangle };

struct Line {
    QString name;
    double price = 0;
    friend bool operator==(const Line &, const Line &) = default;
};

// One field of each sort and most kinds.
struct Order {
    // The tests build orders by position, such as Order{7, "note", 1.5, ...}, so the member order
    // matters as much as the field numbers noted beside it.
    qint64 id = 0;                  // 0 required
    std::optional<QString> note;    // 1 optional
    double amount = 0;              // 2 default 0
    QList<Line> lines;              // 3 default empty
    std::optional<QDateTime> at;    // 4 optional
    localdb::Value extra;           // 5 any value
    QStringList tags;               // 6 default empty
    Shape shape = Shape::Square;    // 7 default square
    std::optional<Sample> sample;   // 8 optional record
    friend bool operator==(const Order &, const Order &) = default;
};

// A managed object of the store.
struct Table : localdb::ManagedObject<Table> {
    QString label;
    int seats = 0;
    // The defaulted comparison covers the ManagedObject base as well as the two members.
    // managedObjects() in tst_box_file.cpp expects a table read from a box to equal the one given
    // to put(), so belonging to a box must not make two tables differ.
    friend bool operator==(const Table &, const Table &) = default;
};

class SampleAdapter final : public localdb::RecordAdapter<Sample> {
public:
    SampleAdapter() : RecordAdapter(kSampleId) {}
    Sample read(localdb::FieldReader &in) const override
    {
        Sample r;
        r.name = in.text(0);
        r.count = in.get(1, 0);
        r.flag = in.get(2, false);
        return r;
    }
    void write(localdb::FieldWriter &out, const Sample &r) const override
    {
        out.put(0, r.name);
        out.put(1, r.count);
        out.put(2, r.flag);
    }
};

class EmptyAdapter final : public localdb::RecordAdapter<Empty> {
public:
    EmptyAdapter() : RecordAdapter(kEmptyId) {}
    Empty read(localdb::FieldReader &) const override { return {}; }
    void write(localdb::FieldWriter &, const Empty &) const override {}
};

class LineAdapter final : public localdb::RecordAdapter<Line> {
public:
    LineAdapter() : RecordAdapter(kLineId) {}
    Line read(localdb::FieldReader &in) const override { return {in.text(0), in.get(1, 0.0)}; }
    void write(localdb::FieldWriter &out, const Line &r) const override
    {
        out.put(0, r.name);
        out.put(1, r.price);
    }
};

class ShapeAdapter final : public localdb::EnumAdapter<Shape> {
public:
    // The 4 equals the number of Shape values. orderOf() in crash_records.h also casts n % 4 to a
    // Shape, so a new value touches both places.
    ShapeAdapter() : EnumAdapter(kShapeId, 4) {}
};

class OrderAdapter final : public localdb::RecordAdapter<Order> {
public:
    OrderAdapter() : RecordAdapter(kOrderId) {}
    Order read(localdb::FieldReader &in) const override
    {
        Order r;
        r.id = in.req<qint64>(0);
        r.note = in.opt<QString>(1);
        r.amount = in.get(2, 0.0);
        r.lines = in.list<Line>(3);
        r.at = in.opt<QDateTime>(4);
        r.extra = in.value(5);
        r.tags = in.get(6, QStringList());
        r.shape = in.get(7, Shape::Square);
        r.sample = in.opt<Sample>(8);
        return r;
    }
    void write(localdb::FieldWriter &out, const Order &r) const override
    {
        out.put(0, r.id);
        out.put(1, r.note);
        out.put(2, r.amount);
        out.put(3, r.lines);
        out.put(4, r.at);
        out.put(5, r.extra);
        out.put(6, r.tags);
        out.put(7, r.shape);
        out.put(8, r.sample);
    }
};

class TableAdapter final : public localdb::RecordAdapter<Table> {
public:
    TableAdapter() : RecordAdapter(kTableId) {}
    Table read(localdb::FieldReader &in) const override
    {
        Table r;
        r.label = in.req<QString>(0);
        r.seats = in.get(1, 0);
        return r;
    }
    void write(localdb::FieldWriter &out, const Table &r) const override
    {
        out.put(0, r.label);
        out.put(1, r.seats);
    }
};

inline void registerAll(localdb::AdapterRegistry &adapters)
{
    // Runs before a box is opened: entries are read during the open, and one whose type id has no
    // adapter is reported and left out of the box.
    adapters.registerAdapter<SampleAdapter>();
    adapters.registerAdapter<EmptyAdapter>();
    adapters.registerAdapter<LineAdapter>();
    adapters.registerAdapter<ShapeAdapter>();
    adapters.registerAdapter<OrderAdapter>();
    adapters.registerAdapter<TableAdapter>();
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

}   // namespace testrecords
