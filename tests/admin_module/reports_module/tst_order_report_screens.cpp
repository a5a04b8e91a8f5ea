// The order reports (today's sales since the drawer was opened, void,
// discount and refunded orders) against the back end's stand-in on
// 127.0.0.1: the hub's tiles open them on today, every period loads its
// rows, the summaries count the period's orders as the server does, the
// cells follow the invoice, guest and payment rules, and both exports hold
// the period's orders with their summary.
#include "admin_module/reports_module/controller/report_holders.h"
#include "core/utils/app_clock.h"
#include "report_screen_fixture.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/discount_order_report_screen.h"
#include "admin_module/reports_module/view/screens/refund_report_screen.h"
#include "admin_module/reports_module/view/screens/today_sales_report_screen.h"
#include "admin_module/reports_module/view/screens/void_order_report_screen.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/item_detail_dialog.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "backend_stub.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/controls/custom_pagination.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::newestToast;
using reporttest::shoot;

// Picks one of the four reports in the data tables and the helper switches. Today is the odd one
// out: it has no period to choose and no export path, so several tests handle it apart from the
// other three.
enum class Kind { Today, Void, Discount, Refund };

}   // namespace

// Lets a Kind travel through the data tables, which hold their cells as QVariant values. The macro
// specialises a Qt template and so has to stand at global scope, which is why the unnamed
// namespace closes before it.
Q_DECLARE_METATYPE(Kind)

class TestOrderReportScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    // Runs once before the first test.
    void initTestCase();
    // Runs after each test function and after each row of a data-driven one. Two tests also call
    // it by hand, to open several screens within one function.
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row. Renaming one without the other breaks the pair.
    void hubTileOpensToday_data();
    void hubTileOpensToday();
    void todaySalesCountsTheWholeSession();
    void periodLoadsItsRows_data();
    void periodLoadsItsRows();
    void getDataAsksForTheFirstPage();
    void periodChipStartsAtPageOne_data();
    void periodChipStartsAtPageOne();
    void failedLoadShowsRetryAndNoFigures();
    void cellsFollowTheOrderRules();
    void itemsButtonIsKeyedByTheOrderId();
    void exportHoldsThePeriod_data();
    void exportHoldsThePeriod();
    void emptyRefundPeriodExportsNothing();
    void screenshots();

private:
    // Gives null when the pushed widget is no ReportScreenFrame; the same pointer is kept in
    // m_screen for the other helpers.
    ReportScreenFrame *openScreen(Kind kind, const QString &period);
    // Waits on the report's own loading flag, not on what is painted. A screen may follow a moment
    // later, so checks of its error or content state after a reload can need a retrying check of
    // their own.
    void waitForLoad(Kind kind) const
    {
        reporttest::waitForLoad([this, kind] { return loading(kind); });
    }
    // Searches the screen held in m_screen, so a screen must have been opened first.
    FilterButtonWidget *chip(const QString &label) const { return reporttest::chip(m_screen, label); }
    int serverCount(const QString &exportPath) const { return reporttest::serverCount(m_reports.port, exportPath); }
    bool loading(Kind kind) const;
    int totalRecords(Kind kind) const;
    int shownRows(Kind kind) const;
    QString exportUrl(Kind kind) const;
    void setPage(Kind kind, int page);
    int currentPage(Kind kind) const;
    void setSessionOpening(const QDateTime &opening);

    // The screen under test, borrowed: it is handed to the navigator when pushed and is never
    // deleted here. Null between tests.
    ReportScreenFrame *m_screen = nullptr;
};

void TestOrderReportScreens::initTestCase()
{
    m_reports.start();
    // Opened a day ago, so that the stand-in has sold something before now
    // at any hour (its orders start at eight in the morning).
    setSessionOpening(appclock::now().addDays(-1));
}

void TestOrderReportScreens::cleanup()
{
    // The screen pointer is dropped along with the fixture's own tidying, so that no later helper
    // reaches a screen of the previous test. The opening time is put back because two tests move
    // it nine days into the past.
    m_reports.afterEach();
    m_screen = nullptr;
    setSessionOpening(appclock::now().addDays(-1));
}

void TestOrderReportScreens::setSessionOpening(const QDateTime &opening)
{
    // Blocks until the preference is stored, so a screen opened right after this reads the new
    // time. Month and day are written without a leading zero: midnight on 5 March 2026 becomes
    // "2026-3-5 00:00:00".
    QCoro::waitFor(AppPref::setOpenBalanceDate(opening.toString(QStringLiteral("yyyy-M-d HH:mm:ss"))));
}

// As the hub opens them: period set, the report reset, the screen pushed.
ReportScreenFrame *TestOrderReportScreens::openScreen(Kind kind, const QString &period)
{
    // The period has to be in place before the screen is made, since the screen comes up on
    // whatever the shared filter holds.
    provider().filter.setReportPeriod(period);
    QWidget *screen = nullptr;
    switch (kind) {
    case Kind::Today:
        screen = nav::registry().call<nav::Id::TodaySalesReport>();
        break;
    case Kind::Void:
        provider().reports.voidOrders.reset();
        screen = nav::registry().call<nav::Id::VoidOrderReport>();
        break;
    case Kind::Discount:
        provider().reports.discountOrders.reset();
        screen = nav::registry().call<nav::Id::DiscountOrderReport>();
        break;
    case Kind::Refund:
        provider().reports.refundDetails.reset();
        screen = nav::registry().call<nav::Id::RefundDetailsReport>();
        break;
    }
    // The push comes before the cast, so a screen of an unexpected class would still be on the
    // navigator's stack while m_screen is null.
    navigatorKey().push(screen);
    m_screen = qobject_cast<ReportScreenFrame *>(screen);
    return m_screen;
}

