// The order store's state: phone codes, guest count, delete stepper, table
// check, board tabs and filters, and the payment methods and customer search.

#include "order_store_fixture.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/ordering/controller/order_provider.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using ordering::OrderProvider;
using ordering::OrderType;
using testsupport::CannedReply;

namespace {

// Drives an OrderProvider through its public calls and checks its getters, its changed signals,
// the toasts on screen and the requests that reach a local fake server. Tests put data in through
// the store's boxes, and the provider reads it back through the repository. The store, customer
// source, repository and provider are built anew for each test, in that order, because each layer
// takes the one below it. The server, API client, preference file and window are built once and
// shared, so a preference written by one test is still there for the next.
const QString kPast = QStringLiteral("/api/TablorixWD/GetPosPastOrder");

shop::OfflineCustomerDataModel customer(const char *name, const char *email, const char *phone)
{
    shop::OfflineCustomerDataModel c;
    c.name = QString::fromLatin1(name);
    c.emailId = QString::fromLatin1(email);
    c.phoneNumber = QString::fromLatin1(phone);
    return c;
}

// The tickets are default-built because the tests only count them.
orders::ActiveOrderModel orderWithTickets(const char *id, const char *method, int tickets)
{
    orders::ActiveOrderModel o;
    o.orderId = QString::fromLatin1(id);
    o.orderDetails.deliveryMethod = QString::fromLatin1(method);
    for (int i = 0; i < tickets; ++i)
        o.kotList.append(orders::OrderKotModel{});
    return o;
}

}   // namespace

// Members are destroyed in reverse order, so the provider goes before the repository it points to,
// and the repository before the customer source, store and client.
class TestOrderProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void phoneCodes();
    void smallSetters();
    void tableCheck();
    void tabsAndFilters();
    void searchCustomers_data();
    void searchCustomers();
    void paymentMethods();
    void guard_data();
    void guard();

private:
    testsupport::FakeHttpServer m_server;
    QTemporaryDir m_prefs;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ordertest::OrderStoreFixture> m_store;
    std::unique_ptr<CustomerLocalDataSource> m_customers;
    std::unique_ptr<ordering::OrderRepository> m_repository;
    std::unique_ptr<OrderProvider> m_provider;
    QWidget m_window;
};

// The texts are loaded first because later checks compare toasts with their English wording. The
// server must be running before its base URL is read.
void TestOrderProvider::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    // The path has to be set before init, so that the preferences live in the temporary directory
    // and vanish with it.
    AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Past orders get an empty list as their reply, so a fetch succeeds without adding rows. Clearing
// the requests lets each test count from zero.
void TestOrderProvider::init()
{
    m_server.clearRequests();
    m_server.reply("GET", kPast, CannedReply::json("{\"data\":[]}"));
    m_store = std::make_unique<ordertest::OrderStoreFixture>();
    m_customers =
        std::make_unique<CustomerLocalDataSource>(m_store->box<shop::OfflineCustomerDataModel>(shop::kCustomerBox));
    m_repository = std::make_unique<ordering::OrderRepository>(
        m_client.get(), &m_store->orders(), m_customers.get(),
        m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox));
    m_provider = std::make_unique<OrderProvider>(m_repository.get());
}

// Toasts are kept in static state, and tableCheck expects none at its start.
void TestOrderProvider::cleanup()
{
    CustomToast::closeAll();
}

void TestOrderProvider::phoneCodes()
{
    QCOMPARE(m_provider->mobileIsoCode(), QStringLiteral("IN"));   // no shop country stored
    QSignalSpy spy(m_provider.get(), &OrderProvider::changed);
    // Setting the value already held is no change and must not emit.
    m_provider->setMobileIsoCode(QStringLiteral("IN"));
    QCOMPARE(spy.count(), 0);
    m_provider->setWhatsappIsoCode(QStringLiteral("AE"));
    QCOMPARE(spy.count(), 1);
    // The stored country takes effect through the reset, which moves the code from AE to MY.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("MY"))));
    m_provider->resetWhatsappIsoCode();
    QCOMPARE(m_provider->whatsappIsoCode(), QStringLiteral("MY"));
    // An empty stored country counts as none, so the reset falls back to IN. It also leaves the
    // shared preference empty for the tests that follow.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QString())));
    m_provider->resetWhatsappIsoCode();
    QCOMPARE(m_provider->whatsappIsoCode(), QStringLiteral("IN"));
}

void TestOrderProvider::smallSetters()
{
    QSignalSpy spy(m_provider.get(), &OrderProvider::changed);
    // One guest is the least: zero leaves the count at 1, and as nothing changed, no signal is
    // sent.
    m_provider->setSelectPersonDialogGuestCount(0);
    QCOMPARE(m_provider->selectPersonDialogGuestCount(), 1);
    QCOMPARE(spy.count(), 0);
    m_provider->setSelectPersonDialogGuestCount(4);
    QCOMPARE(m_provider->selectPersonDialogGuestCount(), 4);

    m_provider->initDeletionQuantity(3);
    spy.clear();
    // The argument is the upper limit. At 3 of 3 the increment does nothing, then three decrements
    // go 3, 2, 1, 1, so just two signals are counted.
    m_provider->incrementDeletionQuantity(3);
    QCOMPARE(m_provider->deletionQuantity(), 3);
    m_provider->decrementDeletionQuantity();
    m_provider->decrementDeletionQuantity();
    m_provider->decrementDeletionQuantity();
    QCOMPARE(m_provider->deletionQuantity(), 1);
    QCOMPARE(spy.count(), 2);

    spy.clear();
    m_provider->setLoading(false);
    QCOMPARE(spy.count(), 0);
    m_provider->setLoading(true);
    QCOMPARE(spy.count(), 1);
}

