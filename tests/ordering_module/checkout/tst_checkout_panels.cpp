// The checkout panels driven by clicks: the discount button and screen, the
// delivery-charge dialog and the split payment rows.

#include "checkout_fixture.h"
#include "support/ui_lookups.h"

#include "core/prefs/app_pref.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"
#include "ordering_module/checkout/view/screens/apply_discount_screen.h"
#include "ordering_module/checkout/view/widgets/apply_delivery_charge_widget.h"
#include "ordering_module/checkout/view/widgets/apply_discount_button.h"
#include "ordering_module/checkout/view/widgets/credit_gate_dialog.h"
#include "ordering_module/checkout/view/widgets/delivery_charge_button.h"
#include "ordering_module/checkout/view/widgets/split_payment_field_card.h"
#include "ordering_module/checkout/view/widgets/split_payment_widget.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;

namespace {

// Searches the whole tree below root for a button by object name and returns the first whose text
// starts with the given text; with no text, the name alone decides. Returns null when none
// matches, which the discount flow checks for the coupon tile before using it.
QPushButton *buttonNamed(QWidget *root, const char *name, const QString &text = QString())
{
    for (QPushButton *button : root->findChildren<QPushButton *>(QString::fromLatin1(name))) {
        if (text.isEmpty() || button->text().startsWith(text))
            return button;
    }
    return nullptr;
}

}   // namespace

// Each test starts an order on a fresh fixture, clicks or types in real widgets, and then checks
// the order totals, the page on top of the navigator and the toasts. The window is a page stack
// attached to the navigator, so a screen opened by a click can be found as the navigator's current
// page. Refusals are recognised by their toast together with a page or total that did not change.
class TestCheckoutPanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void discountScreenFlow();
    void discountPermission();
    void discountScreenGoesBack_data();
    void discountScreenGoesBack();
    void deliveryChargeDialog();
    void splitRowsByTyping();
    void creditRefusalRevertsMethod();

private:
    // Started once for the run. It is declared before the fixture, which is built with its
    // address, and so outlives it.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
    // Holds the checkout, payment and order objects along with the boxes they read. It is rebuilt
    // for each test, so no order or stored coupon carries over.
    std::unique_ptr<CheckoutFixture> m_f;
    QStackedWidget m_window;
};

// The server must be running before init asks for its address, and the navigator must be attached
// to the window before init pushes the first page.
void TestCheckoutPanels::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.resize(1000, 700);
    m_window.show();
    CustomToast::setHost(&m_window);
    navigatorKey().attach(&m_window);
}

// Preferences are ready before the fixture is built, so its objects find the currency and the
// empty store. The blank page then becomes the whole stack and gives each test something to return
// to.
void TestCheckoutPanels::init()
{
    m_prefs = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    m_f = std::make_unique<CheckoutFixture>(m_server.baseUrl());
    navigatorKey().pushAndRemoveAll(new QWidget);
}

// Order matters: the blank page replaces whatever screen a test left open before the fixture goes,
// since the open screen works with the fixture's checkout.
void TestCheckoutPanels::cleanup()
{
    navigatorKey().pushAndRemoveAll(new QWidget);
    m_f.reset();
    CustomToast::closeAll();
}

