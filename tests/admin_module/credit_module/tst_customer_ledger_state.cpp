// The customer ledger's state: replies that arrive late for a customer the
// user has left, the load outcomes with their messages, the statement
// filters and the reset that leaving the tab makes.

#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/repository/credit_repository.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using credit::CreditLedgerProvider;
using credit::LedgerFilterEnum;
using credit::LoadState;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using testsupport::RecordedRequest;

namespace {

// Runs CreditLedgerProvider without widgets, over a repository and API client that talk to a local
// HTTP server with canned replies. Each test makes its own provider, starts getCustomerLedger()
// and checks the state, the customer id, the ledger and how often changed() is emitted. The server
// can hold a reply back until releaseHeld(), which lets a test decide the order in which answers
// arrive. The client, store and server are shared, so init() clears what an earlier test left on
// the server.
const QString kLedger = QStringLiteral("/api/POSCredit/GetCustomerLedger");

// Four entries chosen for the filters: one exact match for orders, one for payments, and two, "use
// credit" and "Refund", that only the unfiltered list shows. The name is pasted into the JSON
// unescaped, so it must contain no quotes or backslashes.
QByteArray ledgerOf(const QString &name)
{
    return QStringLiteral(R"({"data":{"customerName":"%1","creditLimit":1000,"creditUsed":250,"status":"Active",
      "ledger":[
        {"date":"2026-04-02T13:10:00","orderType":"Dine In","orderNumber":"12","type":"Use Credit","debit":300},
        {"date":"2026-04-05T10:00:00","orderType":"Cash","orderNumber":"0","type":"Payment Received","receivePayment":50},
        {"date":"2026-04-06T10:00:00","orderType":"Dine In","orderNumber":"13","type":"use credit","debit":5},
        {"date":"2026-04-07T10:00:00","orderType":"Dine In","orderNumber":"14","type":"Refund","debit":7}]}})")
        .arg(name)
        .toUtf8();
}

// Keeps the order of the entries, so a comparison also catches a filter that reorders them.
QStringList typesOf(const QList<credit::LedgerItemModel> &entries)
{
    QStringList types;
    for (const credit::LedgerItemModel &entry : entries)
        types << entry.type;
    return types;
}

}   // namespace

class TestCustomerLedgerState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aLateReplyOfAnotherRequestIsDropped_data();
    void aLateReplyOfAnotherRequestIsDropped();
    void loadOutcomes_data();
    void loadOutcomes();
    void filters_data();
    void filters();
    void resetForgetsTheCustomerButNotTheFilter();

private:
    std::unique_ptr<ApiClient> clientAt(const QString &baseUrl) const;

    QTemporaryDir m_dir;
    FakeHttpServer m_server;
    // Declared before m_repository, which holds a plain pointer to it: members are destroyed in
    // reverse, so the repository goes first.
    std::unique_ptr<ApiClient> m_client;
    localdb::LocalStore m_store;
    std::unique_ptr<credit::CreditRepository> m_repository;
};

// A separate client for each address, so that the offline case does not alter the shared one.
std::unique_ptr<ApiClient> TestCustomerLedgerState::clientAt(const QString &baseUrl) const
{
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(baseUrl));
    return std::make_unique<ApiClient>(settings);
}

void TestCustomerLedgerState::initTestCase()
{
    // The preferences file is redirected before init() reads it, which keeps the test away from
    // the user's own settings.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // This shop id is expected back in the query of each ledger request.
    QVERIFY(QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001"))));
    // The server must be running before its address is asked for to build the client.
    QVERIFY(m_server.start());
    m_client = clientAt(m_server.baseUrl());
    const QString folder = m_dir.filePath(QStringLiteral("boxes"));
    QVERIFY(QDir().mkpath(folder));
    m_store.init(folder);
    m_repository = std::make_unique<credit::CreditRepository>(m_client.get(), m_store);
}

void TestCustomerLedgerState::init()
{
    m_server.clearRequests();
    // Lets go of replies that a failed test left held, so the next wait for heldCount() does not
    // count them.
    m_server.releaseHeld();
}

// The rows differ in whether the second request is for another customer and in whether the late
// answer is a ledger or a failure.
void TestCustomerLedgerState::aLateReplyOfAnotherRequestIsDropped_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("lateStatus");

    // Customer A, then B before A's reply: A's reply (or failure) comes last.
    QTest::newRow("another customer's reply") << 1 << 2 << 200;
    QTest::newRow("another customer's failure") << 1 << 2 << 500;
    // The same customer asked again (after a payment): the older reply
    // carries the older figures and must not replace the newer ones.
    QTest::newRow("an older reply of the same customer") << 1 << 1 << 200;
}

