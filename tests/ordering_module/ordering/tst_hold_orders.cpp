// Holding a cart, recalling and deleting held orders, and the held tables on
// this terminal and the others.

#include "lifecycle_fixture.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_deal_model.h"
#include "ordering_module/ordering/service/order_service.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using ordering::OrderService;
using ordertest::item;
using ordertest::LifecycleFixture;
using ordertest::toastTexts;

namespace {

// An order with one ticket per entry of `kotStatuses`, in that order; an empty list gives an order
// without tickets, a case of its own for the table status.
orders::ActiveOrderModel dineInOrder(const char *id, const char *table, QStringList kotStatuses)
{
    orders::ActiveOrderModel order;
    order.orderId = QString::fromLatin1(id);
    order.shopId = QStringLiteral("77");
    order.orderDetails.deliveryMethod = QStringLiteral("Dine In");
    order.orderDetails.deliveryMethodId = 2;
    order.orderDetails.tableNo = QString::fromLatin1(table);
    int n = 0;
    for (const QString &status : kotStatuses) {
        orders::OrderKotModel kot;
        // The counter is raised before use, so the ids run K1, K2 and so on.
        kot.kotId = QStringLiteral("K%1").arg(++n);
        kot.kotStatus = status;
        order.kotList.append(kot);
    }
    return order;
}

orders::HoldOrderModel held(const char *type, const char *table)
{
    orders::HoldOrderModel hold;
    hold.orderType = QString::fromLatin1(type);
    // An empty `table` still sets the optional, to an empty string, which is not the same as an
    // order with no table value.
    hold.tableNo = QString::fromLatin1(table);
    hold.holdTime = QDateTime(QDate(2026, 5, 20), QTime(12, 0));
    // The line goes through the cart item's JSON map, so it has the fields that a line coming from
    // a cart has.
    hold.itemList = {orders::OrderItemModel::fromMap(CartItemModel{}.toJson())};
    return hold;
}

}   // namespace

// init() gives each test a new fixture. Tests either go through OrderService with a cart, or save
// held orders in the store and load them, then compare the held list, the store, the table
// statuses, the events for the peer and the toasts.
class TestHoldOrders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void holdAndRecallOnMergedTables();
    void cartThatCannotBePlacedIsNotHeld_data();
    void cartThatCannotBePlacedIsNotHeld();
    void recallTakeAwayKeepsTableAndGuests();
    void recalledDealTaxIsPerDeal();
    void tableNamedByAnotherHeldOrderStaysHeld();
    void releasedTableTakesItsOrdersStatus_data();
    void releasedTableTakesItsOrdersStatus();
    void deleteRowOfFilteredBoard();
    void snapshotReplacesHeldTables();

private:
    std::unique_ptr<QTemporaryDir> m_prefs;
    // Declared after the preferences directory, so that it is destroyed before it.
    std::unique_ptr<LifecycleFixture> m_f;
    QWidget m_window;
};

void TestHoldOrders::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestHoldOrders::init()
{
    // The directory comes first and the fixture second; cleanup() drops the fixture again before
    // the next test replaces the directory.
    m_prefs = ordertest::freshPrefs();
    m_f = std::make_unique<LifecycleFixture>(testsupport::FakeHttpServer::closedBaseUrl());
    // The hall has just these four tables. A test that asks for the status of another number needs
    // it added here.
    m_f->store.box<shop::ServiceModel>(shop::kServiceBox)
        .put(QStringLiteral("hall"), ordertest::hall({"3", "5", "6", "7"}));
}

void TestHoldOrders::cleanup()
{
    m_f.reset();
    CustomToast::closeAll();
}

