// The settle screen and its parts driven by clicks: the tendered keypad and
// change, the bill footer and line merging, the method tiles and the credit
// card, Proceed's endings, the order complete dialog and the split by persons.

#include "checkout_fixture.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "core/di/service_registry.h"
#include "ordering_module/checkout/view/screens/settle_screen.h"
#include "ordering_module/checkout/view/settle_view_entries.h"
#include "ordering_module/checkout/view/widgets/address_fields_form.h"
#include "shared/controls/busy_button.h"
#include "ordering_module/checkout/view/widgets/credit_account_summary_card.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "ordering_module/checkout/view/widgets/order_complete_dialog.h"
#include "ordering_module/checkout/view/widgets/payment_method_widget.h"
#include "ordering_module/checkout/view/widgets/settle_footer_widget.h"
#include "ordering_module/checkout/view/widgets/settle_form_fields.h"
#include "ordering_module/checkout/view/widgets/settle_interactive_panel.h"
#include "ordering_module/checkout/view/widgets/settle_item_list_widget.h"
#include "ordering_module/checkout/view/widgets/settle_payment_widget.h"
#include "ordering_module/checkout/view/widgets/split_payment_button.h"
#include "ordering_module/split_bill/controller/split_bill_provider.h"
#include "ordering_module/split_bill/view/split_bill_screen.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/printing_obj.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"
#include "support/manual_timers.h"
#include "core/geocoding/geocoding_service.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;

namespace {

// Derives from the real provider, so widgets can watch its printing state, but replaces the two
// print jobs with entries in a list.
class RecordingPrinter final : public PrinterProvider {
public:
    QStringList jobs;
    // Notes whether the bill was printed as settled. The callback parameter is left unnamed and is
    // not called.
    QCoro::Task<> printBillNew(QString orderId, PrintingObj, bool settled, std::function<void()>) override
    {
        jobs << QStringLiteral("bill ") + orderId + (settled ? QStringLiteral(" settled") : QString());
        co_return;
    }
    // The item count goes into the entry because it tells whether the data held the lines of both
    // tickets or of the current one alone.
    QCoro::Task<> printKotNew(QString kotId, PrintingObj data, bool) override
    {
        jobs << QStringLiteral("kot ") + kotId + QStringLiteral(" items %1").arg(data.items.size());
        co_return;
    }
};

// The tax amount is passed in and not worked out from the 5 percent, so a test can pick amounts
// whose sum is easy to follow.
orders::OrderDealModel deal(qint64 id, qint64 qty, double subTotal, double taxAmount, const char *taxType = "0")
{
    orders::OrderDealModel d;
    d.orderDealId = id;
    d.orderDealName = QStringLiteral("Deal %1").arg(id);
    d.orderDealQty = qty;
    d.subTotal = subTotal;
    orders::OrderDealTaxModel tax;
    tax.taxName = QStringLiteral("VAT");
    tax.taxType = QString::fromLatin1(taxType);
    tax.taxPercentage = 5;
    tax.taxAmount = taxAmount;
    d.dealTaxes = {tax};
    return d;
}

// A placed dine-in order of two tickets.
orders::ActiveOrderModel placedOrder(double total)
{
    // The first ticket holds one line and the second another, so a print of the whole order has 2
    // items and a print of one ticket has 1.
    orders::ActiveOrderModel order = draft({line(1, 50, 2)}, total, orders::OrderMethod::DineIn);
    order.orderId = QStringLiteral("T3-042");
    // The order's own ticket id names the newer ticket, K-8, which makes that one the current
    // ticket.
    order.kotId = QStringLiteral("K-8");
    order.kotList[0].kotId = QStringLiteral("K-7");
    orders::OrderKotModel second;
    second.kotId = QStringLiteral("K-8");
    second.itemList = {line(2, 5, 1)};
    order.kotList << second;
    return order;
}

}   // namespace

// The widgets run for real against the fake server. Screens go onto the navigator's stack and the
// hooks write to m_hookCalls, so a test clicks, then reads what the screen asked for.
class TestSettleScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keypad_data();
    void keypad();
    void tenderedAndChange();
    void exactPaymentOfAnUnroundedTotal();
    void footerLines_data();
    void footerLines();
    void linesMergeAcrossTickets();
    void methodTiles();
    void creditCardRows();
    void proceedEndings();
    void proceedNamesTheGuest();
    void addressFormAndSearch();
    void lateAddressSuggestionsLoseToTheNewer();
    void orderCompletePrints();
    void automaticPrintOrder_data();
    void automaticPrintOrder();
    void splitByThreePersons();

private:
    // Opens the screen as the application would, on the navigator, but with hooks that only
    // record.
    SettleScreen *openSettle(const orders::ActiveOrderModel &order, bool placed);

    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<CheckoutFixture> m_f;
    // Holds a pointer to the fixture's client, and the offers below hold one to this repository.
    // They are therefore built in this order and released in the reverse one.
    std::unique_ptr<CustomerOfferRepository> m_offerRepository;
    std::unique_ptr<CustomerOfferProvider> m_offers;
    // Shared by the hooks of each screen a test opens, so a test with two screens clears it in
    // between.
    QStringList m_hookCalls;
    QStackedWidget m_window;
};

