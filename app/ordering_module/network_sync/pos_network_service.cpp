/*
 * Carries JSON events between devices over TCP, one line per message and one link per address.
 * Accepted and outgoing connections both end in registerSocket, which wires a socket to a Peer;
 * its bytes pass through PosLineReader into handleLine, which sorts out heartbeats, malformed
 * lines and repeats before onEvent. Sent events that are relayed stay in the Peer until they are
 * acknowledged, age out or are pushed out, and a lost link hands them back through onRequeue.
 * Callbacks can change the peer list while it is in use, so code that continues after one checks
 * again that its Peer is still the current link.
 */
#include "ordering_module/network_sync/pos_network_service.h"

#include <algorithm>
#include <optional>

#include "core/prefs/app_pref.h"
#include "core/utils/signal_wait.h"

#include <QDateTime>
#include <QDebug>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QCoro/QCoroTimer>

#ifdef _WIN32
#include <winsock2.h>
#include <mstcpip.h>
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace netsync {

namespace {

// A sent event kept for a lost link: its line, read again only then.
struct SentEvent {
    // Time of sending by now(), the wall clock or the one from the options; remember() ages table
    // events by it. The silence check uses the steady clock instead, so the two must not be
    // compared.
    qint64 atMs = 0;
    QString eventId;
    PosEventAction action = PosEventAction::upsertOrder;
    QByteArray line;

    // The line was written from an event and reads back as it; none when
    // that event was not one a peer reads either.
    std::optional<PosNetworkEvent> event() const
    {
        // Rebuilds the event from its stored text. An event that needs an acknowledgement also
        // gets the exact bytes back, as handleLine does for a received one; the others carry only
        // their parsed fields.
        std::optional<jsonutil::Json> map = jsonutil::parse(line);
        if (!map || !map->is_object())
            return std::nullopt;
        try {
            PosNetworkEvent out = PosNetworkEvent::fromJson(std::move(*map));
            if (PosEventActionX::needsAck(out.action))
                out.line.bytes = line;
            return out;
        } catch (const PosEventFormatError &) {
            // Not an event a peer reads: nothing to hand back.
            return std::nullopt;
        }
    }
};

// Keeps the order of sending. An entry that does not read back as an event is skipped, so the
// result can be shorter than the input.
void appendEvents(QList<PosNetworkEvent> &out, const std::deque<SentEvent> &sent)
{
    for (const SentEvent &one : sent) {
        if (std::optional<PosNetworkEvent> event = one.event())
            out.append(std::move(*event));
    }
}

// Only differences between two of these values mean anything. Setting the system clock does not
// move them, so a time correction cannot make a live link look silent.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The line that keeps a link known to be alive; it is not an event.
constexpr char kHeartbeatKey[] = "heartbeat";

}   // namespace

// State of one link. The peer list owns it, and the socket handlers hold only weak pointers. A
// null socket marks a Peer whose link has ended, even while someone still holds the struct.
struct PosNetworkService::Peer {
    QTcpSocket *socket = nullptr;
    QString ip;
    // When this link last brought a byte (the steady clock).
    qint64 lastHeardMs = steadyMs();
    // The peer sends heartbeats (it said so, or one came): only then does
    // its silence mean a cut (a captain's device may not send any). A link that never brought a byte
    // is dead from the start (a connection through a cable pulled since).
    bool beats = false;
    // Set by the first bytes read. Until then silence counts against the link even if beats is
    // false; afterwards only beats decides.
    bool heard = false;
    PosLineReader reader;
    // Oldest first. recentIds holds the same event ids for quick lookup, so each change to one
    // must be made to the other.
    std::deque<SentEvent> recentSent;
    QSet<QString> recentIds;

    // Empties both containers as it reads, so events of one link are handed back at most once,
    // even if the link is retired again.
    QList<PosNetworkEvent> takeRecent()
    {
        QList<PosNetworkEvent> out;
        appendEvents(out, recentSent);
        recentSent.clear();
        recentIds.clear();
        return out;
    }
};

namespace {

// The system's default waits two hours before probing an idle link; a
// pulled cable should show within half a minute.
void tuneKeepAlive(QTcpSocket *socket)
{
    // Turns probing on; the platform branches below only shorten its timing. They need the native
    // descriptor, which exists only once the socket is open.
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const qintptr fd = socket->socketDescriptor();
    if (fd < 0)
        return;
#ifdef _WIN32
    // Fields are on/off, idle time and probe interval, the times in milliseconds: the first probe
    // after 10 s of quiet, then one every 5 s.
    tcp_keepalive values{1, 10000, 5000};
    DWORD returned = 0;
    WSAIoctl(SOCKET(fd), SIO_KEEPALIVE_VALS, &values, sizeof(values), nullptr, 0, &returned, nullptr, nullptr);
#elif defined(TCP_KEEPIDLE)
    // In seconds: 10 idle plus 3 probes 5 apart, so a dead link shows after about 10 + 3 * 5 = 25
    // s.
    const int idle = 10, interval = 5, count = 3;
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
    setsockopt(int(fd), IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof(count));
#endif
}

// Signals are disconnected first because abort() can emit disconnected, which would run the drop
// handlers again for a link already being torn down. Deletion is deferred since this often runs
// inside a signal of the same socket.
void destroySocket(QTcpSocket *socket)
{
    if (!socket)
        return;
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

}   // namespace

// Returns the complete lines and keeps an unfinished tail for the next call. Feeding "ab\ncd"
// returns "ab" and buffers "cd"; a later "e\n" then returns "cde". Lines are split on the raw
// byte, so a character cut between two reads is whole again before parsing.
QList<QByteArray> PosLineReader::feed(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    // The bound includes size(): after input ending in a line feed, one last pass finds no further
    // feed, appends nothing and leaves the loop.
    while (pos <= bytes.size()) {
        const qsizetype feedAt = bytes.indexOf('\n', pos);
        const qsizetype end = feedAt < 0 ? bytes.size() : feedAt;
        if (!m_discarding) {
            // Checked before appending, so the buffer never exceeds kLineLimit however long a peer
            // sends without a line feed. The rest of that line is skipped, across calls if need
            // be.
            if (m_buffer.size() + (end - pos) > kLineLimit) {
                m_buffer.clear();
                m_discarding = true;
            } else {
                m_buffer.append(bytes.constData() + pos, end - pos);
            }
        }
        if (feedAt < 0)
            break;
        if (!m_discarding) {
            // Trimming also removes a carriage return before the line feed, and blank lines are
            // not reported.
            QByteArray line = m_buffer.trimmed();
            if (!line.isEmpty())
                lines.append(std::move(line));
        }
        // A line feed ends both a normal and an overlong line, so reading resumes with the very
        // next one.
        m_buffer.clear();
        m_discarding = false;
        pos = feedAt + 1;
    }
    return lines;
}

// Listening, outgoing connections and the address list all use the one given ip. Peers are keyed
// by source address without port, so services on different loopback addresses can share a port and
// still tell each other apart.
PosNetworkOptions PosNetworkOptions::onLoopback(const QString &ip, quint16 port)
{
    PosNetworkOptions options;
    options.port = port;
    options.listenAddress = QHostAddress(ip);
    options.outgoingAddress = QHostAddress(ip);
    options.listAddresses = [ip](bool) { return QList<QHostAddress>{QHostAddress(ip)}; };
    options.localIp = ip;
    return options;
}

// The timer is only prepared here; registerSocket starts it with the first peer and beat() stops
// it once none is left.
PosNetworkService::PosNetworkService(PosNetworkOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_heartbeat = new QTimer(this);
    m_heartbeat->setInterval(m_options.heartbeatInterval);
    connect(m_heartbeat, &QTimer::timeout, this, &PosNetworkService::beat);
}

// One heartbeat round: builds a single line for all peers, sends it to those that read heartbeats
// and collects those silent too long. The payload is asked for once per round, and anything but an
// object is sent as an empty object.
void PosNetworkService::beat()
{
    if (m_peers.isEmpty()) {
        m_heartbeat->stop();
        return;
    }
    const qint64 at = steadyMs();
    const qint64 limit = m_options.silenceLimit.count();
    jsonutil::Json payload = heartbeatPayload ? heartbeatPayload() : jsonutil::Json::object();
    if (!payload.is_object())
        payload = jsonutil::Json::object();
    jsonutil::Json map = jsonutil::Json::object();
    map[kHeartbeatKey] = std::move(payload);
    QByteArray line = QByteArray::fromStdString(map.dump());
    line.append('\n');
    // Dropping a peer changes the list: the silent ones are found first.
    QList<std::shared_ptr<Peer>> silent;
    for (const std::shared_ptr<Peer> &peer : std::as_const(m_peers)) {
        // The limit itself is still allowed: with a limit of 15000 ms, a gap of 15000 keeps the
        // link and 15001 drops it. A peer that has sent bytes but never a heartbeat is not judged
        // here, however quiet it is.
        if ((peer->beats || !peer->heard) && at - peer->lastHeardMs > limit)
            silent.append(peer);
        // Only to a peer that reads them: another program's device (a
        // captain's) never hears a line that is not one of its events.
        else if (peer->socket && peer->beats)
            peer->socket->write(line);
    }
    for (const std::shared_ptr<Peer> &peer : silent) {
        // Dropping an earlier peer runs callbacks that may have removed or replaced this one.
        // Comparing the pointer, not just the address, keeps a fresh link at the same address from
        // being dropped.
        if (m_peers.value(peer->ip) != peer)
            continue;
        log(QStringLiteral("Peer silent for %1 s, link dropped: ").arg((at - peer->lastHeardMs) / 1000) + peer->ip);
        dropPeer(peer, true);
    }
}

// Only closes the sockets. Neither onRequeue nor onPeersChanged runs, so unconfirmed events are
// not handed back from here; stopServer() does that.
PosNetworkService::~PosNetworkService()
{
    for (const std::shared_ptr<Peer> &peer : std::as_const(m_peers))
        destroySocket(peer->socket);
}

// An explicitly set id wins, then the local address, and the id from the preferences serves only
// while no local address has been loaded.
QString PosNetworkService::deviceId() const
{
    if (!m_deviceId.isEmpty())
        return m_deviceId;
    return m_localIp.isEmpty() ? AppPref::getDeviceId() : m_localIp;
}

qint64 PosNetworkService::now() const
{
    return m_options.nowMs ? m_options.nowMs() : QDateTime::currentMSecsSinceEpoch();
}

void PosNetworkService::log(const QString &text)
{
    qDebug().noquote() << "[PosNetwork] " + text;
    if (onLog)
        onLog(text);
}

// A list function in the options replaces the system lookup completely, filters included.
// Otherwise only IPv4 addresses that are not link-local are returned.
QList<QHostAddress> PosNetworkService::addresses(bool withLoopback) const
{
    if (m_options.listAddresses)
        return m_options.listAddresses(withLoopback);
    QList<QHostAddress> out;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLinkLocal())
            continue;
        if (address.isLoopback() && !withLoopback)
            continue;
        out.append(address);
    }
    return out;
}

