// The discount screen's rules (custom amounts and percentages, coupons with
// their caps, the coupons an order may use) and the split payment rows.

#include "core/prefs/app_pref.h"
#include "core/local_db/local_store.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"
#include "ordering_module/checkout/controller/check_out_discount_provider.h"
#include "ordering_module/checkout/controller/check_out_payment_provider.h"
#include "ordering_module/checkout/helper/discount_rules.h"
#include "ordering_module/checkout/repository/check_out_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Checks the discount rules and the split payment bookkeeping by calling the rule functions,
// coupon repository and providers directly, with no checkout screen. Table tests take their rows
// from the _data function of the same name. The coupon tests store one coupon in a temporary box
// and read it back through the repository and then the discount provider, with a fixed clock
// deciding expiry. The split tests drive one payment provider, and where a refusal is expected
// they read its message from the toast list. Texts, currency and toast host must be set up first,
// because the expected strings are English and carry "Rs".
Q_DECLARE_METATYPE(QList<double>)

namespace {

// The clock handed to the repository and the point from which the coupon expiries are counted, so
// a row like "expired" gives the same result on whatever day the tests run.
const QDateTime kNow(QDate(2026, 5, 20), QTime(12, 0));

// Builds a coupon that passes the checks exercised here unless a test changes it: 1000 uses left,
// expiry 30 days after kNow, no minimum, and order methods 1, 2 and 5. A discountIn of 1 makes the
// discount a percentage; the other values tried below make it an amount. The methods are optional
// so that a coupon with no list at all can be told apart from one with an empty list.
shop::CouponModel coupon(int id, const char *discount, int discountIn, const char *minimum = "",
                         std::optional<QString> methods = QStringLiteral("1, 2, 5"))
{
    shop::CouponModel c;
    c.id = id;
    c.couponCode = QStringLiteral("C%1").arg(id);
    c.discount = QString::fromLatin1(discount);
    c.discountIn = discountIn;
    c.minOrderAmount = QString::fromLatin1(minimum);
    c.orderMethod = std::move(methods);
    c.availability = 1000;
    c.expires = kNow.addDays(30);
    return c;
}

// Gives an empty string when no toast was shown, so a missing toast fails the comparison instead
// of reading past the end of the list.
QString lastToast()
{
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    return shown.isEmpty() ? QString() : shown.last().message;
}

}   // namespace

// Qt Test runs the private slots in the order declared, and calls init and cleanup around each
// data row, not just around each function. A row therefore starts with fresh preferences and
// cannot lean on what an earlier row stored.
class TestCheckoutDiscounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void customDiscount_data();
    void customDiscount();
    void couponTileAgreesWithDiscount_data();
    void couponTileAgreesWithDiscount();
    void usableCoupons_data();
    void usableCoupons();
    void applicableCoupons_data();
    void applicableCoupons();
    void inputsAndChoices();
    void deliveryChoices();
    void splitRows();
    void splitValidation_data();
    void splitValidation();

private:
    // Owns the directory of the current preferences file. Replacing it in init deletes the
    // previous directory along with its contents.
    std::unique_ptr<QTemporaryDir> m_prefs;
    // Shared by the whole run as the toast host, so it has to outlive each single test.
    QWidget m_window;
};

// Runs once, before the first init. A failed text load stops here, since the messages compared
// later would not match without the English texts.
void TestCheckoutDiscounts::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    m_window.show();
    CustomToast::setHost(&m_window);
}

// The store file is chosen before AppPref::init so that the preferences load from the new, empty
// directory and not from a previous row's file. The currency is written afterwards because the
// coupon tiles and the split total message print it.
void TestCheckoutDiscounts::init()
{
    m_prefs = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_prefs->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
}

// The toast host is shared, so toasts are closed here to keep one row's message from staying up
// during the next.
void TestCheckoutDiscounts::cleanup()
{
    CustomToast::closeAll();
}

