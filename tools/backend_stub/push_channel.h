#pragma once

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QUrl;
class QWebSocket;
class QWebSocketServer;

// The stand-in's push channel: the server side of Engine.IO v4 / Socket.IO v4
// over a websocket on 127.0.0.1 (handshake, pings, CONNECT ack, events).
// A client that announces its shop ("shopId") is sent "sendOrderId" for each
// seeded online order after a short pause, as the back end does when the web
// store takes an order.
class StubPushChannel : public QObject {
    Q_OBJECT

public:
    explicit StubPushChannel(nlohmann::ordered_json onlineOrders, QObject *parent = nullptr);
    ~StubPushChannel() override;

    // 0 picks a free port. Returns the port, 0 on failure.
    quint16 listen(quint16 port);
    void setAnnounceDelay(std::chrono::milliseconds delay) { m_announceDelay = delay; }
    void setPingInterval(std::chrono::milliseconds interval) { m_pingInterval = interval; }

    // The shop ids announced so far, in order.
    QList<QString> announcedShops() const { return m_announcedShops; }

    // Plain HTTP requests on the same port (the kitchen-display server also
    // serves files); without a handler they are answered 404.
    struct HttpReply {
        int status = 404;
        QByteArray contentType = "text/plain";
        QByteArray body;
    };
    using HttpHandler = std::function<HttpReply(const QByteArray &method, const QUrl &url)>;
    void setHttpHandler(HttpHandler handler) { m_http = std::move(handler); }

private:
    void onTcpConnection();
    void routeConnection(QTcpSocket *socket);
    void onConnection();
    void onFrame(QWebSocket *socket, const QString &frame);

    nlohmann::ordered_json m_onlineOrders;
    std::unique_ptr<QWebSocketServer> m_server;
    std::unique_ptr<QTcpServer> m_front;
    HttpHandler m_http;
    std::chrono::milliseconds m_announceDelay{3000};
    std::chrono::milliseconds m_pingInterval{25000};
    QList<QString> m_announcedShops;
    int m_sessions = 0;
};
