// The main device is killed while a terminal sends 100 new orders and is
// started again: afterwards every order is on every device exactly once.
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

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(kMain), 0);
    return probe.serverPort();
}

// A terminal in this process whose order store is a map by order id.
struct Terminal {
    Terminal(const QString &ip, quint16 port) : service(PosNetworkOptions::onLoopback(ip, port))
    {
        synctest::initStore(store, dir.path());
        engine = std::make_unique<PosNetworkProvider>(&service, &store);
        engine->shopIdSource = [] { return QStringLiteral("S1"); };
        engine->onApplyEvent = [this](PosNetworkEvent event) -> QCoro::Task<> {
            if (event.action == PosEventAction::upsertOrder)
                orders.insert(*event.orderId, *event.orderMap);
            for (const Json &order : event.snapshotOrders())
                orders.insert(QString::fromStdString(order["orderId"].get<std::string>()), order);
            co_return;
        };
        QCoro::waitFor(AppPref::setLanRole(QStringLiteral("posTerminal")));
        QCoro::waitFor(AppPref::setMainDeviceIp(kMain));
        QCoro::waitFor(engine->load());
    }

    QTemporaryDir dir;
    localdb::LocalStore store;
    PosNetworkService service;
    std::unique_ptr<PosNetworkProvider> engine;
    QMap<QString, Json> orders;
};

QStringList expectedIds()
{
    QStringList ids;
    for (int i = 1; i <= kOrders; ++i)
        ids.append(QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')));
    ids.sort();
    return ids;
}

} // namespace

class TestLanMainRestart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { synctest::initProcess(m_prefs); }
    void killedDuringUpserts();

private:
    bool startMain(QProcess &process);

    QTemporaryDir m_prefs;
    QTemporaryDir m_mainDir;
    quint16 m_port = 0;
};

bool TestLanMainRestart::startMain(QProcess &process)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
    process.setProcessEnvironment(env);
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lan_main_device")),
                  {m_mainDir.path(), QString::number(m_port)});
    return QTest::qWaitFor(
        [&] { return process.canReadLine() ? process.readLine().trimmed() == "LISTENING" : process.state() == QProcess::NotRunning; },
        30000)
        && process.state() == QProcess::Running;
}

void TestLanMainRestart::killedDuringUpserts()
{
    m_port = freePort();
    QVERIFY(m_port != 0);
    QProcess main;
    QVERIFY(startMain(main));
    Terminal sender(QStringLiteral("127.0.0.2"), m_port);
    Terminal receiver(QStringLiteral("127.0.0.3"), m_port);
    QTRY_VERIFY_WITH_TIMEOUT(sender.engine->isConnectedToMain() && receiver.engine->isConnectedToMain(), 30000);

    for (int i = 1; i <= kOrders; ++i) {
        Json order = Json::object();
        order["orderId"] = QStringLiteral("O%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        order["order_total_amount"] = 10.5 + i;
        sender.orders.insert(QString::fromStdString(order["orderId"].get<std::string>()), order);
        sender.engine->broadcast(PosNetworkEvent::upsert(QStringLiteral("127.0.0.2"), order));
        QTest::qWait(2);
        if (i == 40) {
            QVERIFY(::kill(pid_t(main.processId()), SIGKILL) == 0);
            QVERIFY(main.waitForFinished(10000));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!sender.engine->isConnectedToMain() && !receiver.engine->isConnectedToMain(), 30000);
    QVERIFY(sender.engine->pendingEventCount() > 0);

    QProcess restarted;
    QVERIFY(startMain(restarted));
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
    QCOMPARE(stored, expectedIds());
    for (const QString &id : expectedIds())
        QCOMPARE(mainStore.box<QString>(QStringLiteral("orders")).get(id, QString()),
                 jsonutil::dump(sender.orders.value(id)));
}

QTEST_GUILESS_MAIN(TestLanMainRestart)
#include "tst_lan_main_restart.moc"
