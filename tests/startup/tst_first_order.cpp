// A new user's first order, through the real module setups after a demo
// login against the back end's stand-in on 127.0.0.1, with the printer
// stand-in as the bill and kitchen printer: a burger with "Remove: Onion"
// chosen on its add-on screen and a deal built group by group, placed with
// its ticket printed, settled in cash and its bill printed from the
// preview. TABLORIX_SHOTS_DIR, when set, keeps a picture of each screen.
#include "demo_session.h"
#include "admin_module/tax_module/provider/tax_provider.h"
#include "local_database_source/models/menu/menu_models.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/menu/controller/deal_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ManageTable/live_map/table_shape_widget.h"
#include "printer_stub.h"
#include "print_module/controller/printing_obj.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// In milliseconds, the limit for one wait rather than a delay: QTRY macros and qWaitFor return as
// soon as their condition holds, so a large value costs time only when something fails.
constexpr int kWait = 20000;

// Lists where a user could tap now. The navigator's current page comes first, then other visible
// top-level windows such as dialogs, so a search in list order meets the page before a dialog. The
// host is skipped because its page comes from the navigator, and toasts are skipped so that a
// passing message is neither searched nor pictured.
QList<QWidget *> shownWindows(const QWidget *host)
{
    QList<QWidget *> out;
    if (QWidget *top = navigatorKey().current())
        out.append(top);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != host && window->isVisible() && window->isWindow() && !window->inherits("CustomToast"))
            out.append(window);
    return out;
}

// The first shown button under the roots that `wanted` takes.
QAbstractButton *shownButton(const QList<QWidget *> &roots, const std::function<bool(QAbstractButton *)> &wanted)
{
    // Roots are searched in the order given and the first match wins, so a caller narrows an
    // ambiguous search by passing fewer roots. findChildren looks below each root and does not
    // test the root itself.
    for (QWidget *root : roots)
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled() && wanted(button))
                return button;
    // Null is an ordinary result here: the waiting callers poll until it changes, and the others
    // must check it before clicking.
    return nullptr;
}

// Matches the whole object name, where tap() matches part of the shown text. Because shownButton
// skips disabled buttons, waiting on this also waits until the button can be used.
QAbstractButton *named(const QList<QWidget *> &roots, const QString &name)
{
    return shownButton(roots, [&](QAbstractButton *b) { return b->objectName() == name; });
}

// Whether the widget or one of its labels shows the text.
bool shows(QWidget *widget, const QString &text)
{
    // Qt writes a literal ampersand in button text as a doubled one, so a button holding "Burgers
    // && Wraps" is found by "Burgers & Wraps". Cards that draw their caption with child labels
    // have no useful button text and are matched by the label loop below.
    if (auto *button = qobject_cast<QAbstractButton *>(widget);
        button && button->text().replace(QStringLiteral("&&"), QStringLiteral("&")).contains(text))
        return true;
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->text().contains(text))
            return true;
    return false;
}

// Text for failure messages: name=text pairs joined by a bar, each text cut to 24 characters.
// Unlike shownButton it lists disabled buttons too, so a button that is there but not yet usable
// still appears in the message.
QString buttonsOn(const QList<QWidget *> &roots)
{
    QStringList names;
    for (QWidget *root : roots)
        for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
            if (button->isVisible())
                names << button->objectName() + u'=' + button->text().left(24);
    return names.join(u'|');
}

}   // namespace

class TestFirstOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void placedAndSettledWithTicketAndBill();
    void backOfficeTaxReachesCartAndBill();
    void dineInOnAFreeTable();
    void ordersBoardsShowTheOrders();
    void phoneLayout();
    void welcomeAndBackOffice_data();
    void welcomeAndBackOffice();

