// The customer order search holder: its paging
// estimate and failures, the administrator password check that allows one
// refund of one order, the refund's replies, the payment-status sync, and
// the search text as the export query carries it to the server.
#include "admin_module/reports_module/controller/report_holders.h"
#include "localization/app_localizations.h"
#include "report_provider_fakes.h"
#include "report_test_support.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/log_capture.h"

#include <QCoro/QCoroTask>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

using namespace reports;
using namespace reportprovidertest;

namespace {

// Distinctive text, so a search for it in log lines and toasts cannot match by chance.
const char kPassword[] = "s3cret-Pa55";

// The status defaults to "paid", so a test that expects "refunded" later knows the change came
// after loading.
CustomerOrderModel order(const char *orderId, const char *status = "paid")
{
    CustomerOrderModel row;
    row.orderId = QString::fromLatin1(orderId);
    row.razorpayStatus = QString::fromLatin1(status);
    return row;
}

// Flattens each row to "id:status", so that one QCOMPARE covers ids, statuses and row order
// together, as in {"A:refunded", "B:paid"}.
QStringList statuses(const QList<CustomerOrderModel> &rows)
{
    QStringList out;
    for (const CustomerOrderModel &row : rows)
        out.append(row.orderId + QLatin1Char(':') + row.razorpayStatus);
    return out;
}

}   // namespace

// Each test, and each row of a data-driven test, gets a new fake repository and holder from
// init(), while the window and the fixture last for the whole run. A test sets the fake's answers,
// drives the holder with QCoro::waitFor, then compares recorded calls, state and toasts.
class TestReportProviderSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blankSearchMakesNoRequest();
    void searchSendsTheFilterAndEstimatesPages();
    void searchFailures_data();
    void searchFailures();
    void refundNeedsAPasswordCheckOfThatOrder();
    void refusedPasswordGivesNoGrant_data();
    void refusedPasswordGivesNoGrant();
    void grantDoesNotOutliveItsCheck_data();
    void grantDoesNotOutliveItsCheck();
    void passwordIsNeitherLoggedNorKept();
    void refundReplies_data();
    void refundReplies();
    void paymentSync_data();
    void paymentSync();
    void exportSearchTravelsAsOneValue();

private:
    // Returns the toasts as "ok:text" or "failed:text", oldest first.
    QStringList toasts() const;
    // Brings the holder to a known start: the given rows loaded under the query "98", with no
    // recorded calls and no toasts left from loading.
    void loadRows(const QList<CustomerOrderModel> &rows);

    // Declared before the repository and the provider, so it is destroyed after them: the fake is
    // constructed from this fixture's client.
    reporttest::ReportFixture m_fixture;   // the stored shop, and a back end for the wire test
    QWidget m_window;
    std::unique_ptr<FakeReportRepository> m_repository;
    // Built on *m_repository, so it stands after it and goes first when the members are destroyed.
    std::unique_ptr<reportprovidertest::OwnedReports> m_provider;
};

// The English texts have to be loaded before any test runs, because the expected toasts are
// written out in English or looked up through l10n::tr.
void TestReportProviderSearch::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_fixture.start());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// The provider's date is fixed at 5 March 2026, so no expectation depends on the day the tests
// run. Open toasts are closed last, which leaves toasts() empty at the start of each test.
void TestReportProviderSearch::init()
{
    m_repository = std::make_unique<FakeReportRepository>(*m_fixture.client);
    m_provider = std::make_unique<reportprovidertest::OwnedReports>(*m_repository, [] { return QDate(2026, 3, 5); });
    CustomToast::closeAll();
}

// The provider goes before the repository it was built on; the other way round it would be left
// with a dead reference during its own destruction.
void TestReportProviderSearch::cleanup()
{
    m_provider.reset();
    m_repository.reset();
    CustomToast::closeAll();
}

QStringList TestReportProviderSearch::toasts() const
{
    QStringList out;
    // CustomToast::shown() has the newest toast first, so prepending turns the list round into the
    // order in which the toasts appeared.
    for (const CustomToast::Shown &shown : CustomToast::shown())
        out.prepend(
            QStringLiteral("%1:%2").arg(shown.kind == CustomToast::Kind::Success ? "ok" : "failed", shown.message));
    return out;
}

