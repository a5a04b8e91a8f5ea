// The sales dashboard's records, its two queries against canned replies, the
// state holder's period choice and overlapping requests, and the chart's
// axis and quantity texts.
#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/dashboard/model/dashboard_models.h"
#include "admin_module/dashboard/repository/dashboard_repository.h"
#include "admin_module/dashboard/view/dashboard_format.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "support/api_at.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"

#include <nlohmann/json.hpp>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPromise>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace dashboard;

// Lets Qt Test carry a whole canned reply in a data column. It has to stand at global scope and
// before the first addColumn() that names the type.
Q_DECLARE_METATYPE(testsupport::CannedReply)

namespace {

using json = nlohmann::ordered_json;

// Overview replies given when the test says, per period.
class HeldRepository : public DashboardRepository {
public:
    // The client is passed on to the base class, whose summary request stays as it is. Only the
    // overview request is replaced.
    explicit HeldRepository(ApiClient &client) : DashboardRepository(client) {}

    // Notes the period, files a promise under it and suspends until answer() fulfils that promise.
    // This lets a test keep several requests open and finish them in an order of its choosing. The
    // filter is taken by value, so it stays valid while the coroutine is suspended.
    QCoro::Task<QList<OrderOverviewItemModel>> fetchOrderOverview(QString filter) override
    {
        asked << filter;
        // Shared between this coroutine and the map, so that answer() can remove the map entry
        // while the request is still waiting. A QPromise itself can only be moved.
        auto promise = std::make_shared<QPromise<QList<OrderOverviewItemModel>>>();
        promise->start();
        // One open request per period: asking again for the same period replaces the entry, and
        // the earlier request could then no longer be answered.
        m_pending[filter] = promise;
        const QList<OrderOverviewItemModel> points = co_await promise->future();
        co_return points;
    }

    // The period must have an open request. For one never asked for, or already answered, at()
    // throws std::out_of_range.
    void answer(const QString &filter, double sales)
    {
        // This copy keeps the promise alive after its entry is erased in the next line.
        const auto promise = m_pending.at(filter);
        m_pending.erase(filter);
        // The reply is a list with a single point. Its sales figure is the mark by which a test
        // recognises which reply the provider kept.
        promise->addResult(QList<OrderOverviewItemModel>{{QString(), filter, 1, sales}});
        // The waiting coroutine resumes through the event loop, so a test has to wait before it
        // looks at the provider.
        promise->finish();
    }

    // The periods in the order they were requested, noted before the request suspends.
    QStringList asked;

private:
    // Open requests by period. An entry lives from the request to its answer.
    std::map<QString, std::shared_ptr<QPromise<QList<OrderOverviewItemModel>>>> m_pending;
};

}   // namespace

// Each test builds its own client, repository and, where needed, server and provider, each
// declared after what it is built on so that it is destroyed first. The stored preferences are the
// only state that passes from one test to the next.
class TestDashboardData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void records_data();
    void records();
    void overviewReplies_data();
    void overviewReplies();
    void summaryReplies_data();
    void summaryReplies();
    void queryCarriesShopAndPeriod();
    void periodChoice();
    void onlyTheChosenPeriodsReplyShows();

    void axisLabels_data();
    void axisLabels();
    void quantities_data();
    void quantities();

private:
    QTemporaryDir m_dir;
};

void TestDashboardData::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before init() so that the shop id written by these tests goes to a file in the temporary
    // folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// Each row feeds one JSON text to the overview point and one to the summary. When `fails` is set,
// both must throw and the remaining columns are only fillers.
void TestDashboardData::records_data()
{
    QTest::addColumn<QByteArray>("point");
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("dayName");
    QTest::addColumn<double>("sales");
    QTest::addColumn<int>("orders");
    QTest::addColumn<double>("discount");

    // A count that arrives as 3.7 is cut to 3, not rounded to 4.
    QTest::newRow("numbers") << QByteArray(R"({"dayName":"Mon","totalSales":12.5,"totalOrders":2})")
                             << QByteArray(R"({"totalOrders":3.7,"totalDiscountAmount":1.25})") << false << "Mon"
                             << 12.5 << 3 << 1.25;
    // A missing key and a null value both read as the type's zero: an empty name, 0 or 0.0.
    QTest::newRow("absent and null") << QByteArray(R"({"totalSales":null})") << QByteArray("{}") << false << "" << 0.0
                                     << 0 << 0.0;
    // A number sent as text is refused, not converted, even though "12.5" could be read as one.
    QTest::newRow("a number as text") << QByteArray(R"({"dayName":"Mon","totalSales":"12.5"})")
                                      << QByteArray(R"({"totalOrders":"3"})") << true << "" << 0.0 << 0 << 0.0;
    QTest::newRow("no object") << QByteArray("[]") << QByteArray("7") << true << "" << 0.0 << 0 << 0.0;
}

