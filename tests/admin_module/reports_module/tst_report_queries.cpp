// The paged report queries against a fake back end: the endpoint name and
// keys each report sends per period, the page rule, the failures a caller
// must tell apart, the two requests of the daily closing, the customer
// order search and the unpaged export fetch.
#include "report_test_support.h"

#include <QTest>

#include <functional>

using namespace reports;
using reporttest::run;
using reporttest::sentQuery;
using testsupport::CannedReply;

namespace {

using Json = jsonutil::Json;
using PeriodCall = std::function<QCoro::Task<>(ReportRepository &, QString period)>;

// The range, the day and the arguments 3 and 2025 in the calls below all name March 2025, yet each
// reaches the query by a different key, so a mix-up between them shows.
const QDate kStart(2025, 3, 1);
const QDate kEnd(2025, 3, 31);
const QDate kDay(2025, 3, 5);
// Contains spaces and an "&", so it arrives in one piece only if the value is escaped.
const QString kPosUser = QStringLiteral("Ann & Co");

// The query of page 2 with `keys` after the shop id.
QString pageQuery(const char *keys, int pageSize = 50)
{
    // 1001 is the shop id the fixture has stored. As an example, pageQuery("month=3&year=2025")
    // gives "shop_id=1001&month=3&year=2025&pageNumber=2&pageSize=50".
    QString query = QStringLiteral("shop_id=1001");
    // Empty keys add no separator, so a report without extra keys compares equal to the plain page
    // query.
    if (*keys)
        query += QLatin1Char('&') + QString::fromUtf8(keys);
    // The page number is fixed, so a call compared with this text has to ask for page 2.
    return query + QStringLiteral("&pageNumber=2&pageSize=%1").arg(pageSize);
}

// Written in decoded form, with plain spaces and colons, because sentQuery() gives the decoded
// query. A QDate goes out as midnight of that day.
const char *const kRange = "start_date=2025-03-01 00:00:00.000&end_date=2025-03-31 00:00:00.000";

// The report calls return tasks of different types. Wrapping each in a lambda that drops the
// result gives them one type, so they fit in one table column.
template<typename Call>
PeriodCall periodCall(Call call)
{
    return [call](ReportRepository &repository, QString period) {
        return reporttest::ignoringResult(call(repository, std::move(period)));
    };
}

}   // namespace

// Lets a std::function travel through QTest::addColumn and QFETCH. It has to stand at global
// scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(PeriodCall)

class TestReportQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.start()); }
    // Runs before every data row, so the count of one request in checkEndpoint() belongs to the
    // current row alone.
    void init() { m_fixture.server->clearRequests(); }

    void rangeReports_data();
    void rangeReports() { checkEndpoint(); }
    void dayReports_data();
    void dayReports() { checkEndpoint(); }
    void fixedReports_data();
    void fixedReports() { checkEndpoint(); }
    void textValuesArriveWhole();

    void pageRule_data();
    void pageRule();
    void transportFailuresKeepTheirKind();
    void shiftSalesRunFromTheStoredOpening();
    void dailyClosingAsksBothAtOnce_data();
    void dailyClosingAsksBothAtOnce();
    void dailyClosingFailsWithEitherHalf();
    void customerSearchReplies_data();
    void customerSearchReplies();
    void exportRows_data();
    void exportRows();

private:
    void checkEndpoint();

    // One server and one repository serve all the tests, so a test that changes a setting on them
    // has to put it back.
    reporttest::ReportFixture m_fixture;
};

// The common body of the three endpoint tests. QFETCH reads the row of whichever slot is running,
// so each of their tables must offer the same four columns.
void TestReportQueries::checkEndpoint()
{
    QFETCH(PeriodCall, call);
    QFETCH(QString, period);
    QFETCH(QString, endpoint);
    QFETCH(QString, query);
    const QString path = QStringLiteral("/api/SalesReports/") + endpoint;
    // An empty list as text is a valid empty page, so the call succeeds and the test can look at
    // the request alone.
    m_fixture.server->reply("GET", path, CannedReply::json(R"({"data":"[]"})"));
    std::exception_ptr failure;
    // An exception is caught into "failure", so the next line can report its message instead of
    // ending the test without one.
    reporttest::runs(call(*m_fixture.repository, period), &failure);
    QVERIFY2(!failure, qPrintable(reporttest::failureMessage(failure)));
    const QList<testsupport::RecordedRequest> sent = m_fixture.server->requestsTo(path);
    // The reply was set for this path only, so finding one request here confirms the endpoint
    // name, and also that the call was not repeated.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sentQuery(sent.first()), query);
}

