#pragma once

#include "local_database_source/models/active_order_model.h"
#include "ordering_module/ordering/models/order_type.h"
#include "settings/user_permission/permission_types.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace netsync {
class PosNetworkProvider;
}

namespace ordering {

class KitchenDisplayProvider;
class OrderPermissions;
class OrderRepository;
class TableStateProvider;

// The active orders held in memory, their tickets as the active board shows
// them (searched, filtered, sorted) and every change made to them from the
// boards, the table map and the online-order desk, each told to the other
// terminals.
class ActiveOrderProvider : public QObject {
    Q_OBJECT

public:
    using KotEntry = std::pair<orders::OrderKotModel, orders::ActiveOrderModel>;
    // Moves a settled order whose tickets are all finished to the past
    // orders; true when it did.
    using Completion = std::function<QCoro::Task<bool>(orders::ActiveOrderModel)>;

    // Without a terminal-sync holder the changes are told to no terminal.
    ActiveOrderProvider(OrderRepository *repository, netsync::PosNetworkProvider *network, TableStateProvider &tables,
                        KitchenDisplayProvider &kitchen, const OrderPermissions &permissions,
                        QObject *parent = nullptr);

    // Asked after a ticket's status changed; without it a settled order
    // stays on the board.
    void setCompletion(Completion completion);

    // Reloads them from the store (only the stored shop's when one is stored)
    // and re-applies search, filter and sort; a failure keeps the lists.
    QCoro::Task<> loadAllActiveOrders();
    // Re-applies with the sort setting read again; notifies.
    void sortActiveOrders();
    void searchActiveOrders(const QString &text);
    int getActiveOrderCount() const { return int(m_flattenedKots.size()); }
    QList<orders::ActiveOrderModel> getOrdersForTable(const QString &tableNo) const;
    // One order standing for the merged tables; nothing is stored.
    std::optional<orders::ActiveOrderModel> getCombinedOrderForGroup(const QStringList &tableNumbers) const;
    std::optional<orders::ActiveOrderModel> findActiveOrder(const QString &orderId) const;
    // Whether the signed-in user may do it now (asked before a question is put).
    bool allows(settings::OrderPermission permission) const;
    // Whether the order store holds the order now (a delete from another
    // device removes it there before the list is read again).
    bool isStored(const QString &orderId) const;
    // The one stored order put in place of the one held (added, or dropped
    // when it is gone or another shop's), and the board changed for it
    // alone: the lists a reload gives, without reading every order. Notifies.
    void applyStoredOrder(const QString &orderId);

    // Insert or replace; gives the ticket id. Throws OrderStoreError.
    QCoro::Task<QString> insertIntoActiveOrder(orders::ActiveOrderModel order);
    // The online order's row as the back end sends it; failures are passed on.
    QCoro::Task<orders::ActiveOrderModel> acceptOnlineOrder(jsonutil::Json onlineOrder);
    // Store failures of these are passed on.
    QCoro::Task<> updateKotStatus(QString kotId, QString status, QString orderId);
    QCoro::Task<> updateBillPrintedStatus(QString orderId);
    QCoro::Task<> transferOrderToCaptain(orders::ActiveOrderModel order, QString captainName, QString captainUserId);
    // True on success; a refusal or failure shows its toast and gives false.
    QCoro::Task<bool> deleteKot(QString kotId, QString orderId);
    QCoro::Task<bool> deleteItemQuantityFromKot(int itemIndex, QString kotId, QString orderId, qint64 orderItemId,
                                                qint64 quantity);
    QCoro::Task<bool> deleteDealQuantityFromKot(int dealIndex, QString kotId, QString orderId, qint64 quantity);
    // The move to the past orders: deletes that order only, then frees each
    // of its tables that no order holds any more.
    QCoro::Task<> deleteActiveOrder(QString orderId, QString tableText);
    // A sale refunded or voided while its order was still on the boards (a
    // paid take-away cooking): it leaves the boards and the kitchen here and
    // on the other devices. Nothing when no such order is on the boards.
    QCoro::Task<> dropEndedOrder(QString orderId);

    QList<orders::ActiveOrderModel> activeOrders() const { return m_activeOrders; }
    QList<orders::ActiveOrderModel> filteredActiveOrders() const { return m_filteredActiveOrders; }
    const QList<KotEntry> &flattenedKots() const { return m_flattenedKots; }
    QString activeSearchQuery() const { return m_activeSearchQuery; }
    bool isActiveSearchActive() const { return !m_activeSearchQuery.isEmpty(); }
    OrderType activeOrderTypeFilter() const { return m_activeOrderTypeFilter; }
    // Stores the board's filter and re-filters; notifies.
    void setActiveOrderTypeFilter(OrderType type);
    // The board's search and filter back to none, without notifying.
    void clearSearchAndFilter();

    // The quantity stepper of the delete dialog.
    int deletionQuantity() const { return m_deletionQuantity; }
    void initDeletionQuantity(int value);
    void incrementDeletionQuantity(int max);
    void decrementDeletionQuantity();

    bool isActiveOrdersLoading() const { return m_isActiveOrdersLoading; }
    bool isDeleting() const { return m_isDeleting; }
    // An order being placed, settled or held from the cart.
    bool isLoading() const { return m_isLoading; }
    // Notifies only on a change.
    void setLoading(bool loading);

signals:
    void changed();
    // After each successful load of the active orders.
    void activeOrdersLoaded(const QList<orders::ActiveOrderModel> &orders);

private:
    // The active orders read again; a failure keeps the lists, with a toast.
    void reloadActiveOrders();
    bool passesActiveFilter(const orders::ActiveOrderModel &order) const;
    void applyActiveFilter();
    // The board's lists changed for one order only; `order` null: it is gone.
    void refilterOrder(const QString &orderId, const orders::ActiveOrderModel *order);
    // `held`, the board's copy of an order, becomes `order` where it stands,
    // and so do its tickets' entries, when its tickets are the same at the
    // same times (every entry then stays where it is); false, with nothing
    // changed, otherwise.
    bool updateInPlace(orders::ActiveOrderModel &held, const orders::ActiveOrderModel &order);
    void replaceActiveOrder(const orders::ActiveOrderModel &order);
    void broadcastOrder(const QString &orderId);
    // A deletion under the permission, with the busy flag, its failure toast
    // and log line; `work` gives whether the order emptied.
    QCoro::Task<bool> runDeletion(settings::OrderPermission permission, QString logPrefix, QString failureToast,
                                  QString orderId, std::function<QCoro::Task<bool>()> work);

    OrderRepository *m_repository = nullptr;
    netsync::PosNetworkProvider *m_network = nullptr;
    TableStateProvider &m_tables;
    KitchenDisplayProvider &m_kitchen;
    const OrderPermissions &m_permissions;
    Completion m_completion;

    QList<orders::ActiveOrderModel> m_activeOrders;
    QList<orders::ActiveOrderModel> m_filteredActiveOrders;
    QList<KotEntry> m_flattenedKots;
    // The active orders are in the order of their ids, as the store keeps them.
    bool m_activeInIdOrder = false;
    // The sort the board was last put in.
    bool m_boardNewestFirst = false;
    QString m_activeSearchQuery;
    OrderType m_activeOrderTypeFilter = OrderType::all;
    bool m_isActiveOrdersLoading = false;
    bool m_isDeleting = false;
    int m_deletionQuantity = 1;
    bool m_isLoading = false;
};

}   // namespace ordering
