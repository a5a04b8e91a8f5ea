// The credit area as the back office opens it: the tabs, a tab left and come
// back to starting afresh (the search cleared, the filter kept), the
// customer list's dashboard, empty and no-match states, the offline gate of
// adding and editing, and the customer's details dialog.

#include "credit_form_test_support.h"

#include "admin_module/credit_module/area/credit_area_setup.h"
#include "admin_module/credit_module/area/credit_customer_screen.h"
#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/credit_form_setup.h"
#include "admin_module/credit_module/payment/receive_payment_screen.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "core/network/reachability_checker.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/payment_method/payment_method_local_data_source.h"
#include "shared/navigation/app_registry.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using credit::CreditCustomerScreen;
using credit::CreditScreen;
using credit::FilterEnum;
using credit::TabEnum;
using creditformtest::kOwingPath;
using creditformtest::newestToast;
using creditformtest::shoot;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// Names both the canned reply and the recorded requests, so a test can change what the list loads
// and count how often it loaded.
const QString kList = QStringLiteral("/api/POSCredit/GetCreditCustomers");

// Three customers (one nameless), while the reply counts nine.
const QByteArray kThree = R"({"data":{"totalGivenCredit":8500,"totalPending":1450.5,"overdueAmount":850,
  "creditCustomersCount":9,"customers":[
  {"tablorixCustomerId":7001,"firstName":"Ravi","lastName":"Menon","phoneNumber":"9847012345","countryCode":"+91",
   "country":"","email":"ravi@example.test","customerType":"Individual","creditLimit":5000,"creditUsed":1250.5,
   "availableCredit":3749.5,"paymentTerms":30,"taxLabel":"GSTIN","gstNumber":"","status":"Active"},
  {"tablorixCustomerId":7002,"firstName":"Harbour","lastName":"Catering","phoneNumber":"5550142","countryCode":"",
   "customerType":"Company","creditLimit":2000,"creditUsed":0,"availableCredit":2000,"paymentTerms":15,
   "taxLabel":"EIN","gstNumber":"94-1234567","status":"Blocked"},
  {"tablorixCustomerId":7003,"phoneNumber":"5550178","countryCode":"+1","customerType":"Individual",
   "creditLimit":0,"creditUsed":200,"availableCredit":-200,"status":"Active"}]}})";

// Stands in for the real internet check. Changing `online` is not enough: the connectivity
// provider takes the new value up when checkNetwork() runs, so the tests call that after each
// change.
class FakeChecker : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
};

// The values of the details dialog, by caption.
QMap<QString, QString> factsOf(QWidget *dialog)
{
    // Keyed by the caption each label carries as a property. A fact the dialog leaves out is
    // missing here: value() then gives an empty string, and contains() tells the two apart.
    QMap<QString, QString> facts;
    for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("viewCustomerFact")))
        facts.insert(label->property("factLabel").toString(), label->text());
    return facts;
}

}   // namespace

// One fake server, store and window serve the whole run, and the module's objects are registered
// once for the program. Each test opens a new area through the registry, but state held by the
// registered customer list provider, such as the filter, passes from one test to the next. A test
// that changes it must put it back.
class TestCreditArea : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tabsStartAfresh();
    void customerList();
    void emptyAndOffline();
    void customerDetails();

private:
    // Null when the registry's entry does not build a CreditScreen; otherwise the area is already
    // on the navigator.
    CreditScreen *openArea();

    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    // Not owned: NetworkService holds the checker and the registry holds the connectivity
    // provider. The tests keep these pointers to switch the network on and off.
    FakeChecker *m_checker = nullptr;
    ConnectivityProvider *m_connectivity = nullptr;
    QWidget m_window;
};

