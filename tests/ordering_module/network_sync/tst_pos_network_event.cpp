// The terminal-sync wire format: the compact event line, the checks that
// drop a line, handshakes, table summaries and the main-device address.
#include "core/utils/json_utils.h"
#include "ordering_module/network_sync/lan_models.h"
#include "ordering_module/network_sync/pos_network_event.h"
#include "ordering_module/network_sync/pos_network_service.h"

#include <QLoggingCategory>
#include <QTest>

using jsonutil::Json;
using namespace netsync;

// Checks terminal-sync events and their text form in both directions, mostly by comparing exact
// text. Events are built with factory functions, written as a line, parsed and read back, and must
// come out equal; malformed lines must fail with a given message. One test passes lines through a
// PosNetworkService to see when an event keeps the bytes it arrived as while its versions change.
// The rest read payload lists, handshakes, table summaries and main-device addresses from loose
// input. Slots ending in _data supply the rows of the slot they are named after.
class TestPosNetworkEvent : public QObject {
    Q_OBJECT

private slots:
    void toJsonIsCompactAndOrdered();
    void roundTripEqual();
    void readChecks_data();
    void readChecks();
    void lineKeptInStep_data();
    void lineKeptInStep();
    void payloadReaders();
    void handshakeDefaults();
    void tableSummary_data();
    void tableSummary();
    void mainDeviceAddress_data();
    void mainDeviceAddress();
};

void TestPosNetworkEvent::toJsonIsCompactAndOrdered()
{
    Json order = Json::object();
    order["orderId"] = 42;
    // Id and time are passed in rather than generated, so the whole text can be compared. The
    // empty payload leaves no member behind, and order_map comes before order_id.
    const PosNetworkEvent event =
        PosNetworkEvent::make(PosEventAction::upsertOrder, "10.0.0.2", "e-1", QStringLiteral("42"), order, {},
                              QDateTime::fromMSecsSinceEpoch(1700000000123));
    QCOMPARE(jsonutil::dump(event.toJson()),
             QStringLiteral(R"({"event_id":"e-1","action":"upsertOrder","order_map":{"orderId":42},)"
                            R"("order_id":"42","source_device_id":"10.0.0.2","timestamp":1700000000123})"));
    const PosNetworkEvent remove = PosNetworkEvent::remove("10.0.0.2", "7");
    QCOMPARE(remove.eventId.size(), 36);
    const Json map = remove.toJson();
    QVERIFY(map.contains("order_map") && map["order_map"].is_null());
    QVERIFY(!map.contains("payload"));
    QVERIFY(map["timestamp"].is_number_integer());
}

void TestPosNetworkEvent::roundTripEqual()
{
    Json order = Json::object();
    order["orderId"] = "A1";
    order["total"] = 12.5;
    // Quotes, a two-byte UTF-8 letter, a newline and a control character test the escaping of
    // toLine() against that of jsonutil.
    order["note"] = "\"Caf\xc3\xa9\"\n\x01";
    PosNetworkEvent versioned = PosNetworkEvent::upsert("10.0.0.2", order);
    versioned.setBaseVersion(3);
    versioned.setOrderVersion(4);
    const QList<PosNetworkEvent> events{
        PosNetworkEvent::upsert("10.0.0.2", order),
        versioned,
        PosNetworkEvent::holdTables("10.0.0.2", {"1", "2"}),
        PosNetworkEvent::snapshot("10.0.0.1", {"4"}, {{"1", "2"}}, {order}, {}),
        PosNetworkEvent::orderAck("10.0.0.1", PosNetworkEvent::remove("10.0.0.3", "A1")),
        PosNetworkEvent::removePeer(QStringLiteral("10.0.0.1 \u00e9")),
    };
    for (const PosNetworkEvent &event : events) {
        // The line written directly is the text of the event's map.
        QCOMPARE(event.toLine(), jsonutil::dumpBytes(event.toJson()));
        // Not const, because the second read below moves out of it. The copying read has to come
        // first, as the move may empty the map.
        std::optional<Json> line = jsonutil::parse(event.toLine());
        QVERIFY(line);
        QCOMPARE(PosNetworkEvent::fromJson(*line), event);
        QCOMPARE(PosNetworkEvent::fromJson(std::move(*line)), event);
    }
    // Entry 4 acknowledges the removal of A1 and carries the order id of the event it confirms.
    QCOMPARE(events[4].orderId, std::optional<QString>(QStringLiteral("A1")));
}

