// Each command makes the calls that the screens make for the same action:
// the landing page's demo login, the local server screen's role, start,
// stop and "Sync now", a scanned item placed from the cart, the settle
// screen's cash settlement and the order board's ticket deletion.
#include "startup/test_control.h"
#include "core/utils/app_clock.h"

#include "authentication/provider/login_provider.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "local_database_source/models/order_method.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/settle_flow.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/network_sync/view/pos_network_sections.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/helper/barcode_ordering_helper.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace testcontrol {

namespace {

using jsonutil::Json;

// A request line longer than this is dropped whole.
constexpr qsizetype kControlLineLimit = 65536;

struct SyncAddress {
    QString ip;
    quint16 port = 0;
};

// Only an IPv4 loopback address with a port: the sync of a test stays on
// this machine.
std::optional<SyncAddress> loopbackSyncAddress(const QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QHostAddress address(text.left(colon));
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback() || !ok || port == 0
        || port > 65535)
        return std::nullopt;
    return SyncAddress{address.toString(), quint16(port)};
}

// The socket must lie inside this user's home, which a test makes anew for
// each copy.
bool insideHome(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return false;
    const QString home = QDir(QDir::homePath()).canonicalPath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !home.isEmpty() && !folder.isEmpty() && (folder == home || folder.startsWith(home + QLatin1Char('/')));
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? jsonutil::str(*text) : Json();
}

const char *peerStatusName(netsync::PeerStatus status)
{
    switch (status) {
    case netsync::PeerStatus::connecting:
        return "connecting";
    case netsync::PeerStatus::connected:
        return "connected";
    case netsync::PeerStatus::failed:
        return "failed";
    }
    return "unknown";
}

netsync::PosNetworkProvider &engine()
{
    return getIt().get<netsync::PosNetworkProvider>();
}

ordering::OrderProvider &orderStore()
{
    return getIt().get<ordering::OrderProvider>();
}

std::optional<orders::ActiveOrderModel> activeOrder(const QString &orderId)
{
    return orderStore().repository().getActiveOrderById(orderId);
}

orders::ActiveOrderModel requireActiveOrder(const Json &request)
{
    const QString orderId = textform::text(request, "orderId");
    if (std::optional<orders::ActiveOrderModel> order = activeOrder(orderId))
        return *order;
    throw std::runtime_error("no active order " + orderId.toStdString());
}

class Channel : public QObject {
public:
    explicit Channel(std::optional<SyncAddress> sync) : QObject(QCoreApplication::instance()), m_sync(std::move(sync))
    {
    }

    bool listen(const QString &path)
    {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        QLocalServer::removeServer(path);
        if (!m_server->listen(path)) {
            qWarning().noquote() << "Test control channel not opened: " + m_server->errorString();
            return false;
        }
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *socket = m_server->nextPendingConnection())
                follow(socket);
        });
        return true;
    }

