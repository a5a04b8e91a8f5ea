// Settling a bill: one payment, split payments, pay later, the credit
// account within and over its limit, discounts, coupons and delivery
// charges moving the total, and the round-off, against the fake back end.

#include "checkout_fixture.h"
#include "support/ui_lookups.h"

#include "core/prefs/app_pref.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;
using testsupport::CannedReply;

// Lets QList<double> pass through QVariant, which the "splits" column of settlement_data() and its
// QFETCH rely on.
Q_DECLARE_METATYPE(QList<double>)

namespace {

const QString kKot = QStringLiteral("/api/tablorixwd/SavePoskotOrder");
const QString kCreditHistory = QStringLiteral("/api/POSCredit/UpdateCustomerCreditHistory");
const QString kSync = QStringLiteral("/api/TablorixWD/SyncPosOrder");
const QString kKdsStatus = QStringLiteral("/api/v1/order");

// The limit stays at 500 while the available credit varies, so a refusal at 200.01 shows that the
// available credit decides, not the limit.
shop::OfflineCreditCustomer creditCustomer(int id, double available)
{
    shop::OfflineCreditCustomer c;
    c.customerId = id;
    c.firstName = QStringLiteral("Ravi");
    c.creditLimit = 500;
    c.availableCredit = available;
    return c;
}

// The id is text here but a number in creditCustomer(), so the credit gate has to convert it to
// match the two; the "id not a number" row covers a failed conversion.
shop::OfflineCustomerDataModel savedCustomer(const char *id)
{
    shop::OfflineCustomerDataModel c;
    c.name = QStringLiteral("Ravi");
    c.phoneNumber = QStringLiteral("9876543210");
    c.customerId = QString::fromLatin1(id);
    return c;
}

}   // namespace

class TestCheckOutSettlement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void settlement_data();
    void settlement();
    void settlingDoesNotWaitForTheBackEnd_data();
    void settlingDoesNotWaitForTheBackEnd();
    void adjustmentsMoveTheTotal();
    void payLater();
    void creditGate_data();
    void creditGate();
    void creditSaleLowersStoredCredit();
    void discountBase_data();
    void discountBase();
    void secondSettlementRefused();
    void orderClosedElsewhereIsNotSettledAgain();
    void customerSavedUnlessGuest_data();
    void customerSavedUnlessGuest();

private:
    // One server serves the whole run, while init() renews the preferences and the fixture for
    // every test and data row.
    testsupport::FakeHttpServer m_server;
    std::unique_ptr<QTemporaryDir> m_prefs;
    std::unique_ptr<CheckoutFixture> m_f;
    QWidget m_window;
};