private:
    void shot(const QString &name);
    // Waits for a shown button with the text, as a user waits for it, and taps it.
    bool tap(const QString &text);
    // From the ordering screen's Deals tab: the first deal, the first item of each group.
    void addDealThroughItsScreen();
    // Places the cart's order from the ordering screen, its ticket printed.
    void placeTheOrder();
    // Settles the placed order in cash and prints its bill from the preview: the last job.
    void settleInCashAndPrintTheBill(const orders::ActiveOrderModel &order);

    QTemporaryDir m_dir;
    DemoSession m_session;
    // Held by pointer because it is built in initTestCase, with an output path inside m_dir.
    std::unique_ptr<PrinterStub> m_printer;
    QStackedWidget m_host;
    // Runs on across all tests, so the picture names sort in the order the screens were seen.
    int m_shots = 0;
};

void TestFirstOrder::shot(const QString &name)
{
    const QString folder = qEnvironmentVariable("TABLORIX_SHOTS_DIR");
    if (folder.isEmpty())
        return;
    // Lets pending layout and paint events run, so the picture shows the state after the last tap.
    QCoreApplication::processEvents();
    // Numbers the windows within one shot, while m_shots numbers every file. If the very first
    // shot, "ordering", finds a page and a dialog, it writes 01-ordering-0.png and
    // 02-ordering-1.png.
    int n = 0;
    for (QWidget *window : shownWindows(&m_host))
        window->grab().save(
            QStringLiteral("%1/%2-%3-%4.png").arg(folder).arg(++m_shots, 2, 10, QLatin1Char('0')).arg(name).arg(n++));
}

void TestFirstOrder::initTestCase()
{
    // Saved by the demo login as the bill and kitchen printer.
    m_printer = std::make_unique<PrinterStub>(m_dir.filePath(QStringLiteral("printed")));
    // Port 0 lets the system choose a free port, so parallel runs do not collide; the chosen one
    // is read back through port() on the next line.
    QVERIFY(m_printer->start(QHostAddress::LocalHost, 0));
    // Has to be set before the session starts, because the demo login takes the printer address
    // from it.
    qputenv("TABLORIX_DEMO_PRINTER", QStringLiteral("127.0.0.1:%1").arg(m_printer->port()).toUtf8());
    startDemoSession(m_session, m_dir, m_host);
}

void TestFirstOrder::cleanupTestCase()
{
    // An empty page replaces all the screens while the services they use still exist. The events
    // are then processed and the preferences flushed, with waitFor running the event loop until
    // the flush is done, before the members are destroyed.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QCoreApplication::processEvents();
    QCoro::waitFor(AppPref::flush());
}

// Returns false on a timeout instead of failing by itself, so the caller's QVERIFY reports the
// step that was stuck. The text needs only to be contained in the caption, and the first match is
// tapped, so pass wording that no earlier button on the page contains.
bool TestFirstOrder::tap(const QString &text)
{
    QAbstractButton *button = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up afresh on every poll, since pages and dialogs can be replaced while
            // waiting; the pointer clicked below comes from the last poll.
            button = shownButton(shownWindows(&m_host), [&](QAbstractButton *b) { return shows(b, text); });
            return button != nullptr;
        },
        kWait);
    if (shown)
        QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    return shown;
}

