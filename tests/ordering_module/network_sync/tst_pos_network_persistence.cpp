// The stored peers and the outbound queue of a terminal: what is queued for
// whom, the order of a flush, what a failed write leaves, order events kept
// until their acknowledgement, retargeting, discarding and a restart. The
// transport is a recording stand-in; the main device's lines are fed to it.
#include "support/free_port.h"
#include "core/utils/app_clock.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include "sync_test_setup.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using jsonutil::Json;
using namespace netsync;
using socketdb::PersistentNetworkEvent;
using socketdb::PersistentPeer;

namespace {

const QString kMain = QStringLiteral("127.0.0.1");
// Nobody listens there: connect attempts fail at once.
const quint16 kPort = testsupport::freeLoopbackPort();

// Records what the engine writes; the Nth write can be made to fail.
class RecordingService : public PosNetworkService {
public:
    RecordingService() : PosNetworkService(PosNetworkOptions::onLoopback(QStringLiteral("127.0.0.9"), kPort)) {}

    bool sendTo(const QString &address, const PosNetworkEvent &event) override
    {
        if (++writes == failAt)
            return false;
        sent.append({address, event});
        return true;
    }
    // Ids of the order and table events written, in order.
    QStringList sentIds() const
    {
        QStringList ids;
        for (const auto &[address, event] : sent) {
            if (PosEventActionX::shouldRelay(event.action))
                ids.append(event.eventId);
        }
        return ids;
    }

    int writes = 0;
    int failAt = 0;
    QList<std::pair<QString, PosNetworkEvent>> sent;
};

PosNetworkEvent upsertOf(const QString &orderId, const QString &eventId = {})
{
    Json order = Json::object();
    order["orderId"] = jsonutil::str(orderId);
    PosNetworkEvent event = PosNetworkEvent::upsert(QStringLiteral("127.0.0.9"), order);
    if (!eventId.isEmpty())
        event.eventId = eventId;
    return event;
}

PosNetworkEvent holdOf(const QString &table, const QString &eventId)
{
    PosNetworkEvent event = PosNetworkEvent::holdTables(QStringLiteral("127.0.0.9"), {table});
    event.eventId = eventId;
    return event;
}

QString lineOf(const PosNetworkEvent &event)
{
    return jsonutil::dump(event.toJson());
}

// A terminal of the main device at 127.0.0.1 with its own store.
struct Terminal {
    Terminal() : Terminal(std::make_shared<QTemporaryDir>()) {}
    explicit Terminal(std::shared_ptr<QTemporaryDir> folder) : dir(std::move(folder))
    {
        synctest::initStore(store, dir->path());
    }

    // Loads what is stored; a first start chooses the terminal role.
    void start(bool first = true)
    {
        if (first)
            QCoro::waitFor(AppPref::setLanRole(QString()));
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        engine->setSyncedOrders(&side);
        QCoro::waitFor(engine->load());
        if (first)
            QCoro::waitFor(engine->connectToMainDevice(kMain));
    }
    // The main device's answering handshake on a new connection.
    void acceptMain()
    {
        DeviceHandshake main;
        main.shopId = QStringLiteral("S1");
        main.role = LanRole::main;
        service.handleLine(
            lineOf(PosNetworkEvent::make(PosEventAction::handshake, kMain, {}, std::nullopt, main.toMap())), kMain);
    }
    void ackFromMain(const PosNetworkEvent &event)
    {
        service.handleLine(lineOf(PosNetworkEvent::orderAck(kMain, event)), kMain);
    }
    // Until what was queued is on the disk, and what may leave has left.
    void untilOnDisk()
    {
        bool done = false;
        store.whenOnDisk([&done](bool) { done = true; });
        QTRY_VERIFY(done);
    }
    localdb::TypedBox<PersistentNetworkEvent> queue()
    {
        return store.box<PersistentNetworkEvent>(QString::fromLatin1(socketdb::kQueueBox));
    }
    void addRecord(const QString &target, const QString &eventId, const QString &json, const QDateTime &at)
    {
        PersistentNetworkEvent record;
        record.eventId = eventId;
        record.targetIp = target;
        record.eventJson = json;
        record.createdAt = at;
        QVERIFY(queue().add(record));
    }

    std::shared_ptr<QTemporaryDir> dir;
    localdb::LocalStore store;
    RecordingService service;
    synctest::MapOrders side;
    std::unique_ptr<PosNetworkProvider> engine;
};

// Keeps each applied order's JSON text in a box.
class BoxOrders final : public synctest::MapOrders {
public:
    explicit BoxOrders(localdb::TypedBox<QString> box) : m_box(std::move(box)) {}
    QCoro::Task<> applyEvent(PosNetworkEvent event) override
    {
        m_box.put(*event.orderId, jsonutil::dump(*event.orderMap));
        co_return;
    }

private:
    localdb::TypedBox<QString> m_box;
};

}   // namespace