void TestCheckOutSettlement::initTestCase()
{
    // The tests compare toasts by their English wording, so the texts must be loaded before the
    // first settlement.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestCheckOutSettlement::init()
{
    m_prefs = std::make_unique<QTemporaryDir>();
    // The path has to be set before AppPref::init(), so that each test works on the preference
    // file in its own new folder and inherits nothing from the one before.
    AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // These values come back in the checks: 77 as the shop id of the credit request, Asha as
    // captain of a new order, t3 as the prefix of T3-001, and Rs as the currency.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("77"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserName(QStringLiteral("Asha"))));
    QVERIFY(QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("t3"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    // Off is the starting point: a settled order then leaves the active orders at once and no
    // kitchen ticket is sent. Tests that need the other case turn it on themselves.
    QVERIFY(QCoro::waitFor(AppPref::setIsGenerateKotForSettle(false)));
    checkouttest::replyToSettlement(m_server);
    m_server.reply("POST", kCreditHistory, CannedReply::json("{}"));
    // Built last, since it needs the server's address and should find the replies and preferences
    // in place.
    m_f = std::make_unique<CheckoutFixture>(m_server.baseUrl());
}

void TestCheckOutSettlement::cleanup()
{
    m_f.reset();
    // Toasts left open would satisfy the next test's search for the same message.
    CustomToast::closeAll();
}

void TestCheckOutSettlement::settlement_data()
{
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("kitchenKeepsIt");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("roundOff");
    QTest::addColumn<QList<double>>("splits");
    QTest::addColumn<double>("expectedTotal");
    QTest::addColumn<double>("expectedPaid");
    QTest::addColumn<QString>("expectedMethod");

    QTest::newRow("one payment, new order")
        << false << false << 105.0 << false << QList<double>{} << 105.0 << 105.0 << "Card";
    QTest::newRow("one payment, placed order")
        << true << false << 105.0 << false << QList<double>{} << 105.0 << 105.0 << "Card";
    // With the preference on, a new order stays among the active orders after it is settled, and
    // its ticket goes to the kitchen.
    QTest::newRow("kept for the kitchen")
        << false << true << 105.0 << false << QList<double>{} << 105.0 << 105.0 << "Card";
    // A split bill carries its amounts in the split rows, so the single paid amount stays 0 and
    // the single method stays empty.
    QTest::newRow("split payments") << false << false << 105.0 << false << QList<double>{60.0, 45.0} << 105.0 << 0.0
                                    << "";
    QTest::newRow("round-off to the rupee")
        << false << false << 104.6 << true << QList<double>{} << 105.0 << 105.0 << "Card";
    // The parts must add up to the rounded total: 70 + 30 = 100, not 99.6.
    QTest::newRow("split against the rounded total")
        << true << false << 99.6 << true << QList<double>{70.0, 30.0} << 100.0 << 0.0 << "";
}

void TestCheckOutSettlement::settlement()
{
    QFETCH(bool, placed);
    QFETCH(bool, kitchenKeepsIt);
    QFETCH(double, total);
    QFETCH(bool, roundOff);
    QFETCH(QList<double>, splits);
    CheckoutFixture &f = *m_f;
    QVERIFY(QCoro::waitFor(AppPref::setIsGenerateKotForSettle(kitchenKeepsIt)));
    // These have to be set before initOrder() and the split rows below. With a step of 1, 104.6
    // becomes 105 and 99.6 becomes 100.
    if (roundOff) {
        QVERIFY(QCoro::waitFor(AppPref::setIsRoundOff(true)));
        QVERIFY(QCoro::waitFor(AppPref::setRoundOffType(6)));   // a step of 1
        QVERIFY(QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±"))));
    }
    orders::ActiveOrderModel order = draft({line(1, 50, 2)}, total);
    // A placed order already has its ids and lies in the active store, where the settlement looks
    // for it; see orderClosedElsewhereIsNotSettledAgain() for one that is missing there.
    if (placed) {
        order.orderId = QStringLiteral("T3-042");
        order.kotId = QStringLiteral("K-7");
        order.kotList[0].kotId = QStringLiteral("K-7");
        // Captain Bob took it; the cashier Asha settles it.
        order.captainName = QStringLiteral("Bob");
        QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    }
    f.checkout.initOrder(order);

    if (!splits.isEmpty()) {
        // Turning the split on opens two rows at once, which is why rows 0 and 1 can be filled
        // without adding them.
        f.payment.setIsSplitPayment(true);
        QCOMPARE(f.payment.splitPayments().size(), 2);
        // The first amount leaves the rest to the last row.
        f.payment.updateSplitAmount(0, QString::number(splits.at(0)));
        // The remainder is taken from the rounded total: 60 of 105 leaves 45, and 70 of a bill of
        // 99.6 leaves 30, not 29.6.
        QCOMPARE(f.payment.splitPayments().at(1).amount, splits.at(1));
        QCOMPARE(f.payment.splitTexts().at(1), QString::number(splits.at(1), 'f', 2));
        f.payment.updateSplitPaymentMethod(0, ordertest::paymentMethod(1, "Cash"));
        f.payment.updateSplitPaymentMethod(1, ordertest::paymentMethod(3, "Card"));
        QVERIFY(f.payment.validateSplitPayments(f.checkout.roundedTotal()));
        // The rows belong to the payment provider until they are copied into the order. Without
        // this step the settled order would have no split details to compare further down.
        orders::ActiveOrderModel::Changes withSplits;
        withSplits.splitPaymentDetails = f.payment.splitPayments();
        f.checkout.updateOrder(f.checkout.order()->copyWith(withSplits));
    }
    // Read after all changes to the order, so that the amount checked and the amount settled are
    // the same rounded figure.
    const double due = f.checkout.roundedTotal();
    QVERIFY(f.checkout.isValidPayment(due));
    QVERIFY(QCoro::waitFor(
        f.checkout.processSettlement(f.life.cart, placed, f.life.orders, ordertest::paymentMethod(3, "Card"), due)));

    const orders::ActiveOrderModel settled = *f.checkout.order();
    QVERIFY(settled.isOrderSettled);
    QTEST(settled.orderTotalAmount, "expectedTotal");
    QTEST(settled.orderDetails.paidAmount, "expectedPaid");
    QTEST(settled.orderDetails.paymentMethod, "expectedMethod");
    QCOMPARE(settled.splitPaymentDetails.size(), splits.size());
    // A captain already on the order is kept; only an order without one takes the name of the
    // logged-in user.
    QCOMPARE(settled.captainName, placed ? QStringLiteral("Bob") : QStringLiteral("Asha"));
    QCOMPARE(settled.orderDetails.currency, QStringLiteral("Rs"));
    if (placed) {
        QCOMPARE(settled.orderId, QStringLiteral("T3-042"));
        QCOMPARE(settled.kotId, QStringLiteral("K-7"));
    } else {
        // The number is made at settlement from the upper-cased device id and a counter that
        // starts at 001 in the new store. The order's one ticket gets the same kitchen id as the
        // order.
        QCOMPARE(settled.orderId, QStringLiteral("T3-001"));
        QCOMPARE(settled.kotList.size(), 1);
        QCOMPARE(settled.kotList.first().kotId, settled.kotId);
    }
    const bool stillActive = f.life.store.orders().getActiveOrder(settled.orderId).has_value();
    // A settled order is in exactly one place, active or past. It stays active only if the kitchen
    // keeps it and it was not placed before, which among these rows holds for "kept for the
    // kitchen" alone.
    QCOMPARE(stillActive, kitchenKeepsIt && !placed);
    QCOMPARE(f.life.store.orders().getPastOrderById(settled.orderId).has_value(), !stillActive);
    // The ticket is sent without the settlement waiting for it, so the request may arrive a little
    // later and has to be polled for.
    QTRY_COMPARE(m_server.requestsTo(kKot).size(), stillActive ? 1 : 0);
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Order settled successfully.")));
    QVERIFY(!f.checkout.isSettling());
    QVERIFY(!f.life.orders.active.isLoading());
}

// A back end that holds every answer: each settlement ends once the order
// is stored, the cashier settles the next guest at once, and the orders
// reach the back end and are marked synced when it answers.
void TestCheckOutSettlement::settlingDoesNotWaitForTheBackEnd_data()
{
    QTest::addColumn<bool>("kitchenKeepsIt");
    QTest::addColumn<QString>("heldPath");
    // With the preference off the order is closed and its upload is the call that hangs; with it
    // on, the kitchen ticket hangs instead.
    QTest::newRow("the upload held") << false << kSync;
    QTest::newRow("the kitchen display held") << true << kKot;
}

void TestCheckOutSettlement::settlingDoesNotWaitForTheBackEnd()
{
    QFETCH(bool, kitchenKeepsIt);
    QFETCH(QString, heldPath);
    CheckoutFixture &f = *m_f;
    QVERIFY(QCoro::waitFor(AppPref::setIsGenerateKotForSettle(kitchenKeepsIt)));
    CannedReply held =
        CannedReply::json(heldPath == kSync ? "{\"message\":\"Your order is being placed!\"}" : "{\"data\":\"ok\"}");
    // A held reply leaves the request open until releaseHeld(), so a settlement that waited for
    // this answer would never return here.
    held.held = true;
    m_server.reply("POST", heldPath, held);
    // The status call is held too. It may only be sent once an earlier call has been answered, so
    // a single release is not enough: the polling further down releases again on each try until
    // nothing is held.
    CannedReply heldStatus = CannedReply::json("{}");
    heldStatus.held = true;
    m_server.reply("POST", kKdsStatus, heldStatus);

    QStringList ids;
    // The second guest is settled while the calls of the first are still open. The ids T3-001 and
    // T3-002 show that numbering does not depend on the back end's answer.
    for (int guest = 0; guest < 2; ++guest) {
        f.checkout.initOrder(draft({line(1, 50, 2)}, 100.0));
        QVERIFY(QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders,
                                                            ordertest::paymentMethod(3, "Card"), 100.0)));
        ids << f.checkout.order()->orderId;
        // Nothing keeps the cashier: the next guest can be served.
        QVERIFY(!f.checkout.isSettling());
        QVERIFY(!f.life.orders.active.isLoading());
        QVERIFY(f.life.cart.isCartItemsEmpty());
        QCOMPARE(f.life.store.orders().getActiveOrder(ids.last()).has_value(), kitchenKeepsIt);
        if (!kitchenKeepsIt)
            QVERIFY(f.life.store.orders().getPastOrderById(ids.last()));
        else   // its status waits for the ticket's answer, and so does nothing else
            QVERIFY(m_server.requestsTo(kKdsStatus).isEmpty());
    }
    QCOMPARE(ids, (QStringList{"T3-001", "T3-002"}));
    // Both requests arrive although neither has been answered, so the second order's call is not
    // queued behind the first one's.
    QTRY_COMPARE(m_server.requestsTo(heldPath).size(), 2);
    QVERIFY(m_server.heldCount() >= 2);   // both calls still wait for their answer
    if (!kitchenKeepsIt) {
        // The orders are stored as past but must not count as synced before the back end has
        // confirmed them.
        QVERIFY(!f.life.store.orders().getPastOrderById(ids.first())->isSync);
        QVERIFY(!f.life.store.orders().getPastOrderById(ids.last())->isSync);
    }

    // The back end answers, the calls that waited for it go on.
    QTRY_VERIFY(m_server.releaseHeld() == 0 && m_server.requestsTo(kKdsStatus).size() >= 2);
    if (!kitchenKeepsIt) {
        for (const QString &id : std::as_const(ids))
            QTRY_VERIFY(f.life.store.orders().getPastOrderById(id)->isSync);
        QTRY_VERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Order synced successfully!")));
    }
}

void TestCheckOutSettlement::adjustmentsMoveTheTotal()
{
    CheckoutFixture &f = *m_f;
    // One line of 100 with a total of 105: the base for discounts is 100, and the other 5 is never
    // discounted.
    f.checkout.initOrder(draft({line(1, 100)}, 105.0));
    f.checkout.setDiscount(10);
    // A new discount replaces the old one: 105 - 15 = 90, where adding them up would give 80.
    f.checkout.setDiscount(15);
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 90.0);
    QCOMPARE(f.payment.orderTotal(), 90.0);
    f.checkout.applyManualDeliveryChargeValue(30);
    // The same holds for the delivery charge: 90 + 50 = 140, not 170 with both charges.
    f.checkout.applyManualDeliveryChargeValue(50);
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 140.0);
    QVERIFY(f.delivery.isDeliveryChargeApplied());
    // Removing both must bring back exactly 105, which would fail if a replaced amount had left a
    // trace in the total.
    f.checkout.clearDiscount();
    f.checkout.clearManualDeliveryCharge();
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 105.0);
    QVERIFY(!f.delivery.isDeliveryChargeApplied());

    // Coupons and offers never take more than the base (100 here).
    shop::CouponModel fixed;
    fixed.id = 4;
    // 200 is cut down to the base of 100, so the total ends at 105 - 100 = 5 and cannot fall below
    // zero.
    fixed.discount = QStringLiteral("200");
    fixed.discountIn = 0;
    f.discount.selectCoupon(fixed);
    QVERIFY(f.checkout.applyCoupon());
    QCOMPARE(f.checkout.order()->orderDetails.discountedAmount, 100.0);
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 5.0);

    CustomerOfferModel offer;
    offer.offerId = 8;
    offer.userId = 31;
    // The offer counts in percent, as its code "150% OFF" shows: 150 % of 100 would be 150 and is
    // cut to 100. It takes the coupon's place, so the coupon selection must be empty afterwards.
    offer.offerDiscount = 150;
    offer.status = CustomerOfferStatus::claimed;
    QVERIFY(f.checkout.applyCustomerOffer(offer));
    const orders::OrderDetailsModel header = f.checkout.order()->orderDetails;
    QCOMPARE(header.discountedAmount, 100.0);
    QCOMPARE(header.offerId, qint64(8));
    QCOMPARE(header.offerUserId, qint64(31));
    QCOMPARE(header.couponCode, QStringLiteral("150% OFF"));
    QVERIFY(f.discount.isDiscountApplied());
    QVERIFY(!f.discount.selectedCoupon());

    // A custom amount above the base is refused and changes nothing.
    f.checkout.clearDiscount();
    // Just 0.01 above the base. Unlike a coupon or an offer, a typed amount is not cut down but
    // refused, and the total stays at 105.
    f.discount.setDiscountAmount(QStringLiteral("100.01"));
    QVERIFY(!f.checkout.applyCustomDiscount());
    QVERIFY(testsupport::toastTextsInOrder().contains(QStringLiteral("Discount cannot be more than subtotal")));
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 105.0);
}

