// Two copies of the real program, a main device on 127.0.0.1 and a terminal
// on 127.0.0.2 sharing one sync port, each with a home of its own and both
// signed in to the back end's stand-in, driven through the test control
// channel. A terminal cut off from the main device (its link cut while both
// run, or the terminal's sync stopped) adds a ticket to an order that the
// main device settles or deletes meanwhile: when the link is back the order
// stays gone on both, and the added ticket is an order of its own on both,
// marked as coming from it. A terminal told to join before either side
// signed in keeps trying, says why, and syncs once both are signed in.
#include "support/socket_dir.h"
#include "backend_stub.h"
#include "push_channel.h"
#include "core/utils/json_utils.h"
#include "core/utils/text_form.h"
#include "support/program_channel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using jsonutil::Json;
using testsupport::kMainIp;
using testsupport::kRelayIp;
using testsupport::kTerminalIp;
using testsupport::Link;
using testsupport::Program;

namespace {

// The lemonade of the demo menu: a plain item, added by its barcode.
const QString kLemonade = QStringLiteral("4006381333931");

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

// The one order made of the refused change of `from`; empty when none.
QString orderMadeOf(const Json &orders, const QString &from)
{
    QString found;
    for (const Json &row : orders.value("active", Json::array())) {
        if (textform::text(row, "splitFrom") == from) {
            if (!found.isEmpty())
                return {};
            found = textform::text(row, "orderId");
        }
    }
    return found;
}

int ticketsOf(const Json &orders, const QString &orderId)
{
    for (const Json &row : orders.value("active", Json::array()))
        if (textform::text(row, "orderId") == orderId)
            return int(textform::integer(row, "tickets"));
    return -1;
}

}   // namespace

class TestTwoInstances : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cutOffTerminalMeetsChangedOrder_data();
    void cutOffTerminalMeetsChangedOrder();
    void terminalJoinsBeforeSignIn_data();
    void terminalJoinsBeforeSignIn();

private:
    bool startBoth();
    bool signIn(Program &program);
    bool joinMain(const QString &address = kMainIp);
    QString orderReachingMain();

    nlohmann::ordered_json m_seed;
    std::unique_ptr<BackendStub> m_stub;
    QString m_backEnd;
    QString m_push;
    quint16 m_syncPort = 0;
    std::unique_ptr<Link> m_link;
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
    m_link = std::make_unique<Link>();
    m_main = std::make_unique<Program>(QStringLiteral("main device"), kMainIp);
    m_terminal = std::make_unique<Program>(QStringLiteral("terminal"), kTerminalIp);
}

// Both copies are killed, also after a failure.
void TestTwoInstances::cleanup()
{
    m_terminal.reset();
    m_main.reset();
    m_link.reset();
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

bool TestTwoInstances::joinMain(const QString &address)
{
    Json request = Json::object();
    request["address"] = jsonutil::toStd(address);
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

void TestTwoInstances::cutOffTerminalMeetsChangedOrder_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<bool>("linkCut");   // else the terminal's sync is stopped and started again
    QTest::newRow("settled on the main device, link cut") << QStringLiteral("settleOrder") << true << true;
    QTest::newRow("deleted on the main device, link cut") << QStringLiteral("deleteOrder") << false << true;
    QTest::newRow("settled on the main device, terminal stopped") << QStringLiteral("settleOrder") << true << false;
}

void TestTwoInstances::cutOffTerminalMeetsChangedOrder()
{
    QFETCH(QString, change);
    QFETCH(bool, settled);
    QFETCH(bool, linkCut);
    Program &main = *m_main;
    Program &terminal = *m_terminal;
    QVERIFY(m_link->open(m_syncPort));
    QVERIFY2(startBoth(), main.why() + terminal.why());
    QVERIFY2(signIn(main), main.why());
    QVERIFY2(signIn(terminal), terminal.why());
    QVERIFY2(joinMain(kRelayIp), main.why() + terminal.why());
    const QString syncState = QStringLiteral("syncState");
    const QString orders = QStringLiteral("orders");
    QVERIFY2(terminal.until(syncState, [](const Json &state) { return textform::flag(state, "connected"); }),
             terminal.why());

    // Placed on the terminal, stored on the main device and acknowledged.
    const QString orderId = orderReachingMain();
    QVERIFY2(!orderId.isEmpty(), terminal.why() + main.why());
    QVERIFY2(terminal.until(syncState, [](const Json &state) { return textform::integer(state, "pending") == 0; }),
             terminal.why());

    // Cut off: both see the link go; a second ticket waits on the terminal.
    if (linkCut)
        m_link->cut();
    else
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
    QVERIFY2(terminal.until(syncState, [](const Json &state) { return !textform::flag(state, "connected"); }),
             terminal.why());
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
    // The cut-off terminal cannot know that: it does not take the money for
    // an order the main device has, and prints nothing.
    Json settle = target;
    settle["payment"] = "Cash";
    QVERIFY(!terminal.ok(QStringLiteral("settleOrder"), settle));
    QVERIFY2(terminal.why().contains("not settled"), terminal.why());

    // Back: the queued change is refused and the order stays gone, but the
    // ticket added meanwhile is an order of its own, on both devices.
    if (linkCut)
        QVERIFY(m_link->restore());
    else
        QVERIFY2(terminal.ok(QStringLiteral("comeBack")), terminal.why());
    QVERIFY2(terminal.until(syncState,
                            [](const Json &state) {
                                return textform::flag(state, "connected") && textform::integer(state, "pending") == 0;
                            }),
             terminal.why());
    QVERIFY2(terminal.until(orders,
                            [&](const Json &stored) {
                                return !hasOrder(stored, "active", orderId) && !orderMadeOf(stored, orderId).isEmpty();
                            }),
             terminal.why());
    const QString kept = orderMadeOf(terminal.last(), orderId);
    QCOMPARE(ticketsOf(terminal.last(), kept), 1);
    QVERIFY2(main.until(orders, [&](const Json &stored) { return orderMadeOf(stored, orderId) == kept; }), main.why());
    QVERIFY2(!hasOrder(main.last(), "active", orderId), qPrintable(jsonutil::dump(main.last())));
    QCOMPARE(ticketsOf(main.last(), kept), 1);
    QCOMPARE(hasOrder(main.last(), "settled", orderId), settled);
    const std::optional<Json> told = terminal.call(syncState);
    QVERIFY2(told, terminal.why());
    QCOMPARE(linesContaining(*told, QStringLiteral(" of ") + orderId + QStringLiteral(" as order ") + kept), 1);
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
