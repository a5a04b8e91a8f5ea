// The shared credit customer list: filters and search, the load states with
// their messages, the stored copy standing in without a connection (against
// the stand-in back end, then with it stopped), overlapping loads, and the
// download of a sign-in.

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/credit_module_setup.h"
#include "admin_module/credit_module/model/credit_customer_mappers.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/navigation/phase_steps.h"
#include "support/fake_http_server.h"
#include "support/stand_in.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using credit::CreditCustomerListProvider;
using credit::FilterEnum;
using credit::LoadState;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

const QString kList = QStringLiteral("/api/POSCredit/GetCreditCustomers");

// 1 cleared, 2 owing without a limit, 3 nameless with nothing, 4 owing all of its limit.
const QByteArray kFour = R"({"data":{"totalGivenCredit":1350,"totalPending":350,"overdueAmount":50,
  "creditCustomersCount":9,"customers":[
  {"tablorixCustomerId":1,"firstName":"Ravi","lastName":"Menon","phoneNumber":"9847012345","countryCode":"+91",
   "creditLimit":1000,"creditUsed":0},
  {"tablorixCustomerId":2,"firstName":"Harbour","lastName":"Catering","phoneNumber":"5550142","creditLimit":0,
   "creditUsed":50},
  {"tablorixCustomerId":3,"phoneNumber":"5550178","creditLimit":0,"creditUsed":0},
  {"tablorixCustomerId":4,"firstName":"Anita","lastName":"Das","phoneNumber":"5550190","creditLimit":300,
   "creditUsed":300}]}})";

// Keeps the order of the list, so a comparison with expected ids checks the order of the customers
// as well as which ones are there.
QList<int> idsOf(const QList<credit::CreditCustomer> &customers)
{
    QList<int> ids;
    for (const credit::CreditCustomer &customer : customers)
        ids.append(customer.tablorixCustomerId);
    return ids;
}

}   // namespace

class TestCreditListState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and again before each data row, so every row
    // starts with a store of its own.
    void init();
    void filtersAndSearch_data();
    void filtersAndSearch();
    void loadOutcomes_data();
    void loadOutcomes();
    void standInThenOffline();
    void onlyTheLatestLoadCounts();
    void signInLoadsTheList();

private:
    // The caller owns the client. A repository gets only the raw pointer, so the client has to be
    // declared before the repository and outlive it.
    std::unique_ptr<ApiClient> clientAt(const QString &baseUrl) const;

    // Declared first and so destroyed last: the store closes before its folder is removed.
    QTemporaryDir m_dir;
    // Numbers the box folders, so that no two rows share one.
    int m_run = 0;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
};

std::unique_ptr<ApiClient> TestCreditListState::clientAt(const QString &baseUrl) const
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(baseUrl));
    return std::make_unique<ApiClient>(settings);
}

void TestCreditListState::initTestCase()
{
    // Set before init(), so that the preferences are kept in the temporary folder and not in a
    // real user's file.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    // The server starts before its base URL is read for the client. A failed check here ends
    // initTestCase(), and Qt Test then runs none of the tests.
    QVERIFY(m_server.start());
    m_client = clientAt(m_server.baseUrl());
}

void TestCreditListState::init()
{
    // Assigning the new store destroys the one of the previous row.
    m_store = std::make_unique<localdb::LocalStore>();
    // The first row gets boxes1, the next boxes2 and so on. With a shared folder, a copy saved by
    // one row could turn up in a row that expects none.
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    QVERIFY(QDir().mkpath(folder));
    m_store->init(folder);
    // The adapters come before openBox(), because the box holds records of the types they
    // describe.
    shop::registerPeopleAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kCreditCustomerBox)).ok());
    m_server.clearRequests();
}

