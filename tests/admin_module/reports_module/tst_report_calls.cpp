// The report client's calls outside the paged reports, against a fake back
// end: the fiscal reports, the admin endpoint's older queries, the
// administrator password check, the online-payment refund and the
// payment-status sync; and the client's place in the service registry.
#include "report_test_support.h"

#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "core/di/service_registry.h"
#include "support/log_capture.h"
#include "support/api_at.h"

#include <QTest>

using namespace reports;
using reporttest::run;
using reporttest::sentQuery;
using testsupport::CannedReply;

namespace {

using Json = jsonutil::Json;

// Ends in a slash, so the tests append a bare endpoint name to get the path to program and to look
// up.
const QString kLegacy = QStringLiteral("/api/TablorixRMS/");
const QString kLogin = QStringLiteral("/api/UserMaster/LoginPOSUserWithTokenFromAdmin");
const QString kRefund = QStringLiteral("/rzp/RefundOrderPaymentHandler.php");

}   // namespace

// Each test programs the fake server with a canned reply, runs one repository call to its end,
// then checks two sides: the request the server recorded and the value or exception the call gave
// back. The `_data` slots feed rows to the slot of the same name, and one fixture serves the whole
// run.
class TestReportCalls : public QObject {
    Q_OBJECT

private slots:
    // A failed QVERIFY here makes Qt Test skip the test functions, so none of them runs against a
    // server that did not start.
    void initTestCase() { QVERIFY(m_fixture.start()); }
    // Qt Test calls this before each test function and again before each data row. The tests look
    // up their request with `first()`, which would return an earlier row's request if the record
    // were not emptied. Only the record is cleared here, so each test programs the replies it
    // needs.
    void init() { m_fixture.server->clearRequests(); }

    void fiscalDailyReports_data();
    void fiscalDailyReports();
    void fiscalMonthlyReport();
    void legacyQueries_data();
    void legacyQueries();
    void legacyListShapes_data();
    void legacyListShapes();
    void orderItems_data();
    void orderItems();
    void adminPassword_data();
    void adminPassword();
    void adminPasswordNeverFails();
    void refund_data();
    void refund();
    void paymentSync();
    void registeredOnceAndBuiltOnFirstUse();

private:
    reporttest::ReportFixture m_fixture;
};

// An empty `failure` marks a row that must succeed. Otherwise it is a fragment the error message
// has to contain, and `reportNumbers` is not looked at.
void TestReportCalls::fiscalDailyReports_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<qint64>>("reportNumbers");
    QTest::addColumn<QString>("failure");
    // Dates are day first here, and the VAT amount is text under a label that also carries the
    // rate. The test later looks it up by the bare letter.
    const QByteArray day = R"j({"reportNumber":4,"reportDate":"01-03-2026","salesStartTime":"01-03-2026 08:00",
                               "salesEndTime":"01-03-2026 22:10","vatAmount":[{"label":"A (20%)","vatAmount":"2"}]})j";
    // The same report twice gives two entries, 4 and 4: the client passes on what it receives and
    // does not merge equal report numbers.
    QTest::newRow("two reports") << 200 << QByteArray(R"({"dailyReports":[)" + day + "," + day + "]}")
                                 << QList<qint64>{4, 4} << QString();
    // A missing list counts as no reports, not as an error.
    QTest::newRow("no list") << 200 << QByteArray("{}") << QList<qint64>() << QString();
    // The body alone would read as an empty list, so this row shows that the status is enough to
    // fail the call.
    QTest::newRow("a failing status") << 500 << QByteArray(R"({"dailyReports":[]})") << QList<qint64>() << "HTTP 500";
    // Only `reportDate` is year first; both times are in the form the good rows use. One
    // unreadable date therefore fails the whole call instead of dropping that report.
    QTest::newRow("a date that does not read")
        << 200 << QByteArray(R"({"dailyReports":[{"reportDate":"2026-03-01","salesStartTime":"01-03-2026 08:00",
                                                "salesEndTime":"01-03-2026 22:10"}]})")
        << QList<qint64>() << "dates do not read";
    QTest::newRow("a report not an object")
        << 200 << QByteArray(R"({"dailyReports":[1]})") << QList<qint64>() << "unexpected reply";
}

