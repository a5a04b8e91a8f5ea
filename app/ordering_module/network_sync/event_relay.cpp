#include "ordering_module/network_sync/event_relay.h"

#include "ordering_module/network_sync/captain_view.h"
#include "ordering_module/network_sync/order_versions.h"
#include "ordering_module/network_sync/peer_links.h"
#include "ordering_module/network_sync/peer_outbox.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <utility>

namespace netsync {

EventRelay::EventRelay(PosNetworkService &service, PeerOutbox &outbox, const PeerLinks &links, OrderVersions &versions)
    : m_service(service), m_outbox(outbox), m_links(links), m_versions(versions)
{
}

void EventRelay::deliver(const QString &target, PosNetworkEvent event, bool relayed)
{
    const auto toQueue = [&] {
        QList<PosNetworkEvent> one;
        one.append(std::move(event));
        m_outbox.queueEvents(target, std::move(one), relayed);
    };
    // An order event for a stored peer is written to the queue first and
    // leaves it on its acknowledgement; the queue sends it when the peer is
    // there, once the record is on the disk (a relay at once).
    const bool stored = m_outbox.persistedIps().contains(target);
    if (PosEventActionX::needsAck(event.action) && stored && m_outbox.isOpen()) {
        toQueue();
        return;
    }
    // Behind a held event it waits its turn in the queue.
    const bool waitsItsTurn = stored && PosEventActionX::shouldRelay(event.action) && m_outbox.holdsEvents(target);
    if (m_links.isAccepted(target) && !waitsItsTurn && m_service.sendTo(target, event))
        return;
    if (PosEventActionX::shouldRelay(event.action))
        toQueue();
}

void EventRelay::broadcast(PosNetworkEvent event, const QString &excludeIp, LanRole role, const QString &mainDeviceIp)
{
    // A relay carries the version the main device gave it; a change made
    // here gets its versions now.
    if (excludeIp.isEmpty())
        m_versions.stamp(event);
    if (m_sink) {
        m_sink->sendEvent(event);
        return;
    }
    m_service.markSeen(event.eventId);
    if (role != LanRole::main) {
        if (mainDeviceIp.isEmpty() || mainDeviceIp == excludeIp)
            return;
        deliver(mainDeviceIp, std::move(event));
        return;
    }
    QStringList targets = m_service.connectedIps();
    for (const QString &stored : m_outbox.persistedIps()) {
        if (!targets.contains(stored))
            targets.append(stored);
    }
    targets.removeAll(excludeIp);
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString &target = targets[i];
        const DeviceHandshake *handshake = m_links.accepted(target);
        if (handshake && handshake->role == LanRole::captain) {
            if (const std::optional<PosNetworkEvent> filtered =
                    CaptainView::eventFor(event, handshake->captainUserId, m_service.localIp()))
                m_service.sendTo(target, *filtered);
            continue;
        }
        // The last target takes the event itself.
        deliver(target, i + 1 == targets.size() ? std::move(event) : event, !excludeIp.isEmpty());
    }
}

}   // namespace netsync