void TestOrderProvider::tableCheck()
{
    // False means that no table is needed, so the check passes silently even with none selected.
    QVERIFY(m_provider->checkTableSelection(false));
    QVERIFY(CustomToast::shown().isEmpty());
    QVERIFY(!m_provider->checkTableSelection(true));
    QCOMPARE(CustomToast::shown().size(), qsizetype(1));
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Please select a table"));
    // One string can name several tables, and any such selection satisfies the check.
    m_provider->setSelectedTableNumber(QStringLiteral("4,5"));
    QVERIFY(m_provider->checkTableSelection(true));
}

void TestOrderProvider::tabsAndFilters()
{
    m_store->orders().saveActiveOrder(orderWithTickets("A", "Dine In", 3));
    m_store->orders().saveActiveOrder(orderWithTickets("B", "Take Away", 1));
    QList<orders::ActiveOrderModel> loaded;
    connect(m_provider.get(), &OrderProvider::activeOrdersLoaded, this,
            [&](const QList<orders::ActiveOrderModel> &orders) { loaded = orders; });
    // One refresh hands over both active orders through activeOrdersLoaded and asks the server
    // once for past orders.
    QCoro::waitFor(m_provider->refreshOrderDetailsData());
    QCOMPARE(loaded.size(), qsizetype(2));
    QCOMPARE(m_provider->getOrderCount(0), 4);   // tickets, not orders
    QCOMPARE(m_server.requestsTo(kPast).size(), 1);

    QSignalSpy spy(m_provider.get(), &OrderProvider::changed);
    m_provider->setOrderTypeFilter(OrderType::all);
    QCOMPARE(spy.count(), 0);
    // The filter narrows both the count and the list: only order A is left, with 3 of the 4
    // tickets.
    m_provider->setOrderTypeFilter(OrderType::dineIn);
    QCOMPARE(m_provider->getOrderCount(0), 3);
    QCOMPARE(m_provider->filteredActiveOrders().size(), qsizetype(1));

    // Only a switch to the past orders from another tab fetches them.
    m_server.clearRequests();
    // The fetch runs in the background, hence the QTRY macros, which keep the event loop turning.
    // Waiting for the loading flag to drop keeps this fetch apart from the next switch.
    m_provider->setSelectedTabIndex(1);
    QTRY_COMPARE(m_server.requestsTo(kPast).size(), 1);
    QTRY_VERIFY(!m_provider->isPastOrdersLoading());
    m_provider->setSelectedTabIndex(1);
    // The dine-in filter chosen above has been reset by the tab change.
    QCOMPARE(m_provider->currentOrderTypeFilter(), OrderType::all);
    m_provider->setSelectedTabIndex(2);
    // Coming from tab 2 this is a real switch, so the total is 1 + 1 = 2. The repeated call for
    // tab 1 added nothing.
    m_provider->setSelectedTabIndex(1);
    QTRY_COMPARE(m_server.requestsTo(kPast).size(), 2);
    QTRY_VERIFY(!m_provider->isPastOrdersLoading());
    // An index without a tab of its own is tolerated: it counts 0 orders and the filter stays at
    // all.
    m_provider->setSelectedTabIndex(7);
    QCOMPARE(m_provider->getOrderCount(7), 0);
    QCOMPARE(m_provider->currentOrderTypeFilter(), OrderType::all);
}

void TestOrderProvider::searchCustomers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    // A query of blanks is trimmed to nothing and finds nobody, not everybody.
    QTest::newRow("empty") << "  " << QStringList{};
    // E-mail starting with ann ranks 1, Joanne contains it (2).
    QTest::newRow("text trimmed and lower-cased") << " Ann " << QStringList{"Zed", "Joanne"};
    // Spaces are ignored on both sides: 9876 is found inside +919876543210.
    QTest::newRow("digits against phones") << "98 76" << QStringList{"Ravi"};
    // By plain character codes Bobby would come before bob, so this order also shows that case is
    // ignored.
    QTest::newRow("letters never compare phones") << "bob" << QStringList{"bob", "Bobby"};
    QTest::newRow("equal rank by name, any case") << "ravi" << QStringList{"Ravi", "ravindra"};
}

