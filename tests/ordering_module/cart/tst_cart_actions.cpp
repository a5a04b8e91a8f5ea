// The cart's action buttons (which show, and the checks before placing),
// the draft order, the placed tickets and the line dialogs.

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/widgets/active_order_kot_list.h"
#include "ordering_module/cart/view/widgets/cart_action_buttons.h"
#include "ordering_module/cart/view/widgets/cart_line_dialogs.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"
#include "ordering_module/cart/view/widgets/seat_strip.h"
#include "ordering_module/cart/view/widgets/discard_seat_session_dialog.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/lifecycle_fixture.h"
#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using orders::OrderMethod;
// Makes the struct a metatype, so it can be a column of test data in whichButtonsShow(). The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(CartActionFacts)

namespace {

// Makes a menu item with just an id, a name and a price. Equal names give equal ids, so adding
// "Tea" twice adds the same item and not a second one.
menu::MenuItemModel item(const QString &name, double price)
{
    menu::MenuItemModel m;
    // The remainder lies between 0 and 99999, so the id lies between 1 and 100000 and is never 0.
    m.itemId = int(qHash(name) % 100000) + 1;
    m.itemName = name;
    m.price = price;
    return m;
}

// Makes an order for table 5 with three guests and a total of 12. Callers vary the method, the
// seat (0 for the whole table) and whether it has a kitchen ticket; several tests compare against
// the fixed values here.
orders::ActiveOrderModel placedOrder(qint64 method, qint64 seat, bool withTicket)
{
    orders::ActiveOrderModel order;
    order.orderId = QStringLiteral("T1-007");
    order.orderDetails.deliveryMethodId = method;
    order.orderDetails.tableNo = QStringLiteral("5");
    order.orderDetails.noOfPerson = 3;
    order.orderDetails.seatNo = seat;
    order.orderDetails.totalAmount = 12;
    if (withTicket) {
        orders::OrderKotModel kot;
        kot.kotId = QStringLiteral("K9");
        orders::OrderItemModel line;
        line.orderItemName = QStringLiteral("Soup");
        line.quantity = 2;
        line.subTotal = 8;
        line.itemNotes = QStringLiteral("hot");
        // The weight is given without a unit on purpose for ticketsListed(), which expects no
        // weight row for such a line.
        line.weight = QStringLiteral("0.5");
        kot.itemList << line;
        orders::OrderDealModel deal;
        deal.orderDealName = QStringLiteral("Lunch");
        deal.orderDealQty = 1;
        // One blank item is enough: the deal's caption depends on the number of items, and one
        // tests the singular form.
        deal.items << orders::OrderDealItemModel{};
        kot.deals << deal;
        order.kotList << kot;
    }
    return order;
}

// Remembers the kitchen tickets it is asked to print.
class RecordingPrinter : public PrinterProvider {
public:
    // The co_return makes this a coroutine that is finished as soon as it is called, so whoever
    // awaits the print goes straight on.
    QCoro::Task<> printKotNew(QString kotId, PrintingObj, bool) override
    {
        tickets << kotId;
        co_return;
    }
    QStringList tickets;
};

// Prints a bill or fails to, as told; a printed bill calls its success hook
// as the real job does when a printer took it.
class BillPrinter : public PrinterProvider {
public:
    QCoro::Task<> printBillNew(QString orderId, PrintingObj, bool, std::function<void()> onSuccess) override
    {
        bills << orderId;
        // With succeed off the job still ends normally but the hook is left out, and that is the
        // one sign of failure the caller gets. An empty std::function must not be called, hence
        // the second condition.
        if (succeed && onSuccess)
            onSuccess();
        co_return;
    }
    bool succeed = true;
    QStringList bills;
};

}   // namespace