void TestReportCalls::fiscalDailyReports()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QList<qint64>, reportNumbers);
    QFETCH(QString, failure);
    const QString path = QStringLiteral("/api/FiscalReport/GetDailyReport");
    m_fixture.server->reply("GET", path, CannedReply::json(body, status));
    std::exception_ptr error;
    // The shop id stands between the two dates in the argument list, but goes first in the query.
    const auto reports =
        run(m_fixture.repository->fetchFiscalDailyReport(QDate(2026, 3, 1), 1001, QDate(2026, 3, 7)), &error);
    // Checked before the outcome, so the failing rows verify the request as well. The query
    // carries dates year first, unlike the day-first dates of the reply.
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(path).first()),
             QStringLiteral("shopId=1001&fromDate=2026-03-01&toDate=2026-03-07"));
    // The return matters: in a failing row `reports` holds nothing, and the code below
    // dereferences it.
    if (!failure.isEmpty()) {
        QVERIFY2(reporttest::failureMessage(error).contains(failure), qPrintable(reporttest::failureMessage(error)));
        return;
    }
    QVERIFY2(reports, qPrintable(reporttest::failureMessage(error)));
    QList<qint64> numbers;
    for (const FiscalDailyReportModel &report : *reports)
        numbers.append(report.reportNumber);
    QCOMPARE(numbers, reportNumbers);
    // The row without a list has no first report to ask. In the others, label "A (20%)" is found
    // as "A" and the text "2" comes back as 2.0.
    if (!reports->isEmpty())
        QCOMPARE(reports->first().vatAmountFor(QStringLiteral("A")), 2.0);
}

void TestReportCalls::fiscalMonthlyReport()
{
    const QString path = QStringLiteral("/api/FiscalReport/GetMonthlyReport");
    // Numbers arrive in both forms in this reply: `month` and `vatAmount` as JSON numbers,
    // `startReportNo` and `totalVat` as text. The checks below cover one text value, "3" read as
    // 3, and the numeric amount 20.
    m_fixture.server->reply("GET", path,
                            CannedReply::json(R"({"reportInformation":{"month":2,"year":2026,"startReportNo":"3"},
                                                  "vatCollected":[{"label":"A","vatAmount":20}],
                                                  "totals":{"totalVat":"20","referenceCurrency":"EUR"}})"));
    const auto report = run(m_fixture.repository->fetchFiscalMonthlyReport(2, 1001, 2026));
    QVERIFY(report);
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(path).first()), QStringLiteral("shopId=1001&month=2&year=2026"));
    QCOMPARE(report->month, qint64(2));
    QCOMPARE(report->firstReportNumber, std::optional<qint64>(3));
    QCOMPARE(report->vatCollectedFor(QStringLiteral("A")), 20.0);
    QCOMPARE(report->referenceCurrency, QStringLiteral("EUR"));

    // Programs the same path again, so the second call meets a 404. The body is still a JSON
    // object, which leaves the status as the reason for the failure.
    m_fixture.server->reply("GET", path, CannedReply::json(R"({"totals":{}})", 404));
    std::exception_ptr error;
    QVERIFY(!run(m_fixture.repository->fetchFiscalMonthlyReport(2, 1001, 2026), &error));
    QCOMPARE(reporttest::failureMessage(error), QStringLiteral("HTTP 404"));
}

using LegacyCall = std::function<QCoro::Task<>(ReportRepository &)>;
// Lets a `std::function` travel through a test data column. The alias returns a task without a
// value, so calls with different result types fit one column once `ignoringResult` has wrapped
// them.
Q_DECLARE_METATYPE(LegacyCall)