void TestCheckOutSettlement::payLater()
{
    CheckoutFixture &f = *m_f;
    QCoro::waitFor(f.life.cart.setSelectedMethod(orders::OrderMethod::HomeDelivery));
    f.checkout.initOrder(draft({line(1, 100)}, 105.0, orders::OrderMethod::HomeDelivery));
    // Discount, delivery charge and split are set first, so that choosing pay later has all three
    // to undo.
    f.checkout.setDiscount(10);
    f.checkout.applyManualDeliveryChargeValue(20);
    f.payment.setIsSplitPayment(true);
    QVERIFY(!f.checkout.shouldPlaceOrderImmediately(f.life.cart, false));

    // Before this the total is 105 - 10 + 20 = 115. Pay later drops both adjustments and the split
    // rows, which brings it back to 105.
    f.checkout.setSelectedOption(CheckOutPaymentProvider::kPayLater);
    QCOMPARE(f.checkout.order()->orderDetails.totalAmount, 105.0);
    QCOMPARE(f.checkout.order()->orderDetails.discountedAmount, 0.0);
    QCOMPARE(f.checkout.order()->orderDetails.deliveryCharges, 0.0);
    QVERIFY(!f.payment.isSplitPayment());
    QVERIFY(f.payment.splitPayments().isEmpty());
    // Choosing pay later is what turns the answer to true for this home delivery; with true as the
    // second argument the order is still not placed at once.
    QVERIFY(f.checkout.shouldPlaceOrderImmediately(f.life.cart, false));
    QVERIFY(!f.checkout.shouldPlaceOrderImmediately(f.life.cart, true));

    // The preference makes pay later the start of every order.
    QVERIFY(QCoro::waitFor(AppPref::setIsPayLaterDefault(true)));
    // The preference takes effect in initOrder(), so a new order has to be started to see it.
    f.checkout.initOrder(draft({line(1, 100)}, 105.0, orders::OrderMethod::HomeDelivery));
    QCOMPARE(f.payment.selectedOption(), CheckOutPaymentProvider::kPayLater);
}

