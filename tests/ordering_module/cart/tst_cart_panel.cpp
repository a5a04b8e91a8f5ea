// The cart panel offscreen: empty and placed states, rows with their
// counters and details, the method selector and the totals summary.

#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/screens/cart_screen.h"
#include "ordering_module/cart/view/widgets/cart_calculation_summary.h"
#include "ordering_module/cart/view/widgets/cart_content.h"
#include "ordering_module/cart/view/widgets/cart_row_widgets.h"

#include "core/prefs/app_pref.h"
#include "core/utils/currency_formatter.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "localization/app_localizations.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// A menu item of its own id for each name, so that adds of two names never merge.
menu::MenuItemModel line(const QString &name, double price)
{
    menu::MenuItemModel item;
    // The remainder is 0 to 99999, so the added one keeps the id between 1 and 100000. That range
    // ends below the ids from 200000 up that longListLaysOutRowsInView sets by hand. The same name
    // gives the same id within a run.
    item.itemId = int(qHash(name) % 100000) + 1;
    item.itemName = name;
    item.price = price;
    return item;
}

// The deal has just a name and a price; its id, quantity, items and taxes stay at the defaults of
// the model. Tests that need items or taxes fill them in before adding the deal to the cart.
CartDealModel deal(double price)
{
    CartDealModel d;
    d.dealName = QStringLiteral("Combo");
    d.dealPrice = price;
    return d;
}

// Expected amounts go through the app's own formatter, so the comparisons hold whatever currency
// sign and number of decimals it uses.
QString money(double amount)
{
    return CurrencyFormatter::toCurrency(amount);
}

}   // namespace

// Qt Test calls initTestCase once and init before each test function and each of its data rows. A
// slot ending in _data fills the table for the slot of the same name. Carts and panels are local
// to a test, while the preferences, the navigation registry and the navigator are reached through
// global access and outlast it, so a test that changes them must not rely on what an earlier one
// left behind.
class TestCartPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void emptyAndPlaced();
    void rowsFollowTheCart();
    void rowsStayWithTheirLines_data();
    void rowsStayWithTheirLines();
    void lineDetails();
    void dealSection_data();
    void dealSection();
    void methodSelector_data();
    void methodSelector();
    void summaryRows();
    void roundOff_data();
    void roundOff();
    void buildingBlocks();
    void phoneFrame();
    void linesFitThePanelWidth();
    void longListLaysOutRowsInView();
    void dineInOpensTheTableMap_data();
    void dineInOpensTheTableMap();
    void phoneCartTakesScannedCodes();

private:
    // Holds the preferences file of the run. It is a member so that the directory exists until the
    // last test has finished, and it is deleted together with the test object.
    QTemporaryDir m_dir;
};

