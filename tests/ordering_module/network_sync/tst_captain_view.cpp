// What a captain device receives of the main device's orders and tables.
#include "ordering_module/network_sync/captain_view.h"
#include "ordering_module/network_sync/lan_models.h"

#include <QTest>

using jsonutil::Json;
using namespace netsync;

namespace {

// Delivery method 2 stands for dine-in and 1 for take-away in these tests. Several tables go into
// one text, as in "4, 5", and an empty owner leaves the captain's name empty too.
Json orderOf(const QString &id, const QString &owner, int method, const QString &tables)
{
    Json order = Json::object();
    order["orderId"] = jsonutil::str(id);
    order["captainUserId"] = jsonutil::str(owner);
    order["captainName"] = jsonutil::str(owner.isEmpty() ? QString() : "Cap " + owner);
    order["order_total_amount"] = 10.0;
    order["order_details_map"] = Json::object();
    order["order_details_map"]["delivery_method_id"] = method;
    order["order_details_map"]["table_no"] = jsonutil::str(tables);
    return order;
}

}   // namespace

class TestCaptainView : public QObject {
    Q_OBJECT

private slots:
    void eventFor_data();
    void eventFor();
    void summariesGetFreshIds();
    void snapshotOwnOrdersAndSummaries();
};

void TestCaptainView::eventFor_data()
{
    QTest::addColumn<QString>("captain");
    QTest::addColumn<int>("kind");         // 0 own dine-in upsert, 1 foreign dine-in, 2 foreign take-away, 3 delete,
                                           // 4 hold tables, 5 snapshot, 6 orderAck, 7 handshake, 8 tableSummary
    QTest::addColumn<QString>("result");   // "same", "summary", "none"

    QTest::newRow("own order whole") << "u1" << 0 << "same";
    QTest::newRow("foreign dine-in as summary") << "u1" << 1 << "summary";
    QTest::newRow("foreign take-away not at all") << "u1" << 2 << "none";
    QTest::newRow("delete always") << "u1" << 3 << "same";
    QTest::newRow("table change always") << "u1" << 4 << "same";
    // Kind 0 belongs to u1, so a captain with an empty id gets it as a foreign dine-in order, in
    // summary form.
    QTest::newRow("empty user owns nothing") << "" << 0 << "summary";
    QTest::newRow("snapshot never") << "u1" << 5 << "none";
    QTest::newRow("ack never") << "u1" << 6 << "none";
    QTest::newRow("handshake never") << "u1" << 7 << "none";
    QTest::newRow("summary never") << "u1" << 8 << "none";
}

void TestCaptainView::eventFor()
{
    QFETCH(QString, captain);
    QFETCH(int, kind);
    QFETCH(QString, result);
    const Json mine = orderOf("A", "u1", 2, "3");
    // The position in this list is the "kind" of the data rows, so a new event goes at the end or
    // the rows must be renumbered.
    const QList<PosNetworkEvent> events{
        PosNetworkEvent::upsert("m", mine),
        PosNetworkEvent::upsert("m", orderOf("B", "u2", 2, "4")),
        PosNetworkEvent::upsert("m", orderOf("C", "u2", 1, "")),
        PosNetworkEvent::remove("m", "C"),
        PosNetworkEvent::holdTables("m", {"5"}),
        PosNetworkEvent::snapshot("m", {}, {}, {mine}, {}),
        PosNetworkEvent::orderAck("m", PosNetworkEvent::upsert("m", mine)),
        PosNetworkEvent::make(PosEventAction::handshake, "m"),
        PosNetworkEvent::tableSummary("m", TableSummary::fromOrderMap(mine)->toMap()),
    };
    const PosNetworkEvent &event = events.at(kind);
    const std::optional<PosNetworkEvent> got = CaptainView::eventFor(event, captain, "10.0.0.1");
    if (result == "none") {
        QVERIFY(!got);
    } else if (result == "same") {
        QVERIFY(got);
        // The event has to come through equal to the one passed in, not rebuilt as a different
        // one.
        QCOMPARE(*got, event);
    } else {
        QVERIFY(got);
        QCOMPARE(got->action, PosEventAction::tableSummary);
        QVERIFY(got->eventId != event.eventId);
        QCOMPARE(got->orderId, event.orderId);
        QCOMPARE(got->sourceDeviceId, QStringLiteral("10.0.0.1"));
    }
}

// Converting one and the same update twice must give two ids, so the id cannot simply be derived
// from the update's own.
void TestCaptainView::summariesGetFreshIds()
{
    const PosNetworkEvent update = PosNetworkEvent::upsert("m", orderOf("B", "u2", 2, "4"));
    const std::optional<PosNetworkEvent> first = CaptainView::eventFor(update, "u1", "m");
    const std::optional<PosNetworkEvent> second = CaptainView::eventFor(update, "u1", "m");
    QVERIFY(first && second);
    QVERIFY(first->eventId != second->eventId);
}

// For u1, order A arrives whole, B as a summary because it is another captain's dine-in order, and
// C, a foreign take-away, not at all.
void TestCaptainView::snapshotOwnOrdersAndSummaries()
{
    const QList<Json> orders{orderOf("A", "u1", 2, "3"), orderOf("B", "u2", 2, "4, 5"), orderOf("C", "u2", 1, "")};
    const PosNetworkEvent snapshot = CaptainView::snapshotFor("u1", "m", {"7"}, {{"1", "2"}}, orders);
    QCOMPARE(snapshot.snapshotOrders(), QList<Json>{orders[0]});
    // Compared as text, which fixes the field order as well. The table text "4, 5" is split and
    // trimmed into two numbers, and the status reads "cooking" although orderOf sets none.
    QCOMPARE(jsonutil::dump(snapshot.payload["summaries"]),
             QStringLiteral(R"([{"orderId":"B","tableNos":["4","5"],"status":"cooking","total":10.0,)"
                            R"("ownerId":"u2","ownerName":"Cap u2"}])"));
    QCOMPARE(snapshot.holdTableNos(), QStringList{"7"});
    QCOMPARE(snapshot.mergeGroups(), (QList<QStringList>{{"1", "2"}}));
    // With an empty user id A is foreign as well, so A and B become the two summaries, and C is
    // still left out.
    const PosNetworkEvent nobody = CaptainView::snapshotFor("", "m", {}, {}, orders);
    QVERIFY(nobody.snapshotOrders().isEmpty());
    QCOMPARE(nobody.payload["summaries"].size(), std::size_t(2));
    // A total summed from lines goes out as the money it is.
    Json noisy = orderOf("D", "u2", 2, "6");
    // Binary rounding noise of this kind must not reach the terminals: 11.209999999999999 is
    // written as 11.21.
    noisy["order_total_amount"] = 11.209999999999999;
    QCOMPARE(jsonutil::dump(TableSummary::fromOrderMap(noisy)->toMap()["total"]), QStringLiteral("11.21"));
}

QTEST_GUILESS_MAIN(TestCaptainView)
#include "tst_captain_view.moc"