void TestReportQueries::rangeReports_data()
{
    QTest::addColumn<PeriodCall>("call");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("query");
    // These reports share one signature, so a member pointer is enough to build each call. Every
    // call passes both dates, month 3, year 2025 and page 2; the period alone decides which of
    // them reach the query.
    const auto rangeCall = [](auto fetch) {
        return periodCall([fetch](ReportRepository &r, QString period) {
            return (r.*fetch)(std::move(period), kStart, kEnd, 3, 2025, 2);
        });
    };
    const PeriodCall total = rangeCall(&ReportRepository::fetchTotalSalesReport);
    const PeriodCall discount = rangeCall(&ReportRepository::fetchDiscountOrderReport);
    const PeriodCall voids = rangeCall(&ReportRepository::fetchVoidOrderReport);
    const PeriodCall refunds = rangeCall(&ReportRepository::fetchRefundDetailsReport);
    const PeriodCall ingredients = rangeCall(&ReportRepository::fetchSalesByIngredientsReport);
    const PeriodCall expenses = rangeCall(&ReportRepository::fetchExpenseTransReport);
    const PeriodCall taxes = rangeCall(&ReportRepository::fetchTaxSummaryReport);
    const PeriodCall payout = rangeCall(&ReportRepository::fetchRazorpayPayoutReport);
    // Only the payout report is tried without dates, so it gets its own call with both left out.
    const PeriodCall payoutNoDates = periodCall([](ReportRepository &r, QString period) {
        return r.fetchRazorpayPayoutReport(std::move(period), std::nullopt, std::nullopt, 3, 2025, 2);
    });
    // Takes the user name as an extra last argument, so it does not fit rangeCall.
    const PeriodCall posUser = periodCall([](ReportRepository &r, QString period) {
        return r.fetchSalesByPosUser(std::move(period), kStart, kEnd, 3, 2025, 2, kPosUser);
    });
    // Puts one line per case into the table, in the column order given above; the expected query
    // comes ready made from pageQuery().
    const auto row = [](const char *name, const PeriodCall &call, const char *period, const char *endpoint,
                        const QString &query) {
        QTest::newRow(name) << call << QString::fromLatin1(period) << QString::fromLatin1(endpoint) << query;
    };
    row("total: today", total, "Today", "TotalSalesByToday", pageQuery(""));
    // The weekly total asks for cash payments, while the weekly discount and void reports send the
    // same key with an empty value. The key must be there in both cases.
    row("total: week pays cash", total, "This Week", "TotalSalesByWeek", pageQuery("paymentMethod=cash"));
    row("total: month", total, "Month Wise", "TotalSalesByMonth", pageQuery("month=3&year=2025"));
    row("total: this month", total, "This Month", "TotalSalesByMonth", pageQuery("month=3&year=2025"));
    row("total: this year", total, "This Year", "TotalSalesByYear", pageQuery("year=2025"));
    row("total: custom", total, "Custom", "TotalSalesByDateWise", pageQuery(kRange));
    // A period the report does not list falls back to today, so the dates, month and year passed
    // in are left out of the query.
    row("total: day wise is today", total, "Day Wise", "TotalSalesByToday", pageQuery(""));
    row("discount: week", discount, "This Week", "DiscountOrdersByWeek", pageQuery("paymentMethod="));
    // The key names differ between reports: here "months" goes with "year", and the yearly query
    // uses "years", where the total report has "month" and "year". The server reads these names,
    // so they must not be made alike.
    row("discount: month", discount, "Month Wise", "DiscountOrdersByMonth", pageQuery("months=3&year=2025"));
    // Unlike the total report, this one does not treat "This Month" as a month and falls back to
    // today.
    row("discount: this month is today", discount, "This Month", "DiscountOrdersByToday", pageQuery(""));
    row("discount: year", discount, "Year Wise", "DiscountOrdersByYear", pageQuery("years=2025"));
    row("discount: custom", discount, "Custom", "DiscountOrdersByDateWise", pageQuery(kRange));
    row("void: week", voids, "This Week", "VoidOrdersByWeek", pageQuery("paymentMethod="));
    row("void: year", voids, "Year Wise", "VoidOrdersByYear", pageQuery("years=2025"));
    row("refunds: today", refunds, "Today", "RefundHistoryOfToday", pageQuery(""));
    row("refunds: week", refunds, "This Week", "RefundHistoryOfWeek", pageQuery(""));
    // Refunds share "months" with the discount report, although their weekly query has no payment
    // method at all.
    row("refunds: month", refunds, "Month Wise", "RefundHistoryByMonth", pageQuery("months=3&year=2025"));
    row("ingredients: month", ingredients, "Month Wise", "TotalSalesOfIngredientsByMonth",
        pageQuery("month=3&year=2025"));
    row("ingredients: custom", ingredients, "Custom", "TotalSalesOfIngredientsByDateWise", pageQuery(kRange));
    row("expenses: month", expenses, "Month Wise", "GetAllExpenseTransmonthly", pageQuery("month=3&year=2025"));
    // The same two dates as kRange, but under "from" and "to".
    row("expenses: custom", expenses, "Custom", "GetAllExpenseTransDateWise",
        pageQuery("from=2025-03-01 00:00:00.000&to=2025-03-31 00:00:00.000"));
    row("taxes: week", taxes, "This Week", "TotalSalesTaxWeekly", pageQuery(""));
    row("taxes: year", taxes, "Year Wise", "TotalSalesTaxYearly", pageQuery("year=2025"));
    row("payout: this month", payout, "This Month", "RazorpayOrdersByMonth", pageQuery("month=3&year=2025"));
    // The payout endpoint gets bare days, without the midnight time the other ranges carry.
    row("payout: custom in days", payout, "Custom", "RazorpayOrdersByDateWise",
        pageQuery("start_date=2025-03-01&end_date=2025-03-31"));
    // Missing dates leave the keys in place with empty values; the request is still sent.
    row("payout: custom without dates", payoutNoDates, "Custom", "RazorpayOrdersByDateWise",
        pageQuery("start_date=&end_date="));
    row("POS user: today", posUser, "Today", "SalesByPosUserByToday", pageQuery("pos_user_name=Ann & Co"));
    // The user name follows the period's own keys. In this decoded text its "&" looks like a
    // separator; textValuesArriveWhole checks that the value arrives in one piece.
    row("POS user: month", posUser, "Month Wise", "SalesByPosUserByMonth",
        pageQuery("month=3&year=2025&pos_user_name=Ann & Co"));
    row("POS user: custom", posUser, "Custom", "SalesByPosUserByDateWise",
        pageQuery("start_date=2025-03-01 00:00:00.000&end_date=2025-03-31 00:00:00.000&pos_user_name=Ann & Co"));
}

