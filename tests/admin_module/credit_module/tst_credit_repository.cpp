// The credit API against a fake main endpoint: the list download with its
// stored copy and the fallback to it, the statement, the customers who owe
// money, the settings, the three posts, the shop and cashier numbers, and
// the checkout's record sent after a sale on account.

#include "admin_module/credit_module/model/credit_customer_mappers.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Json = nlohmann::ordered_json;

namespace {

const QString kList = QStringLiteral("/api/POSCredit/GetCreditCustomers");
const QString kLedger = QStringLiteral("/api/POSCredit/GetCustomerLedger");
const QString kOwing = QStringLiteral("/api/POSCredit/GetReceivePaymentCustomers");
const QString kSettings = QStringLiteral("/api/POSCredit/GetCreditSettings");
const QString kSaveSettings = QStringLiteral("/api/POSCredit/SaveCreditSettings");
const QString kPay = QStringLiteral("/api/POSCredit/PayOutstandingAmount");
const QString kHistory = QStringLiteral("/api/POSCredit/UpdateCustomerCreditHistory");

// The fixture mixes plain numbers with numbers written as text ("1250.5", "20000"), so reading it
// proves that both forms are accepted. The second customer has no phone number, status or payment
// terms. The figures agree with each other: 250 + 1000.5 used gives the 1250.5 pending, and the
// tests of pending sales build on that sum.
const QByteArray kTwoCustomers = R"({"success":true,"data":{"totalGivenCredit":9000,"totalPending":"1250.5",
  "overdueAmount":0,"creditCustomersCount":2,"customers":[
  {"tablorixCustomerId":7001,"firstName":"Ravi","lastName":"Menon","phoneNumber":"9847099999","creditLimit":1500,
   "creditUsed":250,"availableCredit":1250,"paymentTerms":30,"status":"Active","address":"14 Marine Drive",
   "carNumber":"KL-07"},
  {"tablorixCustomerId":7002,"firstName":"Harbour","lastName":"Catering","creditLimit":"20000",
   "creditUsed":"1000.5","availableCredit":"18999.5","customerType":"Company","isTaxInvoice":"Yes"}]}})";

// Only the fields the tests compare are filled in. creditUsed keeps its default, so a test that
// checks it must take the value from a download.
credit::CreditCustomer stored(int id, const char *phone, double limit, double available)
{
    credit::CreditCustomer c;
    c.tablorixCustomerId = id;
    c.firstName = QStringLiteral("Ravi");
    c.phoneNumber = QString::fromLatin1(phone);
    c.creditLimit = limit;
    c.availableCredit = available;
    c.status = QStringLiteral("Active");
    return c;
}

// Parses into ordered_json, which keeps the keys in the order they were sent, so a dump can be
// compared with a literal text. A body that is not JSON throws here.
Json bodyOf(const testsupport::RecordedRequest &request)
{
    return Json::parse(request.body.toStdString());
}

// How a call ended. (QCoro::waitFor is only given tasks that never throw.)
struct Ending {
    bool failed = false;
    QString message;
    // The defaults describe a success, so a plain Ending{} is the result of a call that threw
    // nothing.
    OperationOutcome outcome = OperationOutcome::Succeeded;
};

// Awaits the call and turns an exception into a value. The task is taken by value, so it lives in
// this coroutine's own frame for as long as the await lasts. The result of a successful call is
// dropped; a test that needs it has to store it from inside the call, as the fallback test does.
template<typename T>
QCoro::Task<Ending> caught(QCoro::Task<T> call)
{
    try {
        co_await std::move(call);
    } catch (const OperationFailure &failure) {
        // Handlers are tried in order, so this one stands before the general one to keep the
        // failure's own message. std::current_exception() is valid only inside the handler, which
        // is why the outcome is worked out here.
        co_return Ending{true, failure.message(), outcomeOf(std::current_exception())};
    } catch (const std::exception &failure) {
        // An exception of another type carries no outcome of its own and counts as Failed, so it
        // cannot pass for a time-out or a lost connection.
        co_return Ending{true, QString::fromUtf8(failure.what()), OperationOutcome::Failed};
    }
    co_return Ending{};
}