class TestPosNetworkPersistence : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { synctest::initProcess(m_prefs); }
    void queuedOncePerAddress();
    void flushOrder();
    void failedWriteKeepsTheRest_data();
    void failedWriteKeepsTheRest();
    void orderEventsWaitForTheirAck();
    void relayedChangeIsAcknowledgedOnceOnDisk();
    void retargetMovesEveryRecordOnce();
    void clearedQueueSendsNothing();
    void queueSurvivesARestart();
    void oneEntryPerOrder();
    void entryOnTheWireIsKept();
    void earlierStoreCollapsedOnLoad();
    void removedPeerTakesItsQueue();

private:
    QTemporaryDir m_prefs;
};

void TestPosNetworkPersistence::queuedOncePerAddress()
{
    Terminal terminal;
    terminal.start();
    QTRY_COMPARE(terminal.engine->peers().first().error, std::optional<QString>(QStringLiteral("Unreachable")));
    const PosNetworkEvent upsert = upsertOf("A1");
    terminal.engine->broadcast(upsert);
    terminal.engine->broadcast(upsert);
    terminal.service.onRequeue(kMain, {upsert, upsert});
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    // Neither a device that was never accepted nor a forgotten one gets a queue.
    terminal.service.onRequeue(QStringLiteral("127.0.0.66"), {upsertOf("A2")});
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    // The same event for a second stored peer is a second record.
    PersistentPeer second;
    second.ip = QStringLiteral("127.0.0.7");
    QVERIFY(terminal.store.box<PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).add(second));
    terminal.service.onRequeue(second.ip, {upsert});
    QCOMPARE(terminal.engine->pendingEventCount(), 2);
}

void TestPosNetworkPersistence::flushOrder()
{
    Terminal terminal;
    terminal.start();
    // Three handed back together share their time and keep their order; an
    // older record added later still goes first; an unreadable one is dropped.
    terminal.service.onRequeue(kMain, {holdOf("1", "e1"), holdOf("2", "e2"), holdOf("3", "e3")});
    terminal.addRecord(kMain, "old", lineOf(holdOf("0", "old")), appclock::now().addDays(-1));
    terminal.addRecord(kMain, "bad", "{not json", appclock::now().addSecs(-60));
    QCOMPARE(terminal.engine->pendingEventCount(), 5);

    terminal.acceptMain();
    QCOMPARE(terminal.service.sentIds(), (QStringList{"old", "e1", "e2", "e3"}));
    QCOMPARE(terminal.engine->pendingEventCount(), 0);
    QCOMPARE(terminal.engine->logLines().filter("Dropping unreadable queued event for 127.0.0.1: ").size(), 1);
}

void TestPosNetworkPersistence::failedWriteKeepsTheRest_data()
{
    QTest::addColumn<bool>("orders");
    QTest::addColumn<int>("afterFlush");
    QTest::addColumn<int>("afterFirstAck");
    // Table events leave once written; order events once acknowledged.
    QTest::newRow("table events") << false << 4 << 4;
    QTest::newRow("order events") << true << 5 << 4;
}

void TestPosNetworkPersistence::failedWriteKeepsTheRest()
{
    QFETCH(bool, orders);
    QFETCH(int, afterFlush);
    QFETCH(int, afterFirstAck);
    Terminal terminal;
    terminal.start();
    QList<PosNetworkEvent> events;
    for (int i = 1; i <= 5; ++i) {
        const QString id = QStringLiteral("e%1").arg(i);
        events.append(orders ? upsertOf(QStringLiteral("O%1").arg(i), id) : holdOf(QString::number(i), id));
        terminal.engine->broadcast(events.last());
    }
    terminal.untilOnDisk();
    QCOMPARE(terminal.engine->pendingEventCount(), 5);

    terminal.service.failAt = terminal.service.writes + 2;
    terminal.acceptMain();
    QCOMPARE(terminal.service.sentIds(), QStringList{"e1"});
    QCOMPARE(terminal.engine->pendingEventCount(), afterFlush);
    if (orders)
        terminal.ackFromMain(events.first());
    QCOMPARE(terminal.engine->pendingEventCount(), afterFirstAck);

    // "Sync now" sends the rest; order events still wait for their acks.
    QCoro::waitFor(terminal.engine->processPendingEvents());
    QCOMPARE(terminal.service.sentIds(), (QStringList{"e1", "e2", "e3", "e4", "e5"}));
    QCOMPARE(terminal.engine->pendingEventCount(), orders ? 4 : 0);
}

