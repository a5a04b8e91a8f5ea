#pragma once

#include "ordering_module/network_sync/pos_network_event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

namespace netsync {

// What the terminal sync needs of the order side: it applies what the other
// terminals changed and answers for this device's orders, tables and shop.
// The order store implements it and registers it in the ordering setup; an
// engine without one does not start.
class SyncedOrders {
public:
    virtual ~SyncedOrders() = default;

    // One received event, after the appliers added for its action. A throw
    // leaves an order event unacknowledged, so that its sender keeps it.
    virtual QCoro::Task<> applyEvent(PosNetworkEvent event) = 0;
    // The order map of every stored active order.
    virtual QList<jsonutil::Json> activeOrderMaps() const = 0;
    // The groups of merged tables, each a list of table numbers.
    virtual QList<QStringList> mergeGroups() const = 0;
    // The numbers of the tables held on this device.
    virtual QStringList heldTables() const = 0;
    // The signed-in shop; empty when none is.
    virtual QString shopId() const = 0;
};

}   // namespace netsync