// The message of the failure a call ends in; empty when it succeeds.
template<typename T>
QString failureOf(QCoro::Task<T> call)
{
    // The wait runs on the wrapped call, so the failure comes back as text instead of being thrown
    // out of waitFor.
    return QCoro::waitFor(caught(std::move(call))).message;
}

}   // namespace

// Tests the repository over real HTTP against one local server shared by the whole run. Qt Test
// calls init() before each test function and again before each data row, so a row starts with new
// preferences, a new local store and an empty request log.
class TestCreditRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listDownloadReplacesTheStoredCopy();
    void listFallsBackOnlyWhenUnreachable_data();
    void listFallsBackOnlyWhenUnreachable();
    void downloadsReadTheirData();
    void identityNumbers_data();
    void identityNumbers();
    void postsSucceedOnlyOn200_data();
    void postsSucceedOnlyOn200();
    void lookUpByIdReadsTheStoredCopyOnly();
    void pendingSalesOutliveDownloads_data();
    void pendingSalesOutliveDownloads();
    void saleSendsTheStoredRecordOnly();

private:
    void storeCopy(const QList<credit::CreditCustomer> &customers);
    std::optional<shop::OfflineCreditCustomerModel> storedCopy() const;

    QTemporaryDir m_dir;
    // Raised by init() and used in file and folder names, so that no row reads what an earlier one
    // wrote under m_dir.
    int m_run = 0;
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    // Points at an address where nothing listens, which gives a refused connection rather than a
    // time-out.
    std::unique_ptr<ApiClient> m_offlineClient;
    // Declared before the repository that is built on it. Members are destroyed in reverse order,
    // so the repository goes first.
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<credit::CreditRepository> m_repository;
};

// Runs once. The same settings object serves both clients: the first is built while it holds the
// running server's address, the second after the address was changed to the closed one.
void TestCreditRepository::initTestCase()
{
    QVERIFY(m_server.start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
    m_offlineClient = std::make_unique<ApiClient>(settings);
}

void TestCreditRepository::init()
{
    ++m_run;
    // The file is chosen before AppPref::init(), so that the preferences start from this run's
    // file and not from the one before.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs%1.json").arg(m_run)));
    QCoro::waitFor(AppPref::init());
    // Shop 1001 and user 2 are the numbers that later tests expect in queries and bodies.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    QVERIFY(QCoro::waitFor(AppPref::setUserId(QStringLiteral("2"))));
    // The old repository was built on the old store, so it has to go before the next line replaces
    // that store.
    m_repository.reset();
    m_store = std::make_unique<localdb::LocalStore>();
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(m_run));
    QVERIFY(QDir().mkpath(folder));
    m_store->init(folder);
    // The adapters are registered before the box is opened, because a box holding these types
    // needs them to read and write its records.
    shop::registerPeopleAdapters(m_store->adapters());
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kCreditCustomerBox)).ok());
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), *m_store);
    // The server outlives the single test, so its log is emptied here; otherwise the request
    // counts below would include earlier tests.
    m_server.clearRequests();
    // Gives the three posts an accepting answer, so a test that only looks at what was sent need
    // not set one up. postsSucceedOnlyOn200() replaces the one it is about.
    for (const QString &path : {kHistory, kPay, kSaveSettings})
        m_server.reply("POST", path, CannedReply::json("{}"));
}

// Writes a copy straight through the local data source, as if an earlier download had left it,
// without a request to the server.
void TestCreditRepository::storeCopy(const QList<credit::CreditCustomer> &customers)
{
    credit::CreditCustomerModel model;
    // No canned reply carries 42 as its total, so a result with 42 can only come from the stored
    // copy.
    model.totalPending = 42;
    model.customers = customers;
    credit::CreditCustomerLocalDataSource(*m_store).saveCreditCustomers(credit::toOffline(model));
}

