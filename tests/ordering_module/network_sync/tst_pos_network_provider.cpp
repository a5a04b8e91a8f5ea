// A main device and terminals on loopback, each with its own store:
// handshakes, relay, acknowledgement, the stored role, reconnecting,
// removing a peer, two main devices, captains, the table plan's appliers and
// what a reconnecting terminal keeps of its own changes.
#include "support/free_port.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include "sync_test_setup.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <memory>

using jsonutil::Json;
using namespace netsync;

namespace {

const quint16 kPort = testsupport::freeLoopbackPort();
const QString kMain = QStringLiteral("127.0.0.1");

PosNetworkOptions loopbackAs(const QString &ip)
{
    return PosNetworkOptions::onLoopback(ip, kPort);
}

QCoro::Task<> setStoredRole(QString role, QString mainIp)
{
    co_await AppPref::setLanRole(role);
    co_await AppPref::setMainDeviceIp(mainIp);
}

QStringList orderIdsOf(const QList<Json> &orders)
{
    QStringList ids;
    for (const Json &order : orders)
        ids.append(QString::fromStdString(order.value("orderId", std::string())));
    return ids;
}

Json orderOf(const QString &id, const QString &captain = {}, const QString &table = {})
{
    Json order = Json::object();
    order["orderId"] = jsonutil::str(id);
    if (!captain.isEmpty())
        order["captainUserId"] = jsonutil::str(captain);
    if (!table.isEmpty()) {
        order["order_details_map"] = Json{{"delivery_method_id", 2}, {"table_no", jsonutil::str(table)}};
        order["order_total_amount"] = 20.5;
    }
    return order;
}

// One device: its store, transport and engine, what it applied and the
// orders it holds. It starts from the stored role given (none: as main
// device).
struct Device {
    explicit Device(const QString &ip, const QString &shopId, const QString &role = {}, const QString &mainIp = {})
        : service(loopbackAs(ip)), side(shopId)
    {
        synctest::initStore(store, dir.path());
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        engine->setSyncedOrders(&side);
        QCoro::waitFor(setStoredRole(role, mainIp));
        QCoro::waitFor(engine->load());
    }
    // Chooses the terminal role, as the settings screen does.
    void join() { QCoro::waitFor(engine->connectToMainDevice(kMain)); }
    void signIn()
    {
        shop = QStringLiteral("S1");
        engine->shopChanged();
    }
    // An order changed here: stored, then sent.
    void change(const QString &id, double total)
    {
        Json order = orderOf(id);
        order["order_total_amount"] = total;
        orders.insert(id, order);
        engine->broadcast(PosNetworkEvent::upsert(service.localIp(), order));
    }
    // An order of these tickets changed here: stored, then sent.
    void changeTickets(const QString &id, const QStringList &kots)
    {
        Json order = orderOf(id);
        Json list = Json::array();
        for (const QString &kot : kots)
            list.push_back(Json{{"kot_id", jsonutil::toStd(kot)}});
        order["kot_list"] = std::move(list);
        orders.insert(id, order);
        engine->broadcast(PosNetworkEvent::upsert(service.localIp(), order));
    }
    // Order ids with their tickets, "B1:K1,K2".
    QStringList tickets() const
    {
        QStringList out;
        for (auto it = orders.cbegin(); it != orders.cend(); ++it)
            out.append(it.key() + QLatin1Char(':') + PosNetworkEvent::kotIdsOf(*it).join(QLatin1Char(',')));
        return out;
    }
    void remove(const QString &id)
    {
        orders.remove(id);
        engine->broadcast(PosNetworkEvent::remove(service.localIp(), id));
    }
    // Order ids with their totals, "B1=20".
    QStringList held() const
    {
        QStringList out;
        for (auto it = orders.cbegin(); it != orders.cend(); ++it)
            out.append(it.key() + QLatin1Char('=') + QString::number(it->value("order_total_amount", 0.0)));
        return out;
    }
    QStringList storedPeers()
    {
        QStringList ips;
        for (const socketdb::PersistentPeer &peer :
             store.box<socketdb::PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).values())
            ips.append(peer.ip);
        return ips;
    }
    bool hasRow(const QString &ip) const
    {
        const QList<PeerInfo> rows = engine->peers();
        return std::any_of(rows.begin(), rows.end(), [&](const PeerInfo &row) { return row.ip == ip; });
    }
    PeerInfo row(const QString &ip) const
    {
        for (const PeerInfo &row : engine->peers()) {
            if (row.ip == ip)
                return row;
        }
        return {};
    }