void TestCheckOutSettlement::creditGate_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("customerId");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<double>("amount");
    QTest::addColumn<int>("result");

    using R = CreditGateResult;
    // "none" means that the gate has nothing to say: no warning is shown and no credit customer is
    // set.
    QTest::newRow("not credit") << "Cash" << false << "" << true << 10.0 << int(R::none);
    QTest::newRow("any letter case") << "CREDIT account" << true << "5" << false << 10.0 << int(R::ok);
    // The connection is checked before the customer. In the other order this strict row without a
    // customer would give notCreditCustomer.
    QTest::newRow("offline wins over no customer")
        << "Credit Account" << false << "" << true << 10.0 << int(R::offline);
    // The strict flag decides only what a missing customer means: nothing yet when false, a
    // refusal when true. A customer without a credit account is refused even when it is false.
    QTest::newRow("no customer, non-strict") << "Credit Account" << true << "" << false << 10.0 << int(R::none);
    QTest::newRow("no customer, strict") << "Credit Account" << true << "" << true << 10.0 << int(R::notCreditCustomer);
    QTest::newRow("no credit account") << "Credit Account" << true << "9" << false << 10.0 << int(R::notCreditCustomer);
    QTest::newRow("id not a number") << "Credit Account" << true << "x" << false << 10.0 << int(R::notCreditCustomer);
    // The limit is inclusive: 200.00 against 200 available passes, 200.01 does not.
    QTest::newRow("exactly the available credit") << "Credit Account" << true << "5" << true << 200.0 << int(R::ok);
    QTest::newRow("over the limit") << "Credit Account" << true << "5" << true << 200.01 << int(R::insufficientCredit);
}