// Reads through a new data source on each call, so the tests see what is in the store and not
// something the repository remembers. Without a stored copy the optional is empty.
std::optional<shop::OfflineCreditCustomerModel> TestCreditRepository::storedCopy() const
{
    return credit::CreditCustomerLocalDataSource(*m_store).getCreditCustomers();
}

void TestCreditRepository::listDownloadReplacesTheStoredCopy()
{
    // Customer 1 is not in the reply. If the download merged instead of replacing, this customer
    // would still be in the copy compared below.
    storeCopy({stored(1, "111", 10, 10)});
    m_server.reply("GET", kList, CannedReply::json(kTwoCustomers));
    const credit::CreditCustomerModel model = QCoro::waitFor(m_repository->getCreditCustomers());
    QCOMPARE(model.customers.size(), qsizetype(2));
    QCOMPARE(model.totalPending, 1250.5);
    QCOMPARE(model.customers.at(1).availableCredit, 18999.5);
    QVERIFY(model.customers.at(1).isTaxInvoice);
    // The copy is converted back to the download's model and compared as a whole, so a field lost
    // on the way into or out of the store shows up here.
    QCOMPARE(credit::toApi(*storedCopy()), model);
    const QList<testsupport::RecordedRequest> asked = m_server.requestsTo(kList);
    QCOMPARE(asked.size(), qsizetype(1));
    QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("1001"));

    // An empty reply is a list like any other: it replaces the copy.
    m_server.reply("GET", kList, CannedReply::json(R"({"data":null})"));
    // A null under "data" is read as an empty list, unlike an array there, which fails the
    // download in the next test.
    const credit::CreditCustomerModel empty = QCoro::waitFor(m_repository->getCreditCustomers());
    QVERIFY(empty.customers.isEmpty());
    QCOMPARE(empty.totalPending, 0.0);
    QCOMPARE(credit::toApi(*storedCopy()), credit::CreditCustomerModel());
}

// The fallback depends on whether the server answered. With no connection or no reply in time the
// stored copy stands in; an answer that is refused or unreadable is a failure even though a copy
// exists.
void TestCreditRepository::listFallsBackOnlyWhenUnreachable_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QByteArray>("body");   // empty: the server never answers
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<QString>("failure");   // empty: the stored copy comes back

    QTest::newRow("no connection, copy") << true << QByteArray() << 0 << true << QString();
    // The asterisk stands for a failure that is judged by its outcome and not by its wording.
    QTest::newRow("no connection, no copy") << true << QByteArray() << 0 << false << QStringLiteral("*");
    QTest::newRow("time-out, copy") << false << QByteArray() << 0 << true << QString();
    QTest::newRow("time-out, no copy") << false << QByteArray() << 0 << false << QStringLiteral("*");
    // From this row on the server does answer. A copy is stored each time, so a wrong fallback
    // would return it instead of the expected message.
    QTest::newRow("status 500, copy") << false << QByteArray("{}") << 500 << true
                                      << QStringLiteral("Failed to load credit customers: 500");
    QTest::newRow("data not an object") << false << QByteArray(R"({"data":[1]})") << 200 << true
                                        << QStringLiteral("The credit customer list is not a JSON object");
    QTest::newRow("body not an object") << false << QByteArray("[]") << 200 << true
                                        << QStringLiteral("The credit reply is not a JSON object");
}