void TestCartPanel::initTestCase()
{
    // The tests mix l10n::tr() lookups with plain English such as "New" or "2 items selected", so
    // the English texts have to be loaded before the first panel is built.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_dir.isValid());
    // The path has to be set before init(), so that the preferences are read from the temporary
    // directory and not from a file left on the machine.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

void TestCartPanel::init()
{
    // methodSelector and roundOff change these preferences, and the store outlives a single test.
    // Setting all four before each row makes the result independent of the order in which the
    // tests run.
    QVERIFY(QCoro::waitFor(AppPref::setIsTakeAway(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDineIn(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsHomeDelivery(true)));
    QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(false)));
}

void TestCartPanel::emptyAndPlaced()
{
    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    QVERIFY(panel.showsEmptyPicture());
    // The panel is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() tells whether the summary itself was hidden, which works without a window.
    QVERIFY(panel.summary()->isHidden());

    // A placed order with no new lines: the list, no "New" group, no summary.
    cart.setActiveOrderModel(orders::ActiveOrderModel{});
    QVERIFY(!panel.showsEmptyPicture());
    QVERIFY(panel.summary()->isHidden());
    QVERIFY(panel.rowTexts().isEmpty());

    cart.addToCart(line(QStringLiteral("Tea"), 10));
    QVERIFY(!panel.summary()->isHidden());
    // The group frame appears once a placed order and new lines are both there. In
    // rowsFollowTheCart, where no order is placed, the caption for a new order is expected
    // instead.
    QVERIFY(!panel.findChildren<CartGroupContainer *>().isEmpty());
    QCOMPARE(panel.findChildren<CartGroupContainer *>().first()->label(), QStringLiteral("New"));
}

void TestCartPanel::rowsFollowTheCart()
{
    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    cart.addDealToCart(deal(100));
    cart.addToCart(line(QStringLiteral("Tea"), 10));
    cart.addToCart(line(QStringLiteral("Cake"), 25));
    // Deals first, then lines; the caption of a new order stands above them.
    QCOMPARE(panel.rowTexts(), (QStringList{QStringLiteral("Combo|") + money(100), QStringLiteral("Tea|") + money(10),
                                            QStringLiteral("Cake|") + money(25)}));
    QCOMPARE(panel.captionText(), l10n::tr("order_detail_new_order"));

    // The counters carry no line name of their own, so the one for Tea is found through the label
    // named cartRowName under the same parent. A row layout that moves the counter to another
    // parent has to keep that label below it.
    auto counters = panel.findChildren<CartQuantityCounter *>();
    CartQuantityCounter *tea = nullptr;
    for (CartQuantityCounter *c : counters) {
        if (c->parentWidget()->findChild<QLabel *>(QStringLiteral("cartRowName"))->text() == QStringLiteral("Tea"))
            tea = c;
    }
    QVERIFY(tea);
    tea->plusButton()->click();
    // Deals and lines are kept in separate lists: Tea is the first cart item although its row is
    // the second, after the deal. That is why the text is read at row 1. Two pieces at 10 make the
    // 20 shown.
    QCOMPARE(cart.cartItems().first().quantity, qint64(2));
    QCOMPARE(tea->shownQuantity(), 2);
    QCOMPARE(panel.rowTexts().at(1), QStringLiteral("Tea|") + money(20));

    // The quantity goes from 2 to 1 and then to 0, and a line at 0 leaves the cart. Cake stays as
    // the single line, and with the deal there are two rows. The tea pointer must not be used
    // after this, as its row is gone.
    tea->minusButton()->click();
    tea->minusButton()->click();
    QCOMPARE(cart.cartItems().size(), qsizetype(1));
    QCOMPARE(panel.rowTexts().size(), 2);
    // Widgets given to deleteLater() wait for the event loop, which does not run here by itself.
    // Sending the deletions now means that the next change meets a panel whose removed rows are
    // really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    cart.clearCart();
    QVERIFY(panel.showsEmptyPicture());
}

void TestCartPanel::rowsStayWithTheirLines_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("names");     // the rows afterwards, deals first
    // An entry refers to the row list before the change. After "decrement Cake", Soup stands at
    // row 2 but came from row 3, so the third entry is 3.
    QTest::addColumn<QList<int>>("keptFrom");   // per row: its index before, or -1 for a new row

    QTest::newRow("quantity step") << "increment Tea" << QStringList{"Combo", "Tea", "Cake", "Soup"}
                                   << QList<int>{0, 1, 2, 3};
    QTest::newRow("line added") << "add Pie" << QStringList{"Combo", "Tea", "Cake", "Soup", "Pie"}
                                << QList<int>{0, 1, 2, 3, -1};
    QTest::newRow("line removed") << "decrement Cake" << QStringList{"Combo", "Tea", "Soup"} << QList<int>{0, 1, 3};
    // The new deal goes behind the existing deal and before the lines. It gets -1 at row 1, while
    // Tea, Cake and Soup move down by one and must keep their widgets.
    QTest::newRow("deal added") << "add deal" << QStringList{"Combo", "Combo", "Tea", "Cake", "Soup"}
                                << QList<int>{0, -1, 1, 2, 3};
    QTest::newRow("note set") << "note Soup" << QStringList{"Combo", "Tea", "Cake", "Soup"} << QList<int>{0, 1, 2, 3};
}

