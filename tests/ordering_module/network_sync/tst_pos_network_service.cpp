// The terminal-sync transport: line framing, de-duplication, and what a lost
// connection hands back, over real sockets on loopback.
#include "support/free_port.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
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

QTEST_GUILESS_MAIN(TestPosNetworkService)
#include "tst_pos_network_service.moc"
