/*
 * Serves plain HTTP and a Socket.IO push channel on one local port. A connection waits in
 * routeConnection until its request is complete, then goes to the HTTP handler or, for an upgrade,
 * to the websocket server. A websocket client is greeted in onConnection and becomes a listener
 * once onFrame has read its shop announcement and the delay has passed. The first listener starts
 * the timer behind pushNewOrder, which adds an order to the list supplied by the owner and sends
 * its id to the listeners.
 */
#include "push_channel.h"
#include "core/utils/app_clock.h"

#include "core/socket/socket_io_packet.h"

#include <QDateTime>
#include <QHostAddress>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace stubpush {

// The last object in the list serves as template and the new id is one above the highest, never
// below 5001. Orders 5007 and 5003 thus give 5008 with the fields of 5003; an empty list gives the
// demo guest as WEB-5001.
Json nextOnlineOrder(const Json &orders, const QDateTime &now)
{
    Json order = {
        {"id", 5000},         {"shopId", 1001},   {"userName", "Demo Guest"}, {"mobileNo", "5550100"},
        {"address", ""},      {"tableNo", ""},    {"payment_method", "Cash"}, {"delivery_method", "Take Away"},
        {"totalAmount", 9.5}, {"orderstatus", 0}, {"order_paid_status", 0},   {"currency", "$"}};
    qint64 lastId = 5000;
    if (orders.is_array()) {
        for (const Json &seeded : orders) {
            if (!seeded.is_object())
                continue;
            order = seeded;
            const Json id = seeded.value("id", Json());
            if (id.is_number_integer())
                lastId = std::max<qint64>(lastId, id.get<qint64>());
        }
    }
    const qint64 id = lastId + 1;
    order["id"] = id;
    order["orderId"] = "WEB-" + std::to_string(id);
    // The English locale keeps AM and PM the same on every machine. With AP in the format the
    // hours count to twelve: 14:05:09 becomes 02.05.09 PM.
    order["placed_order_time"] =
        QLocale(QLocale::English).toString(now, QStringLiteral("dd-MM-yyyy hh.mm.ss AP")).toStdString();
    return order;
}

// Unset means a minute, and so does a negative or unreadable value, with a warning. Zero is
// accepted and later keeps startNewOrders from starting.
std::chrono::seconds pushEveryFromEnvironment()
{
    constexpr std::chrono::seconds kMinute{60};
    if (!qEnvironmentVariableIsSet("TABLORIX_STUB_PUSH_EVERY"))
        return kMinute;
    bool ok = false;
    const int seconds = qEnvironmentVariable("TABLORIX_STUB_PUSH_EVERY").trimmed().toInt(&ok);
    if (!ok || seconds < 0) {
        qWarning("backend_stub: TABLORIX_STUB_PUSH_EVERY is not a number of seconds; a new order every minute");
        return kMinute;
    }
    return std::chrono::seconds(seconds);
}

}   // namespace stubpush

// The order list comes through a callback and is fetched anew at each use. The websocket server
// never listens itself; routeConnection hands it its sockets.
StubPushChannel::StubPushChannel(OrderList onlineOrders, QObject *parent)
    : QObject(parent), m_onlineOrders(std::move(onlineOrders)), m_pushInterval(stubpush::pushEveryFromEnvironment()),
      m_server(std::make_unique<QWebSocketServer>(QStringLiteral("backend_stub push"), QWebSocketServer::NonSecureMode))
{
    connect(m_server.get(), &QWebSocketServer::newConnection, this, &StubPushChannel::onConnection);
}

StubPushChannel::~StubPushChannel() = default;

void StubPushChannel::setPushInterval(std::chrono::milliseconds interval)
{
    m_pushInterval = interval;
    // Without a timer there is nothing to restart: it is made now if clients are waiting,
    // otherwise at the first announcement.
    if (!m_newOrders) {
        if (!m_listeners.isEmpty())
            startNewOrders();
        return;
    }
    // Starting a running timer begins its interval afresh. Zero stops it but keeps the object, so
    // a later positive interval can start it again.
    if (interval.count() > 0)
        m_newOrders->start(interval);
    else
        m_newOrders->stop();
}