// A change rebuilds nothing but its own row, and a row left in place after
// others moved still acts on its own line.
void TestCartPanel::rowsStayWithTheirLines()
{
    QFETCH(QString, change);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, keptFrom);

    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    cart.addDealToCart(deal(100));
    for (const char *name : {"Tea", "Cake", "Soup"})
        cart.addToCart(line(QString::fromLatin1(name), 10));
    // The rows are now Combo 0, Tea 1, Cake 2 and Soup 3. The cart counts its lines without the
    // deal, so the same lines have the indexes 0, 1 and 2 in the calls below.
    const QList<QWidget *> before = panel.rowWidgets();
    QCOMPARE(before.size(), 4);

    // The texts of the data table pick the cart call. Cake has a quantity of 1, so one decrement
    // removes its line; the last branch stands for the note on Soup.
    if (change == QLatin1String("increment Tea"))
        cart.incrementItemByIndex(0);
    else if (change == QLatin1String("add Pie"))
        cart.addToCart(line(QStringLiteral("Pie"), 10));
    else if (change == QLatin1String("decrement Cake"))
        cart.decrementItemByIndex(1);
    else if (change == QLatin1String("add deal"))
        cart.addDealToCart(deal(60));
    else
        cart.updateItemNoteByIndex(2, QStringLiteral("no salt"));

    const QList<QWidget *> after = panel.rowWidgets();
    QStringList shown;
    for (const QString &text : panel.rowTexts())
        shown << text.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(shown, names);
    QCOMPARE(after.size(), keptFrom.size());
    // Rows are compared by address: the same pointer means that the widget was kept, a pointer not
    // in the old list means that it was built anew. The old pointers are only compared and not
    // followed, since a removed row may already be deleted.
    for (int i = 0; i < after.size(); ++i) {
        if (keptFrom.at(i) >= 0)
            QVERIFY2(after.at(i) == before.at(keptFrom.at(i)), qPrintable(QStringLiteral("row %1 was rebuilt").arg(i)));
        else
            QVERIFY2(!before.contains(after.at(i)), qPrintable(QStringLiteral("row %1 is not new").arg(i)));
    }

    // The last row's plus still steps the last line.
    const qint64 last = cart.cartItems().last().quantity;
    after.last()->findChild<CartQuantityCounter *>()->plusButton()->click();
    QCOMPARE(cart.cartItems().last().quantity, last + 1);
    QCOMPARE(panel.rowWidgets(), after);
}

void TestCartPanel::lineDetails()
{
    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    menu::MenuItemModel pizza = line(QStringLiteral("Pizza"), 120);
    pizza.note = QStringLiteral("extra crisp");
    pizza.weight = QStringLiteral("0.5");   // a weight without a unit shows no weight row
    // The option text carries two extras with a comma between them and a price in brackets, and
    // the last argument mixes a preference with a colon and one without. Both forms are needed for
    // the expected details below.
    cart.addToCartWithCustomization({{QStringLiteral("Extras"), QStringLiteral("Cheese, Olives (20.00)")}}, {},
                                    QStringLiteral("Extras"), pizza, QStringLiteral("2"), 120, 100,
                                    QStringLiteral("Large"), QStringLiteral("Spice:Hot,No onion"));
    // The details come in a fixed order with the note first. The comma between the extras and the
    // bracketed price are gone, "Spice:Hot" is split at its colon into caption and value, and "No
    // onion", having no colon, gets the general caption "Preference".
    QCOMPARE(panel.detailTexts(0), (QStringList{QStringLiteral("Note: extra crisp"), QStringLiteral("Variant: Large"),
                                                QStringLiteral("Extras: Cheese Olives"), QStringLiteral("Spice: Hot"),
                                                QStringLiteral("Preference: No onion")}));

    // The note row's remove icon clears the note, even with notes off.
    QToolButton *remove = panel.findChild<QToolButton *>(QStringLiteral("cartDetailRemove"));
    QVERIFY(remove);
    remove->click();
    // The icon has to change the cart line and not just the panel. Both are checked: the note of
    // the line is empty, and the detail texts read again no longer have the note.
    QVERIFY(cart.cartItems().first().itemNotes.isEmpty());
    QVERIFY(!panel.detailTexts(0).contains(QStringLiteral("Note: extra crisp")));
}

