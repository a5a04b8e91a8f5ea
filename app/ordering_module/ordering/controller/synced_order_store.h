#pragma once

#include "ordering_module/network_sync/synced_orders.h"

namespace ordering {

class OrderProvider;
class TableGroups;

// The order store as the terminal sync sees it: received events are applied
// to the stored orders and tables; snapshots carry every stored active
// order, the held tables and the table plan's merged groups.
class SyncedOrderStore final : public netsync::SyncedOrders {
public:
    // Without a table plan (`tables` null) no table is merged. Not owned.
    SyncedOrderStore(OrderProvider &orders, const TableGroups *tables);

    QCoro::Task<> applyEvent(netsync::PosNetworkEvent event) override;
    QList<jsonutil::Json> activeOrderMaps() const override;
    QList<QStringList> mergeGroups() const override;
    QStringList heldTables() const override;
    // The stored shop.
    QString shopId() const override;
    QCoro::Task<std::optional<jsonutil::Json>> keepRefusedTickets(jsonutil::Json orderMap, QStringList kotIds) override;

private:
    OrderProvider &m_orders;
    const TableGroups *m_tables;
};

}   // namespace ordering