void TestCreditRepository::listFallsBackOnlyWhenUnreachable()
{
    QFETCH(bool, offline);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, withCopy);
    QFETCH(QString, failure);
    if (withCopy)
        storeCopy({stored(7001, "111", 500, 120)});
    // Taken before the download so that the last check can compare the whole copy, including the
    // case where there is none.
    const std::optional<shop::OfflineCreditCustomerModel> before = storedCopy();
    // The row gets its own repository because the client differs and the time-out is shortened;
    // m_repository keeps its own settings.
    credit::CreditRepository repository(offline ? m_offlineClient.get() : m_client.get(), *m_store);
    repository.setTimeout(300ms);
    CannedReply reply = CannedReply::json(body, status);
    // An empty body makes the server accept the request and stay silent, so the 300 ms run out. In
    // the offline rows the request never reaches this server and the reply plays no part.
    reply.never = body.isEmpty();
    m_server.reply("GET", kList, reply);

    std::optional<credit::CreditCustomerModel> got;
    // The coroutine reads its captures from the lambda object, so the lambda is kept in a named
    // variable that lives until the wait is over. Called on a temporary, it would resume with
    // captures that are gone.
    const auto download = [&repository, &got]() -> QCoro::Task<> { got = co_await repository.getCreditCustomers(); };
    const Ending ending = QCoro::waitFor(caught(download()));
    const QString message = ending.message;
    const bool timedOut = ending.outcome == OperationOutcome::TimedOut;
    const bool noConnection = ending.outcome == OperationOutcome::NoConnection;
    if (failure.isEmpty()) {
        QVERIFY2(got, qPrintable(message));
        QCOMPARE(got->customers.first().availableCredit, 120.0);
        QCOMPARE(got->totalPending, 42.0);
    } else if (failure == QLatin1String("*")) {
        QVERIFY(!got);
        // Both flags are compared with the row, so a refused connection reported as a time-out
        // fails, and so does the reverse.
        QCOMPARE(noConnection, offline);
        QCOMPARE(timedOut, !offline);
    } else {
        QVERIFY(!got);
        QCOMPARE(message, failure);
    }
    // Only a download that was read replaces the copy.
    QCOMPARE(storedCopy(), before);
}

void TestCreditRepository::downloadsReadTheirData()
{
    // A list where an object is expected gives the empty statement and no failure. The customer
    // name inside the list is not picked up.
    m_server.reply("GET", kLedger, CannedReply::json(R"({"data":[{"customerName":"Ravi"}]})"));
    QCOMPARE(QCoro::waitFor(m_repository->getCustomerLedger(7)), credit::CustomerLedgerModel::empty());
    m_server.reply("GET", kLedger, CannedReply::json(R"({"data":null})"));
    QCOMPARE(QCoro::waitFor(m_repository->getCustomerLedger(7)).status, QStringLiteral("Active"));
    m_server.reply("GET", kLedger, CannedReply::json(R"({"data":{"customerName":"Ravi","creditUsed":"250","ledger":[
                       {"type":"Use Credit","debit":250,"date":"2026-04-02T13:10:00"}]}})"));
    const credit::CustomerLedgerModel ledger = QCoro::waitFor(m_repository->getCustomerLedger(7));
    QCOMPARE(ledger.customerName, QStringLiteral("Ravi"));
    QCOMPARE(ledger.status, QString());
    QCOMPARE(ledger.ledger.size(), qsizetype(1));
    // This is the third statement request in the test and the log is not cleared in between, hence
    // last().
    const QUrlQuery asked = m_server.requestsTo(kLedger).last().query;
    QCOMPARE(asked.queryItemValue(QStringLiteral("shopId")), QStringLiteral("1001"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("customerId")), QStringLiteral("7"));

    // A single object in place of the list gives no customers, even though it looks like an entry.
    m_server.reply("GET", kOwing, CannedReply::json(R"({"data":{"customerName":"Ravi"}})"));
    QVERIFY(QCoro::waitFor(m_repository->getReceivePaymentCustomers()).isEmpty());
    // The 3 in the middle is not an object and is skipped alone: three entries come in, two come
    // out, and the one after it is still read.
    m_server.reply("GET", kOwing, CannedReply::json(R"({"data":[{"customerName":"Ravi","outstandingAmount":"90.5"},3,
                       {"customerName":"Anita"}]})"));
    const QList<credit::ReceivePaymentModel> owing = QCoro::waitFor(m_repository->getReceivePaymentCustomers());
    QCOMPARE(owing.size(), qsizetype(2));
    QCOMPARE(owing.first().outstandingAmount, 90.5);
    QCOMPARE(owing.last().customerName, QStringLiteral("Anita"));

    // Settings that are not an object become {}, so callers can look up keys in the result without
    // checking its type first.
    m_server.reply("GET", kSettings, CannedReply::json(R"({"data":[true]})"));
    QCOMPARE(QCoro::waitFor(m_repository->getCreditSetting()).dump(), std::string("{}"));
    m_server.reply("GET", kSettings, CannedReply::json(R"({"data":{"isEnabled":false,"isOnSale":true}})"));
    // The object is passed on as it came: same order, and no entry added for the missing
    // isHideBalance.
    QCOMPARE(QCoro::waitFor(m_repository->getCreditSetting()).dump(),
             std::string(R"({"isEnabled":false,"isOnSale":true})"));

    // The body would be readable as an empty result, so it is the status alone that makes these
    // three calls fail. Each message ends in the status number.
    m_server.reply("GET", kOwing, CannedReply::json("{}", 404));
    QCOMPARE(failureOf(m_repository->getReceivePaymentCustomers()),
             QStringLiteral("Failed to load receive payment customers: 404"));
    m_server.reply("GET", kLedger, CannedReply::json("{}", 500));
    QCOMPARE(failureOf(m_repository->getCustomerLedger(7)), QStringLiteral("Failed to load customer ledger: 500"));
    m_server.reply("GET", kSettings, CannedReply::json("{}", 503));
    QCOMPARE(failureOf(m_repository->getCreditSetting()), QStringLiteral("Failed to load credit setting: 503"));
}