void TestCartPanel::dealSection_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("title");
    // The count decides between the singular and the plural text, so both sides of that choice
    // have a row.
    QTest::newRow("one") << 1 << QStringLiteral("1 item selected");
    QTest::newRow("two") << 2 << QStringLiteral("2 items selected");
}

void TestCartPanel::dealSection()
{
    QFETCH(int, items);
    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    CartDealModel d = deal(50);
    for (int i = 0; i < items; ++i) {
        CartDealItemModel item;
        item.itemName = QStringLiteral("Side %1").arg(i);
        // Only the first item costs extra, so its text ends with "+" and the amount of 5. The
        // number in front counts from 1, which gives "1) Side 0+" followed by the price.
        item.extraPrice = i == 0 ? 5 : 0;
        item.preferenceNames = QStringLiteral("Spice:Hot,No onion");
        d.items << item;
    }
    cart.addDealToCart(d);
    auto *toggle = panel.findChild<QToolButton *>(QStringLiteral("dealItemsToggle"));
    QVERIFY(toggle);
    QTEST(toggle->text(), "title");
    const QStringList details = panel.detailTexts(0);
    QVERIFY(details.contains(QStringLiteral("1) Side 0+") + money(5)));
    // A preference piece without a colon is left out under a deal's item.
    QVERIFY(details.contains(QStringLiteral("Spice: Hot")));
    // The details are joined into one string so that the piece is found even as part of a longer
    // text, which comparing whole entries would miss.
    QVERIFY(!details.join(QLatin1Char(',')).contains(QStringLiteral("No onion")));
}

void TestCartPanel::methodSelector_data()
{
    QTest::addColumn<bool>("takeAway");
    QTest::addColumn<bool>("dineIn");
    QTest::addColumn<int>("count");
    // Home delivery stays on from init(), so it counts in both rows: with the other two it makes
    // 3, and alone it makes 1.
    QTest::newRow("all") << true << true << 3;
    QTest::newRow("delivery only") << false << false << 1;
}

void TestCartPanel::methodSelector()
{
    QFETCH(bool, takeAway);
    QFETCH(bool, dineIn);
    // The preferences are written before the panel is built, so that it finds the choice of
    // methods already in place.
    QVERIFY(QCoro::waitFor(AppPref::setIsTakeAway(takeAway)));
    QVERIFY(QCoro::waitFor(AppPref::setIsDineIn(dineIn)));
    CartProvider cart;
    CartContent panel(cart, false, nullptr, {});
    QTEST(int(panel.methodLabels().size()), "count");
    if (takeAway) {
        // No method chosen yet counts as take away.
        QCOMPARE(panel.selectedMethodLabel(), l10n::tr("menu_screen_take_away"));
    }
    // The buttons are named "method_" plus the id of the order method. 5 is home delivery, and
    // dineInOpensTheTableMap uses 2 for dine in.
    auto *delivery = panel.findChild<QPushButton *>(QStringLiteral("method_5"));
    QVERIFY(delivery);
    delivery->click();
    // Choosing a method is a coroutine of the cart, so the selection may land after click() has
    // returned. The check therefore waits for it.
    QTRY_COMPARE(cart.selectedMethod(), std::optional(orders::OrderMethod::HomeDelivery));
    QCOMPARE(panel.selectedMethodLabel(), l10n::tr("menu_screen_delivery"));
}