void TestDashboardData::records()
{
    QFETCH(QByteArray, point);
    QFETCH(QByteArray, summary);
    QFETCH(bool, fails);
    QFETCH(QString, dayName);
    QFETCH(double, sales);
    QFETCH(int, orders);
    QFETCH(double, discount);
    if (fails) {
        // All texts in the table are valid JSON, so parse() succeeds and the exception has to come
        // from fromJson().
        QVERIFY_THROWS_EXCEPTION(std::exception, OrderOverviewItemModel::fromJson(json::parse(point.toStdString())));
        QVERIFY_THROWS_EXCEPTION(std::exception, OrderSummaryModel::fromJson(json::parse(summary.toStdString())));
        return;
    }
    const OrderOverviewItemModel item = OrderOverviewItemModel::fromJson(json::parse(point.toStdString()));
    QCOMPARE(item.dayName, dayName);
    QCOMPARE(item.totalSales, sales);
    const OrderSummaryModel read = OrderSummaryModel::fromJson(json::parse(summary.toStdString()));
    QCOMPARE(read.totalOrders, orders);
    QCOMPARE(read.totalDiscountAmount, discount);
}

// `points` is the length of the list returned. `logLine` is the text the log must contain, and an
// empty one means the request must leave no line about the overview at all.
void TestDashboardData::overviewReplies_data()
{
    QTest::addColumn<testsupport::CannedReply>("reply");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("logLine");

    // A day without sales is still a point, so the list has two.
    QTest::newRow("two points") << testsupport::CannedReply::json(
        R"({"salesOverview":[{"dayName":"Mon","totalSales":5},{"dayName":"Tue","totalSales":0}]})")
                                << 2 << QString();
    // A null list and a missing one count as no sales, not as errors: no points and nothing
    // logged.
    QTest::newRow("null list") << testsupport::CannedReply::json(R"({"salesOverview":null})") << 0 << QString();
    QTest::newRow("no list") << testsupport::CannedReply::json(R"({"summary":{}})") << 0 << QString();
    // One unreadable point discards the whole reply. The good Monday is not kept, so the list has
    // 0 points and not 1.
    QTest::newRow("a sum as text") << testsupport::CannedReply::json(
        R"({"salesOverview":[{"dayName":"Mon","totalSales":5},{"dayName":"Tue","totalSales":"7"}]})")
                                   << 0 << QStringLiteral("Error fetching order overview: ");
    QTest::newRow("no JSON") << testsupport::CannedReply::json("<html>") << 0
                             << QStringLiteral("Error fetching order overview: ");
    // An error status has a log text of its own, apart from the one for a reply that cannot be
    // read.
    QTest::newRow("status 500") << testsupport::CannedReply::json("{}", 500) << 0
                                << QStringLiteral("fetchOrderOverview failed with status: 500");
}

// Sends the row's reply through a local HTTP server, so the request, the parsing and the logging
// are checked together. A bad reply must come back as an empty list, since an exception would end
// the test here.
void TestDashboardData::overviewReplies()
{
    QFETCH(testsupport::CannedReply, reply);
    QFETCH(int, points);
    QFETCH(QString, logLine);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", QStringLiteral("/api/dashboard/order-overview"), reply);
    ApiClient client(testsupport::settingsAt(server.baseUrl()));
    DashboardRepository repository(client);
    // Started just before the request, so that the lines looked at belong to it.
    testsupport::LogCapture log;
    const QList<OrderOverviewItemModel> list =
        QCoro::waitFor(repository.fetchOrderOverview(QStringLiteral("ThisWeek")));
    QCOMPARE(list.size(), points);
    // A quiet row is checked against both wordings used for failures. If a check fails, the
    // captured lines are printed with it.
    if (logLine.isEmpty())
        QVERIFY2(testsupport::LogCapture::lineWithAnyOf(
                     {QStringLiteral("order overview"), QStringLiteral("fetchOrderOverview")})
                     .isEmpty(),
                 qPrintable(testsupport::LogCapture::lines().join(u'\n')));
    else
        QVERIFY2(!testsupport::LogCapture::lineWithAnyOf({logLine}).isEmpty(),
                 qPrintable(testsupport::LogCapture::lines().join(u'\n')));
}

