// The report state holders over a scripted repository: the fetch pattern of
// the report table and which failures empty which report, open and guarded page operations, the
// payout report's figures, replies that a newer fetch overtook, the shared
// filter, the reservation filters, the round-off rule, the fiscal guards,
// the export paths and the gathering of an export's rows.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "report_provider_fakes.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/log_capture.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <variant>
#include <QWidget>

#include <functional>
#include <memory>

using namespace reports;
using namespace reportprovidertest;

namespace {

const char kLostToast[] = "please_check_your_internet_connection";
const char kTimeoutToast[] = "Request Timed Out. Please try again.";
const char kErrorToast[] = "Something Went Wrong! Please Try Again";
const char kNotWritten[] = "the rows of the whole period could not be loaded, so nothing was written";

// The rows an export gathers, or the failure's text.
template<typename Row>
std::variant<QList<Row>, QString> gathered(QCoro::Task<QList<Row>> gathering)
{
    auto guarded = [](QCoro::Task<QList<Row>> running) -> QCoro::Task<std::variant<QList<Row>, QString>> {
        try {
            QList<Row> rows = co_await std::move(running);
            co_return rows;
        } catch (const std::exception &error) {
            co_return QString::fromUtf8(error.what());
        }
    };
    return QCoro::waitFor(guarded(std::move(gathering)));
}

// One report as the tests drive it: its fetch (named as its repository
// call), its rows and its current page.
struct ReportCase {
    std::function<QCoro::Task<>(const ReportHolders &)> fetch;
    std::function<qsizetype(const ReportHolders &)> rows;
    std::function<int(const ReportHolders &)> currentPage;
    QString emptiedOn;   // the failure kinds that empty the rows: L, T, E
};

template<typename Holder>
ReportCase paged(Holder ReportStates::*report, const char *emptiedOn)
{
    return ReportCase{[report](const ReportHolders &h) { return (h.reports.*report).fetch(); },
                      [report](const ReportHolders &h) { return (h.reports.*report).state().rows.size(); },
                      [report](const ReportHolders &h) { return (h.reports.*report).state().currentPage; },
                      QString::fromLatin1(emptiedOn)};
}

const QMap<QString, ReportCase> &reportCases()
{
    using P = ReportStates;
    using H = const ReportHolders &;
    static const QMap<QString, ReportCase> cases{
        {"fetchTotalSalesReport", paged(&P::totalSales, "E")},
        {"fetchTodaySalesReport", paged(&P::todaySales, "LT")},
        {"fetchSalesByItemsReport", paged(&P::salesByItems, "")},
        {"fetchSalesByVariantsReport", paged(&P::salesByVariants, "LT")},
        {"fetchSalesByCategoryReport", paged(&P::salesByCategory, "")},
        {"fetchSalesByTopSellingReport", paged(&P::salesByTopSelling, "")},
        {"fetchSalesBySessionReport", paged(&P::salesBySession, "")},
        {"fetchSalesByPosUser", paged(&P::salesByPosUser, "LT")},
        {"fetchSalesByIngredientsReport", paged(&P::salesByIngredients, "LT")},
        {"fetchDiscountOrderReport", paged(&P::discountOrders, "")},
        {"fetchVoidOrderReport", paged(&P::voidOrders, "")},
        {"fetchRefundDetailsReport", paged(&P::refundDetails, "")},
        {"fetchExpenseTransReport", paged(&P::expenseTrans, "LT")},
        {"fetchTaxSummaryReport", paged(&P::taxSummary, "LT")},
        {"fetchRazorpayPayoutReport", paged(&P::razorpayPayout, "E")},
        {"fetchComparisonByProductReport", paged(&P::comparisonByProduct, "")},
        {"fetchCustomerListReport", paged(&P::customerList, "LTE")},
        {"fetchCustomerListByRevenueReport", paged(&P::customerListByRevenue, "LTE")},
        {"fetchPosEndDay", paged(&P::posEndDay, "LT")},
        {"fetchReservationReport",
         ReportCase{
             [](H h) { return h.reports.reservations.paged().fetch(); },
             [](H h) { return h.reports.reservations.state().rows.size() + h.reports.reservations.shown().size(); },
             [](H h) { return h.reports.reservations.state().currentPage; }, QStringLiteral("LT")}},
        {"fetchWeightedAverageTransactionReport", paged(&P::weightedAverage, "")},
        {"fetchComparisonReport", paged(&P::comparison, "")},
        {"fetchDailyClosingReport",
         ReportCase{
             [](H h) { return h.reports.dailyClosing.fetch(); },
             [](H h) { return h.reports.dailyClosing.state().rows.size() + h.reports.dailyClosing.payments().size(); },
             [](H h) { return h.reports.dailyClosing.state().currentPage; }, QStringLiteral("LTE")}},
    };
    return cases;
}

Fail failOf(QChar kind)
{
    return kind == u'L' ? Fail::Lost : kind == u'T' ? Fail::Timeout : Fail::Other;
}

TableReservationModel reservation(const char *first, const char *last, const char *mobile, int accept)
{
    TableReservationModel row;
    row.trFirstName = QString::fromLatin1(first);
    row.trLastName = QString::fromLatin1(last);
    row.trMobileNumber = QString::fromLatin1(mobile);
    row.trAccept = accept;
    return row;
}

TotalSalesModel parseSale(const Json &row)
{
    TotalSalesModel sale;
    sale.orderId = QString::fromStdString(row.value("OrderId", std::string()));
    return sale;
}

QStringList orderIds(const QList<TotalSalesModel> &rows)
{
    QStringList ids;
    for (const TotalSalesModel &row : rows)
        ids.append(row.orderId);
    return ids;
}

QList<TotalSalesModel> loadedSales()
{
    TotalSalesModel a;
    a.orderId = QStringLiteral("loaded-1");
    return {a};
}

}   // namespace

class TestReportProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fetchCopiesThePageBetweenTwoNotices();
    void fetchSendsTheFilterAsItStands_data();
    void fetchSendsTheFilterAsItStands();
    void failuresToastAndEmptyByReport_data();
    void failuresToastAndEmptyByReport();
    void pageOperations_data();
    void pageOperations();
    void payoutErrorClearsItsFigures();
    void overtakenReplyIsDropped_data();
    void overtakenReplyIsDropped();
    void resetDropsTheFetchUnderWay();
    void filterChanges();
    void datesVisibleByPeriod_data();
    void datesVisibleByPeriod();
    void placeholderOfAnUnknownDateFormat();
    void reservationFilters_data();
    void reservationFilters();
    void roundOff_data();
    void roundOff();
    void fiscalGuards_data();
    void fiscalGuards();
    void posUsersAndOrderItems();
    void exportPaths_data();
    void exportPaths();
    void exportTakesTheUnpagedRows();
    void exportWithoutThePeriodFails_data();
    void exportWithoutThePeriodFails();
    void yearWiseExportReadsEveryPage();
    void yearWiseExportFailingMidwayWritesNothing();
    void exportLoaderShowsWhileRowsAreGathered();
    void cancelledGatheringWritesNothing();
    void setupSharesOneOfEachHolder();

private:
    QStringList toasts() const;
    int noticesDuring(const std::function<void()> &run);

    QTemporaryDir m_dir;
    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<FakeReportRepository> m_repository;
    std::unique_ptr<reportprovidertest::OwnedReports> m_provider;
};

void TestReportProvider::initTestCase()
{
    testsupport::serverClient();   // the client the module's repository takes
    QVERIFY(tablorix_test::loadEnglishTexts());
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_client = std::make_unique<ApiClient>(ApiSettings());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestReportProvider::init()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(AppPref::setIsRoundOff(false));
    m_repository = std::make_unique<FakeReportRepository>(*m_client);
    m_provider = std::make_unique<reportprovidertest::OwnedReports>(*m_repository, [] { return kToday; });
    CustomToast::closeAll();
}

void TestReportProvider::cleanup()
{
    m_provider.reset();
    m_repository.reset();
    CustomToast::closeAll();
}

QStringList TestReportProvider::toasts() const
{
    QStringList out;
    for (const CustomToast::Shown &shown : CustomToast::shown())
        out.prepend(
            QStringLiteral("%1:%2").arg(shown.kind == CustomToast::Kind::Success ? "ok" : "failed", shown.message));
    return out;
}

int TestReportProvider::noticesDuring(const std::function<void()> &run)
{
    int notices = 0;
    const QList<QMetaObject::Connection> counting = connectNotices(*m_provider, this, [&notices] { ++notices; });
    run();
    for (const QMetaObject::Connection &connection : counting)
        disconnect(connection);
    return notices;
}

void TestReportProvider::fetchCopiesThePageBetweenTwoNotices()
{
    m_repository->answer("fetchTotalSalesReport", Answer{3, 2, 4, 31, 990.5});
    QList<bool> flags;
    connect(&m_provider->reports.totalSales, &ReportHolder::changed, this,
            [&] { flags.append(m_provider->reports.totalSales.state().isLoading); });
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    QCOMPARE(flags, (QList<bool>{true, false}));
    const ReportState<TotalSalesModel> &sales = m_provider->reports.totalSales.state();
    QCOMPARE(sales.rows.size(), 3);
    QCOMPARE(sales.currentPage, 2);
    QCOMPARE(sales.totalPages, 4);
    QCOMPARE(sales.totalRecords, 31);
    QCOMPARE(sales.totalAmount, 990.5);

    // "data" of "[]": page 1 of 0 pages.
    m_repository->answer("fetchTotalSalesReport", Answer{.emptyData = true});
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    QCOMPARE(sales.rows.size(), 0);
    QCOMPARE(sales.currentPage, 1);
    QCOMPARE(sales.totalPages, 0);
    QCOMPARE(sales.totalRecords, 0);
    QCOMPARE(toasts(), QStringList{});

    // A report without a total amount keeps none.
    m_repository->answer("fetchSalesByItemsReport", Answer{2, 1, 1, 2, 50});
    QCoro::waitFor(m_provider->reports.salesByItems.fetch());
    QCOMPARE(m_provider->reports.salesByItems.state().totalAmount, 0.0);
}

void TestReportProvider::fetchSendsTheFilterAsItStands_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("call");
    QTest::newRow("total sales: range, month, year") << "fetchTotalSalesReport"
                                                     << "fetchTotalSalesReport Custom|2026-03-01|2026-03-04|3|2025|1";
    QTest::newRow("sales by items: single date") << "fetchSalesByItemsReport"
                                                 << "fetchSalesByItemsReport Custom|2026-03-02|3|2025|1";
    QTest::newRow("sales by POS user: the selected user")
        << "fetchSalesByPosUser"
        << "fetchSalesByPosUser Custom|2026-03-01|2026-03-04|3|2025|1|ann";
    QTest::newRow("POS end day: page, user, date") << "fetchPosEndDay"
                                                   << "fetchPosEndDay 1|ann|2026-03-02";
    QTest::newRow("product comparison: period and page") << "fetchComparisonByProductReport"
                                                         << "fetchComparisonByProductReport Custom|1";
    QTest::newRow("comparison: its type") << "fetchComparisonReport"
                                          << "fetchComparisonReport Month";
    QTest::newRow("weighted average: period, month, year") << "fetchWeightedAverageTransactionReport"
                                                           << "fetchWeightedAverageTransactionReport Custom|3|2025";
    QTest::newRow("daily closing: every date")
        << "fetchDailyClosingReport"
        << "fetchDailyClosingReport Custom|2026-03-02|2026-03-01|2026-03-04|3|2025|1";
}

void TestReportProvider::fetchSendsTheFilterAsItStands()
{
    QFETCH(QString, report);
    QFETCH(QString, call);
    m_provider->filter.prepareFilterChange(QStringLiteral("Custom"));
    m_provider->filter.setStartDate(QDate(2026, 3, 1));
    m_provider->filter.setEndDate(QDate(2026, 3, 4));
    m_provider->filter.setSelectedDate(QDate(2026, 3, 2));
    m_provider->filter.setSelectedMonth(QStringLiteral("March"));
    m_provider->filter.setSelectedYear(2025);
    m_provider->filter.setSelectedPosUser(QStringLiteral("ann"));
    m_provider->filter.setComparisonType(QStringLiteral("Month"));
    QCoro::waitFor(reportCases().value(report).fetch(*m_provider));
    QCOMPARE(m_repository->calls, QStringList{call});
}

void TestReportProvider::failuresToastAndEmptyByReport_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<bool>("emptied");
    for (auto it = reportCases().cbegin(); it != reportCases().cend(); ++it) {
        for (const QChar kind : {u'L', u'T', u'E'})
            QTest::addRow("%s %c", qPrintable(it.key()), kind.toLatin1())
                << it.key() << kind << it.value().emptiedOn.contains(kind);
    }
}

