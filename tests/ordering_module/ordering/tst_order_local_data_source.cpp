// The stored active orders, past orders and table state: ticket and quantity
// deletions with their recomputed totals, table lookups, and the past-order
// day and clean-up rules.

#include "order_store_fixture.h"

#include <QTest>

using ordering::OrderLocalDataSource;
using ordering::TableStatus;

namespace {

// The two type strings used in these tests are "0", a tax added on top of the price, and "1", a
// tax already contained in it. The amount is left unset, so any item tax amount a test checks
// comes from the recomputation.
orders::OrderItemTaxModel itemTax(double rate, const char *type)
{
    orders::OrderItemTaxModel tax;
    tax.taxName = QStringLiteral("VAT");
    tax.taxPercentage = rate;
    tax.taxType = QString::fromLatin1(type);
    return tax;
}

// Fills both quantity fields and both subtotal fields with matching values, so a deletion that
// updates one of a pair and forgets the other leaves a visible mismatch. The subtotal is price
// times quantity with no tax in it: a price of 10 and a quantity of 3 give 30.
orders::OrderItemModel item(qint64 id, double price, qint64 quantity, QList<orders::OrderItemTaxModel> taxes = {})
{
    orders::OrderItemModel line;
    line.orderItemId = id;
    line.orderItemPrice = price;
    line.quantity = line.orderItemQty = quantity;
    line.subTotal = line.itemCartSubTotal = price * double(quantity);
    line.itemTax = std::move(taxes);
    return line;
}

// The subtotal is built on the price with extras, but the tax on the bare deal price. With price
// 100, extras price 115, quantity 3 and 10 %, the subtotal is 345 and the tax 30, not 34.5.
// Keeping the two prices different is what lets a test tell which one a calculation used.
orders::OrderDealModel deal(double price, double withExtras, qint64 quantity, double rate, const char *type)
{
    orders::OrderDealModel d;
    d.orderDealPrice = price;
    d.withCustomizePrice = withExtras;
    d.orderDealQty = quantity;
    d.subTotal = withExtras * double(quantity);
    orders::OrderDealTaxModel tax;
    tax.taxName = QStringLiteral("GST");
    tax.taxPercentage = rate;
    tax.taxType = QString::fromLatin1(type);
    tax.taxAmount = price * double(quantity) * rate / 100;
    d.dealTaxes = {tax};
    return d;
}

// The status is not set here, so a ticket built this way shows whatever status the model or the
// store gives it.
orders::OrderKotModel kot(const char *id, QList<orders::OrderItemModel> items, QList<orders::OrderDealModel> deals = {})
{
    orders::OrderKotModel k;
    k.kotId = QString::fromLatin1(id);
    k.itemList = std::move(items);
    k.deals = std::move(deals);
    return k;
}

// The subtotal is taken as passed, not summed from the tickets. Callers must hand in the true sum
// of the lines, because the tests expect the service charge to be scaled by new subtotal over old.
// The grand total stays unset, so a total checked after a deletion has been computed by the store.
orders::ActiveOrderModel order(QList<orders::OrderKotModel> kots, double subtotal, double serviceCharge = 0)
{
    orders::ActiveOrderModel o;
    o.orderId = QStringLiteral("T1-001");
    o.shopId = QStringLiteral("7");
    o.kotList = std::move(kots);
    o.orderDetails.subtotalAmount = subtotal;
    o.orderDetails.serviceCharge = serviceCharge;
    return o;
}

// Both order ids get the same value, and the tests also use it as the storage key, so one string
// finds the record whichever id is meant.
orders::PastOrderModel past(const QString &id, const QDateTime &when, bool synced)
{
    orders::PastOrderModel p;
    p.posOrderId = id;
    p.orderId = id;
    p.transDate = when;
    p.isSync = synced;
    return p;
}

// One name serves as the service id, the child name and the stem of the section name, so a table
// lookup shows through its child name which service it was found in.
shop::ServiceModel service(const QString &name, QList<QString> tables)
{
    shop::ServiceModel s;
    s.serviceId = name;
    s.childName = name;
    s.sectionName = name + QStringLiteral(" section");
    for (const QString &number : tables) {
        shop::TableChild table(number, shop::ServiceShape::square, number);
        table.floor = QStringLiteral("Ground");
        s.tables.append(table);
    }
    return s;
}

}   // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which supplies its rows. Each test function, and so each row, builds its own fixture,
// which is why they can all reuse the order id T1-001.
class TestOrderLocalDataSource : public QObject {
    Q_OBJECT

private slots:
    void deletingTickets();
    void deletingItemQuantities_data();
    void deletingItemQuantities();
    void recomputeKeepsEveryHeaderTerm();
    void deletingDealQuantities();
    void kotStatusAndBillPrinted();
    void activeOrdersForUser_data();
    void activeOrdersForUser();
    void tables();
    // As written, and read back from the box file after a restart, where
    // each past order is decoded only when it is chosen.
    void pastOrdersByDay_data();
    void pastOrdersByDay();
    void cleanupKeepsUnsynced_data();
    void cleanupKeepsUnsynced();
};