void TestCheckOutSettlement::creditGate()
{
    QFETCH(QString, method);
    QFETCH(bool, online);
    QFETCH(QString, customerId);
    QFETCH(bool, strict);
    QFETCH(double, amount);
    CheckoutFixture &f = *m_f;
    shop::OfflineCreditCustomerModel summary;
    summary.customers = {creditCustomer(5, 200)};
    QVERIFY(shop::saveCreditSummary(f.box<shop::OfflineCreditCustomerModel>(shop::kCreditCustomerBox), summary));
    f.checkout.initOrder(draft({line(1, 100)}, amount));
    // An empty id stands for no customer chosen at all, which is a different case from a customer
    // whose id has no account.
    if (!customerId.isEmpty())
        f.customer.setSelectedOfflineCustomer(savedCustomer(customerId.toLatin1().constData()));
    // Every row uses the id -1, cash included, so only the name can tell the gate that a method is
    // credit.
    shop::OfflinePaymentMethodDataModel chosen = ordertest::paymentMethod(-1, method.toLatin1().constData());
    const CreditGateResult result = f.checkout.evaluateCreditSelection(online, chosen, amount, strict);
    QTEST(int(result), "result");
    // The customer is kept for the settlement only on ok; after any other result none may be left
    // to charge.
    QCOMPARE(f.checkout.creditCustomer().has_value(), result == CreditGateResult::ok);
    // Only the three refusals, offline, notCreditCustomer and insufficientCredit, have a warning
    // text.
    QCOMPARE(creditGateWarning(result).has_value(), result != CreditGateResult::ok && result != CreditGateResult::none);
}