void TestReportQueries::dayReports_data()
{
    QTest::addColumn<PeriodCall>("call");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("query");
    // Like rangeCall, but for reports that take a single day, kDay, in place of a start and an
    // end.
    const auto dayCall = [](auto fetch) {
        return periodCall(
            [fetch](ReportRepository &r, QString period) { return (r.*fetch)(std::move(period), kDay, 3, 2025, 2); });
    };
    const PeriodCall items = dayCall(&ReportRepository::fetchSalesByItemsReport);
    const PeriodCall sizes = dayCall(&ReportRepository::fetchSalesByVariantsReport);
    const PeriodCall categories = dayCall(&ReportRepository::fetchSalesByCategoryReport);
    const PeriodCall topSelling = dayCall(&ReportRepository::fetchSalesByTopSellingReport);
    const PeriodCall sessions = dayCall(&ReportRepository::fetchSalesBySessionReport);
    const auto row = [](const char *name, const PeriodCall &call, const char *period, const char *endpoint,
                        const QString &query) {
        QTest::newRow(name) << call << QString::fromLatin1(period) << QString::fromLatin1(endpoint) << query;
    };
    // The same day goes out under four keys in this table: find_date, date, search_date and
    // finds_date, depending on the report.
    row("items: day", items, "Day Wise", "SalesByItemsByDayWise", pageQuery("find_date=2025-03-05 00:00:00.000"));
    row("items: week", items, "This Week", "SalesByItemsByWeek", pageQuery(""));
    // These reports have no date range, so "Custom" falls back to today, and so does "This Month"
    // in the next row.
    row("items: custom is today", items, "Custom", "SalesByItemsByToday", pageQuery(""));
    row("items: this month is today", items, "This Month", "SalesByItemsByToday", pageQuery(""));
    // The sizes report sends the bare day, while the others add the midnight time.
    row("sizes: day in days", sizes, "Day Wise", "SalesByItemSizeDateWise", pageQuery("date=2025-03-05"));
    row("sizes: month", sizes, "Month Wise", "SalesByItemSizeMonthly", pageQuery("month=3&year=2025"));
    row("sizes: year", sizes, "Year Wise", "SalesByItemSizeYearly", pageQuery("year=2025"));
    row("categories: day", categories, "Day Wise", "SalesByCategoryByDaywise",
        pageQuery("search_date=2025-03-05 00:00:00.000"));
    // The endpoint names mix their capitals, as in "Byyear" here and "Daywise" above. They are
    // compared exactly, so they must stay as they are.
    row("categories: year", categories, "Year Wise", "SalesByCategoryByyear", pageQuery("year=2025"));
    row("top selling: day", topSelling, "Day Wise", "TopSellingItemsByDaywise",
        pageQuery("finds_date=2025-03-05 00:00:00.000"));
    row("top selling: today", topSelling, "Today", "TopSellingItemsByToday", pageQuery(""));
    row("sessions: day", sessions, "Day Wise", "SalesByTradingSessionByDayWise",
        pageQuery("find_date=2025-03-05 00:00:00.000"));
    row("sessions: month", sessions, "Month Wise", "SalesByTradingSessionByMonth", pageQuery("month=3&year=2025"));
}

