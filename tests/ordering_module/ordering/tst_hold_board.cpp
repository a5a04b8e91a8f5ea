// The held orders board: its empty texts, what a row shows, and recall and
// delete acting on the row's place in the filtered list, as table and cards.

#include "lifecycle_fixture.h"

#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "core/utils/tax_calculator.h"
#include "localization/app_localizations.h"
#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/ordering/service/order_service.h"
#include "ordering_module/ordering/view/widgets/hold_orders/delete_hold_order_dialog.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_card.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_screen.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_table.h"
#include "shared/navigation/navigator.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using ordering::HoldOrderScreen;
using ordering::OrderType;

namespace {

// Lines of `subTotals` and, when `dealPrice` is above 0, one deal; every line
// carries a 5 % tax of `taxType` when one is given.
orders::HoldOrderModel held(const char *type, const char *customer, const char *mobile, QList<double> subTotals,
                            double dealPrice = 0, const QString &taxType = QString())
{
    // Only the fields a board row or the recalled cart needs are filled in. With an empty
    // `subTotals` and a `dealPrice` of 0 the result is an order with neither lines nor deals.
    orders::HoldOrderModel hold;
    hold.orderType = QString::fromLatin1(type);
    hold.customerDetails.userName = QString::fromLatin1(customer);
    hold.customerDetails.userMobile = QString::fromLatin1(mobile);
    // An afternoon time on purpose: 14:05 reads differently on a 12-hour and a 24-hour clock,
    // which rowValues() depends on.
    hold.holdTime = QDateTime(QDate(2026, 5, 20), QTime(14, 5));
    for (double subTotal : subTotals) {
        orders::OrderItemModel item;
        item.orderItemName = QString::fromLatin1(customer) + QStringLiteral(" item");
        item.quantity = 1;
        // With a quantity of 1 the unit price and both subtotals are the same amount, so a total
        // comes out the same whichever of these fields it is summed from.
        item.subTotal = subTotal;
        item.itemCartSubTotal = subTotal;
        item.orderItemPrice = subTotal;
        // An empty `taxType` leaves the line without any tax entry. Going by the expected totals
        // in rowValues_data(), "0" adds the tax on top (10 becomes 10.5) and "1" means the price
        // already contains it (10 stays 10).
        if (!taxType.isEmpty()) {
            orders::OrderItemTaxModel tax;
            tax.taxName = QStringLiteral("VAT");
            tax.taxPercentage = 5;
            tax.taxType = taxType;
            item.itemTax = {tax};
        }
        hold.itemList.append(item);
    }
    if (dealPrice > 0) {
        orders::OrderDealModel deal;
        deal.orderDealName = QStringLiteral("Combo");
        deal.orderDealQty = 1;
        deal.orderDealPrice = dealPrice;
        deal.subTotal = dealPrice;
        if (!taxType.isEmpty()) {
            orders::OrderDealTaxModel tax;
            tax.taxName = QStringLiteral("VAT");
            tax.taxPercentage = 5;
            tax.taxType = taxType;
            // Unlike the item tax above, which carries only its percentage, the deal tax also
            // stores its amount: a price of 10 at 5 % with type "0" gives 0.5.
            tax.taxAmount = TaxCalculator::taxOn(dealPrice, 5, taxType);
            deal.dealTaxes = {tax};
        }
        hold.deals = QList<orders::OrderDealModel>{deal};
    }
    return hold;
}

// Reads the whole held list in its own order, not the filtered one, so a test sees exactly which
// order went even when the board hides some of them.
QStringList heldCustomers(ordertest::LifecycleFixture &f)
{
    QStringList names;
    for (const orders::HoldOrderModel &hold : f.orders.held.holdOrders())
        names << hold.customerDetails.userName;
    return names;
}

}   // namespace

// Each test builds its own LifecycleFixture and puts a HoldOrderScreen over it, saves orders
// straight into the store and then calls loadHoldOrders() so that the board has them. Only the
// preferences directory and the toast host are shared through members.
class TestHoldBoard : public QObject {
    Q_OBJECT

private slots:
    // The texts must be loaded before the data functions run, because emptyTexts_data() already
    // calls l10n::tr() while it builds its rows. If loading fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(tablorix_test::loadEnglishTexts()); }
    void init();
    void cleanup();
    void emptyTexts_data();
    void emptyTexts();
    void rowValues_data();
    void rowValues();
    void tableHeadersAndLabels();
    void actsOnTheFilteredRow_data();
    void actsOnTheFilteredRow();
    void declinedDeleteKeepsTheOrder();
    void deleteAsksWithoutBlocking_data();
    void deleteAsksWithoutBlocking();

private:
    // Held for the length of a test, since a QTemporaryDir removes its directory when it is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_prefs;
    QWidget m_window;
};

