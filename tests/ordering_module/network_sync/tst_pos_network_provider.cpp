// A main device and terminals on loopback: handshakes, relay, acknowledgement
// and what a reconnecting terminal keeps of its own changes.
#include "ordering_module/network_sync/pos_network_provider.h"

#include "core/prefs/app_pref.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QTest>

#include <memory>

using jsonutil::Json;
using namespace netsync;

namespace {

constexpr quint16 kPort = 18932;

PosNetworkOptions loopbackAs(const QString &ip)
{
    return PosNetworkOptions::onLoopback(ip, kPort);
}

// One device: its transport, its engine and what it applied.
struct Device {
    explicit Device(const QString &ip, const QString &shop)
        : service(loopbackAs(ip)), engine(&service)
    {
        engine.shopIdSource = [shop] { return shop; };
        engine.onApplyEvent = [this](PosNetworkEvent event) -> QCoro::Task<> {
            applied.append(posEventActionName(event.action) + QLatin1Char(' ') + event.orderId.value_or(QString()));
            co_return;
        };
    }
    PosNetworkService service;
    PosNetworkProvider engine;
    QStringList applied;
};

Json orderOf(const QString &id)
{
    Json order = Json::object();
    order["orderId"] = jsonutil::str(id);
    return order;
}

} // namespace

class TestPosNetworkProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        QCoro::waitFor(AppPref::init());
    }
    void mainAndTwoTerminals();
    void emptyShopIdsRefused();
    void ownChangesWinOverSnapshot();
};

void TestPosNetworkProvider::mainAndTwoTerminals()
{
    Device main("127.0.0.1", "S1");
    Device first("127.0.0.2", "S1");
    Device second("127.0.0.3", "S1");
    Device stranger("127.0.0.4", "S2");
    main.engine.readActiveOrders = [] { return QList<Json>{orderOf("OLD")}; };
    QCoro::waitFor(main.engine.startServer());
    QVERIFY(main.engine.isRunning());

    QCoro::waitFor(stranger.engine.connectToMainDevice("127.0.0.1"));
    QTRY_COMPARE(stranger.engine.rejectionReason(), std::optional<QString>(QStringLiteral("shopMismatch")));
    QTRY_VERIFY(stranger.service.connectedIps().isEmpty());
    QCoro::waitFor(stranger.engine.tickReconnect()); // no second attempt
    QVERIFY(stranger.service.connectedIps().isEmpty());
    QCOMPARE(main.engine.logLines().filter("Rejecting 127.0.0.4: shopMismatch").size(), 1);

    QCoro::waitFor(first.engine.connectToMainDevice("127.0.0.1"));
    QCoro::waitFor(second.engine.connectToMainDevice("  127.0.0.1 "));
    QTRY_VERIFY(first.engine.isConnectedToMain() && second.engine.isConnectedToMain());
    QTRY_COMPARE(first.applied, QStringList{"snapshot "});
    QTRY_COMPARE(second.applied, QStringList{"snapshot "});
    QCOMPARE(main.engine.peers().size(), 2);

    const PosNetworkEvent upsert = PosNetworkEvent::upsert("127.0.0.2", orderOf("A1"));
    first.engine.broadcast(upsert);
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder A1"});
    QTRY_COMPARE(second.applied, (QStringList{"snapshot ", "upsertOrder A1"}));
    // Acknowledged to the sender: nothing left to hand back.
    QTRY_VERIFY(first.service.recentFor("127.0.0.1").isEmpty());
    QTest::qWait(50);
    QCOMPARE(first.applied, QStringList{"snapshot "}); // not relayed back
    // The relay to the third device was acknowledged too.
    QTRY_VERIFY(main.service.recentFor("127.0.0.3").isEmpty());

    // The same event again is acknowledged, not applied.
    first.service.sendTo("127.0.0.1", upsert);
    QTest::qWait(50);
    QCOMPARE(main.applied.size(), 1);
}

void TestPosNetworkProvider::emptyShopIdsRefused()
{
    Device main("127.0.0.1", "");
    Device terminal("127.0.0.2", "");
    QCoro::waitFor(main.engine.startServer());
    QCoro::waitFor(terminal.engine.connectToMainDevice("127.0.0.1"));
    QTRY_COMPARE(terminal.engine.rejectionReason(), std::optional<QString>(QStringLiteral("shopMismatch")));
    QVERIFY(!terminal.engine.isConnectedToMain());
    terminal.engine.broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("B1")));
    QCOMPARE(terminal.engine.pendingEventCount(), 1);
    QVERIFY(main.applied.isEmpty());
}

void TestPosNetworkProvider::ownChangesWinOverSnapshot()
{
    Device main("127.0.0.1", "S1");
    Device terminal("127.0.0.2", "S1");
    main.engine.readActiveOrders = [] { return QList<Json>{orderOf("B1")}; };
    // Placed while the main device is off: queued, not lost.
    QCoro::waitFor(terminal.engine.connectToMainDevice("127.0.0.1"));
    terminal.engine.broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("B1")));
    QCOMPARE(terminal.engine.pendingEventCount(), 1);

    QCoro::waitFor(main.engine.startServer());
    QCoro::waitFor(terminal.engine.tickReconnect());
    // The snapshot's older copy is applied first, then this device's own.
    QTRY_COMPARE(terminal.applied, (QStringList{"snapshot ", "upsertOrder B1"}));
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder B1"});
    QCOMPARE(terminal.engine.pendingEventCount(), 0);
    QTRY_VERIFY(terminal.service.recentFor("127.0.0.1").isEmpty());
}

QTEST_GUILESS_MAIN(TestPosNetworkProvider)
#include "tst_pos_network_provider.moc"
