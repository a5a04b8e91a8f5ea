// The web-store order as the desk reads it: lenient values, dates, option
// lines, taxes, the list replies (one bad row leaves the others), the count
// text and the status labels.
#include "online_order_module/model/online_order_models.h"
#include "online_order_module/repository/online_order_repository.h"

#include "order_ids.h"

#include <QTest>

using Json = nlohmann::ordered_json;
using namespace onlineorder;

namespace {

Json row(const char *id)
{
    // The JSON library turns a braced list of pairs that begin with a text into an object, so this
    // is one row with two keys.
    return Json{{"orderId", id}, {"delivery_method", "Take Away"}};
}

}   // namespace

// Feeds hand-written JSON to the record types and to the repository's list parser, and compares
// what they read with the expected values; there is no server and no desk. Several tests come in
// pairs: the function ending in _data fills a table, and Qt Test runs its partner once for each
// row, fetching the columns by name. The tests share no state, so they may run in any order.
class TestOnlineOrderRecords : public QObject {
    Q_OBJECT

private slots:
    void readsNumbersAndTextsAlike()
    {
        // Numbers come as texts and texts as numbers on purpose: 77 must read as "77" and "12" as
        // 12. The fraction 2.9 reads as 2, cut off and not rounded, and a null driver reads as no
        // value.
        const OrderDetailsModel order = OrderDetailsModel::fromJson(Json{{"orderId", 77},
                                                                         {"orderstatus", "12"},
                                                                         {"amount", "9.50"},
                                                                         {"tip_amount", 5},
                                                                         {"manage_delivery", "own"},
                                                                         {"driver_id", nullptr},
                                                                         {"decimalpoint", 2.9}});
        QCOMPARE(order.orderId, QStringLiteral("77"));
        QCOMPARE(order.orderStatus, 12);
        QCOMPARE(order.amount, 9.5);
        QVERIFY(!order.driverId);
        QVERIFY(order.decimalpoint == std::optional<int>(2));
        QVERIFY(order.tipAmountN == std::optional<double>(5));
        // The row names no delivery method and still counts as a pickup.
        QVERIFY(order.isPickup());
        // Written under the record's own keys, absent values as null.
        const Json written = order.toJson();
        // The id is read from "orderId" but written as "OrderId", so the written form is not
        // simply the input given back.
        QVERIFY(written["OrderId"] == Json("77"));
        // The key itself must be there with a null value: the record is const, and looking up a
        // missing key in a const object is not allowed by the JSON library.
        QVERIFY(written["driver_id"].is_null());
        QVERIFY(written["orderstatus"] == Json(12));
    }

