#pragma once

#include "ordering_module/network_sync/pos_network_event.h"

#include <optional>

namespace netsync {

// What the main device lets a captain device see: its own orders whole,
// other dine-in orders as a table status, every table change.
namespace CaptainView {

QString ownerOf(const std::optional<jsonutil::Json> &orderMap);
bool isOwnedBy(const std::optional<jsonutil::Json> &orderMap, const QString &captainUserId);
// None when the captain is not to get the event at all.
std::optional<PosNetworkEvent> eventFor(const PosNetworkEvent &event, const QString &captainUserId,
                                        const QString &sourceDeviceId);
PosNetworkEvent snapshotFor(const QString &captainUserId, const QString &sourceDeviceId, const QStringList &heldTables,
                            const QList<QStringList> &mergeGroups, const QList<jsonutil::Json> &orders);

}   // namespace CaptainView

}   // namespace netsync