// Follows one order all the way: cart to held order, with its tables marked, and back to the cart
// with the tables freed.
void TestHoldOrders::holdAndRecallOnMergedTables()
{
    LifecycleFixture &f = *m_f;
    QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::DineIn));
    // Merged tables are one string, "5,6", in the selection and in the stored order, but are split
    // into 5 and 6 for statuses and events.
    f.orders.dineIn.setSelectedTableNumber(QStringLiteral("5,6"));
    f.orders.dineIn.setSelectPersonDialogGuestCount(4);
    f.cart.addToCart(item(1, 10));
    f.cart.addToCart(item(2, 20));
    orders::OrderCustomerModel customer;
    customer.userName = QStringLiteral("Ravi");

    QVERIFY(QCoro::waitFor(OrderService::holdOrder(f.cart, customer, QStringLiteral("no onion"), f.orders)));
    QCOMPARE(f.orders.held.holdOrders().size(), qsizetype(1));
    // Read from the store and not from the list in memory, to show that the order was really
    // saved.
    const orders::HoldOrderModel stored = f.store.holdOrders().getAllHoldOrders().value(0);
    QCOMPARE(stored.orderType, QStringLiteral("Dine In"));
    QCOMPARE(stored.tableNo, std::optional<QString>(QStringLiteral("5,6")));
    QCOMPARE(stored.noOfPerson, std::optional<qint64>(4));
    QCOMPARE(stored.itemList.size(), qsizetype(2));
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Hold"));
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Hold"));
    QCOMPARE(f.orders.held.heldTableNos(), (QStringList{"5", "6"}));
    // One event names both tables; there is not one for each table.
    QCOMPARE(f.peer.events.size(), qsizetype(1));
    QCOMPARE(f.peer.events[0].action, netsync::PosEventAction::holdTables);
    QCOMPARE(f.peer.events[0].tableNos(), (QStringList{"5", "6"}));
    QVERIFY(f.cart.isCartItemsEmpty());
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QString());
    // Holding clears the cart and the chosen table but leaves the guest count as it was.
    QCOMPARE(f.orders.dineIn.selectPersonDialogGuestCount(), 4);
    QCOMPARE(toastTexts(), QStringList{"Order held successfully!"});

    // Moved away from 4 so that the 4 expected after the recall can only come from the held order.
    f.orders.dineIn.setSelectPersonDialogGuestCount(1);
    QCoro::waitFor(OrderService::recallOrder(f.cart, stored, 0, f.orders));
    QCOMPARE(f.cart.cartItems().size(), qsizetype(2));
    QCOMPARE(f.cart.selectedMethod(), std::optional(orders::OrderMethod::DineIn));
    QCOMPARE(f.cart.pendingCustomerDetails()->userName, QStringLiteral("Ravi"));
    QCOMPARE(f.cart.pendingOrderNotes(), std::optional<QString>(QStringLiteral("no onion")));
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QStringLiteral("5,6"));
    QCOMPARE(f.orders.dineIn.selectPersonDialogGuestCount(), 4);
    // A recall removes the order from the list in memory and from the store, so it cannot be
    // recalled a second time.
    QVERIFY(f.orders.held.holdOrders().isEmpty());
    QVERIFY(f.store.holdOrders().getAllHoldOrders().isEmpty());
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Available"));
    QCOMPARE(f.peer.events.size(), qsizetype(2));
    QCOMPARE(f.peer.events[1].action, netsync::PosEventAction::releaseTables);
    QCOMPARE(f.peer.events[1].tableNos(), (QStringList{"5", "6"}));
    // Only the newest toast is looked at, since the one from holding may still be listed.
    QCOMPARE(toastTexts().last(), QStringLiteral("Order recalled successfully to cart"));
}

void TestHoldOrders::cartThatCannotBePlacedIsNotHeld_data()
{
    QTest::addColumn<bool>("withMethod");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("empty cart") << true << false
                                << QStringList{QStringLiteral("There is nothing to hold: the cart is empty.")};
    // A missing order method is refused without a toast of its own, whereas the empty cart gets a
    // message.
    QTest::newRow("no order method") << false << true << QStringList{};
}

// A refused hold must leave no trace: nothing stored, no table marked, no event sent, and the
// table still chosen so that the cashier can go on.
void TestHoldOrders::cartThatCannotBePlacedIsNotHeld()
{
    QFETCH(bool, withMethod);
    QFETCH(bool, withLine);
    LifecycleFixture &f = *m_f;
    if (withMethod)
        QCoro::waitFor(f.cart.setSelectedMethod(orders::OrderMethod::DineIn));
    if (withLine)
        f.cart.addToCart(item(1, 10));
    // With a table chosen, a hold that marked tables before checking the cart would show up as a
    // status on table 5.
    f.orders.dineIn.setSelectedTableNumber(QStringLiteral("5"));

    QVERIFY(!QCoro::waitFor(OrderService::holdOrder(f.cart, {}, QString(), f.orders)));
    QVERIFY(f.store.holdOrders().getAllHoldOrders().isEmpty());
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QVERIFY(f.peer.events.isEmpty());
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QStringLiteral("5"));
    QFETCH(QStringList, toasts);
    QCOMPARE(toastTexts(), toasts);
    // Leaving early must not leave the loading state switched on.
    QVERIFY(!f.orders.active.isLoading());
}

