// The report catalog against the back end's stand-in: every query the report
// client builds from it, for every period of the filter, paged and for the
// export, is one the stand-in serves and answers with rows of the right
// shape, so a report or a key added on one side only fails here; and every
// report of the report table loads and exports its period from it.
#include "admin_module/reports_module/catalog/report_catalog.h"
#include "admin_module/reports_module/controller/report_states.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/prefs/app_pref.h"
#include "support/stand_in.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using namespace reports;
using json = nlohmann::ordered_json;

namespace {

// A fixed day gives the same queries on every run. Six days before it is 27 February, so the range
// built from it crosses the end of a month.
const QDate kToday(2026, 3, 5);

// The status stays 0 when no HTTP answer came at all, since an attribute that is not set converts
// to 0. A body that is not JSON is held as a discarded value.
struct Answer {
    int status = 0;
    json body;
};

// Turns one GET into a blocking call by running a local event loop until the reply finishes. It
// goes past the report client, so the server's raw status and body can be checked.
Answer fetch(quint16 port, const QString &pathAndQuery)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(standin::urlOf(port) + pathAndQuery)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // With exceptions switched off the parser marks a broken body as discarded instead of
    // throwing, and the test's own checks then fail with the path in the message.
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  json::parse(reply->readAll().toStdString(), nullptr, false)};
    // The reply is a child of the manager, so it goes at the latest when the manager leaves scope.
    // Its body has been read by then.
    reply->deleteLater();
    return answer;
}

// The filter's values for `period`, with every date and the subject set so
// that the stand-in has all a form names.
ReportQueryValues valuesFor(const QString &period)
{
    // The values are positional: the day, a range of seven days from 27 February to 5 March, then
    // month 3 and year 2026. The subject carries spaces and an ampersand on purpose, as an
    // unescaped ampersand would end its value in the query.
    return {period, kToday, kToday.addDays(-6), kToday, kToday.month(), kToday.year(), QStringLiteral("Ann & Co")};
}

// The page request as the client sends it: the form's keys, then the page.
QString pagePath(const ReportEndpoint &endpoint)
{
    QUrlQuery query;
    // Each value is encoded before it is added, so "Ann & Co" goes in as Ann%20%26%20Co and
    // QUrlQuery does not take its ampersand for a separator.
    for (const auto &[key, value] : endpoint.keys)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    query.addQueryItem(QStringLiteral("pageNumber"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("50"));
    // Fully encoded output keeps the escapes made above, so they reach the server as they were
    // written.
    return QLatin1String(catalog::kPagedPath) + endpoint.name + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

}   // namespace

// Both data-driven tests ask the one server started in initTestCase. The first sends the catalog's
// queries as plain requests, the second goes through the filter, the states and the repository.
class TestReportCatalog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The store file is named before init, so the shop id set below lands in the temporary
        // folder and not in the preferences of whoever runs the tests.
        AppPref::setStoreFile(m_folder.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        // The port is 0 until this call, and each later request is built from it.
        standin::start(m_stub, m_port);
    }

    // A report named in the catalog without its entry would be asked for
    // as another one.
    void everyReportHasItsEntry()
    {
        // The loop needs the enum's values to run from 0 without gaps and EndDay to stay the last
        // one. A value added after EndDay would not be looked at here.
        for (int report = 0; report <= int(catalog::Report::EndDay); ++report)
            QCOMPARE(int(catalog::entry(catalog::Report(report)).report), report);
    }
    void everyQueryIsServed_data();
    void everyQueryIsServed();
    void everyReportOfTheTableLoads_data();
    void everyReportOfTheTableLoads();

private:
    QTemporaryDir m_folder;
    // Owned by the test object, so the server outlives the single tests and goes with the object.
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
};

