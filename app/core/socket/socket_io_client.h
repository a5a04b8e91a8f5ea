#pragma once

#include "core/socket/socket_io_packet.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QWebSocket;

namespace socketio {

// Options of one client; the same for both push channels.
struct SocketOptions {
    // Reconnect by itself after a lost connection or a failed attempt.
    bool reconnection = true;
    // Waits before the attempts: the first, doubled for each further attempt
    // up to the largest.
    std::chrono::milliseconds reconnectionDelay{5000};
    std::chrono::milliseconds reconnectionDelayMax{10000};
    // A handshake not finished in this time counts as a failed attempt.
    std::chrono::milliseconds connectTimeout{20000};
    // Where the server serves Engine.IO.
    QString path = QStringLiteral("/socket.io/");
    // A received frame longer than this is dropped unread. What the push
    // channels carry (ids, a caller's number, a signal) takes a few hundred
    // characters; Engine.IO's own default payload limit is 1 MB.
    qsizetype maxFrameChars = 1'000'000;
};

// A Socket.IO v4 client over the websocket transport only, with its own
// connection (nothing is shared between clients). The address's path is the
// namespace and its query travels in the handshake ("?shopId=42").
//
// Handlers are attached with on() once and stay for the life of the client:
// reconnections do not attach them again. A frame that does not read is
// logged and dropped; the connection goes on.
class SocketIoClient : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const Json &args)>;

    explicit SocketIoClient(QUrl address, SocketOptions options = {}, QObject *parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting unless already connecting, connected or waiting to
    // reconnect.
    void open();
    // Disconnects for good: no automatic reconnection until open() again.
    // Every other end of a connection, the server's disconnect included, is
    // followed by the reconnection attempts.
    void close();

    bool isConnected() const { return m_state == State::Connected; }
    // Connecting, connected or waiting for the next attempt.
    bool isActive() const { return m_state != State::Idle && m_state != State::Closed; }

    // Adds a handler of a server event; it receives the event's arguments.
    void on(const QString &event, Handler handler);
    // Sends an event with its arguments (a list); false when not connected.
    bool emitEvent(const QString &event, const Json &args = Json::array());

    QUrl address() const { return m_address; }
    // The websocket URL of the handshake.
    QUrl transportUrl() const;
    // How many server pings were answered, over all connections.
    int pingsAnswered() const { return m_pingsAnswered; }
    // The wait before the next attempt after `attempts` failed ones.
    std::chrono::milliseconds reconnectDelay(int attempts) const;

signals:
    void connected();
    // A connection that was up went down ("transport close", "ping timeout",
    // "io server disconnect", "io client disconnect", ...).
    void disconnected(const QString &reason);
    // An attempt failed before the connection was up.
    void connectError(const QString &error);

private slots:
    // One text frame from the transport. A slot so that tests can hand over
    // frames of tens of megabytes, which Qt's websocket takes many seconds
    // to carry over loopback.
    void onFrame(const QString &frame);

private:
    enum class State { Idle, Opening, Connected, Reconnecting, Closed };

    void startTransport();
    void dropTransport();
    void onEnginePacket(const EnginePacket &packet);
    void onSocketPacket(const Packet &packet);
    void onTransportLost(const QString &reason);
    void scheduleReconnect();
    void send(const QString &frame);
    void dispatch(const Event &event);

    QUrl m_address;
    SocketOptions m_options;
    QString m_nsp;
    State m_state = State::Idle;
    std::unique_ptr<QWebSocket> m_socket;
    QTimer m_reconnectTimer;
    QTimer m_pingWatchdog;
    QTimer m_connectTimer;
    std::chrono::milliseconds m_pingDeadline{45000};
    bool m_handshakeDone = false;
    int m_attempts = 0;
    int m_pingsAnswered = 0;
    std::vector<std::pair<QString, Handler>> m_handlers;
};

}   // namespace socketio