void TestReportProvider::failuresToastAndEmptyByReport()
{
    QFETCH(QString, report);
    QFETCH(QChar, kind);
    QFETCH(bool, emptied);
    const ReportCase &rc = reportCases().value(report);
    m_repository->answer(report, Answer{2, 3, 5, 12});
    QCoro::waitFor(rc.fetch(*m_provider));
    const qsizetype loaded = rc.rows(*m_provider);
    QVERIFY(loaded > 0);
    const int page = rc.currentPage(*m_provider);

    Answer failing;
    failing.fail = failOf(kind);
    m_repository->answer(report, failing);
    testsupport::LogCapture log;
    int notices = noticesDuring([&] { QCoro::waitFor(rc.fetch(*m_provider)); });

    QCOMPARE(notices, 2);
    QCOMPARE(rc.rows(*m_provider), emptied ? 0 : loaded);
    QCOMPARE(rc.currentPage(*m_provider), page);
    const QString toast = kind == u'L' ? l10n::tr(kLostToast) : kind == u'T' ? kTimeoutToast : kErrorToast;
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + toast});
    if (kind == u'E')
        QVERIFY(!log.lineWithAnyOf({report + QStringLiteral(" failed: unexpected reply")}).isEmpty());
}

void TestReportProvider::pageOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("totalPages");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("fetches");
    QTest::addColumn<bool>("open");
    QTest::newRow("guarded: page 0") << "discount" << 3 << 0 << false << false;
    QTest::newRow("guarded: above the total") << "discount" << 3 << 4 << false << false;
    QTest::newRow("guarded: the last page") << "discount" << 3 << 3 << true << false;
    QTest::newRow("guarded: page 1 of 0 pages") << "discount" << 0 << 1 << true << false;
    QTest::newRow("guarded: negative") << "customers" << 3 << -1 << false << false;
    QTest::newRow("guarded: shift sales above the total") << "today" << 1 << 2 << false << false;
    QTest::newRow("open: page 5 of 2") << "total" << 2 << 5 << true << true;
    QTest::newRow("open: page 0") << "total" << 2 << 0 << true << true;
    QTest::newRow("open: payout page 7 of 1") << "payout" << 1 << 7 << true << true;
}

void TestReportProvider::pageOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, totalPages);
    QFETCH(int, page);
    QFETCH(bool, fetches);
    QFETCH(bool, open);
    using Paging = std::function<void(ReportStates &, int)>;
    const auto pagingOf = [](auto report) -> Paging {
        return [report](ReportStates &states, int page) { (states.*report).setPage(page); };
    };
    const QHash<QString, std::pair<QString, Paging>> operations{
        {"discount", {"fetchDiscountOrderReport", pagingOf(&ReportStates::discountOrders)}},
        {"customers", {"fetchCustomerListReport", pagingOf(&ReportStates::customerList)}},
        {"today", {"fetchTodaySalesReport", pagingOf(&ReportStates::todaySales)}},
        {"total", {"fetchTotalSalesReport", pagingOf(&ReportStates::totalSales)}},
        {"payout", {"fetchRazorpayPayoutReport", pagingOf(&ReportStates::razorpayPayout)}},
    };
    const auto [call, setPage] = operations.value(operation);
    m_repository->answer(call, Answer{1, 1, totalPages, 1});
    QCoro::waitFor(reportCases().value(call).fetch(*m_provider));
    m_repository->calls.clear();

    const int notices = noticesDuring([&, setPage = setPage] { setPage(m_provider->reports, page); });
    QCOMPARE(m_repository->calls.size(), fetches ? 1 : 0);
    if (fetches)
        QCOMPARE(m_repository->calls.first().section(QLatin1Char('|'), -1).section(QLatin1Char(' '), -1),
                 QString::number(page));
    // The fetch's two notices; the open form adds its own.
    QCOMPARE(notices, (fetches ? 2 : 0) + (open ? 1 : 0));
}

void TestReportProvider::payoutErrorClearsItsFigures()
{
    m_repository->answer("fetchRazorpayPayoutReport", Answer{2, 2, 3, 9, 120});
    QCoro::waitFor(m_provider->reports.razorpayPayout.fetch());
    const ReportState<RazorpayPayoutModel> &payout = m_provider->reports.razorpayPayout.state();

    m_repository->answer("fetchRazorpayPayoutReport", Answer{.fail = Fail::Lost});
    QCoro::waitFor(m_provider->reports.razorpayPayout.fetch());
    QCOMPARE(payout.rows.size(), 2);
    QCOMPARE(payout.totalRecords, 9);
    QCOMPARE(payout.totalAmount, 120.0);

    m_repository->answer("fetchRazorpayPayoutReport", Answer{.fail = Fail::Other});
    QCoro::waitFor(m_provider->reports.razorpayPayout.fetch());
    QCOMPARE(payout.rows.size(), 0);
    QCOMPARE(payout.totalRecords, 0);
    QCOMPARE(payout.totalAmount, 0.0);
    QCOMPARE(payout.currentPage, 2);
    QCOMPARE(payout.totalPages, 3);

    // A reset clears every figure of the period before.
    m_repository->answer("fetchRazorpayPayoutReport", Answer{2, 2, 3, 9, 120});
    QCoro::waitFor(m_provider->reports.razorpayPayout.fetch());
    m_provider->reports.razorpayPayout.reset();
    QCOMPARE(payout.totalAmount, 0.0);
    QCOMPARE(payout.currentPage, 1);
    m_repository->answer("fetchTotalSalesReport", Answer{2, 2, 3, 9, 120});
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    m_provider->reports.totalSales.reset();
    QCOMPARE(m_provider->reports.totalSales.state().totalAmount, 0.0);
    QCOMPARE(m_provider->reports.totalSales.state().totalPages, 1);
    QCOMPARE(m_provider->reports.totalSales.state().currentPage, 1);
    QCOMPARE(m_provider->reports.totalSales.state().totalRecords, 0);
    QVERIFY(!m_provider->reports.totalSales.state().hasFigures());
}

void TestReportProvider::overtakenReplyIsDropped_data()
{
    QTest::addColumn<bool>("olderAnswersFirst");
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("older answers last") << false << false;
    QTest::newRow("older answers last, failing") << false << true;
    QTest::newRow("older answers first") << true << false;
    QTest::newRow("older answers first, failing") << true << true;
}