QString PosNetworkService::findLocalIp() const
{
    if (!m_options.localIp.isEmpty())
        return m_options.localIp;
    for (const QHostAddress &address : addresses(false)) {
        if (!address.isLoopback())
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

void PosNetworkService::loadOwnAddresses()
{
    QSet<QString> own;
    for (const QHostAddress &address : addresses(true))
        own.insert(address.toString());
    m_ownAddresses = own;
}

void PosNetworkService::loadLocalIp()
{
    m_localIp = findLocalIp();
    loadOwnAddresses();
}

QString PosNetworkService::normalizeIp(const QString &text)
{
    if (text.toLower().startsWith(QLatin1String("::ffff:")))
        return text.mid(7);
    return text;
}

// Does nothing when already listening. After failing to bind it throws to the awaiting caller, and
// m_listening stays false, so a later call can try again.
QCoro::Task<> PosNetworkService::startServer()
{
    if (m_listening)
        co_return;
    loadLocalIp();
    log(QStringLiteral("Local IP detected: ") + m_localIp);
    auto *server = new QTcpServer(this);
    QString lastError;
    bool bound = false;
    // Up to three attempts with 250 ms after each failure, the last included, so a failed start
    // takes about 750 ms. The waits are awaited and do not block the event loop.
    for (int attempt = 0; attempt < 3 && !bound; ++attempt) {
        bound = server->listen(m_options.listenAddress, m_options.port);
        if (!bound) {
            lastError = server->errorString();
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(250);
            co_await timer;
        }
    }
    if (!bound) {
        server->deleteLater();
        log(QStringLiteral("Bind failed after retries: ") + lastError);
        throw std::runtime_error(lastError.isEmpty() ? "ServerSocket.bind failed" : lastError.toStdString());
    }
    m_server = server;
    m_listening = true;
    log(QStringLiteral("TCP server listening on port ") + QString::number(m_options.port));
    connect(server, &QTcpServer::newConnection, this, [this, server] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = server->nextPendingConnection())
            registerSocket(socket, normalizeIp(socket->peerAddress().toString()));
    });
    connect(server, &QTcpServer::acceptError, this, [this, server](QAbstractSocket::SocketError) {
        log(QStringLiteral("Server error: ") + server->errorString());
    });
}

