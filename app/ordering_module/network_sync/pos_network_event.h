#pragma once

#include "core/utils/json_utils.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace netsync {

// The kinds of terminal-sync event, in their wire order.
enum class PosEventAction {
    upsertOrder,
    deleteOrder,
    handshake,
    removePeer,
    orderAck,
    tableSummary,
    snapshot,
    mergeTables,
    unmergeTables,
    holdTables,
    releaseTables,
    captainLogin,
    captainLogout,
    connectionRejected,
};

// "upsertOrder" and so on.
QString posEventActionName(PosEventAction action);

// One terminal-sync event: who sent it, what it does, and the order map or
// order id it is about.
struct PosNetworkEvent {
    PosEventAction action = PosEventAction::upsertOrder;
    QString deviceId;
    std::optional<jsonutil::Json> order;
    std::optional<QString> orderId;
    jsonutil::Json payload = jsonutil::Json::object();

    // The order id is the map's "orderId".
    static PosNetworkEvent upsert(const QString &deviceId, const jsonutil::Json &orderMap);
    static PosNetworkEvent remove(const QString &deviceId, const QString &orderId);
    static PosNetworkEvent holdTables(const QString &deviceId, const QStringList &tableNos);
    static PosNetworkEvent releaseTables(const QString &deviceId, const QStringList &tableNos);

    // Payload "tableNos"; empty when missing or not a list.
    QStringList tableNos() const;
    // Payload "holdTables" likewise.
    QStringList holdTableNos() const;
    // Payload "orders": the order maps among its entries.
    QList<jsonutil::Json> snapshotOrders() const;
};

} // namespace netsync