void TestCreditListState::filtersAndSearch_data()
{
    // The filter travels as an int and is turned back into a FilterEnum by the test.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("visible");

    QTest::newRow("all") << int(FilterEnum::all) << "" << QList<int>{1, 2, 3, 4};
    // Customer 2 owes 50 with a limit of 0 and customer 4 owes 300 of 300; customers 1 and 3 have
    // used nothing.
    QTest::newRow("owing, whatever the limit") << int(FilterEnum::owing) << "" << QList<int>{2, 4};
    // Customers 1 and 3 both owe nothing, but 3 has a limit of 0 and so does not count as cleared.
    QTest::newRow("cleared needs a limit") << int(FilterEnum::cleared) << "" << QList<int>{1};
    QTest::newRow("name, capitals and blanks") << int(FilterEnum::all) << "  RAVI " << QList<int>{1};
    QTest::newRow("full name") << int(FilterEnum::all) << "ravi menon" << QList<int>{1};
    QTest::newRow("part of a phone") << int(FilterEnum::all) << "555" << QList<int>{2, 3, 4};
    // The digits stand at the end of 5550178, so a phone matches anywhere and not only from its
    // start.
    QTest::newRow("nameless by phone") << int(FilterEnum::all) << "0178" << QList<int>{3};
    // Customer 1 does carry +91, yet only in countryCode, so the result is empty.
    QTest::newRow("country code is not searched") << int(FilterEnum::all) << "+91" << QList<int>{};
    QTest::newRow("guest text finds nobody") << int(FilterEnum::all) << "guest" << QList<int>{};
    // Of the two owing customers only Anita Das contains "an"; Harbour Catering passes the filter
    // but fails the search.
    QTest::newRow("filter then search") << int(FilterEnum::owing) << "an" << QList<int>{4};
}

void TestCreditListState::filtersAndSearch()
{
    QFETCH(int, filter);
    QFETCH(QString, query);
    QFETCH(QList<int>, visible);
    m_server.reply("GET", kList, CannedReply::json(kFour));
    credit::CreditRepository repository(m_client.get(), *m_store);
    CreditCustomerListProvider list(repository);
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.state(), LoadState::success);

    int notified = 0;
    // Connected after the load, so that only the changes made by the filter and the search are
    // counted.
    connect(&list, &CreditCustomerListProvider::changed, this, [&notified] { ++notified; });
    list.setFilter(FilterEnum(filter));
    list.search(query);
    list.search(query + QStringLiteral(" "));   // the same query once trimmed
    // setFilter() notifies once, even in the rows that ask for all. A search notifies only when
    // the trimmed query differs from the one in force: "  RAVI " gives 1 + 1 + 0 = 2, an empty
    // query 1 + 0 + 0 = 1.
    QCOMPARE(notified, query.trimmed().isEmpty() ? 1 : 2);
    QCOMPARE(idsOf(list.visibleCustomers()), visible);
    // Must hold even in the rows where nobody is visible: it speaks of the loaded list, not of the
    // filtered one.
    QVERIFY(!list.hasNoCustomersAtAll());
    QCOMPARE(list.customerModel().customers.size(), qsizetype(4));
    // The count is the server's own figure of 9, not the 4 customers it sent.
    QCOMPARE(list.customerModel().creditCustomersCount, 9);
}

void TestCreditListState::loadOutcomes_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");   // 0: the server never answers
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<QString>("message");   // key of the error; empty: success

    QTest::newRow("answered") << false << 200 << false << QString();
    QTest::newRow("offline with a copy") << true << 200 << true << QString();
    // The status has no effect in the offline rows, since their client points at a closed address
    // and never reaches the server.
    QTest::newRow("offline without a copy")
        << true << 200 << false << QStringLiteral("credit_customer_no_internet_connection");
    QTest::newRow("time-out with a copy") << false << 0 << true << QString();
    QTest::newRow("time-out without a copy")
        << false << 0 << false << QStringLiteral("credit_customer_request_timed_out");
    // A status of 500 is an answer, so the stored copy does not stand in as it does after a
    // time-out.
    QTest::newRow("status 500 despite a copy")
        << false << 500 << true << QStringLiteral("credit_customer_failed_to_load_customers");
}