// Table and guest count belong to dine in. Recalling a take-away order leaves the current choice
// of table 3 and 2 guests alone, even though the held order carries a count of 6.
void TestHoldOrders::recallTakeAwayKeepsTableAndGuests()
{
    LifecycleFixture &f = *m_f;
    f.orders.dineIn.setSelectedTableNumber(QStringLiteral("3"));
    f.orders.dineIn.setSelectPersonDialogGuestCount(2);
    orders::HoldOrderModel hold = held("Take Away", "");
    hold.noOfPerson = 6;
    QVERIFY(f.store.holdOrders().saveHoldOrder(hold));
    f.orders.held.loadHoldOrders();

    QCoro::waitFor(OrderService::recallOrder(f.cart, hold, 0, f.orders));
    QCOMPARE(f.cart.selectedMethod(), std::optional(orders::OrderMethod::TakeAway));
    QCOMPARE(f.orders.dineIn.selectedTableNumber(), QStringLiteral("3"));
    QCOMPARE(f.orders.dineIn.selectPersonDialogGuestCount(), 2);
    // The order names no table, so there is nothing to release and nothing to tell the peer.
    QVERIFY(f.peer.events.isEmpty());
}

void TestHoldOrders::recalledDealTaxIsPerDeal()
{
    orders::OrderDealModel deal;
    deal.orderDealId = 9;
    deal.orderDealQty = 2;
    orders::OrderDealTaxModel tax;
    tax.taxId = QStringLiteral("4");
    // Not a number, so the cart's tax type comes back unset, while the id "4" above converts to 4.
    tax.taxType = QStringLiteral("x");
    // The held deal stores the tax for its whole quantity and the cart keeps it for one deal: 10
    // for 2 deals comes back as 5.
    tax.taxAmount = 10;
    tax.taxPercentage = 5;
    deal.dealTaxes = {tax};
    orders::OrderDealItemModel part;
    // Groups count from 1 in the order and from 0 in the cart, so group 2 becomes index 1.
    part.groupNo = 2;
    part.basePrice = 3;
    part.orderItemCustPrice = 1.5;
    deal.items = {part};

    const QList<CartDealModel> back = OrderService::cartDealsOf({deal});
    QCOMPARE(back.size(), qsizetype(1));
    QCOMPARE(back[0].quantity, 2);
    QCOMPARE(back[0].taxList[0].taxAmount, std::optional<double>(5));
    QCOMPARE(back[0].taxList[0].taxId, std::optional<int>(4));
    QCOMPARE(back[0].taxList[0].taxType, std::optional<int>());
    QCOMPARE(back[0].items[0].groupIndex, 1);
    QCOMPARE(back[0].items[0].extraPrice, 1.5);
}

// A table is freed only when no remaining held order names it. Table 5 is in both orders and table
// 6 only in the second.
void TestHoldOrders::tableNamedByAnotherHeldOrderStaysHeld()
{
    LifecycleFixture &f = *m_f;
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Dine In", "5")));
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Dine In", "5,6")));
    f.orders.held.loadHoldOrders();
    // The orders were saved straight to the store, so the tables are put on hold separately here.
    // The events are then cleared, leaving only those of the deletes to be counted.
    f.orders.held.holdTables(QStringLiteral("5,6"));
    f.peer.events.clear();

    f.orders.held.deleteHoldOrder(0);
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Hold"));
    // Table 5 was the first order's only table and is still needed, so nothing was released and no
    // event goes out.
    QVERIFY(f.peer.events.isEmpty());

    // Index 0 again: the second order has moved up after the first delete.
    f.orders.held.deleteHoldOrder(0);
    QCOMPARE(f.tableStatus("5"), QStringLiteral("Available"));
    QCOMPARE(f.tableStatus("6"), QStringLiteral("Available"));
    QCOMPARE(f.peer.events.size(), qsizetype(1));
    QCOMPARE(f.peer.events[0].tableNos(), (QStringList{"5", "6"}));
}

