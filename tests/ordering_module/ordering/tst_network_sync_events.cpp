// Events of other terminals applied to the stored orders and the tables.
//
// An order is written "id:method:tables:kots[:settled][:shop=<id>]" with the
// tickets as "K1/Cooking,K2/Served"; an event is "upsert <order>",
// "delete <id>", "hold <tables>", "release <tables>",
// "snapshot <held tables>|<order>|<order>..." or "handshake <order>".

#include "lifecycle_fixture.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using netsync::PosEventAction;
using netsync::PosNetworkEvent;
using ordertest::LifecycleFixture;

namespace {

orders::ActiveOrderModel orderOf(const QString &spec)
{
    const QStringList parts = spec.split(QLatin1Char(':'));
    orders::ActiveOrderModel order;
    order.orderId = parts.value(0);
    order.shopId = QStringLiteral("77");
    order.orderDetails.deliveryMethodId = parts.value(1).toLongLong();
    order.orderDetails.tableNo = parts.value(2);
    for (const QString &kot : parts.value(3).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        orders::OrderKotModel k;
        k.kotId = kot.section(QLatin1Char('/'), 0, 0);
        k.kotStatus = kot.section(QLatin1Char('/'), 1);
        order.kotList.append(k);
    }
    for (const QString &extra : parts.mid(4)) {
        if (extra == QLatin1String("settled"))
            order.isOrderSettled = true;
        else if (extra.startsWith(QLatin1String("shop=")))
            order.shopId = extra.mid(5);
    }
    return order;
}

jsonutil::Json tableList(const QString &tables)
{
    jsonutil::Json list = jsonutil::Json::array();
    for (const QString &no : tables.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list.push_back(jsonutil::str(no));
    return list;
}

PosNetworkEvent eventOf(const QString &spec)
{
    const QString kind = spec.section(QLatin1Char(' '), 0, 0);
    const QString rest = spec.section(QLatin1Char(' '), 1);
    const QString peer = QStringLiteral("peer-1");
    if (kind == QLatin1String("upsert"))
        return PosNetworkEvent::upsert(peer, orderOf(rest).toMap());
    if (kind == QLatin1String("delete"))
        return PosNetworkEvent::remove(peer, rest);
    if (kind == QLatin1String("hold"))
        return PosNetworkEvent::holdTables(peer, rest.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (kind == QLatin1String("release"))
        return PosNetworkEvent::releaseTables(peer, rest.split(QLatin1Char(','), Qt::SkipEmptyParts));
    if (kind == QLatin1String("handshake")) {
        PosNetworkEvent other = PosNetworkEvent::upsert(peer, orderOf(rest).toMap());
        other.action = PosEventAction::handshake;
        return other;
    }
    PosNetworkEvent snapshot;
    snapshot.action = PosEventAction::snapshot;
    snapshot.sourceDeviceId = peer;
    const QStringList parts = rest.split(QLatin1Char('|'));
    jsonutil::Json maps = jsonutil::Json::array();
    for (const QString &order : parts.mid(1))
        maps.push_back(orderOf(order).toMap());
    snapshot.payload["orders"] = std::move(maps);
    snapshot.payload["holdTables"] = tableList(parts.value(0));
    return snapshot;
}

} // namespace

class TestNetworkSyncEvents : public QObject {
    Q_OBJECT

private slots:
    void applyEvents_data();
    void applyEvents();
};

void TestNetworkSyncEvents::applyEvents_data()
{
    QTest::addColumn<QStringList>("before");   // orders stored, with their tables marked
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("stored");     // order ids stored afterwards
    QTest::addColumn<QString>("tables");         // "no=status;..." afterwards
    QTest::addColumn<QStringList>("reported");   // "order:ticket" handed to printing

    QTest::newRow("unknown order reports all tickets")
        << QStringList{} << QStringList{"upsert T1:2:3:K1/Cooking,K2/Cooking"} << QStringList{"T1"} << "3=Cooking"
        << QStringList{"T1:K1", "T1:K2"};
    QTest::newRow("repeated upsert reports nothing new")
        << QStringList{} << QStringList{"upsert T1:2:3:K1/Cooking", "upsert T1:2:3:K1/Cooking"} << QStringList{"T1"}
        << "3=Cooking" << QStringList{"T1:K1"};
    QTest::newRow("second ticket reported alone")
        << QStringList{"T1:2:3:K1/Served"} << QStringList{"upsert T1:2:3:K1/Served,K2/Cooking"} << QStringList{"T1"}
        << "3=Cooking" << QStringList{"T1:K2"};
    QTest::newRow("move between tables frees the old one")
        << QStringList{"T1:2:3:K1/Cooking"} << QStringList{"upsert T1:2:5:K1/Ready to Serve"} << QStringList{"T1"}
        << "3=Available;5=Ready to Served" << QStringList{};
    QTest::newRow("old table kept by another order")
        << QStringList{"T1:2:3:K1/Cooking", "T2:2:3:K1/Served"} << QStringList{"upsert T1:2:5:K1/Cooking"}
        << QStringList{"T1", "T2"} << "3=Served;5=Cooking" << QStringList{};
    QTest::newRow("merged tables, blank piece ignored")
        << QStringList{} << QStringList{"upsert T1:2:1, 2,,6:K1/Served"} << QStringList{"T1"}
        << "1=Served;2=Served;6=Served;7=Available" << QStringList{"T1:K1"};
    QTest::newRow("settled dine-in stored, tables untouched")
        << QStringList{} << QStringList{"upsert T1:2:5:K1/Served:settled"} << QStringList{"T1"} << "5=Available"
        << QStringList{"T1:K1"};
    QTest::newRow("take away marks no table") << QStringList{} << QStringList{"upsert T1:1:5:K1/Cooking"}
                                              << QStringList{"T1"} << "5=Available" << QStringList{"T1:K1"};
    QTest::newRow("other shop dropped") << QStringList{} << QStringList{"upsert T1:2:5:K1/Cooking:shop=99"}
                                        << QStringList{} << "5=Available" << QStringList{};
    QTest::newRow("empty shop id dropped once a shop is stored")
        << QStringList{} << QStringList{"upsert T1:2:5:K1/Cooking:shop="} << QStringList{} << "5=Available"
        << QStringList{};
    QTest::newRow("delete of an unknown order") << QStringList{"T1:2:5:K1/Cooking"} << QStringList{"delete T9"}
                                                << QStringList{"T1"} << "5=Cooking" << QStringList{};
    QTest::newRow("delete frees the dine-in table")
        << QStringList{"T1:2:5,6:K1/Cooking", "T2:2:6:K1/Served"} << QStringList{"delete T1"} << QStringList{"T2"}
        << "5=Available;6=Served" << QStringList{};
    QTest::newRow("hold then release") << QStringList{"T1:2:6:K1/Ready to Serve"}
                                       << QStringList{"hold 5,6", "release 5,6"} << QStringList{"T1"}
                                       << "5=Available;6=Ready to Served" << QStringList{};
    QTest::newRow("hold only") << QStringList{} << QStringList{"hold 5,6"} << QStringList{}
                               << "5=Hold;6=Hold;7=Available" << QStringList{};
    // A joining terminal must not print every open order's tickets again.
    QTest::newRow("snapshot keeps local orders, replaces held tables, prints nothing")
        << QStringList{"T1:2:3:K1/Cooking"} << QStringList{"hold 6", "snapshot 7|T2:2:5:K1/Served|T3:1::K1/Cooking"}
        << QStringList{"T1", "T2", "T3"} << "3=Cooking;5=Served;6=Available;7=Hold" << QStringList{};
    QTest::newRow("other actions ignored") << QStringList{} << QStringList{"handshake T1:2:5:K1/Cooking"}
                                           << QStringList{} << "5=Available" << QStringList{};
}

void TestNetworkSyncEvents::applyEvents()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, events);
    QFETCH(QStringList, stored);
    QFETCH(QString, tables);
    QFETCH(QStringList, reported);