void TestCreditListState::loadOutcomes()
{
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(bool, withCopy);
    QFETCH(QString, message);
    credit::CreditCustomer kept;
    // No customer in kFour has the id 42, so the ids alone tell whether a list came from the
    // server or from the stored copy.
    kept.tablorixCustomerId = 42;
    kept.firstName = QStringLiteral("Kept");
    if (withCopy) {
        credit::CreditCustomerModel copy;
        copy.customers = {kept};
        credit::CreditCustomerLocalDataSource(*m_store).saveCreditCustomers(credit::toOffline(copy));
    }
    const std::unique_ptr<ApiClient> client = clientAt(offline ? FakeHttpServer::closedBaseUrl() : m_server.baseUrl());
    credit::CreditRepository repository(client.get(), *m_store);
    // Kept short, because the time-out rows have to wait for all of it.
    repository.setTimeout(300ms);
    CreditCustomerListProvider list(repository);
    QList<LoadState> states;
    // Records the state at the moment of each change, so that the passing loading state is seen
    // too.
    connect(&list, &CreditCustomerListProvider::changed, this, [&] { states.append(list.state()); });

    // A first good load, so that the refused one shows it is kept.
    m_server.reply("GET", kList, CannedReply::json(kFour));
    // Only the 500 row loads twice. Its list holds 4 customers before the refused load, while in
    // the other rows it is still empty.
    if (status == 500)
        QCoro::waitFor(list.getCreditCustomers());
    CannedReply reply = CannedReply::json(status == 200 ? kFour : QByteArray("{}"), status);
    // Status 0 is no real status; it makes the server leave the request unanswered until the
    // repository's time-out ends it.
    reply.never = status == 0;
    m_server.reply("GET", kList, reply);
    // Drops the states of the first good load, so that only the load under test is compared.
    states.clear();
    const qsizetype before = list.customerModel().customers.size();
    QCoro::waitFor(list.getCreditCustomers());

    // Exactly two changes are allowed, loading and then the outcome. The parentheses around the
    // list keep the macro from splitting it at its commas.
    QCOMPARE(states, (QList<LoadState>{LoadState::loading, message.isEmpty() ? LoadState::success : LoadState::error}));
    if (message.isEmpty()) {
        QVERIFY(!list.errorMessage());
        // The condition groups as (offline || status == 0): both cases are served from the stored
        // copy, customer 42.
        const QList<int> expected = offline || status == 0 ? QList<int>{42} : QList<int>{1, 2, 3, 4};
        QCOMPARE(idsOf(list.customerModel().customers), expected);
    } else {
        QCOMPARE(list.errorMessage(), std::optional<QString>(l10n::tr(message)));
        // A failed load leaves the earlier customers in place, 4 of them in the 500 row.
        QCOMPARE(list.customerModel().customers.size(), before);
    }
}

void TestCreditListState::standInThenOffline()
{
    standin::Local standIn;
    QVERIFY2(standIn.started(), qPrintable(standIn.error));
    const std::unique_ptr<ApiClient> client = clientAt(standIn.url());
    credit::CreditRepository repository(client.get(), *m_store);
    CreditCustomerListProvider list(repository);

    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.state(), LoadState::success);
    // A copy, so that the later loads can be measured against this first list.
    const credit::CreditCustomerModel online = list.customerModel();
    QVERIFY(online.customers.size() >= 3);
    QVERIFY(online.totalPending > 0);
    for (const credit::CreditCustomer &customer : online.customers)
        QCOMPARE(customer.availableCredit, customer.creditLimit - customer.creditUsed);
    list.setFilter(FilterEnum::owing);
    QVERIFY(!list.visibleCustomers().isEmpty());

    // A customer saved on the stand-in is in the next list with all its
    // credit available; a later save of the phone alone keeps the limit.
    credit::SaveCustomerRequest added;
    added.firstName = QStringLiteral("Meera");
    added.lastName = QStringLiteral("Nair");
    added.phoneNumber = QStringLiteral("5550123");
    added.creditLimit = 1234.56;
    added.paymentTerms = 30;
    added.status = QStringLiteral("Active");
    added.customerType = QStringLiteral("Individual");
    QCoro::waitFor(repository.updateCustomerCreditHistory(added));
    QCoro::waitFor(list.getCreditCustomers());
    // The owing filter set above outlives the reload and would hide the new customer, who has used
    // no credit.
    list.setFilter(FilterEnum::all);
    list.search(QStringLiteral("meera"));
    QCOMPARE(list.visibleCustomers().size(), qsizetype(1));
    // The request is built from the listed customer, so it carries the id and the limit along with
    // the fields that stay unchanged.
    credit::SaveCustomerRequest edited = credit::toSaveRequest(list.visibleCustomers().first());
    QVERIFY(edited.tablorixCustomerId != 0);
    QCOMPARE(list.visibleCustomers().first().availableCredit, 1234.56);
    edited.phoneNumber = QStringLiteral("5550124");
    QCoro::waitFor(repository.updateCustomerCreditHistory(edited));
    QCoro::waitFor(list.getCreditCustomers());
    list.search(QStringLiteral("5550124"));
    QCOMPARE(list.visibleCustomers().size(), qsizetype(1));
    QCOMPARE(list.visibleCustomers().first().creditLimit, 1234.56);
    // Two saves add one customer: the second changed the record and did not create another.
    QCOMPARE(list.customerModel().customers.size(), online.customers.size() + 1);
    const credit::CreditCustomerModel saved = list.customerModel();

    // The stand-in stops: the list comes from the stored copy, and the
    // checkout still finds each customer's credit there.
    standIn.stub.reset();
    list.search(QStringLiteral("x"));
    list.search(QString());
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.state(), LoadState::success);
    QCOMPARE(list.customerModel(), saved);
    const credit::CreditCustomer &first = saved.customers.first();
    QCOMPARE(repository.getCreditCustomerById(first.tablorixCustomerId)->availableCredit, first.availableCredit);
}