void TestReportProviderSearch::loadRows(const QList<CustomerOrderModel> &rows)
{
    m_repository->searchRows = rows;
    QCoro::waitFor(m_provider->search.fetch(QStringLiteral("98")));
    QCOMPARE(m_provider->search.state().rows.size(), rows.size());
    // Forgets the loading request, so that a test's later counts, such as "no calls" or "one
    // search", cover only its own steps.
    m_repository->calls.clear();
    CustomToast::closeAll();
}

// One row is loaded first, so the empty result below shows that a blank search clears the old rows
// and does not merely find nothing.
void TestReportProviderSearch::blankSearchMakesNoRequest()
{
    loadRows({order("A")});
    // Three spaces trim to an empty text, which is handled without asking the repository.
    QCoro::waitFor(m_provider->search.fetch(QStringLiteral("   ")));
    QCOMPARE(m_repository->calls, QStringList{});
    const ReportState<CustomerOrderModel> &search = m_provider->search.state();
    QCOMPARE(search.rows.size(), 0);
    QCOMPARE(search.totalRecords, 0);
    // An empty result still counts as one page, never zero.
    QCOMPARE(search.totalPages, 1);
    QVERIFY(!search.isLoading);
}

void TestReportProviderSearch::searchSendsTheFilterAndEstimatesPages()
{
    // The filter is set to 2025 although the provider's date is in 2026, so the year in the
    // recorded calls can only come from the filter. The month is set by name and sent as a number:
    // "March" becomes 3.
    m_provider->filter.setReportPeriod(QStringLiteral("Month Wise"));
    m_provider->filter.setSelectedMonth(QStringLiteral("March"));
    m_provider->filter.setSelectedYear(2025);
    // Answers are queued per call name and used in order: ten rows for page 1, then three rows for
    // page 2.
    m_repository->answer("fetchSearchCustomerReport", Answer{10});
    m_repository->answer("fetchSearchCustomerReport", Answer{3});
    QCoro::waitFor(m_provider->search.fetch(QStringLiteral("  98 ")));
    // A reference to the holder's own state, so the checks after setPage() and reset() read the
    // new values without fetching it again.
    const ReportState<CustomerOrderModel> &search = m_provider->search.state();
    QCOMPARE(m_provider->search.query(), QStringLiteral("98"));
    QCOMPARE(search.totalPages, 2);   // a full page: another may follow
    QCOMPARE(search.totalRecords, 10);

    int notices = 0;
    connect(&m_provider->search, &ReportHolder::changed, this, [&notices] { ++notices; });
    // setPage() gives no task to wait for. The checks right after it work because the fake has
    // answered by the time the call returns.
    m_provider->search.setPage(2);
    QCOMPARE(notices, 2);   // the search's own two
    // The page count is an estimate: a full page of ten allows one page more (page 1 gives 1 + 1 =
    // 2), a shorter one is taken as the last (page 2 with three rows stays at 2).
    QCOMPARE(search.totalPages, 2);
    // The record count is that of the page just loaded, 3, and not the sum 13 of both pages.
    QCOMPARE(search.totalRecords, 3);
    // The fake records the call name, then period, month, year, page and search text. The search
    // text is "98" although "  98 " was typed.
    QCOMPARE(m_repository->calls, (QStringList{"fetchSearchCustomerReport Month Wise|3|2025|1|98",
                                               "fetchSearchCustomerReport Month Wise|3|2025|2|98"}));

    // A new query starts again from page 1; the typed text is kept trimmed.
    m_provider->search.setQuery(QStringLiteral(" 77 "));
    QCOMPARE(m_provider->search.query(), QStringLiteral("77"));
    QCoro::waitFor(m_provider->search.fetch(QStringLiteral("55")));
    // The holder was on page 2 before this fetch; the 1 in the fourth place shows that a new query
    // does not carry the old page over.
    QCOMPARE(m_repository->calls.last(), QStringLiteral("fetchSearchCustomerReport Month Wise|3|2025|1|55"));

    // A reset drops the rows, the page and the typed text together.
    m_provider->search.reset();
    QCOMPARE(search.rows.size(), 0);
    QCOMPARE(search.currentPage, 1);
    QCOMPARE(m_provider->search.query(), QString());
}

