/*
 * Runs one Socket.IO session over a websocket as a state machine around m_state. open() starts a
 * transport, and its text frames pass through onFrame(), onEnginePacket() and onSocketPacket()
 * until dispatch() calls the handlers. The session counts as connected only once the server has
 * answered the namespace CONNECT, which itself follows the Engine.IO handshake. Failures and
 * losses meet in onTransportLost(), which drops the socket, tells the listeners and plans the next
 * attempt; close() goes round it, so nothing is retried.
 */
#include "core/socket/socket_io_client.h"

#include "core/utils/text_form.h"

#include <QDebug>
#include <QUrlQuery>
#include <QWebSocket>

#include <exception>

namespace socketio {

SocketIoClient::SocketIoClient(QUrl address, SocketOptions options, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_options(std::move(options))
{
    const QString path = m_address.path();
    m_nsp = path.isEmpty() ? QStringLiteral("/") : path;
    m_reconnectTimer.setSingleShot(true);
    m_pingWatchdog.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    // The state is checked because only a client still waiting for its next attempt may start one
    // from this timer.
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_state == State::Reconnecting)
            startTransport();
    });
    QObject::connect(&m_pingWatchdog, &QTimer::timeout, this,
                     [this] { onTransportLost(QStringLiteral("ping timeout")); });
    QObject::connect(&m_connectTimer, &QTimer::timeout, this, [this] { onTransportLost(QStringLiteral("timeout")); });
}

SocketIoClient::~SocketIoClient()
{
    // No slot may be called by a client that is being destroyed.
    blockSignals(true);
    if (m_socket && m_state == State::Connected)
        send(encodeDisconnect(m_nsp));
    dropTransport();
}

QUrl SocketIoClient::transportUrl() const
{
    QUrl url = m_address;
    const QString scheme = m_address.scheme();
    url.setScheme(scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? QStringLiteral("wss")
                                                                                     : QStringLiteral("ws"));
    url.setPath(m_options.path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    // The items are taken in encoded form, so an escape such as %26 inside a value stays an escape
    // and does not split the query.
    const auto own = QUrlQuery(m_address).queryItems(QUrl::FullyEncoded);
    for (const auto &[name, value] : own)
        query.addQueryItem(name, value);
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

// With the default options 0 failed attempts give 5000 ms, and 1 or more give 10000 ms. The loop
// ends once the maximum is reached, so a high count cannot overflow the doubling; the final min
// also caps a first delay set above the maximum.
std::chrono::milliseconds SocketIoClient::reconnectDelay(int attempts) const
{
    auto delay = m_options.reconnectionDelay;
    for (int i = 0; i < attempts && delay < m_options.reconnectionDelayMax; ++i)
        delay *= 2;
    return std::min(delay, m_options.reconnectionDelayMax);
}

void SocketIoClient::open()
{
    if (isActive())
        return;
    m_attempts = 0;
    startTransport();
}

void SocketIoClient::close()
{
    // Read before the state changes: disconnected() is only emitted for a session that was up, not
    // for an attempt or a wait that is cut short.
    const bool wasConnected = m_state == State::Connected;
    m_reconnectTimer.stop();
    if (wasConnected)
        send(encodeDisconnect(m_nsp));
    dropTransport();
    // Set before the signal, so that a slot calling open() finds the client inactive and can start
    // it again.
    m_state = State::Closed;
    if (wasConnected)
        emit disconnected(QStringLiteral("io client disconnect"));
}

// Handlers of the same event add up and run in the order they were attached. An empty function is
// ignored, since calling it would throw.
void SocketIoClient::on(const QString &event, Handler handler)
{
    if (handler)
        m_handlers.emplace_back(event, std::move(handler));
}

bool SocketIoClient::emitEvent(const QString &event, const Json &args)
{
    // Events are not queued: what is emitted before the server's CONNECT reply or during an outage
    // is lost, and the caller learns it from the result.
    if (m_state != State::Connected) {
        qDebug().noquote() << "socket.io: not connected; event" << event << "not sent";
        return false;
    }
    send(encodeEvent(m_nsp, event, args));
    return true;
}

void SocketIoClient::startTransport()
{
    dropTransport();
    m_state = State::Opening;
    // Each transport has its own handshake; left true, the new server's open packet would be
    // dropped.
    m_handshakeDone = false;
    m_socket = std::make_unique<QWebSocket>();
    QWebSocket *socket = m_socket.get();
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &SocketIoClient::onFrame);
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this,
                     [] { qWarning() << "socket.io: dropped a binary frame (not supported)"; });
    QObject::connect(socket, &QWebSocket::disconnected, this,
                     [this] { onTransportLost(QStringLiteral("transport close")); });
    // A broken socket may report both an error and a disconnect. The first report detaches the
    // socket and leaves the live states, so the loss is handled once.
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         onTransportLost(QStringLiteral("transport error: ") + socket->errorString());
                     });
    // This limit covers the whole way to the CONNECT reply, not just the opening of the websocket.
    m_connectTimer.start(m_options.connectTimeout);
    socket->open(transportUrl());
}

