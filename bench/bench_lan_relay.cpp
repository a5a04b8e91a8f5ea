// An upsert from one terminal relayed through the main device to a second
// terminal, all on loopback, each device writing its outbound queue to its
// own store: median and 99th percentile over the events.
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace netsync;

namespace {

constexpr quint16 kPort = 18939;

PosNetworkOptions loopbackAs(const QString &ip)
{
    return PosNetworkOptions::onLoopback(ip, kPort);
}

void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int events = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QTemporaryDir dir;
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());

    PosNetworkService mainService(loopbackAs(QStringLiteral("127.0.0.1")));
    PosNetworkService senderService(loopbackAs(QStringLiteral("127.0.0.2")));
    PosNetworkService receiverService(loopbackAs(QStringLiteral("127.0.0.3")));
    localdb::LocalStore mainStore, senderStore, receiverStore;
    int folder = 0;
    for (localdb::LocalStore *store : {&mainStore, &senderStore, &receiverStore}) {
        const QString path = dir.filePath(QString::number(++folder));
        QDir().mkpath(path);
        store->init(path);
        socketdb::registerSocketAdapters(store->adapters());
    }
    PosNetworkProvider main(&mainService, &mainStore), sender(&senderService, &senderStore),
        receiver(&receiverService, &receiverStore);
    int received = 0;
    for (PosNetworkProvider *engine : {&main, &sender, &receiver}) {
        engine->shopIdSource = [] { return QStringLiteral("S1"); };
        QCoro::waitFor(engine->load());
    }
    receiver.onApplyEvent = [&received](PosNetworkEvent event) -> QCoro::Task<> {
        if (event.action == PosEventAction::upsertOrder)
            ++received;
        co_return;
    };
    QCoro::waitFor(sender.connectToMainDevice(QStringLiteral("127.0.0.1")));
    QCoro::waitFor(receiver.connectToMainDevice(QStringLiteral("127.0.0.1")));
    waitUntil([&] { return sender.isConnectedToMain() && receiver.isConnectedToMain(); });

    std::vector<double> times;
    times.reserve(std::size_t(events));
    for (int i = 0; i < events; ++i) {
        jsonutil::Json order = jsonutil::Json::object();
        order["orderId"] = i;
        order["order_total_amount"] = 12.5;
        const int before = received;
        QElapsedTimer timer;
        timer.start();
        sender.broadcast(PosNetworkEvent::upsert(QStringLiteral("127.0.0.2"), order));
        waitUntil([&] { return received > before; });
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("upsert relayed terminal -> main -> terminal, %d events: median %.3f ms, p99 %.3f ms (goal p99 < 20 ms)\n",
                events, times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]);
    return 0;
}
