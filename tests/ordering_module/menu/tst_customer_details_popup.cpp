/*
 * Drives the customer details popup through its form and buttons and checks what ends up in the
 * cart. The cart holds the pending customer and the order notes, the checkout provider holds the
 * chosen customer and the phone numbers, and the lookup holds the country of each phone field.
 * init() builds these three anew for each test, which then sets the order method, address parts or
 * pending customer before it creates the popup, as the popup reads them when it opens. The
 * preferences are set up once and shared by the whole run. The last test needs no popup and calls
 * the static sorting of address parts directly.
 */
#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"
#include "ordering_module/checkout/view/widgets/address_fields_form.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "ordering_module/menu/view/widgets/customer_details_popup.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "shared/phone_field/country_phone_field.h"

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using menu::CustomerDetailsPopup;

namespace {

// `id` and `position` are separate so that a test can tell sorting by one from sorting by the
// other. Parts are visible unless the caller passes 0.
shop::OfflineAddressCustomizationModel part(int id, const char *label, int position, int visible = 1)
{
    shop::OfflineAddressCustomizationModel field;
    field.id = id;
    field.customLabel = QString::fromLatin1(label);
    field.displayPosition = position;
    field.isVisible = visible;
    return field;
}

}   // namespace

class TestCustomerDetailsPopup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void savesAGuestWithTheDefaultId();
    void savedCustomerFillsLocksAndIsSaved();
    void pendingCustomerOpensWithDashesEmptyAndItsCountry();
    void homeDeliveryAsksForMobileAndAddress();
    void cancelKeepsThePendingCustomer();
    void visibleAddressPartsInOrder();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CartProvider> m_cart;
    std::unique_ptr<CheckOutCustomerProvider> m_checkout;
    std::unique_ptr<ordering::CustomerLookup> m_orders;
};

void TestCustomerDetailsPopup::initTestCase()
{
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Runs before each test, so no pending customer or chosen number carries over. Take-away is the
// starting method, and the delivery test changes it.
void TestCustomerDetailsPopup::init()
{
    m_checkout = std::make_unique<CheckOutCustomerProvider>();
    // The cart gets the same checkout provider that the tests hand to the popup, so both work on
    // one state.
    m_cart = std::make_unique<CartProvider>(nullptr, nullptr, m_checkout.get());
    m_orders = std::make_unique<ordering::CustomerLookup>(nullptr);
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::TakeAway));
}

void TestCustomerDetailsPopup::savesAGuestWithTheDefaultId()
{
    // The old notes are there to be cleared: saving an empty remarks field has to leave no notes
    // at all.
    m_cart->setPendingCustomerDetails(orders::OrderCustomerModel(), QStringLiteral("old notes"));
    CustomerDetailsPopup popup(*m_cart, *m_checkout, *m_orders, nullptr);
    // Only a delivery needs an address, so for take-away this pointer is null.
    QVERIFY(!popup.addressForm());
    popup.form()->nameField()->clear();
    popup.form()->remarksField()->clear();
    // The popup is not run with exec(), which would block. The click is handled before
    // mouseClick() returns, so the result can be read straight away.
    QTest::mouseClick(popup.saveButton(), Qt::LeftButton);
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    const orders::OrderCustomerModel saved = m_cart->pendingCustomerDetails().value();
    // An empty name is saved as "Guest", and without a chosen customer the id falls back to
    // "1234".
    QCOMPARE(saved.userName, QStringLiteral("Guest"));
    QCOMPARE(saved.userId, QStringLiteral("1234"));
    QCOMPARE(saved.userAddress, QString());   // not a delivery
    QVERIFY(!m_cart->pendingOrderNotes());    // empty notes clear the old ones
}

void TestCustomerDetailsPopup::savedCustomerFillsLocksAndIsSaved()
{
    CustomerDetailsPopup popup(*m_cart, *m_checkout, *m_orders, nullptr);
    shop::OfflineCustomerDataModel chosen;
    chosen.name = QStringLiteral("Asha Rao");
    chosen.emailId = QStringLiteral("-");
    // The number carries its country code and separators. The field has to show just the national
    // digits: "+91 98765-43210" becomes "9876543210", and "+91" selects the country IN.
    chosen.phoneNumber = QStringLiteral("+91 98765-43210");
    chosen.countryCode = QStringLiteral("+91");
    chosen.customerId = QStringLiteral("C7");
    popup.form()->onCustomerSelected(chosen);
    QCOMPARE(popup.form()->nameField()->text(), QStringLiteral("Asha Rao"));
    QCOMPARE(popup.form()->emailField()->text(), QString());
    // The identifying fields of a saved customer are locked until the choice is cleared.
    QVERIFY(!popup.form()->nameField()->isEnabled());
    QCOMPARE(popup.form()->mobileField()->text(), QStringLiteral("9876543210"));
    QCOMPARE(m_orders->mobileIsoCode(), QStringLiteral("IN"));
    // The outer spaces are trimmed on saving, which leaves "no onions".
    popup.form()->remarksField()->setText(QStringLiteral("  no onions "));
    QTest::mouseClick(popup.saveButton(), Qt::LeftButton);
    const orders::OrderCustomerModel saved = m_cart->pendingCustomerDetails().value();
    QCOMPARE(saved.userId, QStringLiteral("C7"));
    QCOMPARE(saved.userMobile, QStringLiteral("9876543210"));
    QCOMPARE(saved.userCountryCode, QStringLiteral("+91"));
    QCOMPARE(m_cart->pendingOrderNotes(), std::optional<QString>(QStringLiteral("no onions")));

    // Clearing the choice unlocks and empties the identifying fields.
    popup.form()->onCustomerCleared();
    QVERIFY(popup.form()->nameField()->isEnabled());
    QCOMPARE(popup.form()->mobileField()->text(), QString());
    QVERIFY(!m_checkout->mobileNumber());
}