void TestPosNetworkPersistence::orderEventsWaitForTheirAck()
{
    Terminal terminal;
    terminal.start();
    terminal.acceptMain();
    QVERIFY(terminal.engine->isConnectedToMain());

    // Written once on the disk, and kept: the link may be half-open.
    const PosNetworkEvent first = upsertOf("A1");
    terminal.engine->broadcast(first);
    terminal.engine->broadcast(holdOf("4", "hold"));
    terminal.untilOnDisk();
    QCOMPARE(terminal.service.sentIds(), (QStringList{first.eventId, "hold"}));
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    // A later change on the same connection does not repeat it...
    const PosNetworkEvent second = upsertOf("A2");
    terminal.engine->broadcast(second);
    terminal.untilOnDisk();
    QCOMPARE(terminal.service.sentIds(), (QStringList{first.eventId, "hold", second.eventId}));
    terminal.ackFromMain(second);
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    // ...a new connection does, until it is confirmed.
    terminal.service.sent.clear();
    terminal.acceptMain();
    QCOMPARE(terminal.service.sentIds(), QStringList{first.eventId});
    terminal.ackFromMain(first);
    QCOMPARE(terminal.engine->pendingEventCount(), 0);
}

void TestPosNetworkPersistence::relayedChangeIsAcknowledgedOnceOnDisk()
{
    Terminal terminal;
    terminal.start();
    terminal.acceptMain();
    // An order store that syncs every write, as the program's does.
    const QString name = QStringLiteral("orders");
    terminal.store.setBoxDurability(name, localdb::Durability::Full);
    QVERIFY(terminal.store.openBox(name));
    localdb::TypedBox<QString> orders = terminal.store.box<QString>(name);
    BoxOrders side(orders);
    terminal.engine->setSyncedOrders(&side);
    const auto acks = [&] {
        int count = 0;
        for (const auto &[address, event] : terminal.service.sent)
            count += event.action == PosEventAction::orderAck ? 1 : 0;
        return count;
    };
    synctest::HeldSyncs held(terminal.store);
    PosNetworkEvent relayed = upsertOf("M1");
    relayed.sourceDeviceId = kMain;
    terminal.service.handleLine(lineOf(relayed), kMain);
    QVERIFY(orders.get(QStringLiteral("M1")));
    QTRY_VERIFY(held.entered);
    QCOMPARE(acks(), 0);
    held.open();
    QTRY_COMPARE(acks(), 1);
}

void TestPosNetworkPersistence::retargetMovesEveryRecordOnce()
{
    Terminal terminal;
    terminal.start();
    const QDateTime at = appclock::now();
    terminal.addRecord("127.0.0.7", "x", lineOf(holdOf("1", "x")), at);
    terminal.addRecord("127.0.0.8", "x", lineOf(holdOf("1", "x")), at);
    terminal.addRecord("127.0.0.8", "y", lineOf(holdOf("2", "y")), at);
    terminal.addRecord("127.0.0.5", "y", lineOf(holdOf("2", "y")), at);

    QCoro::waitFor(terminal.engine->connectToMainDevice(QStringLiteral(" 127.0.0.5 ")));
    QStringList targets, ids;
    for (const PersistentNetworkEvent &record : terminal.queue().values()) {
        targets.append(record.targetIp);
        ids.append(record.eventId);
    }
    ids.sort();
    QCOMPARE(ids, (QStringList{"x", "y"}));
    QCOMPARE(targets, (QStringList{"127.0.0.5", "127.0.0.5"}));
    const QList<PersistentPeer> peers =
        terminal.store.box<PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).values();
    QCOMPARE(peers.size(), 1);
    QCOMPARE(peers.first().ip, QStringLiteral("127.0.0.5"));
    QCOMPARE(AppPref::getMainDeviceIp(), QStringLiteral("127.0.0.5"));
    QCOMPARE(AppPref::getLanRole(), std::optional<QString>(QStringLiteral("posTerminal")));
}

void TestPosNetworkPersistence::clearedQueueSendsNothing()
{
    Terminal terminal;
    terminal.start();
    terminal.engine->broadcast(upsertOf("A1"));
    terminal.engine->broadcast(holdOf("1", "h"));
    QCOMPARE(terminal.engine->pendingEventCount(), 2);
    terminal.engine->clearPendingSync();
    QCOMPARE(terminal.engine->pendingEventCount(), 0);
    QVERIFY(!terminal.engine->logLines().filter("Cleared all pending sync events manually.").isEmpty());
    terminal.acceptMain();
    QVERIFY(terminal.service.sentIds().isEmpty());
}

void TestPosNetworkPersistence::queueSurvivesARestart()
{
    auto dir = std::make_shared<QTemporaryDir>();
    const PosNetworkEvent first = upsertOf("A1"), second = upsertOf("A2");
    {
        Terminal before(dir);
        before.start();
        before.engine->broadcast(first);
        before.engine->broadcast(second);
        before.store.closeAll();
    }
    Terminal after(dir);
    after.start(false);
    QVERIFY(after.engine->isReady());
    QCOMPARE(after.engine->role(), LanRole::posTerminal);
    QCOMPARE(after.engine->pendingEventCount(), 2);
    QCOMPARE(after.engine->peers().size(), 1);
    QCOMPARE(after.engine->peers().first().ip, kMain);
    after.acceptMain();
    QCOMPARE(after.service.sentIds(), (QStringList{first.eventId, second.eventId}));
}

