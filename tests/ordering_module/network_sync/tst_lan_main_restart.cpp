// A main device in a process of its own and terminals in this one, on
// loopback. The main device is killed while a terminal sends 100 new orders
// and is started again: afterwards every order is on every device exactly
// once. A terminal that was away comes back with a change of an order the
// main device settled meanwhile: the order stays settled on both. A main
// device or terminal not yet signed in lets the terminal in once it is.
#include "core/local_db/local_store.h"

#include "sync_test_setup.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"
#include "ordering_module/network_sync/pos_network_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QLoggingCategory>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/types.h>

using jsonutil::Json;
using namespace netsync;

namespace {

const QString kMain = QStringLiteral("127.0.0.1");
constexpr int kOrders = 100;

// Listening on port 0 lets the system choose a free port. The probe closes on return, so the main
// device's process can bind that number; a failed listen yields 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(kMain), 0);
    return probe.serverPort();
}

// A terminal in this process whose order store is a map by order id.
struct Terminal {
    // The role and the main device's address are set before load(). AppPref is shared by the whole
    // process, so all terminals here write the same two values.
    Terminal(const QString &ip, quint16 port, const QString &shopId = QStringLiteral("S1"))
        : service(PosNetworkOptions::onLoopback(ip, port)), side(shopId)
    {
        synctest::initStore(store, dir.path());
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        engine->setSyncedOrders(&side);
        QCoro::waitFor(AppPref::setLanRole(QStringLiteral("posTerminal")));
        QCoro::waitFor(AppPref::setMainDeviceIp(kMain));
        QCoro::waitFor(engine->load());
    }

    // An order changed here: stored, then sent.
    void change(const QString &id, double total)
    {
        Json order = Json::object();
        order["orderId"] = id.toStdString();
        order["order_total_amount"] = total;
        orders.insert(id, order);
        engine->broadcast(PosNetworkEvent::upsert(service.localIp(), order));
    }

    // The order of these members matters: they are destroyed in reverse, so the engine goes before
    // the order side, service and store it points to, and the folder goes last.
    QTemporaryDir dir;
    localdb::LocalStore store;
    PosNetworkService service;
    synctest::MapOrders side;
    // An alias into the order side: assigning it changes what shopId() reports, which is how a
    // test signs the terminal in.
    QString &shop = side.shop;
    std::unique_ptr<PosNetworkProvider> engine;
    // The same map that MapOrders::applyEvent writes, so orders received from the main device show
    // up here too.
    QMap<QString, Json> &orders = side.orders;
};

// The order ids stored by a main device that has ended.
QStringList storedOrderIds(const QString &folder)
{
    localdb::LocalStore store;
    store.init(folder);
    QStringList ids;
    // A box that cannot be opened gives a marker, so that the failure cannot pass for an empty
    // list of orders.
    if (!store.openBox(QStringLiteral("orders")))
        return {QStringLiteral("<no box>")};
    for (const localdb::BoxKey &key : store.box<QString>(QStringLiteral("orders")).keys())
        ids.append(key.text());
    ids.sort();
    return ids;
}

// Sends a command to the main device's process and waits for its answer.
bool command(QProcess &main, const QByteArray &line)
{
    // The other process echoes the command, so "delete B1" is answered by "DONE delete B1"; other
    // lines are read and dropped. If the process ends, the wait stops early and the final state
    // check makes the result false. The event loop keeps running meanwhile, so the terminals go on
    // working.
    main.write(line + '\n');
    return QTest::qWaitFor(
               [&] {
                   while (main.canReadLine()) {
                       if (main.readLine().trimmed() == "DONE " + line)
                           return true;
                   }
                   return main.state() == QProcess::NotRunning;
               },
               30000)
           && main.state() == QProcess::Running;
}

// SIGKILL gives the process no chance to tidy up, so its folder then holds just what it had
// written by itself. Waiting for the end keeps the next reader from opening the store while it is
// still in use.
void endMain(QProcess &main)
{
    ::kill(pid_t(main.processId()), SIGKILL);
    main.waitForFinished(10000);
}

QStringList expectedIds()
{
    QStringList ids;
    // Padding to three digits, O001 to O100, makes text order equal number order, the order in
    // which QMap returns its keys.
    for (int i = 1; i <= kOrders; ++i)
        ids.append(QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')));
    ids.sort();
    return ids;
}

}   // namespace

