/*
 * Keeps two push channels for one shop, online orders and the kitchen display, each on its own
 * client. connectSocket() stores the shop and the sink, then creates the sockets once the internet
 * check passes; a change in reachability closes them or calls it again with the stored values.
 * Incoming events are forwarded to the sink, to the two settable handlers or to a preference.
 * disconnectSocket() sets m_manualDisconnect, which holds back any reconnection until the next
 * connectSocket().
 */
#include "core/socket/socket_manager.h"

#include "core/network/api_settings.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/log_text.h"

#include <QDebug>
#include <QUrlQuery>

#include <exception>
#include <utility>

using Json = nlohmann::ordered_json;

namespace {

// What a handler receives: a single argument as it is, several as their list.
Json payloadOf(const Json &args)
{
    // The arguments [[7,42]] give [7,42], while [1,2] and an empty list stay as they are.
    return args.is_array() && args.size() == 1 ? args.front() : args;
}

// Strings come without JSON quotes; anything else is written as JSON, with invalid UTF-8 replaced
// so that logging cannot throw on it.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString what(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Closes a socket that leaves its field; deleted on a later turn, as it may
// be the one whose signal is being handled.
void retire(std::unique_ptr<socketio::SocketIoClient> &socket)
{
    if (!socket)
        return;
    socketio::SocketIoClient *old = socket.release();
    // Closing comes before the signals are cut, so the disconnected slot of a live socket still
    // runs and, for the order channel, records the new status.
    old->close();
    QObject::disconnect(old, nullptr, nullptr, nullptr);
    old->deleteLater();
}

}   // namespace

SocketManager::SocketManager(socketio::SocketOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
}

// The sockets are members and go down after this body; without their connections they cannot call
// slots of a manager that is half destroyed.
SocketManager::~SocketManager()
{
    QObject::disconnect(m_reachability);
    if (m_socket)
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
    if (m_kdsSocket)
        QObject::disconnect(m_kdsSocket.get(), nullptr, this, nullptr);
}

// A query already in the endpoint is kept. The id is percent-encoded first, so "a&b" is added as
// shopId=a%26b and remains one value.
QUrl SocketManager::kitchenDisplayAddress(const QUrl &endpoint, const QString &shopId)
{
    QUrl address = endpoint;
    QUrlQuery query(endpoint);
    query.addQueryItem(QStringLiteral("shopId"), QString::fromLatin1(QUrl::toPercentEncoding(shopId)));
    address.setQuery(query);
    return address;
}

// Read when a socket is created, so a change does not touch the ones already open. An empty
// address falls back to the environment's settings in endpoint().
void SocketManager::setEndpoints(const QUrl &onlineOrder, const QUrl &kitchenDisplay)
{
    m_orderEndpoint = onlineOrder;
    m_kdsEndpoint = kitchenDisplay;
}

// Looked up at each event, so it may be set or replaced while the channel is up.
void SocketManager::setCallerIdHandler(std::function<void(const Json &)> handler)
{
    m_callerIdHandler = std::move(handler);
}

void SocketManager::setOnlineStatusHandler(std::function<void()> handler)
{
    m_onlineStatusHandler = std::move(handler);
}

QUrl SocketManager::endpoint(bool kitchenDisplay) const
{
    const QUrl chosen = kitchenDisplay ? m_kdsEndpoint : m_orderEndpoint;
    if (!chosen.isEmpty())
        return chosen;
    return ApiSettings::fromEnvironment().pushUrl(kitchenDisplay ? PushEndpoint::KitchenDisplay
                                                                 : PushEndpoint::OnlineOrder);
}

QCoro::Task<> SocketManager::connectSocket(OnlineOrderPushSink *sink, QString shopId)
{
    // Stored before any early return: when the check finds no internet, onReachability() later
    // resumes with these values.
    m_shopId = shopId;
    m_sink = sink;
    m_given = true;
    m_manualDisconnect = false;

    // Attached once, however often this is called; disconnectSocket() clears the handle so that
    // the next login attaches it again.
    if (!m_reachability) {
        m_reachability = QObject::connect(
            NetworkService::onStatusChange(), &ReachabilityChecker::statusChanged, this,
            [this](ReachabilityStatus status) { onReachability(status == ReachabilityStatus::Connected); });
    }
    // The slots read m_sink when they run, so a new sink takes effect here without a new socket.
    if (m_socket && m_socket->isConnected()) {
        qDebug() << "Socket already connected";
        co_return;
    }
    auto checking = NetworkService::isInternetAvailable();
    const bool online = co_await std::move(checking);
    if (!online) {
        qDebug() << "No internet. Socket connection postponed.";
        co_return;
    }
    // A disconnect while the check ran wins.
    if (m_manualDisconnect)
        co_return;
    // Also replaces a socket that is still connecting or waiting to retry, so the attempt starts
    // afresh with the current endpoint.
    createOnlineOrderSocket();
    if (!m_kdsSocket || !m_kdsSocket->isConnected())
        createKitchenDisplaySocket();
    else
        qDebug() << "KDS Socket already connected";
}

void SocketManager::disconnectSocket()
{
    // Set first, so that a connectSocket() still waiting for its internet check stops when it
    // resumes.
    m_manualDisconnect = true;
    QObject::disconnect(m_reachability);
    m_reachability = {};
    if (m_socket) {
        qDebug() << "Disconnecting socket";
        retire(m_socket);
    }
    if (m_kdsSocket) {
        qDebug() << "Disconnecting KDS socket";
        retire(m_kdsSocket);
    }
    // Closed on purpose (a log-out): nothing to warn about, and what is
    // announced until the next login is not owed to it.
    m_orderChannelWasUp = false;
    // Retiring a connected order socket has just reported the channel as off through its
    // disconnected slot. This takes it back, so listeners get true and then false.
    setOnlineOrderChannelOff(false, QString());
}

