#include "local_database_source/models/shop/table_models.h"

#include "core/local_db/adapter_registry.h"
#include "core/local_db/record_type_ids.h"
#include "core/utils/text_form.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace shop {

using jsonutil::Json;

namespace {

constexpr std::array<const char *, 4> kShapeWords{"square", "hexagon", "circle", "rectangle"};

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
    return std::nullopt;
}

} // namespace

QString serverWord(ServiceShape shape) { return QString::fromLatin1(kShapeWords.at(std::size_t(shape))); }

QString serviceShapeText(ServiceShape shape) { return QStringLiteral("ServiceShape.") + serverWord(shape); }

ServiceShape shapeFromServerWord(const QString &word)
{
    for (std::size_t i = 0; i < kShapeWords.size(); ++i) {
        if (word == QLatin1String(kShapeWords[i]))
            return ServiceShape(i);
    }
    return ServiceShape::square;
}

QString ServiceModel::boxKey() const
{
    return sectionName.isEmpty() ? childName : childName + QStringLiteral(" / ") + sectionName;
}

QString ServiceModel::toString() const
{
    QStringList tableTexts;
    for (const TableChild &table : tables)
        tableTexts.append(QStringLiteral("TableChild(%1, %2)").arg(table.id, table.tableNumber));
    return QStringLiteral("ServiceModel(serviceType: ") + serviceType + QStringLiteral(", icon: ")
           + icon.value_or(QStringLiteral("null")) + QStringLiteral(", tables: [") + tableTexts.join(QStringLiteral(", "))
           + QStringLiteral("])");
}

std::optional<TableInfo> tableInfo(const localdb::TypedBox<ServiceModel> &box, const QString &tableNumber)
{
    for (const ServiceModel &service : box.values()) {
        for (const TableChild &table : service.tables) {
            if (table.tableNumber == tableNumber)
                return TableInfo{service.childName, service.sectionName, table.floor, table.status,
                                 orderIdText(table.activeOrderId)};
        }
    }
    return std::nullopt;
}

localdb::Result<bool> setTableStatus(localdb::TypedBox<ServiceModel> box, const QString &tableNumber,
                                     const QString &status, const localdb::Value &orderId)
{
    for (const localdb::BoxKey &key : box.keys()) {
        std::optional<ServiceModel> service = box.get(key);
        if (!service)
            continue;
        for (TableChild &table : service->tables) {
            if (table.tableNumber != tableNumber)
                continue;
            table.status = status;
            table.activeOrderId = orderId;
            if (localdb::Status saved = box.put(key, *service); !saved)
                return saved;
            return true;
        }
    }
    return false;
}

QStringList tablesOnHold(const localdb::TypedBox<ServiceModel> &box)
{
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
    const auto any = [&](const char *s) { return statuses.contains(QLatin1String(s)); };
    const auto all = [&](const char *s) {
        return !statuses.isEmpty()
               && std::all_of(statuses.cbegin(), statuses.cend(), [&](const QString &x) { return x == QLatin1String(s); });
    };
    if (any("Hold"))
        return QStringLiteral("Hold");
    if (any("Cooking"))
        return QStringLiteral("Cooking");
    if (all("Ready to Served"))
        return QStringLiteral("Ready to Served");
    if (all("Served"))
        return QStringLiteral("Served");
    for (const QString &status : statuses) {
        if (status != QLatin1String("Available"))
            return status;
    }
    return QStringLiteral("Available");
}