void TestHoldOrders::releasedTableTakesItsOrdersStatus_data()
{
    QTest::addColumn<QStringList>("kots");
    QTest::addColumn<bool>("hasOrder");
    QTest::addColumn<QString>("status");
    QTest::newRow("cooking and served") << QStringList{"Cooking", "Served"} << true << "Cooking";
    // The table's text, "Ready to Served", differs from the ticket's "Ready to Serve"; both are
    // compared letter for letter.
    QTest::newRow("ready and served") << QStringList{"Ready to Serve", "Served"} << true << "Ready to Served";
    QTest::newRow("all served") << QStringList{"Served"} << true << "Served";
    // An order without tickets counts as cooking, not as served, although none of its tickets is
    // unfinished.
    QTest::newRow("no tickets") << QStringList{} << true << "Cooking";
    QTest::newRow("no order") << QStringList{} << false << "Available";
}

// Releasing a table does not simply make it available: an active order on it decides the status
// and is linked to the table again.
void TestHoldOrders::releasedTableTakesItsOrdersStatus()
{
    QFETCH(QStringList, kots);
    QFETCH(bool, hasOrder);
    QFETCH(QString, status);
    LifecycleFixture &f = *m_f;
    // The order's table text is "5, 6" with a space, so table 5 has to be found in a list written
    // that way too.
    if (hasOrder)
        QVERIFY(f.store.orders().saveActiveOrder(dineInOrder("T1", "5, 6", kots)));
    f.orders.held.applyHoldTables({QStringLiteral("5")});

    // The return value names the tables that were released.
    QCOMPARE(f.orders.held.applyReleaseTables({QStringLiteral("5")}), QStringList{"5"});
    QCOMPARE(f.tableStatus("5"), status);
    QCOMPARE(f.table("5")->orderId.value_or(QString()), hasOrder ? QStringLiteral("T1") : QString());
}

// Dine in is place 1 of the full list and place 0 of the filtered one. Deleting 0 must take the
// dine-in order; used on the full list, it would take the take-away one.
void TestHoldOrders::deleteRowOfFilteredBoard()
{
    LifecycleFixture &f = *m_f;
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Take Away", "")));
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Dine In", "7")));
    f.orders.held.loadHoldOrders();
    f.orders.board.setSelectedTabIndex(2);
    f.orders.board.setOrderTypeFilter(ordering::OrderType::dineIn);
    QCOMPARE(f.orders.held.filteredHoldOrders().size(), qsizetype(1));

    // The answer comes without suspending, so the call is not awaited and the list can be checked
    // on the next line. Declining leaves both orders in place.
    OrderService::deleteHoldOrder(f.orders.held, 0, []() -> QCoro::Task<bool> { co_return false; });
    QCOMPARE(f.orders.held.holdOrders().size(), qsizetype(2));

    OrderService::deleteHoldOrder(f.orders.held, 0, []() -> QCoro::Task<bool> { co_return true; });
    const QList<orders::HoldOrderModel> left = f.store.holdOrders().getAllHoldOrders();
    QCOMPARE(left.size(), qsizetype(1));
    QCOMPARE(left[0].orderType, QStringLiteral("Take Away"));
    QVERIFY(f.orders.held.filteredHoldOrders().isEmpty());
    // Exactly one toast, so the declined attempt before it showed none.
    QCOMPARE(toastTexts(), QStringList{"Hold order deleted successfully"});
}

// The given list replaces the held tables as a whole: 3 is missing from it and is freed, 5 stays,
// 6 is added, and the second 6 is dropped.
void TestHoldOrders::snapshotReplacesHeldTables()
{
    LifecycleFixture &f = *m_f;
    f.orders.held.applyHoldTables({QStringLiteral("3"), QStringLiteral("5")});
    f.orders.held.replaceHeldTables({QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("6")});
    QCOMPARE(f.tableStatus("3"), QStringLiteral("Available"));
    QCOMPARE(f.orders.held.heldTableNos(), (QStringList{"5", "6"}));
    // Tables set through these two calls are not announced to the peer, unlike a hold made from
    // the cart in holdAndRecallOnMergedTables().
    QVERIFY(f.peer.events.isEmpty());
}

QTEST_MAIN(TestHoldOrders)
#include "tst_hold_orders.moc"