// Each test builds its own cart, stores and buttons. What the tests share is process-wide: the
// preferences, the toasts and the registry of screens, so a test that changes one of these has to
// put it back or clear it.
class TestCartActions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The English texts come first because many checks below compare literal wording, such as
        // "1 item in deal".
        QVERIFY(tablorix_test::loadEnglishTexts());
        QVERIFY(m_dir.isValid());
        // Named before init(), so that the preferences changed by the tests land in the temporary
        // folder.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
    }
    // The registry outlives a test, and some handlers hold references to a test's local variables.
    // Left in place they would refer to variables that are gone, and would also change which
    // buttons later tests see.
    void cleanup() { nav::registry().clear(); }

    void whichButtonsShow_data();
    void whichButtonsShow();
    void buttonsFollowTheCart();
    void placingNeedsLinesAndMethod();
    void placedOrderPrintsItsTicket();
    void printBillMarksPrintedOnlyWhenPrinted_data();
    void printBillMarksPrintedOnlyWhenPrinted();
    void dineInWithoutTableStops();
    void holdingAnEmptyCartOpensNothing();
    void draftOrderFromCart();
    void ticketCaption_data();
    void ticketCaption();
    void ticketsListed();
    void detailRowSplit_data();
    void detailRowSplit();
    void quantityDialog();
    void noteDialogTrims();
    void dealInfoLists();
    void seatStripChips();
    void discardDialogLines();
    void tableSwitchAsks();

private:
    QTemporaryDir m_dir;
};

void TestCartActions::whichButtonsShow_data()
{
    QTest::addColumn<CartActionFacts>("facts");
    QTest::addColumn<QString>("rows");
    // The last flag switches the settle screen, the bill splitting and the order dialog together,
    // so the rows cover all of them present or all of them absent.
    const auto f = [](bool delivery, bool placed, bool empty, bool seatWise, bool onSeat, bool screens) {
        CartActionFacts x;
        x.homeDelivery = delivery;
        x.hasPlacedOrder = placed;
        x.cartEmpty = empty;
        x.seatWiseDineIn = seatWise;
        x.placedOrderOnSeat = onSeat;
        x.settleScreen = x.splitBill = x.placeOrderDialog = screens;
        return x;
    };
    // Rows joined by " / ", buttons by ",".
    QTest::newRow("new cart") << f(false, false, false, false, false, true)
                              << "menu_screen_place_order,menu_screen_quick_settle / "
                                 "menu_screen_settle_print_bill,menu_screen_hold_order";
    // The settle button and the hold button both go, and the second row with them; placing and
    // quick settling need none of the three.
    QTest::newRow("new cart, no settle screen or dialog")
        << f(false, false, false, false, false, false) << "menu_screen_place_order,menu_screen_quick_settle";
    QTest::newRow("home delivery") << f(true, false, false, false, false, true) << "menu_screen_place_order";
    // Other carts can still be placed without the order dialog, as the row above shows, but a home
    // delivery cannot. No row is left, which joins to an empty text.
    QTest::newRow("home delivery, no settle screen") << f(true, false, false, false, false, false) << "";
    // Quick settling and holding are left out when a dine-in order is taken seat by seat.
    QTest::newRow("seat-wise dine in") << f(false, false, false, true, false, true)
                                       << "menu_screen_place_order / menu_screen_settle_print_bill";
    // While the cart holds lines that are not placed yet, placing them is all that is offered,
    // even with every screen present.
    QTest::newRow("placed, new lines") << f(false, true, false, false, false, true) << "menu_screen_place_order";
    QTest::newRow("placed, empty") << f(false, true, true, false, false, true)
                                   << "menu_screen_settle / menu_screen_print_bill,menu_screen_split_bill";
    // An order that belongs to one seat is not offered for splitting, and the next row shows the
    // same for a delivery.
    QTest::newRow("placed on a seat") << f(false, true, true, true, true, true)
                                      << "menu_screen_settle / menu_screen_print_bill";
    QTest::newRow("placed delivery") << f(true, true, true, false, false, true)
                                     << "menu_screen_settle / menu_screen_print_bill";
    // Printing the bill is the one action on a placed order that needs no further screen.
    QTest::newRow("placed, nothing built") << f(false, true, true, false, false, false) << "menu_screen_print_bill";
}

void TestCartActions::whichButtonsShow()
{
    QFETCH(CartActionFacts, facts);
    QFETCH(QString, rows);
    QStringList shown;
    // Flattens the rows into one text, so a failure shows the complete set of buttons and how they
    // were grouped.
    for (const QStringList &row : cartActionRows(facts))
        shown << row.join(QLatin1Char(','));
    QCOMPARE(shown.join(QStringLiteral(" / ")), rows);
}