namespace {

bool hasPlacement(const TableChild &t) { return t.positionX || t.positionY || t.width || t.height; }

bool isInUse(const TableChild &t)
{
    return !t.orderListWithKot.isEmpty() || t.status != QLatin1String("Available") || !t.customerName.isEmpty();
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

} // namespace

QList<ServiceModel> carryOverTableState(const QList<ServiceModel> &stored, QList<ServiceModel> fresh)
{
    // An empty id or number names no table in particular, so nothing is
    // carried by it (it would land on every table that lacks one). The
    // first table with a number is the one the order service updates.
    QHash<QString, const TableChild *> placements;
    QHash<QString, const TableChild *> liveStates;
    for (const ServiceModel &service : stored) {
        for (const TableChild &table : service.tables) {
            if (!table.id.isEmpty() && hasPlacement(table) && !placements.contains(table.id))
                placements.insert(table.id, &table);
            if (!table.tableNumber.isEmpty() && isInUse(table) && !liveStates.contains(table.tableNumber))
                liveStates.insert(table.tableNumber, &table);
        }
    }
    for (ServiceModel &service : fresh) {
        for (TableChild &table : service.tables) {
            if (const TableChild *placed = placements.value(table.id))
                takePlacement(table, *placed);
            // Given once, so a number listed twice does not copy an order.
            if (const TableChild *live = liveStates.take(table.tableNumber))
                takeLiveState(table, *live);
        }
    }
    return fresh;
}

localdb::Status refreshServices(localdb::TypedBox<ServiceModel> box, const QList<ServiceModel> &fresh)
{
    if (!box)
        return localdb::Status::failure(QStringLiteral("box \"%1\" is not open").arg(box.name()));
    const QList<ServiceModel> carried = carryOverTableState(box.values(), fresh);
    QList<std::pair<localdb::BoxKey, ServiceModel>> entries;
    QSet<QString> keys;
    for (const ServiceModel &service : carried) {
        entries.append({localdb::BoxKey(service.boxKey()), service});
        keys.insert(service.boxKey());
    }
    // Written before the old ones go, so a failed write loses nothing.
    if (localdb::Status written = box.putAll(entries); !written)
        return written;
    QList<localdb::BoxKey> stale;
    for (const localdb::BoxKey &key : box.keys()) {
        if (!key.isText() || !keys.contains(key.text()))
            stale.append(key);
    }
    return stale.isEmpty() ? localdb::Status() : box.removeAll(stale);
}

namespace {

// The first of the two keys that holds a value, or null.
const Json &eitherKey(const Json &json, const char *snake, const char *camel)
{
    const Json &first = textform::at(json, snake);
    return first.is_null() ? textform::at(json, camel) : first;
}

} // namespace

OfflineFloorModel OfflineFloorModel::fromJson(const Json &json)
{
    OfflineFloorModel floor;
    floor.floorId = textform::strictInteger(eitherKey(json, "floor_id", "floorId"), "floor_id");
    floor.floorName = textform::strictText(eitherKey(json, "floor_name", "floorName"), "floor_name");
    floor.shopId = textform::strictInteger(eitherKey(json, "shop_id", "shopId"), "shop_id");
    return floor;
}

Json OfflineFloorModel::toJson() const
{
    Json json = Json::object();
    json["floor_id"] = floorId;
    json["floor_name"] = jsonutil::str(floorName);
    json["shop_id"] = shopId;
    return json;
}

ServiceShapeAdapter::ServiceShapeAdapter() : EnumAdapter(localdb::TypeIds::ServiceShape, 4) {}

TableChildAdapter::TableChildAdapter() : RecordAdapter(localdb::TypeIds::TableChild) {}

TableChild TableChildAdapter::read(localdb::FieldReader &in) const
{
    TableChild r;
    r.id = in.req<QString>(0);
    r.tableNumber = in.req<QString>(1);
    r.number = in.opt<int>(2);
    r.floor = in.opt<QString>(3);
    r.shape = in.req<ServiceShape>(4);
    r.positionX = in.opt<double>(5);
    r.positionY = in.opt<double>(6);
    r.width = in.opt<double>(7);
    r.height = in.opt<double>(8);
    r.status = in.get(9, "Available");
    r.time = in.text(10);
    r.date = in.text(11);
    r.customerName = in.text(12);
    r.customerContactNo = in.text(13);
    r.orderListWithKot = in.list<localdb::Map>(14);
    r.activeOrderId = in.get(15, localdb::Value(QString()));
    r.isReserved = in.text(16);
    r.reservationObj = in.list<localdb::Map>(17);
    r.isSync = in.get(18, false);
    r.shopId = in.text(19);
    r.customerEmail = in.text(20);
    r.captainName = in.text(21);
    r.isOrderSettled = in.text(22);
    r.splitAmt = in.get(23, "0");
    r.splitOrderId = in.get(24, localdb::Value(QString()));
    r.isSplit = in.get(25, localdb::Value(QStringLiteral("false")));
    r.isOnlineOrder = in.get(26, localdb::Value(QStringLiteral("false")));
    r.categoryName = in.get(27, localdb::Value(QString()));
    r.categoryId = in.get(28, localdb::Value(QString()));
    r.noOfPerson = in.get(29, localdb::Value(QString()));
    r.orderTotalAmount = in.get(30, localdb::Value(QString()));
    r.orderPersonName = in.text(31);
    return r;
}

void TableChildAdapter::write(localdb::FieldWriter &out, const TableChild &r) const
{
    out.put(0, r.id);
    out.put(1, r.tableNumber);
    out.put(2, r.number);
    out.put(3, r.floor);
    out.put(4, r.shape);
    out.put(5, r.positionX);
    out.put(6, r.positionY);
    out.put(7, r.width);
    out.put(8, r.height);
    out.put(9, r.status);
    out.put(10, r.time);
    out.put(11, r.date);
    out.put(12, r.customerName);
    out.put(13, r.customerContactNo);
    out.put(14, r.orderListWithKot);
    out.put(15, r.activeOrderId);
    out.put(16, r.isReserved);
    out.put(17, r.reservationObj);
    out.put(18, r.isSync);
    out.put(19, r.shopId);
    out.put(20, r.customerEmail);
    out.put(21, r.captainName);
    out.put(22, r.isOrderSettled);
    out.put(23, r.splitAmt);
    out.put(24, r.splitOrderId);
    out.put(25, r.isSplit);
    out.put(26, r.isOnlineOrder);
    out.put(27, r.categoryName);
    out.put(28, r.categoryId);
    out.put(29, r.noOfPerson);
    out.put(30, r.orderTotalAmount);
    out.put(31, r.orderPersonName);
}

ServiceModelAdapter::ServiceModelAdapter() : RecordAdapter(localdb::TypeIds::ServiceModel) {}

ServiceModel ServiceModelAdapter::read(localdb::FieldReader &in) const
{
    ServiceModel r;
    r.serviceType = in.req<QString>(0);
    r.serviceId = in.req<QString>(1);
    r.icon = in.opt<QString>(2);
    r.childName = in.req<QString>(3);
    r.tables = in.list<TableChild>(4);
    r.sectionName = in.req<QString>(5);
    return r;
}

void ServiceModelAdapter::write(localdb::FieldWriter &out, const ServiceModel &r) const
{
    out.put(0, r.serviceType);
    out.put(1, r.serviceId);
    out.put(2, r.icon);
    out.put(3, r.childName);
    out.put(4, r.tables);
    out.put(5, r.sectionName);
}

OfflineFloorModelAdapter::OfflineFloorModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineFloorModel) {}

OfflineFloorModel OfflineFloorModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineFloorModel r;
    r.floorId = in.req<int>(0);
    r.floorName = in.req<QString>(1);
    r.shopId = in.req<int>(2);
    return r;
}

void OfflineFloorModelAdapter::write(localdb::FieldWriter &out, const OfflineFloorModel &r) const
{
    out.put(0, r.floorId);
    out.put(1, r.floorName);
    out.put(2, r.shopId);
}

OfflineTableListModelAdapter::OfflineTableListModelAdapter() : RecordAdapter(localdb::TypeIds::OfflineTableListModel) {}

OfflineTableListModel OfflineTableListModelAdapter::read(localdb::FieldReader &in) const
{
    OfflineTableListModel r;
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
    adapters.registerAdapter<TableChildAdapter>();
    adapters.registerAdapter<ServiceModelAdapter>();
    adapters.registerAdapter<OfflineFloorModelAdapter>();
    adapters.registerAdapter<OfflineTableListModelAdapter>();
}

} // namespace shop