void TestHoldBoard::init()
{
    // The new directory is made first; only then does the assignment destroy the one from the test
    // before.
    m_prefs = ordertest::freshPrefs();
    CustomToast::setHost(&m_window);
    // Toasts left from elsewhere would spoil checks such as the one in
    // declinedDeleteKeepsTheOrder(), which expects none at all.
    CustomToast::closeAll();
}

void TestHoldBoard::cleanup()
{
    CustomToast::closeAll();
}

void TestHoldBoard::emptyTexts_data()
{
    // The filter travels as an int and is cast back to OrderType in the test, so the enum needs no
    // registration as a metatype.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::newRow("all") << int(OrderType::all) << l10n::tr("order_detail_no_hold_orders_found");
    QTest::newRow("dine in") << int(OrderType::dineIn) << "No Hold Orders found for \"Dine In\"";
    QTest::newRow("take away") << int(OrderType::takeAway) << "No Hold Orders found for \"Take Away\"";
}

// Checks the empty text twice: first with one order that the filter may hide, then with no held
// order left. The filter is set after the board is built, so the board has to follow the change by
// itself.
void TestHoldBoard::emptyTexts()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    // A held take-away order that the filter may hide.
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Home Delivery", "Asha", "", {10})));
    f.orders.held.loadHoldOrders();
    f.orders.board.setSelectedTabIndex(2);
    HoldOrderScreen board(f.orders, f.cart, false);
    f.orders.board.setOrderTypeFilter(OrderType(filter));
    // The order's type is "Home Delivery", which passes only the "all" filter. For dine in and
    // take away the board is therefore empty already at this point, although an order is held.
    QCOMPARE(board.showsEmptyText(), filter != int(OrderType::all));
    // This deletes in the store and not through the held list, so the list has to be loaded again
    // before the board can show the change.
    f.store.holdOrders().deleteHoldOrder(0);
    f.orders.held.loadHoldOrders();
    QVERIFY(board.showsEmptyText());
    QCOMPARE(board.emptyLabel()->text(), text);
}

void TestHoldBoard::rowValues_data()
{
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QList<double>>("subTotals");
    QTest::addColumn<double>("deal");
    QTest::addColumn<QString>("taxType");
    QTest::addColumn<QString>("shownMobile");
    QTest::addColumn<double>("total");
    QTest::newRow("two items") << "98450" << QList<double>{12.5, 7.5} << 0.0 << ""
                               << "98450" << 20.0;
    QTest::newRow("no mobile") << "" << QList<double>{5} << 0.0 << ""
                               << "N/A" << 5.0;
    // Deals count towards the row's total along with the items: 8 + 99 = 107.
    QTest::newRow("items and a deal") << "1" << QList<double>{8} << 99.0 << ""
                                      << "1" << 107.0;
    QTest::newRow("a deal alone") << "1" << QList<double>{} << 10.5 << ""
                                  << "1" << 10.5;
    // 5 % of 10 is 0.5 and is added to the line, giving 10.5. The next row expects the same for a
    // deal with no items beside it.
    QTest::newRow("item tax on top") << "1" << QList<double>{10} << 0.0 << "0"
                                     << "1" << 10.5;
    QTest::newRow("deal tax on top") << "1" << QList<double>{} << 10.0 << "0"
                                     << "1" << 10.5;
    // An item of 10 and a deal of 10 whose taxes are already inside the prices: the total stays
    // 20, not 21.
    QTest::newRow("taxes included") << "1" << QList<double>{10} << 10.0 << "1"
                                    << "1" << 20.0;
}

// Compares a row made directly from the model, then recalls the same order into a cart and
// compares the cart's total. This ties the two calculations together: a change to how one handles
// tax or deals must be matched in the other.
void TestHoldBoard::rowValues()
{
    QFETCH(QString, mobile);
    QFETCH(QList<double>, subTotals);
    QFETCH(double, deal);
    QFETCH(QString, taxType);
    // The temporary byte array behind constData() lives until the end of this statement, which is
    // enough because held() copies the text into a QString.
    const orders::HoldOrderModel hold =
        held("Dine In", "Asha", mobile.toLatin1().constData(), subTotals, deal, taxType);
    const ordering::HoldOrderTableRow row = ordering::HoldOrderTableRow::of(hold, 3);
    QFETCH(QString, shownMobile);
    QFETCH(double, total);
    // The index is handed through unchanged; 3 is used so that a row falling back to 0 would be
    // noticed.
    QCOMPARE(row.index, 3);
    QCOMPARE(row.mobile, shownMobile);
    // Totals are compared as formatted currency, so tiny differences between sums of doubles do
    // not matter.
    QCOMPARE(row.total, CurrencyFormatter::toCurrency(total));
    // The bill of the recalled cart comes to the same.
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    QVERIFY(f.store.holdOrders().saveHoldOrder(hold));
    f.orders.held.loadHoldOrders();
    // Recalling is a coroutine. waitFor() keeps the event loop running until it has finished, so
    // the cart is filled before its total is read.
    QCoro::waitFor(ordering::OrderService::recallOrder(f.cart, f.orders.held.holdOrders().first(), 0, f.orders));
    QCOMPARE(CurrencyFormatter::toCurrency(f.cart.total()), row.total);
    QCOMPARE(row.time, AppUtils::formatDateTime(hold.holdTime, QStringLiteral("hh:mm a")));
    // A twelve-hour clock with its AM or PM, not "14:05 PM".
    QVERIFY(row.time.endsWith(QLatin1String("02:05 PM")));
    QCOMPARE(row.orderType, QStringLiteral("Dine In"));
}