// Asks one button widget for its keys after each change to the cart. Nothing in the test tells the
// widget to refresh, so it has to keep up with the cart by itself.
void TestCartActions::buttonsFollowTheCart()
{
    CartProvider cart;
    testsupport::OrderStoreParts orders(nullptr);
    CartActionButtons buttons({cart, orders, nullptr, nullptr, {}}, false);
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::TakeAway));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // No settle screen or order dialog is registered yet, so this matches the "no settle screen or
    // dialog" row above.
    QCOMPARE(buttons.shownKeys(), (QList<QStringList>{{"menu_screen_place_order", "menu_screen_quick_settle"}}));
    cart.setActiveOrderModel(placedOrder(1, 0, true));
    cart.clearCart();
    // Set again after clearing, so the check does not depend on what clearCart() does to the
    // active order.
    cart.setActiveOrderModel(placedOrder(1, 0, true));
    QCOMPARE(buttons.shownKeys(), (QList<QStringList>{{"menu_screen_print_bill"}}));
    nav::registry().provide<nav::Id::OpenSettleScreen>([](const orders::ActiveOrderModel &, bool) {});
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // The settle screen registered just before adds no button here: new lines on a placed order
    // leave only placing.
    QCOMPARE(buttons.shownKeys(), (QList<QStringList>{{"menu_screen_place_order"}}));
}

// Walks through three states: an empty cart, a line without a method, and both. Only the last may
// be placed.
void TestCartActions::placingNeedsLinesAndMethod()
{
    CartProvider cart;
    QVERIFY(!CartValidator::canPlaceOrder(cart));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // Makes sure that adding a line does not choose a method by itself; otherwise the next check
    // would fail for another reason.
    QVERIFY(!cart.selectedMethod());
    QVERIFY(!CartValidator::canPlaceOrder(cart));
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::TakeAway));
    QVERIFY(CartValidator::canPlaceOrder(cart));
}

// The emptied cart hides the buttons before the order comes back; its
// ticket prints all the same.
void TestCartActions::placedOrderPrintsItsTicket()
{
    // The preference is written before the order is placed, as the choice of what to print is made
    // during placing.
    QCoro::waitFor(AppPref::setPrintingMode(2));
    ordertest::LifecycleFixture f(QStringLiteral("http://127.0.0.1:1"));   // no back end: the calls fail at once
    CartProvider &cart = f.cart;
    RecordingPrinter printer;
    // Declared after the fixture and the printer it refers to, so it is destroyed before them.
    CartActionButtons buttons({cart, f.orders, &printer, &f.network, {}}, false);
    buttons.show();
    // As the cart panel does: no lines, no buttons.
    connect(&cart, &CartProvider::changed, &buttons, [&] { buttons.setVisible(!cart.isCartItemsEmpty()); });
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::TakeAway));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    buttons.placeOrder();
    // The ticket is printed only after the placing has gone through its asynchronous steps, so it
    // is waited for. The empty cart below confirms that the buttons were hidden by then.
    QTRY_COMPARE(printer.tickets.size(), 1);
    QVERIFY(cart.isCartItemsEmpty());
}

namespace {

// Looks the order up in the loaded list. The empty result for an unknown order keeps "not there"
// apart from "there but not printed", so a lost order cannot pass for an unmarked one.
std::optional<bool> billPrinted(testsupport::OrderStoreParts &orders, const QString &orderId)
{
    for (const orders::ActiveOrderModel &order : orders.active.activeOrders())
        if (order.orderId == orderId)
            return order.isBillPrinted;
    return std::nullopt;
}

}   // namespace

void TestCartActions::printBillMarksPrintedOnlyWhenPrinted_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("a printer took it") << true;
    QTest::newRow("printing failed") << false;
}

