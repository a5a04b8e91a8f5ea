#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"

#include <QString>

#include <functional>

namespace netsync {

class OrderVersions;
class PeerOutbox;
class PosNetworkService;
class SyncedOrders;

// The snapshots of the orders and tables: the one the main device sends a
// peer it accepts (a captain's as the captain may see it), and what a
// terminal takes of one it receives.
class SyncSnapshots {
public:
    using Log = std::function<void(const QString &)>;

    SyncSnapshots(const PosNetworkService &service, const OrderVersions &versions, PeerOutbox &outbox, Log log);

    PosNetworkEvent snapshotFor(const SyncedOrders &orders, const DeviceHandshake &handshake) const;
    // A snapshot from `mainDeviceIp` without the orders that this device
    // changed and the main device has not confirmed yet.
    PosNetworkEvent withoutOwnChanges(const PosNetworkEvent &snapshot, const QString &mainDeviceIp);

private:
    const PosNetworkService &m_service;
    const OrderVersions &m_versions;
    PeerOutbox &m_outbox;
    Log m_log;
};

}   // namespace netsync