// Also closes links this device opened itself. Each Peer's unconfirmed events are handed back, and
// onPeersChanged runs once at the end with an empty list.
QCoro::Task<> PosNetworkService::stopServer()
{
    m_listening = false;
    // The members are emptied before any callback runs, so onRequeue already finds no peers and a
    // send from inside it returns false.
    const QHash<QString, std::shared_ptr<Peer>> peers = std::exchange(m_peers, {});
    const QStringList order = std::exchange(m_order, {});
    for (const QString &address : order) {
        const std::shared_ptr<Peer> &peer = peers[address];
        destroySocket(peer->socket);
        peer->socket = nullptr;
        retire(*peer);
    }
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
        log(QStringLiteral("Server socket closed"));
    }
    if (onPeersChanged)
        onPeersChanged({});
    co_return;
}

// Returns quietly when the address is already linked or is this device's own, and throws with the
// socket's error text when no connection comes about.
QCoro::Task<> PosNetworkService::connectTo(QString address)
{
    address = normalizeIp(address);
    if (m_ownAddresses.isEmpty())
        loadOwnAddresses();
    if (m_peers.contains(address) || address == m_localIp || m_ownAddresses.contains(address))
        co_return;
    auto *socket = new QTcpSocket(this);
    // The other side keys the link by the source address it sees, so the outgoing address must be
    // fixed before connecting.
    if (!m_options.outgoingAddress.isNull())
        socket->bind(m_options.outgoingAddress);
    socket->connectToHost(QHostAddress(address), m_options.port);
    // Settles on connected, or on unconnected after an error.
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + kConnectTimeoutMs;
    while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState) {
        // The remaining time is worked out anew on each pass, so the several state changes of one
        // connect share a single limit rather than each getting a full one.
        const qint64 left = deadline - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0)
            break;
        if (!co_await waitForSignal(socket, &QAbstractSocket::stateChanged, std::chrono::milliseconds(left)))
            break;
    }
    const bool connected = socket->state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        // An unknown error here is the socket's initial value: nothing failed, the time simply ran
        // out.
        const QString error = socket->error() == QAbstractSocket::UnknownSocketError
                                  ? QStringLiteral("Connection timed out")
                                  : socket->errorString();
        destroySocket(socket);
        throw std::runtime_error(error.toStdString());
    }
    // Another connection for this address may have arrived meanwhile.
    registerSocket(socket, address);
    log(QStringLiteral("Connected to ") + address);
}

