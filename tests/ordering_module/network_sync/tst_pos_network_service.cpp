// The terminal-sync transport: line framing, de-duplication, and what a lost
// connection hands back, over real sockets on loopback.
#include "support/free_port.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using jsonutil::Json;
using namespace netsync;

namespace {

const quint16 kPort = testsupport::freeLoopbackPort();

QString lineOf(const QString &eventId)
{
    return jsonutil::dump(PosNetworkEvent::make(PosEventAction::removePeer, "x", eventId).toJson());
}

QByteArray bytesOf(const QString &eventId)
{
    return lineOf(eventId).toUtf8() + '\n';
}

// A service that takes `ip` as its only own address and connects from it.
PosNetworkOptions loopbackAs(const QString &ip, qint64 *clock = nullptr)
{
    PosNetworkOptions options = PosNetworkOptions::onLoopback(ip, kPort);
    if (clock)
        options.nowMs = [clock] { return *clock; };
    return options;
}

PosNetworkEvent upsertOf(const QString &orderId)
{
    Json order = Json::object();
    order["orderId"] = jsonutil::str(orderId);
    return PosNetworkEvent::upsert("127.0.0.2", order);
}

// The connect error, empty on success.
QCoro::Task<QString> connectError(PosNetworkService &service, QString address)
{
    try {
        co_await service.connectTo(address);
    } catch (const std::exception &failure) {
        co_return QString::fromStdString(failure.what());
    }
    co_return QString();
}

// Forwards a terminal's connection to the main device as a switch would;
// cut, it drops every byte both ways and keeps both connections open, as a
// pulled cable or a dead access point does (no reset reaches either end).
class SilentRelay : public QObject {
public:
    SilentRelay(const QString &listenIp, const QString &fromIp, const QString &toIp) : m_from(fromIp), m_to(toIp)
    {
        m_server.listen(QHostAddress(listenIp), kPort);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *down = m_server.nextPendingConnection()) {
                auto *up = new QTcpSocket(this);
                up->bind(QHostAddress(m_from));
                up->connectToHost(QHostAddress(m_to), kPort);
                pipe(down, up);
                pipe(up, down);
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    bool cut = false;

private:
    void pipe(QTcpSocket *from, QTcpSocket *to)
    {
        connect(from, &QTcpSocket::readyRead, this, [this, from, to] {
            if (to->state() != QAbstractSocket::ConnectedState)
                return;
            const QByteArray bytes = from->readAll();
            if (!cut)
                to->write(bytes);
        });
        // Bytes the terminal sends before the upstream link is up wait for it.
        connect(to, &QTcpSocket::connected, from, [from] { emit from->readyRead(); });
    }

    QTcpServer m_server;
    QString m_from, m_to;
};

}   // namespace

class TestPosNetworkService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); }
    void framing_data();
    void framing();
    void seenIdsEvictOldest();
    void loopbackSendAndHandBack();
    void replacedConnectionHandsBackOnce();
    void silentCutIsNoticedOnBothEnds();
};

void TestPosNetworkService::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("handled");   // event ids, in order; "dup:" for duplicates

    const QByteArray a = bytesOf("a");
    const QByteArray b = bytesOf("b");
    QTest::newRow("two lines in one chunk") << QList<QByteArray>{a + b} << QStringList{"a", "b"};
    QTest::newRow("one line in three chunks")
        << QList<QByteArray>{a.left(5), a.mid(5, 10), a.mid(15)} << QStringList{"a"};
    QTest::newRow("CRLF") << QList<QByteArray>{lineOf("a").toUtf8() + "\r\n"} << QStringList{"a"};
    QTest::newRow("blank lines ignored") << QList<QByteArray>{"\n   \n" + a} << QStringList{"a"};
    QTest::newRow("9 MiB line dropped, next handled")
        << QList<QByteArray>{QByteArray(9 * 1024 * 1024, 'x'), "yy\n" + b} << QStringList{"b"};
    QTest::newRow("duplicate") << QList<QByteArray>{a, a} << QStringList{"a", "dup:a"};
    QTest::newRow("bad line skipped") << QList<QByteArray>{"{not json\n[1]\n" + a} << QStringList{"a"};
    // Not UTF-8: read with the bytes replaced, as text.
    QTest::newRow("stray byte replaced") << QList<QByteArray>{"{\"event_id\":\"c\xff\",\"action\":\"removePeer\"}\n"}
                                         << QStringList{QStringLiteral("c\uFFFD")};
}

