// Placing and then settling a 20-line dine-in order: the order records
// written into boxes synced at every write, the table status, the sync event
// queued for the other terminals, the kitchen-display and upload calls
// answered by the in-process stand-in, and the ticket and bill print jobs
// queued (no printer is saved, so nothing prints).
//
//   bench_order_lifecycle [rounds, default 50] [offline | base url]
//
// With "offline" the back end is a closed port, which leaves the local work
// and the refused connections; a base url names a stand-in started apart.
// The upload and the kitchen-display notice are also timed on their own.

#include "backend_stub.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"
#include "print_module/controller/printer_provider.h"
#include "shared/toast/custom_toast.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void report(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.2f ms   worst %7.2f ms\n", what, ms[ms.size() / 2], ms.back());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;

    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));
    QCoro::waitFor(AppPref::setUserCode(QStringLiteral("C1")));
    QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("b1")));

    localdb::LocalStore store;
    store.init(dir.path());
    orders::registerAdapters(store.adapters());
    shop::registerTableAdapters(store.adapters());
    shop::registerReferenceAdapters(store.adapters());
    shop::registerPeopleAdapters(store.adapters());
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox})
        store.setBoxDurability(QString::fromLatin1(name), localdb::Durability::Full);
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
          shop::kServiceBox, shop::kPaymentMethodBox, shop::kCustomerBox})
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
    const bool offline = argc > 2 && qstrcmp(argv[2], "offline") == 0;
    const bool external = argc > 2 && !offline;
    const QUrl base(external ? QString::fromLocal8Bit(argv[2])
                             : QStringLiteral("http://127.0.0.1:%1").arg(offline ? 1 : port));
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
    netsync::PosNetworkProvider network;   // no peer: events reach nobody
    ordering::OrderProvider orders(&repository, &network);
    CartProvider cart;
    PrinterProvider printers;
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::DineIn));

    std::vector<double> placing, settling;
    for (int r = 0; r < rounds; ++r) {
        orders.setSelectedTableNumber(QStringLiteral("5"));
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

        timer.start();
        orders::ActiveOrderModel::Changes paid;
        paid.isOrderSettled = true;
        const orders::ActiveOrderModel settled = placed->copyWith(paid);
        QCoro::waitFor(orders.insertIntoActiveOrder(settled));
        QCoro::waitFor(ordering::OrderService::moveActiveToPastOrder(settled, &network, orders));
        printers.printBillNew(settled.orderId, ticket, true);
        settling.push_back(double(timer.nsecsElapsed()) / 1e6);
        CustomToast::closeAll();
    }
    std::vector<double> uploads, notices;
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
    std::printf("%d rounds of a 20-line dine-in order; %lld sync events queued\n", rounds,
                static_cast<long long>(network.pendingEventCount()));
    report("place (store, table, event, KDS)", placing);
    report("settle (past order, upload, free)", settling);
    return 0;
}