void TestCheckOutSettlement::creditSaleLowersStoredCredit()
{
    CheckoutFixture &f = *m_f;
    shop::OfflineCreditCustomerModel summary;
    summary.customers = {creditCustomer(5, 150)};
    QVERIFY(shop::saveCreditSummary(f.box<shop::OfflineCreditCustomerModel>(shop::kCreditCustomerBox), summary));
    const shop::OfflinePaymentMethodDataModel account = ordertest::paymentMethod(-1, "Credit Account");
    // Cash is the one stored method, so it is what the selection must fall back to after the
    // credit sale.
    QVERIFY(f.life.store.box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox)
                .put(1, ordertest::paymentMethod(1, "Cash")));
    QCoro::waitFor(f.life.orders.payments.getPaymentMethods());
    QVERIFY(!f.life.orders.payments.paymentMethods().isEmpty());

    QString orderId;
    // The first pass settles 100 and leaves 50 of the 150. The second pass only asks the gate
    // about another 100, is refused, and leaves the loop before settling.
    for (int sale = 0; sale < 2; ++sale) {
        f.checkout.initOrder(draft({line(1, 100)}, 100.0));
        f.customer.setSelectedOfflineCustomer(savedCustomer("5"));
        const CreditGateResult gate =
            f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true);
        if (sale == 1) {
            // The first sale used 100 of the 150: the second bill no longer fits.
            QCOMPARE(gate, CreditGateResult::insufficientCredit);
            break;
        }
        QCOMPARE(gate, CreditGateResult::ok);
        // The credit account is made the selected method as well, so that the check for Cash after
        // the settlement shows a real change back.
        f.life.orders.payments.setSelectedPaymentMethod(account);
        QVERIFY(QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders, account, 100)));
        // The customer is let go with the bill; otherwise the next sale could be charged to the
        // same account.
        QVERIFY(!f.checkout.creditCustomer());
        // The next guest's settle starts from the shop's default method.
        QCOMPARE(f.life.orders.payments.selectedPaymentMethod().value_or(account).paymentMethodName,
                 QStringLiteral("Cash"));
        orderId = f.checkout.order()->orderId;
    }
    // 150 - 100 = 50 is read from the local record, so the lower credit applies without waiting
    // for the server.
    QCOMPARE(f.credit.getCreditCustomerById(5)->availableCredit, 50.0);
    // The charge waits, under its order, for the server to count it.
    const shop::OfflineCreditCustomerModel charged =
        *shop::creditSummary(f.box<shop::OfflineCreditCustomerModel>(shop::kCreditCustomerBox));
    // Guards the lookup below: an empty id would mean that no sale reached the end of the first
    // pass.
    QVERIFY(!orderId.isEmpty());
    QCOMPARE(charged.customers.first().pendingCharges.size(), std::size_t(1));
    QVERIFY(localdb::findInMap(charged.customers.first().pendingCharges, orderId));
    // The customer's one record goes back; no list is downloaded for it.
    QTRY_COMPARE(m_server.requestsTo(kCreditHistory).size(), 1);
    QVERIFY(m_server.requestsTo(QStringLiteral("/api/POSCredit/GetCreditCustomers")).isEmpty());
    const auto body = nlohmann::ordered_json::parse(m_server.requestsTo(kCreditHistory).first().body.toStdString());
    // Both ids are kept as text, "5" and "77", but must go out as numbers.
    QCOMPARE(body["tablorixCustomerId"].get<int>(), 5);
    QCOMPARE(body["shopId"].get<int>(), 77);
    QCOMPARE(body["firstName"].get<std::string>(), "Ravi");
    QCOMPARE(body["creditLimit"].get<double>(), 500.0);
    // The request leaves out the locally lowered credit and sends the limit of 500 instead.
    QVERIFY(!body.contains("availableCredit"));
}