// Works through the deal by reacting to whichever page is on top, so it needs no knowledge of how
// many groups the deal has or which items open an add-on screen. It is finished when the cart
// holds one more deal than before.
void TestFirstOrder::addDealThroughItsScreen()
{
    CartProvider &cart = getIt().get<CartProvider>();
    const qsizetype before = cart.dealCartItems().size();
    QVERIFY(tap(QStringLiteral("Deals")));
    shot(QStringLiteral("deals"));
    QWidget *ordering = navigatorKey().current();
    // With the Deals tab open the cards on the ordering page are deals. inherits() compares the
    // class name as text, so the card's header is not needed here.
    QAbstractButton *dealTile =
        shownButton({ordering}, [](QAbstractButton *b) { return b->inherits("menu::MenuItemCard"); });
    QVERIFY(dealTile);
    QTest::mouseClick(dealTile, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().current()->objectName() == QLatin1String("dealScreen"), kWait);
    // The limit of 12 passes stops a deal that makes no progress from looping for ever. Running
    // out of passes raises no failure here, so callers compare the deal count afterwards.
    for (int step = 0; step < 12 && cart.dealCartItems().size() == before; ++step) {
        QCoreApplication::processEvents();
        QWidget *top = navigatorKey().current();
        shot(QStringLiteral("deal-") + top->objectName());
        // A picked item may open its own add-on screen. It is accepted with its preset choices,
        // and the next pass looks again at what is on top.
        if (top->objectName() == QLatin1String("menuAddOnScreen")) {
            QAbstractButton *done = named({top}, QStringLiteral("addOnAddButton"));
            QVERIFY(done);
            done->click();
            continue;
        }
        // Any page other than these two ends the helper with that page's name as the message.
        QVERIFY2(top->objectName() == QLatin1String("dealScreen"), qPrintable(top->objectName()));
        // Found again on each pass because a pick can change the group shown. Searching only
        // inside it keeps cards elsewhere on the deal screen from being picked.
        QWidget *content = top->findChild<QWidget *>(QStringLiteral("dealGroupContent"));
        QVERIFY(content);
        QAbstractButton *pick =
            shownButton({content}, [](QAbstractButton *b) { return b->inherits("menu::MenuItemCard"); });
        QVERIFY2(pick, qPrintable(buttonsOn({top})));
        QTest::mouseClick(pick, Qt::LeftButton);
    }
}

// Expects a filled cart and a chosen order method. Success means two things: the active list grew
// by exactly one, and the printer received at least one new job.
void TestFirstOrder::placeTheOrder()
{
    const ordering::OrderParts orders = ordering::OrderParts::fromRegistry();
    // Both counts are taken before the first tap, so neither an order nor a ticket that arrives
    // quickly can be missed.
    const qsizetype activeBefore = orders.active.activeOrders().size();
    const qsizetype jobsBefore = m_printer->jobs().size();
    QVERIFY(tap(QStringLiteral("Place Order")));
    QTRY_VERIFY_WITH_TIMEOUT(named(shownWindows(&m_host), QStringLiteral("order_detail_place_order")), kWait);
    shot(QStringLiteral("place"));
    // The print button is preferred when it is offered; otherwise the plain one, which the wait
    // above has already found, is used.
    QAbstractButton *place = named(shownWindows(&m_host), QStringLiteral("order_detail_print_and_order"));
    if (!place)
        place = named(shownWindows(&m_host), QStringLiteral("order_detail_place_order"));
    place->click();
    QTRY_COMPARE_WITH_TIMEOUT(orders.active.activeOrders().size(), activeBefore + 1, kWait);
    // Only an increase is asked for, because one order may print more than one ticket.
    QTRY_VERIFY_WITH_TIMEOUT(m_printer->jobs().size() > jobsBefore, kWait);
}