// The stored identity is text, while most bodies need numbers. These rows fix the conversion: text
// that is not a whole number gives 0.
void TestCreditRepository::identityNumbers_data()
{
    QTest::addColumn<QString>("shopId");   // "-": none stored
    QTest::addColumn<QString>("userId");
    QTest::addColumn<int>("shopNumber");
    QTest::addColumn<int>("cashierNumber");

    QTest::newRow("numbers") << "1001"
                             << "2" << 1001 << 2;
    QTest::newRow("none stored") << "-"
                                 << "-" << 0 << 0;
    // The digits before the letter are not used: "10a1" gives 0 and not 10.
    QTest::newRow("shop id with a letter") << "10a1"
                                           << "x" << 0 << 0;
    // Put into the address without encoding, this text would end the value at the ampersand and
    // add a second shopId. As a number it gives 0, and the user id beside it is still read as 2.
    QTest::newRow("shop id that would add a parameter") << "1001&shopId=9"
                                                        << "2" << 0 << 2;
}

void TestCreditRepository::identityNumbers()
{
    QFETCH(QString, shopId);
    QFETCH(QString, userId);
    QFETCH(int, shopNumber);
    QFETCH(int, cashierNumber);
    // init() has already stored 1001 and 2, so a further file is opened here. Without it the row
    // with nothing stored would still find those values.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("fresh%1.json").arg(m_run)));
    QCoro::waitFor(AppPref::init());
    if (shopId != QLatin1String("-"))
        QVERIFY(QCoro::waitFor(AppPref::setShopId(shopId)));
    if (userId != QLatin1String("-"))
        QVERIFY(QCoro::waitFor(AppPref::setUserId(userId)));

    m_server.reply("GET", kList, CannedReply::json(R"({"data":{}})"));
    QCoro::waitFor(m_repository->getCreditCustomers());
    // The check below asks for the list of shopId values, so a second parameter would appear as a
    // second element: "1001" and "9" instead of the one text "1001&shopId=9".
    const QUrlQuery asked = m_server.requestsTo(kList).last().query;
    // The stored text is one value, whatever it holds.
    QCOMPARE(asked.allQueryItemValues(QStringLiteral("shopId"), QUrl::FullyDecoded),
             QStringList{shopId == QLatin1String("-") ? QString() : shopId});

    QCoro::waitFor(m_repository->setCreditSetting(true, false, true));
    // Comparing the dumped text also fixes the key order and the type: shopId stands without
    // quotes, so it must be sent as a number.
    QCOMPARE(QString::fromStdString(bodyOf(m_server.requestsTo(kSaveSettings).last()).dump()),
             QStringLiteral(R"({"shopId":%1,"isEnabled":true,"isHideBalance":false,"isOnSale":true})").arg(shopNumber));

    credit::SaveCustomerRequest request;
    request.tablorixCustomerId = 7001;
    QCoro::waitFor(m_repository->updateCustomerCreditHistory(request));
    const Json saved = bodyOf(m_server.requestsTo(kHistory).last());
    // The request object was given neither number, so the repository adds both from the
    // preferences when it sends.
    QCOMPARE(saved["shopId"].get<int>(), shopNumber);
    QCOMPARE(saved["cashierId"].get<int>(), cashierNumber);
    QCOMPARE(saved["tablorixCustomerId"].get<int>(), 7001);

    // The payment carries the shop id as the caller gives it.
    QCoro::waitFor(m_repository->payOutstandingAmount(2, 7001, QStringLiteral("Cash"), QStringLiteral("April"),
                                                      QStringLiteral("10a1"), 90.5));
    // Here shopId is text and goes out as "10a1" in each row, whatever the preferences hold.
    // cashierId likewise comes from the first argument, so it is 2 even when no user is stored.
    QCOMPARE(QString::fromStdString(bodyOf(m_server.requestsTo(kPay).last()).dump()),
             QStringLiteral(R"({"shopId":"10a1","tablorixCustomerId":7001,"amount":90.5,"paymentMethod":"Cash",)"
                            R"("remarks":"April","cashierId":2})"));
    // Only the start is compared, because a character set may follow the media type.
    QVERIFY(m_server.requestsTo(kPay).last().headers.value("content-type").startsWith("application/json"));
}

