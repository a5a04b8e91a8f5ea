// The order store's small parts: phone codes, guest count, delete stepper,
// table check, board tabs and filters, the payment methods, customer search
// and the permission guard.

#include "order_store_fixture.h"

#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/order_store_parts.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using ordering::OrderType;
using testsupport::CannedReply;

namespace {

// One constant serves both the canned reply in init() and the request counts in tabsAndFilters(),
// so the two cannot name different routes.
const QString kPast = QStringLiteral("/api/TablorixWD/GetPosPastOrder");

shop::OfflineCustomerDataModel customer(const char *name, const char *email, const char *phone)
{
    shop::OfflineCustomerDataModel c;
    c.name = QString::fromLatin1(name);
    c.emailId = QString::fromLatin1(email);
    c.phoneNumber = QString::fromLatin1(phone);
    return c;
}

// Appends as many blank entries to kotList as asked for. The board's count adds up these entries
// and not the orders, so their content does not matter; zero leaves the list empty.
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

// Drives the store's parts through one OrderStoreParts object. init() builds a new store,
// repository and provider before each test function and each data row, while the server, the
// client, the preference file and the host window last for the whole run. A test that stores a
// preference therefore has to put it back if a later one relies on the default. Tests change a
// part through its setters, watch its changed signal with a QSignalSpy and read toasts or server
// requests for the side effects.
class TestOrderStoreParts : public QObject {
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
    // From here on each object takes pointers or boxes from the ones above it. Members are
    // destroyed in reverse order, so at the end the provider goes before the repository, and the
    // repository before the store it points into.
    std::unique_ptr<ordertest::OrderStoreFixture> m_store;
    std::unique_ptr<CustomerLocalDataSource> m_customers;
    std::unique_ptr<ordering::OrderRepository> m_repository;
    std::unique_ptr<testsupport::OrderStoreParts> m_provider;
    // A plain member is possible because QTEST_MAIN creates the QApplication before the test
    // object; a QWidget cannot be built without one.
    QWidget m_window;
};

// Qt Test runs this once before the other functions, and a failed QVERIFY here keeps them from
// running. The English texts are needed because tests compare whole toast messages.
void TestOrderStoreParts::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    ApiSettings settings;
    // The address is read after start() has succeeded, and the client is built from these settings
    // further down.
    settings.setBaseUrl(ApiEndpoint::Admin, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    // Set before AppPref::init() runs, so that the preferences come from a file in the temporary
    // directory, which QTemporaryDir removes at the end.
    AppPref::setStoreFile(m_prefs.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Order matters: the customer source needs a box of the new store, the repository needs the store
// and that source, and the provider needs the repository.
void TestOrderStoreParts::init()
{
    // Counts of requests in a test start from zero, whatever the previous one sent.
    m_server.clearRequests();
    m_server.reply("GET", kPast, CannedReply::json("{\"data\":[]}"));
    m_store = std::make_unique<ordertest::OrderStoreFixture>();
    m_customers =
        std::make_unique<CustomerLocalDataSource>(m_store->box<shop::OfflineCustomerDataModel>(shop::kCustomerBox));
    m_repository = std::make_unique<ordering::OrderRepository>(
        m_client.get(), &m_store->orders(), m_customers.get(),
        m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox));
    m_provider = std::make_unique<testsupport::OrderStoreParts>(m_repository.get());
}

void TestOrderStoreParts::cleanup()
{
    // The host window is shared by all tests, so a toast left open would still be listed in the
    // next one and break checks such as the empty list in tableCheck().
    CustomToast::closeAll();
}

void TestOrderStoreParts::phoneCodes()
{
    QCOMPARE(m_provider->customers.mobileIsoCode(), QStringLiteral("IN"));   // no shop country stored
    QSignalSpy spy(&m_provider->customers, &ordering::CustomerLookup::changed);
    // IN is already the code, so the setter sees no change and must stay silent; listeners would
    // otherwise redraw for nothing.
    m_provider->customers.setMobileIsoCode(QStringLiteral("IN"));
    QCOMPARE(spy.count(), 0);
    m_provider->customers.setWhatsappIsoCode(QStringLiteral("AE"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QStringLiteral("MY"))));
    // Storing a country does not by itself move the code here; the reset reads the preference
    // again and takes MY from it.
    m_provider->customers.resetWhatsappIsoCode();
    QCOMPARE(m_provider->customers.whatsappIsoCode(), QStringLiteral("MY"));
    // An empty country counts as none and leads back to IN. It also clears the stored MY, which
    // would outlive this test.
    QVERIFY(QCoro::waitFor(AppPref::setShopCountryCode(QString())));
    m_provider->customers.resetWhatsappIsoCode();
    QCOMPARE(m_provider->customers.whatsappIsoCode(), QStringLiteral("IN"));
}

void TestOrderStoreParts::smallSetters()
{
    QSignalSpy guestSpy(&m_provider->dineIn, &ordering::DineInSelection::changed);
    // A party has at least one guest: 0 leaves the count at 1, and as nothing changed there is no
    // signal.
    m_provider->dineIn.setSelectPersonDialogGuestCount(0);
    QCOMPARE(m_provider->dineIn.selectPersonDialogGuestCount(), 1);
    QCOMPARE(guestSpy.count(), 0);
    m_provider->dineIn.setSelectPersonDialogGuestCount(4);
    QCOMPARE(m_provider->dineIn.selectPersonDialogGuestCount(), 4);

    QSignalSpy spy(&m_provider->active, &ordering::ActiveOrderProvider::changed);
    m_provider->active.initDeletionQuantity(3);
    // Drops what initDeletionQuantity() may have signalled, so the count below covers the
    // stepper's own moves.
    spy.clear();
    // The argument is the upper limit. At 3 of 3 the step up does nothing and sends no signal.
    m_provider->active.incrementDeletionQuantity(3);
    QCOMPARE(m_provider->active.deletionQuantity(), 3);
    // Three steps down from 3 give 2, 1 and again 1, since the stepper stops at 1. Two real
    // changes make the two signals checked below.
    m_provider->active.decrementDeletionQuantity();
    m_provider->active.decrementDeletionQuantity();
    m_provider->active.decrementDeletionQuantity();
    QCOMPARE(m_provider->active.deletionQuantity(), 1);
    QCOMPARE(spy.count(), 2);

    spy.clear();
    m_provider->active.setLoading(false);
    QCOMPARE(spy.count(), 0);
    m_provider->active.setLoading(true);
    QCOMPARE(spy.count(), 1);
}

void TestOrderStoreParts::tableCheck()
{
    // With false the check passes without a table and without a toast; with true it demands one
    // and tells the user.
    QVERIFY(m_provider->dineIn.checkTableSelection(false));
    QVERIFY(CustomToast::shown().isEmpty());
    QVERIFY(!m_provider->dineIn.checkTableSelection(true));
    QCOMPARE(CustomToast::shown().size(), qsizetype(1));
    QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Please select a table"));
    // Merged tables are kept as one comma-separated text, and any such text counts as a chosen
    // table.
    m_provider->dineIn.setSelectedTableNumber(QStringLiteral("4,5"));
    QVERIFY(m_provider->dineIn.checkTableSelection(true));
}

void TestOrderStoreParts::tabsAndFilters()
{
    m_store->orders().saveActiveOrder(orderWithTickets("A", "Dine In", 3));
    m_store->orders().saveActiveOrder(orderWithTickets("B", "Take Away", 1));
    QList<orders::ActiveOrderModel> loaded;
    connect(&m_provider->active, &ordering::ActiveOrderProvider::activeOrdersLoaded, this,
            [&](const QList<orders::ActiveOrderModel> &orders) { loaded = orders; });
    QCoro::waitFor(m_provider->board.refreshOrderDetailsData());
    QCOMPARE(loaded.size(), qsizetype(2));
    QCOMPARE(m_provider->board.getOrderCount(0), 4);   // tickets, not orders
    // The refresh loads the active orders and also asks once for the past ones.
    QCOMPARE(m_server.requestsTo(kPast).size(), 1);

    QSignalSpy spy(&m_provider->board, &ordering::OrderBoardState::changed);
    m_provider->board.setOrderTypeFilter(OrderType::all);
    QCOMPARE(spy.count(), 0);
    m_provider->board.setOrderTypeFilter(OrderType::dineIn);
    // The filter leaves order A alone, so the count falls from 4 to its 3 tickets while the list
    // holds 1 order.
    QCOMPARE(m_provider->board.getOrderCount(0), 3);
    QCOMPARE(m_provider->active.filteredActiveOrders().size(), qsizetype(1));

    // Only a switch to the past orders from another tab fetches them.
    m_server.clearRequests();
    m_provider->board.setSelectedTabIndex(1);
    QTRY_COMPARE(m_server.requestsTo(kPast).size(), 1);
    // Waits for the fetch to end, so that the next tab changes do not meet one still running.
    QTRY_VERIFY(!m_provider->past.isPastOrdersLoading());
    // Choosing the tab already shown sends nothing. The total of 2 requests further down proves
    // it: one from the first switch and one from the return from tab 2.
    m_provider->board.setSelectedTabIndex(1);
    // The dine-in filter set above is gone, because changing the tab puts the filter back to all.
    QCOMPARE(m_provider->board.currentOrderTypeFilter(), OrderType::all);
    m_provider->board.setSelectedTabIndex(2);
    m_provider->board.setSelectedTabIndex(1);
    QTRY_COMPARE(m_server.requestsTo(kPast).size(), 2);
    QTRY_VERIFY(!m_provider->past.isPastOrdersLoading());
    // An index without a board is accepted: its count is 0 and the filter stays at all.
    m_provider->board.setSelectedTabIndex(7);
    QCOMPARE(m_provider->board.getOrderCount(7), 0);
    QCOMPARE(m_provider->board.currentOrderTypeFilter(), OrderType::all);
}

void TestOrderStoreParts::searchCustomers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    // A query of blanks is trimmed to nothing and finds nobody, instead of listing every customer.
    QTest::newRow("empty") << "  " << QStringList{};
    // E-mail starting with ann ranks 1, Joanne contains it (2).
    QTest::newRow("text trimmed and lower-cased") << " Ann " << QStringList{"Zed", "Joanne"};
    // Blanks are ignored on both sides: 9876 is found within 919876543210.
    QTest::newRow("digits against phones") << "98 76" << QStringList{"Ravi"};
    // Bobby has the text bob as phone number, yet gains nothing by it. Ignoring case also puts bob
    // before Bobby; by character code the capital B would come first.
    QTest::newRow("letters never compare phones") << "bob" << QStringList{"bob", "Bobby"};
    QTest::newRow("equal rank by name, any case") << "ravi" << QStringList{"Ravi", "ravindra"};
}

