#pragma once

#include "core/local_db/local_store.h"
#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/past_order_model.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/ordering/models/table_status.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ordering {

// The one reader and writer of the stored active orders (box
// "ActiveOrdersDatabase", keyed by order id), the past orders
// ("PastOrdersDatabase", keyed by the caller's id) and the live table state
// (the tables of "services"). The boxes are in memory, so every call is
// synchronous; a failing write comes back as its status.
class OrderLocalDataSource {
public:
    using Clock = std::function<QDateTime()>;

    OrderLocalDataSource(localdb::TypedBox<orders::ActiveOrderModel> activeOrders,
                         localdb::TypedBox<orders::PastOrderModel> pastOrders,
                         localdb::TypedBox<shop::ServiceModel> services, Clock now = {});
    // The three boxes of the store, which must be open.
    explicit OrderLocalDataSource(localdb::LocalStore &store, Clock now = {});

    static constexpr char kActiveOrderBox[] = "ActiveOrdersDatabase";
    static constexpr char kPastOrderBox[] = "PastOrdersDatabase";
    static constexpr qint64 kSyncedKeepSeconds = 2592000;   // 30 days

    // ---- active orders ----
    localdb::Status saveActiveOrder(const orders::ActiveOrderModel &order);
    std::optional<orders::ActiveOrderModel> getActiveOrder(const QString &orderId) const;
    QList<orders::ActiveOrderModel> getAllActiveOrders() const;
    localdb::Status deleteActiveOrder(const QString &orderId);
    QList<orders::ActiveOrderModel> getActiveOrdersForTable(const QString &tableNo) const;
    // An order of the shop that is the user's or nobody's.
    bool hasActiveOrdersForUser(const QString &shopId, const QString &userId) const;
    localdb::Status updateBillPrintedStatus(const QString &orderId);
    localdb::Status updateKotStatus(const QString &orderId, const QString &kotId, const QString &status);
    // The three deletions drop emptied tickets, delete an order left without
    // tickets and otherwise store it with its totals recomputed.
    localdb::Status deleteKot(const QString &orderId, const QString &kotId);
    localdb::Status deleteItemQuantityFromKot(int itemIndex, const QString &kotId, const QString &orderId,
                                              qint64 orderItemId, qint64 quantity);
    localdb::Status deleteDealQuantityFromKot(int dealIndex, const QString &kotId, const QString &orderId,
                                              qint64 quantity);

    // The order over `kots` with its subtotal, taxes, service charge and
    // totals recomputed; every other header term (delivery and payment
    // charges, discounts) is kept.
    static orders::ActiveOrderModel withRecomputedTotals(const orders::ActiveOrderModel &order,
                                                         const QList<orders::OrderKotModel> &kots);

    // ---- tables ----
    // The first table of that number; nothing when none has it.
    localdb::Status updateTableStatusByNumber(const QString &tableNo, TableStatus status, const QString &orderId);
    std::optional<shop::TableInfo> getTableInfoByNumber(const QString &tableNo) const;
    // The tables on hold, in store order.
    QStringList getTableNosWithStatus() const;

    // ---- past orders ----
    localdb::Status insertIntoPastOrder(const QString &key, const orders::PastOrderModel &pastOrder);
    localdb::Status insertAllPastOrders(const QList<std::pair<QString, orders::PastOrderModel>> &orders);
    std::optional<orders::PastOrderModel> getPastOrderById(const QString &key) const;
    // Same calendar day, newest first.
    QList<orders::PastOrderModel> getPastOrdersByDate(const QDateTime &date) const;
    QList<orders::PastOrderModel> getUnsyncedPastOrders() const;
    localdb::Status updatePastOrderSyncStatus(const QString &key);
    localdb::Status deletePastOrder(const QString &key);
    // Synced orders of that day; unsynced ones stay.
    localdb::Status clearSyncedPastOrdersByDate(const QDateTime &date);
    // Synced orders older than 30 days; unsynced ones stay however old.
    localdb::Status cleanupOldSyncedOrders();

private:
    // The synced past orders whose time `drop` accepts, in one batch; the
    // others are not decoded for it.
    localdb::Status removeSyncedPastWhere(const std::function<bool(const QDateTime &transDate)> &drop);
    localdb::Status storeOrRemove(const orders::ActiveOrderModel &order, const QList<orders::OrderKotModel> &kots);

    localdb::TypedBox<orders::ActiveOrderModel> m_active;
    localdb::TypedBox<orders::PastOrderModel> m_past;
    localdb::TypedBox<shop::ServiceModel> m_services;
    Clock m_now;
};

}   // namespace ordering
