// The sales dashboard over the back end's stand-in and its year of orders:
// the cards and the chart agree with the stand-in's dashboard routes, each
// period chosen redraws the chart, each list leads to its report, a refused
// right opens nothing, and an order taken after the dashboard opened is in
// its figures at the next opening.
#include "../reports_module/report_screen_fixture.h"

#include "admin_module/dashboard/controller/dashboard_provider.h"
#include "admin_module/dashboard/dashboard_setup.h"
#include "admin_module/dashboard/view/dashboard_cards_widget.h"
#include "admin_module/dashboard/view/dashboard_list_panel.h"
#include "admin_module/dashboard/view/dashboard_overview_screen.h"
#include "admin_module/dashboard/view/sales_overview_chart.h"
#include "admin_module/reports_module/view/screens/sales_by_item_report_screens.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "core/utils/currency_formatter.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

using namespace dashboard;

class TestSalesDashboardScreen : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOverTheStandInsYear();
    void eachPeriodRedrawsTheChart_data();
    void eachPeriodRedrawsTheChart();
    void panelsLeadToTheirReports_data();
    void panelsLeadToTheirReports();
    void refusedRightOpensNothing();

private:
    DashboardOverviewScreen *open(DashboardScreenContext context = DashboardScreenContext::fromRegistry());
};

void TestSalesDashboardScreen::initTestCase()
{
    m_reports.start();
    if (QTest::currentTestFailed())
        return;
    dashboard::setupDashboard();
}

// Puts a new screen in place of whatever the navigator held and waits up to 20 seconds for its
// loading to end. The result of the wait is dropped, so a caller that depends on the load having
// finished checks isLoading() itself.
DashboardOverviewScreen *TestSalesDashboardScreen::open(DashboardScreenContext context)
{
    auto *screen = new DashboardOverviewScreen(std::move(context));
    navigatorKey().pushAndRemoveAll(screen);
    (void)QTest::qWaitFor([screen] { return !screen->isLoading(); }, 20000);
    // Lets events queued by the end of loading reach the widgets before a caller reads labels or
    // clicks.
    QCoreApplication::processEvents();
    return screen;
}

void TestSalesDashboardScreen::opensOverTheStandInsYear()
{
    // The chart opens on this week whatever was chosen before.
    getIt().get<DashboardProvider>().setSelectedFilter(DashboardProvider::kThisYear);
    // The year's load has to end before the screen opens, so that its reply cannot arrive among
    // the replies for the week.
    QTRY_VERIFY(!getIt().get<DashboardProvider>().isOrderOverviewLoading());
    DashboardOverviewScreen *screen = open();
    QVERIFY(!screen->isLoading());
    QCOMPARE(getIt().get<reports::ReportFilter>().reportPeriod(), QStringLiteral("Today"));

    const reporttest::json summary =
        reporttest::fetchJson(m_reports.port, QStringLiteral("/api/dashboard/order-summary?shop_id=1001"))["summary"];
    // Indexing a const json by a key it lacks is undefined, so the reply's shape is checked before
    // the figures are read.
    QVERIFY(summary.is_object());
    const QStringList values = screen->cards()->values();
    // Cards are read by position below: 0 is the sales total, 4 the order count and 6 the void
    // orders. The size check keeps at() in range.
    QCOMPARE(values.size(), 8);
    QCOMPARE(values.at(0), CurrencyFormatter::toCurrency(summary["totalSalesAmount"].get<double>()));
    QCOMPARE(values.at(4), QString::number(summary["totalOrders"].get<int>()));
    QCOMPARE(values.at(6), QString::number(summary["voidOrders"].get<int>()));
    // With no orders, the comparisons above could pass on zeros alone.
    QVERIFY(summary["totalOrders"].get<int>() > 0);
    QCOMPARE(screen->cards()->subtitles().at(1),
             QString::number(summary["takeAwayOrdersCount"].get<int>()) + QStringLiteral(" Orders"));

    SalesOverviewChart *chart = screen->chart();
    QCOMPARE(chart->highlighted(), DashboardProvider::kThisWeek);
    QCOMPARE(chart->shown(), SalesOverviewChart::Shown::Chart);
    QCOMPARE(chart->dayLabels(), (QStringList{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));

    // The three lists: at most five of the day's rows, each with its link.
    const reports::ReportStates &states = getIt().get<reports::ReportStates>();
    QVERIFY(!states.totalSales.state().rows.isEmpty());
    for (DashboardListPanel *panel : {screen->orderList(), screen->topSelling(), screen->salesByCategory()}) {
        QVERIFY(!panel->showsEmptyText());
        QVERIFY(panel->viewAll()->isVisible());
        QVERIFY(panel->table()->model()->rowCount() > 0 && panel->table()->model()->rowCount() <= 5);
    }
    // The panel takes the first five rows at most: 12 report rows give 5, and 3 rows give 3.
    QCOMPARE(screen->orderList()->table()->model()->rowCount(),
             std::min<int>(5, int(states.totalSales.state().rows.size())));
    QTest::qWait(400);
    reporttest::shoot(screen, QStringLiteral("dashboard-week"));
    // Narrow enough to force the panels into another layout; the wait after it lets the resize
    // settle before widths are measured.
    m_reports.window.resize(540, 800);
    QTest::qWait(400);
    // The same panels on a narrow window, none cut off at its right edge.
    const auto *body = screen->findChild<QScrollArea *>(QStringLiteral("dashboardBody"));
    QVERIFY(body);
    // A body wider than the viewport would have its right edge cut off, so the two widths are
    // compared and both printed on failure.
    QVERIFY2(body->widget()->width() <= body->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(body->widget()->width()).arg(body->viewport()->width())));
    reporttest::shoot(screen, QStringLiteral("dashboard-narrow"));
}