// Makes the socket the one link of its address; the newest connection wins. A returning device
// thus replaces a link that died unnoticed, and moves to the end of m_order.
void PosNetworkService::registerSocket(QTcpSocket *socket, const QString &address)
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A pulled cable is noticed without waiting for the next write.
    tuneKeepAlive(socket);
    std::shared_ptr<Peer> old = m_peers.take(address);
    m_order.removeAll(address);
    auto peer = std::make_shared<Peer>();
    peer->socket = socket;
    peer->ip = address;
    m_peers.insert(address, peer);
    m_order.append(address);
    // The old link is retired only after the new one is in the list, so events handed back through
    // onRequeue can already go out over the new link.
    if (old) {
        destroySocket(old->socket);
        old->socket = nullptr;
        retire(*old);
    }
    if (onPeersChanged)
        onPeersChanged(m_order);
    log(QStringLiteral("Peer registered: ") + address);
    // A running timer is left alone, because starting it again would begin its interval anew and
    // put off the next beat for the other peers.
    if (!m_heartbeat->isActive())
        m_heartbeat->start();

    // A weak pointer lets the Peer go when its link is dropped, and keeps a late signal from
    // acting on a link that has ended.
    const std::weak_ptr<Peer> weak = peer;
    connect(socket, &QTcpSocket::readyRead, this, [this, weak, address] {
        const std::shared_ptr<Peer> self = weak.lock();
        if (!self || !self->socket)
            return;
        // Any bytes count as a sign of life, even part of a line or one that later fails to parse.
        self->lastHeardMs = steadyMs();
        self->heard = true;
        for (const QByteArray &line : self->reader.feed(self->socket->readAll())) {
            handleLine(line, address);
            // Handling a line can drop or replace this link through a callback. The remaining
            // lines of the batch are then left unread.
            if (!weak.lock() || !self->socket)
                return;
        }
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, weak, address](QAbstractSocket::SocketError error) {
        const std::shared_ptr<Peer> self = weak.lock();
        if (!self)
            return;
        if (error == QAbstractSocket::RemoteHostClosedError) {
            // The address may already belong to a newer connection, which an error on the old
            // socket must not take down.
            if (m_peers.value(address) == self) {
                dropPeer(self, true);
                log(QStringLiteral("Peer gone: ") + address);
            }
            return;
        }
        log(QStringLiteral("Socket error ") + address + QStringLiteral(": ")
            + (self->socket ? self->socket->errorString() : QString()));
        if (m_peers.value(address) == self)
            dropPeer(self, true);
    });
    // Covers an end of the link that no error handler dealt with. If one did, the Peer is already
    // out of the list and nothing is done twice.
    connect(socket, &QTcpSocket::disconnected, this, [this, weak, address] {
        const std::shared_ptr<Peer> self = weak.lock();
        if (self && m_peers.value(address) == self) {
            dropPeer(self, true);
            log(QStringLiteral("Peer gone: ") + address);
        }
    });
    // Bytes that came with the connection itself.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
}