// A peer that is away gets the latest state of each order, not every change;
// the first change's starting version stays with it.
void TestPosNetworkPersistence::oneEntryPerOrder()
{
    Terminal terminal;
    terminal.start();
    QCOMPARE(terminal.store.durabilityOf(QString::fromLatin1(socketdb::kQueueBox)), localdb::Durability::Full);
    QList<PosNetworkEvent> events{
        upsertOf("A1", "a1"),  upsertOf("A2", "a2"),
        holdOf("5", "h"),      upsertOf("A1", "a1b"),
        upsertOf("A1", "a1c"), PosNetworkEvent::remove(QStringLiteral("127.0.0.9"), QStringLiteral("A2"))};
    events.last().eventId = QStringLiteral("a2x");
    for (const PosNetworkEvent &event : std::as_const(events))
        terminal.engine->broadcast(event);
    terminal.untilOnDisk();
    QCOMPARE(terminal.engine->pendingEventCount(), 3);

    terminal.acceptMain();
    QCOMPARE(terminal.service.sentIds(), (QStringList{"h", "a1c", "a2x"}));
    const PosNetworkEvent &latest = terminal.service.sent.at(terminal.service.sent.size() - 2).second;
    QCOMPARE(latest.baseVersion(), std::optional<qint64>(0));
    QCOMPARE(latest.orderVersion(), std::optional<qint64>(3));
}

// A change of an order whose previous change is written and not yet
// confirmed waits as a second entry.
void TestPosNetworkPersistence::entryOnTheWireIsKept()
{
    Terminal terminal;
    terminal.start();
    terminal.acceptMain();
    const PosNetworkEvent first = upsertOf("A1", "e1"), second = upsertOf("A1", "e2");
    terminal.engine->broadcast(first);
    terminal.untilOnDisk();
    terminal.engine->broadcast(second);
    terminal.untilOnDisk();
    QCOMPARE(terminal.service.sentIds(), (QStringList{"e1", "e2"}));
    QCOMPARE(terminal.engine->pendingEventCount(), 2);
    terminal.ackFromMain(first);
    QCOMPARE(terminal.engine->pendingEventCount(), 1);
    terminal.ackFromMain(second);
    QCOMPARE(terminal.engine->pendingEventCount(), 0);
}

// A queue written by an earlier version, with every change of an order,
// keeps the latest of each when it is read.
void TestPosNetworkPersistence::earlierStoreCollapsedOnLoad()
{
    auto dir = std::make_shared<QTemporaryDir>();
    const QDateTime at = appclock::now().addSecs(-60);
    {
        Terminal before(dir);
        before.start();
        before.store.closeAll();
    }
    Terminal after(dir);
    QVERIFY(after.store.openBox(QString::fromLatin1(socketdb::kQueueBox)));
    PosNetworkEvent older = upsertOf("A1", "old"), newer = upsertOf("A1", "new");
    older.timestamp = at;
    newer.timestamp = at.addSecs(5);
    after.addRecord(kMain, "new", lineOf(newer), at.addSecs(5));
    after.addRecord(kMain, "old", lineOf(older), at);
    after.addRecord(kMain, "h", lineOf(holdOf("2", "h")), at.addSecs(1));
    after.start(false);
    QCOMPARE(after.engine->pendingEventCount(), 2);
    after.acceptMain();
    QCOMPARE(after.service.sentIds(), (QStringList{"h", "new"}));
}

// Removing a stored peer on this device drops what waited for it, and only that.
void TestPosNetworkPersistence::removedPeerTakesItsQueue()
{
    Terminal terminal;
    terminal.start();
    PersistentPeer away;
    away.ip = QStringLiteral("127.0.0.7");
    QVERIFY(terminal.store.box<PersistentPeer>(QString::fromLatin1(socketdb::kPeerBox)).add(away));
    terminal.service.onRequeue(away.ip, {upsertOf("A1", "x1"), holdOf("3", "x2")});
    terminal.engine->broadcast(upsertOf("A1", "m1"));
    QCOMPARE(terminal.engine->pendingEventCount(), 3);

    QCoro::waitFor(terminal.engine->removePeer(away.ip));
    QCOMPARE(terminal.engine->pendingEventCount(), 1);
    QCOMPARE(terminal.queue().values().first().eventId, QStringLiteral("m1"));
}

QTEST_GUILESS_MAIN(TestPosNetworkPersistence)
#include "tst_pos_network_persistence.moc"