void TestCartPanel::summaryRows()
{
    CartProvider cart;
    CartCalculationSummary summary(cart);
    CartDealModel d = deal(100);
    menu::MenuDealTaxModel tax;
    tax.taxName = QStringLiteral("VAT");
    tax.taxpercentage = 5;
    // A tax of type 1 is contained in the price. The 5 % gets a row in the summary, but the total
    // stays at 100 instead of rising to 105.
    tax.taxType = 1;
    d.taxList = {tax};
    cart.addDealToCart(d);
    QStringList rows = summary.rowTexts();
    QCOMPARE(rows.first(), l10n::tr("menu_screen_total_items") + QStringLiteral("|1"));
    // The label is searched with its separator and without an amount, so the row has to be missing
    // altogether and not merely show zero. With a deal alone there are no lines to total.
    QVERIFY(!rows.join(QLatin1Char('\n')).contains(l10n::tr("menu_screen_cart_total") + QLatin1Char('|')));
    QVERIFY(rows.contains(QStringLiteral("Deals Total|") + money(100)));
    QCOMPARE(rows.last(), l10n::tr("menu_screen_total") + QLatin1Char('|') + money(100));
    QCOMPARE(rows.size(), 4);   // count, deals, one tax row, total

    cart.addToCart(line(QStringLiteral("Tea"), 10));
    cart.updateItemQuantityByIndex(0, 5);
    rows = summary.rowTexts();
    // The count is of entries and not of pieces: one deal and one line make 2, although the line
    // has a quantity of 5. The quantity shows in the cart total instead, 5 x 10 = 50.
    QCOMPARE(rows.first(), l10n::tr("menu_screen_total_items") + QStringLiteral("|2"));
    QVERIFY(rows.contains(l10n::tr("menu_screen_cart_total") + QLatin1Char('|') + money(50)));
}

void TestCartPanel::roundOff_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QStringList>("totals");
    // With steps of 1, 12.40 becomes 12, and the difference of -0.40 gets a row between the total
    // and the grand total. A price of 12.0 leaves no difference, so the second data row expects
    // the plain total as the last one.
    QTest::newRow("rounded down") << 12.40
                                  << QStringList{
                                         l10n::tr("menu_screen_total") + QLatin1Char('|') + money(12.40),
                                         l10n::tr("printer_setting_round_off") + QLatin1Char('|') + money(-0.40),
                                         l10n::tr("end_day_reports_grand_total") + QLatin1Char('|') + money(12)};
    QTest::newRow("whole") << 12.0 << QStringList{l10n::tr("menu_screen_total") + QLatin1Char('|') + money(12)};
}

void TestCartPanel::roundOff()
{
    QFETCH(double, price);
    QFETCH(QStringList, totals);
    QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(true)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));   // steps of 1
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±"))));
    CartProvider cart;
    CartCalculationSummary summary(cart);
    cart.addToCart(line(QStringLiteral("Tea"), price));
    const QStringList rows = summary.rowTexts();
    // Only as many rows as expected are taken from the end, so the rows for the count and the
    // lines in front do not matter here.
    QCOMPARE(rows.mid(rows.size() - totals.size()), totals);
}

void TestCartPanel::buildingBlocks()
{
    // A details box made without any rows hides itself, so a line without details shows no empty
    // box.
    CartDetailsBox empty({});
    QVERIFY(empty.isHidden());

    CartDetailRow free(QStringLiteral("Extra: "), QStringLiteral("Sauce"), QStringLiteral("Free"));
    QVERIFY(free.priceLabel()->font().strikeOut());
    CartDetailRow paid(QStringLiteral("Extra: "), QStringLiteral("Sauce"), QStringLiteral("(5.00)"));
    QVERIFY(!paid.priceLabel()->font().strikeOut());

    // The counter shows whether a click reached the callback. The first click raises it to 1; the
    // second falls into the busy state, in which the button also shows no text, and leaves it
    // there.
    int taps = 0;
    CartCustomButton button(
        QStringLiteral("Go"), [&taps] { ++taps; }, Qt::darkCyan);
    button.show();
    button.click();
    QCOMPARE(taps, 1);
    button.setBusy(true);
    button.click();
    QCOMPARE(taps, 1);
    QVERIFY(button.text().isEmpty());

    // Shown as written (a lone "&" would mark a shortcut and vanish), busy or not.
    CartCustomButton ampersand(
        QStringLiteral("Settle & Print Bill"), [] {}, Qt::darkCyan);
    ampersand.setBusy(true);
    ampersand.setBusy(false);
    // Qt draws "&&" as one ampersand, so the stored text has two. Going busy and back must restore
    // that text as it was: escaping it again would give four, and keeping the plain form would
    // give one.
    QCOMPARE(ampersand.text(), QStringLiteral("Settle && Print Bill"));
}

