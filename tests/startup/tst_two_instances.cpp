// Two copies of the real program, a main device on 127.0.0.1 and a terminal
// on 127.0.0.2 sharing one sync port, each with a home of its own and both
// signed in to the back end's stand-in, driven through the test control
// channel. A terminal that was away comes back with a change of an order
// that the main device settled or deleted meanwhile: the order stays gone
// from the active orders on both. A terminal told to join before either side
// signed in keeps trying, says why, and syncs once both are signed in.
#include "support/socket_dir.h"
#include "backend_stub.h"
#include "push_channel.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "support/program_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using jsonutil::Json;

namespace {

// Each wait for a condition; the program's start alone takes seconds on a
// loaded machine.
constexpr int kLimitMs = 60000;
// The lemonade of the demo menu: a plain item, added by its barcode.
const QString kLemonade = QStringLiteral("4006381333931");
const QString kMainIp = QStringLiteral("127.0.0.1");
const QString kTerminalIp = QStringLiteral("127.0.0.2");

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress(kMainIp), 0);
    return probe.serverPort();
}

bool hasOrder(const Json &orders, const char *list, const QString &orderId)
{
    for (const Json &row : orders.value(list, Json::array()))
        if (textform::text(row, "orderId") == orderId)
            return true;
    return false;
}

int linesContaining(const Json &state, const QString &text)
{
    int count = 0;
    for (const Json &line : state.value("log", Json::array()))
        if (line.is_string() && jsonutil::toQString(line.get<std::string>()).contains(text))
            ++count;
    return count;
}