// Puts a table board and a card board over the same held order. At least one order is needed, as
// the buttons sit in widgets that belong to a row.
void TestHoldBoard::tableHeadersAndLabels()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Take Away", "Asha", "", {10})));
    f.orders.held.loadHoldOrders();
    HoldOrderScreen wide(f.orders, f.cart, false);
    QStringList headers;
    // Collecting every column into one list makes an added, missing or reordered column fail the
    // comparison.
    for (int c = 0; c < wide.model()->columnCount(); ++c)
        headers << wide.model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{l10n::tr("order_detail_date"), l10n::tr("order_detail_customer"),
                                   l10n::tr("order_detail_mobile"), l10n::tr("order_detail_order_type"),
                                   l10n::tr("order_detail_total_amount"), l10n::tr("order_detail_action")}));
    QWidget *actions = wide.table()->indexWidget(wide.model()->index(0, ordering::kHoldActionColumn));
    // Stops the test here when the row has no widget, instead of calling findChild() on a null
    // pointer below.
    QVERIFY(actions);
    QCOMPARE(actions->findChild<QPushButton *>(QStringLiteral("holdRecall"))->text(), l10n::tr("order_detail_recall"));
    QCOMPARE(actions->findChild<QPushButton *>(QStringLiteral("holdDelete"))->text(), l10n::tr("order_detail_delete"));
    // The cards use the plain labels.
    HoldOrderScreen phone(f.orders, f.cart, true);
    // In the card layout the whole card is the widget of column 0, whereas the table places its
    // buttons in the action column.
    QWidget *card = phone.cards()->indexWidget(phone.model()->index(0, 0));
    QVERIFY(card);
    QCOMPARE(card->findChild<QPushButton *>(QStringLiteral("holdRecall"))->text(), QStringLiteral("Recall"));
    QCOMPARE(card->findChild<QPushButton *>(QStringLiteral("holdDelete"))->text(), QStringLiteral("Delete"));
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("holdMobile"))->text(), QStringLiteral("Customer Mobile : N/A"));
}

void TestHoldBoard::actsOnTheFilteredRow_data()
{
    QTest::addColumn<bool>("phone");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("left");
    // All four cases expect the same names, since a recall takes the order off the held list just
    // as a delete does. With dine in filtered, row 1 is Chitra, place 2 of the full list. Using
    // row 1 on the full list would take Bina and leave Asha and Chitra.
    QTest::newRow("table, delete") << false << "holdDelete" << QStringList{"Asha", "Bina"};
    QTest::newRow("table, recall") << false << "holdRecall" << QStringList{"Asha", "Bina"};
    QTest::newRow("cards, delete") << true << "holdDelete" << QStringList{"Asha", "Bina"};
    QTest::newRow("cards, recall") << true << "holdRecall" << QStringList{"Asha", "Bina"};
}