// The Peer leaves the list before any callback runs. With retireIt its unconfirmed events go to
// onRequeue first and onPeersChanged follows; without it they are discarded along with the Peer.
void PosNetworkService::dropPeer(const std::shared_ptr<Peer> &peer, bool retireIt)
{
    m_peers.remove(peer->ip);
    m_order.removeAll(peer->ip);
    destroySocket(peer->socket);
    peer->socket = nullptr;
    if (retireIt)
        retire(*peer);
    if (onPeersChanged)
        onPeersChanged(m_order);
}

void PosNetworkService::retire(Peer &peer)
{
    const QList<PosNetworkEvent> events = peer.takeRecent();
    if (events.isEmpty())
        return;
    log(QStringLiteral("Re-queueing ") + QString::number(events.size()) + QStringLiteral(" unconfirmed events for ")
        + peer.ip);
    if (onRequeue)
        onRequeue(peer.ip, events);
}

// Remembers the last kSeenLimit ids, dropping the oldest first. A repeat does not move an id to
// the back, so its place depends on when it was first seen.
void PosNetworkService::addSeen(const QString &eventId, bool *wasNew)
{
    const bool fresh = !m_seen.contains(eventId);
    if (fresh) {
        m_seen.insert(eventId);
        m_seenOrder.push_back(eventId);
        while (int(m_seenOrder.size()) > kSeenLimit) {
            m_seen.remove(m_seenOrder.front());
            m_seenOrder.pop_front();
        }
    }
    if (wasNew)
        *wasNew = fresh;
}