void TestPosNetworkService::framing()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, handled);
    PosNetworkService service;
    QStringList got;
    QStringList logs;
    service.onEvent = [&](const PosNetworkEvent &event, const QString &) { got.append(event.eventId); };
    service.onDuplicate = [&](const PosNetworkEvent &event, const QString &) { got.append("dup:" + event.eventId); };
    service.onLog = [&](const QString &text) { logs.append(text); };
    PosLineReader reader;
    for (const QByteArray &chunk : chunks) {
        for (const QByteArray &line : reader.feed(chunk))
            service.handleLine(line, "10.0.0.9");
    }
    QCOMPARE(got, handled);
    if (QByteArray(QTest::currentDataTag()) == "bad line skipped")
        QCOMPARE(logs.filter("Parse error from 10.0.0.9").size(), 2);
}

void TestPosNetworkService::seenIdsEvictOldest()
{
    PosNetworkService service;
    int fresh = 0;
    service.onEvent = [&](const PosNetworkEvent &, const QString &) { ++fresh; };
    for (int i = 1; i <= 5001; ++i)
        service.handleLine(lineOf(QString::number(i)), "10.0.0.9");
    QVERIFY(!service.hasSeen("1"));
    QVERIFY(service.hasSeen("2"));
    service.handleLine(lineOf("5002"), "10.0.0.9");
    QVERIFY(!service.hasSeen("2"));
    service.handleLine(lineOf("1"), "10.0.0.9");
    QCOMPARE(fresh, 5003);
}

void TestPosNetworkService::loopbackSendAndHandBack()
{
    qint64 clock = 1'000'000;
    PosNetworkService main(loopbackAs("127.0.0.1"));
    PosNetworkService terminal(loopbackAs("127.0.0.2", &clock));
    QStringList received;
    main.onEvent = [&](const PosNetworkEvent &event, const QString &from) {
        received.append(from + " " + event.eventId);
    };
    QList<PosNetworkEvent> handedBack;
    terminal.onRequeue = [&](const QString &, const QList<PosNetworkEvent> &events) { handedBack += events; };
    QCoro::waitFor(main.startServer());
    QVERIFY(main.isListening());

    QVERIFY(!terminal.sendTo("127.0.0.1", upsertOf("A")));
    QCoro::waitFor(terminal.connectTo("127.0.0.1"));
    QCoro::waitFor(terminal.connectTo("127.0.0.2"));   // own address: nothing opened
    QCOMPARE(terminal.connectedIps(), QStringList{"127.0.0.1"});
    QTRY_COMPARE(main.connectedIps(), QStringList{"127.0.0.2"});

    const PosNetworkEvent upA = upsertOf("A");
    const PosNetworkEvent upB = upsertOf("B");
    const PosNetworkEvent hold = PosNetworkEvent::holdTables("127.0.0.2", {"4"});
    QVERIFY(terminal.sendTo("127.0.0.1", upA));
    QVERIFY(terminal.sendTo("127.0.0.1", hold));
    clock += 60'000;   // a minute later: the table event ages out, the upserts wait for their ack
    QVERIFY(terminal.sendTo("127.0.0.1", upB));
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(received.first(), "127.0.0.2 " + upA.eventId);
    terminal.acknowledge("127.0.0.1", upB.eventId);
    QCOMPARE(terminal.recentFor("127.0.0.1"), QList<PosNetworkEvent>{upA});

    // The main device goes away: the unconfirmed upsert comes back once.
    QCoro::waitFor(main.stopServer());
    QTRY_VERIFY(terminal.connectedIps().isEmpty());
    QCOMPARE(handedBack, QList<PosNetworkEvent>{upA});
    QVERIFY(!QCoro::waitFor(connectError(terminal, "127.0.0.1")).isEmpty());
}