void TestCustomerLedgerState::aLateReplyOfAnotherRequestIsDropped()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, lateStatus);
    CannedReply late =
        CannedReply::json(lateStatus == 200 ? ledgerOf(QStringLiteral("Old")) : QByteArray("{}"), lateStatus);
    // The server receives the request but keeps this answer until releaseHeld() is called.
    late.held = true;
    // Replies are given out in order of arrival: the first request gets the held "Old" one, the
    // second gets "Chosen" at once.
    m_server.replySequence("GET", kLedger, {late, CannedReply::json(ledgerOf(QStringLiteral("Chosen")))});
    CreditLedgerProvider ledger(*m_repository);

    // Started but not awaited; the task is kept so that its end can be awaited after the late
    // reply is let go.
    auto firstLoad = ledger.getCustomerLedger(first);
    // The first request has to reach the server before the second is sent, or the two could swap
    // their replies.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);
    QCoro::waitFor(ledger.getCustomerLedger(second));
    QCOMPARE(ledger.state(), LoadState::success);
    QCOMPARE(ledger.loadedLedger()->customerName, QStringLiteral("Chosen"));
    // Both requests really went out, even in the row where customer 1 is asked for twice: the
    // second is not merged with the one still pending.
    const QList<RecordedRequest> asked = m_server.requestsTo(kLedger);
    QCOMPARE(asked.size(), qsizetype(2));
    QCOMPARE(asked.at(0).query.queryItemValue(QStringLiteral("customerId")), QString::number(first));
    QCOMPARE(asked.at(1).query.queryItemValue(QStringLiteral("customerId")), QString::number(second));
    QCOMPARE(asked.at(1).query.queryItemValue(QStringLiteral("shopId")), QStringLiteral("1001"));

    // The spy starts only after the second load is done, so whatever it records comes from the
    // late reply.
    QSignalSpy notified(&ledger, &CreditLedgerProvider::changed);
    QCOMPARE(m_server.releaseHeld(), 1);
    // Without waiting for the first load to finish, the checks below could pass simply because the
    // late reply had not been handled yet.
    QCoro::waitFor(std::move(firstLoad));
    QCOMPARE(notified.size(), 0);
    QCOMPARE(ledger.state(), LoadState::success);
    QCOMPARE(ledger.customerId(), std::optional<int>(second));
    QCOMPARE(ledger.loadedLedger()->customerName, QStringLiteral("Chosen"));
}

void TestCustomerLedgerState::loadOutcomes_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("status");   // 0: the server never answers
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");   // key of the error; empty: success
    QTest::addColumn<QString>("shownStatus");

    QTest::newRow("answered") << false << 200 << ledgerOf(QStringLiteral("Ravi")) << QString() << "Active";
    // An array where the statement object should be is no error: the load succeeds with a ledger
    // of default values, whose status is "Active".
    QTest::newRow("no statement object") << false << 200 << QByteArray(R"({"data":[]})") << QString() << "Active";
    QTest::newRow("offline") << true << 200 << QByteArray() << "credit_customer_no_internet_connection"
                             << "";
    QTest::newRow("time-out") << false << 0 << QByteArray("{}") << "credit_customer_request_timed_out"
                              << "";
    QTest::newRow("status 500") << false << 500 << QByteArray("{}") << "credit_customer_failed_to_load_ledger"
                                << "";
    // Valid JSON, but with an array at the top level; it ends with the same message as status 500.
    QTest::newRow("not a JSON object") << false << 200 << QByteArray("[1]") << "credit_customer_failed_to_load_ledger"
                                       << "";
}