void TestReportProvider::overtakenReplyIsDropped()
{
    QFETCH(bool, olderAnswersFirst);
    QFETCH(bool, olderFails);
    Gate older;
    Gate newer;
    m_repository->answer("fetchTotalSalesReport", Answer{3, 1, 1, 3, 0, olderFails ? Fail::Other : Fail::None, &older});
    m_repository->answer("fetchTotalSalesReport", Answer{5, 2, 2, 5, 0, Fail::None, &newer});
    QCoro::Task<> first = m_provider->reports.totalSales.fetch();
    m_provider->filter.setSelectedYear(2024);
    QCoro::Task<> second = m_provider->reports.totalSales.fetch();
    const ReportState<TotalSalesModel> &sales = m_provider->reports.totalSales.state();
    QVERIFY(sales.isLoading);

    if (olderAnswersFirst) {
        older.open();
        QCoro::waitFor(std::move(first));
        // Still waiting for the newer reply: nothing of the older one shows.
        QVERIFY(sales.isLoading);
        QCOMPARE(sales.rows.size(), 0);
        newer.open();
        QCoro::waitFor(std::move(second));
    } else {
        newer.open();
        QCoro::waitFor(std::move(second));
        QVERIFY(!sales.isLoading);
        older.open();
        QCoro::waitFor(std::move(first));
    }
    QVERIFY(!sales.isLoading);
    QCOMPARE(sales.rows.size(), 5);
    QCOMPARE(sales.currentPage, 2);
    QCOMPARE(toasts(), QStringList{});
}

void TestReportProvider::resetDropsTheFetchUnderWay()
{
    Gate gate;
    m_repository->answer("fetchSalesByItemsReport", Answer{4, 1, 1, 4, 0, Fail::None, &gate});
    QCoro::Task<> fetching = m_provider->reports.salesByItems.fetch();
    m_provider->reports.salesByItems.reset();
    QVERIFY(!m_provider->reports.salesByItems.state().isLoading);
    gate.open();
    QCoro::waitFor(std::move(fetching));
    QCOMPARE(m_provider->reports.salesByItems.state().rows.size(), 0);
}

void TestReportProvider::filterChanges()
{
    m_repository->answer("fetchTotalSalesReport", Answer{2});
    QCoro::waitFor(m_provider->reports.totalSales.fetch());
    QCOMPARE(m_provider->filter.reportPeriod(), QStringLiteral("Today"));
    QCOMPARE(m_provider->filter.selectedYear(), 2026);
    QCOMPARE(m_provider->filter.comparisonType(), QStringLiteral("Week"));

    m_provider->filter.setSelectedMonth(QStringLiteral("March"));
    m_provider->filter.setSelectedYear(2023);
    m_provider->filter.setSelectedDate(QDate(2026, 1, 2));
    m_provider->filter.setStartDate(QDate(2026, 1, 1));
    m_provider->filter.setEndDate(QDate(2026, 1, 3));
    QCOMPARE(m_provider->filter.selectedMonth(), 3);
    QCOMPARE(noticesDuring([&] { m_provider->filter.prepareFilterChange(QStringLiteral("Custom")); }), 1);
    QCOMPARE(m_provider->filter.reportPeriod(), QStringLiteral("Custom"));
    QCOMPARE(m_provider->filter.selectedMonth(), 1);
    QCOMPARE(m_provider->filter.selectedMonthName(), QStringLiteral("January"));
    QCOMPARE(m_provider->filter.selectedYear(), 2026);
    QVERIFY(!m_provider->filter.selectedDate() && !m_provider->filter.startDate() && !m_provider->filter.endDate());
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), 2);

    m_provider->filter.setSelectedMonth(QStringLiteral("Marzo"));
    QCOMPARE(m_provider->filter.selectedMonth(), 0);
    QCOMPARE(m_provider->filter.selectedMonthName(), QStringLiteral("Marzo"));
    m_provider->filter.setSelectedMonth(QStringLiteral("December"));
    QCOMPARE(m_provider->filter.selectedMonth(), 12);

    m_provider->filter.setSelectedYear(2020);
    m_provider->filter.setSelectedDate(QDate(2026, 1, 2));
    m_provider->filter.setReportPeriod(QStringLiteral("Month Wise"));
    QCOMPARE(m_provider->filter.selectedYear(), 2020);
    QVERIFY(m_provider->filter.selectedDate());
    m_provider->filter.resetYear();
    m_provider->filter.resetMonth();
    m_provider->filter.resetDatePicker();
    QCOMPARE(m_provider->filter.selectedYear(), 2026);
    QCOMPARE(m_provider->filter.selectedMonthName(), QStringLiteral("January"));
    QVERIFY(!m_provider->filter.selectedDate());

    QCOMPARE(m_provider->filter.years(), (QList<int>{2026, 2025, 2024, 2023, 2022}));

    m_provider->filter.setSearchQueryForSalesByItems(QStringLiteral(" Tea "));
    QCOMPARE(m_provider->filter.searchQueryForSalesByItems(), QStringLiteral(" Tea "));
}

void TestReportProvider::datesVisibleByPeriod_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Year Wise") << "Year Wise" << false;
    QTest::newRow("This Week") << "This Week" << false;
    QTest::newRow("Today") << "Today" << true;
    QTest::newRow("Day Wise") << "Day Wise" << true;
    QTest::newRow("Custom") << "Custom" << true;
}

void TestReportProvider::datesVisibleByPeriod()
{
    QFETCH(QString, period);
    QFETCH(bool, visible);
    m_provider->filter.setReportPeriod(period);
    QCOMPARE(m_provider->filter.isDateVisible(), visible);
    QCOMPARE(m_provider->exports.canExportReportWithoutPagination(), period != QLatin1String("Year Wise"));
}

void TestReportProvider::placeholderOfAnUnknownDateFormat()
{
    QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("DD.MM.YY")));
    QCOMPARE(m_provider->filter.formatDateOrPlaceholder(std::nullopt), QStringLiteral("DD/MM/YYYY"));
    QCoro::waitFor(AppPref::setShopDateFormat(QStringLiteral("YYYY-MM-DD")));
    QCOMPARE(m_provider->filter.formatDateOrPlaceholder(std::nullopt), QStringLiteral("YYYY-MM-DD"));
    QCOMPARE(m_provider->filter.formatDateOrPlaceholder(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
}

void TestReportProvider::reservationFilters_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("all, no search") << 3 << "" << QStringList{"Asha", "Ravi", "Anna", "Tom"};
    QTest::newRow("accepted with 98") << 1 << "98" << QStringList{"Asha", "Anna"};
    QTest::newRow("pending with 98") << 0 << "98" << QStringList{"Tom"};
    QTest::newRow("declined") << 2 << "" << QStringList{};
    QTest::newRow("full name across the blank, any case") << 3 << "ANNA B" << QStringList{"Anna"};
}

