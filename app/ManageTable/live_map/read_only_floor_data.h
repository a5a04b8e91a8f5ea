#pragma once

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/shop/table_models.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the live table map shows, worked out from the stored services, the
// active orders and the merge state; nothing here keeps state.
namespace managetable {

namespace tablestatus {
inline const QString available = QStringLiteral("Available");
inline const QString hold = QStringLiteral("Hold");
inline const QString cooking = QStringLiteral("Cooking");
inline const QString readyToServed = QStringLiteral("Ready to Served");
inline const QString served = QStringLiteral("Served");
}   // namespace tablestatus

struct TableTileData {
    shop::TableChild table;
    std::optional<QString> serviceIcon;
    QString label;
    bool hasMergedLabel = false;
    QString status;
    std::optional<orders::ActiveOrderModel> order;
    QList<orders::ActiveOrderModel> seatOrders;
    // The table's open orders not on a seat, and their money together: more
    // than one when a cut-off device kept tickets apart.
    int openOrders = 0;
    double openTotal = 0;
    bool isMerged = false;
    QStringList mergedTables;

    bool isSeated() const { return !seatOrders.isEmpty(); }
};

struct TableSectionData {
    QString key;
    QString title;
    QList<TableTileData> tiles;
};

struct OrderIndex {
    explicit OrderIndex(const QList<orders::ActiveOrderModel> &orders);
    QHash<QString, QList<orders::ActiveOrderModel>> byTable;
    QHash<QString, orders::ActiveOrderModel> byId;
};

QString getSeatOrderStatus(const orders::ActiveOrderModel &order);
QList<orders::ActiveOrderModel> getSeatOrders(const QList<orders::ActiveOrderModel> &orders);
QString getTableDisplayLabel(const QString &number, const std::optional<QString> &label);
// `group` holds table numbers in group order; empty means no group.
QString getOverallStatus(const shop::TableChild &table, const QStringList &group,
                         const QHash<QString, shop::TableChild> &tablesByNumber);
std::optional<QString> getSeatedOrderTakers(const QList<orders::ActiveOrderModel> &orders);
double getSeatedTableTotal(const QList<orders::ActiveOrderModel> &orders);

struct ReadOnlyFloorData {
    // The order store's combined order of a merged group, none when no member has one.
    using CombinedOrder = std::function<std::optional<orders::ActiveOrderModel>(const QStringList &)>;

    static QList<TableSectionData> build(const QList<orders::ActiveOrderModel> &activeOrders,
                                         const CombinedOrder &combinedOrder,
                                         const QList<QStringList> &pendingMergeGroups,
                                         const QList<QStringList> &mergedGroups, const QString &selectedFloorId,
                                         const QList<shop::ServiceModel> &services);
    static QString mergeSignature(const QList<QStringList> &mergedGroups, const QList<QStringList> &pendingMergeGroups);
};

}   // namespace managetable