void TestCustomerLedgerState::loadOutcomes()
{
    QFETCH(bool, offline);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, shownStatus);
    const std::unique_ptr<ApiClient> client = clientAt(offline ? FakeHttpServer::closedBaseUrl() : m_server.baseUrl());
    // Its own repository, because the short time-out set next must not affect the shared one. The
    // 300 ms keep the time-out row quick.
    credit::CreditRepository repository(client.get(), m_store);
    repository.setTimeout(300ms);
    // Status 0 is a mark for this test and not an HTTP status, so 200 is filled in and the reply
    // is then never sent.
    CannedReply reply = CannedReply::json(body, status == 0 ? 200 : status);
    reply.never = status == 0;
    m_server.reply("GET", kLedger, reply);
    CreditLedgerProvider ledger(repository);
    QList<LoadState> states;
    QList<bool> hadLedger;
    // Takes down the state at the moment of each signal; looking only after the load would miss
    // the loading step.
    connect(&ledger, &CreditLedgerProvider::changed, this, [&] {
        states << ledger.state();
        hadLedger << ledger.loadedLedger().has_value();
    });

    QCoro::waitFor(ledger.getCustomerLedger(7));

    const bool ok = message.isEmpty();
    // Exactly two signals per load, whatever the outcome: one on starting and one on ending.
    QCOMPARE(states, (QList<LoadState>{LoadState::loading, ok ? LoadState::success : LoadState::error}));
    // The old ledger never stays on screen while another loads.
    QCOMPARE(hadLedger, (QList<bool>{false, ok}));
    // The id is kept after a failure as well, so the same customer can be loaded again.
    QCOMPARE(ledger.customerId(), std::optional<int>(7));
    if (ok) {
        QVERIFY(!ledger.errorMessage());
        QCOMPARE(ledger.loadedLedger()->status, shownStatus);
    } else {
        QCOMPARE(ledger.errorMessage(), std::optional<QString>(message));   // no text loaded: the key itself
    }
}

void TestCustomerLedgerState::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("types");

    QTest::newRow("all activity") << int(LedgerFilterEnum::allActivity)
                                  << QStringList{"Use Credit", "Payment Received", "use credit", "Refund"};
    // The entry "use credit" is left out because the type is compared with its capitals.
    QTest::newRow("orders: exact case only") << int(LedgerFilterEnum::orders) << QStringList{"Use Credit"};
    QTest::newRow("payments") << int(LedgerFilterEnum::payments) << QStringList{"Payment Received"};
}

void TestCustomerLedgerState::filters()
{
    QFETCH(int, filter);
    QFETCH(QStringList, types);
    m_server.reply("GET", kLedger, CannedReply::json(ledgerOf(QStringLiteral("Ravi"))));
    CreditLedgerProvider ledger(*m_repository);
    QCoro::waitFor(ledger.getCustomerLedger(1));
    // Forgets the request made by the load, so the empty list at the end proves that filtering
    // asks the server for nothing.
    m_server.clearRequests();

    QSignalSpy notified(&ledger, &CreditLedgerProvider::changed);
    ledger.setFilter(LedgerFilterEnum(filter));
    ledger.setFilter(LedgerFilterEnum(filter));   // unchanged, and still told
    QCOMPARE(notified.size(), 2);
    QCOMPARE(typesOf(ledger.visibleEntries()), types);
    // The filter narrows only visibleEntries(); the loaded ledger keeps all four entries.
    QCOMPARE(ledger.loadedLedger()->ledger.size(), qsizetype(4));
    QVERIFY(m_server.requests().isEmpty());
}

void TestCustomerLedgerState::resetForgetsTheCustomerButNotTheFilter()
{
    CannedReply held = CannedReply::json(ledgerOf(QStringLiteral("Late")));
    held.held = true;
    m_server.reply("GET", kLedger, held);
    CreditLedgerProvider ledger(*m_repository);
    // Set before the load, so that the reset has a filter it could wrongly clear.
    ledger.setFilter(LedgerFilterEnum::payments);
    auto loading = ledger.getCustomerLedger(3);
    // The reset must come while the request is pending, so the test first waits until the server
    // has it.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 1, 10000);

    QSignalSpy notified(&ledger, &CreditLedgerProvider::changed);
    ledger.reset();
    // The reset is silent: listeners get no changed() signal, neither now nor when the late reply
    // comes in.
    QCOMPARE(notified.size(), 0);
    QCOMPARE(ledger.state(), LoadState::idle);
    QVERIFY(!ledger.customerId());
    QCOMPARE(ledger.filter(), LedgerFilterEnum::payments);
    QVERIFY(ledger.visibleEntries().isEmpty());

    // The reply of the load before the reset finds nobody waiting for it.
    m_server.releaseHeld();
    // Lets the abandoned load run to its end; only then does the idle state show that its reply
    // was dropped.
    QCoro::waitFor(std::move(loading));
    QCOMPARE(ledger.state(), LoadState::idle);
    QVERIFY(!ledger.loadedLedger());
    QCOMPARE(notified.size(), 0);
}

// No widgets are involved, so an application object without a GUI is enough; it still provides the
// event loop that the network replies need.
QTEST_GUILESS_MAIN(TestCustomerLedgerState)
#include "tst_customer_ledger_state.moc"