void TestSettleScreens::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.resize(1200, 800);
    m_window.show();
    CustomToast::setHost(&m_window);
    // The navigator needs its stack before init() pushes the first page.
    navigatorKey().attach(&m_window);
}

void TestSettleScreens::init()
{
    m_prefs = checkouttest::settlementPrefs();
    checkouttest::replyToSettlement(m_server);
    m_f = std::make_unique<CheckoutFixture>(m_server.baseUrl());
    // Built after the fixture, because it takes the address of the client inside it.
    m_offerRepository = std::make_unique<CustomerOfferRepository>(&m_f->life.client);
    m_offers = std::make_unique<CustomerOfferProvider>(m_offerRepository.get());
    // The methods are written straight into the local box, where getPaymentMethods() finds them in
    // the tests that call it.
    QVERIFY(m_f->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(1, ordertest::paymentMethod(1, "Cash")));
    // The odd capitals are deliberate: the card section must open for this method whatever the
    // case of "card" in its name.
    QVERIFY(m_f->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(2, ordertest::paymentMethod(2, "Debit CARD")));
    m_hookCalls.clear();
    // An empty page takes the place of whatever was on the stack, so each test starts without an
    // older screen.
    navigatorKey().pushAndRemoveAll(new QWidget);
}

void TestSettleScreens::cleanup()
{
    // Order matters here: the screens hold references to the offers and the fixture, so they have
    // to go before those do.
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Removed screens may be waiting for deferred deletion. This carries it out now and not at
    // some later turn of the event loop, when their providers would be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_offers.reset();
    m_offerRepository.reset();
    m_f.reset();
    CustomToast::closeAll();
}

SettleScreen *TestSettleScreens::openSettle(const orders::ActiveOrderModel &order, bool placed)
{
    CheckoutFixture &f = *m_f;
    // The services carry references to the fixture's objects, so the screen must not outlive the
    // fixture. cleanup() sees to that.
    SettleScreen::Services services{f.life.cart, f.life.orders, f.checkout, *m_offers};
    services.network = &f.life.network;
    services.hooks.openOrderingScreen = [this] { m_hookCalls << "ordering screen"; };
    services.hooks.showOrderComplete = [this](const orders::ActiveOrderModel &o) {
        m_hookCalls << "complete " + o.orderId;
    };
    services.hooks.splitMergedGroup = [this](const QString &t) { m_hookCalls << "split " + t; };
    // With automatic printing off, a settlement ends in showOrderComplete, so no print hook is
    // needed.
    services.hooks.automaticPrinting = [] { return false; };
    // Only records the request. The screen stays on the stack until the navigator is emptied.
    services.close = [this](QWidget *) { m_hookCalls << "closed"; };
    auto *screen = new SettleScreen(std::move(services), order, placed, nullptr);
    navigatorKey().push(screen);
    // Gives work queued by the new screen a turn before the test looks at its widgets.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    return screen;
}

void TestSettleScreens::keypad_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("text");

    // A pre-filled total counts as selected: the first digit starts a new amount, so "100.00" and
    // 5 give "5", not "100.005".
    QTest::newRow("first digit replaces the pre-filled total") << "100.00" << true << QStringList{"5"} << "5";
    // Backspace is the exception: it shortens the pre-filled text by one character and does not
    // clear it.
    QTest::newRow("first backspace edits it") << "100.00" << true << QStringList{"back"} << "100.0";
    // A leading zero is put in, so the text stays a readable number.
    QTest::newRow("point on empty") << "" << false << QStringList{"."} << "0.";
    // The second point is dropped but the 2 after it is kept, which turns 1.5 into 1.52.
    QTest::newRow("second point ignored") << "1.5" << false << QStringList{".", "2"} << "1.52";
    QTest::newRow("backspace on empty") << "" << false << QStringList{"back"} << "";
    // Only the first key replaces. The text goes from 100.00 to 1, then 12, then 120.
    QTest::newRow("replace then append") << "100.00" << true << QStringList{"1", "2", "0"} << "120";
}

void TestSettleScreens::keypad()
{
    QFETCH(QString, start);
    QFETCH(bool, replace);
    QFETCH(QStringList, keys);
    // The keypad is a plain value and press() hands back the next state, so it can be tested
    // without a widget.
    TenderedKeypad pad{start, replace};
    for (const QString &key : keys)
        pad = pad.press(key);
    QTEST(pad.text, "text");
    // The flag is used up by the first key, whichever it is. That includes a backspace and a point
    // that had no effect.
    QVERIFY(!pad.replaceOnNextKey);
}