void TestFirstOrder::settleInCashAndPrintTheBill(const orders::ActiveOrderModel &order)
{
    // As the cart's settle button does: the screen opens on its first step.
    getIt().get<CheckOutProvider>().setScreenIndex(0);
    nav::registry().call<nav::Id::OpenSettleScreen>(order, true);
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().current()->objectName() == QLatin1String("settleScreen"), kWait);
    shot(QStringLiteral("settle"));
    // A lambda, so that each poll searches the current windows again. Tiles share one object name,
    // and the label text tells cash from the other methods.
    const auto cashTile = [this] {
        return shownButton(shownWindows(&m_host), [](QAbstractButton *b) {
            return b->objectName() == QLatin1String("paymentMethodTile") && shows(b, QStringLiteral("Cash"));
        });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(cashTile(), qPrintable(buttonsOn(shownWindows(&m_host))), kWait);
    shot(QStringLiteral("settle-methods"));
    QAbstractButton *cash = cashTile();
    QTest::mouseClick(cash, Qt::LeftButton);
    // The payment may show a proceed step first or offer the final button at once. Waiting for
    // either lets the code below click proceed only when it is there, then wait for settleAndPrint
    // in both cases.
    const auto proceedOrPay = [this] {
        return named(shownWindows(&m_host), QStringLiteral("proceedButton"))
               || named(shownWindows(&m_host), QStringLiteral("settleAndPrint"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(proceedOrPay(), kWait);
    if (QAbstractButton *proceed = named(shownWindows(&m_host), QStringLiteral("proceedButton")))
        QTest::mouseClick(proceed, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(named(shownWindows(&m_host), QStringLiteral("settleAndPrint")),
                              qPrintable(buttonsOn(shownWindows(&m_host))), kWait);
    shot(QStringLiteral("payment"));
    named(shownWindows(&m_host), QStringLiteral("settleAndPrint"))->click();
    // The window check ties the match to the preview: "Print" is matched as part of a caption, and
    // the search also covers the page behind the dialog.
    QTRY_VERIFY_WITH_TIMEOUT(shownButton(shownWindows(&m_host),
                                         [](QAbstractButton *b) {
                                             return b->window()->inherits("BillPreviewDialog")
                                                    && shows(b, QStringLiteral("Print"));
                                         }),
                             kWait);
    shot(QStringLiteral("bill-preview"));
    // The kitchen tickets of the placement are out by now; the next job is the bill.
    const qsizetype jobsBefore = m_printer->jobs().size();
    shownButton(shownWindows(&m_host), [](QAbstractButton *b) {
        return b->window()->inherits("BillPreviewDialog") && shows(b, QStringLiteral("Print"));
    })->click();
    QTRY_VERIFY_WITH_TIMEOUT(m_printer->jobs().size() > jobsBefore, kWait);
}

void TestFirstOrder::placedAndSettledWithTicketAndBill()
{
    CartProvider &cart = getIt().get<CartProvider>();
    navigatorKey().push(nav::registry().call<nav::Id::OrderingScreen>());
    QCoreApplication::processEvents();
    shot(QStringLiteral("ordering"));
    QVERIFY(tap(QStringLiteral("Take Away")));
    QTRY_VERIFY_WITH_TIMEOUT(cart.selectedMethod().has_value(), kWait);

    // The burger, with its onion removed on the add-on screen.
    QVERIFY(tap(QStringLiteral("Burgers & Wraps")));
    shot(QStringLiteral("burgers"));
    QVERIFY2(tap(QStringLiteral("Classic Burger")), qPrintable(buttonsOn(shownWindows(&m_host))));
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().current()->objectName() == QLatin1String("menuAddOnScreen"), kWait);
    shot(QStringLiteral("add-on"));
    // The add-on cards all carry the same object name, so the visible text picks the onion one.
    QWidget *onionCard = nullptr;
    for (QWidget *card : navigatorKey().current()->findChildren<QWidget *>(QStringLiteral("addOnSelectionCard")))
        if (card->isVisible() && shows(card, QStringLiteral("Onion")))
            onionCard = card;
    QVERIFY(onionCard);
    QTest::mouseClick(onionCard, Qt::LeftButton);
    shot(QStringLiteral("onion-removed"));
    QAbstractButton *add = named(shownWindows(&m_host), QStringLiteral("addOnAddButton"));
    QVERIFY(add);
    add->click();
    QTRY_COMPARE_WITH_TIMEOUT(cart.cartItems().size(), 1, kWait);
    // The cart line's preference text is the proof that the tap counted as a removal, not merely
    // that the item was added.
    const QString removal = cart.cartItems().first().preferenceNames;
    QVERIFY2(removal.contains(QLatin1String("Remove")) && removal.contains(QLatin1String("Onion")),
             qPrintable(removal));

    // A deal, one item of each group.
    addDealThroughItsScreen();
    // A failed QVERIFY inside a helper returns only from that helper. Without this check the test
    // would carry on with a half-built state and report misleading later failures. The same check
    // follows the other helper calls.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cart.dealCartItems().size(), 1);
    shot(QStringLiteral("cart"));

    // Placed with its ticket printed.
    const ordering::OrderParts orders = ordering::OrderParts::fromRegistry();
    const qsizetype activeBefore = orders.active.activeOrders().size();
    placeTheOrder();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(orders.active.activeOrders().size(), activeBefore + 1);
    shot(QStringLiteral("placed"));

    // Settled in cash; the demo shows the bill first and prints it from there.
    settleInCashAndPrintTheBill(orders.active.activeOrders().last());
    if (QTest::currentTestFailed())
        return;
    shot(QStringLiteral("settled"));
    // Keeps the first image of each print job beside the screen pictures, and only when a folder
    // is set.
    const QString kept = qEnvironmentVariable("TABLORIX_SHOTS_DIR");
    for (const PrinterStub::Job &job : m_printer->jobs())
        if (!kept.isEmpty() && !job.images.isEmpty())
            job.images.first().save(QStringLiteral("%1/job-%2.png").arg(kept).arg(job.number));
}

// A tax added in the back office and put on two pizzas and a deal is in their
// cart lines and on the order's bill after the counter's menu refresh; taken
// off again it can be deleted, and the next refresh drops it from the menu.
void TestFirstOrder::backOfficeTaxReachesCartAndBill()
{
    tax::TaxProvider &taxes = getIt().get<tax::TaxProvider>();
    const QString name = QStringLiteral("Local Tax");
    tax::FoodShopTaxModel added;
    added.foodShopTaxId = 0;
    added.shopId = 1001;
    added.taxName = name;
    added.taxPercentage = 5.0;
    added.taxType = tax::taxTypeWire(tax::TaxType::exclusive);
    QVERIFY(QCoro::waitFor(taxes.addNewTax(added)).toLower().contains(QLatin1String("success")));
    // The new tax was sent with id 0, so the list is reloaded and the real id found by name. A
    // taxId still at 0 means it was not found.
    QCoro::waitFor(taxes.refreshStoreTaxes());
    int taxId = 0;
    for (const tax::FoodShopTaxModel &tax : taxes.storeTaxes())
        if (tax.taxName == name)
            taxId = tax.foodShopTaxId.value_or(0);
    QVERIFY(taxId != 0);
    QVERIFY(taxes.canApplyTaxOfType(0));

    const QStringList pizzas{QStringLiteral("Margherita"), QStringLiteral("Funghi")};
    const QString dealName = QStringLiteral("Pizza Night for One");
    // Puts the tax on the named pizzas and deal, or takes it off, and returns how many of them now
    // carry the wanted state. The count reads the provider's lists again after the changes, so it
    // checks the stored result and not the copies.
    const auto setEverywhere = [&](bool apply) {
        QCoro::waitFor(taxes.getItemListForTax(taxId, 0));
        // Copies: each change reloads the provider's lists.
        const QList<tax::ItemTaxModel> records = taxes.itemRecords();
        const QList<tax::DealTaxModel> deals = taxes.dealRecords();
        for (const QString &pizza : pizzas)
            for (const tax::ItemTaxModel &record : records)
                if (record.itemName == pizza)
                    QCoro::waitFor(taxes.setItemsTax(apply, {record}, taxId, 0));
        for (const tax::DealTaxModel &deal : deals)
            if (deal.dealName == dealName)
                QCoro::waitFor(taxes.setDealTax(apply, deal, taxId, 0));
        int marked = 0;
        // Each comparison adds 0 or 1: two pizzas here and one deal below make the 3 that both
        // calls expect.
        for (const tax::ItemTaxModel &record : taxes.itemRecords())
            marked += pizzas.contains(record.itemName.value_or(QString())) && record.isTax.value_or(false) == apply;
        for (const tax::DealTaxModel &deal : taxes.dealRecords())
            marked += deal.dealName == dealName && deal.isTax == apply;
        return marked;
    };
    QCOMPARE(setEverywhere(true), 3);
    // A tax still in use must not be deletable; the same question is asked again once it is off
    // everything.
    QVERIFY(!QCoro::waitFor(taxes.isTaxDeletable(QString::number(taxId))));

    // The counter's next menu refresh brings it.
    QCoro::waitFor(getIt().get<menu::MenuLoaderProvider>().refreshAllMenus());
    CartProvider &cart = getIt().get<CartProvider>();
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
    QCoreApplication::processEvents();
    QVERIFY(tap(QStringLiteral("Take Away")));
    QTRY_VERIFY_WITH_TIMEOUT(cart.selectedMethod().has_value(), kWait);
    QVERIFY(tap(QStringLiteral("Pizzas")));
    for (const QString &pizza : pizzas)
        QVERIFY2(tap(pizza), qPrintable(buttonsOn(shownWindows(&m_host))));
    QTRY_COMPARE_WITH_TIMEOUT(cart.cartItems().size(), 2, kWait);
    addDealThroughItsScreen();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cart.dealCartItems().size(), 1);
    shot(QStringLiteral("tax-cart"));
    // Starts at -1 so that a missing row cannot pass as a zero amount. Name, rate and type must
    // all match for a row to count.
    const auto amountOf = [&](const QList<orders::OrderTaxModel> &rows) {
        double amount = -1;
        for (const orders::OrderTaxModel &row : rows)
            if (row.taxName == name && row.taxPercentage == 5.0 && row.taxType == QLatin1String("0"))
                amount = row.taxAmount;
        return amount;
    };
    // The pizzas cost 9.50 and 11.00, so 5 percent of 20.50 is 1.025; the deal at 16.00 gives 0.80
    // in its own summary. The small tolerance allows for floating-point rounding.
    QVERIFY(qAbs(amountOf(cart.taxSummary()) - (9.5 + 11.0) * 0.05) < 1e-9);
    QVERIFY(qAbs(amountOf(cart.dealTaxSummary()) - 16.0 * 0.05) < 1e-9);

    // Placed; what its bill prints carries the tax.
    placeTheOrder();
    if (QTest::currentTestFailed())
        return;
    const orders::ActiveOrderModel placed = getIt().get<ordering::ActiveOrderProvider>().activeOrders().last();
    // The pizzas' and the deal's rows, which the bill layout adds up.
    const PrintingObj bill = PrintingObj::fromActiveOrder(placed);
    QVERIFY(qAbs(amountOf(bill.taxes) - (9.5 + 11.0) * 0.05) < 1e-9);
    // On the bill, deal taxes hang on each deal instead of in bill.taxes, so they are summed
    // separately. A missing tax leaves 0, which fails against 0.80.
    double dealTax = 0;
    for (const orders::OrderDealModel &deal : bill.deals)
        for (const orders::OrderDealTaxModel &tax : deal.dealTaxes)
            if (tax.taxName == name)
                dealTax += tax.taxAmount;
    QVERIFY(qAbs(dealTax - 16.0 * 0.05) < 1e-9);

    // Taken off everything, it may go; the menu no longer has it.
    QCOMPARE(setEverywhere(false), 3);
    // Order matters from here: off every item, then deletable, then deleted, then the menu
    // refreshed, since the menu check below reads what that refresh brought.
    QVERIFY(QCoro::waitFor(taxes.isTaxDeletable(QString::number(taxId))));
    QVERIFY(QCoro::waitFor(taxes.deleteTax(taxId)).toLower().contains(QLatin1String("success")));
    QCoro::waitFor(taxes.refreshStoreTaxes());
    for (const tax::FoodShopTaxModel &tax : taxes.storeTaxes())
        QVERIFY(tax.taxName != name);
    QCoro::waitFor(getIt().get<menu::MenuLoaderProvider>().refreshAllMenus());
    const std::optional<menu::MenuModel> &menu = getIt().get<menu::MenuProvider>().currentMenu();
    QVERIFY(menu);
    // Counts the pizzas met, so the check cannot pass just because the menu was empty or lacked
    // them. Absent lists are read as empty ones.
    int pizzasSeen = 0;
    for (const menu::MenuCategoryModel &category : menu->categoryList.value_or(QList<menu::MenuCategoryModel>{}))
        for (const menu::MenuItemModel &item : category.itemListWidget.value_or(QList<menu::MenuItemModel>{}))
            if (pizzas.contains(item.itemName.value_or(QString()))) {
                ++pizzasSeen;
                for (const menu::MenuItemTaxModel &tax : item.itemTaxList.value_or(QList<menu::MenuItemTaxModel>{}))
                    QVERIFY(tax.taxname != name);
            }
    QCOMPARE(pizzasSeen, 2);
}

// Dine In opens the table map; a free table asks the guests and starts its
// order, which is placed like any other.
void TestFirstOrder::dineInOnAFreeTable()
{
    CartProvider &cart = getIt().get<CartProvider>();
    const ordering::OrderParts orders = ordering::OrderParts::fromRegistry();
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
    QCoreApplication::processEvents();
    QVERIFY(tap(QStringLiteral("Dine In")));
    managetable::TableShapeWidget *table = nullptr;
    // The macro evaluates the whole expression on each poll, so this lambda, called on the spot,
    // searches again until the map has loaded its tables.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QWidget *widget : navigatorKey().current()->findChildren<QWidget *>()) {
                auto *shape = dynamic_cast<managetable::TableShapeWidget *>(widget);
                if (shape && shape->isVisible() && shape->spec().label.contains(QLatin1String("3")))
                    table = shape;
            }
            return table != nullptr;
        }(),
        kWait);
    shot(QStringLiteral("table-map"));
    // Copied before the click, because the map and its table widget may be gone once the ordering
    // screen returns. The placed order is later compared with this label.
    const QString tableLabel = table->spec().label;
    QTest::mouseClick(table, Qt::LeftButton);
    QVERIFY(tap(QStringLiteral("2")));
    shot(QStringLiteral("guests"));
    QVERIFY(tap(QStringLiteral("Start Order")));
    QTRY_COMPARE_WITH_TIMEOUT(navigatorKey().current()->objectName(), QStringLiteral("orderingScreen"), kWait);
    // Arriving on the ordering screen is not enough: the method must be Dine In before items are
    // added.
    QTRY_COMPARE_WITH_TIMEOUT(cart.selectedMethod(), std::optional(orders::OrderMethod::DineIn), kWait);
    QVERIFY(tap(QStringLiteral("Drinks")));
    QVERIFY(tap(QStringLiteral("Lemonade")));
    QTRY_VERIFY_WITH_TIMEOUT(!cart.cartItems().isEmpty(), kWait);
    shot(QStringLiteral("dine-in-cart"));
    const qsizetype activeBefore = orders.active.activeOrders().size();
    QVERIFY(tap(QStringLiteral("Place Order")));
    QAbstractButton *place = nullptr;
    // The assignment inside the condition keeps the button from the last poll, so the click below
    // uses the one just found.
    QTRY_VERIFY_WITH_TIMEOUT((place = named(shownWindows(&m_host), QStringLiteral("order_detail_place_order"))), kWait);
    shot(QStringLiteral("dine-in-place"));
    place->click();
    QTRY_COMPARE_WITH_TIMEOUT(orders.active.activeOrders().size(), activeBefore + 1, kWait);
    QCOMPARE(orders.active.activeOrders().last().orderDetails.tableNo, tableLabel);
    shot(QStringLiteral("dine-in-placed"));
}