void TestReportQueries::fixedReports_data()
{
    QTest::addColumn<PeriodCall>("call");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("query");
    // Takes only the period and the page, so the yearly comparison has no year in its query.
    const PeriodCall comparison = periodCall(
        [](ReportRepository &r, QString period) { return r.fetchComparisonByProductReport(std::move(period), 2); });
    // Passes month 3, year 2025, page 2 and the search text "98"; the weekly query uses only the
    // last two.
    const PeriodCall search = periodCall([](ReportRepository &r, QString period) {
        return r.fetchSearchCustomerReport(std::move(period), 3, 2025, 2, QStringLiteral("98"));
    });
    const auto row = [](const char *name, const PeriodCall &call, const char *period, const char *endpoint,
                        const QString &query) {
        QTest::newRow(name) << call << QString::fromLatin1(period) << QString::fromLatin1(endpoint) << query;
    };
    row("comparison: week", comparison, "This Week", "ProductWiseComparisionByWeek", pageQuery(""));
    row("comparison: year", comparison, "Year Wise", "ProductWiseComparisionByYear", pageQuery(""));
    row("comparison: custom is today", comparison, "Custom", "ProductWiseComparisionByToday", pageQuery(""));
    // The customer, reservation and end-day reports have no period. Their calls ignore the
    // argument, and the column is left empty.
    row("customers", periodCall([](ReportRepository &r, QString) { return r.fetchCustomerListReport(2); }), "",
        "Get_CRM_Report", pageQuery(""));
    row("customers by revenue",
        periodCall([](ReportRepository &r, QString) { return r.fetchCustomerListByRevenueReport(2); }), "",
        "CRM_Report_By_Orders", pageQuery(""));
    row("reservations", periodCall([](ReportRepository &r, QString) { return r.fetchReservationReport(2); }), "",
        "GetReservationList_withAllstatus", pageQuery(""));
    row("end day", periodCall([](ReportRepository &r, QString) { return r.fetchPosEndDay(2, kPosUser, kDay); }), "",
        "PosEndDayReport", pageQuery("posUser=Ann & Co&open_date=2025-03-05 00:00:00.000"));
    // An empty user and a missing date are sent as empty values and not left out.
    row("end day without user or date",
        periodCall([](ReportRepository &r, QString) { return r.fetchPosEndDay(2, QString(), std::nullopt); }), "",
        "PosEndDayReport", pageQuery("posUser=&open_date="));
    // The customer search asks for pages of 10 rows, where the other reports ask for 50, hence the
    // second argument.
    row("search: week", search, "This Week", "CustomerOrdersWeekly", pageQuery("search=98", 10));
    row("search: this month", search, "This Month", "CustomerOrdersMonthly",
        pageQuery("search=98&month=3&year=2025", 10));
    // Only the weekly and monthly searches have endpoints of their own here; a year is searched
    // through the daily one, without the year in the query.
    row("search: year is daily", search, "Year Wise", "CustomerOrdersDaily", pageQuery("search=98", 10));
}