    QTemporaryDir dir;
    localdb::LocalStore store;
    PosNetworkService service;
    std::unique_ptr<PosNetworkProvider> engine;
    synctest::MapOrders side;
    QString &shop = side.shop;
    QStringList &applied = side.applied;
    QMap<QString, Json> &orders = side.orders;
};

// A captain device seen from the wire: a bare transport that introduces
// itself with the captain role and records what the main device sends.
struct Captain {
    Captain() : service(loopbackAs(QStringLiteral("127.0.0.5")))
    {
        service.onEvent = [this](const PosNetworkEvent &event, const QString &) { received.append(event); };
    }
    void join()
    {
        QCoro::waitFor(service.connectTo(kMain));
        DeviceHandshake own;
        own.shopId = QStringLiteral("S1");
        own.role = LanRole::captain;
        own.deviceName = QStringLiteral("Tab");
        service.sendTo(kMain, PosNetworkEvent::make(PosEventAction::handshake, QStringLiteral("127.0.0.5"), {},
                                                    std::nullopt, own.toMap()));
    }
    std::optional<PosNetworkEvent> last(PosEventAction action) const
    {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->action == action)
                return *it;
        }
        return std::nullopt;
    }
    int count(PosEventAction action) const
    {
        return int(std::count_if(received.begin(), received.end(),
                                 [&](const PosNetworkEvent &event) { return event.action == action; }));
    }

    PosNetworkService service;
    QList<PosNetworkEvent> received;
};

}   // namespace

class TestPosNetworkProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { synctest::initProcess(m_prefs); }
    void mainAndTwoTerminals();
    void relayLeavesBeforeTheSyncAndTheAckAfter();
    void relayPassesTheLineOn();
    void ownChangeLeavesOnceOnDisk();
    void refusedUntilSignedIn_data();
    void refusedUntilSignedIn();
    void syncNowTriesAgain();
    void awayTerminalMeetsNewerCopy_data();
    void awayTerminalMeetsNewerCopy();
    void newOrderUnderASettledId();
    void refusedChangeKeepsItsTickets_data();
    void refusedChangeKeepsItsTickets();
    void otherShopsOrderRefusedOnce_data();
    void otherShopsOrderRefusedOnce();
    void failedApplyIsTakenAgain();
    void ownChangesWinOverSnapshot();
    void storedRole_data();
    void storedRole();
    void reconnectTimerFindsTheMainDevice();
    void removedTerminalComesBack();
    void twoMainDevicesSeeTheConflict();
    void unaskedRejectionIsIgnored();
    void captainSeesOwnOrdersAndSummaries();
    void tableEventsGoThroughTheirAppliers();
    void withoutOrderSideNothingStarts();

private:
    QTemporaryDir m_prefs;
};

void TestPosNetworkProvider::mainAndTwoTerminals()
{
    Device main(kMain, "S1");
    main.side.served = QList<Json>{orderOf("OLD")};
    QVERIFY(main.engine->isRunning());
    Device first("127.0.0.2", "S1");
    Device second("127.0.0.3", "S1");
    Device stranger("127.0.0.4", "S2");

    QCoro::waitFor(stranger.engine->connectToMainDevice(kMain));
    QTRY_COMPARE(stranger.engine->rejectionReason(), std::optional<QString>(QStringLiteral("shopMismatch")));
    QTRY_VERIFY(stranger.service.connectedIps().isEmpty());
    QCoro::waitFor(stranger.engine->tickReconnect());   // no second attempt
    QVERIFY(stranger.service.connectedIps().isEmpty());
    QCOMPARE(main.engine->logLines().filter("Rejecting 127.0.0.4: shopMismatch").size(), 1);
    QVERIFY(!main.hasRow("127.0.0.4"));

    QCoro::waitFor(first.engine->connectToMainDevice(kMain));
    QCoro::waitFor(second.engine->connectToMainDevice("  127.0.0.1 "));
    QTRY_VERIFY(first.engine->isConnectedToMain() && second.engine->isConnectedToMain());
    QTRY_COMPARE(first.applied, QStringList{"snapshot OLD"});
    QTRY_COMPARE(second.applied, QStringList{"snapshot OLD"});
    QCOMPARE(main.engine->peers().size(), 2);
    QCOMPARE(main.storedPeers(), (QStringList{"127.0.0.2", "127.0.0.3"}));

    const PosNetworkEvent upsert = PosNetworkEvent::upsert("127.0.0.2", orderOf("A1"));
    first.engine->broadcast(upsert);
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder A1"});
    QTRY_COMPARE(second.applied, (QStringList{"snapshot OLD", "upsertOrder A1"}));
    // Acknowledged to the sender and by the third device: nothing waits.
    QTRY_COMPARE(first.engine->pendingEventCount(), 0);
    QTRY_COMPARE(main.engine->pendingEventCount(), 0);
    QVERIFY(first.service.recentFor(kMain).isEmpty());
    QTest::qWait(50);
    QCOMPARE(first.applied, QStringList{"snapshot OLD"});   // not relayed back

    // The same event again is acknowledged, not applied.
    first.service.sendTo(kMain, upsert);
    QTest::qWait(50);
    QCOMPARE(main.applied.size(), 1);

    QCoro::waitFor(main.engine->stopServer());
    for (const PeerInfo &row : main.engine->peers())
        QCOMPARE(row.status, PeerStatus::failed);
    QTRY_VERIFY(!first.engine->isConnectedToMain());
}