void TestOrderLocalDataSource::deletingTickets()
{
    ordertest::OrderStoreFixture f;
    // The subtotal of 100 is 40 + 60 and the service charge is a tenth of it, so deleting the 40
    // ticket must move both figures.
    f.orders().saveActiveOrder(order({kot("K1", {item(1, 40, 1)}), kot("K2", {item(2, 60, 1)})}, 100, 10));
    QVERIFY(f.orders().deleteKot(QStringLiteral("T1-001"), QStringLiteral("K1")));
    const orders::ActiveOrderModel kept = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    QCOMPARE(kept.kotList.size(), qsizetype(1));
    QCOMPARE(kept.orderDetails.subtotalAmount, 60.0);
    QCOMPARE(kept.orderDetails.serviceCharge, 6.0);   // 10 scaled by 60 / 100
    QCOMPARE(kept.orderTotalAmount, 66.0);

    // Deleting the last ticket removes the order itself instead of leaving an empty one behind.
    QVERIFY(f.orders().deleteKot(QStringLiteral("T1-001"), QStringLiteral("K2")));
    QVERIFY(!f.orders().getActiveOrder(QStringLiteral("T1-001")));
    // A missing order is no failure.
    QVERIFY(f.orders().deleteKot(QStringLiteral("T1-001"), QStringLiteral("K2")));
}

void TestOrderLocalDataSource::deletingItemQuantities_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<qint64>("removed");
    QTest::addColumn<int>("linesLeft");
    QTest::addColumn<qint64>("quantityLeft");
    QTest::addColumn<qint64>("cancelQuantity");
    QTest::addColumn<double>("subtotal");

    // After a partial deletion cancelQuantity holds the quantity from before it, 3, and not the 2
    // removed. The 1 left at price 10 plus the untouched line of 7 gives 17.
    QTest::newRow("2 of 3") << 0 << qint64(5) << qint64(2) << 2 << qint64(1) << qint64(3) << 10.0 + 7;
    // Once the line is gone the first line is item 6, so the expected quantity 1, cancelQuantity 0
    // and subtotal 7 describe that item.
    QTest::newRow("all 3 remove the line") << 0 << qint64(5) << qint64(3) << 1 << qint64(1) << qint64(0) << 7.0;
    // Removing 9 of 3 acts like removing all 3: the quantity must not go negative, and the surplus
    // must not spill over to the next line.
    QTest::newRow("more than there are") << 0 << qint64(5) << qint64(9) << 1 << qint64(1) << qint64(0) << 7.0;
    // Index 0 holds item 5, so asking for item 6 there is a mismatch. The index and the id must
    // agree, otherwise both lines and the subtotal of 37 stay as they were.
    QTest::newRow("index of another item") << 0 << qint64(6) << qint64(2) << 2 << qint64(3) << qint64(0) << 37.0;
    QTest::newRow("index out of range") << 5 << qint64(5) << qint64(2) << 2 << qint64(3) << qint64(0) << 37.0;
}

void TestOrderLocalDataSource::deletingItemQuantities()
{
    QFETCH(int, index);
    QFETCH(qint64, itemId);
    QFETCH(qint64, removed);
    ordertest::OrderStoreFixture f;
    // The 37 is 10 x 3 + 7 x 1, the sum of the two lines.
    f.orders().saveActiveOrder(order({kot("K1", {item(5, 10, 3), item(6, 7, 1)})}, 37));
    // The call must return true in every row, including those where the index or the id does not
    // match and nothing is deleted.
    QVERIFY(
        f.orders().deleteItemQuantityFromKot(index, QStringLiteral("K1"), QStringLiteral("T1-001"), itemId, removed));
    const orders::ActiveOrderModel kept = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    const QList<orders::OrderItemModel> &lines = kept.kotList.first().itemList;
    QTEST(int(lines.size()), "linesLeft");
    QTEST(lines.first().quantity, "quantityLeft");
    // Both quantity fields must still agree, whether the first line was reduced, left alone or
    // replaced by the next one.
    QCOMPARE(lines.first().orderItemQty, lines.first().quantity);
    QTEST(lines.first().cancelQuantity, "cancelQuantity");
    QCOMPARE(lines.first().subTotal, lines.first().orderItemPrice * double(lines.first().quantity));
    QTEST(kept.orderDetails.subtotalAmount, "subtotal");
}