void TestReportCalls::legacyQueries_data()
{
    QTest::addColumn<LegacyCall>("call");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("query");
    // Rows only store the call; `legacyQueries` makes it later. The period is therefore copied
    // into the closure, which owns it for as long as the row's function object lives.
    const auto average = [](const char *period) -> LegacyCall {
        const QString chosen = QString::fromLatin1(period);
        return [chosen](ReportRepository &r) {
            return reporttest::ignoringResult(r.fetchWeightedAverageTransactionReport(chosen, 3, 2025));
        };
    };
    const auto comparison = [](const char *type) -> LegacyCall {
        const QString chosen = QString::fromLatin1(type);
        return [chosen](ReportRepository &r) { return reporttest::ignoringResult(r.fetchComparisonReport(chosen)); };
    };
    QTest::newRow("average by month") << average("Month Wise") << "WeightedAverageTransactionByMonth"
                                      << "shop_id=1001&months=3&year=2025";
    // The helper passes 3 and 2025 for every period, yet only "Month Wise" sends them. Here and in
    // the next row they must be absent from the query.
    QTest::newRow("average this month is today") << average("This Month") << "WeightedAverageTransactionByToday"
                                                 << "shop_id=1001";
    QTest::newRow("average by year is today") << average("Year Wise") << "WeightedAverageTransactionByToday"
                                              << "shop_id=1001";
    // The call takes no date, so the fixed day expected here has to come from the repository the
    // fixture sets up.
    QTest::newRow("month comparison") << comparison("Month") << "MonthWiseComparision"
                                      << "shop_id=1001&curr_date=2026-03-05";
    QTest::newRow("year comparison") << comparison("Year") << "YearWiseComparision"
                                     << "shop_id=1001";
    // Any type without an endpoint of its own falls back to the weekly one; "Day" stands for such
    // a value.
    QTest::newRow("other comparison is weekly") << comparison("Day") << "WeekWiseComparision"
                                                << "shop_id=1001";
    QTest::newRow("POS users") << LegacyCall([](ReportRepository &r) {
        return reporttest::ignoringResult(r.fetchPosUsers());
    }) << "GetPosUserName"
                               << "shop_id=1001";
    // A space and an ampersand test an id that needs encoding in a URL; the expected text shows it
    // decoded. This query names the order alone, without a shop id.
    QTest::newRow("order items") << LegacyCall([](ReportRepository &r) {
        return reporttest::ignoringResult(r.fetchOrderItemDetail(QStringLiteral("W 1&2")));
    }) << "GetOrderItemDetails"
                                 << "orderid=W 1&2";
}

void TestReportCalls::legacyQueries()
{
    QFETCH(LegacyCall, call);
    QFETCH(QString, endpoint);
    QFETCH(QString, query);
    // A null `data` must not fail any of these calls, so one reply suits every row whatever its
    // result type.
    m_fixture.server->reply("GET", kLegacy + endpoint, CannedReply::json(R"({"data":null})"));
    std::exception_ptr failure;
    QVERIFY2(reporttest::runs(call(*m_fixture.repository), &failure), qPrintable(reporttest::failureMessage(failure)));
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(kLegacy + endpoint).first()), query);
}

void TestReportCalls::legacyListShapes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("labels");   // {"<fails>"} when the call fails
    const QStringList fails{QStringLiteral("<fails>")};
    // The inner `data` is the line's label and the outer one the list; the test compares the inner
    // one.
    QTest::newRow("a list") << 200 << QByteArray(R"({"data":[{"data":"Sales","previous_week":"4"}]})")
                            << QStringList{"Sales"};
    // Here the list comes as a string holding JSON, which has to be parsed a second time to give
    // "Orders".
    QTest::newRow("a JSON text") << 200 << QByteArray(R"({"data":"[{\"data\":\"Orders\"}]"})") << QStringList{"Orders"};
    QTest::newRow("empty text") << 200 << QByteArray(R"({"data":""})") << QStringList();
    // Neither a list nor text, so it fails, although empty text in the row above reads as an empty
    // list.
    QTest::newRow("an object") << 200 << QByteArray(R"({"data":{}})") << fails;
    QTest::newRow("an element not an object") << 200 << QByteArray(R"({"data":[3]})") << fails;
    QTest::newRow("a failing status") << 500 << QByteArray(R"({"data":[]})") << fails;
}

void TestReportCalls::legacyListShapes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, labels);
    m_fixture.server->reply("GET", kLegacy + QStringLiteral("WeekWiseComparision"), CannedReply::json(body, status));
    const auto lines = run(m_fixture.repository->fetchComparisonReport(QStringLiteral("Week")));
    QStringList read;
    // Folds a failed call into the "<fails>" marker, so a single comparison tells failure apart
    // from an empty list.
    if (lines)
        for (const ComparisonModel &line : *lines)
            read.append(line.data);
    else
        read.append(QStringLiteral("<fails>"));
    QCOMPARE(read, labels);

    // The POS users come as received, from the same shapes.
    m_fixture.server->reply("GET", kLegacy + QStringLiteral("GetPosUserName"), CannedReply::json(body, status));
    const auto users = run(m_fixture.repository->fetchPosUsers());
    // Both calls must agree on success or failure for the same body, and then on the number of
    // entries.
    QCOMPARE(bool(users), bool(lines));
    if (users && lines)
        QCOMPARE(users->size(), lines->size());
}