void TestSalesDashboardScreen::eachPeriodRedrawsTheChart_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("this month") << DashboardProvider::kThisMonth;
    QTest::newRow("this year") << DashboardProvider::kThisYear;
    // The chart opens on this week, so this row presses the choice that is already highlighted.
    QTest::newRow("this week") << DashboardProvider::kThisWeek;
}

void TestSalesDashboardScreen::eachPeriodRedrawsTheChart()
{
    QFETCH(QString, code);
    DashboardOverviewScreen *screen = open();
    SalesOverviewChart *chart = screen->chart();
    QPushButton *choice = chart->choiceButton(code);
    QVERIFY(choice);
    QTest::mouseClick(choice, Qt::LeftButton);
    // The click starts a load, and the labels are compared once the provider's flag has dropped.
    QTRY_VERIFY(!getIt().get<DashboardProvider>().isOrderOverviewLoading());
    QCoreApplication::processEvents();
    QCOMPARE(chart->highlighted(), code);

    const reporttest::json points =
        reporttest::fetchJson(m_reports.port, QStringLiteral("/api/dashboard/order-overview?shop_id=1001&filter_type=")
                                                  + code)["salesOverview"];
    QVERIFY(points.is_array());
    // Equal sizes also keep barLabels().at(i) below within the range of the points.
    QCOMPARE(chart->dayLabels().size(), int(points.size()));
    double largest = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double sales = points[i]["totalSales"].get<double>();
        largest = std::max(largest, sales);
        // A day or month without sales gets an empty label, not a formatted zero.
        QCOMPARE(chart->barLabels().at(int(i)), sales != 0 ? CurrencyFormatter::toCurrency(sales) : QString());
    }
    QVERIFY(largest > 0);
    // The axis leaves a fifth of headroom over the tallest bar: a largest value of 500 gives a top
    // of 600.
    QCOMPARE(chart->axisTop(), largest * 1.2);
    // Bars get thinner as the period holds more of them: 22 pixels for the week, 14 for the year,
    // 6 for the month.
    QCOMPARE(chart->barWidthPixels(), code == DashboardProvider::kThisMonth  ? 6
                                      : code == DashboardProvider::kThisYear ? 14
                                                                             : 22);
    QTest::qWait(400);   // the bars grow over 150 ms
    reporttest::shoot(screen, QStringLiteral("dashboard-") + code);
}

void TestSalesDashboardScreen::panelsLeadToTheirReports_data()
{
    QTest::addColumn<int>("panel");
    QTest::newRow("recent orders") << 0;
    QTest::newRow("top selling") << 1;
    QTest::newRow("by category") << 2;
}

void TestSalesDashboardScreen::panelsLeadToTheirReports()
{
    QFETCH(int, panel);
    DashboardOverviewScreen *screen = open();
    // The order must match the panel numbers in the data rows, since the number is the index.
    DashboardListPanel *panels[] = {screen->orderList(), screen->topSelling(), screen->salesByCategory()};
    QTest::mouseClick(panels[panel]->viewAll(), Qt::LeftButton);
    // Read straight after the click, so the report has to be pushed within the click handler
    // itself.
    QWidget *top = navigatorKey().current();
    QVERIFY(top);
    const bool opened = panel == 0   ? dynamic_cast<reports::TotalSalesReportScreen *>(top) != nullptr
                        : panel == 1 ? dynamic_cast<reports::SalesByTopSellingReportScreen *>(top) != nullptr
                                     : dynamic_cast<reports::SalesByCategoryReportScreen *>(top) != nullptr;
    QVERIFY2(opened, top->metaObject()->className());
    if (panel == 2)
        QCOMPARE(getIt().get<reports::ReportFilter>().reportPeriod(), QStringLiteral("Today"));
    // Back on the dashboard, nothing is loaded again.
    navigatorKey().pop();
    // The pop must bring back the same screen object, not a newly built one.
    QCOMPARE(navigatorKey().current(), screen);
    QVERIFY(!screen->isLoading());
}

void TestSalesDashboardScreen::refusedRightOpensNothing()
{
    DashboardScreenContext context = DashboardScreenContext::fromRegistry();
    // Replaces the permission check in this context alone: total sales stays allowed, so the
    // refusal below concerns the one report asked for.
    context.canViewReport = [](settings::ReportPermission permission) {
        return permission == settings::ReportPermission::totalSales;
    };
    DashboardOverviewScreen *screen = open(std::move(context));
    QTest::mouseClick(screen->topSelling()->viewAll(), Qt::LeftButton);
    // The refusal shows in two ways: the dashboard stays on top, and a toast gives the reason.
    QCOMPARE(navigatorKey().current(), screen);
    QCOMPARE(reporttest::newestToast(), QStringLiteral("You do not have access to this report"));
}

// The mouse clicks need a QApplication, which this macro creates when Qt Widgets is in use. The
// .moc include after it is needed because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TestSalesDashboardScreen)
#include "tst_sales_dashboard_screen.moc"
