#pragma once

// The stored records of terminal sync: the remembered peers, the outbound
// queue, the order versions, and two older records kept readable for stores
// that still hold them.

#include "core/local_db/managed_object.h"
#include "core/local_db/value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace localdb {
class AdapterRegistry;
}

namespace socketdb {

inline constexpr char kPeerBox[] = "PersistentPeer";
inline constexpr char kQueueBox[] = "PersistentNetworkEvent";
// Texts under the order id: the order's sync version and whether it was
// deleted, as JSON {"version": n, "deleted": bool, "at": ms since epoch}.
inline constexpr char kOrderVersionBox[] = "PosOrderVersion";

struct PersistentPeer : localdb::ManagedObject<PersistentPeer> {
    QString ip;
    QString deviceType;
    QString deviceName;
    // Absent or null reads as enabled.
    bool isEnabled = true;
    std::optional<QDateTime> lastConnected;

    friend bool operator==(const PersistentPeer &, const PersistentPeer &) = default;
};

// One event waiting for one address.
struct PersistentNetworkEvent : localdb::ManagedObject<PersistentNetworkEvent> {
    QString eventId;
    QString targetIp;
    QString eventJson;
    QDateTime createdAt;

    friend bool operator==(const PersistentNetworkEvent &, const PersistentNetworkEvent &) = default;
};

// No part of the program reads these two any more; their fields have no
// known meaning apart from `status`.
struct OfflineLocalSocketModel : localdb::ManagedObject<OfflineLocalSocketModel> {
    QString field0;
    QString field1;
    QString field2;
    QString status;
    QString field4;

    friend bool operator==(const OfflineLocalSocketModel &, const OfflineLocalSocketModel &) = default;
};

struct OfflinePendingSocketDataModel : localdb::ManagedObject<OfflinePendingSocketDataModel> {
    QString field0;
    QString field1;
    QDateTime field2;
    QString field3;

    friend bool operator==(const OfflinePendingSocketDataModel &, const OfflinePendingSocketDataModel &) = default;
};

void registerSocketAdapters(localdb::AdapterRegistry &adapters);

}   // namespace socketdb