// Compares single values and not the whole decoded query, in which a "&" inside a value could not
// be told from a separator.
void TestReportQueries::textValuesArriveWhole()
{
    // Each special character would do its own damage if sent raw: "&" ends the value, "#" starts
    // the fragment, "+" may be read as a space, and "%41" would turn into "A".
    const QString typed = QStringLiteral("a&b #c+d=e%41");
    const QString searchPath = QStringLiteral("/api/SalesReports/CustomerOrdersDaily");
    const QString userPath = QStringLiteral("/api/SalesReports/SalesByPosUserByToday");
    // The two calls expect different reply shapes: the search reads "orders" from an object, the
    // paged report accepts an empty list as text.
    m_fixture.server->reply("GET", searchPath, CannedReply::json(R"({"data":{"orders":[]}})"));
    m_fixture.server->reply("GET", userPath, CannedReply::json(R"({"data":"[]"})"));
    QVERIFY(run(m_fixture.repository->fetchSearchCustomerReport(QStringLiteral("Today"), 1, 2026, 1, typed)));
    QVERIFY(run(m_fixture.repository->fetchSalesByPosUser(QStringLiteral("Today"), {}, {}, 1, 2026, 1, typed)));
    QCOMPARE(m_fixture.server->requestsTo(searchPath)
                 .first()
                 .query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded),
             typed);
    QCOMPARE(m_fixture.server->requestsTo(userPath).first().query.queryItemValue(QStringLiteral("pos_user_name"),
                                                                                 QUrl::FullyDecoded),
             typed);
}

// Fixes which replies count as a page. The numbers in rows with "fails" set are only placeholders,
// because pageRule() returns before comparing them.
void TestReportQueries::pageRule_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("currentPage");
    QTest::addColumn<int>("totalPages");
    // An empty list or an empty text in "data" means no rows on page 1. A reply with no "data" at
    // all also succeeds, but with page 0.
    QTest::newRow("empty list text") << 200 << QByteArray(R"({"data":"[]"})") << false << 0 << 1 << 0;
    QTest::newRow("empty text") << 200 << QByteArray(R"({"data":""})") << false << 0 << 1 << 0;
    QTest::newRow("no data") << 200 << QByteArray(R"({"message":"ok"})") << false << 0 << 0 << 0;
    // Numbers may come as text: "TotalPages" is "3" and "total_amount" is "5", and both are read
    // as numbers. The empty second row is valid too, so two rows are expected.
    QTest::newRow("a page") << 200 << QByteArray(R"({"data":{"Items":[{"order_id":"A","total_amount":"5"},{}],
                                          "TotalPages":"3","CurrentPage":2,"TotalRecords":120}})")
                            << false << 2 << 2 << 3;
    // The text "[]" is accepted, but a real list is not, since a page has to be an object with
    // "Items".
    QTest::newRow("data as a real list") << 200 << QByteArray(R"({"data":[]})") << true << 0 << 0 << 0;
    QTest::newRow("body a list") << 200 << QByteArray(R"([])") << true << 0 << 0 << 0;
    QTest::newRow("body not JSON") << 200 << QByteArray("<html>") << true << 0 << 0 << 0;
    // One bad row fails the whole page; rows are not skipped, unlike in the customer search below.
    QTest::newRow("a row not an object") << 200 << QByteArray(R"({"data":{"Items":[1]}})") << true << 0 << 0 << 0;
    QTest::newRow("a row of the wrong kinds")
        << 200 << QByteArray(R"({"data":{"Items":[{"trans_date":{"Year":"x"}}]}})") << true << 0 << 0 << 0;
    // The HTTP status alone does not decide. A 500 without "data" fails, while a 500 that carries
    // a usable page, as in the last row, is read like any other page.
    QTest::newRow("error status without data")
        << 500 << QByteArray(R"({"message":"Internal error"})") << true << 0 << 0 << 0;
    QTest::newRow("not found without a body") << 404 << QByteArray() << true << 0 << 0 << 0;
    QTest::newRow("error status with a page")
        << 500 << QByteArray(R"({"data":{"Items":[{}],"CurrentPage":1}})") << false << 1 << 1 << 0;
}