void TestSettleScreens::tenderedAndChange()
{
    // Goes through the states of the amount for a bill of 100: pre-filled, too little, empty and
    // too much, first with the keypad and then with the keyboard.
    CheckoutFixture &f = *m_f;
    f.checkout.initOrder(draft({line(1, 50, 2)}, 100));
    RecordingPrinter printer;
    // Declared before the widget, whose callback refers to it.
    QList<double> settled;
    SettlePaymentWidget pay(f.checkout, f.life.orders, &printer,
                            [&settled](auto, double tendered) { settled << tendered; });
    QCOMPARE(pay.tenderedField()->text(), QStringLiteral("100.00"));
    QCOMPARE(f.checkout.changeAmount(), 0.0);
    QVERIFY(pay.settleButton()->isEnabled());

    // The pre-filled 100.00 is replaced by 5, so the change is 5 - 100 = -95 and settling is
    // blocked.
    pay.pressKey(QStringLiteral("5"));
    QCOMPARE(f.checkout.changeAmount(), -95.0);
    QVERIFY(!pay.insufficientLine()->isHidden());
    QVERIFY(!pay.settleButton()->isEnabled());

    pay.pressKey(QStringLiteral("back"));   // empty: the exact total
    QCOMPARE(pay.tenderedField()->text(), QString());
    QCOMPARE(f.checkout.changeAmount(), 0.0);
    QVERIFY(pay.settleButton()->isEnabled());

    for (const char *key : {"1", "2", "0"})
        pay.pressKey(QString::fromLatin1(key));
    // 120 - 100 = 20 to give back. The callback then gets the 120 tendered, not the 100 due.
    QCOMPARE(f.checkout.changeAmount(), 20.0);
    QVERIFY(pay.insufficientLine()->isHidden());
    QTest::mouseClick(pay.settleButton(), Qt::LeftButton);
    QCOMPARE(settled, QList<double>{120.0});

    // The counter's keyboard types as the keypad does; Enter settles.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pay.tenderedField(), Qt::Key_Backspace);
    // Three backspaces have removed "120" one character at a time. The field must be empty, or the
    // next amount would be appended to what is left.
    QCOMPARE(pay.tenderedField()->text(), QString());
    QTest::keyClicks(pay.tenderedField(), QStringLiteral("150.5"));
    QCOMPARE(pay.tenderedField()->text(), QStringLiteral("150.5"));
    QTest::keyClick(pay.tenderedField(), Qt::Key_Backspace);
    QCOMPARE(pay.tenderedField()->text(), QStringLiteral("150."));
    // A trailing point does not stand in the way: "150." is settled as 150.
    QTest::keyClick(pay.tenderedField(), Qt::Key_Return);
    QCOMPARE(settled, (QList<double>{120.0, 150.0}));

    // A print anywhere makes the button busy.
    printer.setBillPrinting(true);
    QVERIFY(pay.settleButton()->isBusy());
    QVERIFY(!pay.settleButton()->isEnabled());
}

// Taxes leave totals with a third decimal; the pre-filled amount is the
// total as shown, and paying it gives no change.
void TestSettleScreens::exactPaymentOfAnUnroundedTotal()
{
    CheckoutFixture &f = *m_f;
    // Shown with two decimals, 41.245 becomes 41.25. Measured against the raw total, paying that
    // would leave a change of 0.005.
    f.checkout.initOrder(draft({line(1, 41.245, 1)}, 41.245));
    RecordingPrinter printer;
    SettlePaymentWidget pay(f.checkout, f.life.orders, &printer, [](auto, double) {});
    QCOMPARE(pay.tenderedField()->text(), QStringLiteral("41.25"));
    QCOMPARE(f.checkout.changeAmount(), 0.0);
    QVERIFY(pay.settleButton()->isEnabled());
}

void TestSettleScreens::footerLines_data()
{
    QTest::addColumn<bool>("roundOff");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("discount");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("expected");

    // Rounding to whole units lifts 99.97 by 0.03 to 100. The total before rounding gets its own
    // line, and a discount of 0 gets none.
    QTest::newRow("round-off up") << true << 99.97 << 0.0
                                  << QStringList{"Sub Total", "VAT", "Total", "Round Off", "Grand Total "}
                                  << QList<double>{90.0, 3.0, 99.97, 0.03, 100.0};
    // Without round-off the Total and Round Off lines are left out, since they would add nothing
    // to the grand total.
    QTest::newRow("round-off off: grand total only, discount shown")
        << false << 99.97 << 5.0 << QStringList{"Sub Total", "VAT", "Discount", "Grand Total "}
        << QList<double>{90.0, 3.0, 5.0, 99.97};
    // With a total of 0 the grand total is left out too, and only the subtotal and the tax remain.
    QTest::newRow("nothing due") << false << 0.0 << 0.0 << QStringList{"Sub Total", "VAT"} << QList<double>{90.0, 3.0};
}