    void readsServerDates_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("reads");
        // Only the plain millisecond form is read. The ISO row names the very same moment,
        // 1700000000000 ms after the epoch, so it is turned down for its form and not for its
        // value.
        QTest::newRow("milliseconds") << QStringLiteral("/Date(1700000000000)/") << true;
        QTest::newRow("with an offset") << QStringLiteral("/Date(1700000000000+0530)/") << false;
        QTest::newRow("ISO") << QStringLiteral("2023-11-14T22:13:20Z") << false;
        QTest::newRow("bare number") << QStringLiteral("1700000000000") << false;
    }
    void readsServerDates()
    {
        QFETCH(QString, form);
        QFETCH(bool, reads);
        const Json value(form.toStdString());
        const std::optional<QDateTime> read = parseDotNetDate(&value);
        QCOMPARE(read.has_value(), reads);
        // The rejected forms leave nothing to dereference. For the accepted one, writing the date
        // back must give the same text.
        if (read) {
            QCOMPARE(read->toMSecsSinceEpoch(), 1700000000000);
            QCOMPARE(toDotNetDate(*read), form);
        }
    }

    void readsOptionLines_data()
    {
        QTest::addColumn<QString>("combine");   // JSON of the value
        QTest::addColumn<QStringList>("shown");
        // The first two lines name their category and value under different keys, and both
        // spellings must be understood. Their sequence ids run 2, 1, so the expected output, Crust
        // before Dips, proves the sorting. The third has an empty name and is dropped.
        const Json lines =
            Json::array({{{"item_cust_category", "Dips"}, {"item_cust_values", "Garlic Mayo"}, {"sequence_id", 2}},
                         {{"Name", "Thin Crust"}, {"FlistName", "Crust"}, {"sequence_id", 1}},
                         {{"name", ""}}});
        const QStringList shown{QStringLiteral("Crust: Thin Crust"), QStringLiteral("Dips: Garlic Mayo")};
        QTest::newRow("list") << QString::fromStdString(lines.dump()) << shown;
        // Encoded twice: the inner dump makes a text of the list, the outer one makes a JSON
        // string of that text. The single parse in the test then yields a string, which the item
        // has to parse once more.
        QTest::newRow("JSON text of the list") << QString::fromStdString(Json(lines.dump()).dump()) << shown;
        // A text that cannot be parsed gives no option lines, and the item itself must still read.
        QTest::newRow("text that is not JSON") << QStringLiteral("\"Garlic Mayo, Thin\"") << QStringList();
        QTest::newRow("empty text") << QStringLiteral("\"\"") << QStringList();
    }
    void readsOptionLines()
    {
        QFETCH(QString, combine);
        QFETCH(QStringList, shown);
        Json item{{"itemName", "Pizza"}};
        // The column holds JSON text because the cases differ in kind, a list in one and a string
        // in the others.
        item["combineList"] = Json::parse(combine.toStdString());
        QCOMPARE(NewOrderItem::fromJson(item).formattedCombineList(), shown);
    }

    void writesTheTaxTypeFromTheName()
    {
        QVERIFY(ItemTax::fromJson({{"tax_name", "VAT (Included)"}}).toJson()["tax_type"] == Json(1));
        QVERIFY(ItemTax::fromJson({{"tax_name", "Sales Tax"}}).toJson()["tax_type"] == Json(0));
        // The name wins over the stored type: "Service Included" is written as 1 although the
        // input says 0. Item taxes and deal taxes also spell their keys differently.
        QVERIFY(DealTax::fromJson({{"taxName", "Service Included"}, {"taxType", 0}}).toJson()["taxType"] == Json(1));
    }

    void anOrderTaxWithoutItsTypeStillReads()
    {
        Json order = row("NO-TYPE");
        order["foodTaxList"] = Json::array({{{"id", 1}, {"taxName", "Sales Tax"}, {"taxAmount", 1.2}}});
        const OrderDetailsModel read = OrderDetailsModel::fromJson(order);
        QCOMPARE(read.foodTaxList.size(), 1);
        // A missing type reads as 0, and the tax keeps its place and amount instead of being
        // skipped or failing the order.
        QCOMPARE(read.foodTaxList.first().taxType, 0);
        QCOMPARE(read.foodTaxList.first().taxAmount, 1.2);
    }

    void readsListReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("ids");
        const Json rows = Json::array({row("A"), row("B")});
        const QStringList both{QStringLiteral("A"), QStringLiteral("B")};
        // The rows in this table vary two things: where success is stated, under one of three code
        // keys or as a flag, and whether data is a list or the text of one.
        QTest::newRow("data as a list, code as a number")
            << QString::fromStdString(Json{{"response_code", 1}, {"data", rows}}.dump()) << both;
        QTest::newRow("data as a JSON text, code as text")
            << QString::fromStdString(Json{{"responseCode", "1"}, {"data", rows.dump()}}.dump()) << both;
        QTest::newRow("third code key") << QString::fromStdString(Json{{"responsecode", 1}, {"data", rows}}.dump())
                                        << both;
        QTest::newRow("success flag") << QString::fromStdString(Json{{"success", true}, {"data", rows}}.dump()) << both;
        QTest::newRow("success, empty list")
            << QString::fromStdString(Json{{"success", true}, {"data", Json::array()}}.dump()) << QStringList();
        // The reply does carry rows, so the empty result shows that a code of 0 makes the parser
        // ignore them.
        QTest::newRow("code 0") << QString::fromStdString(Json{{"response_code", 0}, {"data", rows}}.dump())
                                << QStringList();
        QTest::newRow("no map") << QStringLiteral("[1,2]") << QStringList();
    }
    void readsListReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, ids);
        const auto orders = OnlineOrderRepository::parseOrderList(Json::parse(reply.toStdString()));
        // The result must be present even when it is empty: a refused reply and one that is no map
        // both count as a list without orders, unlike the unreadable data text in the next test.
        QVERIFY(orders);
        QCOMPARE(orderIdsOf(*orders), ids);
    }

    void oneBadRowLeavesTheOthers()
    {
        Json bad = row("BAD-1");
        // The item list is a text where a list belongs, which spoils this row alone.
        bad["orderItemList"] = "not a list";
        // Four entries go in: A, the bad order, the number 5, which is no object, and B. Two are
        // kept in their order and two are reported as skipped.
        const Json reply{{"success", true}, {"data", Json::array({row("A"), bad, 5, row("B")}).dump()}};
        QStringList skipped;
        const auto orders = OnlineOrderRepository::parseOrderList(reply, &skipped);
        QVERIFY(orders);
        QCOMPARE(orderIdsOf(*orders), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(skipped.size(), 2);
        // The report begins with the order's id, so a skipped row can be traced; the size check
        // above makes sure there is a first entry.
        QVERIFY2(skipped.first().startsWith(QStringLiteral("order BAD-1: ")), qPrintable(skipped.first()));
        // A data text that is no list is no page at all.
        QVERIFY(!OnlineOrderRepository::parseOrderList(Json{{"success", true}, {"data", "{\"a\":1}"}}));
    }

    void readsAndMovesTheCounts()
    {
        // The missed count is larger than an int can hold (2147483647 at most) and reads as 0,
        // while its neighbours keep their values.
        const OrderCountModel counts = OrderCountModel::fromString(
            QStringLiteral("PendingOrdersCount: 3, NewOrdersCount:2, MissedOrdersCount: 99999999999"));
        QVERIFY2(counts == (OrderCountModel{3, 2, 0, 0, 0}), qPrintable(counts.toString()));
        // The arguments do not follow the order of the fields: the last one takes pending from 3
        // to 5, and the third takes new from 2 to 0, since 2 - 5 stops at zero. The first raises
        // the third field to 1, and the -1 leaves a zero at zero.
        const OrderCountModel moved = counts.adjusted(1, -1, -5, 2);
        QVERIFY2(moved == (OrderCountModel{5, 0, 1, 0, 0}), qPrintable(moved.toString()));
    }

    void readsStatusLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("status");
        // The spaces around the label must not matter.
        QTest::newRow("ready for pickup") << QStringLiteral(" Ready for Pickup ") << int(OrderStatusAction::ready);
        // The label holds both "Ready" and "Served", and readiness wins; "Order Served" below
        // counts as completed.
        QTest::newRow("ready to served") << QStringLiteral("Ready to Served") << int(OrderStatusAction::ready);
        // The driver makes the difference: with one the order is dispatched, while a plain "Picked
        // up" completes it.
        QTest::newRow("driver") << QStringLiteral("Picked up by Driver") << int(OrderStatusAction::dispatched);
        QTest::newRow("picked up") << QStringLiteral("Picked up") << int(OrderStatusAction::completed);
        QTest::newRow("served") << QStringLiteral("Order Served") << int(OrderStatusAction::completed);
        // An unknown label falls back to preparing and is not an error.
        QTest::newRow("anything else") << QStringLiteral("Cooking") << int(OrderStatusAction::preparing);
    }
    void readsStatusLabels()
    {
        QFETCH(QString, label);
        QFETCH(int, status);
        QCOMPARE(int(orderStatusActionFromLabel(label)), status);
    }
};

// Nothing here needs an event loop, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestOnlineOrderRecords)
#include "tst_online_order_records.moc"