void TestReportProvider::reservationFilters()
{
    QFETCH(int, status);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    m_repository->reservationRows = {reservation("Asha", "Rao", "9812000", 1), reservation("Ravi", "Kumar", "7700", 1),
                                     reservation("Anna", "B98", "5550", 1), reservation("Tom", "Lee", "9800001", 0)};
    // Filters chosen before the load apply to it.
    m_provider->reports.reservations.filterByStatus(status);
    m_provider->reports.reservations.searchByPhoneAndNumber(search);
    QCoro::waitFor(m_provider->reports.reservations.paged().fetch());
    QStringList names;
    for (const TableReservationModel &row : m_provider->reports.reservations.shown())
        names.append(row.trFirstName);
    QCOMPARE(names, shown);
    QCOMPARE(m_provider->reports.reservations.state().rows.size(), 4);

    m_provider->reports.reservations.filterByStatus(3);
    m_provider->reports.reservations.searchByPhoneAndNumber(QString());
    QCOMPARE(m_provider->reports.reservations.shown().size(), 4);
    m_provider->reports.reservations.paged().reset();
    QCOMPARE(m_provider->reports.reservations.shown().size(), 0);
}

void TestReportProvider::roundOff_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.1 down") << true << 3 << "-" << 12.34 << 12.3;
    QTest::newRow("0.1 up") << true << 3 << "+" << 12.34 << 12.4;
    QTest::newRow("0.5 nearest, half up") << true << 5 << "±" << 12.25 << 12.5;
    QTest::newRow("10 nearest") << true << 7 << "±" << 1234.0 << 1230.0;
    QTest::newRow("type 8: no step") << true << 8 << "-" << 12.34 << 12.34;
    QTest::newRow("type -1: no step") << true << -1 << "-" << 12.34 << 12.34;
    QTest::newRow("unknown mode") << true << 3 << "~" << 12.34 << 12.34;
    QTest::newRow("switched off") << false << 3 << "-" << 12.34 << 12.34;
    QTest::newRow("whole steps of 0.005 stay") << true << 1 << "+" << 1.11 << 1.11;
}

void TestReportProvider::roundOff()
{
    QFETCH(bool, on);
    QFETCH(int, type);
    QFETCH(QString, mode);
    QFETCH(double, amount);
    QFETCH(double, expected);
    QCoro::waitFor(AppPref::setIsRoundOff(on));
    QCoro::waitFor(AppPref::setRoundOffType(type));
    QCoro::waitFor(AppPref::setRoundOffMode(mode));
    QCOMPARE(DailyClosingReport::roundOff(amount), expected);
}

void TestReportProvider::fiscalGuards_data()
{
    QTest::addColumn<bool>("daily");
    QTest::addColumn<QString>("shopId");
    QTest::addColumn<bool>("bothDates");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("call");
    QTest::newRow("daily") << true << "1001" << true << ""
                           << "fetchFiscalDailyReport 2026-03-01|1001|2026-03-04";
    QTest::newRow("daily with one date") << true << "1001" << false << "please_select_both_dates"
                                         << "";
    QTest::newRow("daily, shop id with a letter") << true << "10a1" << true << "Shop ID not found"
                                                  << "";
    QTest::newRow("monthly needs no dates") << false << "1001" << false << ""
                                            << "fetchFiscalMonthlyReport 3|1001|2026";
    QTest::newRow("monthly, no shop id") << false << "" << false << "Shop ID not found"
                                         << "";
}

void TestReportProvider::fiscalGuards()
{
    QFETCH(bool, daily);
    QFETCH(QString, shopId);
    QFETCH(bool, bothDates);
    QFETCH(QString, toast);
    QFETCH(QString, call);
    QCoro::waitFor(AppPref::setShopId(shopId));
    m_provider->filter.setStartDate(QDate(2026, 3, 1));
    if (bothDates)
        m_provider->filter.setEndDate(QDate(2026, 3, 4));
    m_provider->filter.setSelectedMonth(QStringLiteral("March"));
    QList<bool> flags;
    connect(&m_provider->fiscal, &ReportHolder::changed, this, [&] { flags.append(m_provider->fiscal.isLoading()); });
    QCoro::waitFor(daily ? m_provider->fiscal.fetchDaily() : m_provider->fiscal.fetchMonthly());
    QCOMPARE(m_repository->calls, call.isEmpty() ? QStringList{} : QStringList{call});
    QCOMPARE(toasts(), toast.isEmpty() ? QStringList{} : QStringList{QStringLiteral("failed:") + l10n::tr(toast)});
    // A refused fetch neither raises the flag nor notifies.
    QCOMPARE(flags, call.isEmpty() ? QList<bool>{} : (QList<bool>{true, false}));
    if (!call.isEmpty()) {
        QCOMPARE(daily ? m_provider->fiscal.dailyReports().size() : 0, daily ? 1 : 0);
        QCOMPARE(m_provider->fiscal.monthlyReport().has_value(), !daily);
    }
}