void TestCheckOutSettlement::discountBase_data()
{
    QTest::addColumn<QList<int>>("excludedItems");
    QTest::addColumn<int>("excludedCategory");
    QTest::addColumn<qint64>("dealApplies");
    QTest::addColumn<double>("customizedDealPrice");
    QTest::addColumn<double>("base");

    // Lines: item 1 (category 1) 2 x 50, item 2 (category 2) 1 x 30; one deal of 2 x 20.
    QTest::newRow("nothing excluded") << QList<int>{} << 1 << qint64(1) << 0.0 << 170.0;
    // Item 1 takes its whole line away: 170 - 100 = 70.
    QTest::newRow("item excluded in its category") << QList<int>{1} << 1 << qint64(1) << 0.0 << 70.0;
    // An exclusion holds only within its own category. Item 1 is sold under category 1, so listing
    // its id under category 2 changes nothing.
    QTest::newRow("same id, other category") << QList<int>{1} << 2 << qint64(1) << 0.0 << 170.0;
    QTest::newRow("deal takes no discount") << QList<int>{} << 1 << qint64(0) << 0.0 << 130.0;
    // A customised price above 0 replaces the deal price of 20: 100 + 30 + 2 x 25 = 180.
    QTest::newRow("deal at its customised price") << QList<int>{} << 1 << qint64(1) << 25.0 << 180.0;
    // Item 2 is listed, but under category 1 while its line is in category 2, so its 30 stays in
    // the base.
    QTest::newRow("all excluded, no deal") << QList<int>{1, 2} << 1 << qint64(0) << 0.0 << 30.0;
}

void TestCheckOutSettlement::discountBase()
{
    QFETCH(QList<int>, excludedItems);
    QFETCH(int, excludedCategory);
    QFETCH(qint64, dealApplies);
    QFETCH(double, customizedDealPrice);
    CheckoutFixture &f = *m_f;
    shop::GroupDiscountDataModel exclusion;
    exclusion.categoryId = excludedCategory;
    exclusion.itemId = excludedItems;
    // The record is stored under its category id, and it must be there before the base is worked
    // out.
    QVERIFY(f.box<shop::GroupDiscountDataModel>(shop::kGroupDiscountBox).put(excludedCategory, exclusion));
    // The order total of 300 matches none of the expected bases: the base is summed from the lines
    // and deals, not taken from the total.
    orders::ActiveOrderModel order = draft({line(1, 50, 2, 1), line(2, 30, 1, 2)}, 300);
    orders::OrderDealModel deal;
    deal.applyDiscount = dealApplies;
    deal.orderDealPrice = 20;
    deal.orderDealQty = 2;
    deal.withCustomizePrice = customizedDealPrice;
    order.kotList[0].deals = {deal};
    f.checkout.initOrder(order);
    QTEST(f.checkout.eligibleGroupDiscountTotal(), "base");
    // The discount provider has to work with the same base, since it is the cap for coupons,
    // offers and typed amounts.
    QCOMPARE(f.discount.discountBase(), f.checkout.eligibleGroupDiscountTotal());
}

