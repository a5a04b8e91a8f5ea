#include "push_channel.h"

#include "core/socket/socket_io_packet.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

using Json = nlohmann::ordered_json;

StubPushChannel::StubPushChannel(Json onlineOrders, QObject *parent)
    : QObject(parent), m_onlineOrders(onlineOrders.is_array() ? std::move(onlineOrders) : Json::array()),
      m_server(std::make_unique<QWebSocketServer>(QStringLiteral("backend_stub push"), QWebSocketServer::NonSecureMode))
{
    connect(m_server.get(), &QWebSocketServer::newConnection, this, &StubPushChannel::onConnection);
}

StubPushChannel::~StubPushChannel() = default;

quint16 StubPushChannel::listen(quint16 port)
{
    // One listener in front: websocket upgrades go to the websocket server,
    // anything else is a plain HTTP request.
    m_front = std::make_unique<QTcpServer>();
    connect(m_front.get(), &QTcpServer::newConnection, this, &StubPushChannel::onTcpConnection);
    if (!m_front->listen(QHostAddress::LocalHost, port))
        return 0;
    return m_front->serverPort();
}

void StubPushChannel::onTcpConnection()
{
    while (QTcpSocket *socket = m_front->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { routeConnection(socket); });
    }
}

void StubPushChannel::routeConnection(QTcpSocket *socket)
{
    const QByteArray head = socket->peek(16384);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;   // the rest of the request head is still to come
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (head.toLower().contains("upgrade: websocket")) {
        m_server->handleConnection(socket);
        return;
    }
    socket->read(end + 4);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    HttpReply reply;
    if (requestLine.size() >= 2 && m_http)
        reply = m_http(requestLine.at(0), QUrl(QString::fromLatin1(requestLine.at(1))));
    const QByteArray reason = reply.status == 200 ? "OK" : reply.status == 404 ? "Not Found" : "Error";
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\nContent-Type: " + reply.contentType
        + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(response);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void StubPushChannel::onConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        if (!url.path().startsWith(QLatin1String("/socket.io"))
            || query.queryItemValue(QStringLiteral("EIO")) != QLatin1String("4")
            || query.queryItemValue(QStringLiteral("transport")) != QLatin1String("websocket")) {
            socket->close(QWebSocketProtocol::CloseCodeProtocolError,
                          QStringLiteral("Engine.IO v4 over websocket only"));
            socket->deleteLater();
            continue;
        }
        const QString sid = QStringLiteral("stub-%1").arg(++m_sessions);
        const Json open = {{"sid", sid.toStdString()},
                           {"upgrades", Json::array()},
                           {"pingInterval", m_pingInterval.count()},
                           {"pingTimeout", 20000},
                           {"maxPayload", 1000000}};
        socket->sendTextMessage(QStringLiteral("0") + QString::fromStdString(open.dump()));
        auto *ping = new QTimer(socket);
        connect(ping, &QTimer::timeout, socket, [socket] { socket->sendTextMessage(QStringLiteral("2")); });
        ping->start(m_pingInterval);
        connect(socket, &QWebSocket::textMessageReceived, this,
                [this, socket](const QString &frame) { onFrame(socket, frame); });
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void StubPushChannel::onFrame(QWebSocket *socket, const QString &frame)
{
    const auto packet = socketio::parseEnginePacket(frame);
    if (!packet || packet.value->type != socketio::EngineType::Message)
        return;   // pongs and anything unreadable
    const auto message = socketio::parseSocketPacket(packet.value->payload);
    if (!message)
        return;
    const QString nsp = message.value->nsp;
    const QString prefix = nsp == QLatin1String("/") ? QString() : nsp + QLatin1Char(',');
    switch (message.value->type) {
    case socketio::PacketType::Connect:
        socket->sendTextMessage(QStringLiteral("40") + prefix + QStringLiteral("{\"sid\":\"s%1\"}").arg(m_sessions));
        return;
    case socketio::PacketType::Disconnect:
        socket->close();
        return;
    case socketio::PacketType::Event: {
        const socketio::Event event = socketio::eventOf(*message.value);
        if (event.name != QLatin1String("shopId") || event.args.empty())
            return;
        const QString shopId = event.args.front().is_string()
                                   ? QString::fromStdString(event.args.front().get<std::string>())
                                   : QString::fromStdString(event.args.front().dump());
        m_announcedShops.append(shopId);
        // The kitchen-display channel announces too; orders go to the other one.
        if (QUrlQuery(socket->requestUrl()).hasQueryItem(QStringLiteral("shopId")))
            return;
        QPointer<QWebSocket> alive(socket);
        const Json orders = m_onlineOrders;
        QTimer::singleShot(m_announceDelay, this, [alive, orders, shopId, nsp] {
            if (!alive)
                return;
            for (const Json &order : orders) {
                const Json args = Json::array({shopId.toStdString(), order.value("orderId", std::string())});
                alive->sendTextMessage(socketio::encodeEvent(nsp, QStringLiteral("sendOrderId"), args));
            }
        });
        return;
    }
    default:
        return;
    }
}
