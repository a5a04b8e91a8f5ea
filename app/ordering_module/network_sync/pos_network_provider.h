#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "ordering_module/network_sync/synced_orders.h"

#include "core/local_db/box_key.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace localdb {
class BoxKey;
class LocalStore;
template<typename T>
class TypedBox;
}   // namespace localdb

namespace socketdb {
struct PersistentPeer;
struct PersistentNetworkEvent;
}   // namespace socketdb

namespace netsync {

// Where sent events go in place of the network (a test's recording peer).
class PosEventSink {
public:
    virtual ~PosEventSink() = default;
    virtual void sendEvent(const PosNetworkEvent &event) = 0;
};

// The terminal-sync state holder: runs the main device (accepts peers by
// handshake, applies, relays and acknowledges their changes, sends
// snapshots) or a terminal (keeps the link to the main device), and sends
// this device's changes. Received events are applied one after another.
// The peers it has accepted and the events they still have to receive are
// kept in the local store (pos_network_persistence.cpp).
class PosNetworkProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kLogLimit = 80;
    // How long an order's version is kept after its last change.
    static constexpr qint64 kVersionKeepMs = 30LL * 24 * 3600 * 1000;
    // Between two connect attempts of a terminal; tests shorten it.
    static std::chrono::milliseconds reconnectInterval;
    // Between two looks at the signed-in shop while a link waits for one.
    static std::chrono::milliseconds shopCheckInterval;

    using Applier = std::function<QCoro::Task<>(PosNetworkEvent)>;

    // A null service: one of its own with the default options; a null
    // store: the process's.
    explicit PosNetworkProvider(PosNetworkService *service = nullptr, localdb::LocalStore *store = nullptr,
                                QObject *parent = nullptr);
    ~PosNetworkProvider() override;

    // The engine built last; none before.
    static PosNetworkProvider *current();

    // The order side that applies received events and answers snapshots;
    // not owned. Set before load(): without it the engine does not start.
    void setSyncedOrders(SyncedOrders *orders) { m_orders = orders; }
    SyncedOrders *syncedOrders() const { return m_orders; }

    // Another part's applier of one action (the table plan's merges); they
    // run in the order added, before the order side's.
    void addApplier(PosEventAction action, Applier applier);

    // Opens the stored peers and queue, reads the stored role and main
    // device, then starts.
    QCoro::Task<> load();
    QCoro::Task<> startServer();
    QCoro::Task<> stopServer();
    QCoro::Task<> useAsMainDevice();
    QCoro::Task<> connectToMainDevice(QString address);
    // One connect attempt to the main device (the reconnect timer's tick).
    QCoro::Task<> tickReconnect();
    // Whether the main device refused this terminal, or it the main device,
    // for a reason that stops the connect attempts ("Sync now" still tries).
    bool isCutOff() const;
    // Tells the peer to drop this device, then forgets it.
    QCoro::Task<> removePeer(QString address);
    // "Sync now": a terminal tries the main device again whatever refused it
    // before, then what waits goes to every target that is connected.
    QCoro::Task<> processPendingEvents();
    // The signed-in shop may have changed (a sign-in or out): a link refused
    // because a side had no shop is tried again at once.
    void shopChanged();
    void clearPendingSync();
    void dispose();

    // Returns without waiting for the peers.
    void broadcast(PosNetworkEvent event, const QString &excludeIp = {});
    // Not owned; none detaches.
    void setSink(PosEventSink *sink);
    // Events waiting in the stored queue, all targets together.
    int pendingEventCount() const;