void TestReportQueries::pageRule()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, fails);
    QFETCH(int, rows);
    QFETCH(int, currentPage);
    QFETCH(int, totalPages);
    m_fixture.server->reply("GET", QStringLiteral("/api/SalesReports/TotalSalesByToday"),
                            CannedReply::json(body, status));
    std::exception_ptr failure;
    const auto page =
        run(m_fixture.repository->fetchTotalSalesReport(QStringLiteral("Today"), {}, {}, 1, 2026, 1), &failure);
    QCOMPARE(bool(failure), fails);
    // A failed call leaves no page, so the function has to return before the lines below
    // dereference it.
    if (fails) {
        // Told from a lost connection and a time-out.
        QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
        return;
    }
    QCOMPARE(page->items.size(), rows);
    QCOMPARE(page->currentPage, currentPage);
    QCOMPARE(page->totalPages, totalPages);
    // Only the row "a page" has two items, so the amount and the record count are checked for that
    // reply alone.
    if (rows == 2) {
        QCOMPARE(page->items.first().totalAmount, 5.0);
        QCOMPARE(page->totalRecords, 120);
    }
}

// A caller must be able to tell a lost connection, a time-out and a bad reply apart. The first two
// are made here; the third is covered by pageRule().
void TestReportQueries::transportFailuresKeepTheirKind()
{
    // Settings, client and repository are each built on the one before and go in the reverse order
    // at the end. They are local, so the shared fixture keeps its working address.
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
    ApiClient offline(settings);
    ReportRepository unreachable(offline);
    std::exception_ptr failure;
    QVERIFY(!run(unreachable.fetchCustomerListReport(1), &failure));
    QCOMPARE(outcomeOf(failure), OperationOutcome::NoConnection);

    // The server takes the request but never answers, so the call can end only through its time
    // limit.
    CannedReply silent;
    silent.never = true;
    m_fixture.server->reply("GET", QStringLiteral("/api/SalesReports/CRM_Report_By_Orders"), silent);
    // Cuts the wait to 200 ms so the test stays quick.
    m_fixture.repository->setTimeout(std::chrono::milliseconds(200));
    // Cleared so that the second outcome cannot be read from the first call's exception.
    failure = nullptr;
    QVERIFY(!run(m_fixture.repository->fetchCustomerListByRevenueReport(1), &failure));
    // The repository is shared with the later tests, which would otherwise run with the 200 ms
    // limit.
    m_fixture.repository->setTimeout(std::chrono::seconds(30));
    QCOMPARE(outcomeOf(failure), OperationOutcome::TimedOut);
}

// The shift report asks for the sales from the stored opening time up to now.
void TestReportQueries::shiftSalesRunFromTheStoredOpening()
{
    const QString path = QStringLiteral("/api/SalesReports/TotalSalesByDateWise");
    m_fixture.server->reply("GET", path,
                            CannedReply::json(R"({"data":{"Items":[{"order_id":"A1","total_amount":"7.5"}]}})"));
    // Stored without leading zeros on purpose of the check below: the time 9:5:7 has to be sent as
    // 09:05:07, while the date 2026-3-5 goes out as stored.
    QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDate(QStringLiteral("2026-3-5 9:5:7"))));
    const auto page = run(m_fixture.repository->fetchTodaySalesReport(2));
    QVERIFY(page);
    QCOMPARE(page->items.first().orderId, QStringLiteral("A1"));
    // The end of the range is compared with a fixed time, so this relies on the fixture holding
    // the repository's clock at 18:30:15 on 5 March 2026.
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(path).first()),
             pageQuery("start_date=2026-3-5 09:05:07&end_date=2026-03-05 18:30:15"));

    // No opening time, a text that is no date, and a date with month 13. In each case there is no
    // start for the range, so the call must fail.
    for (const char *stored : {"", "yesterday", "2026-13-5 9:5:7"}) {
        m_fixture.server->clearRequests();
        QVERIFY(QCoro::waitFor(AppPref::setOpenBalanceDate(QString::fromLatin1(stored))));
        std::exception_ptr failure;
        QVERIFY2(!run(m_fixture.repository->fetchTodaySalesReport(1), &failure), stored);
        QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
        // The stored text is checked before anything is sent; a request without a start could
        // return sales from other shifts.
        QVERIFY2(m_fixture.server->requests().isEmpty(), "no request without an opening time");
    }
}