// Afterwards an event with this id counts as new again and reaches onEvent instead of onDuplicate.
void PosNetworkService::forgetSeen(const QString &eventId)
{
    if (!m_seen.remove(eventId))
        return;
    const auto found = std::find(m_seenOrder.begin(), m_seenOrder.end(), eventId);
    if (found != m_seenOrder.end())
        m_seenOrder.erase(found);
}

// From now on the peer is sent heartbeats and its silence can end the link. Has no effect without
// a current link, and must be repeated for a new one, since the flag belongs to the Peer.
void PosNetworkService::expectHeartbeats(const QString &address)
{
    if (const std::shared_ptr<Peer> peer = m_peers.value(address))
        peer->beats = true;
}

// Makes a later arrival of this id go to onDuplicate, without any event having been received.
void PosNetworkService::markSeen(const QString &eventId)
{
    addSeen(eventId, nullptr);
}

void PosNetworkService::handleLine(const QByteArray &line, const QString &address)
{
    PosNetworkEvent event;
    // A malformed line from a peer is dropped and logged; the connection and
    // the lines after it are kept.
    try {
        QString error;
        std::optional<jsonutil::Json> map = jsonutil::parse(line, &error);
        // Bytes that are not UTF-8 are read as text with them replaced, as
        // they always were; such a line is not passed on as it came.
        bool replaced = false;
        if (!map && !line.isValidUtf8()) {
            map = jsonutil::parse(QString::fromUtf8(line), &error);
            replaced = true;
        }
        if (!map)
            throw std::runtime_error(error.toStdString());
        if (!map->is_object())
            throw std::runtime_error("not an object");
        // Heartbeats are taken out before event parsing, so they need no event id and do not use
        // up room among the seen ids. Receiving one also shows that the peer can read them.
        if (const auto beat = map->find(kHeartbeatKey); beat != map->end()) {
            if (const std::shared_ptr<Peer> peer = m_peers.value(address))
                peer->beats = true;
            if (onHeartbeat)
                onHeartbeat(address, beat->is_object() ? *beat : jsonutil::Json::object());
            return;
        }
        // Tested before the map is moved into fromJson. The received bytes are kept only if they
        // were valid UTF-8, have the wire form and belong to an event that needs an
        // acknowledgement.
        const bool wireForm = !replaced && PosNetworkEvent::isWireForm(*map);
        event = PosNetworkEvent::fromJson(std::move(*map));
        if (wireForm && PosEventActionX::needsAck(event.action))
            event.line.bytes = line;
    } catch (const std::exception &failure) {
        log(QStringLiteral("Parse error from ") + address + QStringLiteral(": ")
            + QString::fromStdString(failure.what()));
        return;
    }
    bool fresh = false;
    // The id is recorded before onEvent runs, so a resend arriving while the event is still being
    // processed is already a duplicate.
    addSeen(event.eventId, &fresh);
    if (!fresh) {
        if (onDuplicate)
            onDuplicate(event, address);
        return;
    }
    log(QLatin1Char('[') + posEventActionName(event.action) + QStringLiteral("] from ") + address);
    if (onEvent)
        onEvent(std::move(event), address);
}

