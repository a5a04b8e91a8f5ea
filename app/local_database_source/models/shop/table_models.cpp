/*
 * Looks up, updates and replaces the tables of the dining area kept in a local box, and lays out
 * how these records are stored. Lookups by table number go through findTable(), so reading a
 * table's info, setting its status and carrying live state over a download agree on which table a
 * number means. A status change ends in putArea(), which keeps recently written areas as encoded
 * bytes in one static memo and splices the changed table into them. A download ends in
 * replaceServices(), which first merges the stored state into the server's list and then hands the
 * box the whole result in one call.
 */
#include "local_database_source/models/shop/table_models.h"

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include "local_database_source/models/record_forms.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/codec.h"
#include "core/local_db/value_io.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <QHash>
#include <QSet>

#include <map>
#include <memory>
#include <vector>

#include <algorithm>

namespace shop {

using jsonutil::Json;

namespace {

// The order must follow the enumerators of ServiceShape: serverWord() indexes this array by the
// enum value, and shapeFromServerWord() casts the index it finds back to the enum.
constexpr std::array<const char *, 4> kShapeWords{"square", "hexagon", "circle", "rectangle"};

// An order is there unless the value is null or an empty text. A number counts whatever its value,
// so an integer 0 is an order while "" is not.
bool hasOrder(const localdb::Value &orderId)
{
    if (orderId.isNull())
        return false;
    const QString *text = orderId.text();
    return !text || !text->isEmpty();
}

std::optional<QString> orderIdText(const localdb::Value &orderId)
{
    if (!hasOrder(orderId))
        return std::nullopt;
    if (const QString *text = orderId.text())
        return *text;
    if (const qint64 *integer = orderId.integer())
        return QString::number(*integer);
    if (const double *real = orderId.real())
        return QString::number(*real);
    // Kinds other than text, integer and real have no id form here and are reported like a missing
    // order.
    return std::nullopt;
}

}   // namespace

QString serverWord(ServiceShape shape)
{
    // at() checks the range, so a number cast to the enum from outside 0 to 3 throws
    // std::out_of_range rather than reading past the array.
    return QString::fromLatin1(kShapeWords.at(std::size_t(shape)));
}

QString serviceShapeText(ServiceShape shape)
{
    return QStringLiteral("ServiceShape.") + serverWord(shape);
}

ServiceShape shapeFromServerWord(const QString &word)
{
    // The comparison is exact and minds case: "circle" is found at index 2 and gives
    // ServiceShape::circle, while "Circle" runs through the loop and ends as a square.
    for (std::size_t i = 0; i < kShapeWords.size(); ++i) {
        if (word == QLatin1String(kShapeWords[i]))
            return ServiceShape(i);
    }
    return ServiceShape::square;
}

QString ServiceModel::boxKey() const
{
    // A child "Hall" in section "AC" has the key "Hall / AC", and without a section just "Hall".
    // The key is derived from the names alone, so a renamed service is a different record to the
    // box, and two services with the same names share one.
    return sectionName.isEmpty() ? childName : childName + QStringLiteral(" / ") + sectionName;
}

QString ServiceModel::toString() const
{
    QStringList tableTexts;
    // The two-argument arg() fills both places in one pass, so a "%2" inside a table id is not
    // taken for a placeholder.
    for (const TableChild &table : tables)
        tableTexts.append(QStringLiteral("TableChild(%1, %2)").arg(table.id, table.tableNumber));
    return QStringLiteral("ServiceModel(serviceType: ") + serviceType + QStringLiteral(", icon: ")
           + icon.value_or(QStringLiteral("null")) + QStringLiteral(", tables: [")
           + tableTexts.join(QStringLiteral(", ")) + QStringLiteral("])");
}

bool isTableInUse(const TableChild &t)
{
    // A freshly made TableChild is not in use, as its status starts as "Available" and the rest is
    // empty. An empty status differs from "Available" and so does count as in use.
    return !t.orderListWithKot.isEmpty() || t.status != QLatin1String("Available") || !t.customerName.isEmpty();
}

namespace {

// tableNamed() over services given in box order, skipping places already
// taken; `exactOnly` finds the table on the floor or nothing.
template<typename Services>
std::optional<TablePlace> findTable(const Services &services, const QString &tableNumber,
                                    const std::optional<QString> &floor, bool exactOnly,
                                    const QSet<std::pair<qsizetype, qsizetype>> &taken = {})
{
    // Without this check an empty number would match every table that has none.
    if (tableNumber.isEmpty())
        return std::nullopt;
    // Both fallbacks are gathered in the same pass as the floor search. Say number "5" stands
    // first on floor "1", idle, and then on floor "2", in use. With no floor given, the result is
    // the one on "2"; with floor "1" it is the first; with floor "3" it is again the one on "2",
    // unless exactOnly is set, which gives nothing.
    std::optional<TablePlace> first;
    std::optional<TablePlace> firstInUse;
    for (qsizetype s = 0; s < qsizetype(services.size()); ++s) {
        const QList<TableChild> &tables = services[s]->tables;
        for (qsizetype t = 0; t < tables.size(); ++t) {
            const TableChild &table = tables[t];
            if (table.tableNumber != tableNumber || taken.contains({s, t}))
                continue;
            // A match on the floor ends the search at once, whether or not the table is in use.
            if (floor && table.floor.value_or(QStringLiteral("1")) == *floor)
                return TablePlace{s, t};
            if (!first)
                first = TablePlace{s, t};
            if (!firstInUse && isTableInUse(table))
                firstInUse = TablePlace{s, t};
        }
    }
    // With exactOnly the fallbacks are not used, so a call that sets it without a floor finds
    // nothing.
    if (exactOnly)
        return std::nullopt;
    return firstInUse ? firstInUse : first;
}

// The pointers lead into the caller's list and hold only while that list lives and is not changed.
// They give findTable() the same `->` access that the other callers have with their own pointer
// lists.
std::vector<const ServiceModel *> pointersTo(const QList<ServiceModel> &services)
{
    std::vector<const ServiceModel *> pointers;
    for (const ServiceModel &service : services)
        pointers.push_back(&service);
    return pointers;
}

}   // namespace

std::optional<TablePlace> tableNamed(const QList<ServiceModel> &services, const QString &tableNumber,
                                     const std::optional<QString> &floor)
{
    return findTable(pointersTo(services), tableNumber, floor, false);
}

std::optional<TableInfo> tableInfo(const localdb::TypedBox<ServiceModel> &box, const QString &tableNumber)
{
    // The place found is a pair of indexes, so it has to be applied to the very list it was
    // searched in. Reading the box a second time could give other positions.
    const QList<ServiceModel> services = box.values();
    const std::optional<TablePlace> place = tableNamed(services, tableNumber);
    if (!place)
        return std::nullopt;
    const ServiceModel &service = services[place->service];
    const TableChild &table = service.tables[place->table];
    return TableInfo{service.childName, service.sectionName, table.floor, table.status,
                     orderIdText(table.activeOrderId)};
}

namespace {

// splitArea() compares such encodings byte by byte, so it relies on the codec giving the same
// bytes for the same value.
template<typename T>
QByteArray encodingOf(const localdb::AdapterRegistry &adapters, const T &value)
{
    QByteArray bytes;
    localdb::ValueWriter out(bytes, adapters);
    localdb::Codec<T>::write(out, value);
    return bytes;
}

// An area's bytes as last written, so that a change of one table encodes
// that table only. An area is stored as one value, and no byte count
// encloses a table's encoding, so the other tables' bytes stand as they are.
struct AreaBytes {
    // Compared by address only, to tell which box the bytes belong to; the key is the other half
    // of the identity. splitArea() leaves both at their defaults and putArea() sets them before
    // the entry goes into the memo.
    const localdb::Box *box = nullptr;
    localdb::BoxKey key = quint32(0);
    // Which stored record the bytes are of.
    std::weak_ptr<const ServiceModel> record;
    QByteArray bytes;
    // Where each table's encoding starts, and the end of the last.
    std::vector<qsizetype> tableStarts;
};

// The areas of the latest boxes written; a few, since a program has one
// store with a few areas.
std::vector<AreaBytes> &areaBytesMemo()
{
    // One list for the whole program, made on first use. Nothing here locks it, so calls that
    // reach putArea() must not run on several threads at once.
    static std::vector<AreaBytes> memo;
    return memo;
}

// The bytes of the stored area, found where the tables lie by checking
// them against the area without tables; nothing when they cannot be told
// apart for sure.
std::optional<AreaBytes> splitArea(const localdb::AdapterRegistry &adapters,
                                   const std::shared_ptr<const ServiceModel> &stored)
{
    AreaBytes area;
    area.record = stored;
    area.bytes = encodingOf(adapters, *stored);
    // The tables' encodings laid end to end. The starts noted in the loop are relative to this run
    // and are moved to their place in the area further down.
    QByteArray tables;
    for (const TableChild &table : stored->tables) {
        area.tableStarts.push_back(tables.size());
        localdb::ValueWriter out(tables, adapters);
        localdb::Codec<TableChild>::write(out, table);
    }
    // The same area with an empty list serves as the template: everything in its encoding except
    // the table count should turn up unchanged around the tables.
    ServiceModel bare = *stored;
    bare.tables.clear();
    const QByteArray without = encodingOf(adapters, bare);
    // The width of the table count that stands right before the first table; for an empty list it
    // is four zero bytes.
    constexpr qsizetype kCountBytes = 4;
    const qsizetype at = area.bytes.lastIndexOf(tables);
    // The run of tables must account for the whole difference in size, and the bytes before the
    // count and after the tables must equal the template's. Say the template has 100 bytes, two
    // tables take 50 and 60, and the run is found at 80: the area must have 210 bytes, the first
    // 76 must agree, the template must hold zeros from 76 to 80, and the last 20 bytes must agree.
    // The zero bytes are given with their length because a view of a literal would end at the
    // first zero.
    if (tables.isEmpty() || at < kCountBytes || area.bytes.size() != without.size() + tables.size()
        || QByteArrayView(area.bytes).first(at - kCountBytes) != QByteArrayView(without).first(at - kCountBytes)
        || QByteArrayView(without).sliced(at - kCountBytes, kCountBytes) != QByteArrayView("\0\0\0\0", kCountBytes)
        || QByteArrayView(area.bytes).sliced(at + tables.size()) != QByteArrayView(without).sliced(at))
        return std::nullopt;
    // The extra entry marks the end of the last table, so each table ends where the next entry
    // begins. In the example 0, 50 and 110 become 80, 130 and 190.
    area.tableStarts.push_back(tables.size());
    for (qsizetype &start : area.tableStarts)
        start += at;
    return area;
}

// Writes `changed`, the stored area with its table `index` changed, encoding
// only that table when the bytes of the stored area are known.
localdb::Status putArea(localdb::TypedBox<ServiceModel> &box, const localdb::BoxKey &key,
                        const std::shared_ptr<const ServiceModel> &stored, const ServiceModel &changed, qsizetype index)
{
    const localdb::AdapterRegistry &adapters = box.untyped()->adapters();
    std::vector<AreaBytes> &memo = areaBytesMemo();
    auto known = std::find_if(memo.begin(), memo.end(),
                              [&](const AreaBytes &area) { return area.box == box.untyped() && area.key == key; });
    // The bytes count only while the box still holds the record they were made from. A write by
    // another route puts a different record there, and a record since freed locks to null; both
    // lead to a new split.
    if (known == memo.end() || known->record.lock() != stored) {
        std::optional<AreaBytes> split = splitArea(adapters, stored);
        // The outdated entry goes first, so that one box and key never have two entries. This
        // leaves `known` invalid until it is set again after the push.
        if (known != memo.end())
            memo.erase(known);
        // When the tables cannot be located, the whole area is encoded and written as usual and
        // nothing is remembered for it.
        if (!split)
            return box.put(key, changed);
        // At most eight areas are kept; the entry added longest ago makes room.
        if (memo.size() >= 8)
            memo.erase(memo.begin());
        split->box = box.untyped();
        split->key = key;
        memo.push_back(std::move(*split));
        known = memo.end() - 1;
    }
    AreaBytes &area = *known;
    const qsizetype start = area.tableStarts[std::size_t(index)];
    const qsizetype end = area.tableStarts[std::size_t(index) + 1];
    QByteArray table;
    localdb::ValueWriter out(table, adapters);
    localdb::Codec<TableChild>::write(out, changed.tables[index]);
    // The splice is made in a copy, so the remembered bytes stay those of the stored area until
    // the write has succeeded.
    QByteArray bytes = area.bytes;
    bytes.replace(start, end - start, table);
    if (localdb::Status saved = box.putEncoded(key, changed, bytes); !saved) {
        // After a failed write the entry is dropped, and the next change of this area splits it
        // afresh.
        memo.erase(known);
        return saved;
    }
    // The record is taken from the box again because setTableStatus() will pass in what
    // getShared() returns next time, and the check above compares the pointers, not the contents.
    area.record = box.getShared(key);
    area.bytes = std::move(bytes);
    // Tables after the changed one move by the difference in length, and so does the end mark.
    // With starts 80, 130 and 190, a first table that grows from 50 to 56 bytes gives 80, 136 and
    // 196.
    const qsizetype shift = table.size() - (end - start);
    for (std::size_t i = std::size_t(index) + 1; i < area.tableStarts.size(); ++i)
        area.tableStarts[i] += shift;
    return {};
}

}   // namespace

localdb::Result<bool> setTableStatus(localdb::TypedBox<ServiceModel> box, const QString &tableNumber,
                                     const QString &status, const localdb::Value &orderId)
{
    // The stored areas are looked through without a copy; only the one
    // changed is copied and written.
    std::vector<localdb::BoxKey> keys;
    // These pointers keep the records alive while `services` refers to them by plain pointer. The
    // three lists are filled together and a key without a record is skipped in all of them, so one
    // index fits each.
    std::vector<std::shared_ptr<const ServiceModel>> stored;
    std::vector<const ServiceModel *> services;
    for (const localdb::BoxKey &key : box.keys()) {
        if (std::shared_ptr<const ServiceModel> service = box.getShared(key)) {
            keys.push_back(key);
            services.push_back(service.get());
            stored.push_back(std::move(service));
        }
    }
    // No floor is given, so of several tables with this number the first in use is changed and the
    // others stay as they are.
    const std::optional<TablePlace> place = findTable(services, tableNumber, std::nullopt, false);
    if (!place)
        return false;
    // A missing table is a result of false, a failed write is an error, and true also covers the
    // case where nothing had to be written.
    const std::size_t at = std::size_t(place->service);
    const TableChild &current = services[at]->tables[place->table];
    // Every change of an order sets its tables again; most leave them as
    // they were, and the whole area need not be written for that.
    if (current.status == status && current.activeOrderId == orderId)
        return true;
    // The stored record is shared and const, so the change is made in a copy; if the write fails,
    // the record in hand is still the old one.
    ServiceModel service = *services[at];
    TableChild &table = service.tables[place->table];
    table.status = status;
    table.activeOrderId = orderId;
    if (localdb::Status saved = putArea(box, keys[at], stored[at], service, place->table); !saved)
        return saved;
    return true;
}

QStringList tablesOnHold(const localdb::TypedBox<ServiceModel> &box)
{
    // The numbers come in box order and are not made unique: a number held on two floors appears
    // twice.
    QStringList numbers;
    for (const ServiceModel &service : box.values()) {
        for (const TableChild &table : service.tables) {
            if (table.status == QLatin1String("Hold"))
                numbers.append(table.tableNumber);
        }
    }
    return numbers;
}

QString combinedStatus(const QStringList &statuses)
{
    // The checks run by precedence. One "Hold" outweighs everything and one "Cooking" everything
    // but that, so "Served" with "Cooking" shows "Cooking". The two finished states count only
    // when the whole group has them.
    const auto any = [&](const char *s) { return statuses.contains(QLatin1String(s)); };
    const auto all = [&](const char *s) {
        // all_of() is true for an empty list, so without the first test a group of no tables would
        // show "Ready to Served" instead of "Available".
        return !statuses.isEmpty() && std::all_of(statuses.cbegin(), statuses.cend(), [&](const QString &x) {
            return x == QLatin1String(s);
        });
    };
    if (any("Hold"))
        return QStringLiteral("Hold");
    if (any("Cooking"))
        return QStringLiteral("Cooking");
    if (all("Ready to Served"))
        return QStringLiteral("Ready to Served");
    if (all("Served"))
        return QStringLiteral("Served");
    // Mixed groups take the first status that is not "Available": "Available" and "Served" give
    // "Served", while "Ready to Served" followed by "Served" gives "Ready to Served".
    for (const QString &status : statuses) {
        if (status != QLatin1String("Available"))
            return status;
    }
    return QStringLiteral("Available");
}

namespace {

bool hasPlacement(const TableChild &t)
{
    // Tests whether a value is present, not what it is; a position of 0 is a placement too.
    return t.positionX || t.positionY || t.width || t.height;
}

void takePlacement(TableChild &to, const TableChild &from)
{
    // A value this terminal never set leaves the server's.
    if (from.positionX)
        to.positionX = from.positionX;
    if (from.positionY)
        to.positionY = from.positionY;
    if (from.width)
        to.width = from.width;
    if (from.height)
        to.height = from.height;
}

// Copies the order state and leaves out what describes the table itself: id, number, seats, floor,
// shape and placement. A new live field in TableChild has to be added here as well, or a download
// resets it to the server's value.
void takeLiveState(TableChild &to, const TableChild &from)
{
    to.status = from.status;
    to.time = from.time;
    to.date = from.date;
    to.customerName = from.customerName;
    to.customerContactNo = from.customerContactNo;
    to.orderListWithKot = from.orderListWithKot;
    to.activeOrderId = from.activeOrderId;
    to.isReserved = from.isReserved;
    to.reservationObj = from.reservationObj;
    to.isSync = from.isSync;
    to.shopId = from.shopId;
    to.customerEmail = from.customerEmail;
    to.captainName = from.captainName;
    to.isOrderSettled = from.isOrderSettled;
    to.splitAmt = from.splitAmt;
    to.splitOrderId = from.splitOrderId;
    to.isSplit = from.isSplit;
    to.isOnlineOrder = from.isOnlineOrder;
    to.categoryName = from.categoryName;
    to.categoryId = from.categoryId;
    to.noOfPerson = from.noOfPerson;
    to.orderTotalAmount = from.orderTotalAmount;
    to.orderPersonName = from.orderPersonName;
}

}   // namespace

QList<ServiceModel> carryOverTableState(const QList<ServiceModel> &stored, QList<ServiceModel> fresh,
                                        Placement placement)
{
    // An empty id or number names no table in particular, so nothing is
    // carried by it (it would land on every table that lacks one).
    QHash<QString, const TableChild *> placements;
    QList<const TableChild *> inUse;   // box order
    // The pointers gathered here lead into `stored`, which stays unchanged for the whole call.
    // When an id occurs more than once, the first table with a placement wins.
    for (const ServiceModel &service : stored) {
        for (const TableChild &table : service.tables) {
            if (!table.id.isEmpty() && hasPlacement(table) && !placements.contains(table.id))
                placements.insert(table.id, &table);
            if (!table.tableNumber.isEmpty() && isTableInUse(table))
                inUse.append(&table);
        }
    }
    if (placement == Placement::keepStored) {
        for (ServiceModel &service : fresh) {
            for (TableChild &table : service.tables) {
                // value() gives a null pointer for an id that is not in the hash, and an empty id
                // was never put in, so such tables keep the server's placement.
                if (const TableChild *placed = placements.value(table.id))
                    takePlacement(table, *placed);
            }
        }
    }

    // The records as the box will hold them: by key, a later one replacing
    // an earlier, so the live state lands where the lookups will look.
    std::map<localdb::BoxKey, ServiceModel *> byKey;
    // Pointers into `fresh` are taken from here on, so the list must not grow, shrink or be copied
    // and changed before the states are handed out.
    for (ServiceModel &service : fresh)
        byKey[localdb::BoxKey(service.boxKey())] = &service;
    // The map iterates in key order, which gives findTable() the services in the order its result
    // is meant for.
    std::vector<ServiceModel *> boxOrder;
    for (const auto &entry : byKey)
        boxOrder.push_back(entry.second);

    // Each table gets at most one state: first the tables found on their own
    // floor, then the rest by number.
    QSet<std::pair<qsizetype, qsizetype>> taken;
    QList<const TableChild *> unplaced;
    // Marking the place as taken is what keeps a second state off the same table, since each later
    // search skips it.
    const auto give = [&](const TableChild &from, const TablePlace &to) {
        takeLiveState(boxOrder[std::size_t(to.service)]->tables[to.table], from);
        taken.insert({to.service, to.table});
    };
    // Say "5" is in use on floors "3" and "2", and the server now lists "5" on "2" and "4". This
    // pass puts the state of floor "2" back on "2" and sets the other aside, and the next pass
    // gives that one to "4". In a single pass the state of floor "3" could have claimed the table
    // on "2" first.
    for (const TableChild *table : std::as_const(inUse)) {
        const std::optional<TablePlace> to =
            table->floor ? findTable(boxOrder, table->tableNumber, table->floor, true, taken) : std::nullopt;
        if (to)
            give(*table, *to);
        else
            unplaced.append(table);
    }
    // A state that finds no free table with its number is dropped here.
    for (const TableChild *table : std::as_const(unplaced)) {
        if (const std::optional<TablePlace> to = findTable(boxOrder, table->tableNumber, std::nullopt, false, taken))
            give(*table, *to);
    }
    return fresh;
}

namespace {

localdb::Status replaceServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh,
                                Placement placement)
{
    if (!box)
        return localdb::Status::failure(QStringLiteral("box \"%1\" is not open").arg(box.name()));
    // The stored state is read and merged before anything is written, because the replacement
    // takes the place of the records it comes from.
    const QList<ServiceModel> carried = carryOverTableState(box.values(), fresh, placement);
    QList<std::pair<localdb::BoxKey, ServiceModel>> entries;
    // The keys are built as in carryOverTableState(). They have to agree, since the merge chose
    // its targets by assuming that the later of two services with one key stays.
    for (const ServiceModel &service : carried)
        entries.append({localdb::BoxKey(service.boxKey()), service});
    return box.replaceEntries(entries);
}

}   // namespace