// The column "emptied" tells the two outcomes apart: a lost connection or a time-out says nothing
// about the data, so the page already shown stays; another error clears it.
void TestReportProviderSearch::searchFailures_data()
{
    QTest::addColumn<int>("fail");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("lost connection keeps the rows")
        << int(Fail::Lost) << l10n::tr("please_check_your_internet_connection") << false;
    QTest::newRow("time-out keeps the rows") << int(Fail::Timeout) << "Request Timed Out. Please try again." << false;
    QTest::newRow("another error empties them") << int(Fail::Other) << "Something Went Wrong! Please Try Again" << true;
}

// Loads a full first page, then lets the step to page 2 fail, so there are rows, an estimate and a
// count that could be lost.
void TestReportProviderSearch::searchFailures()
{
    QFETCH(int, fail);
    QFETCH(QString, toast);
    QFETCH(bool, emptied);
    m_repository->answer("fetchSearchCustomerReport", Answer{10});
    QCoro::waitFor(m_provider->search.fetch(QStringLiteral("98")));
    // Leaves only the toast of the failing request for the comparison below.
    CustomToast::closeAll();
    m_repository->answer("fetchSearchCustomerReport", Answer{.fail = Fail(fail)});
    m_provider->search.setPage(2);
    const ReportState<CustomerOrderModel> &search = m_provider->search.state();
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + toast});
    QCOMPARE(search.rows.size(), emptied ? 0 : 10);
    // When the rows are kept, the estimate from page 1 stays too: 2 pages and 10 records. When
    // they are emptied, the state is that of a blank search: 1 page and 0 records.
    QCOMPARE(search.totalPages, emptied ? 1 : 2);
    QCOMPARE(search.totalRecords, emptied ? 0 : 10);
    // Loading must end on failure as well, or the view would wait for ever.
    QVERIFY(!search.isLoading);
}

// The password check gives a grant tied to one order id, and any refund attempt uses it up,
// whether it goes through or not. The three parts below try a refund without a grant, with the
// grant of another order, and with the right one twice.
void TestReportProviderSearch::refundNeedsAPasswordCheckOfThatOrder()
{
    loadRows({order("A"), order("B")});
    const QString refused = QStringLiteral("failed:Admin password required to refund");

    // Without a check: refused, no request.
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    QCOMPARE(m_repository->callsNamed("refundRazorpayOrder"), QStringList{});
    QCOMPARE(toasts(), QStringList{refused});
    CustomToast::closeAll();

    // A check for A does not let B through, and the attempt spends it.
    QVERIFY(QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"))));
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("B")));
    // A had the valid check, yet it is refused too, because the attempt on B has already used the
    // grant.
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    QCOMPARE(m_repository->callsNamed("refundRazorpayOrder"), QStringList{});
    // One success from the check, then one refusal for each of the two attempts.
    QCOMPARE(toasts(), (QStringList{"ok:Admin password verified successfully", refused, refused}));
    CustomToast::closeAll();

    // Checked for A: one refund of A, then no more.
    QVERIFY(QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"))));
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    // Two refunds were asked for, but a single request went out; the second call stopped at the
    // missing grant.
    QCOMPARE(m_repository->callsNamed("refundRazorpayOrder"), QStringList{"refundRazorpayOrder A"});
    // The loaded rows change in place, and only where the id matches: B keeps "paid".
    QCOMPARE(statuses(m_provider->search.state().rows), (QStringList{"A:refunded", "B:paid"}));
    QCOMPARE(toasts().last(), refused);
}

