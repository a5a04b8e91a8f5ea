#include "core/socket/socket_manager.h"

#include "core/caller_id/caller_id_service.h"
#include "core/di/service_registry.h"
#include "core/network/api_settings.h"
#include "core/network/network_service.h"
#include "core/prefs/app_pref.h"
#include "core/sound/sound_player.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/reservation/reservation_provider.h"
#include "online_order_module/service/auto_order_service.h"
#include "print_module/controller/printer_provider.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QUrlQuery>

#include <exception>
#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

// What a handler receives: a single argument as it is, several as their list.
Json payloadOf(const Json &args)
{
    return args.is_array() && args.size() == 1 ? args.front() : args;
}

QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString what(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

void playSound(const QString &asset, bool stopFirst, const QString &failurePrefix)
{
    SoundPlayer *player = audioPlayer();
    if (!player)
        return;
    try {
        if (stopFirst)
            player->stop();
        player->play(asset);
    } catch (const std::exception &error) {
        qDebug().noquote() << failurePrefix + what(error);
    }
}

// Holds an order id as "print decided" until the handler has stored it as
// printed (or gave up), so that an overlapping announcement does not print it too.
struct PrintClaim {
    std::shared_ptr<QSet<QString>> inFlight;
    QString orderId;
    bool held = false;

    void release()
    {
        if (held)
            inFlight->remove(orderId);
        held = false;
    }
    ~PrintClaim() { release(); }
};

struct OrderPush {
    QPointer<OnlineOrderProvider> desk;
    QPointer<PrinterProvider> printer;
    std::shared_ptr<AutoOrderService> autoOrder;
    std::shared_ptr<QSet<QString>> printsInFlight;
};

QCoro::Task<> printInBackground(QPointer<OnlineOrderProvider> desk, QPointer<PrinterProvider> printer, QString orderId,
                                std::optional<onlineorder::OrderDetailsModel> order)
{
    try {
        if (!desk)
            co_return;
        auto printing = desk->autoPrintNewOrder(printer.data(), orderId, order);
        co_await std::move(printing);
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromLatin1("Auto print failed for ") + orderId + QString::fromLatin1(": ")
                + what(error) + QLatin1Char('\n');
    }
}

QCoro::Task<> runSendOrderId(OrderPush push, Json payload)
{
    try {
        if (!payload.is_array() || payload.size() < 2)
            throw std::invalid_argument("the payload has no order id");
        const QString orderId = textOf(payload[1]);

        const bool loggedIn = AppPref::getIsAdminLogin() || AppPref::getIsUserLogin();
        if (!loggedIn || AppPref::getDeviceFlag() != QLatin1String("1") || !push.desk)
            co_return;

        playSound(AppPref::getOnlineOrderSound(), false, QString::fromLatin1("Socket order sound failed: "));
        push.desk->setNewOrderAlert(true);

        const bool autoAccept = AppPref::getAutoAcceptOnlineOrder();
        PrintClaim claim{push.printsInFlight, orderId};
        const bool toPrint = push.printer && push.printer->hasSavedPrinters()
            && !AppPref::getOnlineOrderIdList().contains(orderId) && !push.printsInFlight->contains(orderId);
        if (toPrint) {
            push.printsInFlight->insert(orderId);
            claim.held = true;
        }

        if (!autoAccept && push.desk) {
            auto refreshing = push.desk->handleBackgroundOrderChange();
            co_await std::move(refreshing);
        }
        std::optional<onlineorder::OrderDetailsModel> order;
        if ((autoAccept || toPrint) && push.desk) {
            auto finding = push.desk->fetchNewOrderById(orderId);
            order = co_await std::move(finding);
            if (!order)
                qDebug().noquote() << QString::fromLatin1("Order ") + orderId + QString::fromLatin1(" not found");
        }
        if (toPrint) {
            // Read again: other announcements may have added ids meanwhile.
            QStringList printed = AppPref::getOnlineOrderIdList();
            printed.append(orderId);
            auto storing = AppPref::setOnlineOrderIdList(printed);
            co_await std::move(storing);
            claim.release();
            printInBackground(push.desk, push.printer, orderId, order);
        }

        CustomToast::showCustomToast(l10n::tr("online_order_new_online_order_received"));

        if (autoAccept) {
            bool accepted = false;
            if (order && push.autoOrder) {
                try {
                    auto accepting = push.autoOrder->autoAcceptOnlineOrder(*order, orderId);
                    co_await std::move(accepting);
                    accepted = true;
                } catch (const std::exception &error) {
                    qDebug().noquote() << QString::fromLatin1("Auto accept failed for ") + orderId
                            + QString::fromLatin1(": ") + what(error) + QLatin1Char('\n');
                }
            }
            if (!accepted && push.desk) {
                auto refreshing = push.desk->handleBackgroundOrderChange();
                co_await std::move(refreshing);
            }
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << QString::fromLatin1("sendOrderId handler failed: ") + what(error) + QLatin1Char('\n');
    }
}

QCoro::Task<> runBookTable(QPointer<OnlineOrderProvider> desk)
{
    CustomToast::showCustomToast(l10n::tr("online_order_new_table_reservation_alert"));
    playSound(QString::fromLatin1("notification.mp3"), true, QString::fromLatin1("Socket booking sound failed: "));
    if (desk) {
        auto counting = desk->fetchOrderCount();
        co_await std::move(counting);
    }
    if (!getIt().isRegistered<ReservationProvider>())
        co_return;
    ReservationProvider &reservations = getIt().get<ReservationProvider>();
    auto requests = reservations.fetchNewTableReservation();
    co_await std::move(requests);
    auto all = reservations.fetchReservationReportWithAllStatus();
    co_await std::move(all);
}

// Closes a socket that leaves its field; deleted on a later turn, as it may
// be the one whose signal is being handled.
void retire(std::unique_ptr<socketio::SocketIoClient> &socket)
{
    if (!socket)
        return;
    socketio::SocketIoClient *old = socket.release();
    old->close();
    QObject::disconnect(old, nullptr, nullptr, nullptr);
    old->deleteLater();
}

} // namespace

SocketManager &SocketManager::instance()
{
    static SocketManager *manager = new SocketManager();
    return *manager;
}

SocketManager::SocketManager(socketio::SocketOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
    m_callerIdHandler = [](const Json &payload) { CallerIdService::instance().handleIncomingCall(payload); };
}

SocketManager::~SocketManager()
{
    QObject::disconnect(m_reachability);
    if (m_socket)
        QObject::disconnect(m_socket.get(), nullptr, this, nullptr);
    if (m_kdsSocket)
        QObject::disconnect(m_kdsSocket.get(), nullptr, this, nullptr);
}

QUrl SocketManager::kitchenDisplayAddress(const QUrl &endpoint, const QString &shopId)
{
    QUrl address = endpoint;
    QUrlQuery query(endpoint);
    query.addQueryItem(QStringLiteral("shopId"), QString::fromLatin1(QUrl::toPercentEncoding(shopId)));
    address.setQuery(query);
    return address;
}

void SocketManager::setEndpoints(const QUrl &onlineOrder, const QUrl &kitchenDisplay)
{
    m_orderEndpoint = onlineOrder;
    m_kdsEndpoint = kitchenDisplay;
}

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

QCoro::Task<> SocketManager::connectSocket(OnlineOrderProvider *onlineOrderProvider, OrderProvider *orderProvider,
                                           PrinterProvider *printProvider, QString shopId)
{
    m_shopId = shopId;
    m_onlineOrderProvider = onlineOrderProvider;
    m_orderProvider = orderProvider;
    m_printProvider = printProvider;
    m_given = true;
    m_manualDisconnect = false;

    if (!m_reachability) {
        m_reachability = QObject::connect(NetworkService::onStatusChange(), &ReachabilityChecker::statusChanged, this,
                                          [this](ReachabilityStatus status) {
                                              onReachability(status == ReachabilityStatus::Connected);
                                          });
    }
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
    createOnlineOrderSocket();
    if (!m_kdsSocket || !m_kdsSocket->isConnected())
        createKitchenDisplaySocket();
    else
        qDebug() << "KDS Socket already connected";
}

void SocketManager::disconnectSocket()
{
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
}

void SocketManager::onReachability(bool connected)
{
    if (connected) {
        qDebug() << "Network back online. Attempting socket reconnection...";
        if (m_manualDisconnect || !m_given || m_shopId.isEmpty() || !m_onlineOrderProvider || !m_printProvider)
            return;
        connectSocket(m_onlineOrderProvider.data(), m_orderProvider, m_printProvider.data(), m_shopId);
        return;
    }
    qDebug() << "Network offline. Pausing socket connections.";
    if (m_socket)
        m_socket->close();
    if (m_kdsSocket)
        m_kdsSocket->close();
    AppPref::setSocketConnectionStatus(QStringLiteral("false"));
}

void SocketManager::createOnlineOrderSocket()
{
    retire(m_socket);
    m_autoOrderService = std::make_shared<AutoOrderService>(m_onlineOrderProvider.data(), m_orderProvider);
    m_socket = std::make_unique<socketio::SocketIoClient>(endpoint(false), m_options);
    socketio::SocketIoClient *socket = m_socket.get();
    QObject::connect(socket, &socketio::SocketIoClient::connected, this, [this, socket] {
        qDebug() << "Socket connected";
        AppPref::setSocketConnectionStatus(QStringLiteral("true"));
        socket->emitEvent(QStringLiteral("shopId"), Json::array({m_shopId.toStdString()}));
    });
    QObject::connect(socket, &socketio::SocketIoClient::disconnected, this, [] {
        qDebug() << "Socket disconnected";
        AppPref::setSocketConnectionStatus(QStringLiteral("false"));
    });
    QObject::connect(socket, &socketio::SocketIoClient::connectError, this,
                     [](const QString &error) { qDebug().noquote() << "Socket error: " + error; });
    socket->on(QStringLiteral("sendOrderId"), [this](const Json &args) { handleSendOrderId(payloadOf(args)); });
    socket->on(QStringLiteral("callerId"), [this](const Json &args) { handleCallerId(payloadOf(args)); });
    socket->on(QStringLiteral("booktable"), [this](const Json &) { handleBookTable(); });
    socket->open();
}

void SocketManager::createKitchenDisplaySocket()
{
    retire(m_kdsSocket);
    m_kdsSocket = std::make_unique<socketio::SocketIoClient>(kitchenDisplayAddress(endpoint(true), m_shopId), m_options);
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

void SocketManager::handleSendOrderId(const Json &payload)
{
    OrderPush push{m_onlineOrderProvider, m_printProvider, m_autoOrderService, m_printsInFlight};
    runSendOrderId(std::move(push), payload);
}

void SocketManager::handleBookTable()
{
    runBookTable(m_onlineOrderProvider);
}

void SocketManager::handleCallerId(const Json &payload)
{
    qDebug().noquote() << "CALLER ID :::: " + textOf(payload);
    try {
        if (m_callerIdHandler)
            m_callerIdHandler(payload);
    } catch (const std::exception &error) {
        qDebug().noquote() << "callerId handler failed: " + what(error) + QLatin1Char('\n');
    }
}
