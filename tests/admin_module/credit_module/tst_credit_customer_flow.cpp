// A credit customer's life as the counter lives it, against the back end's
// stand-in on 127.0.0.1: the checkout's customer search opens the credit
// customer form, which adds a customer with a limit of 1234.56; an edit of
// the phone alone leaves that limit as it is; a bill is settled on the
// customer's account, which lowers the credit the checkout sees; and without
// a connection the credit list comes from the copy kept on the terminal.
// Then a limit of 50 holding across the credit area's download between two
// sales, whether or not the back end has the first sale yet; the uploaded
// sale in the customer's ledger, in the owing list and paid off.

#include "ordering_module/checkout/checkout_fixture.h"
#include "counter_test_support.h"
#include "credit_form_test_support.h"
#include "credit_stand_in_test_support.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/credit_form_setup.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "admin_module/credit_module/view/add_customer_screen.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/checkout/view/widgets/customer_details_form.h"
#include "settings/address_customization/address_customization_local_data_source.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using checkouttest::CheckoutFixture;
using checkouttest::draft;
using checkouttest::line;
using credit::AddCustomerScreen;
using credit::CreditCustomerListProvider;
using json = nlohmann::ordered_json;

using creditformtest::newestToast;
using creditformtest::shoot;

namespace {

std::optional<credit::CreditCustomer> listed(const CreditCustomerListProvider &list, const QString &email)
{
    for (const credit::CreditCustomer &customer : list.customerModel().customers) {
        if (customer.email == email)
            return customer;
    }
    return std::nullopt;
}

}   // namespace

class TestCreditCustomerFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fromTheCheckoutSearchToTheOfflineList();
    void limitHoldsWhenTheListIsDownloadedBetweenSales_data();
    void limitHoldsWhenTheListIsDownloadedBetweenSales();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<BackendStub> m_stub;
    QString m_baseUrl;
    QWidget m_window;
};

void TestCreditCustomerFlow::initTestCase()
{
    countertest::startCounter(m_dir, m_stub, m_baseUrl, m_window);
}