    LanRole role() const { return m_role; }
    bool hasChosenRole() const { return m_hasChosenRole; }
    bool isReady() const { return m_ready; }
    bool isStarting() const { return m_starting; }
    QString mainDeviceIp() const { return m_mainDeviceIp; }
    QList<PeerInfo> peers() const { return m_rows; }
    QStringList logLines() const { return m_log; }
    std::optional<QString> rejectionReason() const { return m_rejectionReason; }
    std::optional<QString> duplicateMainIp() const { return m_duplicateMainIp; }
    bool isConnectedToMain() const { return m_role != LanRole::main && m_handshakes.contains(m_mainDeviceIp); }
    bool isRunning() const;
    QString shopId() const;
    PosNetworkService &service() const { return *m_service; }
    // Whether every received event has been applied.
    bool isIdle() const { return !m_applying && m_chain.empty(); }

signals:
    void changed();

private:
    void log(const QString &text);
    // False, with the reason logged, while no order side is set.
    bool canStart();
    void onEvent(PosNetworkEvent event, const QString &address);
    void onDuplicate(const PosNetworkEvent &event, const QString &address);
    void onPeersChanged(const QStringList &connected);
    void onHandshake(const DeviceHandshake &handshake, const QString &address);
    void onCaptainSwitch(const QString &address, const PosNetworkEvent &event);
    void onAck(const PosNetworkEvent &event, const QString &address);
    // A peer will never take an event this device sent: it is recorded, and
    // what this device made on an out-of-date copy is kept as a new order.
    void onRefusal(const PosNetworkEvent &answer, const QString &address);
    void reject(const QString &address, const QString &reason);
    // The handshake can wait for a sign-in: the link stays up.
    void refuseUntilSignedIn(const QString &address);
    QCoro::Task<> retryMainDevice();
    // ---- order versions: a change made on an out-of-date copy is refused ----
    void openVersions();
    struct OrderVersion {
        qint64 version = 0;
        bool deleted = false;
        qint64 atMs = 0;
        // Every ticket the order has had here; none when that was not kept
        // (a record of an earlier version).
        std::optional<QStringList> kotIds;
    };
    OrderVersion versionOf(const QString &orderId) const;
    // `orderMap`, the order's new copy, adds its tickets to those kept.
    void recordVersion(const QString &orderId, qint64 version, bool deleted,
                       const std::optional<jsonutil::Json> &orderMap = std::nullopt);
    // Stamps an order event made on this device with its versions.
    void stamp(PosNetworkEvent &event);
    // The main device's answer to a change it refuses, none when it takes
    // it (the event then carries its new version). Runs in the apply chain.
    std::optional<PosNetworkEvent> refusalOf(PosNetworkEvent &event);
    // What a terminal learns from the main device.
    void learnVersions(const PosNetworkEvent &event);
    void onRejected(const QString &address, QString reason);
    // The user's removal also drops what waits for the peer; a removal the
    // peer asked for keeps it for when it is accepted again.
    void internalRemovePeer(const QString &address, bool dropQueue = false);
    void sendOwnHandshake(const QString &address);
    void ack(const PosNetworkEvent &event, const QString &address);
    // The acknowledgement leaves once what the event changed here is on the
    // disk; the syncs are made off this thread. With a `refusal` it is the
    // answer that this device will never take the event.
    void ackWhenOnDisk(const PosNetworkEvent &event, const QString &address, const QString &refusal = {},
                       const std::optional<QStringList> &knownKotIds = std::nullopt);
    // Refuses an order event for good: logged, answered, and a copy sent
    // again is decided afresh.
    void refuse(const PosNetworkEvent &event, const QString &address, const QString &reason,
                const std::optional<QStringList> &knownKotIds = std::nullopt);
    PosNetworkEvent snapshotFor(const DeviceHandshake &handshake) const;
    // A snapshot without the orders that this device changed and the main
    // device has not confirmed yet.
    PosNetworkEvent withoutOwnChanges(const PosNetworkEvent &snapshot);
    // A relayed event may leave before its queue record is on the disk: its
    // sender keeps it until this device acknowledges it (after the sync).
    void deliver(const QString &target, PosNetworkEvent event, bool relayed = false);
    void enqueue(std::function<QCoro::Task<>()> step);
    QCoro::Task<> runChain();
    void enqueueApply(const PosNetworkEvent &event, std::function<void()> then);
    QCoro::Task<> apply(PosNetworkEvent event);
    // How applying a received event ended: taken; failed (logged; the event
    // then counts as unseen); or refused for good by the order side, why in
    // `refusal`.
    struct ApplyOutcome {
        bool applied = false;
        QString refusal;
    };
    QCoro::Task<ApplyOutcome> applyLogged(PosNetworkEvent event);
    // applyLogged() with the store's syncs deferred for the part that runs
    // at once; the caller waits for them with whenOnDisk() before it
    // answers for the event.
    QCoro::Task<ApplyOutcome> applyDeferred(PosNetworkEvent event);
    void startReconnectTimer();
    void stopReconnectTimer();
    void setRow(const PeerInfo &row);
    void removeRows(const QString &address);
    void setPeerStatus(const QString &address, PeerStatus status, const QString &error);
    QString localIp() const { return m_service->localIp(); }