void SocketIoClient::dropTransport()
{
    m_pingWatchdog.stop();
    m_connectTimer.stop();
    if (!m_socket)
        return;
    // The order matters: the slots are detached before abort(), whose disconnected signal would
    // otherwise come back into onTransportLost(). Deletion waits for the event loop because the
    // socket may be the sender of the signal now being handled.
    QWebSocket *socket = m_socket.release();
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void SocketIoClient::send(const QString &frame)
{
    if (m_socket)
        m_socket->sendTextMessage(frame);
}

void SocketIoClient::onFrame(const QString &frame)
{
    if (frame.size() > m_options.maxFrameChars) {
        qWarning().noquote() << QStringLiteral("socket.io: dropped a frame of %1 characters (over %2)")
                                    .arg(frame.size())
                                    .arg(m_options.maxFrameChars);
        return;
    }
    const Parsed<EnginePacket> packet = parseEnginePacket(frame);
    if (!packet) {
        qWarning().noquote() << "socket.io: dropped a malformed frame:" << packet.error;
        return;
    }
    onEnginePacket(*packet.value);
}

void SocketIoClient::onEnginePacket(const EnginePacket &packet)
{
    switch (packet.type) {
    case EngineType::Open: {
        if (m_handshakeDone) {
            qWarning() << "socket.io: dropped an open packet after the handshake";
            return;
        }
        const Parsed<Handshake> handshake = parseHandshake(packet.payload);
        if (!handshake) {
            qWarning().noquote() << "socket.io: bad handshake:" << handshake.error;
            onTransportLost(QStringLiteral("bad handshake"));
            return;
        }
        m_handshakeDone = true;
        // The server pings once per interval, so silence for interval plus timeout means the link
        // is dead: 25000 + 20000 gives 45000 ms. Each ping restarts the watchdog with this value.
        m_pingDeadline = handshake.value->pingInterval + handshake.value->pingTimeout;
        m_pingWatchdog.start(m_pingDeadline);
        send(encodeConnect(m_nsp));
        return;
    }
    case EngineType::Ping:
        send(encodePong());
        ++m_pingsAnswered;
        m_pingWatchdog.start(m_pingDeadline);
        return;
    case EngineType::Close:
        onTransportLost(QStringLiteral("transport close"));
        return;
    case EngineType::Message: {
        // A malformed packet costs only itself; the connection stays up.
        const Parsed<Packet> parsed = parseSocketPacket(packet.payload);
        if (!parsed) {
            qWarning().noquote() << "socket.io: dropped a malformed packet:" << parsed.error;
            return;
        }
        onSocketPacket(*parsed.value);
        return;
    }
    case EngineType::Pong:
    case EngineType::Upgrade:
    case EngineType::Noop:
        return;
    }
}

void SocketIoClient::onSocketPacket(const Packet &packet)
{
    // A packet without a namespace is parsed as "/", so it matches only a client of the default
    // namespace.
    if (packet.nsp != m_nsp)
        return;
    switch (packet.type) {
    case PacketType::Connect:
        // A repeated CONNECT must not emit connected() again, as its listeners announce themselves
        // to the server there.
        if (m_state != State::Opening)
            return;
        m_connectTimer.stop();
        // Set before the signal, because slots send their first event from it and emitEvent()
        // refuses in any other state.
        m_state = State::Connected;
        m_attempts = 0;
        emit connected();
        return;
    case PacketType::ConnectError: {
        QString reason;
        try {
            // The reason is either the data itself, as a string, or the "message" of an object. If
            // neither reads, the attempt is left to the connect timer.
            reason = packet.data.is_string() ? textform::strictText(packet.data, "data")
                                             : textform::strictText(textform::at(packet.data, "message"), "message");
        } catch (const textform::MapFormError &error) {
            qWarning().noquote() << "socket.io: dropped a malformed CONNECT_ERROR packet:" << error.what();
            return;
        }
        if (reason.isEmpty())
            reason = QStringLiteral("connection refused");
        onTransportLost(QStringLiteral("connect error: ") + reason);
        return;
    }
    case PacketType::Disconnect:
        // Only the program closes a channel for good: a server that ends the
        // session (a restart, a kick) or refuses the connect is tried again
        // after the growing delay, since pushed orders stop arriving until
        // the channel is back.
        onTransportLost(QStringLiteral("io server disconnect"));
        return;
    case PacketType::Event:
        if (m_state == State::Connected)
            dispatch(eventOf(packet));
        return;
    case PacketType::Ack:
    case PacketType::BinaryEvent:
    case PacketType::BinaryAck:
        return;
    }
}

// Names must match exactly. An exception from one handler is logged and the next still runs, and
// handlers later in the copy run even if an earlier one closed the client.
void SocketIoClient::dispatch(const Event &event)
{
    // Handlers may close or delete this client; work on a copy.
    const auto handlers = m_handlers;
    for (const auto &[name, handler] : handlers) {
        if (name != event.name)
            continue;
        try {
            handler(event.args);
        } catch (const std::exception &error) {
            qWarning().noquote() << "socket.io: handler of" << event.name << "failed:" << error.what();
        }
    }
}

// Outside Opening and Connected there is no transport to lose, so late or repeated reports end
// here. Slots of the two signals may close or reopen the client but must not delete it directly,
// since m_state is read after them; deleteLater() is fine.
void SocketIoClient::onTransportLost(const QString &reason)
{
    if (m_state != State::Opening && m_state != State::Connected)
        return;
    const bool wasConnected = m_state == State::Connected;
    dropTransport();
    m_state = State::Idle;
    if (wasConnected)
        emit disconnected(reason);
    else
        emit connectError(reason);
    // A slot above may have closed or reopened the client.
    if (m_state == State::Idle)
        scheduleReconnect();
}

// The wait is taken before the count goes up, so the first retry after a working session uses the
// shortest delay. Without reconnection the client stays Idle until open().
void SocketIoClient::scheduleReconnect()
{
    if (!m_options.reconnection)
        return;
    m_state = State::Reconnecting;
    m_reconnectTimer.start(reconnectDelay(m_attempts));
    ++m_attempts;
}

}   // namespace socketio
