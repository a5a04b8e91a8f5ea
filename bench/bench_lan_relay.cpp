// An order change relayed from one terminal through the main device to a
// second terminal, all on loopback, as the program does it: each device has
// its own store with the order boxes synced at every write, its engine's
// queue, and its real order store applying what arrives (tables, board).
// Timed from the sender's broadcast until the receiver's order store holds
// the change; median and 99th percentile. Beside it, until the sender has
// the main device's acknowledgement (the change is on the main device's
// disk); the next change goes after it. Run once with every stored peer
// connected and once with a further stored terminal that is away, so that
// the main device queues every change for it. Beside the times, the
// processor time of the whole process over the same span (every device and
// the disk-sync workers), which a loaded machine does not inflate; the
// bench's own looks at the receiver are timed and left out of it.
//
//   bench_lan_relay [events, default 2000] [open orders, default 60] [nosync]
//
// The changes go round the open orders (dine-in, a ticket of three lines).
// "nosync" leaves every box at the store's normal durability, which shows
// the share of the disk syncs. Of the four syncs on the way (the sender's
// queue, the main device's order box and queue, the receiver's order box)
// only the sender's is waited for: its change leaves once it is on the disk;
// the others are made on the stores' worker threads while the change goes
// on, and hold back only the acknowledgements.

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/order_adapters.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/controller/synced_order_store.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

using namespace netsync;

namespace {

const QString kShop = QStringLiteral("77");

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time of the bench's own looks at the devices, which the
// figures leave out.
double lookingMs = 0;

// A change that never arrives ends the bench with the step that stalled,
// not with a bench that runs on for ever.
void waitUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const double before = cpuMs();
        const bool reached = done();
        lookingMs += cpuMs() - before;
        if (reached)
            return;
        if (waited.elapsed() > 20000) {
            std::printf("stalled: %s not reached in 20 s\n", what);
            std::fflush(stdout);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

// One device as the start-up wires it: store, order store, engine.
struct Device {
    Device(const QString &folder, const QString &ip, quint16 port, bool synced)
        : service(PosNetworkOptions::onLoopback(ip, port)), client(ApiSettings())
    {
        QDir().mkpath(folder);
        store.init(folder);
        orders::registerAdapters(store.adapters());
        shop::registerTableAdapters(store.adapters());
        shop::registerReferenceAdapters(store.adapters());
        shop::registerPeopleAdapters(store.adapters());
        socketdb::registerSocketAdapters(store.adapters());
        for (const char *name :
             {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox})
            store.setBoxDurability(QString::fromLatin1(name),
                                   synced ? localdb::Durability::Full : localdb::Durability::Normal);
        for (const char *name :
             {ordering::OrderLocalDataSource::kActiveOrderBox, ordering::OrderLocalDataSource::kPastOrderBox,
              shop::kServiceBox, shop::kPaymentMethodBox, shop::kCustomerBox})
            store.openBox(QString::fromLatin1(name));
        shop::ServiceModel hall;
        hall.serviceId = hall.childName = QStringLiteral("Hall");
        for (int t = 1; t <= 30; ++t)
            hall.tables.append(shop::TableChild(QString::number(t), shop::ServiceShape::square, QString::number(t)));
        store.box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).put(QStringLiteral("hall"), hall);
        local = std::make_unique<ordering::OrderLocalDataSource>(store);
        customers = std::make_unique<CustomerLocalDataSource>(
            store.box<shop::OfflineCustomerDataModel>(QString::fromLatin1(shop::kCustomerBox)));
        repository = std::make_unique<ordering::OrderRepository>(
            &client, local.get(), customers.get(),
            store.box<shop::OfflinePaymentMethodDataModel>(QString::fromLatin1(shop::kPaymentMethodBox)));
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        orderStore = std::make_unique<testsupport::OrderStoreParts>(repository.get(), engine.get(), nullptr, &store);
        engine->setSyncedOrders(&orderStore->synced);
        // The engine opens its queue with a sync per write; load() sets it back.
        unsynced = !synced;
    }

    // After the engine's load: its queue at the store's normal durability.
    void load()
    {
        QCoro::waitFor(engine->load());
        if (unsynced)
            store.setBoxDurability(QString::fromLatin1(socketdb::kQueueBox), localdb::Durability::Normal);
    }

    localdb::LocalStore store;
    PosNetworkService service;
    ApiClient client;
    bool unsynced = false;
    std::unique_ptr<ordering::OrderLocalDataSource> local;
    std::unique_ptr<CustomerLocalDataSource> customers;
    std::unique_ptr<ordering::OrderRepository> repository;
    std::unique_ptr<PosNetworkProvider> engine;
    std::unique_ptr<testsupport::OrderStoreParts> orderStore;
};

orders::ActiveOrderModel orderOf(int id, int round)
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("R-%1").arg(id);
    order.shopId = kShop;
    order.orderDetails.shopId = kShop;
    order.orderDetails.deliveryMethodId = 2;
    order.orderDetails.tableNo = QString::number(id % 30 + 1);
    orders::OrderKotModel kot;
    kot.kotId = QStringLiteral("K-%1").arg(id);
    for (int line = 1; line <= 3; ++line) {
        orders::OrderItemModel item;
        item.orderItemId = line;
        item.orderItemName = QStringLiteral("Dish %1").arg(line);
        item.orderItemPrice = 4.5 * line;
        item.orderItemQty = 1 + round % 3;
        item.subTotal = item.orderItemPrice * double(item.orderItemQty);
        kot.itemList.append(item);
    }
    order.kotList.append(kot);
    order.orderTotalAmount = 27 + round;
    return order;
}