void TestReportProvider::posUsersAndOrderItems()
{
    m_repository->answer("fetchPosUsers", Answer{2});
    QCoro::waitFor(m_provider->filter.fetchPosUsers());
    QCOMPARE(m_provider->filter.posUsers().size(), 2);
    // Another error leaves them; a lost connection empties them.
    m_repository->answer("fetchPosUsers", Answer{.fail = Fail::Other});
    QCoro::waitFor(m_provider->filter.fetchPosUsers());
    QCOMPARE(m_provider->filter.posUsers().size(), 2);
    m_repository->answer("fetchPosUsers", Answer{.fail = Fail::Lost});
    QCoro::waitFor(m_provider->filter.fetchPosUsers());
    QCOMPARE(m_provider->filter.posUsers().size(), 0);

    // Two orders load side by side, each with its own spinner; the rows are
    // those of the order asked for last.
    Gate first;
    Gate second;
    m_repository->answer("fetchOrderItemDetail", Answer{1, 1, 1, 1, 0, Fail::None, &first});
    m_repository->answer("fetchOrderItemDetail", Answer{2, 1, 1, 1, 0, Fail::None, &second});
    QCoro::Task<> a = m_provider->orderItems.fetch(QStringLiteral("A"));
    QCoro::Task<> b = m_provider->orderItems.fetch(QStringLiteral("B"));
    QVERIFY(m_provider->orderItems.isLoading(QStringLiteral("A")));
    QVERIFY(m_provider->orderItems.isLoading(QStringLiteral("B")));
    second.open();
    QCoro::waitFor(std::move(b));
    QVERIFY(m_provider->orderItems.isLoading(QStringLiteral("A")));
    QVERIFY(!m_provider->orderItems.isLoading(QStringLiteral("B")));
    first.open();
    QCoro::waitFor(std::move(a));
    QVERIFY(!m_provider->orderItems.isLoading(QStringLiteral("A")));
    QCOMPARE(m_provider->orderItems.items().size(), 2);
}

void TestReportProvider::exportPaths_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("setup");   // date, start, end, month, year, user, search
    QTest::addColumn<QString>("path");
    const QString monthOf2025 = QStringLiteral("month=3;year=2025");
    const QString range = QStringLiteral("start=2026-03-01;end=2026-03-04");
    QTest::newRow("Year Wise has no form: today's") << "Year Wise"
                                                    << "salesByItems"
                                                    << ""
                                                    << "/SalesByItemsByToday?shop_id=1001";
    QTest::newRow("day form without a date") << "Day Wise"
                                             << "salesByCategory"
                                             << ""
                                             << "/SalesByCategoryByDayWise?shop_id=1001&ssearch_date=";
    QTest::newRow("no day form: today's, with today as server time")
        << "Day Wise"
        << "discountOrder"
        << ""
        << "/DiscountOrdersByToday?shop_id=1001&server_time=2026-03-05";
    QTest::newRow("month as two digits") << "Month Wise"
                                         << "salesByItems" << monthOf2025
                                         << "/SalesByItemsByMonth?shop_id=1001&month=03&year=2025";
    QTest::newRow("month as a number") << "Month Wise"
                                       << "totalSales" << monthOf2025
                                       << "/TotalSalesByMonth?shop_id=1001&month=3&year=2025";
    QTest::newRow("month under months") << "This Month"
                                        << "voidOrder" << monthOf2025
                                        << "/VoidOrdersByMonth?shop_id=1001&months=3&year=2025";
    QTest::newRow("range with only a start") << "Custom"
                                             << "totalSales"
                                             << "start=2026-03-01"
                                             << "/TotalSalesByDateWise?shop_id=1001&start_date=2026-03-01&end_date=";
    QTest::newRow("POS end day without user or date") << "Month Wise"
                                                      << "posEndDay"
                                                      << ""
                                                      << "/PosEndDayReport?posUser=&shop_id=1001&open_date=";
    QTest::newRow("search with a blank and an ampersand")
        << "Today"
        << "customerOrders"
        << "search=98 & co"
        << "/GetCustomerDailyOrders?shop_id=1001&search=98%20%26%20co";
    QTest::newRow("search with a plus, monthly")
        << "This Month"
        << "customerOrders"
        << "search=a+b;" + monthOf2025 << "/GetCustomerMonthlyOrders?shop_id=1001&search=a%2Bb&month=03&year=2025";
    QTest::newRow("weekly expenses with today") << "This Week"
                                                << "expenseTrans"
                                                << ""
                                                << "/GetAllExpenseTransWeekly?shop_id=1001&date=2026-03-05";
    QTest::newRow("today's expenses on the chosen day") << "Today"
                                                        << "expenseTrans"
                                                        << "date=2026-03-02"
                                                        << "/GetAllExpenseTransToday?shop_id=1001&dates=2026-03-02";
    QTest::newRow("expenses monthly, lower case")
        << "Month Wise"
        << "expenseTrans" << monthOf2025 << "/GetAllExpenseTransmonthly?shop_id=1001&month=3&year=2025";
    QTest::newRow("tax range as from and to")
        << "Custom"
        << "taxSummary" << range << "/TotalSalesTaxDateWise?shop_id=1001&from=2026-03-01&to=2026-03-04";
    QTest::newRow("sessions by day") << "Day Wise"
                                     << "salesBySession"
                                     << "date=2026-03-02"
                                     << "/SalesByTradingSessionByDayWise?shop_id=1001&find_date=2026-03-02";
    QTest::newRow("sessions today") << "Today"
                                    << "salesBySession"
                                    << ""
                                    << "/SalesByTradingSessionByToday?shop_id=1001&server_time=2026-03-05";
    QTest::newRow("sessions by month") << "Month Wise"
                                       << "salesBySession" << monthOf2025
                                       << "/SalesByTradingSessionByMonth?shop_id=1001&months=3&year=2025";
    QTest::newRow("POS user range")
        << "Custom"
        << "salesByPosUser"
        << "user=Ann Lee;" + range
        << "/SalesByPosUserByDateWise?shop_id=1001&pos_user_name=Ann%20Lee&start_date=2026-03-01&end_date=2026-03-04";
    QTest::newRow("product comparison has no range")
        << "Custom"
        << "comparisonByProduct" << range << "/ProductWiseComparisionByToday?shop_id=1001";
    QTest::newRow("product comparison by month")
        << "Month Wise"
        << "comparisonByProduct" << monthOf2025 << "/ProductWiseComparisionByMonth?shop_id=1001";
    QTest::newRow("top selling by day") << "Day Wise"
                                        << "salesByTopSelling"
                                        << "date=2026-03-02"
                                        << "/TopSellingItemsByDayWise?shop_id=1001&finds_date=2026-03-02";
    QTest::newRow("variants by day") << "Day Wise"
                                     << "salesByVariants"
                                     << "date=2026-03-02"
                                     << "/SalesByItemSizeDateWise?shop_id=1001&date=2026-03-02";
    QTest::newRow("variants monthly") << "Month Wise"
                                      << "salesByVariants" << monthOf2025
                                      << "/SalesByItemSizeMonthly?shop_id=1001&month=03&year=2025";
    QTest::newRow("payout weekly") << "This Week"
                                   << "razorpayPayout"
                                   << ""
                                   << "/RazorpayOrdersByWeek?shop_id=1001";
    QTest::newRow("refunds by range")
        << "Custom"
        << "refundDetails" << range
        << "/RefundHistoryByDateWise?shop_id=1001&start_date=2026-03-01&end_date=2026-03-04";
    QTest::newRow("refunds today") << "Today"
                                   << "refundDetails"
                                   << ""
                                   << "/RefundHistoryOfToday?shop_id=1001&server_time=2026-03-05";
    QTest::newRow("ingredients by month")
        << "Month Wise"
        << "salesByIngredients" << monthOf2025 << "/TotalSalesOfIngredientsByMonth?shop_id=1001&months=3&year=2025";
    QTest::newRow("items have no range") << "Custom"
                                         << "salesByItems" << range << "/SalesByItemsByToday?shop_id=1001";
    QTest::newRow("reservations, whatever the period") << "Year Wise"
                                                       << "tableReservation"
                                                       << ""
                                                       << "/GetTableReservationRequest?shop_id=1001";
}