// True means the socket took the bytes, not that the peer has them; that is known only from its
// acknowledgement. On false this event was not remembered, so onRequeue does not bring it back and
// the caller must still hold it.
bool PosNetworkService::sendTo(const QString &address, const PosNetworkEvent &event)
{
    const std::shared_ptr<Peer> peer = m_peers.value(address);
    if (!peer || !peer->socket)
        return false;
    const QByteArray line = event.wireLine();
    // The line and its line feed, not joined into a copy first.
    const qint64 written = peer->socket->write(line);
    // After a partial write the peer would join the next event to the broken line, so the whole
    // link is dropped.
    if (written != line.size() || peer->socket->write("\n", 1) != 1) {
        log(QStringLiteral("Write to ") + address + QStringLiteral(" failed: ") + peer->socket->errorString());
        dropPeer(peer, true);
        return false;
    }
    remember(*peer, event, line);
    return true;
}

void PosNetworkService::remember(Peer &peer, const PosNetworkEvent &event, const QByteArray &line)
{
    // Events that are not relayed are not kept for a lost link, and sending the same id again adds
    // no second entry.
    if (!PosEventActionX::shouldRelay(event.action) || peer.recentIds.contains(event.eventId))
        return;
    const qint64 at = now();
    peer.recentSent.push_back(SentEvent{at, event.eventId, event.action, line});
    peer.recentIds.insert(event.eventId);
    // Table events age out; order events leave on their acknowledgement.
    for (auto it = peer.recentSent.begin(); it != peer.recentSent.end();) {
        if (!PosEventActionX::needsAck(it->action) && it->atMs < at - kRecentWindowMs) {
            peer.recentIds.remove(it->eventId);
            it = peer.recentSent.erase(it);
        } else {
            ++it;
        }
    }
    // The cap takes the oldest entries whatever their action, so even an order event still waiting
    // for its acknowledgement can leave here.
    while (int(peer.recentSent.size()) > kRecentLimit) {
        log(QStringLiteral("Unconfirmed event dropped for ") + peer.ip + QStringLiteral(": ")
            + peer.recentSent.front().eventId);
        peer.recentIds.remove(peer.recentSent.front().eventId);
        peer.recentSent.pop_front();
    }
}

// Affects only this peer's list; other peers confirm the same event for themselves. An unknown or
// repeated acknowledgement stops at the id lookup.
void PosNetworkService::acknowledge(const QString &address, const QString &eventId)
{
    const std::shared_ptr<Peer> peer = m_peers.value(address);
    if (!peer || !peer->recentIds.remove(eventId))
        return;
    for (auto it = peer->recentSent.begin(); it != peer->recentSent.end(); ++it) {
        if (it->eventId == eventId) {
            peer->recentSent.erase(it);
            break;
        }
    }
}

// A copy for looking at: unlike takeRecent() it leaves the events waiting for their
// acknowledgement.
QList<PosNetworkEvent> PosNetworkService::recentFor(const QString &address) const
{
    QList<PosNetworkEvent> out;
    if (const std::shared_ptr<Peer> peer = m_peers.value(address)) {
        appendEvents(out, peer->recentSent);
    }
    return out;
}

// A deliberate end of the link, so unconfirmed events are not handed back through onRequeue.
// onPeersChanged runs even when there was no link, so the caller's view is refreshed either way.
void PosNetworkService::disconnect(const QString &address)
{
    if (const std::shared_ptr<Peer> peer = m_peers.value(address))
        dropPeer(peer, false);
    else if (onPeersChanged)
        onPeersChanged(m_order);
    log(QStringLiteral("Disconnected ") + address);
}

}   // namespace netsync