void TestPosNetworkService::replacedConnectionHandsBackOnce()
{
    PosNetworkService main(loopbackAs("127.0.0.1"));
    PosNetworkService first(loopbackAs("127.0.0.3"));
    PosNetworkService second(loopbackAs("127.0.0.3"));
    int peerChanges = 0;
    QList<PosNetworkEvent> handedBack;
    main.onPeersChanged = [&](const QStringList &) { ++peerChanges; };
    main.onRequeue = [&](const QString &, const QList<PosNetworkEvent> &events) { handedBack += events; };
    QCoro::waitFor(main.startServer());
    QCoro::waitFor(first.connectTo("127.0.0.1"));
    QTRY_COMPARE(main.connectedIps(), QStringList{"127.0.0.3"});
    const PosNetworkEvent up = upsertOf("A");
    QVERIFY(main.sendTo("127.0.0.3", up));
    QVERIFY(main.sendTo("127.0.0.3", up));   // remembered once

    QCoro::waitFor(second.connectTo("127.0.0.1"));
    QTRY_COMPARE(peerChanges, 2);
    QCOMPARE(handedBack, QList<PosNetworkEvent>{up});
    // The replaced socket's close comes later and is ignored.
    QCoro::waitFor(first.stopServer());
    QTest::qWait(50);
    QCOMPARE(main.connectedIps(), QStringList{"127.0.0.3"});
    QCOMPARE(handedBack.size(), 1);
    main.disconnect("127.0.0.3");
    QCOMPARE(handedBack.size(), 1);
    QVERIFY(main.connectedIps().isEmpty());
    QCoro::waitFor(main.stopServer());
}

// A link kept alive by heartbeats stays up however quiet it is; one that
// goes silent without a reset is dropped at both ends, and what was not
// confirmed comes back for the next link. A peer that takes no heartbeats
// (a captain's device) hears none and keeps its quiet link.
void TestPosNetworkService::silentCutIsNoticedOnBothEnds()
{
    const auto quick = [](PosNetworkOptions options) {
        options.heartbeatInterval = std::chrono::milliseconds(100);
        options.silenceLimit = std::chrono::milliseconds(1000);
        return options;
    };
    PosNetworkService main(quick(loopbackAs("127.0.0.1")));
    PosNetworkService terminal(quick(loopbackAs("127.0.0.2")));
    SilentRelay relay(QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1"));
    QVERIFY(relay.listening());
    Json told = Json::object();
    main.onHeartbeat = [&](const QString &from, const Json &payload) {
        if (from == QLatin1String("127.0.0.2"))
            told = payload;
    };
    terminal.heartbeatPayload = [] {
        Json payload = Json::object();
        payload["unsentSales"] = 2;
        return payload;
    };
    QStringList received;
    main.onEvent = [&](const PosNetworkEvent &event, const QString &) { received.append(event.eventId); };
    QList<PosNetworkEvent> handedBack;
    terminal.onRequeue = [&](const QString &, const QList<PosNetworkEvent> &events) { handedBack += events; };
    QCoro::waitFor(main.startServer());
    QCoro::waitFor(terminal.connectTo("127.0.0.4"));
    QTRY_COMPARE(main.connectedIps(), QStringList{"127.0.0.2"});
    // What their handshakes tell each other.
    main.expectHeartbeats("127.0.0.2");
    terminal.expectHeartbeats("127.0.0.4");
    QTRY_COMPARE(told.value("unsentSales", 0), 2);

    // A captain's device says something, then nothing more.
    QTcpSocket captain;
    QVERIFY(captain.bind(QHostAddress(QStringLiteral("127.0.0.5"))));
    captain.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), kPort);
    QVERIFY(captain.waitForConnected(5000));
    captain.write("{\"hello\":1}\n");
    QTRY_VERIFY(main.connectedIps().contains(QStringLiteral("127.0.0.5")));

    // Quiet for longer than the silence limit, yet alive.
    QTest::qWait(1500);
    QCOMPARE(main.connectedIps(), (QStringList{"127.0.0.2", "127.0.0.5"}));
    QCOMPARE(terminal.connectedIps(), QStringList{"127.0.0.4"});
    QCOMPARE(captain.bytesAvailable(), qint64(0));

    relay.cut = true;
    const PosNetworkEvent lost = upsertOf("A");
    QVERIFY(terminal.sendTo("127.0.0.4", lost));   // written, never delivered
    QTRY_VERIFY_WITH_TIMEOUT(
        terminal.connectedIps().isEmpty() && main.connectedIps() == QStringList{QStringLiteral("127.0.0.5")}, 10000);
    QVERIFY(received.isEmpty());
    QCOMPARE(handedBack, QList<PosNetworkEvent>{lost});
    QCoro::waitFor(main.stopServer());
}

QTEST_GUILESS_MAIN(TestPosNetworkService)
#include "tst_pos_network_service.moc"