void TestSettleScreens::footerLines()
{
    QFETCH(bool, roundOff);
    QFETCH(double, total);
    QFETCH(double, discount);
    // The footer functions take no rounding arguments, so the preferences have to be set before
    // they are called.
    QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(roundOff)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±"))));
    orders::ActiveOrderModel order = draft({line(1, 90)}, total);
    // Set by hand, so the subtotal line shows this stored 90.
    order.orderDetails.subtotalAmount = 90;
    order.orderDetails.discountedAmount = discount;
    // The same deal tax on two tickets is one line.
    order.kotList[0].deals = {deal(4, 1, 10, 1)};
    orders::OrderKotModel second;
    // The tax of deal 4 is 1 on the first ticket and 2 on this one, which makes a single VAT line
    // of 3.
    second.deals = {deal(4, 2, 20, 2)};
    order.kotList << second;
    const QList<orders::OrderTaxModel> dealTaxes = SettleFooterWidget::calculateDealTaxes(order);
    QCOMPARE(dealTaxes.size(), 1);
    QStringList labels;
    QList<double> amounts;
    for (const SettleFooterLine &l : SettleFooterWidget::footerLines(order, dealTaxes, QStringLiteral("Service"))) {
        // The label may go on after the tax name. Only its beginning is compared, so the data rows
        // need not repeat the rest.
        labels << (l.label.startsWith(QLatin1String("VAT")) ? QStringLiteral("VAT") : l.label);
        amounts << l.amount;
    }
    QTEST(labels, "labels");
    QFETCH(QList<double>, expected);
    // Checked before the loop, which reads both lists by the same index.
    QCOMPARE(amounts.size(), expected.size());
    // A tolerance is needed, as 100 - 99.97 in binary is not exactly the 0.03 of the data row.
    for (qsizetype i = 0; i < amounts.size(); ++i)
        QVERIFY2(qAbs(amounts.at(i) - expected.at(i)) < 1e-9, qPrintable(labels.at(i)));
}

void TestSettleScreens::linesMergeAcrossTickets()
{
    orders::OrderKotModel a, b, c;
    // Deal 4 is on two tickets and deal 5 on one, so merging has to leave two deals in the order
    // they first appear.
    a.deals = {deal(4, 1, 10, 1), deal(5, 1, 7, 0)};
    b.deals = {deal(4, 2, 20, 2)};
    a.itemList = {line(1, 2.5, 4)};
    c.itemList = {line(1, 2.5, 1)};
    const QList<orders::OrderDealModel> deals = SettleItemListWidget::aggregateKotDeals({a, b, c});
    QCOMPARE(deals.size(), 2);
    // Quantities and subtotals are added up: 1 + 2 = 3 and 10 + 20 = 30.
    QCOMPARE(deals.at(0).orderDealQty, qint64(3));
    QCOMPARE(deals.at(0).subTotal, 30.0);
    QCOMPARE(deals.at(1).orderDealId, qint64(5));
    // The item is on tickets a and c: 4 + 1 = 5 pieces at 2.5, shown as one row of 12.50.
    SettleItemListWidget list(SettleItemListWidget::aggregateKotItems({a, c}), deals);
    SettleLinesModel *model = list.model();
    // One merged item and two deals make three rows. The items come first, so row 1 is the first
    // deal.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(0, SettleLinesModel::Qty).data().toString(), QStringLiteral("5"));
    QCOMPARE(model->index(0, SettleLinesModel::Price).data().toString(), QStringLiteral("Rs 12.50"));
    QCOMPARE(model->index(1, SettleLinesModel::Name).data().toString(), QStringLiteral("Deal 4 [Deal]"));
}

void TestSettleScreens::methodTiles()
{
    CheckoutFixture &f = *m_f;
    f.checkout.initOrder(draft({line(1, 50, 2)}, 100));
    // Loaded before the widget is built, so the stored methods are there for its tiles.
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    // The chooser takes the host's field into its card section.
    PaymentMethodWidget methods(new QLineEdit, false, f.checkout, f.life.orders.payments, nullptr);
    QVERIFY(methods.tile(QStringLiteral("Cash")));
    // Credit is on by default and no stored method carries its name.
    QVERIFY(methods.tile(QStringLiteral("Credit Account")));
    // The authorization field stays out of sight until a card method is chosen.
    QVERIFY(methods.cardAuthSection()->isHidden());
    QTest::mouseClick(methods.tile(QStringLiteral("Debit CARD")), Qt::LeftButton);
    QCOMPARE(f.life.orders.payments.selectedPaymentMethod()->id, 2);
    QVERIFY(!methods.cardAuthSection()->isHidden());

    // In split mode there is no credit tile, although the same providers offer it in the normal
    // mode above.
    PaymentMethodWidget split(nullptr, true, f.checkout, f.life.orders.payments, nullptr);
    QVERIFY(!split.tile(QStringLiteral("Credit Account")));
    shop::OfflinePaymentMethodDataModel off = ordertest::paymentMethod(9, "Old");
    off.status = 0;
    QCOMPARE(PaymentMethodWidget::shownMethods({off}, true).size(), 1);
}