// Reads the report's state and needs no open screen. Each of the four kinds returns inside the
// switch; the value after it only satisfies the compiler.
bool TestOrderReportScreens::loading(Kind kind) const
{
    switch (kind) {
    case Kind::Today:
        return provider().reports.todaySales.state().isLoading;
    case Kind::Void:
        return provider().reports.voidOrders.state().isLoading;
    case Kind::Discount:
        return provider().reports.discountOrders.state().isLoading;
    case Kind::Refund:
        return provider().reports.refundDetails.state().isLoading;
    }
    return false;
}

// The size of the whole period as the report state holds it, not the number of rows loaded: with
// 120 orders this is 120 while the table shows 50.
int TestOrderReportScreens::totalRecords(Kind kind) const
{
    switch (kind) {
    case Kind::Today:
        return provider().reports.todaySales.state().totalRecords;
    case Kind::Void:
        return provider().reports.voidOrders.state().totalRecords;
    case Kind::Discount:
        return provider().reports.discountOrders.state().totalRecords;
    case Kind::Refund:
        return provider().reports.refundDetails.state().totalRecords;
    }
    return -1;
}

// The casts are unchecked, so kind must name the report that is open in m_screen. Passing another
// kind, or calling this before a screen is open, is undefined behaviour.
int TestOrderReportScreens::shownRows(Kind kind) const
{
    switch (kind) {
    case Kind::Today:
        return static_cast<TodaySalesReportScreen *>(m_screen)->table()->shownRowCount();
    case Kind::Void:
        return static_cast<VoidOrderReportScreen *>(m_screen)->table()->shownRowCount();
    case Kind::Discount:
        return static_cast<DiscountOrderReportScreen *>(m_screen)->table()->shownRowCount();
    case Kind::Refund:
        return static_cast<RefundDetailsReportScreen *>(m_screen)->table()->shownRowCount();
    }
    return -1;
}

// The path is asked of the report anew on each call, so call this once the wanted period is
// loaded. Today's sales give an empty string, and the tests do not ask the server for a count with
// it.
QString TestOrderReportScreens::exportUrl(Kind kind) const
{
    switch (kind) {
    case Kind::Void:
        return provider().reports.voidOrders.exportSource().path;
    case Kind::Discount:
        return provider().reports.discountOrders.exportSource().path;
    case Kind::Refund:
        return provider().reports.refundDetails.exportSource().path;
    case Kind::Today:
        break;
    }
    return {};
}

// Each return passes on a void call and does the work of a break. The load that follows is not
// awaited here; callers follow up with waitForLoad.
void TestOrderReportScreens::setPage(Kind kind, int page)
{
    switch (kind) {
    case Kind::Today:
        return provider().reports.todaySales.setPage(page);
    case Kind::Void:
        return provider().reports.voidOrders.setPage(page);
    case Kind::Discount:
        return provider().reports.discountOrders.setPage(page);
    case Kind::Refund:
        return provider().reports.refundDetails.setPage(page);
    }
}

// Pages count from 1, so the -1 at the end could not be mistaken for a page.
int TestOrderReportScreens::currentPage(Kind kind) const
{
    switch (kind) {
    case Kind::Today:
        return provider().reports.todaySales.state().currentPage;
    case Kind::Void:
        return provider().reports.voidOrders.state().currentPage;
    case Kind::Discount:
        return provider().reports.discountOrders.state().currentPage;
    case Kind::Refund:
        return provider().reports.refundDetails.state().currentPage;
    }
    return -1;
}

void TestOrderReportScreens::hubTileOpensToday_data()
{
    QTest::addColumn<Kind>("kind");
    // The screen's id travels as a plain int, which spares nav::Id a metatype declaration of its
    // own; the test casts each tile's id the same way before comparing.
    QTest::addColumn<int>("screen");
    QTest::newRow("today sales") << Kind::Today << int(nav::Id::TodaySalesReport);
    QTest::newRow("void orders") << Kind::Void << int(nav::Id::VoidOrderReport);
    QTest::newRow("discount orders") << Kind::Discount << int(nav::Id::DiscountOrderReport);
    QTest::newRow("refunds") << Kind::Refund << int(nav::Id::RefundDetailsReport);
}