void TestCustomerDetailsPopup::pendingCustomerOpensWithDashesEmptyAndItsCountry()
{
    // The shop's country is the fallback for a dial code that cannot be matched. It has to be set
    // before the popup opens, because the country is worked out then.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("MY"))));
    orders::OrderCustomerModel pending;
    pending.userName = QStringLiteral("-");
    // A lone dash stands for "no value", even with spaces around it, and must show as an empty
    // field.
    pending.userEmail = QStringLiteral(" - ");
    pending.userMobile = QStringLiteral("5550100");
    pending.userCountryCode = QStringLiteral("+999");   // in no dial-code table
    pending.whatsappNumber = QStringLiteral("-");
    pending.whatsappCountryCode = QStringLiteral("+44");
    m_cart->setPendingCustomerDetails(pending, QStringLiteral("ring twice"));
    CustomerDetailsPopup popup(*m_cart, *m_checkout, *m_orders, nullptr);
    QCOMPARE(popup.form()->nameField()->text(), QString());
    QCOMPARE(popup.form()->emailField()->text(), QString());
    QCOMPARE(popup.form()->remarksField()->text(), QStringLiteral("ring twice"));
    QCOMPARE(popup.form()->mobileField()->text(), QStringLiteral("5550100"));
    QCOMPARE(m_orders->mobileIsoCode(), QStringLiteral("MY"));
    QCOMPARE(m_orders->whatsappIsoCode(), QStringLiteral("GB"));
    // Opening the popup is enough to pass the pending mobile number on to the checkout; nothing
    // has been typed yet.
    QCOMPARE(m_checkout->mobileNumber()->isoCode(), QStringLiteral("MY"));
    // The dash leaves no WhatsApp number, although its "+44" still set the country to GB above.
    QVERIFY(!m_checkout->whatsappNumber());
    // init() does not reset the preferences, so the country is emptied here to keep it out of
    // later tests.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QString())));
}

void TestCustomerDetailsPopup::homeDeliveryAsksForMobileAndAddress()
{
    // Method and address parts must be in place before the popup is created, since they decide
    // whether it has an address form and which fields that form shows.
    QCoro::waitFor(m_cart->setSelectedMethod(orders::OrderMethod::HomeDelivery));
    m_checkout->setEnabledFields({part(1, "House", 1), part(2, "Street", 2)});
    CustomerDetailsPopup popup(*m_cart, *m_checkout, *m_orders, nullptr);
    QVERIFY(popup.addressForm());
    QCOMPARE(popup.addressForm()->fields().size(), 2);
    // No mobile, no address: the popup stays open.
    QTest::mouseClick(popup.saveButton(), Qt::LeftButton);
    QVERIFY(!m_cart->pendingCustomerDetails());
    // 0 is the result of a dialog that has not been accepted. The same popup is then filled in and
    // saved, so a refused save must leave it usable.
    QCOMPARE(popup.result(), 0);

    popup.form()->mobileField()->input()->setText(QStringLiteral("9876543210"));
    QTest::keyClicks(popup.addressForm()->field(1), QStringLiteral("12B"));
    QTest::keyClicks(popup.addressForm()->field(2), QStringLiteral("Harbour Road"));
    QTest::mouseClick(popup.saveButton(), Qt::LeftButton);
    const orders::OrderCustomerModel saved = m_cart->pendingCustomerDetails().value();
    // The parts are joined in display order with a comma and a space: "12B" and "Harbour Road"
    // give "12B, Harbour Road".
    QCOMPARE(saved.userAddress, QStringLiteral("12B, Harbour Road"));
    QCOMPARE(saved.userMobile, QStringLiteral("9876543210"));
}

void TestCustomerDetailsPopup::cancelKeepsThePendingCustomer()
{
    orders::OrderCustomerModel pending;
    pending.userName = QStringLiteral("Ben");
    m_cart->setPendingCustomerDetails(pending);
    CustomerDetailsPopup popup(*m_cart, *m_checkout, *m_orders, nullptr);
    shop::OfflineCustomerDataModel chosen;
    chosen.name = QStringLiteral("Other");
    chosen.customerId = QStringLiteral("C9");
    // Choosing a customer changes the checkout at once, while the cart is written only on saving.
    // That is why cancelling leaves "Ben" in the cart but the new choice in the checkout.
    popup.form()->onCustomerSelected(chosen);
    QTest::mouseClick(popup.cancelButton(), Qt::LeftButton);
    QCOMPARE(m_cart->pendingCustomerDetails()->userName, QStringLiteral("Ben"));
    QVERIFY(m_checkout->selectedOfflineCustomer());   // the checkout keeps its edit
}

// The hidden part is dropped and the rest sorted by position: Pin 1, House 2, Landmark 3. Sorting
// by id would put House first, and keeping the input order would put Landmark first, so either
// mistake fails.
void TestCustomerDetailsPopup::visibleAddressPartsInOrder()
{
    const QList<shop::OfflineAddressCustomizationModel> shown = CheckOutCustomerProvider::visibleAddressFields(
        {part(3, "Landmark", 3), part(1, "House", 2), part(2, "Hidden", 1, 0), part(4, "Pin", 1)});
    QStringList labels;
    for (const auto &field : shown)
        labels << field.customLabel;
    QCOMPARE(labels, (QStringList{QStringLiteral("Pin"), QStringLiteral("House"), QStringLiteral("Landmark")}));
}

// The test class with Q_OBJECT is defined in this source file, so the moc output has to be
// included below it.
QTEST_MAIN(TestCustomerDetailsPopup)
#include "tst_customer_details_popup.moc"