void TestReportProvider::exportPaths()
{
    QFETCH(QString, period);
    QFETCH(QString, getter);
    QFETCH(QString, setup);
    QFETCH(QString, path);
    using Path = std::function<QString(const ReportHolders &)>;
    const auto pathOf = [](auto report) -> Path {
        return [report](const ReportHolders &h) { return (h.reports.*report).exportSource().path; };
    };
    const QHash<QString, Path> getters{
        {"totalSales", pathOf(&ReportStates::totalSales)},
        {"salesByItems", pathOf(&ReportStates::salesByItems)},
        {"salesByVariants", pathOf(&ReportStates::salesByVariants)},
        {"salesByCategory", pathOf(&ReportStates::salesByCategory)},
        {"salesByTopSelling", pathOf(&ReportStates::salesByTopSelling)},
        {"salesBySession", pathOf(&ReportStates::salesBySession)},
        {"salesByPosUser", pathOf(&ReportStates::salesByPosUser)},
        {"salesByIngredients", pathOf(&ReportStates::salesByIngredients)},
        {"discountOrder", pathOf(&ReportStates::discountOrders)},
        {"voidOrder", pathOf(&ReportStates::voidOrders)},
        {"refundDetails", pathOf(&ReportStates::refundDetails)},
        {"expenseTrans", pathOf(&ReportStates::expenseTrans)},
        {"taxSummary", pathOf(&ReportStates::taxSummary)},
        {"razorpayPayout", pathOf(&ReportStates::razorpayPayout)},
        {"comparisonByProduct", pathOf(&ReportStates::comparisonByProduct)},
        {"posEndDay", pathOf(&ReportStates::posEndDay)},
        {"customerOrders", [](const ReportHolders &h) { return h.search.exportSource().path; }},
        {"tableReservation", [](const ReportHolders &h) { return h.reports.reservations.paged().exportSource().path; }},
    };
    QVERIFY(getters.contains(getter));
    m_provider->filter.setReportPeriod(period);
    for (const QString &item : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        const QDate date = QDate::fromString(value, Qt::ISODate);
        if (key == u"date")
            m_provider->filter.setSelectedDate(date);
        else if (key == u"start")
            m_provider->filter.setStartDate(date);
        else if (key == u"end")
            m_provider->filter.setEndDate(date);
        else if (key == u"month")
            m_provider->filter.setSelectedMonth(ReportFilter::monthNames().at(value.toInt() - 1));
        else if (key == u"year")
            m_provider->filter.setSelectedYear(value.toInt());
        else if (key == u"user")
            m_provider->filter.setSelectedPosUser(value);
        else if (key == u"search")
            m_provider->search.setQuery(value);
    }
    QCOMPARE(getters.value(getter)(*m_provider), path);
}

void TestReportProvider::exportTakesTheUnpagedRows()
{
    m_provider->filter.setReportPeriod(QStringLiteral("This Week"));
    m_repository->unpagedRows = {Json{{"OrderId", "w1"}}, Json{{"OrderId", "w2"}}};
    const QList<TotalSalesModel> rows = QCoro::waitFor(m_provider->exports.gather<TotalSalesModel>(
        m_provider->reports.totalSales.exportSource(), loadedSales(), &parseSale));
    QCOMPARE(orderIds(rows), (QStringList{"w1", "w2"}));
    QCOMPARE(m_repository->calls,
             QStringList{QStringLiteral("fetchRowsWithoutPagination /TotalSalesByWeek?shop_id=1001")});
    QCOMPARE(toasts(), QStringList{});
}

void TestReportProvider::exportWithoutThePeriodFails_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("empty answer") << false << true;
    QTest::newRow("failing query") << true << true;
    QTest::newRow("failing query, nothing loaded") << true << false;
}

// The loaded page is no file of the period: the gathering fails instead.
void TestReportProvider::exportWithoutThePeriodFails()
{
    QFETCH(bool, fails);
    QFETCH(bool, loaded);
    m_repository->unpagedFail = fails ? Fail::Other : Fail::None;
    testsupport::LogCapture log;
    const auto rows = gathered(m_provider->exports.gather<TotalSalesModel>(
        m_provider->reports.totalSales.exportSource(), loaded ? loadedSales() : QList<TotalSalesModel>{}, &parseSale));
    QCOMPARE(std::get<QString>(rows), QString::fromLatin1(kNotWritten));
    QCOMPARE(toasts(), QStringList{});
    QCOMPARE(log.lineWithAnyOf({QStringLiteral("exportReportWithoutPagination failed: unexpected reply")}).isEmpty(),
             !fails);
}

void TestReportProvider::yearWiseExportReadsEveryPage()
{
    m_provider->filter.setReportPeriod(QStringLiteral("Year Wise"));
    m_provider->filter.setSelectedYear(2025);
    m_repository->answer("fetchTotalSalesReport", Answer{50, 1, 3, 120});
    m_repository->answer("fetchTotalSalesReport", Answer{50, 2, 3, 120});
    m_repository->answer("fetchTotalSalesReport", Answer{20, 3, 3, 120});
    const QList<TotalSalesModel> rows = QCoro::waitFor(m_provider->exports.gather<TotalSalesModel>(
        m_provider->reports.totalSales.exportSource(), loadedSales(), &parseSale));
    QCOMPARE(rows.size(), 120);
    QCOMPARE(m_repository->calls, (QStringList{"fetchTotalSalesReport Year Wise|-|-|1|2025|1",
                                               "fetchTotalSalesReport Year Wise|-|-|1|2025|2",
                                               "fetchTotalSalesReport Year Wise|-|-|1|2025|3"}));
    QCOMPARE(toasts(), QStringList{});
    // The screen's own page stays as it was.
    QCOMPARE(m_provider->reports.totalSales.state().rows.size(), 0);

    // A period without rows while a page was loaded: no file of that page.
    m_repository->calls.clear();
    m_repository->answer("fetchTotalSalesReport", Answer{.emptyData = true});
    const auto none = gathered(m_provider->exports.gather<TotalSalesModel>(
        m_provider->reports.totalSales.exportSource(), loadedSales(), &parseSale));
    QCOMPARE(std::get<QString>(none), QString::fromLatin1(kNotWritten));
    QCOMPARE(m_repository->calls.size(), 1);
}

