// The boards' order types, the table states and which orders belong to a table.

#include "ordering_module/ordering/models/order_type.h"
#include "ordering_module/ordering/models/table_order_matcher.h"
#include "ordering_module/ordering/models/table_status.h"

#include <QTest>

using namespace ordering;

namespace {

// Builds an order with nothing but its place. Seat 0, the default, means that the order belongs to
// the whole table and not to one seat.
orders::ActiveOrderModel atTable(const QString &table, qint64 seat = 0)
{
    orders::ActiveOrderModel order;
    order.orderDetails.tableNo = table;
    order.orderDetails.seatNo = seat;
    return order;
}

}   // namespace

// Checks free functions and the matcher's static ones, so the class keeps no state and needs no
// setup. The data functions pair an input with its result, and the function of the same name
// without _data runs once for each row.
class TestOrderTypes : public QObject {
    Q_OBJECT

private slots:
    void belongsToTable_data();
    void belongsToTable();
    void forTableAndSeats();
    void tableStatusTexts_data();
    void tableStatusTexts();
    void orderTypeTexts();
};

void TestOrderTypes::belongsToTable_data()
{
    QTest::addColumn<QString>("orderTable");
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("belongs");
    // Both the order's list and the asked table are trimmed: the parts become 5 and 6, and the
    // table 6.
    QTest::newRow("merged, blanks around") << " 5 , 6 "
                                           << "6 " << true;
    QTest::newRow("merged, first") << "5,6"
                                   << "5" << true;
    // Parts are compared whole after the split; removing blanks and commas first would turn this
    // list into 56.
    QTest::newRow("no partial number") << "5 , 6"
                                       << "56" << false;
    QTest::newRow("15 is not 5") << "15"
                                 << "5" << false;
    QTest::newRow("take away has no table") << ""
                                            << "5" << false;
    // Guards against an empty text being taken as part of every list.
    QTest::newRow("an empty table matches nothing") << "5"
                                                    << "" << false;
}

void TestOrderTypes::belongsToTable()
{
    QFETCH(QString, orderTable);
    QFETCH(QString, table);
    QTEST(TableOrderMatcher::belongsToTable(atTable(orderTable), table), "belongs");
}

void TestOrderTypes::forTableAndSeats()
{
    const QList<orders::ActiveOrderModel> all{atTable(QStringLiteral("5,6")), atTable(QStringLiteral("7")),
                                              atTable(QStringLiteral("6"), 2)};
    // Table 6 gets the merged order and the seat order, in the order of the full list, so the seat
    // order comes last.
    const QList<orders::ActiveOrderModel> six = TableOrderMatcher::forTable(all, QStringLiteral("6"));
    QCOMPARE(six.size(), qsizetype(2));
    QCOMPARE(six.last().orderDetails.seatNo, qint64(2));
    // One order with a seat is enough to make the table seated, while table 5 has just the merged
    // order with seat 0.
    QVERIFY(TableOrderMatcher::isSeated(six));
    QVERIFY(!TableOrderMatcher::isSeated(TableOrderMatcher::forTable(all, QStringLiteral("5"))));
}

void TestOrderTypes::tableStatusTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::newRow("cooking") << "Cooking" << int(TableStatus::cooking);
    QTest::newRow("the ticket word") << "Ready to Serve" << int(TableStatus::readyToServe);
    // The text is what tableStatusStoredText() gives for this state, but parsing knows only the
    // ticket's wording, so the two functions are no round trip.
    QTest::newRow("the stored text is not read back") << "Ready to Served" << int(TableStatus::available);
    QTest::newRow("served") << "Served" << int(TableStatus::served);
    QTest::newRow("hold") << "Hold" << int(TableStatus::hold);
    // Unknown words fall back to available instead of failing.
    QTest::newRow("any other ticket status") << "Picked Up" << int(TableStatus::available);
}

void TestOrderTypes::tableStatusTexts()
{
    QFETCH(QString, text);
    // Compared as int, because QTest prints numbers in a failure but has no text for this enum.
    QTEST(int(tableStatusFromString(text)), "status");
}

void TestOrderTypes::orderTypeTexts()
{
    QCOMPARE(tableStatusStoredText(TableStatus::readyToServe), QStringLiteral("Ready to Served"));
    QCOMPARE(tableStatusText(TableStatus::hold), QStringLiteral("TableStatus.hold"));
    QCOMPARE(orderTypeLabel(OrderType::all), QStringLiteral("All"));
    // The empty value stands for no restriction, since all names no delivery method an order could
    // carry.
    QVERIFY(orderTypeMatchValue(OrderType::all).isEmpty());
    QCOMPARE(orderTypeMatchValue(OrderType::homeDelivery), QStringLiteral("Home Delivery"));
    QCOMPARE(orderTypeText(OrderType::takeAway), QStringLiteral("OrderType.takeAway"));
}

// Nothing here needs a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestOrderTypes)
#include "tst_order_types.moc"