// 201 and 204 are successes in HTTP but failures here: the calls accept exactly 200.
void TestCreditRepository::postsSucceedOnlyOn200_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("failure");

    QTest::newRow("settings 200") << kSaveSettings << 200 << QString();
    QTest::newRow("settings 201") << kSaveSettings << 201 << QStringLiteral("Failed to set credit setting: 201");
    QTest::newRow("payment 204") << kPay << 204 << QStringLiteral("Failed to record payment: 204");
    QTest::newRow("save 500") << kHistory << 500 << QStringLiteral("Failed to save customer: 500");
    QTest::newRow("save 200, body not JSON") << kHistory << 200 << QString();
}

void TestCreditRepository::postsSucceedOnlyOn200()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, failure);
    // With status 200 the body is deliberately not JSON, so a post that tried to parse its reply
    // would fail. The other rows send a valid body, which leaves the status as the only cause.
    CannedReply reply = CannedReply::json(status == 200 ? "not json" : "{}", status);
    m_server.reply("POST", path, reply);
    QString got;
    // The path chooses the call. A row for a further endpoint needs its own branch, or it would
    // end in the last one and test the customer save.
    if (path == kSaveSettings)
        got = failureOf(m_repository->setCreditSetting(true, true, false));
    else if (path == kPay)
        got = failureOf(m_repository->payOutstandingAmount(2, 7001, QString(), QString(), QStringLiteral("1001"), 1));
    else
        got = failureOf(m_repository->updateCustomerCreditHistory(credit::SaveCustomerRequest()));
    QCOMPARE(got, failure);
}