void TestCreditCustomerFlow::fromTheCheckoutSearchToTheOfflineList()
{
    CheckoutFixture f(m_baseUrl);
    localdb::LocalStore &store = f.life.store.store();
    // The credit module over the counter's store and client.
    getIt().registerInstance(std::make_unique<settings::AddressCustomizationLocalDataSource>(store));
    auto &repository = getIt().registerInstance(std::make_unique<credit::CreditRepository>(&f.life.client, store));
    auto &list = getIt().registerInstance(std::make_unique<CreditCustomerListProvider>(repository));
    credit::setupCreditFormModule();
    QVERIFY(nav::registry().offers(nav::Id::AddCreditCustomer));

    shop::OfflineAddressCustomizationModel street;
    street.id = 1;
    street.customLabel = QStringLiteral("Street");
    street.displayPosition = 1;
    street.isVisible = 1;
    shop::OfflineAddressCustomizationModel city = street;
    city.id = 2;
    city.customLabel = QStringLiteral("City");
    city.displayPosition = 2;
    QVERIFY(getIt().get<settings::AddressCustomizationLocalDataSource>().putAll({street, city}).ok());

    // The checkout's customer search, as the settle screen holds it.
    auto *page = new QWidget;
    auto *pageColumn = new QVBoxLayout(page);
    auto *search = new CustomerSearchField(
        [&f](const QString &text) { return f.life.orders.customers.searchCustomers(text); }, page);
    search->setDebounceInterval(0);
    pageColumn->addWidget(search);
    pageColumn->addStretch(1);
    connect(search, &CustomerSearchField::customerSelected, &f.customer,
            [&f](const shop::OfflineCustomerDataModel &chosen) { f.customer.setSelectedOfflineCustomer(chosen); });
    navigatorKey().pushAndRemoveAll(page);

    // 1. Nobody matches, so the cashier adds the customer from the search.
    QTest::keyClicks(search->searchBox(), QStringLiteral("Asha"));
    QTRY_VERIFY_WITH_TIMEOUT(search->suggestionList()->isVisible() && search->suggestionList()->count() == 2, 10000);
    QVERIFY(countertest::clickSuggestion(search, QStringLiteral("+  Add New Customer")));
    auto *form = qobject_cast<AddCustomerScreen *>(navigatorKey().current());
    QVERIFY(form);
    QTRY_VERIFY_WITH_TIMEOUT(form->isReady(), 10000);
    QPointer<AddCustomerScreen> open(form);
    QTest::keyClicks(form->firstNameField(), QStringLiteral("Asha"));
    QTest::keyClicks(form->lastNameField(), QStringLiteral("Rao"));
    QTest::keyClicks(form->emailField(), QStringLiteral("asha.rao@example.test"));
    QTest::keyClicks(form->phoneField()->input(), QStringLiteral("9876543210"));
    form->creditLimitField()->selectAll();
    QTest::keyClicks(form->creditLimitField(), QStringLiteral("1234.56"));
    QTest::mouseClick(form->addressHeader(), Qt::LeftButton);
    QTest::keyClicks(form->addressField(1), QStringLiteral("12 Beach Road"));
    QTest::keyClicks(form->addressField(2), QStringLiteral("Kochi"));
    shoot(form, QStringLiteral("credit_flow_add_1280"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!open, 15000);
    QCOMPARE(newestToast(), QStringLiteral("Customer added successfully"));
    QCOMPARE(navigatorKey().current(), static_cast<QWidget *>(page));

    // The form reloaded the list: the server has the customer, and so has
    // the copy the checkout reads.
    std::optional<credit::CreditCustomer> added = listed(list, QStringLiteral("asha.rao@example.test"));
    QVERIFY(added);
    QCOMPARE(added->creditLimit, 1234.56);
    QCOMPARE(added->availableCredit, 1234.56);
    QCOMPARE(added->address, "12 Beach Road, Kochi");
    QCOMPARE(added->countryCode, "+91");
    const int id = added->tablorixCustomerId;
    QVERIFY(id > 0);
    QCOMPARE(f.credit.getCreditCustomerById(id)->availableCredit, 1234.56);

    // 2. The phone changes; nothing else is touched. At a phone's width.
    m_window.resize(400, 900);
    navigatorKey().push(credit::newAddCustomerScreen(*added));
    form = qobject_cast<AddCustomerScreen *>(navigatorKey().current());
    QVERIFY(form);
    QTRY_VERIFY_WITH_TIMEOUT(form->isReady() && form->isMobileLayout(), 10000);
    open = form;
    QCOMPARE(form->creditLimitField()->text(), "1234.56");
    form->phoneField()->input()->clear();
    QTest::keyClicks(form->phoneField()->input(), QStringLiteral("9876500000"));
    shoot(form, QStringLiteral("credit_flow_edit_400"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!open, 15000);
    QCOMPARE(newestToast(), QStringLiteral("Customer updated successfully"));
    const json &sent = m_stub->seed()["credit"]["history"].back();
    QCOMPARE(sent["tablorixCustomerId"].get<int>(), id);
    QCOMPARE(sent["creditLimit"].get<double>(), 1234.56);
    std::optional<credit::CreditCustomer> edited = listed(list, QStringLiteral("asha.rao@example.test"));
    QVERIFY(edited);
    QCOMPARE(edited->phoneNumber, "9876500000");
    QCOMPARE(edited->creditLimit, 1234.56);
    QCOMPARE(edited->address, "12 Beach Road, Kochi");
    m_window.resize(1280, 900);

    // 3. The customer register has the customer now (its sync is a module of
    // its own): the cashier finds them and settles a bill on account.
    shop::OfflineCustomerDataModel registered;
    registered.shopId = QStringLiteral("1001");
    registered.name = QStringLiteral("Asha Rao");
    registered.phoneNumber = edited->phoneNumber;
    registered.countryCode = edited->countryCode;
    registered.emailId = edited->email;
    registered.customerId = QString::number(id);
    QVERIFY(shop::replaceCustomers(f.box<shop::OfflineCustomerDataModel>(shop::kCustomerBox), {registered}).ok());
    f.checkout.initOrder(draft({line(1, 100)}, 100.0));
    search->searchBox()->clear();
    QTest::keyClicks(search->searchBox(), QStringLiteral("Asha"));
    QTRY_VERIFY_WITH_TIMEOUT(search->suggestionList()->count() == 2, 10000);
    QVERIFY(countertest::clickSuggestion(search, QStringLiteral("Asha Rao")));
    QCOMPARE(f.customer.selectedOfflineCustomer()->customerId, QString::number(id));
    const shop::OfflinePaymentMethodDataModel account = ordertest::paymentMethod(-1, "Credit Account");
    QCOMPARE(f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true), CreditGateResult::ok);
    const int sentBefore = int(m_stub->seed()["credit"]["history"].size());
    QVERIFY(QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders, account, 100)));
    // The counter sees the credit the sale used at once.
    QCOMPARE(f.credit.getCreditCustomerById(id)->availableCredit, 1134.56);
    QCOMPARE(f.credit.getCreditCustomerById(id)->creditUsed, 100.0);
    // The server hears of the customer again, with the record it holds.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_stub->seed()["credit"]["history"].size()), sentBefore + 1, 15000);
    QCOMPARE(m_stub->seed()["credit"]["history"].back()["creditLimit"].get<double>(), 1234.56);
    // A bill above what is left is refused on account.
    f.checkout.initOrder(draft({line(1, 1200)}, 1200.0));
    f.customer.setSelectedOfflineCustomer(registered);
    QCOMPARE(f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true),
             CreditGateResult::insufficientCredit);

    // 4. Without a connection, the credit list is the stored copy.
    f.life.client.setSettings(ordertest::settingsFor(testsupport::FakeHttpServer::closedBaseUrl()));
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.state(), credit::LoadState::success);
    std::optional<credit::CreditCustomer> offline = listed(list, QStringLiteral("asha.rao@example.test"));
    QVERIFY(offline);
    QCOMPARE(offline->availableCredit, 1134.56);
    QCOMPARE(offline->phoneNumber, "9876500000");
    QCOMPARE(list.customerModel().customers.size(), 6);
}