void TestOrderLocalDataSource::recomputeKeepsEveryHeaderTerm()
{
    ordertest::OrderStoreFixture f;
    // Items 100 (+5 %) and 50 (18 % included), a deal of 200 x 2 with 10 % added
    // and 5 % included GST, and every header term set.
    orders::OrderDealModel combo = deal(200, 230, 2, 10, "0");
    // The copy keeps the tax amount of 40 worked out for the 10 % tax. Were included taxes summed
    // into the total, this one would push it above the expected figure.
    orders::OrderDealTaxModel included = combo.dealTaxes.first();
    included.taxPercentage = 5;
    included.taxType = QStringLiteral("1");
    combo.dealTaxes.append(included);
    // The old subtotal is 100 + 50 + 30 for the items plus 230 x 2 = 460 for the deal, making 640.
    // The service charge of 64 is a tenth of that.
    orders::ActiveOrderModel placed = order(
        {kot("K1", {item(1, 100, 1, {itemTax(5, "0")}), item(2, 50, 1, {itemTax(18, "1")}), item(3, 30, 1)}, {combo})},
        640, 64);
    placed.orderDetails.deliveryCharges = 15;
    placed.orderDetails.paymentCharges = 4;
    placed.orderDetails.discountedAmount = 20;
    placed.orderDetails.onlineDiscountAmount = 3;
    f.orders().saveActiveOrder(placed);

    // Remove the untaxed 30.
    QVERIFY(f.orders().deleteItemQuantityFromKot(2, QStringLiteral("K1"), QStringLiteral("T1-001"), 3, 1));
    const orders::ActiveOrderModel kept = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    // The deal counts with its extras here, 230 x 2 = 460, so the new subtotal is 610 and the
    // service charge falls from 64 to 61.
    const double subtotal = 100 + 50 + 460;
    const double serviceCharge = 64 * subtotal / 640;
    // Item tax 5, deal tax 40 (on the deal price, not the extras); the
    // included taxes add nothing.
    const double total = 5 + 40 + subtotal + serviceCharge + 15 + 4 - 20 - 3;
    // With these figures the total is 5 + 40 + 610 + 61 + 15 + 4 - 20 - 3 = 712. It must appear
    // both in the order details and on the order itself.
    QCOMPARE(kept.orderDetails.subtotalAmount, subtotal);
    QCOMPARE(kept.orderDetails.serviceCharge, serviceCharge);
    QCOMPARE(kept.orderDetails.totalAmount, total);
    QCOMPARE(kept.orderTotalAmount, total);
    QCOMPARE(kept.orderDetails.paymentCharges, 4.0);
    QCOMPARE(kept.orderDetails.onlineDiscountAmount, 3.0);
    // The list carries the item taxes only, as the two GST taxes of the deal add no entries. The
    // second entry is the 18 % contained in 50: 50 - 50 / 1.18, about 7.63. It is listed although
    // it adds nothing to the total.
    QCOMPARE(kept.taxList.size(), qsizetype(2));
    QCOMPARE(kept.taxList.at(1).taxAmount, 50 - 50 / 1.18);
}

void TestOrderLocalDataSource::deletingDealQuantities()
{
    ordertest::OrderStoreFixture f;
    // The subtotal of 365 is the deal at 115 x 3 = 345 plus the item at 20. K1 holds nothing but
    // the deal, so the ticket is empty once the deal is gone.
    f.orders().saveActiveOrder(order({kot("K1", {}, {deal(100, 115, 3, 10, "0")}), kot("K2", {item(1, 20, 1)})}, 365));
    QVERIFY(f.orders().deleteDealQuantityFromKot(0, QStringLiteral("K1"), QStringLiteral("T1-001"), 2));
    orders::ActiveOrderModel kept = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    // This reference points into the order held by kept, so it must not be used after kept is
    // assigned again further down.
    const orders::OrderDealModel &left = kept.kotList.first().deals.first();
    QCOMPARE(left.orderDealQty, qint64(1));
    // As with items, this is the quantity before the deletion and not the 2 removed.
    QCOMPARE(left.cancelQuantity, qint64(3));
    QCOMPARE(left.subTotal, 115.0);   // with the extras of its items
    // The deal's tax is worked out again for the quantity left: 10 % of 100 x 1, down from 30.
    QCOMPARE(left.dealTaxes.first().taxAmount, 10.0);
    QCOMPARE(kept.orderTotalAmount, 115 + 10 + 20.0);

    // The emptied ticket goes; the order stays with the other one.
    QVERIFY(f.orders().deleteDealQuantityFromKot(0, QStringLiteral("K1"), QStringLiteral("T1-001"), 1));
    kept = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    QCOMPARE(kept.kotList.size(), qsizetype(1));
    QCOMPARE(kept.kotList.first().kotId, QStringLiteral("K2"));
    QCOMPARE(kept.orderTotalAmount, 20.0);
}