class TestLanMainRestart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { synctest::initProcess(m_prefs); }
    void killedDuringUpserts();
    void awayTerminalMeetsSettledOrder();
    void signInLetsTheTerminalIn_data();
    void signInLetsTheTerminalIn();

private:
    // An empty folder stands for m_mainDir, so a second start finds the data of the first; an
    // empty shop starts the device signed out.
    bool startMain(QProcess &process, const QString &folder = {}, const QString &shop = QStringLiteral("S1"));

    QTemporaryDir m_prefs;
    QTemporaryDir m_mainDir;
    quint16 m_port = 0;
};

bool TestLanMainRestart::startMain(QProcess &process, const QString &folder, const QString &shop)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The filter rules set in initProcess hold for this process only, so the child gets its own
    // through the environment.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    process.setProcessEnvironment(env);
    // The helper program has to lie next to the test executable.
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lan_main_device")),
                  {folder.isEmpty() ? m_mainDir.path() : folder, QString::number(m_port),
                   shop.isEmpty() ? QStringLiteral("-") : shop});
    // Succeeds only if the first line read is "LISTENING" and the process still runs; an early
    // exit, such as code 4 when the server is not listening, ends the wait without using up the 30
    // seconds.
    return QTest::qWaitFor(
               [&] {
                   return process.canReadLine() ? process.readLine().trimmed() == "LISTENING"
                                                : process.state() == QProcess::NotRunning;
               },
               30000)
           && process.state() == QProcess::Running;
}