// The order follows what each step needs: preferences first, the server before the client that
// takes its address, the checker before the connectivity provider, the store before the repository
// built on it. The window comes last, when everything a screen may ask for is registered.
void TestCreditArea::initTestCase()
{
    creditformtest::startProgram(m_dir);
    // A failed check in a helper ends only the helper, so the caller has to stop by itself.
    if (QTest::currentTestFailed())
        return;
    // These three shape the expected texts: "Rs" and two decimals turn 1450.5 into "Rs 1450.50",
    // and India fills in for a customer whose country is empty.
    QVERIFY(QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs"))));
    QVERIFY(QCoro::waitFor(AppPref::setDecimalType(QStringLiteral("2"))));
    QVERIFY(QCoro::waitFor(AppPref::setShopCountry(QStringLiteral("India"))));
    QVERIFY(m_server.start());
    m_client = creditformtest::clientAt(m_server.baseUrl());
    auto checker = std::make_unique<FakeChecker>();
    // Taken before the move below, which leaves `checker` empty.
    m_checker = checker.get();
    NetworkService::setChecker(std::move(checker));
    // The one the area's gate reads.
    m_connectivity = &getIt().registerInstance(std::make_unique<ConnectivityProvider>());

    m_store = std::make_unique<localdb::LocalStore>();
    creditformtest::openCreditBoxes(*m_store, m_dir.filePath(QStringLiteral("boxes")));
    if (QTest::currentTestFailed())
        return;
    // The module's entries read the program's store: this test's serves.
    getIt().registerExternal(*m_store);
    // Built on the fake server's client and this test's store; the list provider next takes the
    // registered instance, so both share one repository.
    auto &repository = getIt().registerInstance(std::make_unique<credit::CreditRepository>(m_client.get(), *m_store));
    getIt().registerInstance(std::make_unique<credit::CreditCustomerListProvider>(repository));
    getIt().registerInstance(std::make_unique<settings::PaymentMethodLocalDataSource>(*m_store));
    credit::setupCreditFormModule();
    credit::setupCreditAreaModule();
    creditformtest::hostScreensIn(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

// Undoes what a test may have changed: window size, network, canned replies and open screens. The
// filter is not reset here.
void TestCreditArea::init()
{
    CustomToast::closeAll();
    m_window.resize(1280, 900);
    m_checker->online = true;
    // Makes the provider take up the flag just set; without it a run after emptyAndOffline() would
    // still count as offline.
    QCoro::waitFor(m_connectivity->checkNetwork());
    // The request counts in tabsStartAfresh() are exact, so each test starts from zero.
    m_server.clearRequests();
    m_server.reply("GET", kList, CannedReply::json(kThree));
    m_server.reply("GET", kOwingPath, CannedReply::json(R"({"data":[]})"));
    m_server.reply("GET", QStringLiteral("/api/POSCredit/GetCreditSettings"), CannedReply::json(R"({"data":{}})"));
    // The work is in the condition: each turn closes one screen, until pop() reports that none was
    // left to close.
    while (navigatorKey().pop()) {
    }
}

CreditScreen *TestCreditArea::openArea()
{
    // The back-office home's card opens the area on the customer list.
    QWidget *opened = nav::registry().get<nav::Id::CreditManagement>()();
    auto *area = qobject_cast<CreditScreen *>(opened);
    if (!area)
        return nullptr;
    navigatorKey().push(area);
    return area;
}

// Follows one area through its three tabs and back. The first tab view is given a filter and a
// search; the one built on return must have loaded anew, with the search gone and the filter still
// set.
void TestCreditArea::tabsStartAfresh()
{
    QVERIFY(nav::registry().offers(nav::Id::CreditManagement));
    CreditScreen *area = openArea();
    QVERIFY(area);
    QCOMPARE(area->selectedTab(), TabEnum::creditCustomer);
    QVERIFY(!area->customerId());
    auto *list = qobject_cast<CreditCustomerScreen *>(area->tabView());
    QVERIFY(list);
    // Shortens the pause between typing and filtering to 10 ms, so the waits below end quickly.
    list->setSearchDelay(10);
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 3, 10000);
    shoot(area, QStringLiteral("credit_area_wide"));

    // Owing keeps two of the three, Ravi with 1250.5 used and the nameless customer with 200;
    // Harbour has used 0. Typing "ravi" then narrows the two to one.
    QTest::mouseClick(list->filterButton(int(FilterEnum::owing)), Qt::LeftButton);
    QTest::keyClicks(list->searchField(), QStringLiteral("ravi"));
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 1, 10000);

    QTest::mouseClick(area->tabChip(TabEnum::receivePayment), Qt::LeftButton);
    QCOMPARE(area->selectedTab(), TabEnum::receivePayment);
    QVERIFY(qobject_cast<credit::ReceivePaymentScreen *>(area->tabView()));
    // Opening the tab asks for the owing customers once, without a further click.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kOwingPath).size(), 1, 10000);
    QTest::mouseClick(area->tabChip(TabEnum::creditSetting), Qt::LeftButton);
    QCOMPARE(area->tabView()->objectName(), QStringLiteral("CreditSettingScreen"));

    // Back on the list: loaded again, search cleared, filter kept.
    QTest::mouseClick(area->tabChip(TabEnum::creditCustomer), Qt::LeftButton);
    auto *again = qobject_cast<CreditCustomerScreen *>(area->tabView());
    // A different object shows that the tab was rebuilt, not just shown again. From here on `list`
    // is only compared, as its screen has been replaced.
    QVERIFY(again && again != list);
    // One request from opening the area and one from coming back.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kList).size(), 2, 10000);
    // The request is recorded before its reply has been handled, so the rows are read only once
    // the loader is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!again->isLoaderShown(), 10000);
    QVERIFY(again->searchField()->text().isEmpty());
    // The filter survives because it lives in the registered provider, while the search text
    // belonged to the screen that was replaced.
    QCOMPARE(getIt().get<credit::CreditCustomerListProvider>().filter(), FilterEnum::owing);
    QCOMPARE(again->shownCustomers().size(), 2);
    // Puts the shared filter back to all; the tests after this one expect three customers and
    // would otherwise find two.
    QTest::mouseClick(again->filterButton(int(FilterEnum::all)), Qt::LeftButton);

    m_window.resize(400, 800);
    QTRY_VERIFY_WITH_TIMEOUT(area->isMobileLayout() && again->isMobileLayout(), 10000);
    // The wide layout holds the window wide until it gives way to the narrow one.
    QTRY_VERIFY_WITH_TIMEOUT((m_window.resize(400, 800), area->width() == 400), 10000);
    shoot(area, QStringLiteral("credit_area_narrow"));
}

void TestCreditArea::customerList()
{
    CreditScreen *area = openArea();
    auto *list = qobject_cast<CreditCustomerScreen *>(area->tabView());
    list->setSearchDelay(10);
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 3, 10000);
    // The totals as the reply gives them; the count is of the loaded records.
    QCOMPARE(list->dashboardValues(), (QStringList{QStringLiteral("Rs 8500.00"), QStringLiteral("Rs 1450.50"),
                                                   QStringLiteral("Rs 850.00"), QStringLiteral("3")}));
    QVERIFY(list->dashboard()->isVisible());
    QVERIFY(list->toolbar()->isVisible());

    // The guest text shows a nameless customer but finds nobody.
    QTest::keyClicks(list->searchField(), l10n::tr("credit_customer_guest"));
    // No match is not the same as no customers: the dashboard and the toolbar stay, and with them
    // the search field needed to get back. With an empty list both are hidden, as
    // emptyAndOffline() checks.
    QTRY_VERIFY_WITH_TIMEOUT(list->noMatchLabel()->isVisible(), 10000);
    QVERIFY(list->dashboard()->isVisible());
    QVERIFY(list->toolbar()->isVisible());
    list->searchField()->clear();
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 3, 10000);

    // Edit opens the form for that customer.
    const QRect edit = list->editRect(0);
    // An invalid rectangle would still have a centre, and the click would land somewhere
    // unrelated.
    QVERIFY(edit.isValid());
    QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, edit.center());
    // Two screens deep means the form lies on top of the area; the second condition makes sure the
    // area is no longer the current one.
    QTRY_VERIFY_WITH_TIMEOUT(navigatorKey().depth() >= 2 && navigatorKey().current() != area, 10000);
    navigatorKey().pop();
}