// The closing report needs an orders page and a payments page. Both endpoints get the same query,
// so one column is enough for the two.
void TestReportQueries::dailyClosingAsksBothAtOnce_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("orders");
    QTest::addColumn<QString>("payments");
    QTest::addColumn<QString>("query");
    // The payments endpoint is written "Dailyclosing", with a small c, unlike the orders endpoint.
    // The paths are compared as written.
    QTest::newRow("day") << "Day Wise"
                         << "DailyClosingReport"
                         << "DailyclosingReportByPayment" << pageQuery("find_date=2025-03-05 00:00:00.000");
    // The closing has no weekly form, so "This Week" gives the same endpoints and the same day,
    // kDay, as "Day Wise".
    QTest::newRow("unlisted is the day") << "This Week"
                                         << "DailyClosingReport"
                                         << "DailyclosingReportByPayment"
                                         << pageQuery("find_date=2025-03-05 00:00:00.000");
    QTest::newRow("month") << "Month Wise"
                           << "DailyClosingReportByMonth"
                           << "DailyclosingReportByPaymentMonth" << pageQuery("month=3&year=2025");
    QTest::newRow("custom") << "Custom"
                            << "DailyClosingReportByDate"
                            << "DailyclosingReportByPaymentDate" << pageQuery(kRange);
}

void TestReportQueries::dailyClosingAsksBothAtOnce()
{
    QFETCH(QString, period);
    QFETCH(QString, orders);
    QFETCH(QString, payments);
    QFETCH(QString, query);
    const QString ordersPath = QStringLiteral("/api/SalesReports/") + orders;
    const QString paymentsPath = QStringLiteral("/api/SalesReports/") + payments;
    // Both replies are held: the call must have sent both before either answers.
    CannedReply orderPage = CannedReply::json(
        R"({"data":{"Items":[{"delivery_method_name":"Dine In","total_orders":"3","total_amount":30}],"CurrentPage":2}})");
    // A held reply is kept back by the server until releaseHeld() is called.
    orderPage.held = true;
    CannedReply paymentPage =
        CannedReply::json(R"({"data":{"Items":[{"payment_method":"cash","tota_amount_by_payment":"30"}]}})");
    paymentPage.held = true;
    m_fixture.server->reply("GET", ordersPath, orderPage);
    m_fixture.server->reply("GET", paymentsPath, paymentPage);
    // The task starts when it is called, so the requests go out while QTRY_COMPARE below runs the
    // event loop.
    auto closing = m_fixture.repository->fetchDailyClosingReport(period, kDay, kStart, kEnd, 3, 2025, 2);
    // If the second request waited for the first reply, the count would stay at 1 and this line
    // would time out.
    QTRY_COMPARE(m_fixture.server->heldCount(), 2);
    m_fixture.server->releaseHeld();
    const auto pages = run(std::move(closing));
    QVERIFY(pages);
    // The count arrives as the text "3" and is read as a number, like the payment amount "30"
    // below.
    QCOMPARE(pages->first.items.first().totalOrders, qint64(3));
    QCOMPARE(pages->first.currentPage, 2);
    // The amount is read from the key "tota_amount_by_payment", spelled exactly so in the reply
    // above.
    QCOMPARE(pages->second.items.first().amount, 30.0);
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(ordersPath).first()), query);
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(paymentsPath).first()), query);
}

// The orders half is a valid empty page, and the payments half has a 7 where a row object belongs.
// The call fails as a whole and does not hand back the good half.
void TestReportQueries::dailyClosingFailsWithEitherHalf()
{
    m_fixture.server->reply("GET", QStringLiteral("/api/SalesReports/DailyClosingReport"),
                            CannedReply::json(R"({"data":"[]"})"));
    m_fixture.server->reply("GET", QStringLiteral("/api/SalesReports/DailyclosingReportByPayment"),
                            CannedReply::json(R"({"data":{"Items":[7]}})"));
    std::exception_ptr failure;
    QVERIFY(!run(m_fixture.repository->fetchDailyClosingReport(QStringLiteral("Day Wise"), kDay, {}, {}, 1, 2026, 1),
                 &failure));
    QCOMPARE(outcomeOf(failure), OperationOutcome::Failed);
}