// Applies a coupon, removes it, then tries a typed amount, all on one order with a 200 line and a
// total of 210. The difference shows which figure is the discount base: 10 percent gives 20, not
// 21.
void TestCheckoutPanels::discountScreenFlow()
{
    CheckoutFixture &f = *m_f;
    // The coupon has to pass the same checks as in real use to get a tile: counter channel, uses
    // left, expiry after the fixture's clock, and the order's method in its list.
    shop::CouponModel coupon;
    coupon.id = 9;
    coupon.couponCode = QStringLiteral("TEN");
    coupon.discount = QStringLiteral("10");
    coupon.discountIn = 1;
    coupon.specificTo = 1;
    coupon.availability = 5;
    coupon.expires = f.now.addDays(3);
    coupon.orderMethod = QStringLiteral("1, 2");
    QVERIFY(f.box<shop::CouponModel>(shop::kCouponBox).put(9, coupon));
    f.checkout.initOrder(draft({line(1, 200)}, 210.0));
    CustomerOfferRepository repository(&f.life.client);
    CustomerOfferProvider offers(&repository);
    ApplyDiscountButton button(f.checkout, offers, [] { return true; });

    QTest::mouseClick(buttonNamed(&button, "openDiscountButton"), Qt::LeftButton);
    auto *screen = qobject_cast<ApplyDiscountScreen *>(navigatorKey().current());
    QVERIFY(screen);
    // Lets pending events run before the screen's widgets are looked up.
    QTest::qWait(0);
    QPushButton *tile = buttonNamed(screen, "couponTile");
    QVERIFY(tile);
    QVERIFY(tile->text().startsWith(QStringLiteral("10% OFF")));
    // With no tile chosen, the click gives a toast and leaves the screen open, which the next
    // clicks depend on.
    QTest::mouseClick(buttonNamed(screen, "couponApplyButton"), Qt::LeftButton);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Please select a coupon first")));
    QTest::mouseClick(tile, Qt::LeftButton);
    QTest::mouseClick(buttonNamed(screen, "couponApplyButton"), Qt::LeftButton);
    QCOMPARE(f.checkout.order()->orderDetails.discountedAmount, 20.0);
    // Applying closes the screen. The old pointer is compared here but no longer used.
    QVERIFY(navigatorKey().current() != screen);
    QCOMPARE(button.findChild<QLabel *>(QStringLiteral("discountLine"))->text(),
             QStringLiteral("10% OFF on item total"));

    // A typed amount above the base keeps the screen open.
    QTest::mouseClick(buttonNamed(&button, "removeDiscountButton"), Qt::LeftButton);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Discount removed")));
    QTest::mouseClick(buttonNamed(&button, "openDiscountButton"), Qt::LeftButton);
    // Opening again may give a new screen, so the pointer is fetched again and the old one is not
    // reused.
    screen = qobject_cast<ApplyDiscountScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTest::qWait(0);
    // 250 is above the base of 200, so it is refused and the screen stays for a correction.
    QTest::keyClicks(screen->discountField(), QStringLiteral("250"));
    QTest::mouseClick(buttonNamed(screen, "customApplyButton"), Qt::LeftButton);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Discount cannot be more than subtotal")));
    QCOMPARE(navigatorKey().current(), screen);
    // Typed keys are added to what the field holds. Without clearing, the second attempt would
    // read "25050".
    screen->discountField()->clear();
    QTest::keyClicks(screen->discountField(), QStringLiteral("50"));
    QTest::mouseClick(buttonNamed(screen, "customApplyButton"), Qt::LeftButton);
    // 210 - 50 gives 160. The discount comes off the total, though its limit is the 200 of the
    // items.
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 160.0);
    QCOMPARE(button.findChild<QLabel *>(QStringLiteral("discountLine"))->text(),
             QStringLiteral("50 OFF on item total"));
}

void TestCheckoutPanels::discountScreenGoesBack_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("back arrow") << false;
    QTest::newRow("escape in the amount field") << true;
}

// Both ways out must lead back to the very page that was on top before and leave the order without
// a discount.
void TestCheckoutPanels::discountScreenGoesBack()
{
    QFETCH(bool, escape);
    CheckoutFixture &f = *m_f;
    f.checkout.initOrder(draft({line(1, 200)}, 210.0));
    CustomerOfferRepository repository(&f.life.client);
    CustomerOfferProvider offers(&repository);
    ApplyDiscountButton button(f.checkout, offers, [] { return true; });
    // Remembered before the click, so the final check compares the page object itself and not just
    // its type.
    QWidget *under = navigatorKey().current();
    QTest::mouseClick(buttonNamed(&button, "openDiscountButton"), Qt::LeftButton);
    auto *screen = qobject_cast<ApplyDiscountScreen *>(navigatorKey().current());
    QVERIFY(screen);
    QTest::qWait(0);
    if (escape) {
        m_window.activateWindow();
        // A widget gets keyboard focus only in an active window, so Escape is sent after the
        // window has become active and the field has been focused.
        QVERIFY(QTest::qWaitForWindowActive(&m_window));
        screen->discountField()->setFocus();
        QTest::keyClick(screen->discountField(), Qt::Key_Escape);
    } else {
        QVERIFY(screen->backButton()->isVisible());
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
    }
    QCOMPARE(navigatorKey().current(), under);
    // Nothing was applied on the way out.
    QVERIFY(!f.checkout.discount().isDiscountApplied());
}