void TestCreditCustomerFlow::limitHoldsWhenTheListIsDownloadedBetweenSales_data()
{
    QTest::addColumn<bool>("uploaded");

    QTest::newRow("the back end has the sale") << true;
    QTest::newRow("the sale is not uploaded yet") << false;
}

void TestCreditCustomerFlow::limitHoldsWhenTheListIsDownloadedBetweenSales()
{
    QFETCH(bool, uploaded);
    CheckoutFixture f(m_baseUrl);
    ApiSettings settings = ordertest::settingsFor(m_baseUrl);
    if (!uploaded)
        settings.setBaseUrl(ApiEndpoint::Admin, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
    f.life.client.setSettings(settings);
    CreditCustomerListProvider list(f.credit);

    // The owner opens an account with a limit of 50.
    const QString email = QStringLiteral("limit.%1@example.test").arg(uploaded ? "up" : "down");
    credit::SaveCustomerRequest request;
    request.firstName = QStringLiteral("Nila");
    request.lastName = uploaded ? QStringLiteral("Up") : QStringLiteral("Down");
    request.email = email;
    request.phoneNumber = QStringLiteral("9876501234");
    request.countryCode = QStringLiteral("+91");
    request.country = QStringLiteral("India");
    request.creditLimit = 50;
    request.paymentTerms = 7;
    request.status = QStringLiteral("Active");
    request.customerType = QStringLiteral("Individual");
    QCoro::waitFor(f.credit.updateCustomerCreditHistory(request));
    QCoro::waitFor(list.getCreditCustomers());
    const std::optional<credit::CreditCustomer> opened = listed(list, email);
    QVERIFY(opened);
    const int id = opened->tablorixCustomerId;
    shop::OfflineCustomerDataModel registered;
    registered.shopId = QStringLiteral("1001");
    registered.name = opened->fullName();
    registered.phoneNumber = opened->phoneNumber;
    registered.countryCode = opened->countryCode;
    registered.customerId = QString::number(id);
    QVERIFY(shop::replaceCustomers(f.box<shop::OfflineCustomerDataModel>(shop::kCustomerBox), {registered}).ok());
    const shop::OfflinePaymentMethodDataModel account = ordertest::paymentMethod(-1, "Credit Account");
    const auto gateFor = [&](double total) {
        orders::ActiveOrderModel order = draft({line(1, total)}, total);
        // As the ordering screen makes it: the order is the shop's.
        order.orderDetails.shopId = QStringLiteral("1001");
        f.checkout.initOrder(order);
        f.customer.setSelectedOfflineCustomer(registered);
        return f.checkout.evaluateCreditSelection(true, account, f.checkout.roundedTotal(), true);
    };

    // 1. A bill of 30 on account, with the customer on the order as the
    // settle screen puts them there.
    QCOMPARE(gateFor(30), CreditGateResult::ok);
    orders::OrderCustomerModel onOrder;
    onOrder.userId = registered.customerId.value();
    onOrder.userName = registered.name;
    onOrder.userMobile = registered.phoneNumber;
    f.checkout.updateOrderWithCustomerDetails(QString(), onOrder, QString());
    QVERIFY(QCoro::waitFor(f.checkout.processSettlement(f.life.cart, false, f.life.orders, account, 30)));
    const QString orderId = f.checkout.order()->orderId;
    const auto ledgerLines = [&] {
        QList<credit::LedgerItemModel> lines;
        for (const credit::LedgerItemModel &line : QCoro::waitFor(f.credit.getCustomerLedger(id)).ledger) {
            if (line.orderNumber == orderId)
                lines.append(line);
        }
        return lines;
    };
    if (uploaded)
        QTRY_VERIFY_WITH_TIMEOUT(ledgerLines().size() == 1, 15000);

    // 2. The credit area opens: the list is downloaded again.
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.state(), credit::LoadState::success);
    QCOMPARE(listed(list, email)->availableCredit, 20.0);
    QCOMPARE(listed(list, email)->creditUsed, 30.0);

    // 3. A bill of 25 would take the account to 55: refused. 20 still fits.
    QCOMPARE(gateFor(25), CreditGateResult::insufficientCredit);
    QCOMPARE(gateFor(20), CreditGateResult::ok);
    if (!uploaded) {
        QVERIFY(ledgerLines().isEmpty());
        return;
    }

    // The back end holds the sale as the program uploaded it: one line in
    // the ledger, the customer among those who owe, and a payment of all of
    // it taken.
    const credit::LedgerItemModel sale = ledgerLines().first();
    QVERIFY(sale.isCreditUsed());
    QCOMPARE(sale.debit, 30.0);
    QCOMPARE(sale.orderType, QStringLiteral("Take Away"));
    std::optional<credit::ReceivePaymentModel> owing;
    for (const credit::ReceivePaymentModel &row : QCoro::waitFor(f.credit.getReceivePaymentCustomers())) {
        if (row.tablorixCustomerId == id)
            owing = row;
    }
    QVERIFY(owing);
    QCOMPARE(owing->outstandingAmount, 30.0);
    QCoro::waitFor(
        f.credit.payOutstandingAmount(12, id, QStringLiteral("Cash"), QString(), QStringLiteral("1001"), 30));
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(listed(list, email)->availableCredit, 50.0);
}

QTEST_MAIN(TestCreditCustomerFlow)
#include "tst_credit_customer_flow.moc"
