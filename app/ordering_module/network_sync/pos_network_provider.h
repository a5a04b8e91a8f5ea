#pragma once

#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>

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
class PosNetworkProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kLogLimit = 80;

    // Null: the process's service.
    explicit PosNetworkProvider(PosNetworkService *service = nullptr, QObject *parent = nullptr);

    // Host callbacks of the start-up wiring; a missing one does nothing.
    std::function<QCoro::Task<>(PosNetworkEvent)> onApplyEvent;
    std::function<QList<jsonutil::Json>()> readActiveOrders;
    std::function<QList<QStringList>()> readMergeGroups;
    std::function<QStringList()> readHeldTables;
    // The signed-in shop; null: the stored one.
    std::function<QString()> shopIdSource;

    QCoro::Task<> startServer();
    QCoro::Task<> stopServer();
    QCoro::Task<> useAsMainDevice();
    QCoro::Task<> connectToMainDevice(QString address);
    // One connect attempt to the main device (the reconnect timer's tick).
    QCoro::Task<> tickReconnect();

    // Returns without waiting for the peers.
    void broadcast(const PosNetworkEvent &event, const QString &excludeIp = {});
    // Not owned; none detaches.
    void setSink(PosEventSink *sink);
    // Relayed events waiting for an address that is not reachable now.
    int pendingEventCount() const;

    LanRole role() const { return m_role; }
    QString mainDeviceIp() const { return m_mainDeviceIp; }
    QList<PeerInfo> peers() const { return m_rows; }
    QStringList logLines() const { return m_log; }
    std::optional<QString> rejectionReason() const { return m_rejectionReason; }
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
    void reject(const QString &address, const QString &reason);
    void onRejected(const QString &address, const QString &reason);
    void sendOwnHandshake(const QString &address);
    PosNetworkEvent snapshotFor(const DeviceHandshake &handshake) const;
    void enqueue(std::function<QCoro::Task<>()> step);
    QCoro::Task<> runChain();
    void enqueueApply(const PosNetworkEvent &event, std::function<void()> then);
    void queueEvent(const QString &address, const PosNetworkEvent &event);
    void flushPending(const QString &address);
    void setRow(const PeerInfo &row);
    void setPeerStatus(const QString &address, PeerStatus status, const QString &error);
    QString localIp() const { return m_service->localIp(); }

    PosNetworkService *m_service;
    PosEventSink *m_sink = nullptr;
    bool m_terminalActive = false;
    bool m_starting = false;
    QList<PeerInfo> m_rows;
    QStringList m_log;
    QSet<QString> m_knownConnected;
    bool m_connecting = false;
    LanRole m_role = LanRole::main;
    QString m_mainDeviceIp;
    QHash<QString, DeviceHandshake> m_handshakes;
    std::optional<QString> m_rejectionReason;
    // Events per target address, in the order they were queued.
    QHash<QString, QList<PosNetworkEvent>> m_queue;
    // This device's order events not yet acknowledged by the main device:
    // a snapshot must not overwrite them.
    QList<PosNetworkEvent> m_unconfirmed;
    std::deque<std::function<QCoro::Task<>()>> m_chain;
    bool m_applying = false;
};

} // namespace netsync