void TestPosNetworkEvent::readChecks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");   // empty: read

    QTest::newRow("empty id") << R"({"event_id":"","action":"removePeer"})"
                              << "missing event_id";
    QTest::newRow("number id") << R"({"event_id":7,"action":"removePeer"})"
                               << "";
    QTest::newRow("capital action") << R"({"event_id":"e","action":"UpsertOrder"})"
                                    << "unknown action: UpsertOrder";
    QTest::newRow("no action") << R"({"event_id":"e"})"
                               << "unknown action: null";
    QTest::newRow("order_map list") << R"({"event_id":"e","action":"removePeer","order_map":[]})"
                                    << "order_map is not an object";
    QTest::newRow("payload text") << R"({"event_id":"e","action":"removePeer","payload":"x"})"
                                  << "payload is not an object";
    QTest::newRow("upsert without id") << R"({"event_id":"e","action":"upsertOrder","order_map":{}})"
                                       << "upsertOrder without order_map.orderId";
    QTest::newRow("upsert id from map") << R"({"event_id":"e","action":"upsertOrder","order_map":{"orderId":3}})"
                                        << "";
    // Unlike the upsert above, which takes 3 from its order map as the order id, a delete must
    // name the order in order_id itself.
    QTest::newRow("delete id only in map") << R"({"event_id":"e","action":"deleteOrder","order_map":{"orderId":3}})"
                                           << "deleteOrder without order_id";
    QTest::newRow("hold single text") << R"({"event_id":"e","action":"holdTables","payload":{"tableNos":"1"}})"
                                      << "holdTables without payload.tableNos";
    QTest::newRow("merge no payload") << R"({"event_id":"e","action":"mergeTables"})"
                                      << "mergeTables without payload.tableNos";
    QTest::newRow("real timestamp") << R"({"event_id":"e","action":"removePeer","timestamp":1.5})"
                                    << "timestamp is not an integer";
    // A whole number, so it passes the check of the row above and is refused for its size alone.
    QTest::newRow("timestamp too far") << R"({"event_id":"e","action":"removePeer","timestamp":8640000000000001})"
                                       << "timestamp out of range";
}

void TestPosNetworkEvent::readChecks()
{
    QFETCH(QString, line);
    QFETCH(QString, error);
    const std::optional<Json> map = jsonutil::parse(line);
    QVERIFY(map);
    try {
        const PosNetworkEvent event = PosNetworkEvent::fromJson(*map);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("read, expected ") + error));
        // Two rows are readable: the upsert gives order id 3 and the removePeer gives event id 7.
        // A new readable row has to use the same ids or extend this branch.
        if (event.action == PosEventAction::upsertOrder)
            QCOMPARE(event.orderId, std::optional<QString>(QStringLiteral("3")));
        else
            QCOMPARE(event.eventId, QStringLiteral("7"));
    } catch (const PosEventFormatError &failure) {
        // A row that should have been read but was refused fails here, since its expected text is
        // empty.
        QCOMPARE(QString::fromStdString(failure.what()), error);
    }
}

void TestPosNetworkEvent::lineKeptInStep_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("kept");      // the event keeps the line it was read from
    QTest::addColumn<bool>("patched");   // and, its versions changed, the line with them

    Json order = Json::object();
    order["orderId"] = "A1";
    // In the raw line the quotes inside this text are escaped, and the next member puts a real
    // payload with an orderVersion inside the order. Patching the line must not mistake either for
    // the event's own members.
    order["note"] = "a \"payload\":{} and \"source_device_id\":\"x\" in a text";
    order["payload"] = Json{{"orderVersion", 7}};
    PosNetworkEvent versioned = PosNetworkEvent::upsert("10.0.0.2", order);
    versioned.setBaseVersion(3);
    versioned.setOrderVersion(4);
    const QByteArray written = versioned.toLine();
    QTest::newRow("versioned upsert") << written << true << true;
    QTest::newRow("upsert without versions") << PosNetworkEvent::upsert("10.0.0.2", order).toLine() << true << true;
    QTest::newRow("delete") << PosNetworkEvent::remove("10.0.0.2", "A1").toLine() << true << true;
    // Added spaces leave the parsed values unchanged. The line is kept as it arrived, but a new
    // version drops it instead of editing it.
    QByteArray spaced = written;
    spaced.replace(",\"timestamp\":", ", \"timestamp\" : ");
    QTest::newRow("spaces: read, written again") << spaced << true << false;
    // Lines with an extra, moved or null member are still delivered as events, but without the
    // bytes they arrived as.
    QByteArray extra = written;
    extra.replace("{\"event_id\"", "{\"x\":1,\"event_id\"");
    QTest::newRow("another member") << extra << false << false;
    QByteArray reordered = written;
    reordered.replace(",\"action\":\"upsertOrder\"", "");
    reordered.replace("{\"event_id\"", "{\"action\":\"upsertOrder\",\"event_id\"");
    QTest::newRow("members reordered") << reordered << false << false;
    QByteArray nullPayload = PosNetworkEvent::upsert("10.0.0.2", order).toLine();
    nullPayload.replace(",\"source_device_id\"", ",\"payload\":null,\"source_device_id\"");
    QTest::newRow("null payload") << nullPayload << false << false;
    QTest::newRow("table event") << PosNetworkEvent::holdTables("10.0.0.2", {"4"}).toLine() << false << false;
}

