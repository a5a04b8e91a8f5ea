#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QDateTime;
class QTcpServer;
class QTimer;
class QTcpSocket;
class QUrl;
class QWebSocket;
class QWebSocketServer;

namespace stubpush {

// The next web-store order of the stand-in: a copy of the last of `orders`
// (or of a small take-away order when there is none) under the next free id
// ("WEB-" and that id), placed at `now`. The desk's routes serve it once it is
// appended to the list they read.
nlohmann::ordered_json nextOnlineOrder(const nlohmann::ordered_json &orders, const QDateTime &now);

// Seconds between new orders from TABLORIX_STUB_PUSH_EVERY: a whole number
// of seconds, 0 for none; unset or unreadable gives one minute.
std::chrono::seconds pushEveryFromEnvironment();

}   // namespace stubpush

// The stand-in's push channel: the server side of Engine.IO v4 / Socket.IO v4
// over a websocket on 127.0.0.1 (handshake, pings, CONNECT ack, events).
// A client that announces its shop ("shopId") is sent "sendOrderId" for each
// online order of the list after a short pause, as the back end does when the
// web store takes an order; from then on a new order joins the list and is
// announced to every such client at each push interval.
class StubPushChannel : public QObject {
    Q_OBJECT

public:
    // `onlineOrders` gives the list of web-store orders that the stand-in's
    // routes serve; new orders are appended to it.
    using OrderList = std::function<nlohmann::ordered_json &()>;
    explicit StubPushChannel(OrderList onlineOrders, QObject *parent = nullptr);
    ~StubPushChannel() override;

    // 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    void setAnnounceDelay(std::chrono::milliseconds delay) { m_announceDelay = delay; }
    void setPingInterval(std::chrono::milliseconds interval) { m_pingInterval = interval; }
    // Time between new orders; 0 stops them. Defaults to the environment's.
    void setPushInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds pushInterval() const { return m_pushInterval; }
    // Whether new orders are being made (a client has announced its shop).
    bool isPushingNewOrders() const;

    // The shop ids announced so far, in order.
    QList<QString> announcedShops() const { return m_announcedShops; }

    // Plain HTTP requests on the same port (the kitchen-display server also
    // serves files); without a handler they are answered 404.
    struct HttpReply {
        int status = 404;
        QByteArray contentType = "text/plain";
        QByteArray body;
    };
    using HttpHandler = std::function<HttpReply(const QByteArray &method, const QUrl &url, const QByteArray &body)>;
    void setHttpHandler(HttpHandler handler) { m_http = std::move(handler); }

    // Sends the event without arguments to every client that announced `shopId`.
    void emitToShop(const QString &shopId, const QString &event);

    // Told of each new order as it joins the list, before it is announced.
    using NewOrderHandler = std::function<void(const nlohmann::ordered_json &order)>;
    void setNewOrderHandler(NewOrderHandler handler) { m_newOrder = std::move(handler); }
    // Told after a new order joined the list and after a plain HTTP request
    // was handled, before either is announced or answered.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    // New orders take ids above `id`, so that they never meet an order served elsewhere.
    void setIdsAbove(qint64 id) { m_idsAbove = id; }

private:
    void onTcpConnection();
    void routeConnection(QTcpSocket *socket);
    void onConnection();
    void onFrame(QWebSocket *socket, const QString &frame);
    void startNewOrders();
    void pushNewOrder();

    struct Listener {
        QPointer<QWebSocket> socket;
        QString shopId;
        QString nsp;
    };

    OrderList m_onlineOrders;
    std::unique_ptr<QTimer> m_newOrders;
    QList<Listener> m_listeners;
    qsizetype m_seededOrders = -1;   // known at the first announcement
    std::chrono::milliseconds m_pushInterval;
    std::unique_ptr<QWebSocketServer> m_server;
    std::unique_ptr<QTcpServer> m_front;
    HttpHandler m_http;
    NewOrderHandler m_newOrder;
    std::function<void()> m_changed;
    qint64 m_idsAbove = 0;
    std::chrono::milliseconds m_announceDelay{3000};
    std::chrono::milliseconds m_pingInterval{25000};
    QList<QString> m_announcedShops;
    int m_sessions = 0;
};