void TestCreditRepository::lookUpByIdReadsTheStoredCopyOnly()
{
    m_server.reply("GET", kList, CannedReply::json(kTwoCustomers));
    // The server could supply customer 7001 but there is no stored copy yet, so an empty result
    // shows that the look-up does not download.
    QVERIFY(!m_repository->getCreditCustomerById(7001));
    // Two records share id 5. The look-up returns the first one, with phone 111, and the charge
    // below changes that same record.
    storeCopy({stored(5, "111", 500, 100), stored(5, "222", 500, 300), stored(6, "333", 0, 0)});
    QCOMPARE(m_repository->getCreditCustomerById(5)->phoneNumber, QStringLiteral("111"));
    QVERIFY(!m_repository->getCreditCustomerById(7));
    QVERIFY(m_server.requestsTo(kList).isEmpty());

    // A charge moves both figures of the copy: 100 - 40 leaves 60 available, and 42 + 40 gives 82
    // pending in the shop.
    QVERIFY(m_repository->chargeStoredCredit(5, QStringLiteral("T3-001"), 40));
    QCOMPARE(m_repository->getCreditCustomerById(5)->availableCredit, 60.0);
    QCOMPARE(storedCopy()->totalPending, 82.0);
    // The same order charged again is counted once.
    QVERIFY(m_repository->chargeStoredCredit(5, QStringLiteral("T3-001"), 40));
    // The repeated charge returned true but changed nothing, so repeating a charge under the same
    // order number does no harm.
    QCOMPARE(m_repository->getCreditCustomerById(5)->availableCredit, 60.0);
    // An unknown customer is reported with false, so the caller can tell that nothing was charged.
    QVERIFY(!m_repository->chargeStoredCredit(7, QStringLiteral("T3-002"), 40));
}

// A sale charged on this terminal has to survive a new list until the server's statement contains
// its order number. The rows differ in what the statement says.
void TestCreditRepository::pendingSalesOutliveDownloads_data()
{
    QTest::addColumn<QByteArray>("statement");   // empty: the statement is not answered
    QTest::addColumn<int>("statementStatus");
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("totalPending");
    QTest::addColumn<bool>("stillPending");

    // The list says 250 used of 1500 (1250.5 pending in the shop); this
    // terminal sold 30 on account as order T3-007.
    const QByteArray uncounted = R"({"data":{"customerName":"Ravi Menon","creditLimit":1500,"creditUsed":250,
        "availableCredit":1250,"ledger":[{"orderNumber":"T3-002","type":"Use Credit","debit":250}]}})";
    // The order number is in lower case here but was charged as T3-007, so the match must ignore
    // case.
    const QByteArray counted = R"({"data":{"customerName":"Ravi Menon","creditLimit":1500,"creditUsed":280,
        "availableCredit":1220,"ledger":[{"orderNumber":"T3-002","type":"Use Credit","debit":250},
        {"orderNumber":"t3-007","type":"Use Credit","debit":30}]}})";
    // The charge is laid over the downloaded figures: 1250 - 30 = 1220 available, 250 + 30 = 280
    // used, and 1250.5 + 30 = 1280.5 pending.
    QTest::newRow("not counted yet: on top of the server's figures")
        << uncounted << 200 << 1220.0 << 280.0 << 1280.5 << true;
    // The figures equal those of the row above because the statement already includes the 30.
    // Subtracting it again would give 1190. Only the pending mark is gone.
    QTest::newRow("counted: the server's statement, once") << counted << 200 << 1220.0 << 280.0 << 1280.5 << false;
    // Without a usable statement nobody can tell whether the sale was counted, so the charge stays
    // on top and the list download itself still succeeds.
    QTest::newRow("statement refused: kept") << QByteArray("{}") << 500 << 1220.0 << 280.0 << 1280.5 << true;
    QTest::newRow("statement empty: kept")
        << QByteArray(R"({"data":null})") << 200 << 1220.0 << 280.0 << 1280.5 << true;
}