void TestSettleScreens::creditCardRows()
{
    CheckoutFixture &f = *m_f;
    shop::OfflineCreditCustomer customer;
    // The credit record has a numeric id and the saved customer below has the text "5". The two
    // have to match for the credit to be found.
    customer.customerId = 5;
    customer.firstName = QStringLiteral("Asha");
    customer.creditLimit = 1000;
    customer.creditUsed = 500;
    customer.availableCredit = 500;
    customer.phoneNumber = QStringLiteral("9876543210");
    shop::OfflineCreditCustomerModel stored;
    stored.customers = {customer};
    // Saved before the customer is chosen and the credit evaluated, since the figures on the card
    // come from this record.
    QVERIFY(shop::saveCreditSummary(f.box<shop::OfflineCreditCustomerModel>(shop::kCreditCustomerBox), stored));
    shop::OfflineCustomerDataModel saved;
    saved.customerId = QStringLiteral("5");
    saved.name = QStringLiteral("Asha");
    f.checkout.initOrder(draft({line(1, 60, 2)}, 120));
    f.customer.setSelectedOfflineCustomer(saved);
    CreditAccountSummaryCard card(f.checkout);
    // Choosing a customer with credit is not enough: the card appears only once credit is picked
    // as the method.
    QVERIFY(card.isHidden());
    // Passing this check also fills the card. The bill of 120 fits into the 500 available, so the
    // result is ok.
    QCOMPARE(f.checkout.evaluateCreditSelection(true, ordertest::paymentMethod(-1, "Credit Account"), 120),
             CreditGateResult::ok);
    QVERIFY(!card.isHidden());
    QCOMPARE(card.rowValue(QStringLiteral("Available")), QStringLiteral("Rs 500.00"));
    QCOMPARE(card.rowValue(QStringLiteral("Credit Limit")), QStringLiteral("Rs 1000.00"));
    QCOMPARE(card.rowValue(QStringLiteral("Outstanding before")), QStringLiteral("Rs 500.00"));
    QCOMPARE(card.rowValue(QStringLiteral("Use credit (Total Bill)")), QStringLiteral("Rs 120.00"));
    // The 500 used before plus this bill of 120.
    QCOMPARE(card.rowValue(QStringLiteral("Outstanding after")), QStringLiteral("Rs 620.00"));
}

void TestSettleScreens::proceedEndings()
{
    CheckoutFixture &f = *m_f;
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    // A take-away order goes to the payment step; its settle button settles.
    QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    // Not yet placed, so the order gets its id, T3-001, on the way to being settled.
    SettleScreen *screen = openSettle(draft({line(1, 50, 2)}, 100), false);
    QTest::mouseClick(screen->panel()->proceed()->button(), Qt::LeftButton);
    // Proceed has only moved on to the payment step. Nothing is settled until the button there is
    // clicked.
    QCOMPARE(f.checkout.screenIndex(), 1);
    auto *pay = qobject_cast<SettlePaymentWidget *>(screen->panel()->paymentStep());
    // Stops the test here if the step is another widget, because the next line uses the pointer.
    QVERIFY(pay);
    QTest::mouseClick(pay->settleButton(), Qt::LeftButton);
    // The settlement goes on after the click has returned, so the calls are polled for.
    QTRY_COMPARE(m_hookCalls, (QStringList{"ordering screen", "complete T3-001"}));
    QVERIFY(f.checkout.order()->isOrderSettled);
    // No tile was clicked in this test, so a method was already selected when the screen went on
    // to pay.
    QCOMPARE(f.checkout.order()->orderDetails.paymentMethod, QStringLiteral("Cash"));

    // Pay later for a new delivery places it unsettled and closes the screen,
    // the remark reaching the kitchen.
    m_hookCalls.clear();
    QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::HomeDelivery));
    f.life.cart.addToCart(ordertest::item(1, 25));
    orders::ActiveOrderModel delivery = draft({line(1, 25)}, 25, orders::OrderMethod::HomeDelivery);
    // The stored number has the country code, a blank and a dash. The form has to show just the
    // ten digits that follow the code.
    delivery.customerDetails.userMobile = QStringLiteral("+91 98765-43210");
    delivery.customerDetails.userCountryCode = QStringLiteral("+91");
    screen = openSettle(delivery, false);
    QCOMPARE(screen->form()->customer()->mobileField()->text(), QStringLiteral("9876543210"));
    // Paying later needs no method now, so the method tiles and the split button have to
    // disappear.
    f.checkout.setSelectedOption(CheckOutPaymentProvider::kPayLater);
    QVERIFY(screen->form()->methods()->isHidden());
    QVERIFY(screen->panel()->splitButton()->isHidden());
    screen->form()->customer()->remarksField()->setText(QStringLiteral("Ring twice"));
    QTest::mouseClick(screen->panel()->proceed()->button(), Qt::LeftButton);
    // The list has to be exactly this: placing a pay-later order opens neither the ordering screen
    // nor the complete dialog.
    QTRY_COMPARE(m_hookCalls, QStringList{"closed"});
    const QList<orders::ActiveOrderModel> active = f.life.store.orders().getAllActiveOrders();
    // The delivery is the only one left, so the take-away settled before is no longer active.
    QCOMPARE(active.size(), 1);
    QVERIFY(!active.first().isOrderSettled);
    QCOMPARE(active.first().kotList.first().orderNotes, QStringLiteral("Ring twice"));
}