void TestHoldBoard::actsOnTheFilteredRow()
{
    QFETCH(bool, phone);
    QFETCH(QString, action);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    for (const auto &hold :
         {held("Take Away", "Asha", "", {10}), held("Dine In", "Bina", "", {20}), held("Dine In", "Chitra", "", {30})})
        QVERIFY(f.store.holdOrders().saveHoldOrder(hold));
    f.orders.held.loadHoldOrders();
    f.orders.board.setSelectedTabIndex(2);
    f.orders.board.setOrderTypeFilter(OrderType::dineIn);
    HoldOrderScreen board(f.orders, f.cart, phone);
    // Answers yes at once in place of the dialog, so the click alone carries a delete through. The
    // recall cases never need it.
    board.setDeleteConfirmation([](QWidget *) -> QCoro::Task<bool> { co_return true; });
    board.resize(phone ? 400 : 1200, 700);
    board.show();
    QCOMPARE(board.model()->rowCount(), 2);
    // The second dine-in row is the third held order.
    const QModelIndex second = board.model()->index(1, phone ? 0 : ordering::kHoldActionColumn);
    QWidget *holder = phone ? board.cards()->indexWidget(second) : board.table()->indexWidget(second);
    QVERIFY(holder);
    // Remembered before the click, to be compared with the widget found on the same row at the
    // end.
    QWidget *firstHolder = phone ? board.cards()->indexWidget(board.model()->index(0, 0))
                                 : board.table()->indexWidget(board.model()->index(0, ordering::kHoldActionColumn));
    holder->findChild<QPushButton *>(action)->click();
    QFETCH(QStringList, left);
    // Both actions run as coroutines and may finish after click() returns, so the names are polled
    // until they match.
    QTRY_COMPARE(heldCustomers(f), left);
    if (action == QLatin1String("holdRecall")) {
        // held() names an item after its customer, which shows that the cart got the lines of the
        // clicked row and not those of a neighbour.
        QCOMPARE(f.cart.cartItems().value(0).orderItemName, QStringLiteral("Chitra item"));
        QCOMPARE(f.cart.pendingCustomerDetails().value_or(orders::OrderCustomerModel{}).userName,
                 QStringLiteral("Chitra"));
        // On phones the cashier lands on the recalled cart.
        QCOMPARE(qobject_cast<CartScreen *>(navigatorKey().current()) != nullptr, phone);
        // The navigator is reached through a global function and outlives this test, while the
        // fixture and its cart are local. The cart screen is taken off before they go.
        if (phone)
            navigatorKey().pop();
    }
    // The row that stays keeps what the view placed on it.
    QCOMPARE(board.model()->rowCount(), 1);
    QWidget *kept = phone ? board.cards()->indexWidget(board.model()->index(0, 0))
                          : board.table()->indexWidget(board.model()->index(0, ordering::kHoldActionColumn));
    // The same pointer is expected, not just an equal widget: removing one row must not make the
    // view rebuild the others.
    QCOMPARE(kept, firstHolder);
}

void TestHoldBoard::declinedDeleteKeepsTheOrder()
{
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    QVERIFY(f.store.holdOrders().saveHoldOrder(held("Take Away", "Asha", "", {10})));
    f.orders.held.loadHoldOrders();
    HoldOrderScreen board(f.orders, f.cart, false);
    board.setDeleteConfirmation([](QWidget *) -> QCoro::Task<bool> { co_return false; });
    // The replacement answers without suspending, so remove() has run to its end when it returns
    // and the checks below need no waiting.
    board.remove(0);
    QCOMPARE(heldCustomers(f), QStringList{"Asha"});
    QVERIFY(ordertest::toastTexts().isEmpty());
}

void TestHoldBoard::deleteAsksWithoutBlocking_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("listChanges");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("deleted") << true << false << QStringList{"Asha", "Chitra"};
    // Bina is asked about at row 1, then Asha goes and Bina moves to row 0. Deleting by the old
    // row would take Chitra and leave Bina; the expected result is that only Chitra stays.
    QTest::newRow("the row above went meanwhile") << true << true << QStringList{"Chitra"};
    QTest::newRow("cancelled") << false << false << QStringList{"Asha", "Bina", "Chitra"};
}

// The board asks with its own dialog and goes on while it is open; the order
// asked about is the one deleted, wherever its row has moved to.
void TestHoldBoard::deleteAsksWithoutBlocking()
{
    QFETCH(bool, confirmed);
    QFETCH(bool, listChanges);
    ordertest::LifecycleFixture f(testsupport::FakeHttpServer::closedBaseUrl());
    for (const auto &hold : {held("Take Away", "Asha", "", {10}), held("Take Away", "Bina", "", {20}),
                             held("Take Away", "Chitra", "", {30})})
        QVERIFY(f.store.holdOrders().saveHoldOrder(hold));
    f.orders.held.loadHoldOrders();
    HoldOrderScreen board(f.orders, f.cart, false);
    board.resize(1200, 700);
    board.show();
    // Returns while the question is still open. A blocking dialog would keep the test in this
    // line, as the clicks come only further down.
    board.remove(1);
    // The QPointer turns null when the dialog is destroyed, which the wait below relies on.
    QPointer<ordering::DeleteHoldOrderDialog> dialog = board.findChild<ordering::DeleteHoldOrderDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Goes through the held list itself, as a change from outside the board would, with the dialog
    // still open.
    if (listChanges)
        f.orders.held.deleteHoldOrder(0);
    QTest::mouseClick(confirmed ? dialog->deleteButton() : dialog->cancelButton(), Qt::LeftButton);
    QFETCH(QStringList, left);
    // In the cancelled case the list looks the same before and after, so the dialog's
    // disappearance is the sign that the answer has been handled.
    QTRY_VERIFY(!dialog);
    QCOMPARE(heldCustomers(f), left);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestHoldBoard)
#include "tst_hold_board.moc"