// In the failure rows "accepted" is true, so the refusal there can come only from the failed call
// and not from the fake's answer. An empty toast text means that no toast is expected.
void TestReportProviderSearch::refusedPasswordGivesNoGrant_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("fail");
    QTest::addColumn<QString>("toast");
    QTest::newRow("wrong password") << false << int(Fail::None) << "failed:Invalid admin password";
    QTest::newRow("lost connection") << true << int(Fail::Lost)
                                     << "failed:" + l10n::tr("please_check_your_internet_connection");
    QTest::newRow("time-out") << true << int(Fail::Timeout) << "failed:Request Timed Out. Please try again.";
    QTest::newRow("another error, no toast") << true << int(Fail::Other) << "";
}

void TestReportProviderSearch::refusedPasswordGivesNoGrant()
{
    QFETCH(bool, accepted);
    QFETCH(int, fail);
    QFETCH(QString, toast);
    loadRows({order("A")});
    // A grant from before does not survive a failed check.
    QVERIFY(QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"))));
    CustomToast::closeAll();
    m_repository->passwordAccepted = accepted;
    m_repository->passwordFail = Fail(fail);
    // Records isCheckingPassword() at every change notice, which also catches a missing or an
    // extra notice.
    QList<bool> flags;
    connect(&m_provider->search, &ReportHolder::changed, this,
            [&] { flags.append(m_provider->search.isCheckingPassword()); });
    QVERIFY(!QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"))));
    // Exactly two notices: the check starts, the check ends. The second must come for a failure
    // too, or the dialog would stay busy.
    QCOMPARE(flags, (QList<bool>{true, false}));
    QCOMPARE(toasts(), toast.isEmpty() ? QStringList{} : QStringList{toast});
    // The earlier successful check was for this same order, so a refusal here proves that starting
    // or failing a new check removes the old grant.
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    QCOMPARE(m_repository->callsNamed("refundRazorpayOrder"), QStringList{});
}

void TestReportProviderSearch::grantDoesNotOutliveItsCheck_data()
{
    QTest::addColumn<QString>("then");
    // A's check is answered "yes" only after the step below.
    QTest::newRow("a newer check for B is refused") << "check B";
    QTest::newRow("the search is left during the check") << "leave";
    // A's check answered at once, then the search is left before the refund.
    QTest::newRow("the search is left after the check") << "leave after";
}

// A password check takes time, and the holder may have moved on before the answer comes. Such a
// late answer must neither give a grant nor report success.
void TestReportProviderSearch::grantDoesNotOutliveItsCheck()
{
    QFETCH(QString, then);
    loadRows({order("A"), order("B")});
    // Declared before the task that waits on it, so it outlives the suspended check.
    Gate gate;
    // True for the two rows in which A's check is still open during the step; in "leave after" it
    // is answered at once.
    const bool held = then != u"leave after";
    if (held)
        m_repository->answer("verifyAdminPassword", Answer{.gate = &gate});
    // A QCoro task starts running when it is called, so with the gate closed A's check is already
    // under way and waiting while the lines below run.
    QCoro::Task<bool> checkingA = m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"));
    if (then == u"check B") {
        m_repository->passwordAccepted = false;
        // A has taken the only gated answer, so B's check completes while A's is still waiting.
        QVERIFY(!QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("B"))));
    } else {
        // Here the grant really was given, so the refusal at the end must come from reset().
        if (!held)
            QVERIFY(QCoro::waitFor(std::move(checkingA)));
        m_provider->search.reset();
        // Leaving the search ends the busy state at once, even if the held check has not returned
        // yet.
        QVERIFY(!m_provider->search.isCheckingPassword());
    }
    gate.open();
    // In the "leave after" row the task was already moved from and awaited above, so it must not
    // be awaited again.
    if (held)
        QVERIFY(!QCoro::waitFor(std::move(checkingA)));
    // The late "yes" shows no success either.
    if (held)
        QVERIFY(!toasts().contains(QStringLiteral("ok:Admin password verified successfully")));
    CustomToast::closeAll();
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    QCOMPARE(m_repository->callsNamed("refundRazorpayOrder"), QStringList{});
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:Admin password required to refund")});
}