// One copy of the program and its command channel; killed when it goes.
class Program {
public:
    Program(QString name, QString syncIp) : m_name(std::move(name)), m_syncIp(std::move(syncIp)) {}
    ~Program()
    {
        m_socket.abort();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool start(quint16 syncPort, const QString &backEnd, const QString &push)
    {
        if (!m_home.isValid())
            return false;
        const QDir home(m_home.path());
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        if (!home.mkpath(QStringLiteral("runtime")) || !home.mkpath(QStringLiteral("Documents"))
            || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        m_controlPath = home.filePath(QStringLiteral("control"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("Documents")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TABLORIX_PREFS_FILE"), home.filePath(QStringLiteral("prefs.json")));
        for (const char *name : {"TABLORIX_API_URL", "TABLORIX_ADMIN_URL", "TABLORIX_WEB_URL"})
            env.insert(QString::fromLatin1(name), backEnd);
        for (const char *name : {"TABLORIX_PUSH_ORDER_URL", "TABLORIX_PUSH_KDS_URL"})
            env.insert(QString::fromLatin1(name), push);
        env.remove(QStringLiteral("TABLORIX_DEMO_PRINTER"));
        env.insert(QStringLiteral("TABLORIX_TEST_CONTROL"), m_controlPath);
        env.insert(QStringLiteral("TABLORIX_TEST_SYNC"), m_syncIp + QLatin1Char(':') + QString::number(syncPort));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(home.filePath(QStringLiteral("output.txt")));
        m_process.start(testsupport::programPath(), {});
        // The channel opens early in the start; the socket is retried until then.
        return QTest::qWaitFor(
                   [this] {
                       if (m_process.state() == QProcess::NotRunning)
                           return true;
                       if (m_socket.state() == QLocalSocket::UnconnectedState)
                           m_socket.connectToServer(m_controlPath);
                       return m_socket.state() == QLocalSocket::ConnectedState;
                   },
                   kLimitMs)
               && m_socket.state() == QLocalSocket::ConnectedState;
    }

    // The reply's body; none when the program did not answer in time or
    // refused (why is kept for the failure message).
    std::optional<Json> call(const QString &command, Json request = Json::object())
    {
        request["id"] = ++m_lastId;
        request["command"] = jsonutil::toStd(command);
        m_socket.write(jsonutil::dumpBytes(request) + '\n');
        std::optional<Json> reply;
        const bool answered = QTest::qWaitFor(
            [&] {
                while (!reply && m_socket.canReadLine()) {
                    const std::optional<Json> line = jsonutil::parse(m_socket.readLine());
                    if (line && line->is_object() && line->value("id", Json()) == Json(m_lastId))
                        reply = *line;
                }
                return reply.has_value() || m_socket.state() != QLocalSocket::ConnectedState;
            },
            kLimitMs);
        if (!answered || !reply) {
            m_failure = command + QStringLiteral(": no answer");
            return std::nullopt;
        }
        if (!textform::flag(*reply, "ok")) {
            m_failure = command + QStringLiteral(": ") + textform::text(*reply, "error");
            return std::nullopt;
        }
        return reply;
    }

    bool ok(const QString &command, Json request = Json::object())
    {
        return call(command, std::move(request)).has_value();
    }

    // Asks again and again until the reply passes; the last reply is kept.
    bool until(const QString &command, const std::function<bool(const Json &)> &passes, Json request = Json::object())
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kLimitMs) {
            const std::optional<Json> reply = call(command, request);
            if (!reply)
                return false;
            m_last = *reply;
            if (passes(*reply))
                return true;
            QTest::qWait(100);
        }
        m_failure = command + QStringLiteral(" never passed: ") + jsonutil::dump(m_last);
        return false;
    }

    const Json &last() const { return m_last; }

    // What went wrong, with the end of the program's output.
    QByteArray why() const
    {
        QFile output(QDir(m_home.path()).filePath(QStringLiteral("output.txt")));
        QByteArray tail;
        if (output.open(QIODevice::ReadOnly))
            tail = output.readAll().right(3000);
        return (m_name + QStringLiteral(" ") + m_failure).toUtf8() + "\n--- output ---\n" + tail;
    }

private:
    QString m_name;
    QString m_syncIp;
    // Holds the runtime folder and the command channel's socket.
    QTemporaryDir m_home{testsupport::socketDirTemplate()};
    QString m_controlPath;
    QProcess m_process;
    QLocalSocket m_socket;
    qint64 m_lastId = 0;
    Json m_last;
    QString m_failure;
};

}   // namespace

class TestTwoInstances : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void awayTerminalMeetsChangedOrder_data();
    void awayTerminalMeetsChangedOrder();
    void terminalJoinsBeforeSignIn_data();
    void terminalJoinsBeforeSignIn();

private:
    bool startBoth();
    bool signIn(Program &program);
    bool joinMain();
    QString orderReachingMain();

    nlohmann::ordered_json m_seed;
    std::unique_ptr<BackendStub> m_stub;
    QString m_backEnd;
    QString m_push;
    quint16 m_syncPort = 0;
    std::unique_ptr<Program> m_main;
    std::unique_ptr<Program> m_terminal;
};

void TestTwoInstances::initTestCase()
{
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &m_seed, &error), qPrintable(error));
}

// A back end of their own for each case: what one case posted does not meet the next.
void TestTwoInstances::init()
{
    m_stub = std::make_unique<BackendStub>(m_seed);
    // The seeded order only: a new one every minute would land anywhere in a long run.
    m_stub->pushChannel().setPushInterval(std::chrono::milliseconds(0));
    const quint16 port = m_stub->listen(0);
    const quint16 pushPort = m_stub->listenPush(0);
    QVERIFY(port != 0 && pushPort != 0);
    m_backEnd = QStringLiteral("http://127.0.0.1:%1").arg(port);
    m_push = QStringLiteral("ws://127.0.0.1:%1").arg(pushPort);
    m_syncPort = freePort();
    QVERIFY(m_syncPort != 0);
    m_main = std::make_unique<Program>(QStringLiteral("main device"), kMainIp);
    m_terminal = std::make_unique<Program>(QStringLiteral("terminal"), kTerminalIp);
}