localdb::Status refreshServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh)
{
    return replaceServices(std::move(box), fresh, Placement::keepStored);
}

localdb::Status resyncServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh)
{
    return replaceServices(std::move(box), fresh, Placement::takeServer);
}

// Four is also the number of ServiceShape enumerators and of entries in kShapeWords; a new shape
// concerns all three places.
ServiceShapeAdapter::ServiceShapeAdapter() : EnumAdapter(localdb::TypeIds::ServiceShape, 4) {}

using recordfields::field;
using recordfields::Of;
using recordfields::storedOnly;
using recordfields::table;
namespace TypeIds = localdb::TypeIds;

// The stored fields. required(): an absent or null field fails the read;
// the others keep the record's defaults. A floor's JSON keys are strict and
// read in snake case first, then in camel case.
constexpr auto fieldsOf(Of<TableChild>)
{
    using R = TableChild;
    // The numbers tie each member to its place in the stored record, so they must stay as they are
    // once data exists; 0 to 31 are in use. Of these only the id, the table number and the shape
    // have to be present.
    return table(TypeIds::TableChild, storedOnly(0, &R::id).required(), storedOnly(1, &R::tableNumber).required(),
                 storedOnly(2, &R::number), storedOnly(3, &R::floor), storedOnly(4, &R::shape).required(),
                 storedOnly(5, &R::positionX), storedOnly(6, &R::positionY), storedOnly(7, &R::width),
                 storedOnly(8, &R::height), storedOnly(9, &R::status), storedOnly(10, &R::time),
                 storedOnly(11, &R::date), storedOnly(12, &R::customerName), storedOnly(13, &R::customerContactNo),
                 storedOnly(14, &R::orderListWithKot), storedOnly(15, &R::activeOrderId),
                 storedOnly(16, &R::isReserved), storedOnly(17, &R::reservationObj), storedOnly(18, &R::isSync),
                 storedOnly(19, &R::shopId), storedOnly(20, &R::customerEmail), storedOnly(21, &R::captainName),
                 storedOnly(22, &R::isOrderSettled), storedOnly(23, &R::splitAmt), storedOnly(24, &R::splitOrderId),
                 storedOnly(25, &R::isSplit), storedOnly(26, &R::isOnlineOrder), storedOnly(27, &R::categoryName),
                 storedOnly(28, &R::categoryId), storedOnly(29, &R::noOfPerson), storedOnly(30, &R::orderTotalAmount),
                 storedOnly(31, &R::orderPersonName));
}

