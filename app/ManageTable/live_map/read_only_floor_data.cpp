/*
 * Turns the stored services, the active orders and the merge groups into the sections and tiles of
 * one floor. The build step indexes the orders by id and by table number, then walks the tables of
 * each service and settles every tile's order, label and status. Orders on seats decide a tile's
 * status first, then the stored table status, and last the tile's own order when the table still
 * reads as available. Nothing is kept between calls, so a result depends only on the arguments and
 * on what the combined order callback returns.
 */
#include "ManageTable/live_map/read_only_floor_data.h"

#include "ManageTable/utils/common_functions.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace managetable {

using orders::ActiveOrderModel;
using shop::TableChild;

// An order that names several tables, such as "4, 5", is listed under both "4" and "5". Each list
// keeps the order of the input, which later decides which open order counts as first.
OrderIndex::OrderIndex(const QList<ActiveOrderModel> &orders)
{
    for (const ActiveOrderModel &order : orders) {
        // The first order with an id wins; a plain insert would let a later duplicate replace it.
        if (!byId.contains(order.orderId))
            byId.insert(order.orderId, order);
        // A number repeated within one order, as in "4,4", must add the order once, or the table's
        // open count and money would include it twice.
        QSet<QString> seen;
        for (const QString &part : order.orderDetails.tableNo.split(QLatin1Char(','))) {
            const QString number = part.trimmed();
            if (number.isEmpty() || seen.contains(number))
                continue;
            seen.insert(number);
            byTable[number].append(order);
        }
    }
}

// One cooking ticket decides for the whole order, and an order without tickets also counts as
// cooking. Otherwise one ready ticket is enough, so tickets "Ready to Serve" and "Served" give the
// ready status. Any other ticket text falls through to served.
QString getSeatOrderStatus(const ActiveOrderModel &order)
{
    if (order.kotList.isEmpty())
        return tablestatus::cooking;
    bool ready = false;
    for (const orders::OrderKotModel &kot : order.kotList) {
        const QString status = kot.kotStatus.trimmed();
        if (status == QLatin1String("Cooking"))
            return tablestatus::cooking;
        // The ticket text differs from the tile status "Ready to Served", so
        // tablestatus::readyToServed can't be used for this comparison.
        if (status == QLatin1String("Ready to Serve"))
            ready = true;
    }
    return ready ? tablestatus::readyToServed : tablestatus::served;
}

QList<ActiveOrderModel> getSeatOrders(const QList<ActiveOrderModel> &orders)
{
    QList<ActiveOrderModel> seated;
    for (const ActiveOrderModel &order : orders) {
        if (order.orderDetails.seatNo > 0)
            seated.append(order);
    }
    // A stable sort keeps several orders on the same seat in their incoming order.
    std::stable_sort(seated.begin(), seated.end(), [](const ActiveOrderModel &a, const ActiveOrderModel &b) {
        return a.orderDetails.seatNo < b.orderDetails.seatNo;
    });
    return seated;
}

QString getTableDisplayLabel(const QString &number, const std::optional<QString> &label)
{
    if (!label)
        return number;
    const QStringList parts = label->split(QStringLiteral(", "));
    // Shortens only when the text is long and there is something left to count. For number "3" and
    // label "4, 5, 6, 7, 8, 9", 16 characters in six parts, the result is "3 - 4, 5 +4".
    if (label->size() > 15 && parts.size() > 2)
        return number + QStringLiteral(" - ") + parts[0] + QStringLiteral(", ") + parts[1] + QStringLiteral(" +")
               + QString::number(parts.size() - 2);
    return number + QStringLiteral(" - ") + *label;
}

// Hold anywhere in the group wins, then cooking anywhere. Ready or served needs every member found
// to agree; a mixed group falls to the loop at the end.
QString getOverallStatus(const TableChild &table, const QStringList &group,
                         const QHash<QString, TableChild> &tablesByNumber)
{
    QStringList statuses;
    for (const QString &number : group) {
        const auto found = tablesByNumber.constFind(number);
        // Group numbers without a stored table are skipped. When none is found, or the group is
        // empty, the table's own status is the answer.
        if (found != tablesByNumber.constEnd())
            statuses.append(found->status);
    }
    if (statuses.isEmpty())
        return table.status;
    if (statuses.contains(tablestatus::hold))
        return tablestatus::hold;
    if (statuses.contains(tablestatus::cooking))
        return tablestatus::cooking;
    const auto all = [&statuses](const QString &status) {
        return std::all_of(statuses.cbegin(), statuses.cend(), [&status](const QString &s) { return s == status; });
    };
    if (all(tablestatus::readyToServed))
        return tablestatus::readyToServed;
    if (all(tablestatus::served))
        return tablestatus::served;
    // Group order decides a mixed group: "Available", "Served", "Ready to Served" gives "Served",
    // the first that is not available.
    for (const QString &status : statuses) {
        if (status != tablestatus::available)
            return status;
    }
    return tablestatus::available;
}