// Runs one accepted check and one that fails with another error, then looks for the password in
// the captured log and in the toasts.
void TestReportProviderSearch::passwordIsNeitherLoggedNorKept()
{
    // Created before the first call, so that log lines from all the steps below are captured.
    testsupport::LogCapture log;
    loadRows({order("A")});
    QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A")));
    m_repository->passwordFail = Fail::Other;
    QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A")));
    QCOMPARE(m_repository->receivedPassword, QString::fromLatin1(kPassword));
    // The failed check must have written this line. Finding it shows that the capture works,
    // without which the empty search for the password next would prove nothing.
    QVERIFY(!log.lineWithAnyOf({QStringLiteral("verifyAdminPassword: unexpected reply")}).isEmpty());
    QCOMPARE(log.lineWithAnyOf({QString::fromLatin1(kPassword)}), QString());
    for (const QString &toast : toasts())
        QVERIFY(!toast.contains(QLatin1String(kPassword)));
    m_provider->search.togglePasswordVisibility();
    QVERIFY(m_provider->search.showPassword());
}

// The server's message is shown after one leading "Error: " is cut; without a message a fixed text
// for success or failure stands in. "Error: Error: declined" therefore becomes "Error: declined".
void TestReportProviderSearch::refundReplies_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("fail");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("refunded");
    QTest::newRow("success without a message") << true << "" << int(Fail::None) << "ok:Refunded successfully" << true;
    QTest::newRow("success after \"Error: \"")
        << true << "Error: Refund queued" << int(Fail::None) << "ok:Refund queued" << true;
    QTest::newRow("failure without a message") << false << "" << int(Fail::None) << "failed:Failed to refund" << false;
    QTest::newRow("only the first \"Error: \" goes")
        << false << "Error: Error: declined" << int(Fail::None) << "failed:Error: declined" << false;
    QTest::newRow("time-out") << false << "" << int(Fail::Timeout) << "failed:Request Timed Out. Please try again."
                              << false;
    QTest::newRow("another error, no toast") << false << "" << int(Fail::Other) << "" << false;
}

void TestReportProviderSearch::refundReplies()
{
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(int, fail);
    QFETCH(QString, toast);
    QFETCH(bool, refunded);
    // A appears twice, with B between, so the test sees that a refund marks every row of that
    // order and skips the others.
    loadRows({order("A"), order("B"), order("A")});
    QVERIFY(QCoro::waitFor(m_provider->search.verifyAdminRefundPassword(kPassword, QStringLiteral("A"))));
    CustomToast::closeAll();
    m_repository->refundAnswer = {success, message};
    m_repository->refundFail = Fail(fail);
    // Holds one entry per change notice: the id being refunded, or nullopt when no refund is
    // running.
    QList<std::optional<QString>> refunding;
    connect(&m_provider->search, &ReportHolder::changed, this, [&] {
        refunding.append(m_provider->search.isRefunding() ? m_provider->search.refundingOrderId() : std::nullopt);
    });
    QCoro::waitFor(m_provider->search.refundRazorpayOrder(QStringLiteral("A")));
    // The id is set for the first notice and gone by the second, whether the refund succeeded or
    // failed.
    QCOMPARE(refunding, (QList<std::optional<QString>>{QStringLiteral("A"), std::nullopt}));
    QCOMPARE(toasts(), toast.isEmpty() ? QStringList{} : QStringList{toast});
    const QString status = refunded ? QStringLiteral("refunded") : QStringLiteral("paid");
    QCOMPARE(statuses(m_provider->search.state().rows), (QStringList{"A:" + status, "B:paid", "A:" + status}));
}