void TestOrderReportScreens::hubTileOpensToday()
{
    QFETCH(Kind, kind);
    QFETCH(int, screen);
    // Leaves the shared filter on a period other than today. Without this, the later check for
    // "Today" could pass merely because the filter already stood there, and would not prove that
    // the tile sets it.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    auto *hub = qobject_cast<ReportsScreen *>(nav::registry().call<nav::Id::Reports>());
    QVERIFY(hub);
    navigatorKey().pushAndRemoveAll(hub);
    // Lets the hub handle its pending events before its tiles are looked up and clicked.
    QCoreApplication::processEvents();
    // Stays null when the hub does not show the tile, which the check after the loop reports
    // before anything is clicked.
    ReportTile *tile = nullptr;
    for (ReportTile *shown : hub->shownTiles())
        if (int(shown->entry().screen) == screen)
            tile = shown;
    QVERIFY2(tile, "the hub offers the tile");
    QTest::mouseClick(tile, Qt::LeftButton);
    // The click reaches the screen through the navigator and not through openScreen, so m_screen
    // is set by hand for the helpers. If no report came up, the newest toast becomes the failure
    // message.
    m_screen = qobject_cast<ReportScreenFrame *>(navigatorKey().current());
    QVERIFY2(m_screen, qPrintable(newestToast()));
    waitForLoad(kind);

    QVERIFY2(totalRecords(kind) > 0, "the stand-in has such orders today");
    // A page holds at most 50 rows: 12 orders show 12 rows, 120 orders show 50.
    QCOMPARE(shownRows(kind), std::min(totalRecords(kind), 50));
    QVERIFY(m_screen->stateBuilder()->isContentShown());
    if (kind == Kind::Today) {
        // No period to choose: neither chips nor panel.
        QVERIFY(!m_screen->filterBar()->isVisibleTo(m_screen));
        QVERIFY(static_cast<TodaySalesReportScreen *>(m_screen)->exportButton()->isVisibleTo(m_screen));
    } else {
        // The state, the selected chip and the server's count must agree; a chip lit on "Today"
        // over another period's rows would fail the last of the three.
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
        QVERIFY(chip(l10n::tr("today"))->isSelected());
        QCOMPARE(totalRecords(kind), serverCount(exportUrl(kind)));
    }
    // Going back must reach the very hub that was opened, as the pointers are compared, not a new
    // one of the same class.
    navigatorKey().pop();
    QCOMPARE(navigatorKey().current(), hub);
}

void TestOrderReportScreens::todaySalesCountsTheWholeSession()
{
    // A session open for ten days holds more than one page.
    setSessionOpening(QDateTime(appclock::today().addDays(-9), QTime(0, 0)));
    // The opening time was moved before this line because the screen takes the session from the
    // preference when it loads. "Custom" is passed on purpose, to show that the shared period
    // leaves this report alone.
    auto *screen = static_cast<TodaySalesReportScreen *>(openScreen(Kind::Today, QStringLiteral("Custom")));
    waitForLoad(Kind::Today);
    // A reference into the report, not a copy, so it is read only after the wait.
    const ReportState<TodaySalesModel> &state = provider().reports.todaySales.state();
    QVERIFY2(state.totalRecords > 50, qPrintable(QString::number(state.totalRecords)));
    // Exactly one full page, which together with the larger total tells the session's count apart
    // from the page's.
    QCOMPARE(screen->table()->shownRowCount(), 50);
    // The session's count, not the page's.
    QCOMPARE(screen->countLine()->text(), l10n::tr("total_order_count") + " = " + QString::number(state.totalRecords));
    QCOMPARE(screen->amountLine()->text(), l10n::tr("total_sales_of_today_bases_on_end_day_session")
                                               + " ($) = " + AppUtils::formatPrice(state.totalAmount));
    QVERIFY(screen->pager());
    // The shared period is not this report's: no panel shows for "Custom".
    QVERIFY(!screen->filterBar()->isVisibleTo(screen));
}

void TestOrderReportScreens::periodLoadsItsRows_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("period");
    // The key of the word the summary line puts after "of this"; empty for "Custom", which has no
    // such word.
    QTest::addColumn<QString>("label");
    // Three reports by three periods make nine rows, and the discount report's year adds a tenth.
    // The report's name is part of each row's name, which keeps the names distinct.
    for (Kind kind : {Kind::Void, Kind::Discount, Kind::Refund}) {
        const char *name = kind == Kind::Void ? "void" : kind == Kind::Discount ? "discount" : "refund";
        QTest::addRow("%s, This Week", name) << kind << "This Week"
                                             << "week";
        QTest::addRow("%s, Month Wise", name) << kind << "Month Wise"
                                              << "month";
        QTest::addRow("%s, Custom", name) << kind << "Custom"
                                          << "";
    }
    QTest::addRow("discount, Year Wise") << Kind::Discount << "Year Wise"
                                         << "year";
}