constexpr auto fieldsOf(Of<ServiceModel>)
{
    using R = ServiceModel;
    // A record without an icon or without tables still reads and gets no icon or an empty list.
    // Both parts of the box key, childName and sectionName, are required.
    return table(TypeIds::ServiceModel, storedOnly(0, &R::serviceType).required(),
                 storedOnly(1, &R::serviceId).required(), storedOnly(2, &R::icon),
                 storedOnly(3, &R::childName).required(), storedOnly(4, &R::tables),
                 storedOnly(5, &R::sectionName).required());
}

constexpr auto fieldsOf(Of<OfflineFloorModel>)
{
    using R = OfflineFloorModel;
    // required() and strict() are applied to the table as a whole here, so they hold for all three
    // fields.
    return table(TypeIds::OfflineFloorModel, field(0, "floor_id", &R::floorId).orKey("floorId"),
                 field(1, "floor_name", &R::floorName).orKey("floorName"),
                 field(2, "shop_id", &R::shopId).orKey("shopId"))
        .required()
        .strict();
}

OfflineFloorModel OfflineFloorModel::fromJson(const Json &json)
{
    return recordfields::fromForm<OfflineFloorModel>(json);
}
Json OfflineFloorModel::toJson() const
{
    return recordfields::toForm(*this);
}

