// A stand-in counter for the restart test: "settle" places and settles one
// order against the given back end, prints "SETTLED <id>" and waits to be
// killed; "sync" prints "UNSYNCED <count>", uploads each unsynced past order
// and prints "DONE".
//
//   settle_worker settle|sync <folder> <base url>

#include "lifecycle_fixture.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/ordering/service/order_service.h"

#include <QApplication>
#include <QCoro/QCoroTask>

#include <cstdio>

// Both modes share one setup over the given folder, so a second run on the same folder opens the
// store the first one left. The exit code is 2 when arguments are missing and 1 when the order
// could not be placed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString mode = QString::fromLatin1(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // The preferences sit beside the store's files, so both runs also share their settings.
    AppPref::setStoreFile(folder + QStringLiteral("/prefs.json"));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3")));

    localdb::LocalStore store;
    store.init(folder);
    orders::registerAdapters(store.adapters());
    shop::registerTableAdapters(store.adapters());
    shop::registerReferenceAdapters(store.adapters());
    shop::registerPeopleAdapters(store.adapters());
    // Full durability is set before these boxes are opened below. It covers just the two order
    // boxes, whose rows have to outlive a process that is killed instead of closed.
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox})
        store.setBoxDurability(QString::fromLatin1(name), localdb::Durability::Full);
    for (const char *name :
         {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
          shop::kServiceBox, shop::kPaymentMethodBox, shop::kCustomerBox})
        store.openBox(QString::fromLatin1(name));
    ordering::OrderLocalDataSource local(store);
    ApiClient client(ordertest::settingsFor(QString::fromLocal8Bit(argv[3])));
    CustomerLocalDataSource customers(
        store.box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox)));
    ordering::OrderRepository repository(
        &client, &local, &customers,
        store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)));
    // The worker's store is the program's, as the start registers it.
    getIt().registerExternal(store);
    netsync::PosNetworkProvider network(nullptr, &store);
    testsupport::OrderStoreParts orders(&repository, &network);

    if (mode == QLatin1String("settle")) {
        CartProvider cart;
        QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
        menu::MenuItemModel item;
        item.itemId = 1;
        item.price = 12;
        cart.addToCart(item);
        ordering::PlaceOrderOptions options;
        options.isSettled = true;
        const auto settled =
            QCoro::waitFor(ordering::OrderService::placeAndSettleOrder(cart, &network, orders, options));
        if (!settled)
            return 1;
        std::printf("SETTLED %s\n", qPrintable(settled->orderId));
        // A piped stdout is buffered, and the event loop below keeps the process from exiting, so
        // without this flush the reader could wait forever for the line.
        std::fflush(stdout);
        return app.exec();
    }
    // Any mode other than "settle" ends up here. The list is taken once, so the loop below works
    // on a fixed set while uploads change the store.
    const QList<orders::PastOrderModel> unsynced = local.getUnsyncedPastOrders();
    std::printf("UNSYNCED %lld\n", static_cast<long long>(unsynced.size()));
    std::fflush(stdout);
    for (const orders::PastOrderModel &past : unsynced)
        QCoro::waitFor(orders.uploads.syncPosOrder(past));
    // The store is asked again, so this number is what the uploads left unsynced: 0 when each
    // order went through.
    std::printf("DONE %lld\n", static_cast<long long>(local.getUnsyncedPastOrders().size()));
    std::fflush(stdout);
    return 0;
}