void TestCartPanel::phoneFrame()
{
    CartProvider cart;
    // The screen keeps a pointer to this position and a reference to the cart. Both are declared
    // first, so they are destroyed after the screen.
    CartScrollPosition scroll;
    CartScreen screen(cart, &scroll);
    QVERIFY(!screen.isNarrow());
    screen.resize(400, 700);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The switch to the narrow layout follows the resize and may need a turn of the event loop, so
    // both directions are waited for. The same screen must change at 400 and change back at 1000.
    QTRY_VERIFY(screen.isNarrow());
    QVERIFY(screen.findChild<QWidget *>(QStringLiteral("clearCartButton")));
    QVERIFY(screen.findChild<QWidget *>(QStringLiteral("addItemButton")));
    screen.resize(1000, 700);
    QTRY_VERIFY(!screen.isNarrow());
}

// The cart column of a 1280 x 720 window: short lines never make the list
// wider than the panel.
void TestCartPanel::linesFitThePanelWidth()
{
    CartProvider cart;
    QCoro::waitFor(cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    cart.addToCart(line(QStringLiteral("Tea"), 2));
    cart.addToCartWithCustomization({}, {}, QString(), line(QStringLiteral("Soup"), 4), QStringLiteral("1"), 4, 4,
                                    QStringLiteral("Large"), QStringLiteral("Spice:Hot"));
    CartScrollPosition scroll;
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch factors 5 and 2 give the cart two of seven parts. In whole numbers 1280 * 2 / 7
    // is 365, and the check below allows one pixel more for rounding, so 366 at most.
    row->addWidget(new QWidget(&window), 5);
    auto *screen = new CartScreen(cart, &scroll, &window);
    row->addWidget(screen, 2);
    window.resize(1280, 720);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScrollArea *area = screen->content()->scrollArea();
    QTRY_VERIFY(area->viewport()->width() > 0);
    QCoreApplication::processEvents();
    // The column keeps its share of the window (two of seven parts).
    QVERIFY2(screen->width() <= 1280 * 2 / 7 + 1, qPrintable(QString::number(screen->width())));
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    // A hidden scroll bar alone proves little, as a policy can switch it off while the content is
    // still too wide. A maximum of 0 and the width of the inner widget show that there is nothing
    // to scroll sideways.
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QVERIFY(area->widget()->width() <= area->viewport()->width());
    for (QWidget *tile : screen->content()->rowWidgets()) {
        // The row is mapped into the viewport so that the offsets of its parents count as well.
        // QRect::right() is the last pixel inside, x + width - 1, hence the strict comparison with
        // the viewport width.
        const QRect inViewport(tile->mapTo(area->viewport(), QPoint(0, 0)), tile->size());
        QVERIFY2(inViewport.right() < area->viewport()->width(), qPrintable(QString::number(inViewport.right())));
    }
}

namespace {

// rowWidgets() also returns the rows out of view, which the panel keeps hidden. Those are left out
// here, and the order of the rest is kept.
QList<QWidget *> shownRows(const CartContent &panel)
{
    QList<QWidget *> shown;
    for (QWidget *row : panel.rowWidgets()) {
        if (!row->isHidden())
            shown << row;
    }
    return shown;
}

}   // namespace

// A long cart lays out and shows only the rows in view, stacked without
// gaps or overlaps; scrolling, a removal and an opened deal move them.
void TestCartPanel::longListLaysOutRowsInView()
{
    CartProvider cart;
    CartDealModel combo = deal(30);
    for (int i = 0; i < 2; ++i) {
        CartDealItemModel item;
        item.itemName = QStringLiteral("Side %1").arg(i);
        combo.items << item;
    }
    cart.addDealToCart(combo);
    for (int i = 0; i < 200; ++i) {
        menu::MenuItemModel item = line(QStringLiteral("Line %1").arg(i), 2);
        // Running ids keep the 200 lines apart, which hashed names could not promise. They also
        // stay clear of the id that line() gives to "Last one" at the end of the test.
        item.itemId = 200000 + i;
        cart.addToCart(item);
    }
    CartContent panel(cart, false, nullptr, {});
    panel.resize(420, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QScrollArea *area = panel.scrollArea();
    // One deal and 200 lines: the list holds a widget for each entry, whether it is in view or
    // not.
    QCOMPARE(panel.rowWidgets().size(), 201);

    // The QtTest macros leave the function they stand in with a plain return, so this lambda has
    // to return void. A failed check ends the lambda and marks the test as failed, but the test
    // function itself goes on.
    const auto checkStacked = [&] {
        const QList<QWidget *> shown = shownRows(panel);
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown.size() < 40, qPrintable(QString::number(shown.size())));
        // The scroll value is the height at which the viewport begins on the scrolled widget, so
        // it can be compared directly with the positions of the rows there. The row is in view if
        // it ends at or below this value and starts above value plus viewport height.
        const int top = area->verticalScrollBar()->value();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QWidget *row = shown.at(i);
            // Each row gets the height its content needs at its width.
            if (row->hasHeightForWidth())
                QCOMPARE(row->height(), row->heightForWidth(row->width()));
            // In view, at least in part.
            QVERIFY(row->geometry().bottom() >= top && row->y() < top + area->viewport()->height());
            if (i > 0)
                QVERIFY2(row->y() > shown.at(i - 1)->geometry().bottom(), qPrintable(QString::number(i)));
        }
    };
    checkStacked();
    QVERIFY(!panel.rowWidgets().first()->isHidden());
    QVERIFY(panel.rowWidgets().last()->isHidden());

    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    checkStacked();
    QVERIFY(panel.rowWidgets().first()->isHidden());
    QVERIFY(!panel.rowWidgets().last()->isHidden());
    QVERIFY(panel.rowWidgets().last()->geometry().bottom() <= area->widget()->height());

    // Back at the top: the deal opened pushes the lines below it down.
    area->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    // Row 0 is the deal, so row 1 is the first line. Its position is noted before the deal opens,
    // because the two items unfolding above it must push it down.
    QWidget *firstLine = panel.rowWidgets().at(1);
    const int before = firstLine->y();
    panel.findChild<QToolButton *>(QStringLiteral("dealItemsToggle"))->click();
    QTRY_VERIFY(firstLine->y() > before);
    checkStacked();

    // A removed line: the next one takes its place.
    QWidget *second = panel.rowWidgets().at(2);
    const int firstTop = firstLine->y();
    // The line has a quantity of 1, so the decrement removes it. Its widget may be gone
    // afterwards, which is why its position was read before. The row list changes at once, while
    // the new position may need a layout pass and is waited for.
    cart.decrementItemByIndex(0);
    QCOMPARE(panel.rowWidgets().at(1), second);
    QTRY_COMPARE(second->y(), firstTop);
    checkStacked();

    // A new line at the end scrolls it into view.
    cart.addToCart(line(QStringLiteral("Last one"), 3));
    QTRY_VERIFY(!panel.rowWidgets().last()->isHidden());
    QCOMPARE(panel.rowTexts().last(), QStringLiteral("Last one|") + money(3));
    checkStacked();
}

