// A stand-in main device for the restart test: the real engine on
// 127.0.0.1:<port> with its stored peers and queue in <folder>, and an order
// store that keeps each order's JSON text under its id in the box "orders".
// Prints "LISTENING" once it accepts terminals, then runs until killed.
//
//   lan_main_device <folder> <port>

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <cstdio>

using namespace netsync;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const quint16 port = quint16(QString::fromLatin1(argv[2]).toUInt());
    AppPref::setStoreFile(folder + QStringLiteral("/prefs.json"));
    QCoro::waitFor(AppPref::init());

    localdb::LocalStore store;
    store.init(folder);
    socketdb::registerSocketAdapters(store.adapters());
    if (!store.openBox(QStringLiteral("orders")))
        return 3;
    localdb::TypedBox<QString> orders = store.box<QString>(QStringLiteral("orders"));

    PosNetworkService service(PosNetworkOptions::onLoopback(QStringLiteral("127.0.0.1"), port));
    PosNetworkProvider engine(&service, &store);
    engine.shopIdSource = [] { return QStringLiteral("S1"); };
    engine.onApplyEvent = [&orders](PosNetworkEvent event) -> QCoro::Task<> {
        if (event.action == PosEventAction::upsertOrder && event.orderId && event.orderMap)
            orders.put(*event.orderId, jsonutil::dump(*event.orderMap));
        else if (event.action == PosEventAction::deleteOrder && event.orderId)
            orders.remove(*event.orderId);
        co_return;
    };
    engine.readActiveOrders = [&orders] {
        QList<jsonutil::Json> maps;
        for (const QString &text : orders.values()) {
            if (std::optional<jsonutil::Json> map = jsonutil::parse(text))
                maps.append(*map);
        }
        return maps;
    };
    QCoro::waitFor(engine.load());
    if (!service.isListening())
        return 4;
    std::printf("LISTENING\n");
    std::fflush(stdout);
    return app.exec();
}
