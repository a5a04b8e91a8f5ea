// Placing and then settling a 20-line dine-in order: the order records
// written into boxes synced at every write, the table status, the sync event
// queued for the other terminals, the kitchen-display and upload calls
// answered by the in-process stand-in, and the ticket and bill print jobs
// queued (no printer is saved, so nothing prints). The settlement goes the
// way the settle screen takes it (settle::settleOrderAndPrint on the checkout).
//
//   bench_order_lifecycle [rounds, default 50] [offline | slow [seconds] | base url]
//
// With "offline" the back end is a closed port, which leaves the local work
// and the refused connections; "slow" puts a stand-in in front that holds
// every answer (30 s by default), as a back end that hangs would; a base url
// names a stand-in started apart. Besides the time the cashier waits, each
// settlement's upload is followed to the stand-in: when it arrived there, and
// when the order was marked synced. The upload and the kitchen-display notice
// are also timed on their own.

#include "backend_stub.h"

#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/coupon_models.h"
#include "local_database_source/models/shop/group_discount_models.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/settle_flow.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "print_module/controller/printer_provider.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void report(const char *what, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-38s none\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-38s median %9.2f ms   worst %9.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

// A back end that takes every request and answers it only after `hold`: the
// upload as accepted, anything else with an empty object. It notes when each
// upload arrived, on the bench's clock. Plain HTTP/1.1 over its own sockets,
// so that a client that gave up and closed is simply not answered.
class SlowStandIn : public QObject {
public:
    SlowStandIn(std::chrono::milliseconds hold, const QElapsedTimer &clock) : m_hold(hold), m_clock(clock)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { take(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QObject::destroyed, this, [this, socket] { m_buffers.remove(socket); });
            }
        });
    }
    ~SlowStandIn() override
    {
        // The sockets outlive the members their slots use.
        for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
            socket->disconnect(this);
    }
    quint16 listen() { return m_server.listen(QHostAddress::LocalHost, 0) ? m_server.serverPort() : 0; }
    // The bench clock's reading when the upload of `orderId` arrived.
    std::optional<double> arrived(const QString &orderId) const
    {
        const auto found = m_arrived.constFind(orderId);
        return found == m_arrived.cend() ? std::nullopt : std::optional<double>(*found);
    }