void TestCartPanel::dineInOpensTheTableMap_data()
{
    QTest::addColumn<bool>("narrow");
    QTest::addColumn<bool>("mapBuilt");
    QTest::addColumn<QStringList>("calls");
    // On a phone the tables tab has to be shown before the map is opened, and the order of the
    // entries checks that. The wide layout opens just the map. Without a registered map even the
    // tables tab is left alone, although its handler is there.
    QTest::newRow("phone") << true << true << QStringList{"tables tab", "map narrow"};
    QTest::newRow("wide") << false << true << QStringList{"map wide"};
    QTest::newRow("no map yet") << true << false << QStringList{};
}

void TestCartPanel::dineInOpensTheTableMap()
{
    QFETCH(bool, narrow);
    QFETCH(bool, mapBuilt);
    QFETCH(QStringList, calls);
    QStringList log;
    // The handlers write into a local list by reference. The registry outlives this function, so
    // it is cleared at the end, before another test could reach handlers whose list is gone.
    nav::registry().provide<nav::Id::ShowTablesTab>([&log] { log << QStringLiteral("tables tab"); });
    if (mapBuilt) {
        nav::registry().provide<nav::Id::OpenTableMap>(
            [&log](bool n) { log << (n ? QStringLiteral("map narrow") : QStringLiteral("map wide")); });
    }
    CartProvider cart;
    CartContent panel(cart, narrow, nullptr, {});
    auto *dineIn = panel.findChild<QPushButton *>(QStringLiteral("method_2"));
    dineIn->click();
    QTRY_COMPARE(cart.selectedMethod(), std::optional(orders::OrderMethod::DineIn));
    QTRY_COMPARE(log, calls);
    // Every tap opens it, also with dine in chosen already.
    log.clear();
    // The button is looked up again, so the test does not depend on the first one having survived
    // the change of method.
    panel.findChild<QPushButton *>(QStringLiteral("method_2"))->click();
    QTRY_COMPARE(log, calls);
    nav::registry().clear();
}

