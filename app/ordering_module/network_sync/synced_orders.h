#pragma once

#include "ordering_module/network_sync/pos_network_event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <stdexcept>

namespace netsync {

// Thrown by the order side for an event that this device will never take
// (an order of another shop): its sender is told, and stops sending it.
class EventRefused : public std::runtime_error {
public:
    EventRefused(QString reason, const std::string &what) : std::runtime_error(what), reason(std::move(reason)) {}
    // Wire text of the refusal, "otherShop".
    QString reason;
};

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
    // The tickets `kotIds` of `orderMap`, a change of this device that the
    // main device refused because the order had moved on meanwhile, kept as
    // a new order of this device marked as coming from the refused one; the
    // cashier is told. Gives the new order's map, none when nothing was
    // kept. An order side that places no orders keeps nothing.
    // A change made on an out-of-date copy, `theirs`, that added the
    // tickets `added` and nothing else, while this device changed no more
    // of the order than its tickets' statuses (`ours`, this device's copy):
    // the order with both, that is this device's copy with the added
    // tickets and the totals they brought. None when the two cannot be
    // joined; the change is then refused. An order side that places no
    // orders joins nothing.
    virtual std::optional<jsonutil::Json> joinAddedTickets(const jsonutil::Json &theirs, const jsonutil::Json &ours,
                                                           const QStringList &added) const
    {
        Q_UNUSED(theirs);
        Q_UNUSED(ours);
        Q_UNUSED(added);
        return std::nullopt;
    }
    virtual QCoro::Task<std::optional<jsonutil::Json>> keepRefusedTickets(jsonutil::Json orderMap, QStringList kotIds)
    {
        Q_UNUSED(orderMap);
        Q_UNUSED(kotIds);
        co_return std::nullopt;
    }
};

}   // namespace netsync