// Both copies are killed, also after a failure.
void TestTwoInstances::cleanup()
{
    m_terminal.reset();
    m_main.reset();
    m_stub.reset();
}

bool TestTwoInstances::startBoth()
{
    const auto loaded = [](const Json &state) { return textform::flag(state, "ready"); };
    return m_main->start(m_syncPort, m_backEnd, m_push) && m_terminal->start(m_syncPort, m_backEnd, m_push)
           && m_main->until(QStringLiteral("syncState"), loaded)
           && m_terminal->until(QStringLiteral("syncState"), loaded);
}

bool TestTwoInstances::signIn(Program &program)
{
    return program.ok(QStringLiteral("signIn")) && program.until(QStringLiteral("syncState"), [](const Json &state) {
        return textform::flag(state, "ordering");
    });
}

bool TestTwoInstances::joinMain()
{
    Json request = Json::object();
    request["address"] = jsonutil::toStd(kMainIp);
    request["port"] = m_syncPort;
    return m_main->ok(QStringLiteral("useAsMain")) && m_terminal->ok(QStringLiteral("joinMain"), request);
}

// An order of one lemonade placed on the terminal, once the main device
// stores it among its active orders; empty when either fails.
QString TestTwoInstances::orderReachingMain()
{
    Json item = Json::object();
    item["barcode"] = jsonutil::toStd(kLemonade);
    const std::optional<Json> placed = m_terminal->call(QStringLiteral("placeOrder"), item);
    const QString orderId = placed ? textform::text(*placed, "orderId") : QString();
    const auto stored = [&](const Json &orders) { return hasOrder(orders, "active", orderId); };
    if (orderId.isEmpty() || !m_main->until(QStringLiteral("orders"), stored))
        return {};
    return orderId;
}

void TestTwoInstances::awayTerminalMeetsChangedOrder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("settled");
    QTest::newRow("settled on the main device") << QStringLiteral("settleOrder") << true;
    QTest::newRow("deleted on the main device") << QStringLiteral("deleteOrder") << false;
}

void TestTwoInstances::awayTerminalMeetsChangedOrder()
{
    QFETCH(QString, change);
    QFETCH(bool, settled);
    Program &main = *m_main;
    Program &terminal = *m_terminal;
    QVERIFY2(startBoth(), main.why() + terminal.why());
    QVERIFY2(signIn(main), main.why());
    QVERIFY2(signIn(terminal), terminal.why());
    QVERIFY2(joinMain(), main.why() + terminal.why());
    const QString syncState = QStringLiteral("syncState");
    const QString orders = QStringLiteral("orders");
    QVERIFY2(terminal.until(syncState, [](const Json &state) { return textform::flag(state, "connected"); }),
             terminal.why());

    // Placed on the terminal, stored on the main device and acknowledged.
    const QString orderId = orderReachingMain();
    QVERIFY2(!orderId.isEmpty(), terminal.why() + main.why());
    QVERIFY2(terminal.until(syncState, [](const Json &state) { return textform::integer(state, "pending") == 0; }),
             terminal.why());

    // Away: the main device sees it go; a second ticket waits on the terminal.
    QVERIFY2(terminal.ok(QStringLiteral("goAway")), terminal.why());
    QVERIFY2(main.until(syncState,
                        [](const Json &state) {
                            for (const Json &peer : state.value("peers", Json::array()))
                                if (textform::text(peer, "ip") == kTerminalIp
                                    && textform::text(peer, "status") == QLatin1String("connected"))
                                    return false;
                            return true;
                        }),
             main.why());
    Json more = Json::object();
    more["barcode"] = jsonutil::toStd(kLemonade);
    more["orderId"] = jsonutil::toStd(orderId);
    const std::optional<Json> changed = terminal.call(QStringLiteral("placeOrder"), more);
    QVERIFY2(changed, terminal.why());
    QCOMPARE(textform::integer(*changed, "tickets"), 2);
    const std::optional<Json> waiting = terminal.call(syncState);
    QVERIFY2(waiting, terminal.why());
    QVERIFY2(textform::integer(*waiting, "pending") > 0, qPrintable(jsonutil::dump(*waiting)));

    Json target = Json::object();
    target["orderId"] = jsonutil::toStd(orderId);
    QVERIFY2(main.ok(change, target), main.why());

    // Back: the queued change is answered, and the order stays gone.
    QVERIFY2(terminal.ok(QStringLiteral("comeBack")), terminal.why());
    QVERIFY2(terminal.until(syncState,
                            [](const Json &state) {
                                return textform::flag(state, "connected") && textform::integer(state, "pending") == 0;
                            }),
             terminal.why());
    QVERIFY2(terminal.until(orders, [&](const Json &stored) { return !hasOrder(stored, "active", orderId); }),
             terminal.why());
    const std::optional<Json> onMain = main.call(orders);
    QVERIFY2(onMain, main.why());
    QVERIFY2(!hasOrder(*onMain, "active", orderId), qPrintable(jsonutil::dump(*onMain)));
    QCOMPARE(hasOrder(*onMain, "settled", orderId), settled);
}