// Stores an unprinted order, prints its bill with a printer that succeeds or fails as the row
// says, and reads the mark back from the store.
void TestCartActions::printBillMarksPrintedOnlyWhenPrinted()
{
    QFETCH(bool, printed);
    ordertest::LifecycleFixture f(QStringLiteral("http://127.0.0.1:1"));
    const orders::ActiveOrderModel order = placedOrder(1, 0, true);
    QCoro::waitFor(f.orders.active.insertIntoActiveOrder(order));
    // billPrinted() reads the list of loaded orders, so the order just inserted is loaded before
    // the first look.
    QCoro::waitFor(f.orders.active.loadAllActiveOrders());
    // Fixes the starting point. Without it the failing row would also pass if the order had been
    // marked from the start.
    QCOMPARE(billPrinted(f.orders, order.orderId), std::optional<bool>(false));
    f.cart.setActiveOrderModel(order);
    BillPrinter printer;
    printer.succeed = printed;
    CartActionButtons buttons({f.cart, f.orders, &printer, &f.network, {}}, false);
    buttons.printPlacedBill();
    // Proves that the print was asked for exactly once and for this order in both rows, so a
    // missing mark cannot come from a print that never ran.
    QTRY_COMPARE(printer.bills, QStringList{order.orderId});
    // The stand-in printer and the store answer at once: no wait for the mark.
    QCOMPARE(billPrinted(f.orders, order.orderId), std::optional<bool>(printed));
}

// Tries the same action three times with one condition changed each time: no table, then a table,
// then a table but no right to settle.
void TestCartActions::dineInWithoutTableStops()
{
    CartProvider cart;
    testsupport::OrderStoreParts orders(nullptr);
    bool settleOpened = false;
    nav::registry().provide<nav::Id::OpenSettleScreen>(
        [&settleOpened](const orders::ActiveOrderModel &, bool) { settleOpened = true; });
    // The last member of the braces is the check of the settle right; here it grants it, so the
    // missing table is the only obstacle.
    CartActionButtons buttons({cart, orders, nullptr, nullptr, [] { return true; }}, false);
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::DineIn));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    buttons.settleAndPrintBill();
    QVERIFY(!settleOpened);
    // The table is taken from the order store, not from the cart. Choosing it there is enough for
    // the same buttons to go on.
    orders.dineIn.setSelectedTableNumber(QStringLiteral("4"));
    buttons.settleAndPrintBill();
    QVERIFY(settleOpened);

    // Without the settle right nothing opens.
    settleOpened = false;
    // The cart and the table are the same as in the attempt that worked, so only the refused right
    // can stop this one.
    CartActionButtons refused({cart, orders, nullptr, nullptr, [] { return false; }}, false);
    refused.settleAndPrintBill();
    QVERIFY(!settleOpened);
}

void TestCartActions::holdingAnEmptyCartOpensNothing()
{
    CartProvider cart;
    testsupport::OrderStoreParts orders(nullptr);
    int opened = 0;
    // Adds 1 only when the dialog is opened for holding. Opened for plain placing, it would leave
    // the count at 0 and fail the last check.
    nav::registry().provide<nav::Id::OpenPlaceOrderDialog>([&opened](QWidget *, bool hold) { opened += hold; });
    CartActionButtons buttons({cart, orders, nullptr, nullptr, {}}, false);
    QWidget window;
    window.show();
    // Toasts need a window to appear in, and the refusal is checked through its toast.
    CustomToast::setHost(&window);
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::TakeAway));
    // Clears toasts left by earlier steps, so the first one in the list below belongs to the hold.
    CustomToast::closeAll();
    buttons.holdOrder();
    QCOMPARE(opened, 0);
    // value(0) gives an empty entry when no toast is shown, so a missing toast fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(CustomToast::shown().value(0).message, QStringLiteral("There is nothing to hold: the cart is empty."));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    buttons.holdOrder();
    QCOMPARE(opened, 1);
}

void TestCartActions::draftOrderFromCart()
{
    CartProvider cart;
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::HomeDelivery));
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    cart.addToCart(item(QStringLiteral("Cake"), 3));
    const orders::ActiveOrderModel draft = DraftOrderFactory::fromCart(cart);
    // A draft has not been placed, so it has no order id yet.
    QVERIFY(draft.orderId.isEmpty());
    QCOMPARE(draft.orderDetails.deliveryMethod, QStringLiteral("Home Delivery"));
    QCOMPARE(draft.orderDetails.deliveryMethodId, 5);
    QCOMPARE(draft.orderDetails.seatNo, 0);
    // The subtotal is the sum of two parts, lines and deals, which the cart reports separately.
    QCOMPARE(draft.orderDetails.subtotalAmount, cart.subTotal() + cart.dealSubTotal());
    QCOMPARE(draft.orderDetails.totalAmount, cart.total());
    // Both lines go onto a single ticket, not one ticket each.
    QCOMPARE(draft.kotList.size(), 1);
    QCOMPARE(draft.kotList.first().itemList.size(), 2);
}