void TestOrderLocalDataSource::kotStatusAndBillPrinted()
{
    ordertest::OrderStoreFixture f;
    f.orders().saveActiveOrder(order({kot("K1", {item(1, 1, 1)}), kot("K2", {item(2, 1, 1)})}, 2));
    // The status is stored as given, with no check against a known set, and only the named ticket
    // changes: K1 must still read Cooking.
    QVERIFY(f.orders().updateKotStatus(QStringLiteral("T1-001"), QStringLiteral("K2"), QStringLiteral("anything")));
    QVERIFY(f.orders().updateBillPrintedStatus(QStringLiteral("T1-001")));
    const orders::ActiveOrderModel stored = *f.orders().getActiveOrder(QStringLiteral("T1-001"));
    QCOMPARE(stored.kotList.at(0).kotStatus, QStringLiteral("Cooking"));
    QCOMPARE(stored.kotList.at(1).kotStatus, QStringLiteral("anything"));
    QVERIFY(stored.isBillPrinted);
    // An unknown order id still returns true, and the count below shows that no order is created
    // for it.
    QVERIFY(f.orders().updateBillPrintedStatus(QStringLiteral("none")));
    QCOMPARE(f.orders().getAllActiveOrders().size(), qsizetype(1));
}

void TestOrderLocalDataSource::activeOrdersForUser_data()
{
    QTest::addColumn<QString>("captain");
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("has");
    // The order is always stored in shop 7. One with an empty captain id counts for any user of
    // that shop.
    QTest::newRow("nobody's order") << ""
                                    << "7"
                                    << "u1" << true;
    QTest::newRow("the user's order") << "u1"
                                      << "7"
                                      << "u1" << true;
    QTest::newRow("another user's order") << "u2"
                                          << "7"
                                          << "u1" << false;
    // The shop is checked even when the order has no captain, so an order that belongs to nobody
    // does not count in another shop.
    QTest::newRow("another shop") << ""
                                  << "8"
                                  << "u1" << false;
}

void TestOrderLocalDataSource::activeOrdersForUser()
{
    QFETCH(QString, captain);
    QFETCH(QString, shopId);
    QFETCH(QString, userId);
    ordertest::OrderStoreFixture f;
    orders::ActiveOrderModel o = order({kot("K1", {item(1, 1, 1)})}, 1);
    o.captainUserId = captain;
    f.orders().saveActiveOrder(o);
    QTEST(f.orders().hasActiveOrdersForUser(shopId, userId), "has");
}