void TestPosNetworkEvent::lineKeptInStep()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, kept);
    QFETCH(bool, patched);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    netsync::PosNetworkService service;
    QList<PosNetworkEvent> got;
    // The callback must be set before the line is handed over. handleLine() is called directly, so
    // no connection is needed.
    service.onEvent = [&](const PosNetworkEvent &event, const QString &) { got.append(event); };
    service.handleLine(line, "10.0.0.9");
    QCOMPARE(got.size(), 1);
    PosNetworkEvent event = got.first();
    QCOMPARE(event.line.bytes, kept ? line : QByteArray());
    // Events that need no acknowledgement stop here, so the patched column is not looked at for
    // them.
    if (!PosEventActionX::needsAck(event.action))
        return;
    // The main device gives it another version, as a relay does.
    const PosNetworkEvent before = event;
    // Adding 5 guarantees a change: 4 becomes 9, and an absent version counts as 0 and becomes 5.
    event.setOrderVersion(event.orderVersion().value_or(0) + 5);
    QCOMPARE(event.line.bytes.isEmpty(), !patched);
    // Holds whether the bytes were patched or dropped: what goes out must equal a fresh write.
    QCOMPARE(event.wireLine(), event.toLine());
    // The same version again leaves the line as it is.
    const QByteArray now = event.line.bytes;
    event.setOrderVersion(event.orderVersion());
    QCOMPARE(event.line.bytes, now);
    // Taking both versions away must also work on the kept bytes: a patched line survives the
    // removal and a dropped one stays dropped.
    event.setBaseVersion(std::nullopt);
    event.setOrderVersion(std::nullopt);
    QCOMPARE(event.wireLine(), event.toLine());
    QCOMPARE(event.line.bytes.isEmpty(), !patched);
    // What the line says is the event, whatever the text.
    const std::optional<Json> map = jsonutil::parse(before.wireLine());
    QVERIFY(map);
    QCOMPARE(PosNetworkEvent::fromJson(*map), before);
}

void TestPosNetworkEvent::payloadReaders()
{
    const PosNetworkEvent event = PosNetworkEvent::fromJson(
        *jsonutil::parse(R"({"event_id":"e","action":"snapshot","payload":{"orders":[1,{"orderId":1},{"orderId":2}],)"
                         R"("mergeGroups":[[1,2],"x"],"holdTables":[5,"6"]}})"));
    // Entries of the wrong kind are skipped one by one: the bare 1 among the orders here, the text
    // "x" among the merge groups below. Table numbers come out as text.
    QCOMPARE(event.snapshotOrders().size(), 2);
    QCOMPARE(event.mergeGroups(), (QList<QStringList>{{"1", "2"}}));
    QCOMPARE(event.holdTableNos(), (QStringList{"5", "6"}));
    QCOMPARE(event.tableNos(), QStringList{});
}

void TestPosNetworkEvent::handshakeDefaults()
{
    const DeviceHandshake none = DeviceHandshake::fromMap(std::nullopt);
    QCOMPARE(none.role, LanRole::posTerminal);
    QCOMPARE(none.deviceType, QStringLiteral("Unknown"));
    QCOMPARE(none.protocolVersion, 1);
    // A version that is no number falls back to 1, and the unknown role beside it does not stop
    // the read.
    QCOMPARE(DeviceHandshake::fromMap(*jsonutil::parse(R"({"protocolVersion":"abc","role":"boss"})")).protocolVersion,
             1);
    const DeviceHandshake three = DeviceHandshake::fromMap(*jsonutil::parse(R"({"protocolVersion":3,"role":"main"})"));
    QCOMPARE(three.protocolVersion, 3);
    QCOMPARE(three.role, LanRole::main);
    DeviceHandshake mine;
    mine.deviceType = "Windows";
    mine.shopId = "S1";
    mine.protocolVersion = 2;
    // Fields left alone show their defaults, such as deviceName and the empty captain fields. Text
    // is compared, so member order counts.
    QCOMPARE(jsonutil::dump(mine.toMap()),
             QStringLiteral(R"({"deviceType":"Windows","deviceName":"Device","deviceId":"","shopId":"S1",)"
                            R"("role":"posTerminal","captainUserId":"","captainName":"","protocolVersion":2})"));
    QCOMPARE(DeviceHandshake::fromMap(mine.toMap()), mine);
}