void TestReportCatalog::everyQueryIsServed_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("paged");
    const QStringList periods{QStringLiteral("Today"),      QStringLiteral("This Week"), QStringLiteral("Day Wise"),
                              QStringLiteral("Month Wise"), QStringLiteral("Year Wise"), QStringLiteral("Custom"),
                              QStringLiteral("This Month"), QStringLiteral("This Year")};
    // An entry with an export form gives sixteen rows, two for each of the eight periods, and one
    // without gives eight.
    for (const catalog::Entry &entry : catalog::entries()) {
        for (const QString &period : periods) {
            // The first paged form names the rows, so an entry must have at least one.
            const QByteArray name = QByteArray(entry.paged.front().name) + " / " + period.toLatin1();
            QTest::newRow(name + " / page") << int(entry.report) << period << true;
            if (!entry.unpaged.empty())
                QTest::newRow(name + " / export") << int(entry.report) << period << false;
        }
    }
}

void TestReportCatalog::everyQueryIsServed()
{
    QFETCH(int, report);
    QFETCH(QString, period);
    QFETCH(bool, paged);
    const auto asked = catalog::Report(report);
    // The export path is joined from two strings, and kUnpagedPath gives up its last character at
    // the seam. A change to either string's slashes has to keep the two fitting together.
    const QString path = paged ? pagePath(ReportRepository::pagedEndpoint(asked, valuesFor(period)))
                               : QString::fromLatin1(catalog::kUnpagedPath).chopped(1)
                                     + ReportRepository::unpagedPath(asked, valuesFor(period), kToday);
    const Answer answer = fetch(m_port, path);
    QVERIFY2(answer.status == 200, qPrintable(QStringLiteral("%1 answered %2: %3")
                                                  .arg(path)
                                                  .arg(answer.status)
                                                  .arg(QString::fromStdString(answer.body.dump()))));
    // The object check comes first because value() throws on anything but an object. A missing
    // "success" counts as false.
    QVERIFY2(answer.body.is_object() && answer.body.value("success", false), qPrintable(path));
    // Missing data becomes null, which fails the shape checks below rather than throwing.
    const json data = answer.body.value("data", json());
    // An export answers with a bare array. A page is an object that holds its rows under "Items",
    // except for the customer orders, which use "orders".
    if (!paged)
        QVERIFY2(data.is_array(), qPrintable(path));
    else if (asked == catalog::Report::CustomerOrders)
        QVERIFY2(data.is_object() && data.value("orders", json()).is_array(), qPrintable(path));
    else
        QVERIFY2(data.is_object() && data.value("Items", json()).is_array(), qPrintable(path));
}