// Covers two refusals on the same button: no permission to remove a discount, and an order with
// nothing that can be discounted.
void TestCheckoutPanels::discountPermission()
{
    CheckoutFixture &f = *m_f;
    CustomerOfferRepository repository(&f.life.client);
    CustomerOfferProvider offers(&repository);
    bool allowed = false;
    // The flag is captured by reference and asked for at the click, so the test can grant access
    // later without building a new button.
    ApplyDiscountButton button(f.checkout, offers, [&allowed] { return allowed; });
    f.checkout.initOrder(draft({line(1, 100, 1, 3)}, 100.0));
    // The discount is set on the checkout directly, past the button's permission check, so that
    // there is something to remove.
    f.checkout.setDiscount(10);
    QTest::mouseClick(buttonNamed(&button, "removeDiscountButton"), Qt::LeftButton);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("You do not have access")));
    // The refused click must leave the discount of 10 in place, not just show the toast.
    QCOMPARE(f.checkout.order()->orderDetails.discountedAmount, 10.0);

    // Nothing to discount: the screen does not open.
    allowed = true;
    // Category 3 and item 1 are the numbers of the order's single line, so the exclusion leaves no
    // item to discount. The order is started again after the exclusion is stored so that it takes
    // effect.
    shop::GroupDiscountDataModel exclusion;
    exclusion.categoryId = 3;
    exclusion.itemId = {1};
    QVERIFY(f.box<shop::GroupDiscountDataModel>(shop::kGroupDiscountBox).put(3, exclusion));
    f.checkout.initOrder(draft({line(1, 100, 1, 3)}, 100.0));
    QWidget *before = navigatorKey().current();
    QTest::mouseClick(buttonNamed(&button, "openDiscountButton"), Qt::LeftButton);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("No items eligible for discount.")));
    QCOMPARE(navigatorKey().current(), before);
}

// A home delivery order of 100 already carries a charge of 20. The first dialog shows the stored
// choices, the second takes a typed charge, and the button then removes it.
void TestCheckoutPanels::deliveryChargeDialog()
{
    CheckoutFixture &f = *m_f;
    // Stored before the dialog is built, since its chips come from this list: three entries give
    // three chips.
    QVERIFY(QCoro::waitFor(AppPref::setManualDeliveryCharges(QStringLiteral("[20, 25, 30]"))));
    f.checkout.initOrder(draft({line(1, 100)}, 100.0, orders::OrderMethod::HomeDelivery));
    f.checkout.applyManualDeliveryChargeValue(20);
    {
        ApplyDeliveryChargeWidget dialog(f.checkout, false, &m_window);
        const QList<QPushButton *> chips = dialog.findChildren<QPushButton *>(QStringLiteral("chargeChip"));
        QCOMPARE(chips.size(), 3);
        // The chip that matches the charge already on the order is preselected.
        QVERIFY(chips.at(0)->isChecked());
        QVERIFY(!chips.at(1)->isChecked());
        QTest::mouseClick(chips.at(2), Qt::LeftButton);
    }
    {
        ApplyDeliveryChargeWidget dialog(f.checkout, false, &m_window);
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("customChargeField"));
        // The field drops the letter and the second point as they are typed, so "4a5.5.0" ends as
        // 45.50.
        QTest::keyClicks(field, QStringLiteral("4a5.5.0"));
        QCOMPARE(field->text(), QStringLiteral("45.50"));
        QTest::mouseClick(buttonNamed(&dialog, "applyChargeButton"), Qt::LeftButton);
    }
    // The typed charge replaces the earlier 20: 100 + 45.5 is 145.5, where adding both would give
    // 165.5.
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 145.5);
    DeliveryChargeButton button(f.checkout);
    QCOMPARE(button.text(), QStringLiteral("Remove Delivery Charge"));
    // With a charge on the order the button removes it without a dialog. The total falls back to
    // 100 and the label changes by itself.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 100.0);
    QCOMPARE(button.text(), QStringLiteral("Apply Delivery Charge"));
}