void TestPosNetworkEvent::tableSummary_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("summary");   // empty: none

    // Table 3 is given, but the delivery method is 1. The rows that yield a summary have method 2,
    // as a number or as text.
    QTest::newRow("take away") << R"({"orderId":1,"order_details_map":{"delivery_method_id":1,"table_no":"3"}})"
                               << "";
    QTest::newRow("blank tables") << R"({"orderId":1,"order_details_map":{"delivery_method_id":2,"table_no":" , "}})"
                                  << "";
    // Cooking decides the status although a ready entry comes first in the list. The tables " 3, 4
    // " are split and trimmed to 3 and 4.
    QTest::newRow("cooking wins")
        << R"({"orderId":1,"order_total_amount":9.5,"captainUserId":"u1","captainName":"Ann",)"
           R"("order_details_map":{"delivery_method_id":"2","table_no":" 3, 4 "},)"
           R"("kot_list":[{"status":"Ready to Serve"},{"status":"Cooking"}]})"
        << R"({"orderId":"1","tableNos":["3","4"],"status":"cooking","total":9.5,"ownerId":"u1","ownerName":"Ann"})";
    // One ready entry outranks a served one. Without a captainUserId the name Ann is dropped too,
    // and a missing total becomes 0.0.
    QTest::newRow("ready to serve")
        << R"({"orderId":1,"captainName":"Ann","order_details_map":{"delivery_method_id":2,"table_no":"3"},)"
           R"("kot_list":[{"status":"Ready to Serve"},{"status":"Served"}]})"
        << R"({"orderId":"1","tableNos":["3"],"status":"readyToServe","total":0.0,"ownerId":"","ownerName":""})";
    // Case matters: "cooking" does not match "Cooking", so the order counts as served.
    QTest::newRow("lower case is served")
        << R"({"orderId":1,"order_details_map":{"delivery_method_id":2,"table_no":"3"},"kot_list":[{"status":"cooking"}]})"
        << R"({"orderId":"1","tableNos":["3"],"status":"served","total":0.0,"ownerId":"","ownerName":""})";
}

void TestPosNetworkEvent::tableSummary()
{
    QFETCH(QString, order);
    QFETCH(QString, summary);
    const std::optional<TableSummary> got = TableSummary::fromOrderMap(jsonutil::parse(order));
    QCOMPARE(got ? jsonutil::dump(got->toMap()) : QString(), summary);
}

void TestPosNetworkEvent::mainDeviceAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parsed");   // "ip|shop", empty: none

    QTest::newRow("qr") << (MainDeviceAddress{"10.0.0.5", "S1"}).toQr() << "10.0.0.5|S1";
    QTest::newRow("bare") << "  10.0.0.5 "
                          << "10.0.0.5|";
    QTest::newRow("sentence") << "main is at 192.168.1.20 now"
                              << "192.168.1.20|";
    QTest::newRow("out of range") << "256.1.1.1"
                                  << "";
    QTest::newRow("qr without address") << R"({"type":"tablorix-main","ip":"none","shopId":"S1"})"
                                        << "";
}

void TestPosNetworkEvent::mainDeviceAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, parsed);
    const std::optional<MainDeviceAddress> got = MainDeviceAddress::parse(text);
    QCOMPARE(got ? got->ip + QLatin1Char('|') + got->shopId : QString(), parsed);
    const MainDeviceAddress address{"10.0.0.5", "S1"};
    // The "qr" row only reads back what toQr() wrote, so it would miss a change made to both
    // sides; this fixed text catches it.
    QCOMPARE(address.toQr(), QStringLiteral(R"({"type":"tablorix-main","ip":"10.0.0.5","shopId":"S1","v":2})"));
}

// Runs the slots under a QCoreApplication, without a GUI. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPosNetworkEvent)
#include "tst_pos_network_event.moc"