// The first load is answered after the second, with 1 customer against 4. The late answer must
// change neither the list nor the state.
void TestCreditListState::onlyTheLatestLoadCounts()
{
    CannedReply late = CannedReply::json(R"({"data":{"customers":[{"tablorixCustomerId":1}]}})");
    late.held = true;
    // Replies are handed out in order of arrival: the first request gets the held one, the second
    // gets kFour.
    m_server.replySequence("GET", kList, {late, CannedReply::json(kFour)});
    credit::CreditRepository repository(m_client.get(), *m_store);
    CreditCustomerListProvider list(repository);
    // The task starts running at once; it is kept so that its end can be awaited below.
    auto first = list.getCreditCustomers();
    // The second load may start only when the server holds the first request, or the two could
    // swap replies.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);
    QCoro::waitFor(list.getCreditCustomers());
    QCOMPARE(list.customerModel().customers.size(), qsizetype(4));
    QCOMPARE(m_server.releaseHeld(), 1);
    // Waits until the first load has dealt with its late reply; without this the checks below
    // could run too early to notice an overwrite.
    QCoro::waitFor(std::move(first));
    QCOMPARE(list.state(), LoadState::success);
    QCOMPARE(list.customerModel().customers.size(), qsizetype(4));
}

void TestCreditListState::signInLoadsTheList()
{
    // The module's entries read the program's store: this test's serves.
    getIt().registerExternal(*m_store);
    // Comes after the store is registered, since the module's entries read it. m_store stays the
    // owner, and init() would replace that object before any test placed after this one.
    credit::setupCreditModule();
    // The step is found by its number within the sign-in phase and copied out of the registry.
    std::optional<nav::Step> step;
    for (const nav::Step &candidate : nav::registry().steps(nav::Phase::UserLogin))
        if (candidate.number == nav::steps::user::CreditCustomers)
            step = candidate;
    QVERIFY(step);
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    // The provider from the registry does not use m_client, so this shared client has to be
    // pointed at the fake server too.
    testsupport::serverClient().setSettings(settings);
    m_server.reply("GET", kList, CannedReply::json(kFour));
    // Fetched before the step runs, so that the idle state is seen first and the change afterwards
    // shows in the same object.
    CreditCustomerListProvider &list = getIt().get<CreditCustomerListProvider>();
    QCOMPARE(list.state(), LoadState::idle);
    QVERIFY(QCoro::waitFor(step->run(nav::StepInput{})).succeeded);
    QCOMPARE(m_server.requestsTo(kList).size(), qsizetype(1));
    // Asks only that a load has begun; its outcome is not checked here.
    QVERIFY(list.state() != LoadState::idle);
}

// Runs with a QCoreApplication, so no display is needed, while the event loop still serves the
// network and the coroutines.
QTEST_GUILESS_MAIN(TestCreditListState)
#include "tst_credit_list_state.moc"