void TestCheckOutSettlement::secondSettlementRefused()
{
    CheckoutFixture &f = *m_f;
    // Without an order there is nothing to settle, so the call fails before any order is stored.
    QVERIFY(!QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders, std::nullopt, 0)));
    f.checkout.initOrder(draft({line(1, 100)}, 100.0));
    // The task runs up to its first wait as soon as it is called, so isSettling() is already true
    // on the next line. The task is kept in a variable in order to be awaited later.
    auto first =
        f.checkout.processSettlement(f.life.cart, false, f.life.orders, ordertest::paymentMethod(1, "Cash"), 100);
    QVERIFY(f.checkout.isSettling());
    QVERIFY(!QCoro::waitFor(
        f.checkout.processSettlement(f.life.cart, false, f.life.orders, ordertest::paymentMethod(1, "Cash"), 100)));
    // The refused second call must not disturb the first one, which still finishes and stores its
    // order.
    QVERIFY(QCoro::waitFor(std::move(first)));
    QVERIFY(f.life.store.orders().getPastOrderById(QStringLiteral("T3-001")));
    // No second number may have been used for the same bill.
    QVERIFY(!f.life.store.orders().getPastOrderById(QStringLiteral("T3-002")));
}

// The order was settled on another device (its delete removed it here)
// while this cart still held it: no second paid bill, and the cart lets go
// of it, keeping a line added since.
void TestCheckOutSettlement::orderClosedElsewhereIsNotSettledAgain()
{
    CheckoutFixture &f = *m_f;
    orders::ActiveOrderModel order = draft({line(1, 50, 2)}, 100.0);
    order.orderId = QStringLiteral("T2-006");
    order.kotId = QStringLiteral("K-3");
    order.kotList[0].kotId = QStringLiteral("K-3");
    QCoro::waitFor(f.life.orders.active.insertIntoActiveOrder(order));
    f.life.cart.setActiveOrderModel(order);
    // Added after the cart took over the order, so this line belongs to the cart alone and must
    // survive.
    f.life.cart.addToCart(ordertest::item(2, 5));
    f.checkout.initOrder(order);
    // Deletes straight from the store, so the checkout and the cart still hold their copies of the
    // order.
    QVERIFY(f.life.store.orders().deleteActiveOrder(order.orderId));

    // Passing true says that the order was placed, so its absence from the store means it was
    // closed elsewhere, and the settlement stops before writing a past order.
    QVERIFY(!QCoro::waitFor(
        f.checkout.processSettlement(f.life.cart, true, f.life.orders, ordertest::paymentMethod(1, "Cash"), 100)));
    QVERIFY(!f.life.store.orders().getPastOrderById(order.orderId));
    QVERIFY(testsupport::toastTextsInOrder().contains(
        QStringLiteral("This order was settled or removed on another device.")));
    QVERIFY(!f.life.cart.activeOrderForCart());
    // Only the line added later is left; the lines of the closed order do not count.
    QCOMPARE(f.life.cart.cartLineCount(), 1);
    QVERIFY(!f.checkout.isSettling());
}

void TestCheckOutSettlement::customerSavedUnlessGuest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<bool>("saved");

    QTest::newRow("named customer") << "Meera"
                                    << "9000000001" << true;
    // The mobile number is a full one here, so only the name, compared without outer blanks and
    // letter case, keeps the customer from being saved.
    QTest::newRow("guest, any case and blanks") << "  gUeSt "
                                                << "9000000001" << false;
    // A name alone is not enough: a number made of blanks counts as missing.
    QTest::newRow("blank mobile") << "Meera"
                                  << "   " << false;
}

void TestCheckOutSettlement::customerSavedUnlessGuest()
{
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    CheckoutFixture &f = *m_f;
    orders::ActiveOrderModel order = draft({line(1, 100)}, 100.0);
    order.customerDetails.userName = name;
    order.customerDetails.userMobile = mobile;
    f.checkout.initOrder(order);
    QVERIFY(QCoro::waitFor(
        f.checkout.processSettlement(f.life.cart, false, f.life.orders, ordertest::paymentMethod(1, "Cash"), 100)));
    const QList<shop::OfflineCustomerDataModel> stored = f.life.customers.getCustomers();
    QFETCH(bool, saved);
    QCOMPARE(!stored.isEmpty(), saved);
    // Only name and number are set in this test, and the stored address reads "-", the same mark
    // that setAddressFromString() treats as an empty address.
    if (saved)
        QCOMPARE(stored.first().address, QStringLiteral("-"));
}

// The toasts and their host window are widgets, so this test needs a full QApplication, unlike the
// customer test.
QTEST_MAIN(TestCheckOutSettlement)
#include "tst_check_out_settlement.moc"
