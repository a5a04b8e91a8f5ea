#pragma once

#include "ordering_module/network_sync/pos_network_event.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace netsync {

// Splits received bytes into text lines. A line past the limit is dropped
// whole, through its line feed, and the next one is read normally.
class PosLineReader {
public:
    static constexpr qsizetype kLineLimit = 8'388'608;
    // The lines complete so far, trimmed, blank ones left out.
    QList<QByteArray> feed(const QByteArray &bytes);

private:
    QByteArray m_buffer;
    bool m_discarding = false;
};

// What differs between the shop's network and a test on loopback.
struct PosNetworkOptions {
    quint16 port = 4568;
    QHostAddress listenAddress = QHostAddress(QHostAddress::AnyIPv4);
    // Source address of outgoing connections; null lets the system choose.
    QHostAddress outgoingAddress;
    // The machine's IPv4 addresses, link-local left out; null: the real ones.
    std::function<QList<QHostAddress>(bool withLoopback)> listAddresses;
    std::function<qint64()> nowMs;
    // This machine's LAN address; empty: the first listed one that is not
    // loopback.
    QString localIp;
    // A link to a peer that takes heartbeats (expectHeartbeats) says it is
    // alive this often; one of those, or one that never brought a byte,
    // that has said nothing for silenceLimit is dropped, as a cut that drops
    // packets without a reset never ends the connection by itself.
    std::chrono::milliseconds heartbeatInterval{5000};
    std::chrono::milliseconds silenceLimit{20000};

    // A service that has `ip` of the loopback network as its only address,
    // so several of them run side by side on one machine.
    static PosNetworkOptions onLoopback(const QString &ip, quint16 port);
};

// The TCP layer of terminal sync: the main device's server, one connection
// per remote address, line framing, de-duplication by event id, and the
// memory of sent order events that a lost link hands back.
class PosNetworkService : public QObject {
    Q_OBJECT

public:
    static constexpr int kSeenLimit = 5000;
    static constexpr int kRecentLimit = 2000;
    static constexpr qint64 kRecentWindowMs = 5000;
    static constexpr int kConnectTimeoutMs = 5000;

    explicit PosNetworkService(PosNetworkOptions options = {}, QObject *parent = nullptr);
    ~PosNetworkService() override;

    // The source id of events built here: the detected LAN address, else the
    // device id (or the one set).
    QString deviceId() const;
    void setDeviceId(const QString &id) { m_deviceId = id; }

    // Throws when binding fails three times.
    QCoro::Task<> startServer();
    QCoro::Task<> stopServer();
    // Throws on a connect failure or time-out.
    QCoro::Task<> connectTo(QString address);
    // Writes the event's line when it has one. Virtual so a test can make a
    // write fail.
    virtual bool sendTo(const QString &address, const PosNetworkEvent &event);
    // Without handing back the sent events.
    void disconnect(const QString &address);
    void markSeen(const QString &eventId);
    // The peer at `address` said it sends and reads heartbeats: it gets
    // them from now on, and its silence drops the link, even before its
    // first heartbeat came.
    void expectHeartbeats(const QString &address);
    // The peer confirmed an order event: it need not be handed back any more.
    void acknowledge(const QString &address, const QString &eventId);
    void loadLocalIp();

    QStringList connectedIps() const { return m_order; }
    QString localIp() const { return m_localIp; }
    bool isListening() const { return m_listening; }
    bool hasSeen(const QString &eventId) const { return m_seen.contains(eventId); }
    // Takes an event back out of the seen ones, so that its resend is handled
    // as new (its first apply failed).
    void forgetSeen(const QString &eventId);
    // Sent events still held for `address`, oldest first.
    QList<PosNetworkEvent> recentFor(const QString &address) const;

    // One received line (UTF-8); public so framing can be driven without a
    // socket. An order event read from a line in the form this program
    // writes keeps it (PosNetworkEvent::line), for a relay to pass on.
    void handleLine(const QByteArray &line, const QString &address);
    void handleLine(const QString &line, const QString &address) { handleLine(line.toUtf8(), address); }

    // Handed the event to keep.
    std::function<void(PosNetworkEvent &&, const QString &)> onEvent;
    std::function<void(const PosNetworkEvent &, const QString &)> onDuplicate;
    std::function<void(const QStringList &)> onPeersChanged;
    std::function<void(const QString &, const QList<PosNetworkEvent> &)> onRequeue;
    std::function<void(const QString &)> onLog;
    // What this device tells its peers with each heartbeat (an object), and
    // what a peer told: the heartbeat's payload and its address.
    std::function<jsonutil::Json()> heartbeatPayload;
    std::function<void(const QString &, const jsonutil::Json &)> onHeartbeat;

    static QString normalizeIp(const QString &text);

private:
    struct Peer;

    void log(const QString &text);
    QString findLocalIp() const;
    void loadOwnAddresses();
    QList<QHostAddress> addresses(bool withLoopback) const;
    void registerSocket(QTcpSocket *socket, const QString &address);
    void dropPeer(const std::shared_ptr<Peer> &peer, bool retire);
    void retire(Peer &peer);
    void remember(Peer &peer, const PosNetworkEvent &event, const QByteArray &line);
    void addSeen(const QString &eventId, bool *wasNew);
    qint64 now() const;
    // Each link hears a heartbeat; a silent one is dropped.
    void beat();

    PosNetworkOptions m_options;
    QTcpServer *m_server = nullptr;
    QHash<QString, std::shared_ptr<Peer>> m_peers;
    QStringList m_order;
    QSet<QString> m_seen;
    std::deque<QString> m_seenOrder;
    bool m_listening = false;
    QString m_localIp;
    QSet<QString> m_ownAddresses;
    QString m_deviceId;
    QTimer *m_heartbeat = nullptr;
};

}   // namespace netsync