// The marker "<fails>" keeps a failed call apart from a successful one that found nothing, which
// gives an empty list.
void TestReportQueries::customerSearchReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("orderIds");   // {"<fails>"} when the call fails
    const QStringList fails{QStringLiteral("<fails>")};
    // The 7 is skipped, although a paged report would fail on it, and the numeric id 2 is read as
    // the text "2".
    QTest::newRow("orders of an object") << 200
                                         << QByteArray(R"({"data":{"orders":[{"order_id":"1"},7,{"order_id":2}]}})")
                                         << QStringList{"1", "2"};
    // "data" may also be a text holding JSON, which is then parsed a second time.
    QTest::newRow("orders of a JSON text")
        << 200 << QByteArray(R"({"data":"{\"orders\":[{\"order_id\":\"9\"}]}"})") << QStringList{"9"};
    // Data that is neither an object nor a text counts as no orders. Missing "orders" do as well,
    // but "orders" of the wrong kind is a failure.
    QTest::newRow("data a number") << 200 << QByteArray(R"({"data":5})") << QStringList();
    QTest::newRow("no orders") << 200 << QByteArray(R"({"data":{}})") << QStringList();
    QTest::newRow("orders not a list") << 200 << QByteArray(R"({"data":{"orders":{}}})") << fails;
    QTest::newRow("data text not JSON") << 200 << QByteArray(R"({"data":"{orders"})") << fails;
    QTest::newRow("error status without data") << 502 << QByteArray(R"({"message":"Bad gateway"})") << fails;
}

void TestReportQueries::customerSearchReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, orderIds);
    m_fixture.server->reply("GET", QStringLiteral("/api/SalesReports/CustomerOrdersDaily"),
                            CannedReply::json(body, status));
    std::exception_ptr failure;
    const auto orders =
        run(m_fixture.repository->fetchSearchCustomerReport(QStringLiteral("Today"), 1, 2026, 1, QStringLiteral("98")),
            &failure);
    // Turns either outcome into a list of texts, so one comparison covers ids, their order and
    // failure.
    QStringList ids;
    if (orders)
        for (const CustomerOrderModel &order : *orders)
            ids.append(order.orderId);
    else
        ids.append(QStringLiteral("<fails>"));
    QCOMPARE(ids, orderIds);
}

// The export fetch accepts both shapes the server may send, a plain list or a page with "Items",
// where the paged reports reject a plain list.
void TestReportQueries::exportRows_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("orderIds");   // {"<fails>"} when the call fails
    const QStringList fails{QStringLiteral("<fails>")};
    QTest::newRow("a list") << 200 << QByteArray(R"({"data":[{"order_id":"1"},{"order_id":"2"}]})")
                            << QStringList{"1", "2"};
    QTest::newRow("a page") << 200 << QByteArray(R"({"data":{"Items":[{"order_id":"3"}],"TotalPages":1}})")
                            << QStringList{"3"};
    QTest::newRow("empty list text") << 200 << QByteArray(R"({"data":"[]"})") << QStringList();
    QTest::newRow("no data") << 200 << QByteArray(R"({})") << QStringList();
    // A number in "data" gives no rows, but a list with a number in it fails, because there a row
    // exists and cannot be read.
    QTest::newRow("data a number") << 200 << QByteArray(R"({"data":4})") << QStringList();
    QTest::newRow("a row not an object") << 200 << QByteArray(R"({"data":[1]})") << fails;
    QTest::newRow("a row of the wrong kinds") << 200 << QByteArray(R"({"data":[{"trans_date":{"Day":"x"}}]})") << fails;
    QTest::newRow("error status without data") << 500 << QByteArray(R"({"message":"boom"})") << fails;
}

void TestReportQueries::exportRows()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, orderIds);
    const QString path = QStringLiteral("/api/SalesReportsWithoutPagination/GetCustomerDailyOrders");
    m_fixture.server->reply("GET", path, CannedReply::json(body, status));
    std::exception_ptr failure;
    // The caller passes the endpoint with its query already escaped, along with the function that
    // reads one row.
    const auto rows = run(
        m_fixture.repository->fetchReportWithoutPagination<TotalSalesModel>(
            QStringLiteral("/GetCustomerDailyOrders?shop_id=1001&search=a%26b%20c%2Bd"), &TotalSalesModel::fromJson),
        &failure);
    QStringList ids;
    if (rows)
        for (const TotalSalesModel &row : *rows)
            ids.append(row.orderId);
    else
        ids.append(QStringLiteral("<fails>"));
    QCOMPARE(ids, orderIds);
    // Each escape must be undone exactly once: %26 gives "&", %20 a space and %2B a "+". Escaping
    // the ready query again would turn "%26" into "%2526", and the text here would then show
    // "%26".
    QCOMPARE(sentQuery(m_fixture.server->requestsTo(path).first()), QStringLiteral("shop_id=1001&search=a&b c+d"));
}

// These tests open no window, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestReportQueries)
#include "tst_report_queries.moc"