void TestSettleScreens::proceedNamesTheGuest()
{
    CheckoutFixture &f = *m_f;
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::TakeAway));
    orders::ActiveOrderModel order = draft({line(1, 50, 2)}, 100);
    order.kotList[0].orderNotes = QStringLiteral(" no onion ");
    // A ticket without a note must not add a blank line to the remark shown in the form.
    orders::OrderKotModel empty;
    order.kotList << empty;
    SettleScreen *screen = openSettle(order, false);
    QCOMPARE(screen->form()->customer()->remarksField()->text(), QStringLiteral("no onion"));
    // A name of blanks counts as no name, so the customer goes out as Guest.
    screen->form()->customer()->nameField()->setText(QStringLiteral("   "));
    QCOMPARE(screen->extractCustomerDetails().userName, QStringLiteral("Guest"));
    QCOMPARE(screen->extractCustomerDetails().userId, QStringLiteral("1234"));
    // An e-mail the form refuses keeps the screen on its details.
    screen->form()->customer()->emailField()->setText(QStringLiteral("abc"));
    QTest::mouseClick(screen->panel()->proceed()->button(), Qt::LeftButton);
    // Still on the details step: the form is checked before the screen moves on.
    QCOMPARE(f.checkout.screenIndex(), 0);
    QCOMPARE(ordertest::toastTexts(), QStringList{"Please fill all the details"});
}

void TestSettleScreens::addressFormAndSearch()
{
    CheckoutFixture &f = *m_f;
    QList<shop::OfflineAddressCustomizationModel> fields;
    for (int id : {1, 2, 3})
        fields.append({id, id, QStringLiteral("Part %1").arg(id), id, 1});
    // Both forms below build their inputs from this list, so it is set before either of them
    // exists.
    f.customer.setEnabledFields(fields);
    {
        // In a block of its own, so the form without a search box is gone before the preference
        // changes.
        AddressFieldsForm plain(false, f.customer);
        QVERIFY(!plain.searchBox());
    }
    // The form is built after the switch, and the one without the search box before it, so the
    // preference decides what the constructor creates.
    QVERIFY(QCoro::waitFor(AppPref::setIsAddressSuggestion(true)));
    AddressFieldsForm form(false, f.customer);
    QVERIFY(form.searchBox());
    QCOMPARE(form.fields().size(), 3);
    // Every empty field is required.
    form.field(1)->setText(QStringLiteral("12 Main Road"));
    // setText() does not raise textEdited as typing does, so the provider is given the same value
    // directly.
    f.customer.setAddressField(1, QStringLiteral("12 Main Road"));
    QVERIFY(!form.validate());
    QStringList required;
    // The form is never shown, so isVisible() would be false for each label. isVisibleTo() tells
    // whether a label would show once the form does.
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->isVisibleTo(&form) && label->text().endsWith(QLatin1String(" is required")))
            required << label->text();
    // Field 1 has its text and must not complain, and the other two are reported in field order.
    QCOMPARE(required, (QStringList{"Part 2 is required", "Part 3 is required"}));
    // Clearing the address empties its fields and the search.
    form.searchBox()->setText(QStringLiteral("Main"));
    // The button is found by its object name, so that name has to be kept in the form.
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("addressClear")), Qt::LeftButton);
    QCOMPARE(form.field(1)->text(), QString());
    QCOMPARE(form.searchBox()->text(), QString());
}

namespace {

// A Qt message handler is a plain function and cannot capture anything, so what it needs is kept
// at file level.
QStringList *s_geocodingLines = nullptr;
QtMessageHandler s_previousHandler = nullptr;

void collectGeocodingLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Collects only while a test has set the list. The text has to match the beginning of the
    // warning that the geocoding code logs.
    if (s_geocodingLines && message.startsWith(QLatin1String("Error fetching geocoding suggestions")))
        s_geocodingLines->append(message);
    // Passes each message on, so the output and the checks of Qt Test go on working while this
    // handler is installed.
    s_previousHandler(type, context, message);
}