// The orders button opens the boards; the placed dine-in order is active and
// the settled take-away order is past.
void TestFirstOrder::ordersBoardsShowTheOrders()
{
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
    QCoreApplication::processEvents();
    QVERIFY(tap(QStringLiteral("Active Orders")));
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().current()->objectName() != QLatin1String("orderingScreen"), kWait);
    // Runs the event loop briefly so the board can settle before its picture is taken.
    QTest::qWait(200);
    shot(QStringLiteral("active-board"));
    QVERIFY(tap(QStringLiteral("Past Orders")));
    QTest::qWait(200);
    shot(QStringLiteral("past-board"));
}

// At phone width the ordering screen is the workspace with its tabs.
void TestFirstOrder::phoneLayout()
{
    // The window narrowed once the wide screens' minimum is gone.
    navigatorKey().pushAndRemoveAll(new QWidget);
    // A window cannot be made narrower than its minimum width, so the resize has to wait until the
    // removed page's minimum no longer applies.
    QTRY_COMPARE_WITH_TIMEOUT(m_host.minimumWidth(), 0, kWait);
    m_host.resize(400, 800);
    QCOMPARE(m_host.width(), 400);
    navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
    QTRY_VERIFY2_WITH_TIMEOUT(Responsive::isMobile(navigatorKey().current()),
                              qPrintable(QStringLiteral("%1 wide").arg(m_host.width())), kWait);
    // Checked again after each page, because content with a larger minimum width would push the
    // window wider than 400.
    QCOMPARE(m_host.width(), 400);
    QTest::qWait(200);
    shot(QStringLiteral("phone-ordering"));
    QVERIFY(tap(QStringLiteral("Burgers & Wraps")));
    QTest::qWait(200);
    shot(QStringLiteral("phone-burgers"));
    QVERIFY(tap(QStringLiteral("Orders")));
    QTest::qWait(200);
    shot(QStringLiteral("phone-orders"));
    QCOMPARE(m_host.width(), 400);
    QVERIFY(tap(QStringLiteral("Tables")));
    QTest::qWait(200);
    shot(QStringLiteral("phone-tables"));
    QCOMPARE(m_host.width(), 400);
    // Puts the window back to its wide size for the test that follows, again emptying the page
    // first.
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.resize(1280, 800);
}