void TestOrderReportScreens::periodLoadsItsRows()
{
    QFETCH(Kind, kind);
    QFETCH(QString, period);
    QFETCH(QString, label);
    // Starts on today and waits for it, so that the chip clicked next is a real change and the
    // first load cannot be taken for the second.
    openScreen(kind, QStringLiteral("Today"));
    waitForLoad(kind);

    // Read once, so that the range and the month are reckoned from the same day.
    const QDate today = appclock::today();
    QTest::mouseClick(chip(ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    // "This Week" loads on the click itself. The other periods need a month, a year or a range
    // first, so the click only clears the table, and nothing may load until the get data button is
    // pressed.
    if (period != QLatin1String("This Week")) {
        QVERIFY(!loading(kind));
        QVERIFY(m_screen->stateBuilder()->isEmptyShown());
        if (period == QLatin1String("Month Wise")) {
            // addMonths keeps to the length of the target month: 31 March gives the last day of
            // February, so the month before is not skipped.
            const QDate lastMonth = today.addMonths(-1);
            reporttest::chooseMonth(provider(), lastMonth);
        } else if (period == QLatin1String("Year Wise")) {
            provider().filter.setSelectedYear(m_reports.yearWithHistory());
        } else {
            // Sixty days with both ends counted, ending yesterday.
            provider().filter.setStartDate(today.addDays(-60));
            provider().filter.setEndDate(today.addDays(-1));
        }
        // The panel's button is looked up only now, after the chip has put the filter on the new
        // period.
        QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    }
    waitForLoad(kind);

    const int records = totalRecords(kind);
    // The year is left out because it has no export path that returns all its orders at once, and
    // so nothing to count against.
    if (period != QLatin1String("Year Wise"))
        QCOMPARE(records, serverCount(exportUrl(kind)));
    QVERIFY2(records > 0, "the stand-in has such orders in the period");
    QCOMPARE(shownRows(kind), std::min(records, 50));
    QVERIFY(chip(ReportFilterItem::forPeriod(period).label)->isSelected());
    // With at least one record proven above, this demands a pager even when all rows fit on one
    // page.
    QCOMPARE(m_screen->pager() != nullptr, records > 0);

    // "Custom" has no label: two spaces stand before the parenthesis.
    const QString periodText = label.isEmpty() ? QString() : l10n::tr(label.toLatin1().constData());
    // The expected amount is formatted from the report's own total, so this checks wording and
    // formatting, not the sum. Refunds match neither branch; their summary figures are checked in
    // cellsFollowTheOrderRules.
    if (kind == Kind::Void) {
        auto *screen = static_cast<VoidOrderReportScreen *>(m_screen);
        QCOMPARE(screen->amountLine()->text(),
                 QStringLiteral("Total void order amount of this ") + periodText
                     + " ($) = " + AppUtils::formatPrice(provider().reports.voidOrders.state().totalAmount));
        QCOMPARE(screen->countLine()->text(), l10n::tr("total_void_order_count") + " = " + QString::number(records));
    } else if (kind == Kind::Discount) {
        auto *screen = static_cast<DiscountOrderReportScreen *>(m_screen);
        QCOMPARE(screen->amountLine()->text(),
                 QStringLiteral("Total discount order amount of this ") + periodText
                     + " ($) = " + AppUtils::formatPrice(provider().reports.discountOrders.state().totalAmount));
        QCOMPARE(screen->countLine()->text(), l10n::tr("total_order_count") + " = " + QString::number(records));
    }
}

void TestOrderReportScreens::getDataAsksForTheFirstPage()
{
    // A year of discounts spans pages; the second is shown.
    openScreen(Kind::Discount, QStringLiteral("Today"));
    // The first load must be over before the year is chosen, or the wait further down could end on
    // the wrong load.
    waitForLoad(Kind::Discount);
    QTest::mouseClick(chip(l10n::tr("year_wise")), Qt::LeftButton);
    provider().filter.setSelectedYear(m_reports.yearWithHistory());
    QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad(Kind::Discount);
    // Bound by reference, so the page checks below see the state as it is after each later load.
    const ReportState<DiscountOrderModel> &state = provider().reports.discountOrders.state();
    // Page 2 has to exist before it is asked for; otherwise the test would prove nothing about a
    // held page.
    QVERIFY2(state.totalPages > 1, "a year holds more than one page of discounts");
    provider().reports.discountOrders.setPage(2);
    waitForLoad(Kind::Discount);
    QCOMPARE(state.currentPage, 2);

    // Another period's get data starts on its first page, whatever page was held.
    QTest::mouseClick(chip(l10n::tr("month_wise")), Qt::LeftButton);
    const QDate lastMonth = appclock::today().addMonths(-1);
    reporttest::chooseMonth(provider(), lastMonth);
    QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad(Kind::Discount);
    // The page went from 2 back to 1 with no setPage call in between: the get data button alone
    // has to do it.
    QCOMPARE(state.currentPage, 1);
    QCOMPARE(shownRows(Kind::Discount), std::min(state.totalRecords, 50));
}

void TestOrderReportScreens::periodChipStartsAtPageOne_data()
{
    QTest::addColumn<Kind>("kind");
    // The translation key of the chip to click. Both chips load at once, without the get data
    // button, which is the path getDataAsksForTheFirstPage does not cover.
    QTest::addColumn<QString>("chipKey");
    QTest::newRow("void orders, This Week") << Kind::Void << "this_week";
    QTest::newRow("discount orders, Today") << Kind::Discount << "today";
}

// The whole history spans pages; the page read last is no page of the
// period chosen next.
void TestOrderReportScreens::periodChipStartsAtPageOne()
{
    QFETCH(Kind, kind);
    QFETCH(QString, chipKey);
    openScreen(kind, QStringLiteral("Custom"));
    provider().filter.setStartDate(m_reports.seedDay.addDays(-364));
    provider().filter.setEndDate(m_reports.seedDay);
    QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad(kind);
    QVERIFY2(totalRecords(kind) > 50, "the history holds more than a page of such orders");
    // Rounds up to whole pages: 51 orders give 100 / 50 = 2, 100 give 149 / 50 = 2 and 101 give
    // 150 / 50 = 3. With more than 50 orders proven above, the last page is at least the second.
    const int last = (totalRecords(kind) + 49) / 50;
    setPage(kind, last);
    waitForLoad(kind);
    QCOMPARE(currentPage(kind), last);

    QTest::mouseClick(chip(l10n::tr(chipKey.toLatin1().constData())), Qt::LeftButton);
    waitForLoad(kind);
    // A page kept from the long history could lie past the end of the shorter period, which would
    // then look empty although it has orders.
    QCOMPARE(currentPage(kind), 1);
    QVERIFY2(totalRecords(kind) > 0, "the stand-in has such orders in the period");
    QCOMPARE(totalRecords(kind), serverCount(exportUrl(kind)));
    // The table shows the period's first rows, the pager its first page.
    QCOMPARE(shownRows(kind), std::min(totalRecords(kind), 50));
    QVERIFY(m_screen->stateBuilder()->isContentShown());
    QVERIFY(m_screen->pager());
    // The pager's text has to agree with the state: on page 3 it would begin at row 101 instead.
    QVERIFY2(m_screen->pager()->infoText().startsWith(QStringLiteral("Showing 1 to ")),
             qPrintable(m_screen->pager()->infoText()));
}

// Before get data, while loading and after a failure the summary shows no
// figures; a failure shows its error with Retry, and export waits for a load.
void TestOrderReportScreens::failedLoadShowsRetryAndNoFigures()
{
    auto *screen = static_cast<VoidOrderReportScreen *>(openScreen(Kind::Void, QStringLiteral("Today")));
    waitForLoad(Kind::Void);
    // The label that stands in for the figures. It and the export button are looked up once and
    // used to the end of the test, so the screen must keep these widgets through its reloads and
    // not build new ones.
    QLabel *none = screen->findChild<QLabel *>(QStringLiteral("reportNoFigures"));
    QVERIFY(none);
    ExportReportButton *exportButton = screen->filterBar()->exportButton();
    QVERIFY(exportButton);
    // Today must have a real amount first, so that the checks below show figures being hidden and
    // not merely missing.
    QVERIFY(provider().reports.voidOrders.state().totalAmount > 0);
    // isVisibleTo asks whether the widget would show if the screen did, so the result does not
    // hang on the window being on display.
    QVERIFY(screen->amountLine()->isVisibleTo(screen));
    QVERIFY(!none->isVisibleTo(screen));
    QVERIFY(exportButton->isEnabled());

    // A custom range not loaded yet: no figure of today's stands over it.
    QTest::mouseClick(chip(l10n::tr("custom")), Qt::LeftButton);
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QVERIFY(none->isVisibleTo(screen));
    QVERIFY(!screen->amountLine()->isVisibleTo(screen));
    QVERIFY(!screen->countLine()->isVisibleTo(screen));
    QVERIFY(!exportButton->isEnabled());
    QVERIFY(!screen->pager());

    // A failed load: the error with Retry in the table's place, no figures.
    reporttest::cutTheConnection();
    // The connection is cut before the click, so the load this click starts is the one that fails.
    QTest::mouseClick(chip(l10n::tr("today")), Qt::LeftButton);
    waitForLoad(Kind::Void);
    QVERIFY(provider().reports.voidOrders.state().failed);
    // The flag in the state is already set here; the screen may take a moment longer to swap its
    // content, hence the retrying check.
    QTRY_VERIFY_WITH_TIMEOUT(screen->stateBuilder()->isErrorShown(), 15000);
    QVERIFY(screen->stateBuilder()->retryButton()->isVisibleTo(screen));
    QVERIFY(none->isVisibleTo(screen));
    QVERIFY(!exportButton->isEnabled());

    // Retry once the back end is there again loads the period.
    testsupport::serverClient().setSettings(m_reports.settings);
    QTest::mouseClick(screen->stateBuilder()->retryButton(), Qt::LeftButton);
    waitForLoad(Kind::Void);
    QVERIFY(!provider().reports.voidOrders.state().failed);
    QTRY_VERIFY_WITH_TIMEOUT(screen->stateBuilder()->isContentShown(), 15000);
    QVERIFY(screen->amountLine()->isVisibleTo(screen));
    QVERIFY(!none->isVisibleTo(screen));
    QVERIFY(exportButton->isEnabled());
}

void TestOrderReportScreens::cellsFollowTheOrderRules()
{
    // A fixed moment, so the rows do not depend on the day the test runs.
    const QDateTime at(QDate(2026, 3, 5), QTime(12, 0));
    // Discounts: a split payment key, even empty, wins over the payment.
    DiscountOrderModel split;
    split.transDate = at;
    split.orderId = QStringLiteral("9001");
    split.posOrderId = QStringLiteral("T1-9001");
    split.paymentMethod = QStringLiteral("Cash");
    // The field is an optional: this makes it hold an empty string, while reset() on the second
    // row leaves it with no value. That difference alone decides the payment cells, which are
    // empty for the first row and "Cash" for the second.
    split.splitPaymentMethod = QString();
    // Amount and discount differ so that the summary can tell them apart: the two rows add up to
    // 40.00 by amount but would give 5.00 by discount.
    split.totalAmount = 20;
    split.discount = 2.5;
    DiscountOrderModel plain = split;
    plain.orderId = QStringLiteral("9002");
    plain.posOrderId.clear();
    plain.splitPaymentMethod.reset();
    plain.couponcode = QStringLiteral("SAVE10");
    auto *discounts = static_cast<DiscountOrderReportScreen *>(openScreen(Kind::Discount, QStringLiteral("Today")));
    // Puts the rows straight into the table, past the report state and the server, so each cell
    // can be traced to a field set above.
    discounts->table()->setRows({split, plain});
    const auto *dt = discounts->table();
    // The invoice cell takes posOrderId and falls back to orderId when that is empty.
    QCOMPARE(dt->cellText(0, 1), QStringLiteral("T1-9001"));
    QCOMPARE(dt->cellText(1, 1), QStringLiteral("9002"));
    // Neither row names a customer, so this cell reads "Guest" and the one after it a dash.
    QCOMPARE(dt->cellText(0, 2), QStringLiteral("Guest"));
    QCOMPARE(dt->cellText(0, 3), QStringLiteral("-"));
    QCOMPARE(dt->cellText(0, 4), QString());
    QCOMPARE(dt->cellText(1, 4), QStringLiteral("Cash"));
    QCOMPARE(dt->cellText(0, 7), QStringLiteral("-"));
    QCOMPARE(dt->cellText(1, 7), QStringLiteral("SAVE10"));
    QCOMPARE(dt->cellText(0, 8), QStringLiteral("2.50"));
    QCOMPARE(DiscountOrderReportScreen::pdfRow(split).at(7), QStringLiteral("-"));
    // A missing coupon is a dash on screen and in the PDF, but an empty cell in the spreadsheet.
    QCOMPARE(DiscountOrderReportScreen::excelRow(split).at(7).toString(), QString());
    // The amount goes to the spreadsheet as an ExportAmount and not as formatted text;
    // exportHoldsThePeriod checks that such a column reads back as a number.
    QCOMPARE(DiscountOrderReportScreen::excelRow(split).at(8).metaType(), QMetaType::fromType<reports::ExportAmount>());
    // The PDF's amount line adds up the orders' amounts, not their discounts.
    QCOMPARE(discounts->summaryMetrics({split, plain}).at(0).second, QStringLiteral("40.00"));
    QCOMPARE(discounts->summaryMetrics({split, plain}).at(1).second, QStringLiteral("2"));
    // Ends the discount part before the next screen opens. The pointers taken from that screen
    // must not be used past this point.
    cleanup();

    // Today's sales: the table shows the payment, the export a split.
    TodaySalesModel sale;
    sale.transDate = at;
    sale.orderId = QStringLiteral("9003");
    sale.paymentMethod = QStringLiteral("Cash");
    sale.splitPaymentMethod = QStringLiteral("Cash, Card");
    sale.totalAmount = 12.5;
    auto *today = static_cast<TodaySalesReportScreen *>(openScreen(Kind::Today, QStringLiteral("Today")));
    today->table()->setRows({sale});
    QCOMPARE(today->table()->cellText(0, 4), QStringLiteral("Cash"));
    QCOMPARE(TodaySalesReportScreen::pdfRow(sale).at(4), QStringLiteral("Cash, Card"));
    QCOMPARE(TodaySalesReportScreen::pdfRow(sale).at(6), QStringLiteral("12.50"));
    QCOMPARE(TodaySalesReportScreen::excelRow(sale).at(6).metaType(), QMetaType::fromType<reports::ExportAmount>());
    cleanup();

    // Refunds: the amount's caption carries the currency; the PDF a plain number.
    RefundDetailsModel refund;
    refund.transDate = at;
    refund.orderId = QStringLiteral("9004");
    refund.totalAmount = 7;
    refund.reason = QStringLiteral("Cold food");
    auto *refunds = static_cast<RefundDetailsReportScreen *>(openScreen(Kind::Refund, QStringLiteral("Today")));
    refunds->table()->setRows({refund});
    QCOMPARE(refunds->headerText(6), l10n::tr("refund_amount") + " ($)");
    QCOMPARE(refunds->headerText(7), l10n::tr("reason"));
    QCOMPARE(RefundDetailsReportScreen::exportHeaders().at(6), l10n::tr("refund_amount") + " ($)");
    QCOMPARE(refunds->table()->cellText(0, 6), QStringLiteral("7.00"));
    QCOMPARE(RefundDetailsReportScreen::pdfRow(refund).at(6), QStringLiteral("7.00"));
    // The same refund is passed twice on purpose: it counts as two and its amount is added twice,
    // 7 + 7 = 14.00, so the summary does not drop repeated orders.
    const SummaryMetrics summary = RefundDetailsReportScreen::summaryMetrics({refund, refund});
    QCOMPARE(summary.at(0), std::make_pair(QStringLiteral("Total Refunds"), QStringLiteral("2")));
    QCOMPARE(summary.at(1), std::make_pair(QStringLiteral("Total Refund Amount ($)"), QStringLiteral("14.00")));
}

void TestOrderReportScreens::itemsButtonIsKeyedByTheOrderId()
{
    auto *screen = static_cast<VoidOrderReportScreen *>(openScreen(Kind::Void, QStringLiteral("This Week")));
    waitForLoad(Kind::Void);
    int row = -1;
    // Stops at the first row that has a posOrderId. Only such a row can show that the cell
    // displays one number while the button loads by the other.
    for (int i = 0; i < screen->table()->shownRowCount() && row < 0; ++i)
        if (!screen->table()->rowAt(i).posOrderId.isEmpty())
            row = i;
    QVERIFY2(row >= 0, "a voided counter order this week");
    // A copy, so the order's numbers stay at hand whatever the table does after the click.
    const VoidOrderModel order = screen->table()->rowAt(row);
    QCOMPARE(screen->table()->cellText(row, 1), order.posOrderId);
    // The button is an area inside the table, not a widget of its own, so the click is sent to the
    // viewport at the centre of that area.
    const QRect button = screen->table()->buttonRect(row, 8);
    QVERIFY(!button.isEmpty());
    QTest::mouseClick(screen->table()->viewport(), Qt::LeftButton, {}, button.center());
    // The row's own order loads.
    QVERIFY(provider().orderItems.isLoading(order.orderId));
    QTRY_VERIFY_WITH_TIMEOUT(m_reports.window.findChild<ItemDetailDialog *>() != nullptr, 15000);
    QVERIFY(!provider().orderItems.items().isEmpty());
}

void TestOrderReportScreens::exportHoldsThePeriod_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("excel");
    // Five cases, each once as a spreadsheet and once as a PDF, make ten rows.
    for (bool excel : {true, false}) {
        const char *form = excel ? "spreadsheet" : "PDF";
        QTest::addRow("void, Custom, %s", form) << Kind::Void << "Custom" << excel;
        QTest::addRow("discount, Custom, %s", form) << Kind::Discount << "Custom" << excel;
        QTest::addRow("refund, Custom, %s", form) << Kind::Refund << "Custom" << excel;
        QTest::addRow("discount, Year Wise, %s", form) << Kind::Discount << "Year Wise" << excel;
        QTest::addRow("today sales, %s", form) << Kind::Today << "Today" << excel;
    }
}

void TestOrderReportScreens::exportHoldsThePeriod()
{
    QFETCH(Kind, kind);
    QFETCH(QString, period);
    QFETCH(bool, excel);
    const QDate today = appclock::today();
    // Has to come before the screen opens. Nine days back at midnight gives today's sales a
    // session of ten calendar days; cleanup restores the usual opening after each row.
    if (kind == Kind::Today)
        setSessionOpening(QDateTime(today.addDays(-9), QTime(0, 0)));
    // The screen opens directly on the period, so no chip is clicked; the range or the year is
    // then set in the filter and fetched with the get data button.
    openScreen(kind, period);
    if (period == QLatin1String("Custom")) {
        // A range of more than a page of discounts.
        provider().filter.setStartDate(today.addDays(-200));
        provider().filter.setEndDate(today.addDays(-1));
        QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    } else if (period == QLatin1String("Year Wise")) {
        provider().filter.setSelectedYear(m_reports.yearWithHistory());
        QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    }
    waitForLoad(kind);

    // What the file must hold: the whole period (its first page when the
    // period has no unpaged form), or the page on screen for today's sales.
    QStringList invoices;
    // The same fallback the invoice cell uses.
    auto invoiceOf = [](const QString &pos, const QString &id) { return pos.isEmpty() ? id : pos; };
    QString title;
    QString sheet;
    // Counted from 0. In the sheets of all four reports this column must hold a number.
    int typedColumn = 6;
    QString countLine;
    if (kind == Kind::Today) {
        // The file lists only the rows on screen, yet its count line gives the whole session's
        // total, so the two figures may differ.
        for (const TodaySalesModel &row : provider().reports.todaySales.state().rows)
            invoices.append(invoiceOf(row.posOrderId, row.orderId));
        title = QStringLiteral("Today Sales Report Based on End-day");
        sheet = QStringLiteral("today_sales_sheet");
        countLine =
            l10n::tr("total_order_count") + ": " + QString::number(provider().reports.todaySales.state().totalRecords);
        // Blocks until the export's coroutine has ended, so the file can be looked for afterwards.
        QCoro::waitFor(static_cast<TodaySalesReportScreen *>(m_screen)->exportTodaySales(excel));
    } else if (period == QLatin1String("Year Wise")) {
        // Only the loaded page is at hand to name invoices; the rest of the year is checked
        // further down by the number of rows.
        for (const DiscountOrderModel &row : provider().reports.discountOrders.state().rows)
            invoices.append(invoiceOf(row.posOrderId, row.orderId));
    } else {
        for (const json &order : reporttest::unpagedRows(m_reports.port, exportUrl(kind))) {
            // The refund model reads void and discount orders here as well, because only the two
            // order numbers are used.
            const RefundDetailsModel row = RefundDetailsModel::fromJson(order);
            invoices.append(invoiceOf(row.posOrderId, row.orderId));
        }
    }
    // Today's sales were exported above and match none of these branches.
    if (kind == Kind::Void) {
        title = QStringLiteral("Void Order Report");
        sheet = QStringLiteral("void_order_sheet");
        countLine = l10n::tr("total_void_order_count") + ": " + QString::number(invoices.size());
        QCoro::waitFor(static_cast<VoidOrderReportScreen *>(m_screen)->exportVoidOrders(excel));
    } else if (kind == Kind::Discount) {
        title = QStringLiteral("Discount Order Report");
        sheet = QStringLiteral("discount_order_sheet");
        countLine = l10n::tr("total_order_count") + ": "
                    + QString::number(period == QLatin1String("Year Wise")
                                          ? provider().reports.discountOrders.state().totalRecords
                                          : int(invoices.size()));
        QCoro::waitFor(static_cast<DiscountOrderReportScreen *>(m_screen)->exportDiscountOrders(excel));
    } else if (kind == Kind::Refund) {
        title = QStringLiteral("Refund Details Report");
        sheet = QStringLiteral("refund_details_sheet");
        countLine = QStringLiteral("Total Refunds: ") + QString::number(invoices.size());
        QCoro::waitFor(static_cast<RefundDetailsReportScreen *>(m_screen)->exportRefunds(excel));
    }
    // With an empty list the loops below would check nothing and still pass.
    QVERIFY(!invoices.isEmpty());
    // "Year Wise" has no unpaged route: the export reads the year page by page.
    const bool yearWise = period == QLatin1String("Year Wise");
    const int expectedRows = yearWise ? provider().reports.discountOrders.state().totalRecords : int(invoices.size());
    if (kind == Kind::Discount && period == QLatin1String("Custom"))
        QVERIFY2(invoices.size() > 50, "the range holds more than the page on screen");
    if (yearWise)
        QVERIFY2(expectedRows > invoices.size(), "the year holds more than its page");

    // Today's sales run from the session's opening: no period of the filter.
    QString caption;
    // The file is looked up by title and caption, so the caption must describe the same range that
    // was set in the filter above.
    if (period == QLatin1String("Custom"))
        caption = reporttest::rangeCaption(today.addDays(-200), today.addDays(-1));
    else if (yearWise)
        caption = QStringLiteral("Year ") + QString::number(m_reports.yearWithHistory());
    const QString file = reporttest::exportedFile(documents(), title, caption, excel);
    // If no file was written, the newest toast becomes the failure message.
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    if (excel) {
        const std::optional<QStringList> read = reporttest::readSheet(file, 2);
        // Without the spreadsheet reader the row is skipped, not failed. That the file exists has
        // been checked by then.
        if (!read)
            QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
        QStringList lines = *read;
        // The sheet's name comes first and is taken off the list, so the size compared next counts
        // orders only.
        QCOMPARE(lines.takeFirst(), sheet);
        QCOMPARE(lines.size(), expectedRows);
        // Runs over the known invoices and not over the lines: for a year only the first page is
        // compared, one by one and in order.
        for (int i = 0; i < invoices.size(); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('|'));
            // A cell reads as type, colon, value. Taking everything after the first colon keeps a
            // value whole even if it contains a colon itself; the type is the part before it, as
            // in "float:12.5".
            QCOMPARE(cells.at(1).section(QLatin1Char(':'), 1), invoices.at(i));
            const QString type = cells.at(typedColumn).section(QLatin1Char(':'), 0, 0);
            // A whole amount such as 20 reads back as an int, so both number types pass; text
            // would not.
            QVERIFY2(type == QLatin1String("float") || type == QLatin1String("int"), qPrintable(lines.at(i)));
        }
    } else {
        const QString text = reporttest::pdfText(file);
        QVERIFY2(text.contains(countLine), qPrintable(countLine));
        // Only the presence of each invoice is checked here, not its order or how often it stands
        // in the PDF.
        for (const QString &invoice : invoices)
            QVERIFY2(text.contains(invoice), qPrintable(invoice));
    }
}