// Method 2 is captioned by its table, with the seat if there is one and the number of guests if
// the seat is 0. Method 1 is captioned by the order id, although the order has a table number as
// well.
void TestCartActions::ticketCaption_data()
{
    QTest::addColumn<qint64>("method");
    QTest::addColumn<qint64>("seat");
    QTest::addColumn<QString>("caption");
    QTest::newRow("seat 2 of table 5") << qint64(2) << qint64(2) << QStringLiteral("Table No. 5 · Seat 2");
    // The %1 is filled in by the test with the translated label, so this row does not depend on
    // its wording.
    QTest::newRow("whole table") << qint64(2) << qint64(0) << QStringLiteral("Table No. 5 (%1: 3)");
    QTest::newRow("take away") << qint64(1) << qint64(0) << QStringLiteral("Order ID: T1-007");
}

void TestCartActions::ticketCaption()
{
    QFETCH(qint64, method);
    QFETCH(qint64, seat);
    QFETCH(QString, caption);
    ActiveOrderKotList list;
    list.setOrder(placedOrder(method, seat, true));
    // Only one row has a place marker; calling arg() on a text without one would log a warning.
    if (caption.contains(QStringLiteral("%1")))
        caption = caption.arg(l10n::tr("real_time_offer_no_of_person"));
    QCOMPARE(list.captionText(), caption);
}

void TestCartActions::ticketsListed()
{
    ActiveOrderKotList list;
    list.setOrder(placedOrder(1, 0, false));
    // The order has an id and a total, but without tickets there is nothing to put a caption on.
    QVERIFY(list.captionText().isEmpty());
    QVERIFY(list.findChildren<CartGroupContainer *>().isEmpty());

    list.setOrder(placedOrder(1, 0, true));
    const QStringList texts = list.shownTexts();
    QCOMPARE(texts.first(), QStringLiteral("#KOT: K9"));
    QVERIFY(texts.contains(QStringLiteral("Notes: hot")));
    // A weight without a unit shows no row; the single deal item is singular.
    QVERIFY(!texts.join(QLatin1Char('\n')).contains(QStringLiteral("Weight")));
    // The deal comes after the ticket's lines, and its name and quantity come first in the text of
    // its row.
    QVERIFY(texts.last().startsWith(QStringLiteral("Lunch|1|")));
    bool singular = false;
    // Searches the labels themselves, as the caption is not among the texts checked above.
    for (QLabel *label : list.findChildren<QLabel *>())
        singular |= label->text() == QStringLiteral("1 item in deal");
    QVERIFY(singular);
    // The counter belongs to lines still in the cart. A placed ticket is shown without one, so its
    // quantities are not changed here.
    QVERIFY(list.findChildren<CartQuantityCounter *>().isEmpty());
}

// The split is made at the first colon. The label gets its ending tidied, so "Spice : Hot" gives
// "Spice: " and "Hot".
void TestCartActions::detailRowSplit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "Spice : Hot"
                           << "Spice: "
                           << "Hot";
    // Only the first colon counts: the second one stays in the value, which gives "10:30" whole.
    QTest::newRow("colon in value") << "Time: 10:30"
                                    << "Time: "
                                    << "10:30";
    // Without a colon the whole text becomes the label, with no colon added, and the value is
    // empty.
    QTest::newRow("no colon") << "Extra crispy"
                              << "Extra crispy"
                              << "";
}

void TestCartActions::detailRowSplit()
{
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, value);
    const auto [l, v] = splitDetailRow(text);
    QCOMPARE(l, label);
    QCOMPARE(v, value);
}

