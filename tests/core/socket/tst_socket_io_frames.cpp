// Engine.IO v4 / Socket.IO v4 frames, read and written, against hand-written
// frames; malformed ones give an error, never a crash.
#include "core/socket/socket_io_packet.h"
#include "json_compare.h"

#include <QTest>

using namespace socketio;

// Checks the two layers of the wire format as plain functions, with no network. Reading goes from
// the outside in: parseEnginePacket strips the transport's type digit, parseSocketPacket takes the
// rest apart into type, namespace, ack id and JSON data, and eventOf splits an event into name and
// arguments. Writing does both layers at once, so an encoded frame carries both digits. The
// parsers return a result that tests true when it holds a value and has an error text otherwise,
// so the value is read after that check. Most tests are table-driven: a _data function supplies
// the rows and its partner runs once per row.
class TestSocketIoFrames : public QObject {
    Q_OBJECT

private slots:
    void readsEnginePackets_data()
    {
        // The enum values travel as int, so the table needs no metatype for them and a mismatch
        // prints as a number.
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("payload");
        QTest::newRow("open") << QString::fromUtf8("0{\"sid\":\"a\"}") << int(EngineType::Open)
                              << QString::fromUtf8("{\"sid\":\"a\"}");
        QTest::newRow("close") << QStringLiteral("1") << int(EngineType::Close) << QString();
        QTest::newRow("ping") << QStringLiteral("2") << int(EngineType::Ping) << QString();
        // Whatever follows the type digit is kept as the payload, even on a packet type that
        // usually has none.
        QTest::newRow("pong probe") << QStringLiteral("3probe") << int(EngineType::Pong) << QStringLiteral("probe");
        // The leading 4 is the transport's digit for a message. What is left, starting with 2, is
        // a complete Socket.IO packet for the second parser.
        QTest::newRow("message") << QStringLiteral("42[\"x\"]") << int(EngineType::Message)
                                 << QStringLiteral("2[\"x\"]");
        QTest::newRow("noop") << QStringLiteral("6") << int(EngineType::Noop) << QString();
    }
    void readsEnginePackets()
    {
        QFETCH(QString, frame);
        QFETCH(int, type);
        QFETCH(QString, payload);
        const auto packet = parseEnginePacket(frame);
        QVERIFY2(packet, qPrintable(packet.error));
        QCOMPARE(int(packet.value->type), type);
        QCOMPARE(packet.value->payload, payload);
    }

    void refusesMalformedEngineFrames_data()
    {
        QTest::addColumn<QString>("frame");
        // A frame needs at least its type digit, so an empty one is refused rather than read past
        // its end.
        QTest::newRow("empty") << QString();
        // The types run from 0 to 6, which makes 7 the first value outside the range.
        QTest::newRow("type 7") << QStringLiteral("7");
        QTest::newRow("letter") << QStringLiteral("x42");
        QTest::newRow("binary marker") << QStringLiteral("b4AAAA");
    }
    void refusesMalformedEngineFrames()
    {
        QFETCH(QString, frame);
        QVERIFY(!parseEnginePacket(frame));
        // A refusal must come with a text, since the error is what a caller can report.
        QVERIFY(!parseEnginePacket(frame).error.isEmpty());
    }

    void readsTheHandshake()
    {
        const auto handshake = parseHandshake(QString::fromUtf8(
            "{\"sid\":\"lv_VI97HAXpY6yYWAAAC\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000,"
            "\"maxPayload\":1000000}"));
        QVERIFY2(handshake, qPrintable(handshake.error));
        QCOMPARE(handshake.value->sid, QStringLiteral("lv_VI97HAXpY6yYWAAAC"));
        // The handshake gives both times in milliseconds, so 25000 is 25 seconds.
        QCOMPARE(handshake.value->pingInterval, std::chrono::milliseconds(25000));
        QCOMPARE(handshake.value->pingTimeout, std::chrono::milliseconds(20000));
        QCOMPARE(handshake.value->maxPayload, 1000000);
    }