void TestPosNetworkProvider::relayLeavesBeforeTheSyncAndTheAckAfter()
{
    Device main(kMain, "S1");
    Device first("127.0.0.2", "S1");
    Device second("127.0.0.3", "S1");
    first.join();
    second.join();
    QTRY_VERIFY(first.engine->isConnectedToMain() && second.engine->isConnectedToMain());
    QTRY_COMPARE(first.applied.size(), 1);
    QTRY_COMPARE(second.applied.size(), 1);

    synctest::HeldSyncs held(main.store);
    first.change("A1", 12);
    // The other terminal has it while the main device's disk sync waits.
    QTRY_COMPARE(second.held(), QStringList{"A1=12"});
    QTRY_VERIFY(held.entered);
    // What the main device sends after the relay comes after any
    // acknowledgement on the same link: none has left.
    main.engine->broadcast(PosNetworkEvent::holdTables(kMain, {"9"}));
    QTRY_VERIFY(first.applied.contains("holdTables "));
    QCOMPARE(first.engine->pendingEventCount(), 1);
    held.open();
    QTRY_COMPARE(first.engine->pendingEventCount(), 0);
    QTRY_COMPARE(main.engine->pendingEventCount(), 0);
}

void TestPosNetworkProvider::relayPassesTheLineOn()
{
    Device main(kMain, "S1");
    Device first("127.0.0.2", "S1");
    first.join();
    // A terminal seen from the wire: it records what the main device writes.
    PosNetworkService bare(loopbackAs(QStringLiteral("127.0.0.3")));
    QList<PosNetworkEvent> got;
    bare.onEvent = [&](const PosNetworkEvent &event, const QString &) { got.append(event); };
    QCoro::waitFor(bare.connectTo(kMain));
    DeviceHandshake own;
    own.shopId = QStringLiteral("S1");
    own.role = LanRole::posTerminal;
    own.deviceName = QStringLiteral("POS 3");
    bare.sendTo(kMain, PosNetworkEvent::make(PosEventAction::handshake, QStringLiteral("127.0.0.3"), {}, std::nullopt,
                                             own.toMap()));
    QTRY_VERIFY(first.engine->isConnectedToMain());
    QTRY_VERIFY(std::any_of(got.begin(), got.end(),
                            [](const PosNetworkEvent &event) { return event.action == PosEventAction::snapshot; }));
    const auto relayed = [&](PosEventAction action, qint64 version) -> std::optional<PosNetworkEvent> {
        for (const PosNetworkEvent &event : std::as_const(got)) {
            if (event.action == action && event.orderVersion() == version)
                return event;
        }
        return std::nullopt;
    };

    // Relayed as the sender wrote it: the text is what the main device
    // writes of the event it took.
    first.change("A1", 12);
    QTRY_VERIFY(relayed(PosEventAction::upsertOrder, 1));
    PosNetworkEvent taken = *relayed(PosEventAction::upsertOrder, 1);
    QVERIFY(!taken.line.bytes.isEmpty());
    QCOMPARE(taken.line.bytes, taken.toLine());
    QCOMPARE(taken.sourceDeviceId, QStringLiteral("127.0.0.2"));

    // A new order under the id of a deleted one: the main device gives it
    // the version after the deletion's, and the line it relays says so.
    first.remove("A1");
    QTRY_VERIFY(relayed(PosEventAction::deleteOrder, 2));
    first.change("A1", 30);
    QTRY_VERIFY(relayed(PosEventAction::upsertOrder, 3));
    taken = *relayed(PosEventAction::upsertOrder, 3);
    QCOMPARE(taken.line.bytes, taken.toLine());
    QCOMPARE(taken.baseVersion(), std::optional<qint64>(0));
    QCOMPARE(taken.orderMap->value("order_total_amount", 0.0), 30.0);
    QTRY_COMPARE(main.held(), QStringList{"A1=30"});
}