// Its fields stand in arrays; written out rather than tabled.
OfflineTableListModelAdapter::OfflineTableListModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineTableListModel) {}

OfflineTableListModel OfflineTableListModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineTableListModel r;
    // The loop index is the field number here; the later arrays start at 11 and 16, so texts11[0]
    // is field 11 and any16[6] is field 22. Together with the single fields, 0 to 23 are each read
    // once.
    for (int i = 0; i < 6; ++i)
        r.texts[std::size_t(i)] = in.req<QString>(i);
    r.orders = in.req<QList<localdb::Map>>(6);
    r.value7 = in.value(7);
    r.text8 = in.req<QString>(8);
    r.reservations = in.req<QList<localdb::Map>>(9);
    r.flag10 = in.req<bool>(10);
    for (int i = 0; i < 5; ++i)
        r.texts11[std::size_t(i)] = in.req<QString>(11 + i);
    for (int i = 0; i < 7; ++i)
        r.any16[std::size_t(i)] = in.value(16 + i);
    r.text23 = in.req<QString>(23);
    return r;
}

void OfflineTableListModelAdapter::write(localdb::FieldWriter &out, const OfflineTableListModel &r) const
{
    // Has to mirror read() in numbers and types, or a written record would not come back the same.
    for (int i = 0; i < 6; ++i)
        out.put(i, r.texts[std::size_t(i)]);
    out.put(6, r.orders);
    out.put(7, r.value7);
    out.put(8, r.text8);
    out.put(9, r.reservations);
    out.put(10, r.flag10);
    for (int i = 0; i < 5; ++i)
        out.put(11 + i, r.texts11[std::size_t(i)]);
    for (int i = 0; i < 7; ++i)
        out.put(16 + i, r.any16[std::size_t(i)]);
    out.put(23, r.text23);
}

void registerTableAdapters(localdb::AdapterRegistry &adapters)
{
    adapters.registerAdapter<ServiceShapeAdapter>();
    // A ServiceModel holds TableChild records and each of those holds a ServiceShape, so the
    // adapters for all three belong in the same registry.
    recordfields::registerAdapters<TableChild, ServiceModel, OfflineFloorModel>(adapters);
    adapters.registerAdapter<OfflineTableListModelAdapter>();
}

}   // namespace shop