void TestOrderLocalDataSource::tables()
{
    ordertest::OrderStoreFixture f;
    auto services = f.box<shop::ServiceModel>(shop::kServiceBox);
    // Table 2 is placed in both services on purpose, so the lookups below show which one is chosen
    // when a number occurs twice.
    services.put(QStringLiteral("a"), service(QStringLiteral("Hall"), {QStringLiteral("1"), QStringLiteral("2")}));
    services.put(QStringLiteral("b"), service(QStringLiteral("Roof"), {QStringLiteral("2"), QStringLiteral("3")}));

    QVERIFY(
        f.orders().updateTableStatusByNumber(QStringLiteral("2"), TableStatus::readyToServe, QStringLiteral("T1-009")));
    std::optional<shop::TableInfo> info = f.orders().getTableInfoByNumber(QStringLiteral("2"));
    QVERIFY(info);
    QCOMPARE(info->status, QStringLiteral("Ready to Served"));
    QCOMPARE(info->childName, QStringLiteral("Hall"));   // the first match wins
    QCOMPARE(info->orderId, std::optional<QString>(QStringLiteral("T1-009")));
    QCOMPARE(f.orders().getTableInfoByNumber(QStringLiteral("3"))->orderId, std::nullopt);   // empty id: none
    QVERIFY(!f.orders().getTableInfoByNumber(QStringLiteral("9")));

    // Table 3 is put on hold before table 1, yet the list below gives 1 first, so the result does
    // not follow the order of the updates. Table 2 is ready to be served and is left out.
    QVERIFY(f.orders().updateTableStatusByNumber(QStringLiteral("3"), TableStatus::hold, QString()));
    QVERIFY(f.orders().updateTableStatusByNumber(QStringLiteral("1"), TableStatus::hold, QString()));
    QCOMPARE(f.orders().getTableNosWithStatus(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    // No such table changes nothing.
    QVERIFY(f.orders().updateTableStatusByNumber(QStringLiteral("9"), TableStatus::cooking, QString()));
}

namespace {

// Adds the column and both rows to the data table of the test now being prepared, so it works only
// when called from a _data slot. Tests using it must fetch "reopened" under that exact name.
void addReopened()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("as written") << false;
    QTest::newRow("reopened") << true;
}

}   // namespace

void TestOrderLocalDataSource::pastOrdersByDay_data()
{
    addReopened();
}

void TestOrderLocalDataSource::pastOrdersByDay()
{
    QFETCH(bool, reopened);
    ordertest::OrderStoreFixture f;
    const QDate day(2026, 5, 20);
    // The three orders sit around the day's end: a at 9:00 and b at 23:59 belong to the day, while
    // c comes two minutes after b and belongs to the next.
    f.orders().insertIntoPastOrder(QStringLiteral("a"), past(QStringLiteral("a"), QDateTime(day, QTime(9, 0)), true));
    orders::PastOrderModel late = past(QStringLiteral("b"), QDateTime(day, QTime(23, 59)), false);
    // Gives the order a nested item with a tax, so the whole-object comparison below also covers
    // the inner lists once the record has been read back from the file.
    late.orderObject.items = {item(4, 2.5, 2, {itemTax(5, "0")})};
    late.orderObject.serviceCharge = 1;
    f.orders().insertIntoPastOrder(QStringLiteral("b"), late);
    f.orders().insertIntoPastOrder(QStringLiteral("c"),
                                   past(QStringLiteral("c"), QDateTime(day.addDays(1), QTime(0, 1)), true));
    // The reopening has to come after the inserts and before the first read, so that the checks
    // below work on records loaded from the file.
    if (reopened)
        f.reopen();
    // The query uses 1:00, a time at which no order was placed, to show that only the date part
    // counts.
    const QList<orders::PastOrderModel> today = f.orders().getPastOrdersByDate(QDateTime(day, QTime(1, 0)));
    QCOMPARE(today.size(), qsizetype(2));
    QVERIFY(today.first() == late);   // newest first
    QCOMPARE(today.last().posOrderId, QStringLiteral("a"));

    // Only a is removed: b is of the same day but not yet synced, and c is synced but of the next
    // day.
    QVERIFY(f.orders().clearSyncedPastOrdersByDate(QDateTime(day, QTime(1, 0))));
    QVERIFY(!f.orders().getPastOrderById(QStringLiteral("a")));
    QVERIFY(f.orders().getPastOrderById(QStringLiteral("b")));
    QVERIFY(f.orders().getPastOrderById(QStringLiteral("c")));
    QCOMPARE(f.orders().getUnsyncedPastOrders().size(), qsizetype(1));
    // Marking b as synced takes it off the unsynced list, which becomes empty.
    QVERIFY(f.orders().updatePastOrderSyncStatus(QStringLiteral("b")));
    QVERIFY(f.orders().getUnsyncedPastOrders().isEmpty());
}

void TestOrderLocalDataSource::cleanupKeepsUnsynced_data()
{
    addReopened();
}

void TestOrderLocalDataSource::cleanupKeepsUnsynced()
{
    QFETCH(bool, reopened);
    ordertest::OrderStoreFixture f;
    // The ages of 31 and 29 days sit on either side of the cleanup's age limit, and 60 days is
    // well past it. The oldest order is the unsynced one, so its survival shows that age alone
    // never removes an order. Ages are counted from the fixture's own time.
    f.orders().insertAllPastOrders(
        {{QStringLiteral("old-unsynced"), past(QStringLiteral("old-unsynced"), f.now.addDays(-60), false)},
         {QStringLiteral("old-synced"), past(QStringLiteral("old-synced"), f.now.addDays(-31), true)},
         {QStringLiteral("recent"), past(QStringLiteral("recent"), f.now.addDays(-29), true)}});
    if (reopened)
        f.reopen();
    QVERIFY(f.orders().cleanupOldSyncedOrders());
    QVERIFY(f.orders().getPastOrderById(QStringLiteral("old-unsynced")));
    QVERIFY(!f.orders().getPastOrderById(QStringLiteral("old-synced")));
    QVERIFY(f.orders().getPastOrderById(QStringLiteral("recent")));
}

// Supplies a main function with a core application and no GUI. The moc file has to be included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOrderLocalDataSource)
#include "tst_order_local_data_source.moc"