void TestCreditRepository::pendingSalesOutliveDownloads()
{
    QFETCH(QByteArray, statement);
    QFETCH(int, statementStatus);
    // The phone number differs from the one in the downloaded list, so the phone cannot be what
    // ties the pending charge to the customer.
    storeCopy({stored(7001, "9847012345", 1500, 1250)});
    QVERIFY(m_repository->chargeStoredCredit(7001, QStringLiteral("T3-007"), 30));
    m_server.reply("GET", kList, CannedReply::json(kTwoCustomers));
    m_server.reply("GET", kLedger, CannedReply::json(statement, statementStatus));

    const credit::CreditCustomerModel model = QCoro::waitFor(m_repository->getCreditCustomers());
    const QList<testsupport::RecordedRequest> asked = m_server.requestsTo(kLedger);
    // The list holds two customers but only one statement is fetched: the one for the customer
    // with a pending charge.
    QCOMPARE(asked.size(), qsizetype(1));
    QCOMPARE(asked.first().query.queryItemValue(QStringLiteral("customerId")), QStringLiteral("7001"));
    QTEST(model.customers.at(0).availableCredit, "available");
    QTEST(model.customers.at(0).creditUsed, "used");
    QTEST(model.totalPending, "totalPending");
    // The customer without sales here is the server's as it is.
    QCOMPARE(model.customers.at(1).availableCredit, 18999.5);
    // The copy holds the adjusted figures, not the raw ones of the list, so an offline start shows
    // what the screen showed before.
    QCOMPARE(credit::toApi(*storedCopy()), model);
    QFETCH(bool, stillPending);
    QCOMPARE(storedCopy()->customers.at(0).pendingCharges.empty(), !stillPending);

    // A restart reads the same copy; the next download asks again only while
    // something is pending, and the server's counting it ends the charge.
    credit::CreditRepository restarted(m_client.get(), *m_store);
    QCOMPARE(restarted.getCreditCustomerById(7001)->availableCredit, 1220.0);
    // This empties the log only. The list reply set above stays in force and is served again
    // below.
    m_server.clearRequests();
    m_server.reply("GET", kLedger, CannedReply::json(R"({"data":{"creditLimit":1500,"creditUsed":280,
        "availableCredit":1220,"ledger":[{"orderNumber":"T3-007","type":"Use Credit","debit":30}]}})"));
    const credit::CreditCustomerModel again = QCoro::waitFor(restarted.getCreditCustomers());
    QCOMPARE(m_server.requestsTo(kLedger).size(), qsizetype(stillPending ? 1 : 0));
    // The list still says 1250. Where the charge was pending, the new statement supplies 1220;
    // where it had already ended, no statement is fetched and the list's own 1250 stands.
    QCOMPARE(again.customers.at(0).availableCredit, stillPending ? 1220.0 : 1250.0);
    QVERIFY(storedCopy()->customers.at(0).pendingCharges.empty());
}

void TestCreditRepository::saleSendsTheStoredRecordOnly()
{
    // The address and car number are set as well, so the comparison below notices if they are lost
    // between the store and the request.
    credit::CreditCustomer customer = stored(7001, "9847012345", 1000, 750);
    customer.address = QStringLiteral("14 Marine Drive");
    customer.carNumber = QStringLiteral("KL-07");
    storeCopy({customer});
    QCoro::waitFor(m_repository->resendCustomerAfterSale(7001));
    QVERIFY(m_server.requestsTo(kList).isEmpty());
    QCOMPARE(m_server.requestsTo(kHistory).size(), qsizetype(1));
    const Json sent = bodyOf(m_server.requestsTo(kHistory).first());
    // The expected body is built from the record that was stored, with shop 1001 and cashier 2
    // from init(). The record must therefore come through the store unchanged.
    QCOMPARE(QString::fromStdString(sent.dump()),
             QString::fromStdString(credit::toSaveRequest(customer).toJson(1001, 2).dump()));

    // A customer the copy does not hold: nothing is sent.
    m_server.clearRequests();
    // The call also has to end normally: an exception here would leave waitFor and fail the test.
    QCoro::waitFor(m_repository->resendCustomerAfterSale(9999));
    QVERIFY(m_server.requestsTo(kHistory).isEmpty());
}

// The tests need an event loop for the network but no windows, so the main function without a GUI
// is enough. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestCreditRepository)
#include "tst_credit_repository.moc"