void TestOrderStoreParts::searchCustomers()
{
    QFETCH(QString, query);
    auto box = m_store->box<shop::OfflineCustomerDataModel>(shop::kCustomerBox);
    // Joanne is added before Zed and Bobby before bob, the reverse of the expected results, so
    // returning the box's own order would fail.
    box.add(customer("Joanne", "jo@example.test", "111"));
    box.add(customer("Zed", "annie@example.test", "222"));
    box.add(customer("Ravi", "r@example.test", "+91 98765 43210"));
    box.add(customer("ravindra", "", ""));
    box.add(customer("Bobby", "", "bob"));
    box.add(customer("bob", "", ""));
    QStringList names;
    for (const shop::OfflineCustomerDataModel &c : m_provider->customers.searchCustomers(query))
        names.append(c.name);
    QTEST(names, "names");
}

void TestOrderStoreParts::paymentMethods()
{
    auto box = m_store->box<shop::OfflinePaymentMethodDataModel>(shop::kPaymentMethodBox);
    QVERIFY(box.add(ordertest::paymentMethod(1, "Cash")));
    QVERIFY(box.add(ordertest::paymentMethod(2, "Card")));
    QCOMPARE(m_repository->getPaymentMethods().size(), qsizetype(2));
    QSignalSpy spy(&m_provider->payments, &ordering::PaymentMethodsProvider::changed);
    QCoro::waitFor(m_provider->payments.getPaymentMethods());
    // Loading the list and choosing its first method together give one signal.
    QCOMPARE(spy.count(), 1);
    // With nothing selected the value_or() yields a method without a name, so a missing choice
    // shows up as a failed comparison and not as an access to an empty optional.
    const auto selected = [this] {
        return m_provider->payments.selectedPaymentMethod().value_or(ordertest::paymentMethod(0, "")).paymentMethodName;
    };
    QCOMPARE(selected(), QStringLiteral("Cash"));
    // A choice made by the user must survive a reload. Card stays selected although the box has
    // since gained UPI.
    m_provider->payments.setSelectedPaymentMethod(m_provider->payments.paymentMethods().at(1));
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));
    QCoro::waitFor(m_provider->payments.getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("Card"));
    // Switched off by the back office, the chosen method gives way to the
    // first active one; so does a method that left the shop.
    shop::OfflinePaymentMethodDataModel cardOff = ordertest::paymentMethod(2, "Card");
    // Status 0 marks a method as inactive; it stays in the box but cannot remain the chosen one.
    cardOff.status = 0;
    shop::OfflinePaymentMethodDataModel cashOff = ordertest::paymentMethod(1, "Cash");
    cashOff.status = 0;
    box.clear();
    QVERIFY(box.add(cashOff));
    QVERIFY(box.add(cardOff));
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));
    QCoro::waitFor(m_provider->payments.getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("UPI"));
    box.clear();
    QVERIFY(box.add(ordertest::paymentMethod(5, "Wallet")));
    QCoro::waitFor(m_provider->payments.getPaymentMethods());
    QCOMPARE(selected(), QStringLiteral("Wallet"));
    box.clear();
    QVERIFY(box.add(ordertest::paymentMethod(3, "UPI")));

    QVERIFY(QCoro::waitFor(AppPref::setIsCreditEnabled(false)));
    QCOMPARE(m_provider->payments.settlePaymentMethods().size(), qsizetype(1));
    QVERIFY(QCoro::waitFor(AppPref::setIsCreditEnabled(true)));
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("42"))));
    const QList<shop::OfflinePaymentMethodDataModel> withCredit = m_provider->payments.settlePaymentMethods();
    QCOMPARE(withCredit.size(), qsizetype(2));
    // The credit entry is not in the box: it is added at the end with id -1 and the shop id from
    // the preferences, where the text 42 becomes a number.
    QCOMPARE(withCredit.last().id, -1);
    QCOMPARE(withCredit.last().shopId, 42);
    QCOMPARE(withCredit.last().paymentMethodName, QStringLiteral("Credit Account"));
    // A shop method of that name, in any case, replaces the added entry: UPI and this one make 2,
    // where a second credit line would make 3.
    QVERIFY(box.add(ordertest::paymentMethod(4, "credit ACCOUNT")));
    QCoro::waitFor(m_provider->payments.getPaymentMethods());
    QCOMPARE(m_provider->payments.settlePaymentMethods().size(), qsizetype(2));
}