void TestTwoInstances::terminalJoinsBeforeSignIn_data()
{
    QTest::addColumn<bool>("mainFirst");
    QTest::newRow("main device signs in first") << true;
    QTest::newRow("terminal signs in first") << false;
}

void TestTwoInstances::terminalJoinsBeforeSignIn()
{
    QFETCH(bool, mainFirst);
    Program &main = *m_main;
    Program &terminal = *m_terminal;
    QVERIFY2(startBoth(), main.why() + terminal.why());
    QVERIFY2(joinMain(), main.why() + terminal.why());
    const QString syncState = QStringLiteral("syncState");

    // Refused until signed in: not cut off, and the banner says why.
    QVERIFY2(
        terminal.until(syncState,
                       [](const Json &state) { return textform::text(state, "rejection") == QLatin1String("noShop"); }),
        terminal.why());
    QVERIFY(!textform::flag(terminal.last(), "cutOff"));
    QCOMPARE(textform::text(terminal.last(), "banner"), QStringLiteral("This device is not signed in to a shop yet."));

    // "Sync now" asks the main device again: one more handshake arrives there.
    const QString handshake = QStringLiteral("[handshake] from ") + kTerminalIp;
    const std::optional<Json> before = main.call(syncState);
    QVERIFY2(before, main.why());
    const int handshakes = linesContaining(*before, handshake);
    QVERIFY2(handshakes > 0, qPrintable(jsonutil::dump(*before)));
    QVERIFY2(terminal.ok(QStringLiteral("syncNow")), terminal.why());
    QVERIFY2(main.until(syncState, [&](const Json &state) { return linesContaining(state, handshake) > handshakes; }),
             main.why());

    Program &first = mainFirst ? main : terminal;
    Program &second = mainFirst ? terminal : main;
    QVERIFY2(signIn(first), first.why());
    if (!mainFirst) {
        // Now it is the main device that waits for a shop.
        QVERIFY2(terminal.until(syncState,
                                [](const Json &state) {
                                    return textform::text(state, "banner")
                                           == QLatin1String("The main device is not signed in to a shop yet.");
                                }),
                 terminal.why());
    }
    QVERIFY2(signIn(second), second.why());
    QVERIFY2(terminal.until(syncState,
                            [](const Json &state) {
                                return textform::flag(state, "connected") && state.value("rejection", Json()).is_null()
                                       && textform::text(state, "banner").isEmpty();
                            }),
             terminal.why());

    // It syncs: an order placed on the terminal reaches the main device.
    QVERIFY2(!orderReachingMain().isEmpty(), terminal.why() + main.why());
}

QTEST_GUILESS_MAIN(TestTwoInstances)
#include "tst_two_instances.moc"