void TestCheckoutDiscounts::customDiscount_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("discount");
    // Empty means that a discount is expected. Otherwise it holds the exact message, and the row's
    // discount value is not compared.
    QTest::addColumn<QString>("refusal");

    // A discount base of 150.
    QTest::newRow("amount equal to the base") << "Amount"
                                              << "150" << 150.0 << "";
    // The limit is inclusive: 150 off a base of 150 is accepted, while 150.01 is refused outright
    // and not trimmed to 150.
    QTest::newRow("a hundredth more") << "Amount"
                                      << "150.01" << 0.0 << "Discount cannot be more than subtotal";
    QTest::newRow("empty amount") << "Amount"
                                  << "" << 0.0 << "";
    // A field can hold just a point while a number is being typed. It counts as 0, like an empty
    // field, and brings no message.
    QTest::newRow("lone point") << "Amount"
                                << "." << 0.0 << "";
    QTest::newRow("100 percent") << "Percentage"
                                 << "100" << 150.0 << "";
    // 10 percent of the base of 150 is 15.
    QTest::newRow("10 percent") << "Percentage"
                                << "10" << 15.0 << "";
    // A typed percentage above 100 is refused, unlike a coupon's, which is capped at the base.
    QTest::newRow("100.5 percent") << "Percentage"
                                   << "100.5" << 0.0 << "Discount can't be greater than 100%";
    // The text is a usable number, yet a type that is neither Amount nor Percentage gives 0
    // without a refusal.
    QTest::newRow("other type") << "Coupon"
                                << "40" << 0.0 << "";
}

void TestCheckoutDiscounts::customDiscount()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // The leading :: is required, because the test method of the same name would otherwise hide
    // the free function. The row's text is passed for both text arguments, so the type alone
    // decides how it is read.
    const DiscountOutcome outcome = ::customDiscount(type, text, text, 150.0);
    if (refusal.isEmpty()) {
        // The outcome is a variant, and std::get throws on the wrong alternative. Checking first
        // turns an unexpected refusal into an ordinary test failure.
        QVERIFY(std::holds_alternative<double>(outcome));
        QTEST(std::get<double>(outcome), "discount");
    } else {
        QVERIFY(std::holds_alternative<DiscountRefusal>(outcome));
        QCOMPARE(std::get<DiscountRefusal>(outcome).message, refusal);
    }
}

// The tile shows the coupon's face value, while the applied discount is limited to the base. A
// coupon of 200 therefore reads "Rs 200.00" but takes 150 off.
void TestCheckoutDiscounts::couponTileAgreesWithDiscount_data()
{
    QTest::addColumn<QString>("discount");
    QTest::addColumn<int>("discountIn");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<double>("applied");

    // A discount base of 150.
    QTest::newRow("fixed") << "20" << 0 << "Rs 20.00" << 20.0;
    QTest::newRow("percentage") << "10" << 1 << "10% OFF" << 15.0;
    QTest::newRow("another kind reads and applies as an amount") << "10" << 2 << "Rs 10.00" << 10.0;
    // Any kind tried here other than 1 is an amount, a negative one included. Tile and discount
    // must make the same choice, or the cashier would read one thing and the order would get
    // another.
    QTest::newRow("a negative kind reads and applies as an amount") << "10" << -1 << "Rs 10.00" << 10.0;
    QTest::newRow("fixed above the base is capped") << "200" << 0 << "Rs 200.00" << 150.0;
    // 150 percent of 150 would be 225, so the cap brings it down to the base.
    QTest::newRow("percentage above 100 is capped") << "150" << 1 << "150% OFF" << 150.0;
    // Text that is no number counts as 0 in both places, so the coupon is shown but takes nothing
    // off.
    QTest::newRow("unreadable") << "abc" << 0 << "Rs 0.00" << 0.0;
}

// The discount text is set after the coupon is built because the helper takes a plain character
// pointer and the row supplies a QString. Both checks then read the same object.
void TestCheckoutDiscounts::couponTileAgreesWithDiscount()
{
    QFETCH(QString, discount);
    QFETCH(int, discountIn);
    shop::CouponModel c = coupon(1, "", discountIn);
    c.discount = discount;
    QTEST(couponTileText(c), "tile");
    QTEST(c.discountFor(150.0), "applied");
}

