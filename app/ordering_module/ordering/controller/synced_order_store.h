#pragma once

#include "local_database_source/models/active_order_model.h"
#include "ordering_module/network_sync/synced_orders.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace localdb {
class LocalStore;
}   // namespace localdb

namespace ordering {

class ActiveOrderProvider;
class HoldOrderProvider;
class OrderRepository;
class PastOrderProvider;
class RemoteKotPrints;
class TableGroups;
class TableStateProvider;

// The order side as the terminal sync sees it: one received event applied
// to the stored orders and the tables, kitchen tickets new to this terminal
// reported, and a snapshot of the main terminal re-applied. An order change
// that is not stored throws, so that the sender keeps it; one of another shop
// is refused for good. Tickets of a change the main terminal refused are kept
// as an order of their own. Snapshots carry every stored active order, the
// held tables and the table plan's merged groups.
class SyncedOrderStore final : public QObject, public netsync::SyncedOrders {
    Q_OBJECT

public:
    struct Parts {
        OrderRepository *repository;
        ActiveOrderProvider &active;
        PastOrderProvider &past;
        HoldOrderProvider &held;
        TableStateProvider &tables;
        // Where the printed tickets of other devices are kept; null: the
        // registry's store (one device per process, a test's device has
        // its own).
        localdb::LocalStore *store = nullptr;
    };
    // Without a table plan (`tables` null) no table is merged. Not owned.
    SyncedOrderStore(Parts parts, const TableGroups *tables, QObject *parent = nullptr);
    ~SyncedOrderStore() override;

    // One event applied. An order change that is not stored throws, one of
    // another shop with netsync::EventRefused; other failures are logged
    // and the event dropped.
    QCoro::Task<> applyEvent(netsync::PosNetworkEvent event) override;
    QList<jsonutil::Json> activeOrderMaps() const override;
    QList<QStringList> mergeGroups() const override;
    QStringList heldTables() const override;
    // The stored shop.
    QString shopId() const override;
    // The tickets `kotIds` of the order map, a change made here that the
    // main terminal refused, stored as a new unpaid order whose
    // `splitOrderId` names the refused one; the cashier is told by a toast.
    // Gives the new order's map; none when no such ticket is in the map.
    QCoro::Task<std::optional<jsonutil::Json>> keepRefusedTickets(jsonutil::Json orderMap, QStringList kotIds) override;
    // Joined only while this copy is unpaid and every ticket both hold has
    // the same lines, deals and notes in each.
    std::optional<jsonutil::Json> joinAddedTickets(const jsonutil::Json &theirs, const jsonutil::Json &ours,
                                                   const QStringList &added) const override;

signals:
    // Tickets of an order from another terminal, stored here for the first
    // time; the start-up wiring prints them.
    void remoteKotsReceived(const orders::ActiveOrderModel &order, const QStringList &kotIds);
    // Another device settled or removed the order: a cart holding it lets go.
    void orderClosedElsewhere(const QString &orderId);

private:
    // Throws when the order is not stored (another shop's, or the write
    // failed), so that it is not acknowledged. Its tickets that were not
    // printed here before are reported, live or from a snapshot. Gives the
    // order's id.
    QCoro::Task<QString> applyNetworkOrder(jsonutil::Json orderMap);
    RemoteKotPrints &remoteKotPrints();
    QCoro::Task<> syncTablesForNetworkOrder(orders::ActiveOrderModel order,
                                            std::optional<orders::ActiveOrderModel> previous);

    Parts m_parts;
    const TableGroups *m_tableGroups;
    std::unique_ptr<RemoteKotPrints> m_remoteKotPrints;
};

}   // namespace ordering