void TestOrderProvider::searchCustomers()
{
    QFETCH(QString, query);
    // This is the same box the customer source reads, so customers added after the provider was
    // built are found too.
    auto box = m_store->box<shop::OfflineCustomerDataModel>(shop::kCustomerBox);
    box.add(customer("Joanne", "jo@example.test", "111"));
    box.add(customer("Zed", "annie@example.test", "222"));
    box.add(customer("Ravi", "r@example.test", "+91 98765 43210"));
    box.add(customer("ravindra", "", ""));
    box.add(customer("Bobby", "", "bob"));
    box.add(customer("bob", "", ""));
    // Names are collected in result order, so the comparison checks the ranking as well as the
    // matches.
    QStringList names;
    for (const shop::OfflineCustomerDataModel &c : m_provider->searchCustomers(query))
        names.append(c.name);
    QTEST(names, "names");
}

void TestOrderProvider::paymentMethods()
{
    auto box = m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    QVERIFY(box.add(ordertest::paymentMethod(1, "Cash")));
    QVERIFY(box.add(ordertest::paymentMethod(2, "Card")));
    QCOMPARE(m_repository->getPaymentMethods().size(), qsizetype(2));
    QSignalSpy spy(m_provider.get(), &OrderProvider::changed);
    QCoro::waitFor(m_provider->getPaymentMethods());
    QCOMPARE(spy.count(), 1);
    // With no selection this yields an empty name, so the comparison fails cleanly instead of
    // reading an empty optional.
    const auto selected = [this] {
        return m_provider->selectedPaymentMethod().value_or(ordertest::paymentMethod(0, "")).paymentMethodName;
    };
    QCOMPARE(selected(), QStringLiteral("Cash"));
    // A reload must keep the user's choice while it is still on offer, even though Cash comes
    // first.
    m_provider->setSelectedPaymentMethod(m_provider->paymentMethods().at(1));
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));
    QCoro::waitFor(m_provider->getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("Card"));
    // Switched off by the back office, the chosen method gives way to the
    // first active one; so does a method that left the shop.
    shop::OfflinePaymentMethodDataModel cardOff = ordertest::paymentMethod(2, "Card");
    cardOff.status = 0;
    shop::OfflinePaymentMethodDataModel cashOff = ordertest::paymentMethod(1, "Cash");
    cashOff.status = 0;
    box.clear();
    QVERIFY(box.add(cashOff));
    QVERIFY(box.add(cardOff));
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));
    QCoro::waitFor(m_provider->getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("UPI"));
    box.clear();
    QVERIFY(box.add(ordertest::paymentMethod(5, "Wallet")));
    QCoro::waitFor(m_provider->getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("Wallet"));
    // No reload follows. The loaded Wallet and the stored UPI each make one method, so the counts
    // below start from 1.
    box.clear();
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));

    QVERIFY(QCoro::waitFor(AppPref::setIsCreditEnabled(false)));
    QCOMPARE(m_provider->settlePaymentMethods().size(), qsizetype(1));
    QVERIFY(QCoro::waitFor(AppPref::setIsCreditEnabled(true)));
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("42"))));
    // Credit adds one entry at the end, with id -1 and the stored shop id "42" turned into a
    // number.
    const QList<shop::OfflinePaymentMethodDataModel> withCredit = m_provider->settlePaymentMethods();
    QCOMPARE(withCredit.size(), qsizetype(2));
    QCOMPARE(withCredit.last().id, -1);
    QCOMPARE(withCredit.last().shopId, 42);
    QCOMPARE(withCredit.last().paymentMethodName, QStringLiteral("Credit Account"));
    // A real method of that name, in any case, takes the place of the added entry: UPI plus this
    // one is 2, where a duplicate would make 3.
    QVERIFY(box.add(ordertest::paymentMethod(4, "credit ACCOUNT")));
    QCoro::waitFor(m_provider->getPaymentMethods());
    QCOMPARE(m_provider->settlePaymentMethods().size(), qsizetype(2));
}

// Every guarded action asks the guard; one that nobody provided refuses and
// tells the user that permissions cannot be checked.
void TestOrderProvider::guard_data()
{
    QTest::addColumn<bool>("provided");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("toasts");
    // The allowed flag is true here to show that it has no effect without a guard.
    QTest::newRow("none provided") << false << true
                                   << QStringList{"Permissions cannot be checked, so this is not allowed"};
    QTest::newRow("allows") << true << true << QStringList{};
    // A refusal by a real guard is silent.
    QTest::newRow("refuses") << true << false << QStringList{};
}

void TestOrderProvider::guard()
{
    QFETCH(bool, provided);
    QFETCH(bool, allowed);
    QFETCH(QStringList, toasts);
    if (provided)
        m_provider->setGuard(std::make_unique<ordertest::FlagGuard>(allowed));
    for (const auto permission : {settings::OrderPermission::settleOrder, settings::OrderPermission::discount}) {
        // Toasts of the previous permission would otherwise add to this one's list.
        CustomToast::closeAll();
        QCOMPARE(m_provider->allows(permission), provided && allowed);
        QStringList shown;
        for (const CustomToast::Shown &toast : CustomToast::shown())
            shown << toast.message;
        QCOMPARE(shown, toasts);
    }
}

// The window is a QWidget, which needs the full QApplication that this macro creates.
QTEST_MAIN(TestOrderProvider)
#include "tst_order_provider.moc"