    void refusesBadHandshakes_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("not json") << QStringLiteral("{sid:");
        QTest::newRow("a list") << QStringLiteral("[1]");
        // The rows from here on are valid JSON objects with one defect apiece: a sid that is
        // missing or empty, or a ping time that is text, negative or absent.
        QTest::newRow("no sid") << QString::fromUtf8("{\"pingInterval\":1,\"pingTimeout\":1}");
        QTest::newRow("empty sid") << QString::fromUtf8("{\"sid\":\"\",\"pingInterval\":1,\"pingTimeout\":1}");
        QTest::newRow("ping as text") << QString::fromUtf8("{\"sid\":\"a\",\"pingInterval\":\"1\",\"pingTimeout\":1}");
        QTest::newRow("negative ping") << QString::fromUtf8("{\"sid\":\"a\",\"pingInterval\":-5,\"pingTimeout\":1}");
        QTest::newRow("no timeout") << QString::fromUtf8("{\"sid\":\"a\",\"pingInterval\":5}");
    }
    void refusesBadHandshakes()
    {
        QFETCH(QString, payload);
        QVERIFY(!parseHandshake(payload));
    }

    void readsSocketPackets_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("nsp");
        QTest::addColumn<qint64>("ackId");   // -1: none
        QTest::addColumn<QString>("data");   // JSON text, "null" for none
        QTest::newRow("connect ack") << QString::fromUtf8("0{\"sid\":\"N2\"}") << int(PacketType::Connect)
                                     << QStringLiteral("/") << qint64(-1) << QString::fromUtf8("{\"sid\":\"N2\"}");
        // The namespace starts at the slash and ends at the comma, so the comma belongs to neither
        // the name nor the data.
        QTest::newRow("connect ack of a namespace")
            << QString::fromUtf8("0/kds,{\"sid\":\"N3\"}") << int(PacketType::Connect) << QStringLiteral("/kds")
            << qint64(-1) << QString::fromUtf8("{\"sid\":\"N3\"}");
        QTest::newRow("disconnect") << QStringLiteral("1") << int(PacketType::Disconnect) << QStringLiteral("/")
                                    << qint64(-1) << QStringLiteral("null");
        // With no data to follow, the end of the text closes the namespace as well as a comma
        // would.
        QTest::newRow("disconnect of a namespace, no comma")
            << QStringLiteral("1/kds") << int(PacketType::Disconnect) << QStringLiteral("/kds") << qint64(-1)
            << QStringLiteral("null");
        QTest::newRow("event with arguments")
            << QString::fromUtf8("2[\"sendOrderId\",\"1001\",\"ORD-77\"]") << int(PacketType::Event)
            << QStringLiteral("/") << qint64(-1) << QString::fromUtf8("[\"sendOrderId\",\"1001\",\"ORD-77\"]");
        // Digits between the type and the list are the ack id: 212 is type 2 with id 12, not type
        // 21 or 212.
        QTest::newRow("event asking for an ack")
            << QString::fromUtf8("212[\"update-menu\"]") << int(PacketType::Event) << QStringLiteral("/") << qint64(12)
            << QString::fromUtf8("[\"update-menu\"]");
        // All the parts together, in their fixed order: type 2, namespace /kds, comma, id 7, then
        // the data.
        QTest::newRow("event in a namespace with ack")
            << QString::fromUtf8("2/kds,7[\"online-status\",{\"on\":true}]") << int(PacketType::Event)
            << QStringLiteral("/kds") << qint64(7) << QString::fromUtf8("[\"online-status\",{\"on\":true}]");
        QTest::newRow("ack") << QString::fromUtf8("35[\"ok\"]") << int(PacketType::Ack) << QStringLiteral("/")
                             << qint64(5) << QString::fromUtf8("[\"ok\"]");
        QTest::newRow("connect error") << QString::fromUtf8("4{\"message\":\"Not authorized\"}")
                                       << int(PacketType::ConnectError) << QStringLiteral("/") << qint64(-1)
                                       << QString::fromUtf8("{\"message\":\"Not authorized\"}");
        QTest::newRow("unicode argument")
            << QString::fromUtf8("2[\"callerId\",\"1001\",\"+971 50 \xd9\xa1\"]") << int(PacketType::Event)
            << QStringLiteral("/") << qint64(-1) << QString::fromUtf8("[\"callerId\",\"1001\",\"+971 50 \xd9\xa1\"]");
    }
    void readsSocketPackets()
    {
        QFETCH(QString, payload);
        QFETCH(int, type);
        QFETCH(QString, nsp);
        QFETCH(qint64, ackId);
        QFETCH(QString, data);
        const auto packet = parseSocketPacket(payload);
        QVERIFY2(packet, qPrintable(packet.error));
        QCOMPARE(int(packet.value->type), type);
        QCOMPARE(packet.value->nsp, nsp);
        // A missing id becomes -1 to match the table's mark for none; ids are read from bare
        // digits, so a real one cannot be negative.
        QCOMPARE(packet.value->ackId.value_or(-1), ackId);
        // Compared as JSON values, not as text. A packet without data holds JSON null, which is
        // what the row's "null" parses to.
        COMPARE_JSON(packet.value->data, Json::parse(data.toStdString()));
    }

    void refusesMalformedSocketPackets_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("empty") << QString();
        QTest::newRow("type 9") << QStringLiteral("9[]");
        QTest::newRow("event without data") << QStringLiteral("2");
        QTest::newRow("event as object") << QString::fromUtf8("2{\"a\":1}");
        QTest::newRow("event empty list") << QStringLiteral("2[]");
        // The first element becomes the event's name, so it has to be a string.
        QTest::newRow("event name a number") << QStringLiteral("2[1,2]");
        QTest::newRow("truncated json") << QString::fromUtf8("2[\"sendOrderId\",\"1");
        // The list itself is complete, but anything left over after it spoils the whole packet.
        QTest::newRow("trailing garbage") << QString::fromUtf8("2[\"x\"]]");
        // Type 5 announces a binary attachment that would arrive in a frame of its own; such
        // events are refused, not half read.
        QTest::newRow("binary event") << QString::fromUtf8("51-[\"x\",{\"_placeholder\":true,\"num\":0}]");
        // The digits go far beyond the range of a 64-bit integer, so the id must be rejected
        // instead of wrapping to some other one.
        QTest::newRow("ack id overflow") << QString::fromUtf8("2999999999999999999999[\"x\"]");
        QTest::newRow("connect with a list") << QStringLiteral("0[1]");
        // Without an id there is no telling which sent event is being acknowledged.
        QTest::newRow("ack without id") << QString::fromUtf8("3[\"ok\"]");
        QTest::newRow("connect error without reason") << QStringLiteral("4");
    }
    void refusesMalformedSocketPackets()
    {
        QFETCH(QString, payload);
        const auto packet = parseSocketPacket(payload);
        QVERIFY(!packet);
        QVERIFY(!packet.error.isEmpty());
    }

    void splitsAnEventIntoNameAndArguments()
    {
        const auto packet = parseSocketPacket(QString::fromUtf8("2[\"sendOrderId\",\"1001\",42,{\"a\":[1]}]"));
        QVERIFY(packet);
        // Parsing has already ensured a non-empty list with a string in front, which the split
        // relies on. The arguments keep their JSON types: "1001" stays text and 42 a number.
        const Event event = eventOf(*packet.value);
        QCOMPARE(event.name, QStringLiteral("sendOrderId"));
        COMPARE_JSON(event.args, Json::parse("[\"1001\",42,{\"a\":[1]}]"));
    }

    void writesFrames()
    {
        QCOMPARE(encodePong(), QStringLiteral("3"));
        // Two digits, one per layer: 4 for a transport message, 0 for a connect. The default
        // namespace is left out, while another is written with a closing comma.
        QCOMPARE(encodeConnect(QStringLiteral("/")), QStringLiteral("40"));
        QCOMPARE(encodeConnect(QStringLiteral("/kds")), QStringLiteral("40/kds,"));
        QCOMPARE(encodeDisconnect(QStringLiteral("/")), QStringLiteral("41"));
        QCOMPARE(encodeEvent(QStringLiteral("/"), QStringLiteral("shopId"), Json::array({"42"})),
                 QString::fromUtf8("42[\"shopId\",\"42\"]"));
        QCOMPARE(encodeEvent(QStringLiteral("/kds"), QStringLiteral("x"), Json::array({1, 2.5, nullptr})),
                 QString::fromUtf8("42/kds,[\"x\",1,2.5,null]"));
        // No arguments still gives a list, holding just the name, as the parser demands of an
        // event.
        QCOMPARE(encodeEvent(QStringLiteral("/"), QStringLiteral("ping"), Json::array()),
                 QString::fromUtf8("42[\"ping\"]"));
        // Text is written as UTF-8, not escaped.
        QCOMPARE(encodeEvent(QStringLiteral("/"), QStringLiteral("n"), Json::array({"\xc3\xa9"})),
                 QString::fromUtf8("42[\"n\",\"\xc3\xa9\"]"));
    }
};

// Nothing here needs a window, so the tests run on a display-less application object.
QTEST_GUILESS_MAIN(TestSocketIoFrames)
#include "tst_socket_io_frames.moc"