private:
    void take(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (;;) {
            const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            const QByteArray header = buffer.left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray &line : header.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (buffer.size() < headerEnd + 4 + length)
                return;
            const QByteArray body = buffer.mid(headerEnd + 4, length);
            buffer.remove(0, headerEnd + 4 + length);
            const bool upload = header.startsWith("POST /api/TablorixWD/SyncPosOrder ");
            if (upload) {
                const auto json = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
                const auto id = json.is_object() ? json.value("pos_order_id", std::string()) : std::string();
                m_arrived.insert(QString::fromStdString(id), double(m_clock.nsecsElapsed()) / 1e6);
            }
            const QByteArray answer = upload ? QByteArray(R"({"message":"Your order is being placed!"})") : "{}";
            // Tied to the socket: a client that closed meanwhile gets nothing.
            QTimer::singleShot(m_hold, socket, [socket, answer] {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                              + QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
            });
        }
    }

    std::chrono::milliseconds m_hold;
    const QElapsedTimer &m_clock;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QString, double> m_arrived;
};

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    const bool offline = argc > 2 && qstrcmp(argv[2], "offline") == 0;
    const bool slow = argc > 2 && qstrcmp(argv[2], "slow") == 0;
    const bool external = argc > 2 && !offline && !slow;
    const std::chrono::milliseconds hold(slow && argc > 3 ? std::max(1, atoi(argv[3])) * 1000 : 30000);
    QElapsedTimer clock;
    clock.start();

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));
    QCoro::waitFor(AppPref::setUserCode(QStringLiteral("C1")));
    QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("b1")));
    QCoro::waitFor(AppPref::setIsGenerateKotForSettle(false));

    localdb::LocalStore store;
    store.init(dir.path());
    orders::registerAdapters(store.adapters());
    shop::registerTableAdapters(store.adapters());
    shop::registerReferenceAdapters(store.adapters());
    shop::registerPeopleAdapters(store.adapters());
    shop::registerCouponAdapters(store.adapters());
    shop::registerGroupDiscountAdapters(store.adapters());
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox})
        store.setBoxDurability(QString::fromLatin1(name), localdb::Durability::Full);
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
          shop::kServiceBox, shop::kPaymentMethodBox, shop::kCustomerBox, shop::kCouponBox, shop::kGroupDiscountBox,
          shop::kCreditCustomerBox, shop::kAddressCustomizationBox})
        store.openBox(QString::fromLatin1(name));
    shop::ServiceModel hall;
    hall.serviceId = hall.childName = QStringLiteral("Hall");
    hall.tables.append(shop::TableChild(QStringLiteral("5"), shop::ServiceShape::square, QStringLiteral("5")));
    store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).put(QStringLiteral("hall"), hall);

    nlohmann::ordered_json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error)) {
        std::fprintf(stderr, "seed: %s\n", qPrintable(error));
        return 1;
    }
    BackendStub stub(seed);
    const quint16 port = stub.listen(0);
    SlowStandIn slowStandIn(hold, clock);
    const quint16 slowPort = slow ? slowStandIn.listen() : 0;
    const QUrl base(external ? QString::fromLocal8Bit(argv[2])
                             : QStringLiteral("http://127.0.0.1:%1")
                                   .arg(offline ? 1
                                        : slow  ? slowPort
                                                : port));
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, base);
    settings.setService(QString::fromLatin1(ordering::OrderRepository::kKdsService), {base, QString()});
    ApiClient client(settings);

    ordering::OrderLocalDataSource local(store);
    CustomerLocalDataSource customers(
        store.box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox)));
    ordering::OrderRepository repository(
        &client, &local, &customers,
        store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)));
    netsync::PosNetworkProvider network(nullptr, &store);   // no peer: events reach nobody
    testsupport::OrderStoreParts orders(&repository, &network);
    CartProvider cart;
    PrinterProvider printers;
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));

    // The settle screen's state holders and hooks, the bill queued at once.
    CheckOutRepository checkoutStore(store);
    credit::CreditRepository credit(&client, store);
    CheckOutCustomerProvider customer(&checkoutStore);
    CheckOutDiscountProvider discount(&checkoutStore);
    CheckOutDeliveryProvider delivery;
    CheckOutPaymentProvider payment;
    CheckOutProvider checkout(&checkoutStore, &credit, &customer, &delivery, &discount, &network, &payment);
    settle::SettleHooks hooks;
    hooks.automaticPrinting = [] { return true; };
    hooks.printAtOnce = [&printers](orders::ActiveOrderModel order, settle::AutoPrint) -> QCoro::Task<> {
        printers.printBillNew(order.orderId, PrintingObj::fromActiveOrder(order), order.isOrderSettled);
        co_return;
    };
    shop::OfflinePaymentMethodDataModel card;
    card.id = 3;
    card.paymentMethodName = QStringLiteral("Card");

    struct Settled {
        QString orderId;
        double startedAt = 0;
    };
    std::vector<Settled> settledOrders;
    std::vector<double> placing, settling, synced;
    const auto isSynced = [&](const QString &id) {
        const std::optional<orders::PastOrderModel> past = local.getPastOrderById(id);
        return past && past->isSync;
    };
    for (int r = 0; r < rounds; ++r) {
        orders.dineIn.setSelectedTableNumber(QStringLiteral("5"));
        for (int i = 1; i <= 20; ++i) {
            menu::MenuItemModel item;
            item.itemId = i;
            item.itemName = QStringLiteral("Dish %1").arg(i);
            item.price = 3.5 * i;
            menu::MenuItemTaxModel tax;
            tax.taxname = QStringLiteral("VAT");
            tax.taxpercentage = 5;
            tax.taxType = QStringLiteral("0");
            item.itemTaxList = {tax};
            cart.addToCart(item);
        }
        QElapsedTimer timer;
        timer.start();
        const auto placed = QCoro::waitFor(ordering::OrderService::placeAndSettleOrder(cart, &network, orders));
        if (!placed) {
            std::fprintf(stderr, "placing failed\n");
            return 1;
        }
        PrintingObj ticket;
        ticket.orderId = placed->orderId;
        ticket.tableNo = placed->orderDetails.tableNo;
        printers.printKotNew(placed->kotId, ticket);
        placing.push_back(double(timer.nsecsElapsed()) / 1e6);

        // What the cashier waits for on "Settle & Print Order".
        const double startedAt = double(clock.nsecsElapsed()) / 1e6;
        timer.start();
        checkout.initOrder(*placed);
        const bool ok = QCoro::waitFor(
            settle::settleOrderAndPrint(checkout, cart, orders, hooks, true, card, checkout.roundedTotal()));
        settling.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!ok) {
            std::fprintf(stderr, "settling failed\n");
            return 1;
        }
        settledOrders.push_back({placed->orderId, startedAt});
        if (!offline && !slow) {
            // The upload behind it, followed to its end before the next round.
            QElapsedTimer waited;
            waited.start();
            while (!isSynced(placed->orderId) && waited.elapsed() < 35000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (isSynced(placed->orderId))
                synced.push_back(double(clock.nsecsElapsed()) / 1e6 - startedAt);
        }
        CustomToast::closeAll();
    }

    std::vector<double> arrived;
    if (slow) {
        // Every answer is held: the uploads land once the stand-in lets go.
        QElapsedTimer waited;
        waited.start();
        const auto allDone = [&] {
            return std::all_of(settledOrders.begin(), settledOrders.end(),
                               [&](const Settled &s) { return isSynced(s.orderId); });
        };
        while (!allDone() && waited.elapsed() < hold.count() * 3 + 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (const Settled &s : settledOrders) {
            if (const std::optional<double> at = slowStandIn.arrived(s.orderId))
                arrived.push_back(*at - s.startedAt);
            // Polled at the end: the time the last one was seen synced.
            if (isSynced(s.orderId))
                synced.push_back(double(clock.nsecsElapsed()) / 1e6 - s.startedAt);
        }
    }

    std::vector<double> uploads, notices;
    if (!slow) {
        for (int r = 0; r < rounds; ++r) {
            orders::PastOrderModel past = *local.getPastOrderById(QStringLiteral("B1-001"));
            past.posOrderId = past.orderId = QStringLiteral("X-%1").arg(r);
            QElapsedTimer timer;
            timer.start();
            QCoro::waitFor(repository.syncPosOrder(past));
            uploads.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.start();
            QCoro::waitFor(repository.notifyKdsOrderStatus(past.orderId, QStringLiteral("void order")));
            notices.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        report("upload alone", uploads);
        report("kds notice alone", notices);
    }
    std::printf("%d rounds of a 20-line dine-in order; %lld sync events queued%s\n", rounds,
                static_cast<long long>(network.pendingEventCount()),
                slow ? qPrintable(QStringLiteral("; every answer held %1 s").arg(hold.count() / 1000)) : "");
    report("place (store, table, event)", placing);
    report("settle, checkout path (cashier waits)", settling);
    if (slow) {
        report("upload reached the stand-in after", arrived);
        std::printf("%zu of %zu orders marked synced within the wait\n", synced.size(), settledOrders.size());
    } else if (!offline) {
        report("upload done and marked synced after", synced);
    }
    return 0;
}