void TestPosNetworkProvider::ownChangeLeavesOnceOnDisk()
{
    Device main(kMain, "S1");
    Device first("127.0.0.2", "S1");
    first.join();
    QTRY_VERIFY(first.engine->isConnectedToMain());
    QTRY_COMPARE(first.applied.size(), 1);

    synctest::HeldSyncs held(first.store);
    first.change("B1", 30);
    first.engine->broadcast(PosNetworkEvent::holdTables("127.0.0.2", {"4"}));
    QTRY_VERIFY(held.entered);
    // Queued, and not on the wire before its record is on the disk; the
    // table event behind it waits too.
    QCOMPARE(first.engine->pendingEventCount(), 2);
    QVERIFY(first.service.recentFor(kMain).isEmpty());
    held.open();
    QTRY_COMPARE(main.applied, (QStringList{"upsertOrder B1", "holdTables "}));
    QTRY_COMPARE(first.engine->pendingEventCount(), 0);
}

void TestPosNetworkProvider::refusedUntilSignedIn_data()
{
    QTest::addColumn<QString>("mainShop");
    QTest::addColumn<QString>("terminalShop");
    QTest::addColumn<bool>("told");   // the sign-in is reported, else the engine finds it
    QTest::newRow("main signed out") << QString() << QString("S1") << true;
    QTest::newRow("terminal set up before signing in") << QString("S1") << QString() << true;
    QTest::newRow("neither signed in") << QString() << QString() << true;
    QTest::newRow("main signs in unreported") << QString() << QString("S1") << false;
    QTest::newRow("terminal signs in unreported") << QString("S1") << QString() << false;
}

// A side without a shop is no other shop: the terminal keeps its link and
// is taken at once when the sign-in comes, well inside the reconnect interval.
void TestPosNetworkProvider::refusedUntilSignedIn()
{
    QFETCH(QString, mainShop);
    QFETCH(QString, terminalShop);
    QFETCH(bool, told);
    const auto interval = std::exchange(PosNetworkProvider::shopCheckInterval, std::chrono::milliseconds(40));
    const auto restore = qScopeGuard([interval] { PosNetworkProvider::shopCheckInterval = interval; });
    Device main(kMain, mainShop);
    Device terminal("127.0.0.2", terminalShop);
    terminal.join();
    QTRY_COMPARE(terminal.engine->rejectionReason(), std::optional<QString>(QStringLiteral("noShop")));
    QVERIFY(!terminal.engine->isConnectedToMain());
    QVERIFY(!terminal.engine->isCutOff());
    terminal.engine->broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("B1")));
    QCOMPARE(terminal.engine->pendingEventCount(), 1);
    QTest::qWait(50);
    QVERIFY(main.applied.isEmpty());

    for (Device *device : {&main, &terminal}) {
        if (device->shop.isEmpty() && told)
            device->signIn();
        else if (device->shop.isEmpty())
            device->shop = QStringLiteral("S1");
    }
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder B1"});
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
    QCOMPARE(terminal.engine->rejectionReason(), std::nullopt);
}

// After a refusal that stops the attempts, "Sync now" still tries.
void TestPosNetworkProvider::syncNowTriesAgain()
{
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S2");
    terminal.join();
    QTRY_COMPARE(terminal.engine->rejectionReason(), std::optional<QString>(QStringLiteral("shopMismatch")));
    QVERIFY(terminal.engine->isCutOff());
    QTRY_VERIFY(terminal.service.connectedIps().isEmpty());
    terminal.shop = QStringLiteral("S1");
    QCoro::waitFor(terminal.engine->tickReconnect());
    QVERIFY(!terminal.engine->isConnectedToMain());

    QCoro::waitFor(terminal.engine->processPendingEvents());
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QCOMPARE(terminal.engine->rejectionReason(), std::nullopt);
}

void TestPosNetworkProvider::awayTerminalMeetsNewerCopy_data()
{
    QTest::addColumn<QString>("onMain");     // "settle", "change" or nothing while the terminal is away
    QTest::addColumn<QStringList>("held");   // orders on both devices afterwards
    QTest::newRow("settled on the main") << "settle" << QStringList{"C1=5"};
    QTest::newRow("changed on the main") << "change" << QStringList{"B1=30", "C1=5"};
    QTest::newRow("unchanged on the main") << "" << QStringList{"B1=20", "C1=5"};
}

