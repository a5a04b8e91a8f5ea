#pragma once

#include "ordering_module/network_sync/apply_chain.h"
#include "ordering_module/network_sync/event_answers.h"
#include "ordering_module/network_sync/event_relay.h"
#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/lan_status_board.h"
#include "ordering_module/network_sync/order_versions.h"
#include "ordering_module/network_sync/peer_links.h"
#include "ordering_module/network_sync/peer_outbox.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"
#include "ordering_module/network_sync/sync_snapshots.h"
#include "ordering_module/network_sync/synced_orders.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTimer;

namespace localdb {
class LocalStore;
}   // namespace localdb

namespace netsync {

// The terminal-sync state holder: runs the main device (accepts peers by
// handshake, applies, relays and acknowledges their changes, sends
// snapshots) or a terminal (keeps the link to the main device), and sends
// this device's changes. Received events are applied one after another.
// The peers it has accepted and the events they still have to receive are
// kept in the local store by its PeerOutbox.
class PosNetworkProvider : public QObject {
    Q_OBJECT

public:
    // Between two connect attempts of a terminal; tests shorten it.
    static std::chrono::milliseconds reconnectInterval;
    // Between two looks at the signed-in shop while a link waits for one.
    static std::chrono::milliseconds shopCheckInterval;

    using Applier = ApplyChain::Applier;

    // A null service: one of its own with the default options; a null
    // store: the process's.
    explicit PosNetworkProvider(PosNetworkService *service = nullptr, localdb::LocalStore *store = nullptr,
                                QObject *parent = nullptr);
    ~PosNetworkProvider() override;

    // The order side that applies received events and answers snapshots;
    // not owned. Set before load(): without it the engine does not start.
    void setSyncedOrders(SyncedOrders *orders);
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
    void clearPendingSync() { m_outbox.clear(); }
    void dispose();

    // Returns without waiting for the peers.
    void broadcast(PosNetworkEvent event, const QString &excludeIp = {});
    // Not owned; none detaches.
    void setSink(PosEventSink *sink) { m_relay.setSink(sink); }
    // How many sales, and for how much, this device holds that the back end
    // has not got: told to the peers with each heartbeat.
    void setUnsentSalesSource(std::function<std::pair<int, double>()> source) { m_unsentSales = std::move(source); }
    // The terminals that last told of sales the back end has not got, each
    // as "name (address): count".
    QStringList terminalsHoldingSales() const;
    // On a terminal: the main device has had the order (it sent it, or
    // confirmed a change of it) since this device started.
    bool mainKnowsOrder(const QString &orderId) const { return m_knownToMain.contains(orderId); }
    // On the main device: the terminals whose link was lost and that have
    // not come back.
    QStringList lostTerminals() const;
    // Events waiting in the stored queue, all targets together.
    int pendingEventCount() const { return m_outbox.pendingEventCount(); }

    LanRole role() const { return m_role; }
    bool hasChosenRole() const { return m_hasChosenRole; }
    bool isReady() const { return m_ready; }
    bool isStarting() const { return m_starting; }
    QString mainDeviceIp() const { return m_mainDeviceIp; }
    QList<PeerInfo> peers() const { return m_board.rows(); }
    QStringList logLines() const { return m_board.logLines(); }
    std::optional<QString> rejectionReason() const { return m_rejectionReason; }
    std::optional<QString> duplicateMainIp() const { return m_duplicateMainIp; }
    bool isConnectedToMain() const { return m_role != LanRole::main && m_links.isAccepted(m_mainDeviceIp); }
    // A terminal (its role chosen) whose link to the main device is down:
    // what it makes does not reach the other devices.
    bool isTerminalWithoutMain() const { return m_hasChosenRole && m_role != LanRole::main && !isConnectedToMain(); }
    bool isRunning() const;
    QString shopId() const;
    PosNetworkService &service() const { return *m_service; }
    // Whether every received event has been applied.
    bool isIdle() const { return m_chain.isIdle(); }

    // Its parts, each with its own job; the registry serves them.
    LanStatusBoard &board() { return m_board; }
    PeerLinks &links() { return m_links; }
    OrderVersions &orderVersions() { return m_orderVersions; }
    PeerOutbox &outbox() { return m_outbox; }
    EventRelay &relay() { return m_relay; }
    SyncSnapshots &snapshots() { return m_snapshots; }
    ApplyChain &applyChain() { return m_chain; }
    EventAnswers &answers() { return m_answers; }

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
    jsonutil::Json heartbeatPayload() const;
    void onHeartbeat(const QString &address, const jsonutil::Json &payload);
    void onCaptainSwitch(const QString &address, const PosNetworkEvent &event);
    void onAck(const PosNetworkEvent &event, const QString &address);
    // A peer will never take an event this device sent: it is recorded, and
    // what this device made on an out-of-date copy is kept as a new order.
    void onRefusal(const PosNetworkEvent &answer, const QString &address);
    void reject(const QString &address, const QString &reason);
    // The handshake can wait for a sign-in: the link stays up.
    void refuseUntilSignedIn(const QString &address);
    QCoro::Task<> retryMainDevice();
    // The main device's answer to a change it refuses, none when it takes
    // it (the event then carries its new version). Runs in the apply chain.
    std::optional<PosNetworkEvent> refusalOf(PosNetworkEvent &event);
    // The change of a terminal that only added tickets to an order whose
    // tickets only moved on here, joined with this device's copy (`answer`,
    // the refusal's copy) as a change on the current version; none when
    // the two cannot be joined.
    std::optional<PosNetworkEvent> joinedChange(const PosNetworkEvent &event, const PosNetworkEvent &answer) const;
    void onRejected(const QString &address, QString reason);
    // The user's removal also drops what waits for the peer; a removal the
    // peer asked for keeps it for when it is accepted again.
    void internalRemovePeer(const QString &address, bool dropQueue = false);
    void sendOwnHandshake(const QString &address);
    void startReconnectTimer();
    void stopReconnectTimer();
    void setPeerStatus(const QString &address, PeerStatus status, const QString &error);
    QString localIp() const { return m_service->localIp(); }
    // The stored peers not shown yet join the screen's rows.
    void showStoredPeers();

    std::unique_ptr<PosNetworkService> m_ownService;
    PosNetworkService *m_service;
    localdb::LocalStore *m_store;
    LanStatusBoard m_board;
    PeerLinks m_links;
    OrderVersions m_orderVersions;
    PeerOutbox m_outbox;
    EventRelay m_relay;
    SyncSnapshots m_snapshots;
    ApplyChain m_chain;
    EventAnswers m_answers;
    SyncedOrders *m_orders = nullptr;
    bool m_starting = false;
    bool m_terminalActive = false;
    bool m_ready = false;
    QTimer *m_reconnectTimer = nullptr;
    QTimer *m_shopTimer = nullptr;
    LanRole m_role = LanRole::main;
    bool m_hasChosenRole = false;
    QString m_mainDeviceIp;
    std::optional<QString> m_rejectionReason;
    std::optional<QString> m_duplicateMainIp;
    QString m_probeIp;
    QString m_lastShop;
    struct UnsentAtPeer {
        QString deviceName;
        int sales = 0;
        double amount = 0;
    };
    QHash<QString, UnsentAtPeer> m_peerUnsent;
    QSet<QString> m_lostPeers;
    QSet<QString> m_knownToMain;
    std::function<std::pair<int, double>()> m_unsentSales;
};

}   // namespace netsync