// Shows when a typed amount counts. Keys alone change no other row; Return commits the field and
// fills the next one.
void TestCheckoutPanels::splitRowsByTyping()
{
    CheckoutFixture &f = *m_f;
    f.checkout.initOrder(draft({line(1, 100)}, 100.0));
    f.payment.setIsSplitPayment(true);
    f.payment.addSplitPayment();
    // Built after the third row was added, so three cards are expected at once.
    SplitPaymentWidget panel(f.payment, f.life.orders.payments);
    panel.show();
    QList<SplitPaymentFieldCard *> cards = panel.findChildren<SplitPaymentFieldCard *>();
    QCOMPARE(cards.size(), 3);
    // The first row cannot be removed, so it has no button for it; the third has one.
    QCOMPARE(cards.at(0)->findChildren<QPushButton *>(QStringLiteral("removeRowButton")).size(), 0);
    QCOMPARE(cards.at(2)->findChildren<QPushButton *>(QStringLiteral("removeRowButton")).size(), 1);
    QTest::keyClicks(cards.at(0)->amountField(), QStringLiteral("30"));
    QCOMPARE(f.payment.splitPayments().at(1).amount, 0.0);   // typing alone commits nothing
    QTest::keyClick(cards.at(0)->amountField(), Qt::Key_Return);
    QCOMPARE(cards.at(1)->amountField()->text(), QStringLiteral("70.00"));

    QTest::mouseClick(buttonNamed(cards.at(2), "removeRowButton"), Qt::LeftButton);
    // Polls until two cards are left, since the removed card need not be gone when the click
    // returns. The earlier list of cards is not used after this.
    QTRY_COMPARE(panel.findChildren<SplitPaymentFieldCard *>().size(), 2);
    // Leaving by the back button switches the split off in the provider, not just on the panel.
    QTest::mouseClick(buttonNamed(&panel, "splitBackButton"), Qt::LeftButton);
    QVERIFY(!f.payment.isSplitPayment());
}

// Starts with the credit method selected and runs the gate twice. An ok result keeps the method; a
// refusal puts up a dialog and falls back to Cash once it is closed.
void TestCheckoutPanels::creditRefusalRevertsMethod()
{
    CheckoutFixture &f = *m_f;
    auto methods = f.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    QVERIFY(methods.put(1, ordertest::paymentMethod(1, "Cash")));
    QVERIFY(methods.put(2, ordertest::paymentMethod(2, "Credit Account")));
    // The two methods are stored first and loaded here, so Cash is known by the time the gate
    // needs another method.
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    f.life.orders.payments.setSelectedPaymentMethod(ordertest::paymentMethod(2, "Credit Account"));

    QWidget screen(&m_window);
    // This wait ends without a click, which shows that the ok result puts up no dialog to answer.
    QCoro::waitFor(handleCreditGateResult(&screen, CreditGateResult::ok, f.life.orders.payments));
    QCOMPARE(f.life.orders.payments.selectedPaymentMethod()->id, 2);
    bool done = false;
    // The lambda holds the captures: it must outlive the coroutine it starts.
    const auto showing = [&]() -> QCoro::Task<> {
        co_await handleCreditGateResult(&screen, CreditGateResult::notCreditCustomer, f.life.orders.payments);
        done = true;
    };
    // Runs up to the open dialog and then suspends, which hands control back so the test can
    // click.
    auto shown = showing();
    CreditGateDialog *dialog = nullptr;
    // Polls because the dialog may appear a little after the call. It is searched for from the
    // window, the parent of the test's screen.
    QTRY_VERIFY((dialog = m_window.findChild<CreditGateDialog *>()) != nullptr);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("creditGateTitle"))->text(),
             QStringLiteral("Not a Credit Customer"));
    // The method must not change while the dialog is still open, only after OK.
    QCOMPARE(f.life.orders.payments.selectedPaymentMethod()->id, 2);
    QTest::mouseClick(buttonNamed(dialog, "okButton"), Qt::LeftButton);
    // Lets the coroutine run to its end. Checking the method before this could still find the
    // credit method selected.
    QCoro::waitFor(std::move(shown));
    QVERIFY(done);
    QCOMPARE(f.life.orders.payments.selectedPaymentMethod()->id, 1);
}

QTEST_MAIN(TestCheckoutPanels)
#include "tst_checkout_panels.moc"