// A change queued on a terminal that was away, made on a copy the main
// device has changed or settled since, is refused; the terminal takes the
// main device's state and both end alike.
void TestPosNetworkProvider::awayTerminalMeetsNewerCopy()
{
    QFETCH(QString, onMain);
    QFETCH(QStringList, held);
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    terminal.change("B1", 10);
    terminal.change("C1", 5);
    QTRY_COMPARE(main.held(), (QStringList{"B1=10", "C1=5"}));
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);

    QCoro::waitFor(main.engine->stopServer());
    QTRY_VERIFY(!terminal.engine->isConnectedToMain());
    if (onMain == QLatin1String("settle"))
        main.remove("B1");
    else if (onMain == QLatin1String("change"))
        main.change("B1", 30);
    terminal.change("B1", 20);

    QCoro::waitFor(main.engine->startServer());
    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
    QTRY_COMPARE(main.engine->pendingEventCount(), 0);
    QCOMPARE(main.held(), held);
    QTRY_COMPARE(terminal.held(), held);
}

// An order event whose apply failed is not acknowledged; when it comes again
// it is applied, not waved through as a duplicate.
void TestPosNetworkProvider::failedApplyIsTakenAgain()
{
    Device main(kMain, "S1");
    main.side.failures = 1;
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());

    const PosNetworkEvent upsert = PosNetworkEvent::upsert("127.0.0.2", orderOf("F1"));
    terminal.engine->broadcast(upsert);
    QTRY_VERIFY(main.engine->logLines().filter("failed: disk full").size() == 1);
    QTest::qWait(50);
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    terminal.service.sendTo(kMain, upsert);
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder F1"});
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
}

void TestPosNetworkProvider::ownChangesWinOverSnapshot()
{
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QCOMPARE(terminal.engine->role(), LanRole::posTerminal);
    // Placed while the main device is off: queued, not lost.
    terminal.engine->broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("B1")));
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    Device main(kMain, "S1");
    // The main device's copy of B1 is older than the terminal's.
    main.side.served = QList<Json>{orderOf("B1"), orderOf("C1")};
    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_COMPARE(main.applied, QStringList{"upsertOrder B1"});
    QTRY_COMPARE(terminal.applied, QStringList{"snapshot C1"});
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
}

// The id counters can be set back at a sign-in: an order made afresh under
// the id of a settled one is taken, not refused as a stale copy.
void TestPosNetworkProvider::newOrderUnderASettledId()
{
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    terminal.change("B1", 10);
    QTRY_COMPARE(main.held(), QStringList{"B1=10"});
    main.remove("B1");
    QTRY_COMPARE(terminal.held(), QStringList{});
    QTRY_COMPARE(main.engine->pendingEventCount(), 0);

    terminal.change("B1", 40);
    QTRY_COMPARE(main.held(), QStringList{"B1=40"});
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
    QCOMPARE(terminal.held(), QStringList{"B1=40"});
}

void TestPosNetworkProvider::refusedChangeKeepsItsTickets_data()
{
    QTest::addColumn<QString>("onMain");     // what the main device does while the terminal is away
    QTest::addColumn<QStringList>("held");   // orders and tickets on both devices afterwards
    QTest::addColumn<QStringList>("kept");   // orders the terminal made of refused tickets
    QTest::newRow("settled on the main") << "settle" << QStringList{"N1:K2"} << QStringList{"N1<B1"};
    QTest::newRow("ticket added on the main") << "add" << QStringList{"B1:K0,K1,K3", "N1:K2"} << QStringList{"N1<B1"};
    // The ticket deleted there does not come back with the kept one.
    QTest::newRow("ticket deleted on the main") << "delete" << QStringList{"B1:K1", "N1:K2"} << QStringList{"N1<B1"};
    // Only the tickets' state moved on there: one order with every ticket.
    QTest::newRow("tickets moved on, on the main") << "move" << QStringList{"B1:K0,K1,K2"} << QStringList{};
    QTest::newRow("unchanged on the main") << "" << QStringList{"B1:K0,K1,K2"} << QStringList{};
}