void run(const QString &folder, quint16 port, int events, int open, bool peerAway, bool synced)
{
    Device main(folder + QStringLiteral("/main"), QStringLiteral("127.0.0.1"), port, synced);
    Device sender(folder + QStringLiteral("/sender"), QStringLiteral("127.0.0.2"), port, synced);
    Device receiver(folder + QStringLiteral("/receiver"), QStringLiteral("127.0.0.3"), port, synced);
    QCoro::waitFor(AppPref::setLanRole(QStringLiteral("main")));
    main.load();
    if (peerAway) {
        socketdb::PersistentPeer away;
        away.ip = QStringLiteral("127.0.0.4");
        away.deviceType = QStringLiteral("Windows");
        away.deviceName = QStringLiteral("POS away");
        main.store.box<socketdb::PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).add(away);
    }
    for (Device *terminal : {&sender, &receiver}) {
        terminal->load();
        QCoro::waitFor(terminal->engine->connectToMainDevice(QStringLiteral("127.0.0.1")));
    }
    waitUntil([&] { return sender.engine->isConnectedToMain() && receiver.engine->isConnectedToMain(); },
              "both terminals connected");
    waitUntil([&] { return receiver.engine->isIdle() && main.engine->isIdle(); }, "the snapshots applied");

    // The receiver's order store is read only after it said it changed.
    int receiverChanges = 0;
    QObject::connect(&receiver.orderStore->active, &ordering::ActiveOrderProvider::changed, [&] { ++receiverChanges; });
    std::vector<double> times, acked, cpu, looking;
    times.reserve(std::size_t(events));
    acked.reserve(std::size_t(events));
    cpu.reserve(std::size_t(events));
    looking.reserve(std::size_t(events));
    for (int i = 0; i < events; ++i) {
        const orders::ActiveOrderModel order = orderOf(i % open, i);
        QElapsedTimer timer;
        timer.start();
        const double cpuAtStart = cpuMs();
        const double lookingAtStart = lookingMs;
        sender.engine->broadcast(PosNetworkEvent::upsert(QStringLiteral("127.0.0.2"), order.toMap()));
        int seen = receiverChanges;
        bool held = false;
        waitUntil(
            [&] {
                if (!held && receiverChanges != seen) {
                    seen = receiverChanges;
                    const std::optional<orders::ActiveOrderModel> stored =
                        receiver.repository->getActiveOrderById(order.orderId);
                    held = stored && stored->orderTotalAmount == order.orderTotalAmount;
                }
                return held && receiver.engine->isIdle();
            },
            "the change held by the receiver");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        looking.push_back(lookingMs - lookingAtStart);
        cpu.push_back(cpuMs() - cpuAtStart - looking.back());
        waitUntil([&] { return sender.engine->pendingEventCount() == 0; }, "the main device's acknowledgement");
        acked.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const auto percentile = [](std::vector<double> &values, int p) {
        std::sort(values.begin(), values.end());
        return values[std::min(values.size() - 1, values.size() * std::size_t(p) / 100)];
    };
    std::printf("%-28s %d events over %d open orders: median %.3f ms, p99 %.3f ms; acknowledged: median %.3f ms, "
                "p99 %.3f ms; queued on the main: %d\n",
                peerAway ? "a stored terminal away:" : "every stored peer there:", events, open, percentile(times, 50),
                percentile(times, 99), percentile(acked, 50), percentile(acked, 99), main.engine->pendingEventCount());
    std::printf("%-28s processor time until held: median %.3f ms, p99 %.3f ms (the bench's own looks, left out: "
                "median %.3f ms)\n",
                "", percentile(cpu, 50), percentile(cpu, 99), percentile(looking, 50));
    for (Device *device : {&sender, &receiver, &main})
        QCoro::waitFor(device->engine->stopServer());
}

}   // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const int events = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int open = argc > 2 ? std::max(1, atoi(argv[2])) : 60;
    const bool synced = !(argc > 3 && qstrcmp(argv[3], "nosync") == 0);
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(kShop));
    std::printf("upsert relayed terminal -> main -> terminal through the order stores, %s (goal median <= 2 ms, "
                "p99 <= 10 ms)\n",
                synced ? "boxes synced as in the program" : "no box synced at each write");
    run(dir.filePath(QStringLiteral("there")), 18939, events, open, false, synced);
    run(dir.filePath(QStringLiteral("away")), 18938, events, open, true, synced);
    return 0;
}
