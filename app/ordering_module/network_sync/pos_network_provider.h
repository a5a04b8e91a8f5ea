#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"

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
#include <vector>

class QTimer;

namespace localdb {
class BoxKey;
class LocalStore;
template<typename T>
class TypedBox;
} // namespace localdb

namespace socketdb {
struct PersistentPeer;
struct PersistentNetworkEvent;
} // namespace socketdb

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
    // Between two connect attempts of a terminal; tests shorten it.
    static std::chrono::milliseconds reconnectInterval;

    using Applier = std::function<QCoro::Task<>(PosNetworkEvent)>;

    // Null: the process's service and store.
    explicit PosNetworkProvider(PosNetworkService *service = nullptr, localdb::LocalStore *store = nullptr,
                                QObject *parent = nullptr);
    ~PosNetworkProvider() override;

    // The engine built last; none before.
    static PosNetworkProvider *current();

    // Host callbacks of the start-up wiring; a missing one does nothing.
    // onApplyEvent sees every received event, after the appliers added for
    // its action.
    Applier onApplyEvent;
    std::function<QList<jsonutil::Json>()> readActiveOrders;
    std::function<QList<QStringList>()> readMergeGroups;
    std::function<QStringList()> readHeldTables;
    // The signed-in shop; null: the stored one.
    std::function<QString()> shopIdSource;

    // Another part's applier of one action (the table plan's merges); they
    // run in the order added, before onApplyEvent.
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
    // Tells the peer to drop this device, then forgets it.
    QCoro::Task<> removePeer(QString address);
    // Sends what waits for every target that is connected now.
    QCoro::Task<> processPendingEvents();
    void clearPendingSync();
    void dispose();

    // Returns without waiting for the peers.
    void broadcast(const PosNetworkEvent &event, const QString &excludeIp = {});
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
    void onEvent(const PosNetworkEvent &event, const QString &address);
    void onDuplicate(const PosNetworkEvent &event, const QString &address);
    void onPeersChanged(const QStringList &connected);
    void onHandshake(const DeviceHandshake &handshake, const QString &address);
    void onCaptainSwitch(const QString &address, const PosNetworkEvent &event);
    void onAck(const PosNetworkEvent &event, const QString &address);
    void reject(const QString &address, const QString &reason);
    void onRejected(const QString &address, const QString &reason);
    void internalRemovePeer(const QString &address);
    void sendOwnHandshake(const QString &address);
    void ack(const PosNetworkEvent &event, const QString &address);
    PosNetworkEvent snapshotFor(const DeviceHandshake &handshake) const;
    // A snapshot without the orders that this device changed and the main
    // device has not confirmed yet.
    PosNetworkEvent withoutOwnChanges(const PosNetworkEvent &snapshot);
    void deliver(const QString &target, const PosNetworkEvent &event);
    void enqueue(std::function<QCoro::Task<>()> step);
    QCoro::Task<> runChain();
    void enqueueApply(const PosNetworkEvent &event, std::function<void()> then);
    QCoro::Task<> apply(PosNetworkEvent event);
    void startReconnectTimer();
    void stopReconnectTimer();
    void setRow(const PeerInfo &row);
    void removeRows(const QString &address);
    void setPeerStatus(const QString &address, PeerStatus status, const QString &error);
    QString localIp() const { return m_service->localIp(); }

    // ---- stored peers and queue (pos_network_persistence.cpp) ----
    localdb::TypedBox<socketdb::PersistentPeer> peerBox() const;
    localdb::TypedBox<socketdb::PersistentNetworkEvent> queueBox() const;
    void openBoxes();
    void hydratePeersFromBox();
    // The enabled stored peers, in box order.
    QStringList persistedIps() const;
    void persistHandshake(const QString &address, const QString &deviceType, const QString &deviceName);
    void forgetPeer(const QString &address);
    void queueEvents(const QString &address, const QList<PosNetworkEvent> &events);
    void flushPendingForPeer(const QString &address);
    // Deletes, notifies, and logs a failure.
    void deleteQueued(const QList<localdb::BoxKey> &keys, const QString &address);
    // A confirmed order event leaves the queue.
    void dropConfirmed(const QString &address, const QString &eventId);
    void retargetPersistenceTo(const QString &address);
    // This device's order events queued for the main device.
    QList<PosNetworkEvent> queuedOrderEventsFor(const QString &address) const;

    PosNetworkService *m_service;
    localdb::LocalStore *m_store;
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
};

} // namespace netsync