    const auto prefs = ordertest::freshPrefs();
    LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    f.store.box<shop::ServiceModel>(shop::kServiceBox)
        .put(QStringLiteral("hall"), ordertest::hall({"1", "2", "3", "5", "6", "7"}));
    for (const QString &spec : before) {
        const orders::ActiveOrderModel order = orderOf(spec);
        QVERIFY(f.store.orders().saveActiveOrder(order));
        f.orders.updateTablesOfText(order.orderDetails.tableNo, ordering::OrderProvider::tableStatusFromKots(order),
                                    order.orderId);
    }
    QCoro::waitFor(f.orders.loadAllActiveOrders());
    QStringList seen;
    f.orders.onRemoteKotsReceived = [&seen](const orders::ActiveOrderModel &order, const QStringList &kotIds) {
        for (const QString &kot : kotIds)
            seen.append(order.orderId + QLatin1Char(':') + kot);
    };

    for (const QString &spec : events)
        QCoro::waitFor(f.orders.applyNetworkEvent(eventOf(spec)));

    QStringList ids;
    for (const orders::ActiveOrderModel &order : f.store.orders().getAllActiveOrders())
        ids.append(order.orderId);
    ids.sort();
    QCOMPARE(ids, stored);
    // The board shows what is stored.
    QCOMPARE(f.orders.activeOrders().size(), stored.size());
    for (const QString &pair : tables.split(QLatin1Char(';'))) {
        const QString no = pair.section(QLatin1Char('='), 0, 0);
        QCOMPARE(no + QLatin1Char('=') + f.tableStatus(no.toLatin1().constData()), pair);
    }
    QCOMPARE(seen, reported);
    // Nothing received is sent back out.
    QVERIFY(f.peer.events.isEmpty());
}

QTEST_MAIN(TestNetworkSyncEvents)
#include "tst_network_sync_events.moc"