// "updated" is the size of the returned list. "searchesAgain" needs both an updated order and a
// search text: one order without text gives false, two orders with "98" give true. When orders
// were updated, no toast is expected.
void TestReportProviderSearch::paymentSync_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("fail");
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("updated");
    QTest::addColumn<bool>("searchesAgain");
    QTest::newRow("nothing updated, with a message")
        << QByteArray(R"({"updated_orders":[],"message":"All up to date"})") << int(Fail::None) << "98"
        << "ok:All up to date" << 0 << false;
    QTest::newRow("neither list nor message") << QByteArray("{}") << int(Fail::None) << ""
                                              << "ok:Sync complete" << 0 << false;
    QTest::newRow("updated, no search text")
        << QByteArray(R"({"updated_orders":[{"order_id":"A"}]})") << int(Fail::None) << ""
        << "" << 1 << false;
    QTest::newRow("updated, the search runs again")
        << QByteArray(R"({"updated_orders":[{"order_id":"A"},{"order_id":"B"}]})") << int(Fail::None) << "98"
        << "" << 2 << true;
    QTest::newRow("not a list") << QByteArray(R"({"updated_orders":"A"})") << int(Fail::None) << "98"
                                << "failed:Something Went Wrong! Please Try Again" << 0 << false;
    QTest::newRow("lost connection") << QByteArray("{}") << int(Fail::Lost) << "98"
                                     << "failed:" + l10n::tr("please_check_your_internet_connection") << 0 << false;
}

void TestReportProviderSearch::paymentSync()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, fail);
    QFETCH(QString, searchText);
    QFETCH(QString, toast);
    QFETCH(int, updated);
    QFETCH(bool, searchesAgain);
    // Rows without a search text skip the loading, so the holder's query stays empty. Loading also
    // clears the calls, so the search counted at the end can only be the repeated one.
    if (!searchText.isEmpty())
        loadRows({order("A")});
    m_repository->syncReply = *jsonutil::parse(reply);
    m_repository->syncFail = Fail(fail);
    QList<bool> flags;
    connect(&m_provider->search, &ReportHolder::changed, this, [&] { flags.append(m_provider->search.isSyncing()); });
    const QList<Json> orders = QCoro::waitFor(m_provider->search.syncPaymentStatus());
    QCOMPARE(orders.size(), updated);
    // Only the first and last notices are fixed, because a repeated search may send notices of its
    // own in between.
    QCOMPARE(flags.first(), true);
    QCOMPARE(flags.last(), false);
    QCOMPARE(toasts(), toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(m_repository->callsNamed("fetchSearchCustomerReport").size(), searchesAgain ? 1 : 0);
}

// The export builds its query as text, so a search text with URL syntax in it must be escaped
// before it is sent.
void TestReportProviderSearch::exportSearchTravelsAsOneValue()
{
    // Through the real client to the local fake back end.
    const QString path = QStringLiteral("/api/SalesReportsWithoutPagination/GetCustomerDailyOrders");
    m_fixture.server->reply("GET", path,
                            testsupport::CannedReply::json(R"({"data":[{"order_id":"W1","razorpay_status":"paid"}]})"));
    // A separate provider on the fixture's real repository, since m_provider talks to the fake and
    // would send nothing over HTTP.
    reportprovidertest::OwnedReports provider(*m_fixture.repository);
    provider.search.setQuery(QStringLiteral("98 & co+1"));
    const QList<CustomerOrderModel> rows = QCoro::waitFor(provider.exports.gather<CustomerOrderModel>(
        provider.search.exportSource(), {order("loaded")}, &CustomerOrderModel::fromJson));
    const QList<testsupport::RecordedRequest> sent = m_fixture.server->requestsTo(path);
    QCOMPARE(sent.size(), 1);
    // An unescaped "&" would split the text and give a third item here.
    QCOMPARE(sent.first().query.queryItems(QUrl::FullyDecoded).size(), 2);
    QCOMPARE(sent.first().query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
             QStringLiteral("98 & co+1"));
    QCOMPARE(rows.size(), 1);
    // The passed-in row is "loaded", so "W1" shows that the exported rows come from the server's
    // reply.
    QCOMPARE(rows.first().orderId, QStringLiteral("W1"));
}

// QTEST_MAIN creates a GUI application, which must exist before the test object with its QWidget
// member is constructed.
QTEST_MAIN(TestReportProviderSearch)
#include "tst_report_provider_search.moc"