void TestOrderReportScreens::emptyRefundPeriodExportsNothing()
{
    // Long before the stand-in's history begins.
    auto *screen = static_cast<RefundDetailsReportScreen *>(openScreen(Kind::Refund, QStringLiteral("Custom")));
    provider().filter.setStartDate(QDate(2001, 1, 1));
    provider().filter.setEndDate(QDate(2001, 1, 31));
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad(Kind::Refund);
    QCOMPARE(provider().reports.refundDetails.state().totalRecords, 0);
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QVERIFY(!screen->pager());
    // Clears older toasts, so the one read below can only come from this export.
    CustomToast::closeAll();
    QCoro::waitFor(screen->exportRefunds(false));
    QTRY_COMPARE(newestToast(), l10n::tr("no_data_available_to_export"));
    // Relies on the documents folder holding no files from earlier tests.
    QVERIFY(QDir(documents()).entryList(QDir::Files).isEmpty());
}

void TestOrderReportScreens::screenshots()
{
    // Runs only on request, so an ordinary run of the suite writes no pictures.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    const QList<std::pair<Kind, QString>> screens{{Kind::Today, QStringLiteral("today-sales")},
                                                  {Kind::Void, QStringLiteral("void-orders")},
                                                  {Kind::Discount, QStringLiteral("discount-orders")},
                                                  {Kind::Refund, QStringLiteral("refunds")}};
    // Two widths by four reports make eight pictures.
    for (int width : {1280, 400}) {
        for (const auto &[kind, name] : screens) {
            // The size is set before the screen opens, so it is built at the width it is pictured
            // at.
            m_reports.window.resize(width, 800);
            openScreen(kind, kind == Kind::Today ? QStringLiteral("Today") : QStringLiteral("This Week"));
            waitForLoad(kind);
            // Gives the event loop a moment to finish layout and painting after the load.
            QTest::qWait(50);
            // The width is part of the name, as in "void-orders-400", so the two sets do not
            // overwrite each other.
            shoot(m_screen, QStringLiteral("%1-%2").arg(name).arg(width));
            // Called by hand because all the pictures are taken within one test function, and Qt
            // calls it only at the end of that.
            cleanup();
        }
    }
}

// The .moc file included below is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestOrderReportScreens)
#include "tst_order_report_screens.moc"