void TestCheckoutDiscounts::usableCoupons_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("specificTo");
    QTest::addColumn<QDateTime>("expires");
    // A variant can be invalid, which lets a row say that the coupon has no count, something a
    // plain int column could not tell from 0.
    QTest::addColumn<QVariant>("availability");   // none: no count
    QTest::addColumn<bool>("offered");

    QTest::newRow("active counter coupon") << 0 << 1 << kNow.addDays(1) << QVariant(10) << true;
    QTest::newRow("both channels") << 0 << 3 << kNow.addDays(1) << QVariant(10) << true;
    QTest::newRow("online only") << 0 << 2 << kNow.addDays(1) << QVariant(10) << false;
    QTest::newRow("inactive") << 1 << 1 << kNow.addDays(1) << QVariant(10) << false;
    // One minute before the fixed clock is enough to drop the coupon.
    QTest::newRow("expired") << 0 << 1 << kNow.addSecs(-60) << QVariant(10) << false;
    QTest::newRow("used up") << 0 << 1 << kNow.addDays(1) << QVariant(0) << false;
    QTest::newRow("no count kept") << 0 << 1 << kNow.addDays(1) << QVariant() << true;
    // Exactly 0 means used up. A count of -1 is still offered, so a test for "not greater than 0"
    // would break this row.
    QTest::newRow("a negative count is no zero") << 0 << 3 << kNow.addDays(1) << QVariant(-1) << true;
}

// Each row is checked twice, at the repository and again after the provider has fetched. The
// coupon has no minimum and its methods include 1, so the provider's own filter has no reason to
// drop it and both must agree with the same column.
void TestCheckoutDiscounts::usableCoupons()
{
    QFETCH(int, status);
    QFETCH(int, specificTo);
    QFETCH(QDateTime, expires);
    QFETCH(QVariant, availability);
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    // The order matters: adapters are registered, then the box is opened, then the coupon is put
    // into it.
    shop::registerCouponAdapters(store.adapters());
    store.openBox(QString::fromLatin1(shop::kCouponBox));
    shop::CouponModel c = coupon(7, "10", 0);
    c.status = status;
    c.specificTo = specificTo;
    c.expires = expires;
    // An invalid variant must become nullopt explicitly. Its toInt() would give 0, which would
    // turn "no count kept" into "used up".
    c.availability = availability.isValid() ? std::optional<int>(availability.toInt()) : std::nullopt;
    QVERIFY(store.box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox)).put(7, c));
    // The store is declared before the repository, and the repository before the provider, so each
    // outlives the object that refers to it.
    CheckOutRepository repository(store, [] { return kNow; });
    QTEST(!repository.getAllCoupons().isEmpty(), "offered");

    CheckOutDiscountProvider discount(&repository);
    discount.init(1, 100);
    QCoro::waitFor(discount.fetchCoupons());
    QTEST(!discount.applicableCoupons().isEmpty(), "offered");
}

void TestCheckoutDiscounts::applicableCoupons_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("methods");
    QTest::addColumn<int>("orderMethod");
    QTest::addColumn<double>("base");
    QTest::addColumn<bool>("offered");

    QTest::newRow("minimum reached exactly") << "500"
                                             << "1, 2, 5" << 1 << 500.0 << true;
    // The minimum is compared with the base as it is, without rounding: 500 against 500 passes,
    // 499.99 does not.
    QTest::newRow("minimum missed") << "500"
                                    << "1, 2, 5" << 1 << 499.99 << false;
    // A minimum that is no number sets no limit, so the coupon is offered even on a base of 0.
    QTest::newRow("unreadable minimum") << "abc"
                                        << "1, 2, 5" << 1 << 0.0 << true;
    QTest::newRow("method not listed") << ""
                                       << "1, 2" << 5 << 100.0 << false;
    // The list is matched by whole entries. Searching the text for "1" would find it inside "12"
    // and offer the coupon wrongly.
    QTest::newRow("12 lists neither 1 nor 2") << ""
                                              << "12" << 1 << 100.0 << false;
    QTest::newRow("method without blanks") << ""
                                           << "2,5" << 5 << 100.0 << true;
    QTest::newRow("no methods") << ""
                                << "<none>" << 1 << 100.0 << false;
}