void TestCartActions::quantityDialog()
{
    ManualQuantityDialog dialog(3);
    QCOMPARE(dialog.field()->text(), QStringLiteral("3"));
    // The old number is selected from the start, so typing replaces it instead of adding digits to
    // it.
    QCOMPARE(dialog.field()->selectedText(), QStringLiteral("3"));
    dialog.field()->clear();
    // The minus, the point and the letter are refused, which leaves 12345; the field takes four
    // digits, so the 5 is dropped too.
    QTest::keyClicks(dialog.field(), QStringLiteral("12-3.a45"));
    QCOMPARE(dialog.field()->text(), QStringLiteral("1234"));
    dialog.submit();
    QCOMPARE(dialog.chosen(), std::optional<int>(1234));

    // A quantity of 0 is shown as an empty field, and an empty field is read back as 0.
    ManualQuantityDialog empty(0);
    QVERIFY(empty.field()->text().isEmpty());
    empty.submit();
    QCOMPARE(empty.chosen(), std::optional<int>(0));

    ManualQuantityDialog cancelled(5);
    cancelled.reject();
    // Cancelling leaves no value at all, which callers can tell apart from a chosen 0.
    QVERIFY(!cancelled.chosen());
}

void TestCartActions::noteDialogTrims()
{
    // Stays empty until the dialog reports a note, so the check below also proves that save()
    // called back.
    std::optional<QString> saved;
    ItemNoteDialog dialog(QStringLiteral("old"), [&saved](const QString &text) { saved = text; });
    QCOMPARE(dialog.field()->toPlainText(), QStringLiteral("old"));
    dialog.field()->setPlainText(QStringLiteral("   "));
    dialog.save();
    // Three spaces are trimmed to an empty text, and that empty text is still handed over. A note
    // could not be removed if it were held back.
    QCOMPARE(saved, std::optional<QString>(QString()));

    CartProvider cart;
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // A real note is set first; otherwise the line's note would be empty anyway and the last check
    // would prove nothing.
    cart.updateItemNoteByIndex(0, QStringLiteral("no sugar"));
    cart.updateItemNoteByIndex(0, *saved);
    QVERIFY(cart.cartItems().first().itemNotes.isEmpty());
}

// The first item has a name only, the second has everything, which shows both the shortest entry
// and the order of the details under an item.
void TestCartActions::dealInfoLists()
{
    orders::OrderDealModel deal;
    deal.orderDealName = QStringLiteral("Lunch");
    orders::OrderDealItemModel plain;
    plain.orderItemName = QStringLiteral("Bread");
    orders::OrderDealItemModel full;
    full.orderItemName = QStringLiteral("Pizza");
    full.orderSize = QStringLiteral("Large");
    // The text is split at the comma and each part is trimmed: " Cut:8" loses its leading space
    // but keeps its own form around the colon.
    full.preferenceNames = QStringLiteral("Crust: thin , Cut:8");
    orders::OrderCustomDescModel desc;
    desc.itemCustCategory = QStringLiteral("Toppings");
    desc.itemCustValues = QStringLiteral("Olives");
    full.customDesc << desc;
    deal.items << plain << full;
    DealInfoDialog dialog(deal);
    // Items are numbered from 1 with the size on the same line. The preferences follow as bullets,
    // then each custom choice as its category and values.
    QCOMPARE(dialog.shownTexts(), (QStringList{QStringLiteral("1. Bread"), QStringLiteral("2. Pizza Size: Large"),
                                               QStringLiteral("• Crust: thin"), QStringLiteral("• Cut:8"),
                                               QStringLiteral("• Toppings: Olives")}));
}

// The strip shows when the cart is a dine-in cart with seats and its table is also the one
// selected in the order store. The test meets these conditions one by one, then takes the dine-in
// method away.
void TestCartActions::seatStripChips()
{
    CartProvider cart;
    testsupport::OrderStoreParts orders(nullptr);
    SeatStrip strip(cart, orders.dineIn);
    QVERIFY(!strip.isShown());
    cart.restoreSeatSession(4, QStringLiteral("5"), {});
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::DineIn));
    // Not the order store's selected table yet.
    QVERIFY(!strip.isShown());
    orders.dineIn.setSelectedTableNumber(QStringLiteral("5"));
    QVERIFY(strip.isShown());
    QCOMPARE(strip.chipTexts(), (QStringList{"Full Table", "+ Seat", "Seat 1", "Seat 2", "Seat 3", "Seat 4"}));

    cart.addSeat();
    // A seat added later carries a cross for removing it; the four seats of the start do not.
    QCOMPARE(strip.chipTexts().last(), QStringLiteral("Seat 5 ×"));
    strip.select(2);
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // Seat 2 now shows its number of lines in brackets, and "Full Table" is no longer offered.
    QCOMPARE(strip.chipTexts(), (QStringList{"+ Seat", "Seat 1", "Seat 2 (1)", "Seat 3", "Seat 4", "Seat 5 ×"}));
    // A seat of the start can never go.
    strip.removeSeat(1);
    // Still five seats: the attempt to remove seat 1 was ignored, while the added seat 5 can be
    // removed next.
    QCOMPARE(cart.seats().size(), 5);
    strip.removeSeat(5);
    QCOMPARE(cart.seats(), (QList<int>{1, 2, 3, 4}));

    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::TakeAway));
    // Changing the method hides the strip, although the table is still selected in the order
    // store.
    QVERIFY(!strip.isShown());
}

