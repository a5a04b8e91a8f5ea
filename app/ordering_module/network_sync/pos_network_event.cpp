#include "ordering_module/network_sync/pos_network_event.h"

#include "core/utils/text_form.h"

namespace netsync {

namespace {

using jsonutil::Json;

QStringList textsOf(const Json &payload, std::string_view key)
{
    QStringList out;
    const Json &list = textform::at(payload, key);
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (const std::optional<QString> text = textform::textOf(entry))
            out.append(*text);
    }
    return out;
}

PosNetworkEvent tablesEvent(PosEventAction action, const QString &deviceId, const QStringList &tableNos)
{
    PosNetworkEvent event;
    event.action = action;
    event.deviceId = deviceId;
    Json list = Json::array();
    for (const QString &no : tableNos)
        list.push_back(jsonutil::str(no));
    event.payload["tableNos"] = std::move(list);
    return event;
}

} // namespace

QString posEventActionName(PosEventAction action)
{
    switch (action) {
    case PosEventAction::upsertOrder:
        return QStringLiteral("upsertOrder");
    case PosEventAction::deleteOrder:
        return QStringLiteral("deleteOrder");
    case PosEventAction::handshake:
        return QStringLiteral("handshake");
    case PosEventAction::removePeer:
        return QStringLiteral("removePeer");
    case PosEventAction::orderAck:
        return QStringLiteral("orderAck");
    case PosEventAction::tableSummary:
        return QStringLiteral("tableSummary");
    case PosEventAction::snapshot:
        return QStringLiteral("snapshot");
    case PosEventAction::mergeTables:
        return QStringLiteral("mergeTables");
    case PosEventAction::unmergeTables:
        return QStringLiteral("unmergeTables");
    case PosEventAction::holdTables:
        return QStringLiteral("holdTables");
    case PosEventAction::releaseTables:
        return QStringLiteral("releaseTables");
    case PosEventAction::captainLogin:
        return QStringLiteral("captainLogin");
    case PosEventAction::captainLogout:
        return QStringLiteral("captainLogout");
    case PosEventAction::connectionRejected:
        return QStringLiteral("connectionRejected");
    }
    return QString();
}

PosNetworkEvent PosNetworkEvent::upsert(const QString &deviceId, const Json &orderMap)
{
    PosNetworkEvent event;
    event.action = PosEventAction::upsertOrder;
    event.deviceId = deviceId;
    event.order = orderMap;
    event.orderId = textform::text(orderMap, "orderId");
    return event;
}

PosNetworkEvent PosNetworkEvent::remove(const QString &deviceId, const QString &orderId)
{
    PosNetworkEvent event;
    event.action = PosEventAction::deleteOrder;
    event.deviceId = deviceId;
    event.orderId = orderId;
    return event;
}

PosNetworkEvent PosNetworkEvent::holdTables(const QString &deviceId, const QStringList &tableNos)
{
    return tablesEvent(PosEventAction::holdTables, deviceId, tableNos);
}

PosNetworkEvent PosNetworkEvent::releaseTables(const QString &deviceId, const QStringList &tableNos)
{
    return tablesEvent(PosEventAction::releaseTables, deviceId, tableNos);
}

QStringList PosNetworkEvent::tableNos() const
{
    return textsOf(payload, "tableNos");
}

QStringList PosNetworkEvent::holdTableNos() const
{
    return textsOf(payload, "holdTables");
}

QList<Json> PosNetworkEvent::snapshotOrders() const
{
    QList<Json> out;
    const Json &list = textform::at(payload, "orders");
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

} // namespace netsync