// Gives an empty list when the form has no suggestion list, which lets a polling check simply try
// again.
QStringList suggestionTexts(const AddressFieldsForm &form)
{
    QStringList texts;
    const auto *list = form.findChild<QListWidget *>(QStringLiteral("addressSuggestions"));
    for (int row = 0; list && row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

}   // namespace

void TestSettleScreens::lateAddressSuggestionsLoseToTheNewer()
{
    // The older search's reply is held; the newer one is answered at once.
    // The older reply is not a JSON object, so its (empty) suggestions would
    // hide the newer ones if it were let through.
    testsupport::FakeHttpServer geocoder;
    QVERIFY(geocoder.start());
    testsupport::CannedReply older = testsupport::CannedReply::json("[]");
    older.held = true;
    // Replies are handed out in the order of the requests: the first search gets the held one, the
    // second the address.
    geocoder.replySequence("GET", QStringLiteral("/maps/api/geocode/json"),
                           {older, testsupport::CannedReply::json(R"({"status":"OK","results":[
                                {"address_components":[],"formatted_address":"1 New Road"}]})")});
    ApiSettings settings;
    // Sends the geocoding service to the local server, so no request leaves the machine.
    settings.setService(QStringLiteral("geocoding"), {QUrl(geocoder.baseUrl()), QStringLiteral("test-key")});
    ApiClient client(settings);
    GeocodingService geocoding(&client);
    // The pause after typing is moved on by hand, so the test controls when each search is sent
    // and does not depend on the clock.
    testsupport::ManualTimers timers;
    CheckOutCustomerProvider customer(nullptr, &geocoding, timers.factory());
    customer.setEnabledFields({shop::OfflineAddressCustomizationModel{1, 1, QStringLiteral("Part 1"), 1, 1}});
    // Set before the form is built, as the search box is created only when suggestions are on.
    QVERIFY(QCoro::waitFor(AppPref::setIsAddressSuggestion(true)));
    AddressFieldsForm form(false, customer);
    QVERIFY(form.searchBox());

    QStringList lines;
    s_geocodingLines = &lines;
    s_previousHandler = qInstallMessageHandler(collectGeocodingLines);
    // Runs on each way out, a failed check included. It is declared after the list it guards, so
    // the handler is gone before the list is destroyed.
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(s_previousHandler);
        s_geocodingLines = nullptr;
    });

    // Emitted directly, because the search follows typing and setText() would not raise this
    // signal.
    emit form.searchBox()->textEdited(QStringLiteral("Old Road"));
    timers.advance(CheckOutCustomerProvider::kAddressDebounce);
    // The first request must have reached the server before the second is typed. Otherwise the two
    // replies could go to the wrong searches.
    QTRY_COMPARE_WITH_TIMEOUT(geocoder.heldCount(), 1, 15000);
    emit form.searchBox()->textEdited(QStringLiteral("New Road"));
    timers.advance(CheckOutCustomerProvider::kAddressDebounce);
    // Shows that the newer answer is already on display while the older one is still held back.
    QTRY_COMPARE_WITH_TIMEOUT(suggestionTexts(form), QStringList{QStringLiteral("\u2302 1 New Road")}, 15000);

    // Exactly one reply was waiting, so the one released is that of the older search.
    QCOMPARE(geocoder.releaseHeld(), 1);
    // The logged line is the sign that the late reply arrived. Without this wait, the checks below
    // could pass before it had any chance to do harm.
    QTRY_VERIFY_WITH_TIMEOUT(!lines.isEmpty(), 15000);   // the older reply has been read
    QCOMPARE(suggestionTexts(form), QStringList{QStringLiteral("\u2302 1 New Road")});
    // The list must be open as well: its texts could be right while the late empty reply had
    // hidden it.
    QVERIFY(!form.findChild<QListWidget *>(QStringLiteral("addressSuggestions"))->isHidden());
}

void TestSettleScreens::orderCompletePrints()
{
    RecordingPrinter printer;
    orders::ActiveOrderModel order = placedOrder(105);
    // The flag decides whether the bill is printed as settled, which the recorded job shows.
    order.isOrderSettled = true;
    int done = 0;
    OrderCompleteDialog dialog(
        order, &printer, [&done] { ++done; }, &m_window);
    dialog.show();
    QTest::mouseClick(dialog.bothButton(), Qt::LeftButton);
    // The bill goes first. The kitchen job carries the id of the current ticket, K-8, but the
    // lines of both tickets, hence 2 items.
    QTRY_COMPARE(printer.jobs, (QStringList{"bill T3-042 settled", "kot K-8 items 2"}));
    // A QDialog closes on Escape by default. This one must stay, so that it is left only through
    // its own button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // A running bill print blocks the two buttons that would print a bill. The kitchen ticket
    // alone can still be printed.
    printer.setBillPrinting(true);
    QVERIFY(!dialog.billButton()->isEnabled());
    QVERIFY(!dialog.bothButton()->isEnabled());
    QVERIFY(dialog.kotButton()->isEnabled());
    QCOMPARE(dialog.billButton()->text(), QStringLiteral("Printing..."));
    // Done works even while a bill is printing, and calls back exactly once.
    QTest::mouseClick(dialog.doneButton(), Qt::LeftButton);
    QCOMPARE(done, 1);
    QVERIFY(!dialog.isVisible());
}

