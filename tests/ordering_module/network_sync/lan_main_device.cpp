// A stand-in main device for the two-process tests: the real engine on
// 127.0.0.1:<port> with its stored peers and queue in <folder>, and an order
// store that keeps each order's JSON text under its id in the box "orders".
// Prints "LISTENING" once it accepts terminals, then runs until killed,
// taking commands on its standard input, each answered "DONE <command>":
//   signin <shop>   the shop is signed in
//   delete <id>     the order is settled here and the terminals told
//   stop, start     the server stops or starts again
//
//   lan_main_device <folder> <port> [shop id, "-" for none; default S1]

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QSocketNotifier>

#include <cstdio>

#include <unistd.h>

using namespace netsync;

namespace {

// The order side: each order's JSON text under its id.
class BoxOrders final : public SyncedOrders {
public:
    BoxOrders(localdb::TypedBox<QString> &orders, const QString &shop) : m_orders(orders), m_shop(shop) {}

    QCoro::Task<> applyEvent(PosNetworkEvent event) override
    {
        if (event.action == PosEventAction::upsertOrder && event.orderId && event.orderMap)
            m_orders.put(*event.orderId, jsonutil::dump(*event.orderMap));
        else if (event.action == PosEventAction::deleteOrder && event.orderId)
            m_orders.remove(*event.orderId);
        co_return;
    }
    QList<jsonutil::Json> activeOrderMaps() const override
    {
        QList<jsonutil::Json> maps;
        for (const QString &text : m_orders.values()) {
            if (std::optional<jsonutil::Json> map = jsonutil::parse(text))
                maps.append(*map);
        }
        return maps;
    }
    QList<QStringList> mergeGroups() const override { return {}; }
    QStringList heldTables() const override { return {}; }
    QString shopId() const override { return m_shop; }

private:
    localdb::TypedBox<QString> &m_orders;
    const QString &m_shop;
};

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const quint16 port = quint16(QString::fromLatin1(argv[2]).toUInt());
    QString shop = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("S1");
    if (shop == QLatin1String("-"))
        shop.clear();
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
    BoxOrders side(orders, shop);
    engine.setSyncedOrders(&side);
    QCoro::waitFor(engine.load());
    if (!service.isListening())
        return 4;

    auto run = [&](const QString &command) {
        const QString word = command.section(QLatin1Char(' '), 0, 0);
        const QString argument = command.section(QLatin1Char(' '), 1);
        if (word == QLatin1String("signin")) {
            shop = argument;
            engine.shopChanged();
        } else if (word == QLatin1String("delete")) {
            orders.remove(argument);
            engine.broadcast(PosNetworkEvent::remove(QStringLiteral("127.0.0.1"), argument));
        } else if (word == QLatin1String("stop")) {
            QCoro::waitFor(engine.stopServer());
        } else if (word == QLatin1String("start")) {
            QCoro::waitFor(engine.startServer());
        }
        std::printf("DONE %s\n", qPrintable(command));
        std::fflush(stdout);
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char bytes[512];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(bytes, qsizetype(got));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString command = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            run(command);
        }
    });
    std::printf("LISTENING\n");
    std::fflush(stdout);
    return app.exec();
}