// The coupon is current and has uses left, so the row's minimum and methods are what decide
// whether it is offered.
void TestCheckoutDiscounts::applicableCoupons()
{
    QFETCH(QString, minimum);
    QFETCH(QString, methods);
    QFETCH(int, orderMethod);
    QFETCH(double, base);
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    shop::registerCouponAdapters(store.adapters());
    store.openBox(QString::fromLatin1(shop::kCouponBox));
    // The temporary byte array lives until the end of this statement, long enough for the helper
    // to copy the text out of the pointer.
    shop::CouponModel c = coupon(3, "10", 0, minimum.toLatin1().constData());
    c.orderMethod = methods == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(methods);
    QVERIFY(store.box<shop::CouponModel>(QString::fromLatin1(shop::kCouponBox)).put(3, c));
    CheckOutRepository repository(store, [] { return kNow; });
    CheckOutDiscountProvider discount(&repository);
    discount.init(orderMethod, base);
    QCoro::waitFor(discount.fetchCoupons());
    QTEST(!discount.applicableCoupons().isEmpty(), "offered");
}

// Runs one provider through a series of inputs, where each step relies on the state left by the
// one before. No coupons are fetched, so it is built without a repository.
void TestCheckoutDiscounts::inputsAndChoices()
{
    CheckOutDiscountProvider discount(nullptr);
    discount.init(1, 100);
    discount.setDiscountType(CheckOutDiscountProvider::kPercentage);
    // A quick choice also fills the typed percentage, without its sign: "10%" becomes "10".
    discount.setQuickPercentage(QStringLiteral("10%"));
    QCOMPARE(discount.discountPercentage(), QStringLiteral("10"));
    // Switching the type away and back must drop the old input, or a percentage entered earlier
    // could be applied unnoticed. The quick choice returns to "None" as well.
    discount.setDiscountType(CheckOutDiscountProvider::kAmount);
    discount.setDiscountType(CheckOutDiscountProvider::kPercentage);
    QCOMPARE(discount.discountPercentage(), QString());
    QCOMPARE(discount.quickPercentage(), QStringLiteral("None"));

    discount.setDiscountAmount(QStringLiteral("25"));
    // Choosing a coupon empties the typed amount, and choosing a customer offer below drops the
    // coupon, so one source of discount replaces another.
    discount.selectCoupon(coupon(1, "10", 1));
    QCOMPARE(discount.discountAmount(), QString());
    CustomerOfferModel offer;
    offer.offerId = 4;
    discount.selectCustomerOffer(offer);
    QVERIFY(!discount.selectedCoupon());
    QVERIFY(discount.selectedCustomerOffer());

    // An applied discount of 0 does not count as a discount, so the flag stays off.
    discount.onDiscountApplied(0);
    QVERIFY(!discount.isDiscountApplied());
    discount.onDiscountApplied(5);
    QVERIFY(discount.isDiscountApplied());
    // Clearing removes the flag and the chosen offer but keeps the type, so Percentage is still
    // selected afterwards.
    discount.onDiscountCleared();
    QVERIFY(!discount.isDiscountApplied());
    QVERIFY(!discount.selectedCustomerOffer());
    QCOMPARE(discount.discountType(), CheckOutDiscountProvider::kPercentage);
}

// The setting is a bracketed list in text form. Blanks around entries are cut and the numbers stay
// text, so "25.5" is not reformatted. A null string or a lone comma gives an empty list and not a
// blank choice.
void TestCheckoutDiscounts::deliveryChoices()
{
    QCOMPARE(manualDeliveryChargeChoices(QStringLiteral("[20, 25.5 ,30]")), (QStringList{"20", "25.5", "30"}));
    QCOMPARE(manualDeliveryChargeChoices(QString()), QStringList{});
    QCOMPARE(manualDeliveryChargeChoices(QStringLiteral("[,]")), QStringList{});
}