void TestReportCalls::orderItems_data()
{
    QTest::addColumn<QByteArray>("body");
    // The number of items read, or -1 when the call fails; 0 is a successful call with an empty
    // result.
    QTest::addColumn<int>("items");
    const QByteArray data = R"("data":"[{\"item_name\":\"Tea\",\"quantity\":2,\"weight_unit\":\"0 \"}]")";
    QTest::newRow("success") << QByteArray(R"({"response_code":"1","message":"SUCCESS",)" + data + "}") << 1;
    // The code must be the text "1". As a number the reply is treated as having no items, without
    // an error, although `data` holds one.
    QTest::newRow("code as a number") << QByteArray(R"({"response_code":1,"message":"SUCCESS",)" + data + "}") << 0;
    QTest::newRow("message in another case")
        << QByteArray(R"({"response_code":"1","message":"Success",)" + data + "}") << 0;
    // An array is refused here even when empty, while the list calls in `legacyListShapes` accept
    // one.
    QTest::newRow("data not a text") << QByteArray(R"({"response_code":"1","message":"SUCCESS","data":[]})") << -1;
}

void TestReportCalls::orderItems()
{
    QFETCH(QByteArray, body);
    QFETCH(int, items);
    m_fixture.server->reply("GET", kLegacy + QStringLiteral("GetOrderItemDetails"), CannedReply::json(body));
    const auto read = run(m_fixture.repository->fetchOrderItemDetail(QStringLiteral("W1")));
    QCOMPARE(read ? int(read->size()) : -1, items);
    if (items == 1)
        QCOMPARE(QString::fromStdString(read->first().value("item_name", std::string())), QStringLiteral("Tea"));
}

void TestReportCalls::adminPassword_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << 200 << QByteArray(R"({"message":"Success","data":[{"user_id":1}]})") << true;
    // The match is case sensitive: "Success" is accepted and "SUCCESS" is not, the reverse of the
    // order items reply.
    QTest::newRow("message in capitals") << 200 << QByteArray(R"({"message":"SUCCESS"})") << false;
    QTest::newRow("refused") << 200 << QByteArray(R"({"message":"Invalid Password"})") << false;
    // Acceptance needs both the message and a good status.
    QTest::newRow("error status saying success") << 500 << QByteArray(R"({"message":"Success"})") << false;
    QTest::newRow("not JSON") << 200 << QByteArray("ok") << false;
}

void TestReportCalls::adminPassword()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    m_fixture.server->reply("POST", kLogin, CannedReply::json(body, status));
    const QString password = QStringLiteral("s3cret&Pass");
    // Has to exist before the call, or lines logged during the check would be missed.
    testsupport::LogCapture logs;
    const auto answer = run(m_fixture.repository->verifyAdminPassword(password));
    // The optional must hold a value in every row: a refusal, an error status and an unreadable
    // body all answer false instead of throwing.
    QCOMPARE(answer, std::optional<bool>(accepted));
    QVERIFY2(testsupport::LogCapture::lineWithAnyOf({password}).isEmpty(), "the password reached the log");

    const testsupport::RecordedRequest sent = m_fixture.server->requestsTo(kLogin).first();
    QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
    const Json sentBody = Json::parse(sent.body.toStdString());
    QStringList keys;
    for (auto it = sentBody.begin(); it != sentBody.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    // Compares the order of the keys as well as their names, which relies on `Json` keeping keys
    // in the order they were received.
    QCOMPARE(keys, QStringList({"user_name", "password", "device_type", "device_id", "device_token", "device_model",
                                "shop_id"}));
    QVERIFY(sentBody["user_name"] == Json("Admin"));
    QVERIFY(sentBody["password"] == Json(password.toStdString()));
    // The types count too: `device_type` is a number, whereas the shop id goes out as text.
    QVERIFY(sentBody["device_type"] == Json(0));
    QVERIFY(sentBody["shop_id"] == Json("1001"));
    QVERIFY(sentBody["device_token"].is_string());
}

