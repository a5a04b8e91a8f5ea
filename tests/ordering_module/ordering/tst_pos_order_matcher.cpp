// Whether the back end's copy of an order is the same sale as the local one.

#include "ordering_module/ordering/helper/pos_order_matcher.h"

#include <QTest>

using jsonutil::Json;

namespace {

// Compares two orders per data row and checks the yes-or-no answer. Both copies start from this
// one JSON order, and each row gives a patch for the local copy and another for the back end's
// copy, so a row shows just the fields that matter to it. Qt Test runs the test method once per
// row, and both copies are built afresh each time, so no row affects another.
const char kLocal[] = R"({"delivery_datetime":"20 May 2026 12:00 PM","delivery_method_id":2,"total_amount":100.0,
    "items":[{"order_itemid":7,"order_item_qty":1},{"order_itemid":8,"order_item_qty":2}],
    "deals":[{"order_dealid":3,"order_deal_qty":1}]})";

// The local order with `patch` merged over it (a null value removes the key).
Json patched(const char *patch)
{
    // Parsed anew on each call, since merge_patch() changes the object in place.
    Json base = Json::parse(kLocal);
    // A merge patch replaces an array whole instead of merging it entry by entry, so a row that
    // changes one item has to write out the full list.
    base.merge_patch(Json::parse(patch));
    return base;
}

}   // namespace

class TestPosOrderMatcher : public QObject {
    Q_OBJECT

private slots:
    void isSameOrder_data();
    void isSameOrder();
};

void TestPosOrderMatcher::isSameOrder_data()
{
    // The test method fetches these columns by name and type, so a renamed column has to be
    // renamed there too.
    QTest::addColumn<QByteArray>("localPatch");
    QTest::addColumn<QByteArray>("serverPatch");
    QTest::addColumn<bool>("same");

    QTest::newRow("identical") << QByteArray("{}") << QByteArray("{}") << true;
    QTest::newRow("no local time never matches")
        << QByteArray(R"({"delivery_datetime":null})") << QByteArray(R"({"delivery_datetime":null})") << false;
    // Two blanks on both sides are equal text, yet the answer is no: a blank time counts as a
    // missing one.
    QTest::newRow("blank local time") << QByteArray(R"({"delivery_datetime":"  "})")
                                      << QByteArray(R"({"delivery_datetime":"  "})") << false;
    QTest::newRow("server without time") << QByteArray("{}") << QByteArray(R"({"delivery_datetime":null})") << false;
    QTest::newRow("time compared trimmed")
        << QByteArray("{}") << QByteArray(R"({"delivery_datetime":" 20 May 2026 12:00 PM "})") << true;
    QTest::newRow("time is case-sensitive")
        << QByteArray("{}") << QByteArray(R"({"delivery_datetime":"20 may 2026 12:00 PM"})") << false;
    QTest::newRow("method 2 against text 2") << QByteArray("{}") << QByteArray(R"({"delivery_method_id":"2"})") << true;
    QTest::newRow("other method") << QByteArray("{}") << QByteArray(R"({"delivery_method_id":1})") << false;
    // 100.004 against 100.0 is 0.004 apart and still the same total; the next row, 0.01 apart, is
    // not.
    QTest::newRow("total within a cent") << QByteArray(R"({"total_amount":100.004})") << QByteArray("{}") << true;
    QTest::newRow("total a cent off") << QByteArray(R"({"total_amount":100.01})") << QByteArray("{}") << false;
    QTest::newRow("total as text") << QByteArray("{}") << QByteArray(R"({"total_amount":" 100.00 "})") << true;
    QTest::newRow("total not a number on the server")
        << QByteArray("{}") << QByteArray(R"({"total_amount":"abc"})") << false;
    // Both sides hold the same text, so comparing the raw values would wrongly match.
    QTest::newRow("total not a number locally")
        << QByteArray(R"({"total_amount":"abc"})") << QByteArray(R"({"total_amount":"abc"})") << false;
    QTest::newRow("total missing") << QByteArray("{}") << QByteArray(R"({"total_amount":null})") << false;
    // The list is reversed, id 8 is text, and "2.0" and " 1 " stand for 2 and 1.
    QTest::newRow("item order and notation do not matter")
        << QByteArray("{}")
        << QByteArray(
               R"({"items":[{"order_itemid":"8","order_item_qty":"2.0"},{"order_itemid":7,"order_item_qty":" 1 "}]})")
        << true;
    // Both sides add up to two of item 7, so summing quantities per id would not tell them apart.
    QTest::newRow("duplicate lines are not one line of twice")
        << QByteArray(R"({"items":[{"order_itemid":7,"order_item_qty":1},{"order_itemid":7,"order_item_qty":1}]})")
        << QByteArray(R"({"items":[{"order_itemid":7,"order_item_qty":2}]})") << false;
    QTest::newRow("other quantity")
        << QByteArray("{}")
        << QByteArray(R"({"items":[{"order_itemid":7,"order_item_qty":1},{"order_itemid":8,"order_item_qty":3}]})")
        << false;
    // The one server line does exist locally, so the check must also notice local lines the server
    // lacks.
    QTest::newRow("missing item") << QByteArray("{}")
                                  << QByteArray(R"({"items":[{"order_itemid":7,"order_item_qty":1}]})") << false;
    QTest::newRow("entries that are not maps are skipped")
        << QByteArray("{}")
        << QByteArray(
               R"({"items":[5,{"order_itemid":7,"order_item_qty":1},"x",{"order_itemid":8,"order_item_qty":2}]})")
        << true;
    QTest::newRow("no deals on either side")
        << QByteArray(R"({"deals":null})") << QByteArray(R"({"deals":null})") << true;
    // An empty list and an absent key both mean no deals.
    QTest::newRow("empty deals against none")
        << QByteArray(R"({"deals":[]})") << QByteArray(R"({"deals":null})") << true;
    QTest::newRow("deal quantity differs")
        << QByteArray("{}") << QByteArray(R"({"deals":[{"order_dealid":3,"order_deal_qty":2}]})") << false;
    QTest::newRow("names and prices are not compared")
        << QByteArray("{}")
        << QByteArray(
               R"({"customer_name":"Other","items":[{"order_itemid":7,"order_item_qty":1,"order_item_price":99},{"order_itemid":8,"order_item_qty":2}]})")
        << true;
}

void TestPosOrderMatcher::isSameOrder()
{
    QFETCH(QByteArray, localPatch);
    QFETCH(QByteArray, serverPatch);
    QFETCH(bool, same);
    // The local order goes first and the server's second.
    QCOMPARE(ordering::PosOrderMatcher::isSameOrder(patched(localPatch.constData()), patched(serverPatch.constData())),
             same);
}

QTEST_GUILESS_MAIN(TestPosOrderMatcher)
#include "tst_pos_order_matcher.moc"
