#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"

#include <QString>

namespace netsync {

class OrderVersions;
class PeerLinks;
class PeerOutbox;
class PosNetworkService;

// Where sent events go in place of the network (a test's recording peer).
class PosEventSink {
public:
    virtual ~PosEventSink() = default;
    virtual void sendEvent(const PosNetworkEvent &event) = 0;
};

// Sends an event to the peers it is for: a terminal's to its main device;
// the main device's, and what it relays from a terminal, to every other
// terminal (an order event through its queue) and to each captain as the
// captain may see it.
class EventRelay {
public:
    EventRelay(PosNetworkService &service, PeerOutbox &outbox, const PeerLinks &links, OrderVersions &versions);

    // Returns without waiting for the peers. With `excludeIp` the event is a
    // relay of what that peer sent, and keeps the version it carries.
    void broadcast(PosNetworkEvent event, const QString &excludeIp, LanRole role, const QString &mainDeviceIp);
    // A relayed event may leave before its queue record is on the disk: its
    // sender keeps it until this device acknowledges it (after the sync).
    void deliver(const QString &target, PosNetworkEvent event, bool relayed = false);
    // Not owned; none detaches.
    void setSink(PosEventSink *sink) { m_sink = sink; }

private:
    PosNetworkService &m_service;
    PeerOutbox &m_outbox;
    const PeerLinks &m_links;
    OrderVersions &m_versions;
    PosEventSink *m_sink = nullptr;
};

}   // namespace netsync
