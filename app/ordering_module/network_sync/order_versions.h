#pragma once

#include "core/utils/json_utils.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace localdb {
class LocalStore;
}   // namespace localdb

namespace netsync {

struct PosNetworkEvent;

// The version of every order this device has seen change, kept in the local
// store: the main device refuses a change made on an out-of-date copy, and
// a terminal stamps its own changes with the version they were made on.
class OrderVersions {
public:
    // How long an order's version is kept after its last change.
    static constexpr qint64 kKeepMs = 30LL * 24 * 3600 * 1000;
    using Log = std::function<void(const QString &)>;

    struct Version {
        qint64 version = 0;
        bool deleted = false;
        qint64 atMs = 0;
        // Every ticket the order has had here; none when that was not kept
        // (a record of an earlier version).
        std::optional<QStringList> kotIds;
    };

    OrderVersions(localdb::LocalStore &store, Log log);

    // Reads the stored versions, dropping those of long settled orders.
    void open();
    Version of(const QString &orderId) const;
    // `orderMap`, the order's new copy, adds its tickets to those kept.
    void record(const QString &orderId, qint64 version, bool deleted,
                const std::optional<jsonutil::Json> &orderMap = std::nullopt);
    // Stamps an order event made on this device with its versions.
    void stamp(PosNetworkEvent &event);
    // The version held when `event` was made on an out-of-date copy; none
    // when it is taken, and the event then carries its new version.
    std::optional<Version> staleAgainst(PosNetworkEvent &event) const;
    // What a terminal learns from the main device's events and snapshots.
    void learn(const PosNetworkEvent &event);
    // The versions of `orders`, for a snapshot: order id to version.
    jsonutil::Json versionsOf(const QList<jsonutil::Json> &orders) const;

private:
    localdb::LocalStore &m_store;
    Log m_log;
    bool m_open = false;
    QHash<QString, Version> m_versions;
};

}   // namespace netsync