// A ticket added on a terminal that was away, to an order the main device
// changed or settled meanwhile: the change is refused, and the tickets the
// main device never had become a new order on the terminal that reaches the
// main device as such. When the main device only moved the tickets on, the
// two changes are joined into the one order.
void TestPosNetworkProvider::refusedChangeKeepsItsTickets()
{
    QFETCH(QString, onMain);
    QFETCH(QStringList, held);
    QFETCH(QStringList, kept);
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    terminal.changeTickets("B1", {"K0", "K1"});
    QTRY_COMPARE(main.tickets(), QStringList{"B1:K0,K1"});
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);

    QCoro::waitFor(main.engine->stopServer());
    QTRY_VERIFY(!terminal.engine->isConnectedToMain());
    if (onMain == QLatin1String("settle"))
        main.remove("B1");
    else if (onMain == QLatin1String("add"))
        main.changeTickets("B1", {"K0", "K1", "K3"});
    else if (onMain == QLatin1String("delete"))
        main.changeTickets("B1", {"K1"});
    else if (onMain == QLatin1String("move"))
        main.changeTickets("B1", {"K0", "K1"});
    terminal.changeTickets("B1", {"K0", "K1", "K2"});

    QCoro::waitFor(main.engine->startServer());
    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(main.tickets(), held);
    QTRY_COMPARE(terminal.tickets(), held);
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
    QTRY_COMPARE(main.engine->pendingEventCount(), 0);
    QCOMPARE(terminal.side.kept, kept);
    if (!kept.isEmpty()) {
        QCOMPARE(terminal.engine->logLines().filter("Kept tickets K2 of B1 as order N1").size(), 1);
        QCOMPARE(main.orders.value("N1").value("splitOrderId", std::string()), std::string("B1"));
    }
}

void TestPosNetworkProvider::otherShopsOrderRefusedOnce_data()
{
    QTest::addColumn<bool>("fromTerminal");
    QTest::newRow("sent by a terminal") << true;
    QTest::newRow("sent by the main device") << false;
}

// An order of another shop is answered with a refusal: its sender stops
// keeping it and does not send it again at the next link.
void TestPosNetworkProvider::otherShopsOrderRefusedOnce()
{
    QFETCH(bool, fromTerminal);
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(terminal.applied.size(), 1);
    Device &sender = fromTerminal ? terminal : main;
    Device &receiver = fromTerminal ? main : terminal;
    const QString senderIp = fromTerminal ? QStringLiteral("127.0.0.2") : kMain;
    const QString receiverIp = fromTerminal ? kMain : QStringLiteral("127.0.0.2");

    Json foreign = orderOf("X9");
    foreign["shopId"] = "S9";
    sender.engine->broadcast(PosNetworkEvent::upsert(senderIp, foreign));
    const QString refused =
        QStringLiteral("Refused by ") + receiverIp + QStringLiteral(": upsertOrder of X9: otherShop");
    QTRY_COMPARE(sender.engine->logLines().filter(refused).size(), 1);
    QTRY_COMPARE(sender.engine->pendingEventCount(), 0);
    const QString refusing = QStringLiteral("Refusing upsertOrder of X9 from ") + senderIp;
    QCOMPARE(receiver.engine->logLines().filter(refusing).size(), 1);
    QVERIFY(!receiver.orders.contains("X9"));

    // A new link: nothing of it goes again.
    QCoro::waitFor(main.engine->stopServer());
    QTRY_VERIFY(!terminal.engine->isConnectedToMain());
    QCoro::waitFor(main.engine->startServer());
    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    // What the sender sends next comes after anything it sends again.
    sender.change("M1", 1);
    QTRY_VERIFY(receiver.orders.contains("M1"));
    QCOMPARE(receiver.engine->logLines().filter(refusing).size(), 1);
    // M1's acknowledgement may still be on its way back.
    QTRY_COMPARE(sender.engine->pendingEventCount(), 0);
}

void TestPosNetworkProvider::storedRole_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<LanRole>("role");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("none") << "" << LanRole::main << false;
    QTest::newRow("unknown") << "Main" << LanRole::main << false;
    QTest::newRow("main") << "main" << LanRole::main << true;
    QTest::newRow("terminal") << "posTerminal" << LanRole::posTerminal << true;
}

void TestPosNetworkProvider::storedRole()
{
    QFETCH(QString, stored);
    QFETCH(LanRole, role);
    QFETCH(bool, chosen);
    Device device("127.0.0.2", "S1", stored, kMain);
    QVERIFY(device.engine->isReady());
    QCOMPARE(device.engine->role(), role);
    QCOMPARE(device.engine->hasChosenRole(), chosen);
    QCOMPARE(device.engine->mainDeviceIp(), kMain);
    QVERIFY(device.engine->isRunning());
    QCOMPARE(device.service.isListening(), role == LanRole::main);
}

void TestPosNetworkProvider::reconnectTimerFindsTheMainDevice()
{
    const auto interval = std::exchange(PosNetworkProvider::reconnectInterval, std::chrono::milliseconds(40));
    const auto restore = qScopeGuard([interval] { PosNetworkProvider::reconnectInterval = interval; });
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_COMPARE(terminal.row(kMain).error, std::optional<QString>(QStringLiteral("Unreachable")));
    Device main(kMain, "S1");
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QCOMPARE(terminal.row(kMain).status, PeerStatus::connected);
}