// Follows a total of 100 through the rows. Committing an amount fills the next row with what is
// left, and turning the split on starts with two rows.
void TestCheckoutDiscounts::splitRows()
{
    CheckOutPaymentProvider payment;
    payment.init(100);
    payment.setIsSplitPayment(true);
    QCOMPARE(payment.splitPayments().size(), 2);
    // Two rows are the minimum, so this removal changes nothing.
    payment.removeSplitPayment(1);
    QCOMPARE(payment.splitPayments().size(), 2);
    payment.addSplitPayment();

    // 100 - 30 leaves 70 for the next row, shown with two decimals. The third row is not touched.
    payment.updateSplitAmount(0, QStringLiteral("30"));
    QCOMPARE(payment.splitPayments().at(1).amount, 70.0);
    QCOMPARE(payment.splitTexts().at(1), QStringLiteral("70.00"));
    QCOMPARE(payment.splitPayments().at(2).amount, 0.0);
    // The rows before are counted too: 100 - 30 - 50 leaves 20 for the third.
    payment.updateSplitAmount(1, QStringLiteral("50"));
    QCOMPARE(payment.splitPayments().at(2).amount, 20.0);
    // The last row fills nothing; more than the total leaves 0, never less.
    payment.updateSplitAmount(2, QStringLiteral("5"));
    QCOMPARE(payment.splitPayments().at(1).amount, 50.0);
    payment.updateSplitAmount(0, QStringLiteral("120"));
    QCOMPARE(payment.splitPayments().at(1).amount, 0.0);

    payment.addSplitPayment();
    payment.updateSplitAmount(3, QStringLiteral("9"));
    // Removing a middle row must shift amount and text together: the fourth row's 9 moves to index
    // 2. Its text stays "9" as typed, while a filled row reads like "70.00".
    payment.removeSplitPayment(2);
    QCOMPARE(payment.splitPayments().size(), 3);
    QCOMPARE(payment.splitPayments().at(2).amount, 9.0);
    QCOMPARE(payment.splitTexts().at(2), QStringLiteral("9"));

    // Turning the split off discards the rows, so turning it on again starts with two blank ones
    // and not with the old amounts.
    payment.setIsSplitPayment(false);
    QVERIFY(payment.splitPayments().isEmpty());
    payment.setIsSplitPayment(true);
    QCOMPARE(payment.splitTexts(), (QStringList{QString(), QString()}));
}

void TestCheckoutDiscounts::splitValidation_data()
{
    QTest::addColumn<QString>("decimals");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("withMethods");
    QTest::addColumn<bool>("valid");
    // Empty means that the toast is not checked for this row.
    QTest::addColumn<QString>("toast");

    const QStringList thirds{"33.333", "33.333", "33.334"};
    // The raw sum is 100. Rounding each row to cents before adding would give 99.99 and refuse it.
    QTest::newRow("thirds read as the total") << "2" << thirds << true << true << "";
    // 3 x 33.33 is 99.99, and even this one cent is not tolerated.
    QTest::newRow("a cent short") << "2" << QStringList{"33.33", "33.33", "33.33"} << true << false
                                  << "Total split amount (Rs 99.99) must match order total (Rs 100.00)";
    QTest::newRow("no decimals") << "0" << QStringList{"49.6", "50.4"} << true << true << "";
    // The other field covers the whole total, yet each row must hold an amount of its own. Blanks
    // alone count as empty, and the message numbers fields from 1.
    QTest::newRow("blank field") << "2" << QStringList{"100", "  "} << true << false
                                 << "Amount cannot be blank for field 2";
    QTest::newRow("not a number") << "2" << QStringList{"abc", "100"} << true << false
                                  << "Amount must be greater than 0 for field 1";
    QTest::newRow("zero") << "2" << QStringList{"100", "0"} << true << false
                          << "Amount must be greater than 0 for field 2";
    QTest::newRow("no method") << "2" << QStringList{"50", "50"} << false << false
                               << "Please select a payment method for field 1";
}

// Fills the fields as typing would and validates against 100. The decimals setting is stored
// before the provider is built, as validation depends on it.
void TestCheckoutDiscounts::splitValidation()
{
    QFETCH(QString, decimals);
    QFETCH(QStringList, texts);
    QFETCH(bool, withMethods);
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(decimals)));
    CheckOutPaymentProvider payment;
    payment.init(100);
    payment.setIsSplitPayment(true);
    // The split starts with two rows, so rows are added until there is one for each text.
    while (payment.splitPayments().size() < texts.size())
        payment.addSplitPayment();
    shop::OfflinePaymentMethodDataModel cash;
    cash.id = 1;
    cash.paymentMethodName = QStringLiteral("Cash");
    for (int i = 0; i < texts.size(); ++i) {
        // Typed, never committed: validation reads the fields.
        payment.setSplitText(i, texts.at(i));
        if (withMethods)
            payment.updateSplitPaymentMethod(i, cash);
    }
    QTEST(payment.validateSplitPayments(100), "valid");
    QFETCH(QString, toast);
    if (!toast.isEmpty())
        QCOMPARE(lastToast(), toast);
}

// Creates the application object before the test object, which the QWidget member needs. The moc
// include after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCheckoutDiscounts)
#include "tst_checkout_discounts.moc"