// Acts only on a change: a loss followed by three failed attempts gives one warning and one
// signal, and the next connection one more.
void SocketManager::setOnlineOrderChannelOff(bool off, const QString &reason)
{
    if (off == m_orderChannelOff)
        return;
    m_orderChannelOff = off;
    if (off)
        qWarning().noquote() << "Online-order channel off (" + logtext::bounded(reason)
                                    + "): online orders do not arrive until it is back; reconnecting";
    else
        qDebug() << "Online-order channel back";
    emit onlineOrderChannelChanged(off);
}

void SocketManager::onReachability(bool connected)
{
    if (connected) {
        qDebug() << "Network back online. Attempting socket reconnection...";
        if (m_manualDisconnect || !m_given || m_shopId.isEmpty() || !m_sink)
            return;
        // The task is not awaited; it starts at once and carries on by itself.
        connectSocket(m_sink.data(), m_shopId);
        return;
    }
    qDebug() << "Network offline. Pausing socket connections.";
    // close() also stops the clients' own retries, which would be pointless offline. The closed
    // objects stay in their fields until connectSocket() replaces them.
    if (m_socket)
        m_socket->close();
    if (m_kdsSocket)
        m_kdsSocket->close();
    // Written here as well, because a socket that was not connected emits no disconnected signal
    // on close().
    AppPref::setSocketConnectionStatus(QStringLiteral("false"));
}

void SocketManager::createOnlineOrderSocket()
{
    retire(m_socket);
    m_socket = std::make_unique<socketio::SocketIoClient>(endpoint(false), m_options);
    socketio::SocketIoClient *socket = m_socket.get();
    QObject::connect(socket, &socketio::SocketIoClient::connected, this, [this, socket] {
        qDebug() << "Socket connected";
        AppPref::setSocketConnectionStatus(QStringLiteral("true"));
        // Sent on every connection, automatic reconnections included, since each one is a new
        // session to the server.
        socket->emitEvent(QStringLiteral("shopId"), Json::array({m_shopId.toStdString()}));
        setOnlineOrderChannelOff(false, QString());
        // False for the first connection after a login, true for later ones. The flag belongs to
        // the manager, so it survives the replacement of the socket.
        const bool afterLoss = std::exchange(m_orderChannelWasUp, true);
        if (m_sink)
            m_sink->channelConnected(afterLoss);
    });
    QObject::connect(socket, &socketio::SocketIoClient::disconnected, this, [this](const QString &reason) {
        qDebug() << "Socket disconnected";
        AppPref::setSocketConnectionStatus(QStringLiteral("false"));
        setOnlineOrderChannelOff(true, reason);
    });
    // A failed first attempt also turns the channel off, even though it was never up.
    QObject::connect(socket, &socketio::SocketIoClient::connectError, this, [this](const QString &error) {
        qDebug().noquote() << "Socket error: " + logtext::bounded(error);
        setOnlineOrderChannelOff(true, error);
    });
    socket->on(QStringLiteral("sendOrderId"), [this](const Json &args) {
        if (m_sink)
            m_sink->orderAnnounced(payloadOf(args));
    });
    socket->on(QStringLiteral("callerId"), [this](const Json &args) { handleCallerId(payloadOf(args)); });
    socket->on(QStringLiteral("booktable"), [this](const Json &) {
        if (m_sink)
            m_sink->tableBooked();
    });
    // Opened last, when all slots and handlers are in place.
    socket->open();
}

// The shop id travels twice, in the address and as an event after connecting. Unlike the order
// channel, this one leaves the connection status preference and the channel warning alone.
void SocketManager::createKitchenDisplaySocket()
{
    retire(m_kdsSocket);
    m_kdsSocket =
        std::make_unique<socketio::SocketIoClient>(kitchenDisplayAddress(endpoint(true), m_shopId), m_options);
    socketio::SocketIoClient *socket = m_kdsSocket.get();
    QObject::connect(socket, &socketio::SocketIoClient::connected, this, [this, socket] {
        qDebug() << "KDS Socket connected in Socket Manager";
        socket->emitEvent(QStringLiteral("shopId"), Json::array({m_shopId.toStdString()}));
    });
    QObject::connect(socket, &socketio::SocketIoClient::disconnected, this,
                     [] { qDebug() << "KDS Socket disconnected"; });
    QObject::connect(socket, &socketio::SocketIoClient::connectError, this,
                     [](const QString &error) { qDebug().noquote() << "KDS Socket error: " + error; });
    // Attached once for the socket's life, not at every reconnection.
    socket->on(QStringLiteral("online-status"), [this](const Json &) {
        qDebug() << "ONLINE STATUS TRIGGER";
        if (m_onlineStatusHandler)
            m_onlineStatusHandler();
    });
    socket->on(QStringLiteral("update-menu"), [](const Json &) {
        qDebug() << "UPDATE MENU TRIGGER";
        AppPref::setIsUpdateMenu(true);
    });
    socket->open();
}

// The call is logged first, so it leaves a trace even with no handler set. Exceptions are caught
// here, before the client's dispatch() would see them, which keeps the logged text bounded.
void SocketManager::handleCallerId(const Json &payload)
{
    qDebug().noquote() << "CALLER ID :::: " + logtext::bounded(textOf(payload));
    try {
        if (m_callerIdHandler)
            m_callerIdHandler(payload);
    } catch (const std::exception &error) {
        qDebug().noquote() << "callerId handler failed: " + logtext::bounded(what(error)) + QLatin1Char('\n');
    }
}