bool StubPushChannel::isPushingNewOrders() const
{
    return m_newOrders && m_newOrders->isActive();
}

void StubPushChannel::startNewOrders()
{
    // Called on each announcement; an existing timer is left alone, so a new client does not put
    // off the next order.
    if (m_newOrders || m_pushInterval.count() <= 0)
        return;
    m_newOrders = std::make_unique<QTimer>();
    connect(m_newOrders.get(), &QTimer::timeout, this, &StubPushChannel::pushNewOrder);
    m_newOrders->start(m_pushInterval);
}

// One new order for the shop, announced to every client of the order channel.
void StubPushChannel::pushNewOrder()
{
    // Clears out listeners whose socket is gone, so the sending loop below can use each socket
    // without a check.
    m_listeners.removeIf([](const Listener &listener) { return !listener.socket; });
    if (m_listeners.isEmpty())
        return;
    Json &orders = m_onlineOrders();
    if (!orders.is_array())
        orders = Json::array();
    Json order = stubpush::nextOnlineOrder(orders, appclock::now());
    // Lifts the id past m_idsAbove, with the orderId to match: at 6000, a computed 5001 becomes
    // 6001 and WEB-6001.
    if (const Json id = order.value("id", Json()); id.is_number_integer() && id.get<qint64>() <= m_idsAbove) {
        order["id"] = m_idsAbove + 1;
        order["orderId"] = "WEB-" + std::to_string(m_idsAbove + 1);
    }
    // The order is in the list and both callbacks have run before any client hears of it, so one
    // that asks for it at once can find it. From here on it must be read from the list, as the
    // local one has been moved away.
    orders.push_back(std::move(order));
    const std::string orderId = orders.back().value("orderId", std::string());
    if (m_newOrder)
        m_newOrder(orders.back());
    if (m_changed)
        m_changed();
    for (const Listener &listener : std::as_const(m_listeners)) {
        const Json args = Json::array({listener.shopId.toStdString(), orderId});
        listener.socket->sendTextMessage(socketio::encodeEvent(listener.nsp, QStringLiteral("sendOrderId"), args));
    }
}

void StubPushChannel::emitToShop(const QString &shopId, const QString &event)
{
    for (const Listener &listener : std::as_const(m_listeners)) {
        // The socket is tested here because dead listeners are only removed at the next push or
        // announcement.
        if (listener.socket && listener.shopId == shopId)
            listener.socket->sendTextMessage(socketio::encodeEvent(listener.nsp, event, Json::array()));
    }
}

// Reachable from this machine only. Port 0 lets the system choose, so callers need the returned
// port; 0 as the result means that listening failed.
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
    // One signal may stand for several connections, so the queue is emptied.
    while (QTcpSocket *socket = m_front->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { routeConnection(socket); });
    }
}