void TestPosNetworkProvider::removedTerminalComesBack()
{
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(main.storedPeers(), QStringList{"127.0.0.2"});

    QCoro::waitFor(main.engine->removePeer("127.0.0.2"));
    QVERIFY(!main.hasRow("127.0.0.2"));
    QVERIFY(main.storedPeers().isEmpty());
    // The terminal dropped and forgot its main device too...
    QTRY_VERIFY(!terminal.engine->isConnectedToMain());
    QVERIFY(!terminal.hasRow(kMain));
    QVERIFY(terminal.storedPeers().isEmpty());
    // ...so its changes are neither sent nor queued until it is accepted again.
    terminal.engine->broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("R1")));
    QCOMPARE(terminal.engine->pendingEventCount(), 0);

    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(main.storedPeers(), QStringList{"127.0.0.2"});
    QCOMPARE(terminal.storedPeers(), QStringList{kMain});
    QVERIFY(main.applied.isEmpty());
}

void TestPosNetworkProvider::twoMainDevicesSeeTheConflict()
{
    Device main(kMain, "S1");
    Device other("127.0.0.2", "S1");
    other.join();
    QTRY_VERIFY(other.engine->isConnectedToMain());

    QCoro::waitFor(other.engine->useAsMainDevice());
    QCOMPARE(other.engine->role(), LanRole::main);
    QCOMPARE(AppPref::getLanRole(), std::optional<QString>(QStringLiteral("main")));
    QTRY_COMPARE(main.engine->duplicateMainIp(), std::optional<QString>(QStringLiteral("127.0.0.2")));
    QTRY_COMPARE(other.engine->duplicateMainIp(), std::optional<QString>(kMain));
    QCOMPARE(other.row(kMain).error, std::optional<QString>(QStringLiteral("duplicateMain")));
    QVERIFY(!main.hasRow("127.0.0.2"));
    // The former main stays a stored peer: changes wait for it.
    other.engine->broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("D1")));
    QCOMPARE(other.engine->pendingEventCount(), 1);

    // Back to being a terminal: neither warns any more.
    other.join();
    QTRY_VERIFY(other.engine->isConnectedToMain());
    QTRY_COMPARE(main.engine->duplicateMainIp(), std::nullopt);
    QCOMPARE(other.engine->duplicateMainIp(), std::nullopt);
}

// Any host on the network may connect to the main device: one it never
// asked cannot make it show a second main device.
void TestPosNetworkProvider::unaskedRejectionIsIgnored()
{
    Device main(kMain, "S1");
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    PosNetworkService stray(PosNetworkOptions::onLoopback(QStringLiteral("127.0.0.9"), kPort));
    QCoro::waitFor(stray.connectTo(kMain));
    QTRY_VERIFY(main.service.connectedIps().contains(QStringLiteral("127.0.0.9")));
    QVERIFY(
        stray.sendTo(kMain, PosNetworkEvent::rejected(QStringLiteral("127.0.0.9"), QStringLiteral("duplicateMain"))));
    QTRY_COMPARE(main.engine->logLines().filter("Ignoring a rejection from 127.0.0.9").size(), 1);
    QCOMPARE(main.engine->duplicateMainIp(), std::nullopt);
    QVERIFY(main.service.connectedIps().contains(QStringLiteral("127.0.0.9")));
    QCOMPARE(main.row("127.0.0.2").status, PeerStatus::connected);
    QCoro::waitFor(stray.stopServer());
}

