#pragma once

#include "core/socket/online_order_push_sink.h"
#include "core/socket/socket_io_client.h"

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// The program's one client of the back end's two push channels:
//  - the online-order channel announces new online orders ("sendOrderId"),
//    phone calls ("callerId") and table bookings ("booktable");
//  - the kitchen-display channel (its address carries "?shopId=") announces
//    notification-status ("online-status") and menu ("update-menu") changes.
// Every connection of either channel announces the shop id ("shopId"). The
// manager follows internet reachability: it pauses both channels when the
// internet goes and opens them again when it returns, unless disconnected by
// hand. The program's manager is a service registry entry (core::setup).
class SocketManager : public QObject {
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;

    explicit SocketManager(socketio::SocketOptions options = {}, QObject *parent = nullptr);
    ~SocketManager() override;

    // Keeps the arguments, listens to reachability and opens the channels
    // that are not connected (none while offline). Announced orders and
    // bookings go to `sink`, and so does every connection of the online-order
    // channel; without one they are dropped.
    QCoro::Task<> connectSocket(OnlineOrderPushSink *sink, QString shopId);
    // Closes both channels and stops following reachability until the next
    // connectSocket().
    void disconnectSocket();

    // The kitchen-display channel's address: the endpoint with "?shopId=<id>".
    static QUrl kitchenDisplayAddress(const QUrl &endpoint, const QString &shopId);

    // Where the channels connect; by default the push endpoints of the
    // environment's ApiSettings, read at each new socket.
    void setEndpoints(const QUrl &onlineOrder, const QUrl &kitchenDisplay);

    // "callerId" payloads go here (the registry's manager hands them to the
    // caller-id service); until set they are only logged.
    void setCallerIdHandler(std::function<void(const Json &payload)> handler);
    // "online-status" runs this (it refreshes this terminal's DeviceFlag from
    // the back end); until set, the event is only logged.
    void setOnlineStatusHandler(std::function<void()> handler);

    // The online-order channel failed (a refused or lost connection) and is
    // not back yet: pushed orders do not arrive meanwhile.
    bool isOnlineOrderChannelOff() const { return m_orderChannelOff; }

    socketio::SocketIoClient *onlineOrderSocket() const { return m_socket.get(); }
    socketio::SocketIoClient *kitchenDisplaySocket() const { return m_kdsSocket.get(); }
    bool isListeningToReachability() const { return bool(m_reachability); }

signals:
    void onlineOrderChannelChanged(bool off);

private:
    void setOnlineOrderChannelOff(bool off, const QString &reason);
    void onReachability(bool connected);
    void createOnlineOrderSocket();
    void createKitchenDisplaySocket();
    QUrl endpoint(bool kitchenDisplay) const;
    void handleCallerId(const Json &payload);

    socketio::SocketOptions m_options;
    std::unique_ptr<socketio::SocketIoClient> m_socket;
    std::unique_ptr<socketio::SocketIoClient> m_kdsSocket;
    QString m_shopId;
    QPointer<OnlineOrderPushSink> m_sink;
    bool m_given = false;
    bool m_manualDisconnect = false;
    bool m_orderChannelOff = false;
    // The online-order channel was connected since connectSocket() after a
    // manual disconnect: its next connection follows a loss.
    bool m_orderChannelWasUp = false;
    QMetaObject::Connection m_reachability;
    QUrl m_orderEndpoint;
    QUrl m_kdsEndpoint;
    std::function<void(const Json &)> m_callerIdHandler;
    std::function<void()> m_onlineStatusHandler;
};