void TestSettleScreens::automaticPrintOrder_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("jobs");
    // The kitchen got its tickets when the order was placed, so only the bill is printed.
    QTest::newRow("placed order") << int(settle::AutoPrint::bill) << QStringList{"bill T3-042 settled"};
    QTest::newRow("new order: its ticket first")
        << int(settle::AutoPrint::kitchenTicketThenBill) << QStringList{"kot K-8 items 2", "bill T3-042 settled"};
    // Unlike the other ticket job, this one is named after the order and holds only the line of
    // the current ticket, so it has 1 item and not 2.
    QTest::newRow("split by persons: the current ticket alone, under the order id")
        << int(settle::AutoPrint::billThenCurrentTicket) << QStringList{"bill T3-042 settled", "kot T3-042 items 1"};
}

void TestSettleScreens::automaticPrintOrder()
{
    QFETCH(int, what);
    // The registry outlives a data row, so the printer is registered by the first row and reused
    // by the later ones.
    if (!getIt().isRegistered<print::OrderPrinter>())
        getIt().registerInstance<print::OrderPrinter>(std::make_unique<RecordingPrinter>());
    // The cast is unchecked and relies on the registered printer being the one put in above.
    auto &printer = static_cast<RecordingPrinter &>(getIt().get<print::OrderPrinter>());
    // The printer is shared between the rows, so the jobs of the row before have to go.
    printer.jobs.clear();
    orders::ActiveOrderModel order = placedOrder(105);
    order.isOrderSettled = true;
    // These are the hooks the program itself uses. They are given no printer, so the one from the
    // registry has to be picked up.
    QCoro::waitFor(settle::programHooks().printAtOnce(order, settle::AutoPrint(what)));
    QTEST(printer.jobs, "jobs");
}

void TestSettleScreens::splitByThreePersons()
{
    CheckoutFixture &f = *m_f;
    // With this rounding the bill of 99.6 becomes 100, the amount the three shares have to add up
    // to.
    QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(true)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));
    QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±"))));
    const orders::ActiveOrderModel order = placedOrder(99.6);
    QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    SplitBillProvider split;
    // The section works on these same objects, so the test can read the result from the checkout
    // and the counter afterwards.
    SplitByPersonSection::Services services{split, f.checkout, f.life.cart, f.life.orders, *m_offers};
    services.hooks.openOrderingScreen = [this] { m_hookCalls << "ordering screen"; };
    services.hooks.showOrderComplete = [this](const orders::ActiveOrderModel &o) {
        m_hookCalls << "complete " + o.orderId;
    };
    services.hooks.automaticPrinting = [] { return false; };
    auto *screen = new SplitBillScreen(std::move(services), order, nullptr);
    navigatorKey().push(screen);
    // The screen hands its order to the checkout some time after it is pushed, so the test polls
    // for it before using the section.
    QTRY_VERIFY(f.checkout.order().has_value());
    SplitByPersonSection *section = screen->section();
    // The counter starts at its lower limit of two, so it can only go up.
    QVERIFY(!section->minusButton()->isEnabled());
    QTest::mouseClick(section->plusButton(), Qt::LeftButton);
    QCOMPARE(section->countLabel()->text(), QStringLiteral("3"));
    QVERIFY(section->minusButton()->isEnabled());
    QStringList shares;
    for (QLabel *share : section->shareLabels())
        shares << share->text();
    // 100 by 3 leaves a cent over, which goes to the last person. The labels already show what
    // will be settled.
    QCOMPARE(shares, (QStringList{"Rs 33.33", "Rs 33.33", "Rs 33.34"}));
    // The field comes filled with Person-2 and the keys are added at its end, which gives
    // "Person-2 Ravi".
    QTest::keyClicks(section->nameFields().at(1), QStringLiteral(" Ravi"));
    QTest::mouseClick(section->settleButton(), Qt::LeftButton);
    QTRY_COMPARE(m_hookCalls, (QStringList{"ordering screen", "complete T3-042"}));
    // Copied out of the checkout, which still holds the order because automatic printing is off.
    const orders::ActiveOrderModel settled = *f.checkout.order();
    double sum = 0;
    for (const orders::SplitPersonAmountModel &row : settled.splitByPersonAmount)
        sum += row.amount;
    // Added up and compared as text with two decimals, so that tiny binary errors in the sum do
    // not count.
    QCOMPARE(QString::number(sum, 'f', 2), QStringLiteral("100.00"));
    QCOMPARE(settled.splitByPersonAmount.at(1).guest, QStringLiteral("Person-2 Ravi"));
    // After success the counter starts again at two.
    QCOMPARE(split.personCount(), 2);
}

QTEST_MAIN(TestSettleScreens)
#include "tst_settle_screens.moc"