// Every guarded action asks the guard; one that nobody provided refuses and
// tells the user that permissions cannot be checked.
void TestOrderStoreParts::guard_data()
{
    QTest::addColumn<bool>("provided");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QStringList>("toasts");
    // The flag says allowed, but with no guard to ask it has no effect; the expected answer is
    // provided && allowed, hence false.
    QTest::newRow("none provided") << false << true
                                   << QStringList{"Permissions cannot be checked, so this is not allowed"};
    QTest::newRow("allows") << true << true << QStringList{};
    // allows() itself stays silent on a plain refusal, so the list of toasts is empty.
    QTest::newRow("refuses") << true << false << QStringList{};
}

void TestOrderStoreParts::guard()
{
    QFETCH(bool, provided);
    QFETCH(bool, allowed);
    QFETCH(QStringList, toasts);
    // The guard's ownership passes to the permissions. Without this call the provider built by
    // init() has none, as no earlier row's guard is carried over.
    if (provided)
        m_provider->permissions.setGuard(std::make_unique<ordertest::FlagGuard>(allowed));
    for (const auto permission : {settings::OrderPermission::settleOrder, settings::OrderPermission::discount}) {
        // Closed for each permission, so that the second call has to show its own toast.
        CustomToast::closeAll();
        QCOMPARE(m_provider->permissions.allows(permission), provided && allowed);
        QStringList shown;
        for (const CustomToast::Shown &toast : CustomToast::shown())
            shown << toast.message;
        QCOMPARE(shown, toasts);
    }
}

// Widgets and toasts need the full QApplication. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOrderStoreParts)
#include "tst_order_store_parts.moc"