void TestLanMainRestart::killedDuringUpserts()
{
    m_port = freePort();
    QVERIFY(m_port != 0);
    QProcess main;
    QVERIFY(startMain(main));
    // Each terminal has a loopback address of its own, so the main device sees two different
    // devices.
    Terminal sender(QStringLiteral("127.0.0.2"), m_port);
    Terminal receiver(QStringLiteral("127.0.0.3"), m_port);
    QTRY_VERIFY_WITH_TIMEOUT(sender.engine->isConnectedToMain() && receiver.engine->isConnectedToMain(), 30000);

    for (int i = 1; i <= kOrders; ++i) {
        Json order = Json::object();
        order["orderId"] = QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        order["order_total_amount"] = 10.5 + i;
        sender.orders.insert(QString::fromStdString(order["orderId"].get<std::string>()), order);
        sender.engine->broadcast(PosNetworkEvent::upsert(QStringLiteral("127.0.0.2"), order));
        // Runs the event loop between orders, so that sending is under way when the kill comes
        // after the 40th; orders 41 to 100 are made with no main device running.
        QTest::qWait(2);
        if (i == 40) {
            QVERIFY(::kill(pid_t(main.processId()), SIGKILL) == 0);
            QVERIFY(main.waitForFinished(10000));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sender.engine->isConnectedToMain() && !receiver.engine->isConnectedToMain(), 30000);
    // Something must be waiting in the queue here, or the restart would have nothing left to
    // deliver.
    QVERIFY(sender.engine->pendingEventCount() > 0);

    // Same folder and port as before, so the device comes back with what it had stored.
    QProcess restarted;
    QVERIFY(startMain(restarted));
    // Reconnects at once instead of waiting for the engine's own interval.
    QCoro::waitFor(sender.engine->tickReconnect());
    QCoro::waitFor(receiver.engine->tickReconnect());
    QTRY_COMPARE_WITH_TIMEOUT(receiver.orders.keys(), expectedIds(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(sender.engine->pendingEventCount(), 0, 30000);
    QCOMPARE(sender.orders.keys(), expectedIds());
    QCOMPARE(receiver.engine->pendingEventCount(), 0);

    // What the main device stored, read once it is gone.
    QVERIFY(::kill(pid_t(restarted.processId()), SIGKILL) == 0);
    QVERIFY(restarted.waitForFinished(10000));
    localdb::LocalStore mainStore;
    mainStore.init(m_mainDir.path());
    QVERIFY(mainStore.openBox(QStringLiteral("orders")));
    QStringList stored;
    for (const localdb::BoxKey &key : mainStore.box<QString>(QStringLiteral("orders")).keys())
        stored.append(key.text());
    stored.sort();
    // A list comparison, so a missing order and a surplus one both fail.
    QCOMPARE(stored, expectedIds());
    // The main device stores each order as dumped JSON, so the text must match a dump of the
    // sender's copy.
    for (const QString &id : expectedIds())
        QCOMPARE(mainStore.box<QString>(QStringLiteral("orders")).get(id, QString()),
                 jsonutil::dump(sender.orders.value(id)));
}

void TestLanMainRestart::awayTerminalMeetsSettledOrder()
{
    m_port = freePort();
    QTemporaryDir folder;
    QProcess main;
    QVERIFY(startMain(main, folder.path()));
    Terminal terminal(QStringLiteral("127.0.0.2"), m_port);
    QTRY_VERIFY_WITH_TIMEOUT(terminal.engine->isConnectedToMain(), 30000);
    terminal.change(QStringLiteral("B1"), 10);
    terminal.change(QStringLiteral("C1"), 5);
    // An empty queue shows that B1 and C1 have been delivered before the connection is cut.
    QTRY_COMPARE_WITH_TIMEOUT(terminal.engine->pendingEventCount(), 0, 30000);

    // Away while the main device settles B1; changed here meanwhile.
    QVERIFY(command(main, "stop"));
    QTRY_VERIFY_WITH_TIMEOUT(!terminal.engine->isConnectedToMain(), 30000);
    QVERIFY(command(main, "delete B1"));
    // This change to a total of 20 waits in the queue while B1 no longer exists on the main
    // device.
    terminal.change(QStringLiteral("B1"), 20);
    QVERIFY(command(main, "start"));
    QCoro::waitFor(terminal.engine->tickReconnect());
    QTRY_VERIFY_WITH_TIMEOUT(terminal.engine->isConnectedToMain(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(terminal.engine->pendingEventCount(), 0, 30000);
    // The queued change must not bring B1 back; it has to vanish from the terminal too, leaving
    // C1.
    QTRY_COMPARE_WITH_TIMEOUT(terminal.orders.keys(), QStringList{"C1"}, 30000);
    endMain(main);
    QCOMPARE(storedOrderIds(folder.path()), QStringList{"C1"});
}

void TestLanMainRestart::signInLetsTheTerminalIn_data()
{
    QTest::addColumn<bool>("mainSignedIn");
    // In the first row the main device has no shop and the terminal has S1; in the second it is
    // the other way round.
    QTest::newRow("main signed out") << false;
    QTest::newRow("terminal set up before signing in") << true;
}

// Well inside the reconnect interval once the sign-in comes.
void TestLanMainRestart::signInLetsTheTerminalIn()
{
    QFETCH(bool, mainSignedIn);
    m_port = freePort();
    QTemporaryDir folder;
    QProcess main;
    QVERIFY(startMain(main, folder.path(), mainSignedIn ? QStringLiteral("S1") : QString()));
    Terminal terminal(QStringLiteral("127.0.0.2"), m_port, mainSignedIn ? QString() : QStringLiteral("S1"));
    // As the start prompt sets a terminal up.
    QCoro::waitFor(terminal.engine->connectToMainDevice(kMain));
    // Whichever side lacks the shop, the terminal is turned away with the same reason.
    QTRY_COMPARE_WITH_TIMEOUT(terminal.engine->rejectionReason(), std::optional<QString>(QStringLiteral("noShop")),
                              30000);
    terminal.change(QStringLiteral("S7"), 12);
    // Leaves time for the order to go out; it must still be queued, since the terminal has not
    // been let in.
    QTest::qWait(100);
    QCOMPARE(terminal.engine->pendingEventCount(), 1);

    if (mainSignedIn) {
        terminal.shop = QStringLiteral("S1");
        terminal.engine->shopChanged();
    } else {
        QVERIFY(command(main, "signin S1"));
    }
    // These two checks use the default limit of five seconds, not the 30 used above, so the
    // sign-in itself has to trigger the connection.
    QTRY_VERIFY(terminal.engine->isConnectedToMain());
    QTRY_COMPARE(terminal.engine->pendingEventCount(), 0);
    endMain(main);
    QCOMPARE(storedOrderIds(folder.path()), QStringList{"S7"});
}

QTEST_GUILESS_MAIN(TestLanMainRestart)
#include "tst_lan_main_restart.moc"
