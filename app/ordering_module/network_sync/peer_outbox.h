#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"

#include "core/local_db/box_key.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace localdb {
class LocalStore;
template<typename T>
class TypedBox;
}   // namespace localdb

namespace socketdb {
struct PersistentPeer;
struct PersistentNetworkEvent;
}   // namespace socketdb

namespace netsync {

class PosNetworkService;

// The peers this device has accepted, which decide who gets a queue at all,
// and the outbound queue, one stored record per event and target address.
// Order events stay queued until their peer acknowledges them and go again
// on every new link; the other events leave once written. An order has one
// queued event per target, its latest, unless the earlier one is on the
// wire. The queue is read once into an index; a box that changed behind its
// back (its size differs) is read again.
class PeerOutbox : public QObject {
    Q_OBJECT

public:
    using Log = std::function<void(const QString &)>;
    // Whether the handshake of the peer at an address was accepted: only
    // then does its queue leave.
    using IsAccepted = std::function<bool(const QString &)>;

    PeerOutbox(PosNetworkService &service, localdb::LocalStore &store, IsAccepted isAccepted, Log log,
               QObject *parent = nullptr);

    // Opens the stored peers and queue; false, with the reason logged, when
    // a box cannot be opened.
    bool open();
    bool isOpen() const { return m_peerBoxOpen && m_queueBoxOpen; }

    // ---- stored peers ----
    // The enabled stored peers, in box order.
    QStringList persistedIps() const;
    // The stored peers as the screen's rows of peers not connected.
    QList<PeerInfo> storedPeerRows() const;
    void persistHandshake(const QString &address, const QString &deviceType, const QString &deviceName);
    void forgetPeer(const QString &address);
    // A terminal's one peer becomes `address`: the queue goes there.
    void retargetTo(const QString &address);

    // ---- the queue ----
    // A relayed event may leave before its record is on the disk; the others
    // are held until it is.
    void queueEvents(const QString &address, QList<PosNetworkEvent> events, bool relayed = false);
    // Written to a connection that is gone: they go again.
    void handBack(const QString &address, const QList<PosNetworkEvent> &events);
    // Sends what waits for an accepted peer, in its order.
    void flush(const QString &address);
    // "Sync now": what waits goes to every target that is accepted.
    void flushAll();
    bool holdsEvents(const QString &address) const;
    // The link to `address` (or every link) ended or was made anew: what was
    // written to it unconfirmed goes again at the next flush.
    void clearInFlight(const QString &address);
    void clearInFlight();
    // A confirmed order event leaves the queue.
    void dropConfirmed(const QString &address, const QString &eventId);
    void dropQueueOf(const QString &address);
    // The user's "Clear": nothing waits any more.
    void clear();
    // Events waiting in the stored queue, all targets together.
    int pendingEventCount() const;
    // This device's order events queued for `address`.
    QList<PosNetworkEvent> queuedOrderEventsFor(const QString &address);
    // The queued event `eventId` for `address`; none when it is gone or
    // cannot be read.
    std::optional<PosNetworkEvent> queued(const QString &address, const QString &eventId);
    // The latest queued change of the order for `address`; the order's other
    // queued changes but `keptEventId` leave the queue.
    std::optional<jsonutil::Json> collapseOrder(const QString &address, const QString &orderId,
                                                const QString &keptEventId);

signals:
    void changed();

private:
    // Where a queued event stands in its target's queue: created, then key.
    using QueueSlot = std::pair<qint64, quint32>;
    struct QueuedEntry {
        localdb::BoxKey key = localdb::BoxKey(0u);
        QString eventId;
        qint64 createdMs = 0;
        // None: the record cannot be read (why in `unreadable`).
        std::optional<PosNetworkEvent> event;
        QString unreadable;
        // Written, and not known to be on the disk yet: it does not leave.
        bool held = false;
    };
    struct TargetQueue {
        std::map<QueueSlot, QueuedEntry> entries;
        QHash<QString, QueueSlot> byEvent;
        // The order's latest queued event.
        QHash<QString, QueueSlot> byOrder;
    };

    localdb::TypedBox<socketdb::PersistentPeer> peerBox() const;
    localdb::TypedBox<socketdb::PersistentNetworkEvent> queueBox() const;
    void indexQueue();
    void indexEntry(const QString &address, QueuedEntry entry);
    void unindex(const QString &address, const QueueSlot &slot);
    void checkIndex();
    // The queued entry of the event for `address`; null when none.
    const QueuedEntry *entryOf(const QString &address, const QString &eventId);
    // The held events leave once their records are on the disk.
    void release(const QString &address, const QStringList &eventIds);
    // Deletes, notifies, and logs a failure.
    void deleteQueued(const QList<localdb::BoxKey> &keys, const QString &address);

    PosNetworkService &m_service;
    localdb::LocalStore &m_store;
    IsAccepted m_isAccepted;
    Log m_log;
    bool m_peerBoxOpen = false;
    bool m_queueBoxOpen = false;
    QHash<QString, TargetQueue> m_queues;
    qsizetype m_indexedCount = 0;
    // Queued order events written to the current connection of an address
    // and not confirmed yet: a later flush on that connection skips them.
    QHash<QString, QSet<QString>> m_inFlight;
    mutable QStringList m_peerCache;
    mutable qsizetype m_peerCacheSize = 0;
    mutable bool m_peerCacheValid = false;
};

}   // namespace netsync