// No reply here gives a negative total, so -1 is free to mean that the summary from before must
// still be there.
void TestDashboardData::summaryReplies_data()
{
    QTest::addColumn<testsupport::CannedReply>("reply");
    QTest::addColumn<double>("held");   // the summary's total after the reply; -1: the one held before

    QTest::newRow("a summary") << testsupport::CannedReply::json(R"({"summary":{"totalSalesAmount":42.5}})") << 42.5;
    // An empty object is a summary with zeros and replaces the old one. A null, in the next row,
    // leaves the old one in place.
    QTest::newRow("empty summary") << testsupport::CannedReply::json(R"({"summary":{}})") << 0.0;
    QTest::newRow("null summary") << testsupport::CannedReply::json(R"({"summary":null})") << -1.0;
    QTest::newRow("status 500") << testsupport::CannedReply::json("{}", 500) << -1.0;
    QTest::newRow("wrong kind") << testsupport::CannedReply::json(R"({"summary":{"voidOrders":"1"}})") << -1.0;
}

// Fetches twice: the first reply sets a total of 9, the second is the row's. A failed second fetch
// must leave the 9, where a cleared summary would show 0 or nothing.
void TestDashboardData::summaryReplies()
{
    QFETCH(testsupport::CannedReply, reply);
    QFETCH(double, held);
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    // The replies are given out in this order, one per request, so the row's reply always meets a
    // provider that already holds a summary.
    server.replySequence("GET", QStringLiteral("/api/dashboard/order-summary"),
                         {testsupport::CannedReply::json(R"({"summary":{"totalSalesAmount":9}})"), reply});
    ApiClient client(testsupport::settingsAt(server.baseUrl()));
    DashboardRepository repository(client);
    DashboardProvider provider(repository);
    QCoro::waitFor(provider.fetchOrderSummary());
    QCOMPARE(provider.orderSummary()->totalSalesAmount, 9.0);
    testsupport::LogCapture log;
    QCoro::waitFor(provider.fetchOrderSummary());
    // The loading mark must be down again after a failure as well as after a success.
    QVERIFY(!provider.isOrderSummaryLoading());
    QCOMPARE(provider.orderSummary()->totalSalesAmount, held < 0 ? 9.0 : held);
    if (reply.status == 500)
        QVERIFY(!testsupport::LogCapture::lineWithAnyOf({QStringLiteral("fetchOrderSummary failed with status: 500")})
                     .isEmpty());
}

// Only the requests matter here, so the replies are as empty as they can be.
void TestDashboardData::queryCarriesShopAndPeriod()
{
    testsupport::FakeHttpServer server;
    QVERIFY(server.start());
    server.reply("GET", QStringLiteral("/api/dashboard/order-overview"),
                 testsupport::CannedReply::json(R"({"salesOverview":[]})"));
    server.reply("GET", QStringLiteral("/api/dashboard/order-summary"), testsupport::CannedReply::json("{}"));
    ApiClient client(testsupport::settingsAt(server.baseUrl()));
    DashboardRepository repository(client);
    // No shop stored: the key is sent empty.
    QCoro::waitFor(AppPref::setShopId(QString()));
    QCoro::waitFor(repository.fetchOrderOverview(QStringLiteral("ThisYear")));
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(repository.fetchOrderSummary());
    const QList<testsupport::RecordedRequest> sent = server.requests();
    // Exactly two requests: an empty shop id does not hold the first one back.
    QCOMPARE(sent.size(), 2);
    // Compared as one string, so the order of the two parameters is checked along with their
    // values.
    QCOMPARE(sent.at(0).query.toString(), QStringLiteral("shop_id=&filter_type=ThisYear"));
    QCOMPARE(sent.at(1).query.toString(), QStringLiteral("shop_id=1001"));
    QCOMPARE(sent.at(0).method, QByteArray("GET"));
}

