#pragma once

#include "core/utils/json_utils.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace netsync {

enum class LanRole { main, posTerminal, captain };

namespace LanRoleX {
QString key(LanRole role);
std::optional<LanRole> fromKey(const QString &text);
}   // namespace LanRoleX

// The introduction a device sends once its connection is up.
struct DeviceHandshake {
    QString deviceType = QStringLiteral("Unknown");
    QString deviceName = QStringLiteral("Device");
    QString deviceId;
    QString shopId;
    LanRole role = LanRole::posTerminal;
    QString captainUserId;
    QString captainName;
    int protocolVersion = 1;
    // The device says every few seconds that it is alive (this program
    // does): its silence then means a cut link.
    bool heartbeats = false;

    jsonutil::Json toMap() const;
    static DeviceHandshake fromMap(const std::optional<jsonutil::Json> &map);
    DeviceHandshake copyWith(const QString &captainName, const QString &captainUserId) const;
    bool operator==(const DeviceHandshake &) const = default;
};

enum class PeerStatus { connecting, connected, failed };

// One row of the peer list.
struct PeerInfo {
    QString ip;
    PeerStatus status = PeerStatus::connecting;
    std::optional<QString> error;
    QString deviceType = QStringLiteral("Unknown");
    QString deviceName = QStringLiteral("Device");
    std::optional<LanRole> role;
    QString captainName;

    // A field not given keeps its value.
    PeerInfo copyWith(std::optional<PeerStatus> status, std::optional<QString> error = std::nullopt,
                      std::optional<QString> captainName = std::nullopt) const;
    bool operator==(const PeerInfo &) const = default;
};

// What a captain learns of an order that is not its own.
struct TableSummary {
    QString orderId;
    QStringList tableNos;
    QString status;
    double total = 0;
    QString ownerId;
    QString ownerName;

    // None unless a dine-in order with table numbers.
    static std::optional<TableSummary> fromOrderMap(const std::optional<jsonutil::Json> &orderMap);
    jsonutil::Json toMap() const;
};

// How a terminal finds the main device: a QR text, a bare address or any
// text holding one.
struct MainDeviceAddress {
    QString ip;
    QString shopId;

    static std::optional<MainDeviceAddress> parse(const QString &text);
    QString toQr() const;
};

}   // namespace netsync