// On a phone the cart page has its own scan button and takes the codes of
// a keyboard-emulating reader while it is on top.
void TestCartPanel::phoneCartTakesScannedCodes()
{
    QStringList codes;
    int scans = 0;
    nav::registry().provide<nav::Id::AddBarcodeToCart>([&codes](QWidget *, const QString &code) { codes << code; });
    nav::registry().provide<nav::Id::ScanAndAddToCart>([&scans] { ++scans; });
    QStackedWidget host;
    navigatorKey().attach(&host);
    host.resize(400, 700);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    CartProvider cart;
    CartScrollPosition scroll;
    auto *screen = new CartScreen(cart, &scroll);
    navigatorKey().pushAndRemoveAll(screen);
    QTRY_VERIFY(screen->isNarrow());
    screen->findChild<QToolButton *>(QStringLiteral("cartScanButton"))->click();
    QCOMPARE(scans, 1);

    // Imitates a reader that types the code and ends it with Return. The focus is cleared first,
    // as otherwise a focused field could take the digits or a focused button the key.
    const auto scan = [&host](const QString &code) {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QTest::keyClicks(&host, code);
        QTest::keyClick(&host, Qt::Key_Return);
    };
    scan(QStringLiteral("2000000010311"));
    QTRY_COMPARE(codes, QStringList{QStringLiteral("2000000010311")});
    // Another page on top: the cart page hears nothing.
    navigatorKey().push(new QWidget);
    scan(QStringLiteral("2000000010328"));
    // Lets pending events run before counting, so that a code delivered late to the covered page
    // would still be noticed.
    QCoreApplication::processEvents();
    QCOMPARE(codes.size(), 1);
    // Takes the cart page off the navigator while the cart and the scroll position it refers to
    // still exist. The registry is cleared for the same reason: its handlers refer to locals of
    // this test.
    navigatorKey().pushAndRemoveAll(new QWidget);
    nav::registry().clear();
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestCartPanel)
#include "tst_cart_panel.moc"