    // ---- stored peers and queue (pos_network_persistence.cpp) ----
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
    void indexQueue();
    void indexEntry(const QString &address, QueuedEntry entry);
    void unindex(const QString &address, const QueueSlot &slot);
    void checkIndex();
    void dropQueueOf(const QString &address);
    localdb::TypedBox<socketdb::PersistentPeer> peerBox() const;
    localdb::TypedBox<socketdb::PersistentNetworkEvent> queueBox() const;
    void openBoxes();
    void hydratePeersFromBox();
    // The enabled stored peers, in box order.
    QStringList persistedIps() const;
    void persistHandshake(const QString &address, const QString &deviceType, const QString &deviceName);
    void forgetPeer(const QString &address);
    void queueEvents(const QString &address, QList<PosNetworkEvent> events, bool relayed = false);
    // The held events leave once their records are on the disk.
    void release(const QString &address, const QStringList &eventIds);
    bool holdsEvents(const QString &address) const;
    void flushPendingForPeer(const QString &address);
    // Deletes, notifies, and logs a failure.
    void deleteQueued(const QList<localdb::BoxKey> &keys, const QString &address);
    // A confirmed order event leaves the queue.
    void dropConfirmed(const QString &address, const QString &eventId);
    void retargetPersistenceTo(const QString &address);
    // This device's order events queued for the main device.
    QList<PosNetworkEvent> queuedOrderEventsFor(const QString &address);

    std::unique_ptr<PosNetworkService> m_ownService;
    PosNetworkService *m_service;
    localdb::LocalStore *m_store;
    SyncedOrders *m_orders = nullptr;
    PosEventSink *m_sink = nullptr;
    bool m_starting = false;
    bool m_terminalActive = false;
    QList<PeerInfo> m_rows;
    QStringList m_log;
    bool m_peerBoxOpen = false;
    bool m_queueBoxOpen = false;
    bool m_ready = false;
    QSet<QString> m_knownConnected;
    QTimer *m_reconnectTimer = nullptr;
    QTimer *m_shopTimer = nullptr;
    QSet<QString> m_connectingIps;
    LanRole m_role = LanRole::main;
    bool m_hasChosenRole = false;
    QString m_mainDeviceIp;
    QHash<QString, DeviceHandshake> m_handshakes;
    std::optional<QString> m_rejectionReason;
    std::optional<QString> m_duplicateMainIp;
    QString m_probeIp;
    // Queued order events written to the current connection of an address
    // and not confirmed yet: a later flush on that connection skips them.
    QHash<QString, QSet<QString>> m_inFlight;
    std::map<PosEventAction, std::vector<Applier>> m_appliers;
    std::deque<std::function<QCoro::Task<>()>> m_chain;
    bool m_applying = false;
    QHash<QString, TargetQueue> m_queues;
    qsizetype m_indexedCount = 0;
    mutable QStringList m_peerCache;
    mutable qsizetype m_peerCacheSize = 0;
    mutable bool m_peerCacheValid = false;
    // Terminals refused until a side signs in; their links stay up.
    QSet<QString> m_waitingForShop;
    QString m_lastShop;
    bool m_versionsOpen = false;
    QHash<QString, OrderVersion> m_versions;
};

}   // namespace netsync