namespace {

// One report of the report table: its fetch, whether its period loaded, and
// its export path (none for a report without an export form). The shift
// sales need an opened shift and are left to their own tests.
struct TableReport {
    std::function<QCoro::Task<>(ReportStates &)> fetch;
    std::function<bool(ReportStates &)> loaded;
    std::function<QString(ReportStates &)> exportPath;
};

// Takes a pointer to a member, so reports with different row types end up as the same three
// functions and fit in one map.
template<typename Row>
TableReport tableReport(PagedReport<Row> ReportStates::*report)
{
    // The lambdas capture only the member pointer and are bound to no ReportStates. The caller
    // passes the states in and must keep them alive until the fetch is over.
    return {[report](ReportStates &states) { return (states.*report).fetch(); },
            [report](ReportStates &states) { return (states.*report).state().hasFigures(); },
            [report](ReportStates &states) {
                const PagedReport<Row> &held = states.*report;
                // The definition is asked first, and a report without an export form gives an
                // empty path, which the test reads as nothing to export.
                return held.definition().exportAs ? held.exportSource().path : QString();
            }};
}

const QMap<QString, TableReport> &tableReports()
{
    using S = ReportStates;
    // Built once at the first call. The keys serve both as row names and for the lookup in the
    // test, so they must be unique. The reservations wrap their paged report in an object of their
    // own, hence the lambdas written out by hand.
    static const QMap<QString, TableReport> reports{
        {"totalSales", tableReport(&S::totalSales)},
        {"salesByItems", tableReport(&S::salesByItems)},
        {"salesByVariants", tableReport(&S::salesByVariants)},
        {"salesByCategory", tableReport(&S::salesByCategory)},
        {"salesByTopSelling", tableReport(&S::salesByTopSelling)},
        {"salesBySession", tableReport(&S::salesBySession)},
        {"salesByPosUser", tableReport(&S::salesByPosUser)},
        {"salesByIngredients", tableReport(&S::salesByIngredients)},
        {"discountOrders", tableReport(&S::discountOrders)},
        {"voidOrders", tableReport(&S::voidOrders)},
        {"refundDetails", tableReport(&S::refundDetails)},
        {"expenseTrans", tableReport(&S::expenseTrans)},
        {"taxSummary", tableReport(&S::taxSummary)},
        {"razorpayPayout", tableReport(&S::razorpayPayout)},
        {"comparisonByProduct", tableReport(&S::comparisonByProduct)},
        {"customerList", tableReport(&S::customerList)},
        {"customerListByRevenue", tableReport(&S::customerListByRevenue)},
        {"posEndDay", tableReport(&S::posEndDay)},
        {"reservations",
         {[](S &states) { return states.reservations.paged().fetch(); },
          [](S &states) { return states.reservations.state().hasFigures(); },
          [](S &states) { return states.reservations.paged().exportSource().path; }}},
    };
    return reports;
}

}   // namespace

void TestReportCatalog::everyReportOfTheTableLoads_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("period");
    // Nineteen reports over six periods give 114 rows, in the order of the map's sorted keys.
    for (auto it = tableReports().cbegin(); it != tableReports().cend(); ++it)
        for (const char *period : {"Today", "This Week", "Day Wise", "Month Wise", "Year Wise", "Custom"})
            QTest::addRow("%s / %s", qPrintable(it.key()), period) << it.key() << QString::fromLatin1(period);
}

void TestReportCatalog::everyReportOfTheTableLoads()
{
    QFETCH(QString, report);
    QFETCH(QString, period);
    // Each object refers to the ones before it, so this order of construction matters. They are
    // new for each row, and no row sees the state of another.
    ApiClient client(standin::settingsFor(m_port));
    ReportRepository repository(client);
    ReportFilter filter(repository, [] { return kToday; });
    ReportStates states(filter, repository);
    // All dates are set whatever the period is, so a period that reads one finds it.
    filter.prepareFilterChange(period);
    filter.setSelectedDate(kToday);
    filter.setStartDate(kToday.addDays(-6));
    filter.setEndDate(kToday);
    // value() returns a copy, and the const reference keeps that copy alive to the end of the
    // test.
    const TableReport &held = tableReports().value(report);
    QCoro::waitFor(held.fetch(states));
    QVERIFY2(held.loaded(states), qPrintable(report + QStringLiteral(" did not load for ") + period));
    const QString path = held.exportPath(states);
    if (path.isEmpty() || period == QLatin1String("Year Wise"))
        return;   // no unpaged form: the export reads the pages just loaded
    bool answered = false;
    // The lambda captures nothing and gets its state as parameters, because a coroutine's frame
    // keeps parameters but not captures. It catches the failure itself, as waitFor would not
    // return from a task that throws.
    auto gathering = [](ReportRepository &from, QString asked, bool *ok) -> QCoro::Task<> {
        try {
            auto fetching = from.fetchRowsWithoutPagination(std::move(asked), [](const Json &) {});
            co_await std::move(fetching);
            *ok = true;
        } catch (const std::exception &) {
            *ok = false;
        }
    };
    // The flag's address stays valid because the wait does not end before the coroutine has.
    QCoro::waitFor(gathering(repository, path, &answered));
    QVERIFY2(answered, qPrintable(path));
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestReportCatalog)
#include "tst_report_catalog.moc"