void TestPosNetworkProvider::captainSeesOwnOrdersAndSummaries()
{
    Device main(kMain, "S1");
    main.side.served = QList<Json>{orderOf("T5", "C1", "5"), orderOf("AWAY", "C2"), orderOf("T7", "C2", "7")};
    Device terminal("127.0.0.2", "S1");
    terminal.join();
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    Captain captain;
    captain.join();

    // Signed out: no orders of its own, the dine-in tables as summaries.
    QTRY_COMPARE(captain.count(PosEventAction::snapshot), 1);
    PosNetworkEvent snapshot = *captain.last(PosEventAction::snapshot);
    QVERIFY(snapshot.snapshotOrders().isEmpty());
    QCOMPARE(snapshot.payload["summaries"].size(), std::size_t(2));
    QCOMPARE(main.row("127.0.0.5").role, std::optional<LanRole>(LanRole::captain));

    captain.service.sendTo(kMain,
                           PosNetworkEvent::make(PosEventAction::captainLogin, "127.0.0.5", {}, std::nullopt,
                                                 std::nullopt, Json{{"captainUserId", "C1"}, {"captainName", "Asha"}}));
    QTRY_COMPARE(captain.count(PosEventAction::snapshot), 2);
    snapshot = *captain.last(PosEventAction::snapshot);
    QCOMPARE(orderIdsOf(snapshot.snapshotOrders()), QStringList{"T5"});
    QCOMPARE(snapshot.payload["summaries"].size(), std::size_t(1));
    QCOMPARE(main.row("127.0.0.5").captainName, QStringLiteral("Asha"));

    // A foreign dine-in order arrives as a summary, its own one whole.
    terminal.engine->broadcast(PosNetworkEvent::upsert("127.0.0.2", orderOf("T9", "C2", "9")));
    const PosNetworkEvent own = PosNetworkEvent::upsert("127.0.0.2", orderOf("T5", "C1", "5"));
    terminal.engine->broadcast(own);
    QTRY_COMPARE(captain.count(PosEventAction::upsertOrder), 1);
    QCOMPARE(captain.last(PosEventAction::upsertOrder)->eventId, own.eventId);
    QCOMPARE(captain.last(PosEventAction::tableSummary)->orderId, std::optional<QString>(QStringLiteral("T9")));

    captain.service.sendTo(kMain, PosNetworkEvent::make(PosEventAction::captainLogout, "127.0.0.5"));
    QTRY_COMPARE(captain.count(PosEventAction::snapshot), 3);
    QVERIFY(captain.last(PosEventAction::snapshot)->snapshotOrders().isEmpty());
    QCOMPARE(main.row("127.0.0.5").captainName, QString());
    // Captains are never remembered nor queued for.
    QCOMPARE(main.storedPeers(), QStringList{"127.0.0.2"});
    QCOMPARE(main.engine->pendingEventCount(), 0);
}

void TestPosNetworkProvider::tableEventsGoThroughTheirAppliers()
{
    Device main(kMain, "S1");
    main.side.groups = QList<QStringList>{{"1", "2"}};
    Device first("127.0.0.2", "S1");
    first.join();
    Device second("127.0.0.3", "S1");
    QStringList merges;
    for (Device *device : {&main, &second}) {
        const QString name = device == &main ? QStringLiteral("main") : QStringLiteral("second");
        device->engine->addApplier(PosEventAction::mergeTables,
                                   [&merges, name, device](PosNetworkEvent event) -> QCoro::Task<> {
                                       merges.append(name + QLatin1Char(' ') + event.tableNos().join(','));
                                       device->applied.append(QStringLiteral("merge applier"));
                                       co_return;
                                   });
    }
    second.engine->addApplier(PosEventAction::snapshot, [&second](PosNetworkEvent event) -> QCoro::Task<> {
        second.applied.append(QStringLiteral("groups ") + event.mergeGroups().first().join(','));
        co_return;
    });
    QCoro::waitFor(second.engine->connectToMainDevice(kMain));
    QTRY_VERIFY(first.engine->isConnectedToMain() && second.engine->isConnectedToMain());
    QTRY_COMPARE(second.applied, (QStringList{"groups 1,2", "snapshot "}));

    const PosNetworkEvent merge = PosNetworkEvent::make(PosEventAction::mergeTables, "127.0.0.2", {}, std::nullopt,
                                                        std::nullopt, Json{{"tableNos", {"3", "4"}}});
    first.engine->broadcast(merge);
    QTRY_COMPARE(merges, (QStringList{"main 3,4", "second 3,4"}));
    QTRY_COMPARE(second.applied.mid(2), (QStringList{"merge applier", "mergeTables "}));
    QCOMPARE(main.applied, (QStringList{"merge applier", "mergeTables "}));
}

// Events taken in without an order side could not be applied, and a
// snapshot would say that this device holds no order: the engine does not
// start, however it is asked to, and its log says why.
void TestPosNetworkProvider::withoutOrderSideNothingStarts()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    synctest::initStore(store, dir.path());
    PosNetworkService service(loopbackAs(kMain));
    PosNetworkProvider engine(&service, &store);
    QCoro::waitFor(setStoredRole(QStringLiteral("main"), QString()));
    QCoro::waitFor(engine.load());
    QVERIFY(!engine.isReady());
    QVERIFY(!service.isListening());
    QCoro::waitFor(engine.startServer());
    QVERIFY(!service.isListening());
    QCoro::waitFor(engine.connectToMainDevice(QStringLiteral("127.0.0.2")));
    QVERIFY(!engine.isRunning());
    QVERIFY(service.connectedIps().isEmpty());
    QCOMPARE(engine.logLines().filter("Not started: no order store to apply and read the orders").size(), 3);
}

QTEST_GUILESS_MAIN(TestPosNetworkProvider)
#include "tst_pos_network_provider.moc"