void TestReportCalls::adminPasswordNeverFails()
{
    // Builds its own client instead of using the fixture's, because this case needs a base URL
    // where no server answers.
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
    ApiClient offline(settings);
    ReportRepository unreachable(offline);
    std::exception_ptr failure;
    // An optional holding false is not the same as an empty one: the call has to finish with an
    // answer even when the connection fails, and leave no exception behind.
    QCOMPARE(run(unreachable.verifyAdminPassword(QStringLiteral("x")), &failure), std::optional<bool>(false));
    QVERIFY(!failure);
}

void TestReportCalls::refund_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("refunded");
    QTest::addColumn<QString>("message");   // "<fails>" when the call fails
    QTest::newRow("refunded") << 200 << QByteArray(R"({"success":true,"message":"Refund done"})") << true
                              << "Refund done";
    // The body decides, not the status: a true `success` under a 500 is still a refund. A missing
    // message reads as empty text.
    QTest::newRow("refunded under an error status") << 500 << QByteArray(R"({"success":true})") << true << "";
    // Only the JSON value true counts, so the text "true" gives false. A null message reads as
    // empty, like a missing one.
    QTest::newRow("success as text is no refund")
        << 200 << QByteArray(R"({"success":"true","message":null})") << false << "";
    QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Error: already refunded"})") << false
                             << "Error: already refunded";
    QTest::newRow("not JSON") << 500 << QByteArray("<html>") << false << "<fails>";
}

void TestReportCalls::refund()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, refunded);
    QFETCH(QString, message);
    m_fixture.server->reply("POST", kRefund, CannedReply::json(body, status));
    std::exception_ptr failure;
    const auto answer = run(m_fixture.repository->refundRazorpayOrder(QStringLiteral("W-77")), &failure);
    // The request is checked before the outcome, so the row with an unreadable reply also proves
    // what was sent.
    const testsupport::RecordedRequest sent = m_fixture.server->requestsTo(kRefund).first();
    QCOMPARE(sentQuery(sent), QStringLiteral("action=ProcessRefund"));
    // The refund names the shop it is asked for.
    QCOMPARE(QString::fromUtf8(sent.body), QStringLiteral(R"({"tablorix_order_id":"W-77","shop_id":"1001"})"));
    if (message == QLatin1String("<fails>")) {
        QVERIFY(!answer);
        QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
        return;
    }
    QVERIFY(answer);
    QCOMPARE(answer->first, refunded);
    QCOMPARE(answer->second, message);
}

void TestReportCalls::paymentSync()
{
    const QString path = QStringLiteral("/rzp/sync_cron.php");
    // As with the refund, a JSON object is read even under a 500 status, and the caller receives
    // it as JSON.
    m_fixture.server->reply("GET", path,
                            CannedReply::json(R"({"updated_orders":[{"order_id":"9"}],"message":"1 updated"})", 500));
    const auto reply = run(m_fixture.repository->syncOrders());
    QVERIFY(reply);
    QCOMPARE(QString::fromStdString(reply->value("message", std::string())), QStringLiteral("1 updated"));
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(path).first()), QStringLiteral("shop_id=1001"));

    // Valid JSON with a good status, but an array: the sync must fail instead of handing it on.
    m_fixture.server->reply("GET", path, CannedReply::json(R"(["not an object"])"));
    std::exception_ptr failure;
    QVERIFY(!run(m_fixture.repository->syncOrders(), &failure));
    QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
}

void TestReportCalls::registeredOnceAndBuiltOnFirstUse()
{
    testsupport::serverClient();   // the client the module's repository takes
    setupReportsModule();
    QVERIFY(getIt().isRegistered<ReportRepository>());
    // Comparing addresses shows that repeated lookups give one shared repository, not a new one
    // each time.
    QCOMPARE(&getIt().get<ReportRepository>(), &getIt().get<ReportRepository>());
}

// Runs the tests under a core application, which provides an event loop without needing a display.
QTEST_GUILESS_MAIN(TestReportCalls)
#include "tst_report_calls.moc"