void TestCreditArea::emptyAndOffline()
{
    // Replaces the three customers that init() set, and has to come before openArea(), as opening
    // the area starts the load.
    m_server.reply("GET", kList, CannedReply::json(R"({"data":{"customers":[]}})"));
    CreditScreen *area = openArea();
    auto *list = qobject_cast<CreditCustomerScreen *>(area->tabView());
    QTRY_VERIFY_WITH_TIMEOUT(list->emptyState()->isVisible(), 10000);
    QVERIFY(!list->dashboard()->isVisible());
    QVERIFY(!list->toolbar()->isVisible());
    shoot(area, QStringLiteral("credit_area_empty"));

    // The test stays offline from here to its end, yet the later loads still reach the fake server
    // and fill the list. Only adding and editing are held back.
    m_checker->online = false;
    QCoro::waitFor(m_connectivity->checkNetwork());
    // The yardstick for both gates: a blocked add or edit leaves the number of open screens as it
    // was. Changing tabs does not alter it, so it still holds at the end.
    const int depth = navigatorKey().depth();
    QTest::mouseClick(list->emptyState()->findChild<QPushButton *>(QStringLiteral("creditCustomerEmptyAdd")),
                      Qt::LeftButton);
    QCOMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    QCOMPARE(navigatorKey().depth(), depth);

    // A failed load shows its reason and Retry, which loads again.
    m_server.reply("GET", kList, CannedReply::json(R"({})", 500));
    // Leaving the tab and returning builds a new list screen, whose load now meets the 500.
    QTest::mouseClick(area->tabChip(TabEnum::receivePayment), Qt::LeftButton);
    QTest::mouseClick(area->tabChip(TabEnum::creditCustomer), Qt::LeftButton);
    // Fetched again, because the earlier pointer belongs to the view that was replaced.
    list = qobject_cast<CreditCustomerScreen *>(area->tabView());
    QTRY_VERIFY_WITH_TIMEOUT(list->errorView()->isVisible(), 10000);
    QCOMPARE(list->errorLabel()->text(), l10n::tr("credit_customer_failed_to_load_customers"));
    // Set before the click, so that the retry gets the good reply.
    m_server.reply("GET", kList, CannedReply::json(kThree));
    QTest::mouseClick(list->retryButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 3, 10000);
    // Viewing works offline, editing does not.
    QWidget *dialog = list->viewCustomer(0);
    QVERIFY(dialog);
    dialog->close();
    list->editCustomer(0);
    QCOMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    QCOMPARE(navigatorKey().depth(), depth);
}