void TestCartActions::discardDialogLines()
{
    // The whole table first, then the seats.
    DiscardSeatSessionDialog dialog(QStringLiteral("5"), QStringLiteral("7"), {{std::nullopt, 3}, {2, 1}});
    QCOMPARE(dialog.titleText(), QStringLiteral("Table 5 has un-placed items"));
    // An entry without a seat number stands for the whole table. The counts 3 and 1 cover both the
    // plural and the singular form.
    QCOMPARE(dialog.lineTexts(),
             (QStringList{QStringLiteral("Full Table · 3 items"), QStringLiteral("Seat 2 · 1 item")}));
    QCOMPARE(dialog.stayButton()->text(), QStringLiteral("Stay on Table 5"));
    QCOMPARE(dialog.discardButton()->text(), QStringLiteral("Discard and open Table 7"));
}

void TestCartActions::tableSwitchAsks()
{
    CartProvider cart;
    // The question depends on this preference, so it is switched on here and off again at the end,
    // where its effect is checked as well.
    QVERIFY(QCoro::waitFor(AppPref::setIsSeatWiseOrdering(true)));
    cart.restoreSeatSession(4, QStringLiteral("5"), {});
    QCoro::waitFor(cart.setSelectedMethod(OrderMethod::DineIn));
    QWidget context;
    // Nothing unplaced yet: no question.
    QVERIFY(QCoro::waitFor(DiscardSeatSessionDialog::mayOpenTable(&context, cart, QStringLiteral("7"))));
    // A line on seat 2 is what makes the cart worth asking about.
    cart.selectSeat(2);
    cart.addToCart(item(QStringLiteral("Tea"), 2));
    // The same table never asks.
    QVERIFY(QCoro::waitFor(DiscardSeatSessionDialog::mayOpenTable(&context, cart, QStringLiteral("5"))));

    QStringList asked;
    // Stay is answered first. It has to leave the line in the cart, or the second round would have
    // nothing to ask about.
    for (const bool discard : {false, true}) {
        // The timer is set before the question because waitFor() blocks this function in an event
        // loop. The timer fires inside that loop, when the dialog is open, and presses the button.
        QTimer::singleShot(0, this, [discard, &asked] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                // The dialog is not handed out by the call, so it is found among the application's
                // windows. The visibility check passes over one that is closed but not yet
                // deleted.
                if (auto *dialog = qobject_cast<DiscardSeatSessionDialog *>(w); dialog && dialog->isVisible()) {
                    asked << dialog->lineTexts();
                    (discard ? dialog->discardButton() : dialog->stayButton())->click();
                }
            }
        });
        // The answer is true only when the user discards, so it equals the choice made in this
        // round.
        QCOMPARE(QCoro::waitFor(DiscardSeatSessionDialog::mayOpenTable(&context, cart, QStringLiteral("7"))), discard);
    }
    // Two entries show that the dialog came up in both rounds and listed the same line each time.
    QCOMPARE(asked, (QStringList{QStringLiteral("Seat 2 · 1 item"), QStringLiteral("Seat 2 · 1 item")}));
    QVERIFY(QCoro::waitFor(AppPref::setIsSeatWiseOrdering(false)));
    // With seat-wise ordering off the table may be opened without a question. No timer is set
    // here, so a dialog would stay open and the wait would not end.
    QVERIFY(QCoro::waitFor(DiscardSeatSessionDialog::mayOpenTable(&context, cart, QStringLiteral("7"))));
}

QTEST_MAIN(TestCartActions)
#include "tst_cart_actions.moc"