// Names are trimmed and listed once each, in the order they first appear; blank names alone give
// none rather than an empty text.
std::optional<QString> getSeatedOrderTakers(const QList<ActiveOrderModel> &orders)
{
    QStringList names;
    for (const ActiveOrderModel &order : orders) {
        const QString name = order.orderDetails.orderPersonName.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.join(QStringLiteral(", "));
}

double getSeatedTableTotal(const QList<ActiveOrderModel> &orders)
{
    double total = 0.0;
    for (const ActiveOrderModel &order : orders)
        total += order.orderTotalAmount;
    return total;
}

namespace {

QString floorKeyOf(const QString &floorId)
{
    // Lower case, words joined by "_"; a numeric id stays as it is.
    QString key = floorId.trimmed();
    // This must run before the lower casing, since the capital letter is what marks the word
    // break: "GroundFloor-2" becomes "Ground_Floor-2" and then "ground_floor_2".
    key.replace(QRegularExpression(QStringLiteral("([a-z0-9])([A-Z])")), QStringLiteral("\\1_\\2"));
    return key.toLower()
        .split(QRegularExpression(QStringLiteral("[\\s_\\-]+")), Qt::SkipEmptyParts)
        .join(QLatin1Char('_'));
}

// Only a group's first number gets a label, made of the other members: for the group 3, 4, 5 table
// 3 gets "4 - 5", while 4 and 5 get none.
std::optional<QString> mergedLabelIn(const QList<QStringList> &groups, const QString &number)
{
    for (const QStringList &group : groups) {
        if (!group.isEmpty() && group.first() == number)
            return group.mid(1).join(QStringLiteral(" - "));
    }
    return std::nullopt;
}

// Ranks the seats as getSeatOrderStatus ranks tickets: one cooking seat decides, then one ready
// seat. An empty list would read as served, so build calls this only when there are seat orders.
QString seatStatus(const QList<ActiveOrderModel> &seatOrders)
{
    bool ready = false;
    for (const ActiveOrderModel &order : seatOrders) {
        const QString status = getSeatOrderStatus(order);
        if (status == tablestatus::cooking)
            return tablestatus::cooking;
        ready = ready || status == tablestatus::readyToServed;
    }
    return ready ? tablestatus::readyToServed : tablestatus::served;
}

// The table's stored active order id comes first, and may be text or an integer, so both become
// text to match the index. An order found that way is returned even if it is settled, so callers
// must check that themselves. Without a match, the first unsettled order not on a seat is taken.
std::optional<ActiveOrderModel> openTableOrder(const TableChild &table, const OrderIndex &index,
                                               const QList<ActiveOrderModel> &tableOrders)
{
    QString activeId;
    if (const QString *text = table.activeOrderId.text())
        activeId = *text;
    else if (const qint64 *number = table.activeOrderId.integer())
        activeId = QString::number(*number);
    if (!activeId.isEmpty()) {
        const auto found = index.byId.constFind(activeId);
        if (found != index.byId.constEnd())
            return *found;
    }
    for (const ActiveOrderModel &order : tableOrders) {
        if (order.orderDetails.seatNo <= 0 && !order.isOrderSettled)
            return order;
    }
    return std::nullopt;
}

}   // namespace

QList<TableSectionData> ReadOnlyFloorData::build(const QList<ActiveOrderModel> &activeOrders,
                                                 const CombinedOrder &combinedOrder,
                                                 const QList<QStringList> &pendingMergeGroups,
                                                 const QList<QStringList> &mergedGroups, const QString &selectedFloorId,
                                                 const QList<shop::ServiceModel> &services)
{
    QHash<QString, TableChild> tablesByNumber;
    for (const shop::ServiceModel &service : services) {
        for (const TableChild &table : service.tables) {
            // When two services hold the same table number, the first one met supplies the status
            // used for merged groups.
            if (!tablesByNumber.contains(table.tableNumber))
                tablesByNumber.insert(table.tableNumber, table);
        }
    }
    const OrderIndex index(activeOrders);
    const QString floorKey = floorKeyOf(selectedFloorId);
    const auto isOnFloor = [&floorKey](const TableChild &table) {
        // A table without a floor belongs to floor "1". Only the selected id is normalised, so the
        // table's own floor must already be in the key's form to match.
        return table.floor ? *table.floor == floorKey : floorKey == QLatin1String("1");
    };

    QList<TableSectionData> sections;
    for (const shop::ServiceModel &service : services) {
        if (std::none_of(service.tables.cbegin(), service.tables.cend(), isOnFloor))
            continue;
        TableSectionData section;
        // The floor is part of the key, so the same service shown on two floors gets two different
        // keys.
        section.key = service.serviceId + QLatin1Char('|') + service.childName + QLatin1Char('|') + service.sectionName
                      + QLatin1Char('|') + floorKey;
        section.title = service.sectionName.isEmpty() ? service.childName
                                                      : service.childName + QStringLiteral(" / ") + service.sectionName;
        const std::optional<QString> icon = CommonFunctions::iconPngFor(service.icon);
        for (const TableChild &table : service.tables) {
            if (!isOnFloor(table))
                continue;
            const QString number = table.tableNumber;
            const auto groupIt = std::find_if(mergedGroups.cbegin(), mergedGroups.cend(),
                                              [&number](const QStringList &g) { return g.contains(number); });
            const bool grouped = groupIt != mergedGroups.cend();
            // A merged group is drawn as one tile, on its first member: with the group 3, 4 table
            // 4 is skipped here and appears only in the mergedTables of table 3.
            if (grouped && groupIt->first() != number)
                continue;
            TableTileData tile;
            tile.table = table;
            tile.serviceIcon = icon;
            tile.isMerged = grouped;
            if (grouped)
                tile.mergedTables = *groupIt;
            // The index holds trimmed numbers, so the lookup has to trim as well. A table without
            // orders gets an empty list.
            const QList<ActiveOrderModel> tableOrders = index.byTable.value(number.trimmed());
            tile.seatOrders = getSeatOrders(tableOrders);
            // A merged tile takes its order from the callback, which may be unset; calling an
            // empty std::function would throw, hence the test.
            if (!tile.mergedTables.isEmpty())
                tile.order = combinedOrder ? combinedOrder(tile.mergedTables) : std::nullopt;
            else
                tile.order = openTableOrder(table, index, tableOrders);
            // Unsettled orders off the seats are counted with their money: 12.50 and 7.50 at the
            // table plus 5.00 on seat 2 give 2 orders and 20.00. For a merged tile this covers
            // only orders that name its first table.
            for (const ActiveOrderModel &order : tableOrders) {
                if (!order.isOrderSettled && order.orderDetails.seatNo <= 0) {
                    ++tile.openOrders;
                    tile.openTotal += order.orderTotalAmount;
                }
            }
            // A completed merge takes precedence over a pending one. Pending groups affect only
            // the label; their tables keep separate tiles.
            std::optional<QString> label = mergedLabelIn(mergedGroups, number);
            if (!label)
                label = mergedLabelIn(pendingMergeGroups, number);
            tile.label = getTableDisplayLabel(number, label);
            tile.hasMergedLabel = label.has_value();
            tile.status = tile.seatOrders.isEmpty()
                              ? getOverallStatus(table, grouped ? *groupIt : QStringList(), tablesByNumber)
                              : seatStatus(tile.seatOrders);
            // The stored status can still say available while an unsettled order exists, and then
            // the order's tickets decide. An order without tickets therefore shows as cooking.
            if (tile.status == tablestatus::available && tile.order && !tile.order->isOrderSettled)
                tile.status = getSeatOrderStatus(*tile.order);
            section.tiles.append(std::move(tile));
        }
        sections.append(std::move(section));
    }
    return sections;
}

// Merged groups 1, 2 and 3, 4 with 5, 6 pending give "1,2;3,4|5,6". The bar keeps the two lists
// apart, so a group that moves from pending to merged changes the text, as does a new order of
// groups or members.
QString ReadOnlyFloorData::mergeSignature(const QList<QStringList> &mergedGroups,
                                          const QList<QStringList> &pendingMergeGroups)
{
    const auto text = [](const QList<QStringList> &groups) {
        QStringList parts;
        for (const QStringList &group : groups)
            parts.append(group.join(QLatin1Char(',')));
        return parts.join(QLatin1Char(';'));
    };
    return text(mergedGroups) + QLatin1Char('|') + text(pendingMergeGroups);
}

}   // namespace managetable