private:
    void follow(QLocalSocket *socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            qsizetype end;
            while ((end = buffer->indexOf('\n')) >= 0) {
                const QByteArray line = buffer->left(end);
                buffer->remove(0, end + 1);
                answer(QPointer<QLocalSocket>(socket), line);
            }
            if (buffer->size() > kControlLineLimit) {
                buffer->clear();
                reply(socket, Json(), "the request is too long");
            }
        });
    }

    static void reply(QLocalSocket *socket, const Json &id, const std::string &error, Json body = Json::object())
    {
        Json out = Json::object();
        out["id"] = id;
        out["ok"] = error.empty();
        if (!error.empty())
            out["error"] = error;
        for (auto it = body.begin(); it != body.end(); ++it)
            out[it.key()] = it.value();
        socket->write(jsonutil::dumpBytes(out) + '\n');
    }

    QCoro::Task<> answer(QPointer<QLocalSocket> socket, QByteArray line)
    {
        QString error;
        const std::optional<Json> request = jsonutil::parse(line, &error);
        if (!request || !request->is_object()) {
            if (socket)
                reply(socket, Json(), ("not a JSON object: " + error).toStdString());
            co_return;
        }
        const Json id = request->contains("id") ? request->at("id") : Json();
        Json body;
        std::string failure;
        try {
            auto running = run(*request);
            body = co_await std::move(running);
        } catch (...) {
            failure = failureText(std::current_exception()).toStdString();
            if (failure.empty())
                failure = "failed";
        }
        if (socket)
            reply(socket, id, failure, failure.empty() ? body : Json::object());
    }

    QCoro::Task<Json> run(Json request)
    {
        const QString command = textform::text(request, "command");
        if (command == QLatin1String("signIn"))
            co_return co_await signIn();
        if (command == QLatin1String("syncState"))
            co_return syncState();
        if (command == QLatin1String("orders"))
            co_return ordersNow();
        if (command == QLatin1String("useAsMain")) {
            co_await engine().useAsMainDevice();
            co_return syncState();
        }
        if (command == QLatin1String("joinMain")) {
            auto joining = joinMain(request);
            co_await std::move(joining);
            co_return syncState();
        }
        if (command == QLatin1String("goAway")) {
            co_await engine().stopServer();
            co_return syncState();
        }
        if (command == QLatin1String("comeBack")) {
            co_await engine().startServer();
            co_return syncState();
        }
        if (command == QLatin1String("syncNow")) {
            co_await engine().processPendingEvents();
            co_return syncState();
        }
        if (command == QLatin1String("placeOrder"))
            co_return co_await placeOrder(request);
        if (command == QLatin1String("settleOrder"))
            co_return co_await settleOrder(request);
        if (command == QLatin1String("deleteOrder"))
            co_return co_await deleteOrder(request);
        throw std::runtime_error("unknown command \"" + command.toStdString() + "\"");
    }

    // The demo login, then the ordering screen as the login's last screen
    // opens it; its start loads the menu, the payment methods and the orders.
    QCoro::Task<Json> signIn()
    {
        auto logging = getIt().get<LoginProvider>().demoLogin();
        co_await std::move(logging);
        if (!AppPref::getIsUserLogin())
            throw std::runtime_error("the demo login did not sign in");
        QWidget *screen = nav::registry().call<nav::Id::OrderingScreen>();
        m_ordering = qobject_cast<OrderingScreen *>(screen);
        navigatorKey().pushAndRemoveAll(screen);
        Json body = Json::object();
        body["shopId"] = textOrNull(AppPref::getShopId());
        co_return body;
    }

    bool orderingStarted() const { return m_ordering && m_ordering->startSequenceDone(); }

    void requireOrderingStarted() const
    {
        if (!orderingStarted())
            throw std::runtime_error("the ordering screen has not finished its start");
    }

    QCoro::Task<> joinMain(Json request)
    {
        const QString address = textform::text(request, "address");
        const qint64 port = textform::integer(request, "port");
        if (!m_sync || port != m_sync->port)
            throw std::runtime_error("a terminal reaches its main device on its own sync port");
        const std::optional<netsync::MainDeviceAddress> parsed = netsync::MainDeviceAddress::parse(address);
        if (!parsed)
            throw std::runtime_error("not an address: " + address.toStdString());
        co_await engine().connectToMainDevice(parsed->ip);
    }

    // One item by its barcode, as a scan puts it in the cart; with
    // "orderId" the cart holds that placed order and the item becomes one
    // more ticket of it.
    QCoro::Task<Json> placeOrder(Json request)
    {
        requireOrderingStarted();
        CartProvider &cart = getIt().get<CartProvider>();
        ordering::OrderProvider &orders = orderStore();
        cart.clearCart();
        ordering::PlaceOrderOptions options;
        options.isSettled = false;
        if (request.contains("orderId")) {
            const orders::ActiveOrderModel existing = requireActiveOrder(request);
            cart.setActiveOrderModel(existing);
            const std::optional<orders::OrderMethod> method =
                orders::orderMethodFromId(int(existing.orderDetails.deliveryMethodId));
            co_await cart.setSelectedMethod(method.value_or(orders::OrderMethod::TakeAway));
            options.existingOrder = existing;
        } else {
            co_await cart.setSelectedMethod(orders::OrderMethod::TakeAway);
        }
        const ordering::BarcodeOutcome added = ordering::BarcodeOrderingHelper::addBarcodeToCart(
            textform::text(request, "barcode"), getIt().get<menu::MenuProvider>(), cart, nav::registry());
        if (added != ordering::BarcodeOutcome::added || !CartValidator::canPlaceOrder(cart))
            throw std::runtime_error("the item did not go into the cart");
        if (!options.existingOrder)
            options.customerDetails = cart.pendingCustomerDetails().value_or(orders::OrderCustomerModel{});
        auto placing = ordering::OrderService::placeAndSettleOrder(cart, &engine(), orders, options);
        const std::optional<orders::ActiveOrderModel> placed = co_await std::move(placing);
        if (!placed)
            throw std::runtime_error("the order was not placed");
        Json body = Json::object();
        body["orderId"] = jsonutil::str(placed->orderId);
        body["tickets"] = placed->kotList.size();
        co_return body;
    }

    // In cash, for the whole amount, from the settle screen of a placed order.
    QCoro::Task<Json> settleOrder(Json request)
    {
        requireOrderingStarted();
        const orders::ActiveOrderModel order = requireActiveOrder(request);
        ordering::OrderProvider &orders = orderStore();
        // The settle screen's payment tiles load the stored methods.
        co_await orders.getPaymentMethods();
        std::optional<shop::OfflinePaymentMethodDataModel> cash;
        for (const shop::OfflinePaymentMethodDataModel &method : orders.settlePaymentMethods()) {
            if (method.paymentMethodName.compare(QLatin1String("Cash"), Qt::CaseInsensitive) == 0)
                cash = method;
        }
        if (!cash)
            throw std::runtime_error("no cash payment method");
        orders.setSelectedPaymentMethod(cash);
        CheckOutProvider &checkout = getIt().get<CheckOutProvider>();
        checkout.initOrder(order);
        auto settling = settle::settleOrderAndPrint(checkout, getIt().get<CartProvider>(), orders,
                                                    settle::SettleHooks{}, true, cash, checkout.roundedTotal());
        if (!co_await std::move(settling))
            throw std::runtime_error("the order was not settled");
        co_return Json::object();
    }

    // Every ticket of the order, as the board deletes them one by one.
    QCoro::Task<Json> deleteOrder(Json request)
    {
        requireOrderingStarted();
        const orders::ActiveOrderModel order = requireActiveOrder(request);
        for (const orders::OrderKotModel &kot : order.kotList) {
            auto deleting = orderStore().deleteKot(kot.kotId, order.orderId);
            if (!co_await std::move(deleting))
                throw std::runtime_error("ticket " + kot.kotId.toStdString() + " was not deleted");
        }
        co_return Json::object();
    }

    // The stored orders: active ones, and today's settled ones.
    Json ordersNow() const
    {
        ordering::OrderRepository &repository = orderStore().repository();
        Json active = Json::array();
        for (const orders::ActiveOrderModel &order : repository.getAllActiveOrders()) {
            Json row = Json::object();
            row["orderId"] = jsonutil::str(order.orderId);
            row["settled"] = order.isOrderSettled;
            row["tickets"] = order.kotList.size();
            // The order whose refused change it was made of.
            row["splitFrom"] = jsonutil::str(order.splitOrderId);
            active.push_back(std::move(row));
        }
        Json settled = Json::array();
        for (const orders::PastOrderModel &order : repository.local().getPastOrdersByDate(appclock::now()))
            settled.push_back(Json{{"orderId", jsonutil::toStd(order.posOrderId)}});
        Json body = Json::object();
        body["active"] = std::move(active);
        body["settled"] = std::move(settled);
        return body;
    }

    Json syncState() const
    {
        const netsync::PosNetworkProvider &sync = engine();
        Json body = Json::object();
        body["ready"] = sync.isReady();
        body["ordering"] = orderingStarted();
        body["signedIn"] = AppPref::getIsUserLogin();
        body["role"] = jsonutil::str(netsync::LanRoleX::key(sync.role()));
        body["running"] = sync.isRunning();
        body["mainDevice"] = jsonutil::str(sync.mainDeviceIp());
        body["connected"] = sync.isConnectedToMain();
        body["rejection"] = textOrNull(sync.rejectionReason());
        body["cutOff"] = sync.isCutOff();
        body["pending"] = sync.pendingEventCount();
        // What the local server screen's banner says.
        const std::optional<netsync::LanWarning> warning =
            netsync::lanWarningFor(sync.duplicateMainIp(), sync.rejectionReason(), !sync.shopId().isEmpty());
        body["banner"] = jsonutil::str(warning ? warning->text : QString());
        body["bannerHint"] = jsonutil::str(warning ? warning->secondLine : QString());
        Json peers = Json::array();
        for (const netsync::PeerInfo &peer : sync.peers())
            peers.push_back(Json{{"ip", jsonutil::toStd(peer.ip)}, {"status", peerStatusName(peer.status)}});
        body["peers"] = std::move(peers);
        Json log = Json::array();
        for (const QString &line : sync.logLines())
            log.push_back(jsonutil::toStd(line));
        body["log"] = std::move(log);
        return body;
    }

    std::optional<SyncAddress> m_sync;
    QLocalServer *m_server = nullptr;
    QPointer<OrderingScreen> m_ordering;
};

}   // namespace

void startFromEnvironment()
{
    const QString path = qEnvironmentVariable("TABLORIX_TEST_CONTROL");
    if (path.isEmpty())
        return;
    if (!insideHome(path)) {
        qWarning().noquote() << "Test control channel not opened: " + path + " is not inside the home folder";
        return;
    }
    std::optional<SyncAddress> sync;
    if (const QString text = qEnvironmentVariable("TABLORIX_TEST_SYNC"); !text.isEmpty()) {
        sync = loopbackSyncAddress(text);
        if (!sync) {
            qWarning().noquote() << "Test control channel not opened: TABLORIX_TEST_SYNC is not a loopback address "
                                    "and port: "
                                        + text;
            return;
        }
        if (!netsync::PosNetworkService::setInstanceOptions(
                netsync::PosNetworkOptions::onLoopback(sync->ip, sync->port))) {
            qWarning() << "Test control channel not opened: the terminal sync has already started";
            return;
        }
    }
    auto *channel = new Channel(sync);
    if (!channel->listen(path))
        delete channel;
}

}   // namespace testcontrol