// Compares two customers chosen for their gaps. Ravi has no country, address or tax number;
// Harbour has no country code but does have a tax number.
void TestCreditArea::customerDetails()
{
    CreditScreen *area = openArea();
    auto *list = qobject_cast<CreditCustomerScreen *>(area->tabView());
    QTRY_COMPARE_WITH_TIMEOUT(list->shownCustomers().size(), 3, 10000);

    QWidget *ravi = list->viewCustomer(0);
    QMap<QString, QString> facts = factsOf(ravi);
    QCOMPARE(facts.value(l10n::tr("credit_customer_country")), QStringLiteral("India"));   // the shop's
    // Code and number are joined by a space; with an empty code, as for Harbour below, the number
    // stands alone without a leading space.
    QCOMPARE(facts.value(l10n::tr("credit_customer_mobile")), QStringLiteral("+91 9847012345"));
    // No address came with the reply, and the dialog shows a dash in its place, so the caption is
    // still there.
    QCOMPARE(facts.value(l10n::tr("credit_customer_address")), QStringLiteral("-"));
    QCOMPARE(facts.value(l10n::tr("credit_customer_payment_terms_label")),
             QStringLiteral("30 ") + l10n::tr("credit_customer_days"));
    QVERIFY(!facts.contains(QStringLiteral("GSTIN")));   // a label without a number
    shoot(ravi, QStringLiteral("credit_customer_dialog"));
    ravi->close();

    QWidget *harbour = list->viewCustomer(1);
    facts = factsOf(harbour);
    QCOMPARE(facts.value(l10n::tr("credit_customer_mobile")), QStringLiteral("5550142"));
    // The caption is the customer's own tax label from the reply, so it is looked up as plain text
    // and not through a translation.
    QCOMPARE(facts.value(QStringLiteral("EIN")), QStringLiteral("94-1234567"));
    harbour->close();
}

// Creates the QApplication before the tests run; startProgram() needs it, as it styles qApp.
QTEST_MAIN(TestCreditArea)
#include "tst_credit_area.moc"