void StubPushChannel::routeConnection(QTcpSocket *socket)
{
    // Peeking leaves the bytes in the socket. Each readyRead can then start again from the top,
    // and the websocket server still finds the whole handshake to read.
    const QByteArray head = socket->peek(16384);
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0)
        return;   // the rest of the request head is still to come
    const QByteArray lowerHead = head.left(end).toLower();
    if (lowerHead.contains("upgrade: websocket")) {
        // Without this, later websocket frames would be taken for HTTP requests here.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        m_server->handleConnection(socket);
        return;
    }
    qsizetype bodyLength = 0;
    // Searched in the lower-cased head, as header names ignore case; the leading line break ties
    // the match to the start of a line. Without the header the body length stays 0.
    if (const qsizetype at = lowerHead.indexOf("\r\ncontent-length:"); at >= 0) {
        const qsizetype from = at + qsizetype(sizeof("\r\ncontent-length:") - 1);
        // Nothing is found when this is the last header, because the head was cut before its final
        // line break; the length -1 then takes all that is left.
        const qsizetype lineEnd = lowerHead.indexOf("\r\n", from);
        bodyLength = lowerHead.mid(from, lineEnd < 0 ? -1 : lineEnd - from).trimmed().toLongLong();
    }
    // Above 1048576 bytes, or with a negative length, the connection is dropped without an answer.
    if (bodyLength < 0 || bodyLength > 1 << 20) {
        socket->abort();
        return;
    }
    // The 4 is the blank line after the head: a head of 100 bytes and a body of 20 need 124.
    if (socket->bytesAvailable() < end + 4 + bodyLength)
        return;   // the body is still to come
    // The request is complete, and each connection serves just one, so further data must not bring
    // it here again.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->read(end + 4);
    const QByteArray body = socket->read(bodyLength);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    HttpReply reply;
    if (requestLine.size() >= 2 && m_http)
        reply = m_http(requestLine.at(0), QUrl(QString::fromLatin1(requestLine.at(1))), body);
    // Runs after every HTTP request, whether or not it altered anything.
    if (m_changed)
        m_changed();
    const QByteArray reason = reply.status == 200 ? "OK" : reply.status == 404 ? "Not Found" : "Error";
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason + "\r\nContent-Type: " + reply.contentType
        + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(response);
    // Connected before the closing starts, since the signal may come during that call.
    // disconnectFromHost first lets the pending response go out.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
}

void StubPushChannel::onConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const QUrl url = socket->requestUrl();
        const QUrlQuery query(url);
        // Accepts an address such as /socket.io/?EIO=4&transport=websocket. Long polling is
        // refused, which is why the opening packet offers no upgrades.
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
        // A child of the socket, so the pings end with it. In Engine.IO 4 the server sends them,
        // as packet "2".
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
    // The root namespace is left out on the wire, others are followed by a comma: "/orders" is
    // answered with 40/orders,{...}.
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
        // The id may come as text or as a number; "1001" and 1001 both end up as 1001.
        const QString shopId = event.args.front().is_string()
                                   ? QString::fromStdString(event.args.front().get<std::string>())
                                   : QString::fromStdString(event.args.front().dump());
        m_announcedShops.append(shopId);
        // The kitchen-display channel announces too; orders go to the other one.
        if (QUrlQuery(socket->requestUrl()).hasQueryItem(QStringLiteral("shopId")))
            return;
        // The client may leave before the delay is over; the guarded pointer is then null and the
        // announcement is dropped.
        QPointer<QWebSocket> alive(socket);
        QTimer::singleShot(m_announceDelay, this, [this, alive, shopId, nsp] {
            if (!alive)
                return;
            Json &orders = m_onlineOrders();
            if (!orders.is_array())
                orders = Json::array();
            // The seeded orders on every announcement; the new ones only when made.
            if (m_seededOrders < 0)
                m_seededOrders = qsizetype(orders.size());
            // The count is fixed at the first announcement, before the timer can add anything, and
            // new orders go to the end. With 3 seeded and 2 pushed, a client that connects again
            // is told of the first 3. The second bound covers a list that has since become
            // shorter.
            for (qsizetype i = 0; i < m_seededOrders && i < qsizetype(orders.size()); ++i) {
                const Json &order = orders[size_t(i)];
                if (!order.is_object())
                    continue;
                const Json args = Json::array({shopId.toStdString(), order.value("orderId", std::string())});
                alive->sendTextMessage(socketio::encodeEvent(nsp, QStringLiteral("sendOrderId"), args));
            }
            // A socket that announces again replaces its entry, so it is not sent each order twice
            // and its latest shop counts.
            m_listeners.removeIf([&](const Listener &listener) { return listener.socket == alive; });
            m_listeners.append({alive, shopId, nsp});
            startNewOrders();
        });
        return;
    }
    default:
        return;
    }
}