// Choosing the current period again does nothing. Choosing another asks for it at once and signals
// twice, once as loading starts and once as it ends.
void TestDashboardData::periodChoice()
{
    // Nothing listens at this address. The overview comes from the held replies, so the client is
    // there only to satisfy the constructors.
    ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
    HeldRepository repository(client);
    DashboardProvider provider(repository);
    QSignalSpy changes(&provider, &DashboardProvider::changed);
    // This week is the provider's initial period, so this is no change: no signal and no request.
    provider.setSelectedFilter(DashboardProvider::kThisWeek);
    QCOMPARE(changes.size(), 0);
    QVERIFY(repository.asked.isEmpty());

    QList<bool> seenLoading;
    // Notes the loading state at each signal, so both the number of signals and the state at each
    // can be compared at the end.
    connect(&provider, &DashboardProvider::changed, this, [&] { seenLoading << provider.isOrderOverviewLoading(); });
    provider.setSelectedFilter(DashboardProvider::kThisMonth);
    // Compared without waiting, so the request must have gone out before setSelectedFilter()
    // returned.
    QCOMPARE(repository.asked, QStringList{DashboardProvider::kThisMonth});
    QCOMPARE(provider.selectedFilter(), DashboardProvider::kThisMonth);
    repository.answer(DashboardProvider::kThisMonth, 30);
    QTRY_VERIFY(!provider.isOrderOverviewLoading());
    QCOMPARE(seenLoading, (QList<bool>{true, false}));
    QCOMPARE(provider.orderOverviewList().constFirst().totalSales, 30.0);
}

// With two requests open, the reply to the one overtaken must be ignored whenever it arrives. The
// figures differ, 365, 30 and 31, so the list shows which reply it came from.
void TestDashboardData::onlyTheChosenPeriodsReplyShows()
{
    ApiClient client(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
    HeldRepository repository(client);
    DashboardProvider provider(repository);
    provider.setSelectedFilter(DashboardProvider::kThisMonth);
    provider.setSelectedFilter(DashboardProvider::kThisYear);
    // The year answers first, then the month it overtook.
    repository.answer(DashboardProvider::kThisYear, 365);
    // The year's reply ends the loading although the month's request is still open.
    QTRY_VERIFY(!provider.isOrderOverviewLoading());
    repository.answer(DashboardProvider::kThisMonth, 30);
    // Nothing is expected to change, so there is no condition to wait for. The pause gives the
    // late reply time to pass through the event loop.
    QTest::qWait(20);
    QCOMPARE(provider.selectedFilter(), DashboardProvider::kThisYear);
    QCOMPARE(provider.orderOverviewList().size(), 1);
    QCOMPARE(provider.orderOverviewList().constFirst().totalSales, 365.0);

    // The month's reply, late, while the month is chosen again: the newest wins.
    provider.setSelectedFilter(DashboardProvider::kThisMonth);
    // The first month request was answered and removed above, so this reply goes to the new one.
    repository.answer(DashboardProvider::kThisMonth, 31);
    QTRY_VERIFY(!provider.isOrderOverviewLoading());
    QCOMPARE(provider.orderOverviewList().constFirst().totalSales, 31.0);
}

// The unit is chosen from the value before rounding: 99,999 is below 100,000, so it is divided by
// 1,000 and 99.999 rounds to 100.0K, not 1.0L. In the same way 9,999,999 gives 100.0L and only
// 10,000,000 starts Cr. Below 1,000 the fraction is cut off, so 0.9 shows as 0.
void TestDashboardData::axisLabels_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("999") << 999.0 << "999";
    QTest::newRow("1,000") << 1000.0 << "1.0K";
    QTest::newRow("12,345") << 12345.0 << "12.3K";
    QTest::newRow("99,999") << 99999.0 << "100.0K";
    QTest::newRow("100,000") << 100000.0 << "1.0L";
    // 2,345,678 / 100,000 is 23.45678, which rounds to 23.5.
    QTest::newRow("2,345,678") << 2345678.0 << "23.5L";
    QTest::newRow("9,999,999") << 9999999.0 << "100.0L";
    QTest::newRow("10,000,000") << 10000000.0 << "1.0Cr";
    QTest::newRow("0.9") << 0.9 << "0";
}

void TestDashboardData::axisLabels()
{
    QFETCH(double, value);
    QFETCH(QString, label);
    QCOMPARE(formatAxisLabel(value), label);
}

// A weight above zero is shown with its unit and the given decimals, so 1.5 with three becomes
// "1.500 kg". With a weight of 0 the count is shown alone, and neither the unit nor the decimals
// play a part.
void TestDashboardData::quantities_data()
{
    QTest::addColumn<double>("weight");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("by weight") << 1.5 << 0 << 3 << "1.500 kg";
    QTest::newRow("by the piece") << 0.0 << 4 << 3 << "4";
}

// The unit is passed in both rows, so the second also shows that a count comes out without it.
void TestDashboardData::quantities()
{
    QFETCH(double, weight);
    QFETCH(int, count);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    QCOMPARE(soldQuantity(weight, QStringLiteral("kg"), count, decimals), shown);
}

QTEST_MAIN(TestDashboardData)
#include "tst_dashboard_data.moc"