void TestReportProvider::yearWiseExportFailingMidwayWritesNothing()
{
    m_provider->filter.setReportPeriod(QStringLiteral("Year Wise"));
    m_repository->answer("fetchSalesByItemsReport", Answer{50, 1, 3, 120});
    m_repository->answer("fetchSalesByItemsReport", Answer{.fail = Fail::Timeout});
    SalesByItemModel loaded;
    loaded.itemName = QStringLiteral("Tea");
    const auto rows = gathered(m_provider->exports.gather<SalesByItemModel>(
        m_provider->reports.salesByItems.exportSource(), {loaded}, &SalesByItemModel::fromJson));
    QCOMPARE(std::get<QString>(rows), QString::fromLatin1(kNotWritten));
    QCOMPARE(m_repository->calls.size(), 2);
}

void TestReportProvider::exportLoaderShowsWhileRowsAreGathered()
{
    QWidget screen(&m_window);
    screen.show();
    Gate gate;
    m_repository->unpagedGate = &gate;
    m_repository->unpagedRows = {Json{{"OrderId", "w1"}}};
    QCoro::Task<std::optional<QList<TotalSalesModel>>> gathering =
        ReportExportService::fetchReportData<TotalSalesModel>(&screen, loadedSales(), &parseSale, m_provider->exports,
                                                              m_provider->reports.totalSales.exportSource());

    QWidget *loader = m_window.findChild<QWidget *>(QStringLiteral("reportExportLoader"));
    QVERIFY(loader);
    QVERIFY(loader->isVisible());
    // Inside the window, over all of it: no window of its own to be seen through.
    QVERIFY(!loader->isWindow());
    QCOMPARE(loader->parentWidget(), &m_window);
    QCOMPARE(loader->geometry(), m_window.rect());
    m_window.resize(m_window.width() + 40, m_window.height());
    QCOMPARE(loader->geometry(), m_window.rect());
    // Escape and a click do not close it, nor reach the screen beneath.
    QTest::keyClick(loader, Qt::Key_Escape);
    QTest::mouseClick(loader, Qt::LeftButton);
    QVERIFY(loader->isVisible());
    // An unpaged query has no pages to count.
    QVERIFY(!loader->findChild<QLabel *>(QStringLiteral("exportGatheredPages"))->isVisible());

    gate.open();
    const std::optional<QList<TotalSalesModel>> rows = QCoro::waitFor(std::move(gathering));
    QVERIFY(rows);
    QCOMPARE(orderIds(*rows), QStringList{"w1"});
    QTRY_COMPARE(m_window.findChildren<QWidget *>(QStringLiteral("reportExportLoader")).size(), 0);
}

void TestReportProvider::cancelledGatheringWritesNothing()
{
    // A year read page by page, cancelled from the loader while page 2 is
    // on its way: the loader goes at once, no page 3 is asked for, and the
    // export gets no rows to write (not even the loaded page).
    QWidget screen(&m_window);
    screen.show();
    m_provider->filter.setReportPeriod(QStringLiteral("Year Wise"));
    Gate gate;
    m_repository->answer("fetchTotalSalesReport", Answer{50, 1, 3, 120});
    m_repository->answer("fetchTotalSalesReport", Answer{50, 2, 3, 120, 0, Fail::None, &gate});
    QCoro::Task<std::optional<QList<TotalSalesModel>>> gathering =
        ReportExportService::fetchReportData<TotalSalesModel>(&screen, loadedSales(), &parseSale, m_provider->exports,
                                                              m_provider->reports.totalSales.exportSource());
    QTRY_COMPARE(m_repository->calls.size(), 2);
    // The pages gathered so far, of the year's.
    auto *pages = m_window.findChild<QLabel *>(QStringLiteral("exportGatheredPages"));
    QVERIFY(pages);
    QVERIFY(pages->isVisible());
    QCOMPARE(pages->text(), QStringLiteral("Page 1 of 3"));
    auto *cancel = m_window.findChild<QPushButton *>(QStringLiteral("cancelExportGatheringButton"));
    QVERIFY(cancel);
    QVERIFY(cancel->isVisible());
    cancel->click();
    QTRY_COMPARE(m_window.findChildren<QWidget *>(QStringLiteral("reportExportLoader")).size(), 0);

    gate.open();
    const std::optional<QList<TotalSalesModel>> rows = QCoro::waitFor(std::move(gathering));
    QVERIFY(!rows);
    QCOMPARE(m_repository->calls.size(), 2);
    QCOMPARE(toasts(), QStringList{});

    // The next export runs whole again.
    m_repository->calls.clear();
    m_repository->answer("fetchTotalSalesReport", Answer{20, 1, 1, 20});
    const QList<TotalSalesModel> again = QCoro::waitFor(m_provider->exports.gather<TotalSalesModel>(
        m_provider->reports.totalSales.exportSource(), loadedSales(), &parseSale));
    QCOMPARE(again.size(), 20);
}

void TestReportProvider::setupSharesOneOfEachHolder()
{
    setupReportsModule();
    QVERIFY(getIt().isRegistered<ReportFilter>());
    QVERIFY(getIt().isRegistered<ReportStates>());
    const ReportHolders first = registeredHolders();
    const ReportHolders second = registeredHolders();
    QCOMPARE(&first.filter, &second.filter);
    QCOMPARE(&first.reports, &second.reports);
    QCOMPARE(&first.search, &second.search);
    QCOMPARE(&first.fiscal, &second.fiscal);
    QCOMPARE(&first.orderItems, &second.orderItems);
    QCOMPARE(&first.exports, &second.exports);
}

QTEST_MAIN(TestReportProvider)
#include "tst_report_provider.moc"