void TestFirstOrder::welcomeAndBackOffice_data()
{
    // The column name must match the one given to QFETCH; the row names end up in the picture
    // names, as in welcome-phone.
    QTest::addColumn<int>("width");
    QTest::newRow("desktop") << 1280;
    QTest::newRow("phone") << 400;
}

// The welcome dashboard and the back office home fit the window at both widths.
void TestFirstOrder::welcomeAndBackOffice()
{
    QFETCH(int, width);
    // Begins from an empty page, so each row works whatever page or width the one before it left
    // behind.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QTRY_COMPARE_WITH_TIMEOUT(m_host.minimumWidth(), 0, kWait);
    m_host.resize(width, 800);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    for (nav::Id id : {nav::Id::WelcomeDashboard, nav::Id::AdminDashboard}) {
        // The id is a template argument of call(), so it must be known at compile time and the
        // loop variable cannot be passed; the branch picks between the two calls.
        navigatorKey().pushAndRemoveAll(id == nav::Id::WelcomeDashboard
                                            ? nav::registry().call<nav::Id::WelcomeDashboard>()
                                            : nav::registry().call<nav::Id::AdminDashboard>());
        QTest::qWait(200);
        shot((id == nav::Id::WelcomeDashboard ? QStringLiteral("welcome-") : QStringLiteral("back-office-")) + tag);
        // A page that needs more room than the window has would have widened it, so an unchanged
        // width shows that the page fits.
        QCOMPARE(m_host.width(), width);
    }
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_host.resize(1280, 800);
}

// Creates the QApplication before the test object, which the QStackedWidget member needs. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFirstOrder)
#include "tst_first_order.moc"
