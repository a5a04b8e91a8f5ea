/*
 * Makes the snapshot of orders and tables that answers a device's handshake, and filters one
 * received from the main device. The first direction reads the order side's current state and
 * shapes it by the role in the handshake. The second gathers this device's unconfirmed changes
 * from the outbox and the network service, so that the main device's copies of those orders do not
 * replace them.
 */
#include "ordering_module/network_sync/sync_snapshots.h"

#include "core/utils/text_form.h"
#include "ordering_module/network_sync/captain_view.h"
#include "ordering_module/network_sync/order_versions.h"
#include "ordering_module/network_sync/peer_outbox.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "ordering_module/network_sync/synced_orders.h"

#include <QSet>

#include <utility>

namespace netsync {

SyncSnapshots::SyncSnapshots(const PosNetworkService &service, const OrderVersions &versions, PeerOutbox &outbox,
                             Log log)
    : m_service(service), m_versions(versions), m_outbox(outbox), m_log(std::move(log))
{
}

PosNetworkEvent SyncSnapshots::snapshotFor(const SyncedOrders &orders, const DeviceHandshake &handshake) const
{
    const QList<jsonutil::Json> active = orders.activeOrderMaps();
    const QList<QStringList> groups = orders.mergeGroups();
    const QStringList held = orders.heldTables();
    const QString source = m_service.localIp();
    if (handshake.role == LanRole::captain)
        return CaptainView::snapshotFor(handshake.captainUserId, source, held, groups, active);
    PosNetworkEvent snapshot = PosNetworkEvent::snapshot(source, held, groups, active, {});
    // A captain's snapshot has already returned above, so only the other roles get versions, taken
    // from the same list as the orders sent.
    snapshot.payload["orderVersions"] = m_versions.versionsOf(active);
    return snapshot;
}

PosNetworkEvent SyncSnapshots::withoutOwnChanges(const PosNetworkEvent &snapshot, const QString &mainDeviceIp)
{
    QSet<QString> mine;
    // An unconfirmed change is either still queued in the outbox or sent and held by the service,
    // so both are asked.
    QList<PosNetworkEvent> own = m_outbox.queuedOrderEventsFor(mainDeviceIp);
    own += m_service.recentFor(mainDeviceIp);
    for (const PosNetworkEvent &event : std::as_const(own)) {
        if (PosEventActionX::needsAck(event.action) && event.orderId)
            mine.insert(*event.orderId);
    }
    if (mine.isEmpty() || !snapshot.payload.is_object() || !snapshot.payload.contains("orders")
        || !snapshot.payload["orders"].is_array())
        return snapshot;
    PosNetworkEvent kept = snapshot;
    jsonutil::Json orders = jsonutil::Json::array();
    int skipped = 0;
    for (const jsonutil::Json &order : snapshot.payload["orders"]) {
        // With orders A, B and C and a pending change to B, A and C stay and `skipped` is 1. An
        // entry that is no object is kept.
        if (order.is_object() && mine.contains(textform::text(order, "orderId")))
            ++skipped;
        else
            orders.push_back(order);
    }
    kept.payload["orders"] = std::move(orders);
    if (skipped > 0)
        m_log(QStringLiteral("Keeping ") + QString::number(skipped)
              + QStringLiteral(" orders changed here over the snapshot"));
    return kept;
}

}   // namespace netsync
