// The trading session, weighted average transaction and sales by POS user
// reports against the back end's stand-in on 127.0.0.1 with its year of
// orders: the hub's tiles open them, each period loads its rows, the POS
// user selector narrows the orders, the order count is the period's and not
// the page's, the weighted averages turn into cards on a phone, the exports
// are read back, and a lost connection shows its toast.
#include "admin_module/reports_module/controller/report_holders.h"
#include "core/utils/app_clock.h"
#include "report_screen_fixture.h"
#include "admin_module/reports_module/view/screens/sales_by_pos_user_report_screen.h"
#include "admin_module/reports_module/view/screens/session_and_average_report_screens.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_utils.h"
#include "shared/controls/custom_pagination.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSet>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::chip;
using reporttest::fetchJson;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::shoot;
using Report = reporttest::ScreenReport;

// The shop id used in the queries this file writes out by hand. Their replies are compared with
// what the screens show, so it has to be the shop the screens ask for.
const QString kShop = QStringLiteral("1001");

// Picks the data holder by the screen's real type, so the tests can drive three different screens
// through one Report. A null or unknown screen passes every cast and comes back with just its
// screen pointer set, which callers check first.
Report reportOf(ReportScreenFrame *screen, const ReportHolders &provider)
{
    if (auto *session = qobject_cast<SalesBySessionReportScreen *>(screen))
        return reporttest::screenReport(session, provider.reports.salesBySession);
    if (auto *average = qobject_cast<WeightedAverageTransactionReportScreen *>(screen))
        return reporttest::screenReport(average, provider.reports.weightedAverage);
    if (auto *user = qobject_cast<SalesByPosUserReportScreen *>(screen)) {
        // The general report is built first and then its loading test is replaced. The new one
        // holds references into `provider`, so the provider must outlive the Report.
        Report report = reporttest::screenReport(user, provider.reports.salesByPosUser);
        // The user list loads first and has no flag of its own.
        report.loading = [&users = provider.reports.salesByPosUser, &filter = provider.filter] {
            // An empty user list counts as loading. Waiting on this report therefore covers both
            // requests, and it can't end for a shop that has no users.
            return users.state().isLoading || filter.posUsers().isEmpty();
        };
        return report;
    }
    Report report;
    report.screen = screen;
    return report;
}

// The "data" list of a reply: a list, or JSON text holding one.
json dataList(const json &body)
{
    // value() throws on anything but an object, hence the check before it. Without an object or a
    // "data" member the result is null, which has size 0 and loops zero times.
    const json data = body.is_object() ? body.value("data", json()) : json();
    // Passing false turns off exceptions, so text that isn't JSON gives a discarded value and the
    // comparison in the calling test fails instead of the program ending.
    if (data.is_string())
        return json::parse(data.get<std::string>(), nullptr, false);
    return data;
}

}   // namespace

// Lets the data tables carry nav::Id as a column that QFETCH can read back. The macro specialises
// a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(nav::Id)

class TestSessionAverageUserScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:

    // QtTest finds the tests through these slots and runs them in this order. A slot ending in
    // _data fills the table for the test of the same name, which then runs once for each row.
    void hubTileOpensTheReport_data();
    void hubTileOpensTheReport();
    void sessionPeriodLoadsItsRows_data();
    void sessionPeriodLoadsItsRows();
    void averageMonthWaitsForGetData();
    void userPeriodLoadsItsRows_data();
    void userPeriodLoadsItsRows();
    void choosingAUserNarrowsTheRows();
    void orderCountIsThePeriodsNotThePages();
    void userCellsAndCaptions();
    void averageTurnsIntoCardsOnAPhone();
    void exportIsReadBack_data();
    void exportIsReadBack();
    void lostConnectionShowsItsToast_data();
    void lostConnectionShowsItsToast();
    void screenshots();

private:
    // Gives the common base type; tests that need a screen's own members cast the result and check
    // that the cast worked.
    ReportScreenFrame *openFromHub(nav::Id id) { return reporttest::openFromHub<ReportScreenFrame>(id); }
    // Pairs the opened screen with its holder through reportOf, for the tests that run over
    // several reports.
    Report open(nav::Id id) const { return reporttest::openReport<ReportScreenFrame>(id, reportOf); }
    // Relies on the report's own loading test, so for the POS user report it also waits for the
    // user list.
    void waitFor(const Report &report) const { reporttest::waitForLoad(report.loading); }
    // Taps the chip of `period`; for a period with fields, checks that
    // nothing loads yet, fills them with a time the stand-in sold in (last
    // month, a day of this week, a year ago, the last weeks) and, when
    // `getData`, presses get data and waits for the rows.
    void choosePeriod(const Report &report, const QString &period, bool getData = true) const;
    // The rows of the stand-in's unpaged query at `exportPath`.
    json wholePeriod(const QString &exportPath) const;
    // Fetches a list from the other group of endpoints, with `path` holding the endpoint and its
    // query. The weighted averages come from here, and so do the POS user names.
    json averagesOf(const QString &path) const;
    QStringList userNames() const;
    void chooseUser(SalesByPosUserReportScreen *screen, const QString &userName) const;
};

void TestSessionAverageUserScreens::choosePeriod(const Report &report, const QString &period, bool getData) const
{
    // A failed check in here leaves just this helper, as QtTest's macros do a plain return. The
    // test is marked as failed, but the caller carries on with its next line.
    ReportScreenFrame *screen = report.screen;
    QString label = ReportFilterItem::forPeriod(period).label;
    // The weighted average screen labels its chips differently and the tests use two of them, so
    // every period but Today maps to the month chip.
    if (qobject_cast<WeightedAverageTransactionReportScreen *>(screen))
        label = l10n::tr(period == QLatin1String("Today") ? "average_transaction_of_today"
                                                          : "average_transaction_by_month");
    QTest::mouseClick(chip(screen, label), Qt::LeftButton);
    QCOMPARE(provider().filter.reportPeriod(), period);
    // Today and This Week have no fields to fill in: their chip starts the load itself, and
    // control goes straight to the wait at the end.
    if (period != QLatin1String("Today") && period != QLatin1String("This Week")) {
        // Nothing loads before get data; the reset emptied the table.
        QVERIFY(!report.loading());
        QVERIFY(screen->stateBuilder()->isEmptyShown());
        const QDate today = appclock::today();
        // addMonths() stays inside the target month, so 31 March gives the last day of February
        // and not a day in March.
        const QDate lastMonth = today.addMonths(-1);
        if (period == QLatin1String("Day Wise")) {
            // The day goes in through the panel's date field, so the field's link to the filter is
            // tested too. The year and the custom range below are set on the filter itself.
            reporttest::pickDate(screen->filterBar()->panel()->findChild<ReportDateField *>(), today.addDays(-3));
            QCOMPARE(provider().filter.selectedDate(), today.addDays(-3));
        } else if (period == QLatin1String("Month Wise")) {
            reporttest::chooseMonth(provider(), lastMonth);
        } else if (period == QLatin1String("Year Wise")) {
            // Six months back keeps the test off a year that has barely begun. On 10 March 2025 it
            // gives 10 September 2024 and so 2024; on 10 August 2025 it gives February and so
            // 2025.
            provider().filter.setSelectedYear(today.addMonths(-6).year());
        } else {
            // A range of 19 days counting both ends: on 21 June it runs from 1 June to 19 June.
            provider().filter.setStartDate(today.addDays(-20));
            provider().filter.setEndDate(today.addDays(-2));
        }
        // Leaves the fields filled and nothing loaded, for tests that press get data themselves or
        // load by choosing a user.
        if (!getData)
            return;
        QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
        // Checked straight after the click, with no wait between, so the load has to begin within
        // the click's own handling. That also gives the wait below a load to wait for.
        QVERIFY(report.loading());
    }
    waitFor(report);
}

json TestSessionAverageUserScreens::wholePeriod(const QString &exportPath) const
{
    // The callers take `exportPath` from the holder's export source, which follows the filter.
    // They must read it after choosing the period or user, or the rows belong to the earlier
    // choice.
    return dataList(fetchJson(m_reports.port, QStringLiteral("/api/SalesReportsWithoutPagination") + exportPath));
}

json TestSessionAverageUserScreens::averagesOf(const QString &path) const
{
    return dataList(fetchJson(m_reports.port, QStringLiteral("/api/TablorixRMS/") + path));
}

QStringList TestSessionAverageUserScreens::userNames() const
{
    QStringList names;
    // A user without a name is added as an empty string and not skipped, since a gap would shift
    // the index of every user after it.
    for (const json &user : averagesOf(QStringLiteral("GetPosUserName?shop_id=") + kShop))
        names.append(QString::fromStdString(user.value("user_name", std::string())));
    return names;
}

void TestSessionAverageUserScreens::chooseUser(SalesByPosUserReportScreen *screen, const QString &userName) const
{
    // The screen has one selector for wide windows and one for phones. Taking the visible one lets
    // the same helper serve both widths in the screenshots.
    PosUserDropdown *selector =
        screen->userSelector()->isVisible() ? screen->userSelector() : screen->mobileUserSelector();
    QVERIFY(selector->isVisible());
    const int index = userNames().indexOf(userName);
    QVERIFY(index >= 0);
    // Qt sends activated() when a person picks an item and not when code sets the index, so it's
    // emitted by hand. Emitting it doesn't move the box's own index; a test that later finds the
    // index changed has shown that the screen set it.
    emit selector->box()->activated(index);
}

void TestSessionAverageUserScreens::hubTileOpensTheReport_data()
{
    QTest::addColumn<nav::Id>("id");
    // This column and the next hold translation keys, not shown text; the test translates them
    // itself.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("todayChip");
    QTest::newRow("trading sessions") << nav::Id::SalesBySessionReport << "sales_by_trading_session_report"
                                      << "today";
    QTest::newRow("weighted average") << nav::Id::WeightedAverageTransactionReport << "wtd_avg_transactions"
                                      << "average_transaction_of_today";
    QTest::newRow("POS user") << nav::Id::SalesByPosUserReport << "sales_by_pos_users"
                              << "today";
}

void TestSessionAverageUserScreens::hubTileOpensTheReport()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, title);
    QFETCH(QString, todayChip);
    // What an earlier report left: another period and a chosen user.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    // value(0) gives an empty string if there are no users, where at(0) would assert.
    provider().filter.setSelectedPosUser(userNames().value(0));
    // Remembers whether the report was loading at any change while the screen opened. Looking at
    // the state afterwards would miss a load that had already finished.
    bool reportLoaded = false;
    const QMetaObject::Connection watching =
        connect(&provider().reports.salesByPosUser, &ReportHolder::changed, this,
                [&] { reportLoaded = reportLoaded || provider().reports.salesByPosUser.state().isLoading; });
    const Report report = open(id);
    QVERIFY2(report.screen, qPrintable(newestToast()));
    ReportScreenFrame *screen = report.screen;
    disconnect(watching);

    // A key that comes back as it went in would make the label search below pass on untranslated
    // text, so the two must differ.
    QVERIFY(l10n::tr(title) != title);
    bool titled = false;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        titled = titled || (label->isVisible() && label->text() == l10n::tr(title));
    QVERIFY(titled);
    // The Month Wise period set before opening must be gone, and the matching chip has to agree
    // with the filter.
    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(chip(screen, l10n::tr(todayChip))->isSelected());

    if (id == nav::Id::SalesBySessionReport) {
        const int today = int(wholePeriod(provider().reports.salesBySession.exportSource().path).size());
        QCOMPARE(report.rows(), std::min(today, 50));
        QVERIFY(!static_cast<SalesBySessionReportScreen *>(screen)->table()->isColumnHidden(0));
    } else if (id == nav::Id::WeightedAverageTransactionReport) {
        // This report comes unpaged, so its row count is compared without the limit of 50 and
        // there must be no pager.
        const json today = averagesOf(QStringLiteral("WeightedAverageTransactionByToday?shop_id=") + kShop);
        QCOMPARE(report.rows(), int(today.size()));
        QVERIFY(!screen->pager());
    } else {
        // Only the users load; the report waits for a user or a period.
        auto *user = static_cast<SalesByPosUserReportScreen *>(screen);
        // Had the report loaded on opening, the flag would be set even though the table is empty
        // by now.
        QVERIFY(!reportLoaded);
        QCOMPARE(provider().filter.selectedPosUser(), std::nullopt);
        QCOMPARE(provider().filter.posUsers().size(), userNames().size());
        QVERIFY(provider().filter.posUsers().size() > 1);
        // Index -1 means that no item is chosen, which is what lets the box show its placeholder.
        QCOMPARE(user->userSelector()->box()->currentIndex(), -1);
        QCOMPARE(user->userSelector()->box()->placeholderText(), QStringLiteral("Select User"));
        QCOMPARE(user->userSelector()->box()->count(), int(provider().filter.posUsers().size()));
        QVERIFY(!user->userSelector()->caption());
        QCOMPARE(report.rows(), 0);
        QVERIFY(screen->stateBuilder()->isEmptyShown());
        QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_order_available"));
    }
    QCOMPARE(report.shownRows(), report.rows());
    // Holds in both directions: with rows the content shows, and on a day without orders it must
    // not.
    QCOMPARE(screen->stateBuilder()->isContentShown(), report.rows() > 0);
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestSessionAverageUserScreens::sessionPeriodLoadsItsRows_data()
{
    QTest::addColumn<QString>("period");
    // The period's name serves as the row's tag as well as its value. Today is left out because
    // the test itself returns to it at the end.
    for (const char *period : {"This Week", "Day Wise", "Month Wise", "Year Wise"})
        QTest::newRow(period) << QString::fromLatin1(period);
}

void TestSessionAverageUserScreens::sessionPeriodLoadsItsRows()
{
    QFETCH(QString, period);
    auto *screen = qobject_cast<SalesBySessionReportScreen *>(openFromHub(nav::Id::SalesBySessionReport));
    QVERIFY(screen);
    const Report report = reportOf(screen, provider());
    // The load that opening began must end first; choosePeriod checks that nothing is loading
    // after the tap.
    waitFor(report);

    choosePeriod(report, period);

    QVERIFY(chip(screen, ReportFilterItem::forPeriod(period).label)->isSelected());
    // The yearly view hides the date column, and its rows aren't compared with the unpaged list
    // below.
    const bool year = period == QLatin1String("Year Wise");
    QCOMPARE(screen->table()->isColumnHidden(0), year);
    QVERIFY2(report.rows() > 0, "the stand-in sold in the period");
    QCOMPARE(report.shownRows(), report.rows());
    QVERIFY(screen->stateBuilder()->isContentShown());
    if (!year) {
        // The sessions the stand-in counts for the period, in its order.
        const json whole = wholePeriod(provider().reports.salesBySession.exportSource().path);
        // The first page starts at the first row of the whole list, so row n on screen can be
        // compared with element n of the reply.
        QCOMPARE(report.rows(), std::min(int(whole.size()), 50));
        for (int row = 0; row < report.rows(); ++row) {
            // Expected values go through the same model and formatter as the app's, so the loop
            // checks which rows and columns are shown rather than how JSON is parsed.
            const SalesBySessionModel expected = SalesBySessionModel::fromJson(whole.at(std::size_t(row)));
            QCOMPARE(screen->table()->cellText(row, 1), expected.tradingSession);
            QCOMPARE(screen->table()->cellText(row, 2), QString::number(expected.totalQuantity));
            QCOMPARE(screen->table()->cellText(row, 3), AppUtils::formatPrice(expected.totalAmount));
        }
    }
    QCOMPARE(screen->table()->model()->headerData(3, Qt::Horizontal).toString(), l10n::tr("total_amount") + " ($)");

    // A chip tap starts from page 1 and shows the date again.
    QTest::mouseClick(chip(screen, l10n::tr("today")), Qt::LeftButton);
    waitFor(report);
    QCOMPARE(provider().reports.salesBySession.state().currentPage, 1);
    QVERIFY(!screen->table()->isColumnHidden(0));
}

void TestSessionAverageUserScreens::averageMonthWaitsForGetData()
{
    auto *screen =
        qobject_cast<WeightedAverageTransactionReportScreen *>(openFromHub(nav::Id::WeightedAverageTransactionReport));
    QVERIFY(screen);
    const Report report = reportOf(screen, provider());
    waitFor(report);

    // Stops before the button is pressed, so the emptied screen can be looked at first.
    choosePeriod(report, QStringLiteral("Month Wise"), false);
    QCOMPARE(report.rows(), 0);
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_order_available"));
    QVERIFY(!screen->pager());
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    QVERIFY(report.loading());
    waitFor(report);
    const QDate lastMonth = appclock::today().addMonths(-1);

    // Month and year come from the same shifted date, so in January 2025 the query asks for month
    // 12 of 2024. It must name the month that choosePeriod put in the filter.
    const json month = averagesOf(QStringLiteral("WeightedAverageTransactionByMonth?shop_id=%1&months=%2&year=%3")
                                      .arg(kShop)
                                      .arg(lastMonth.month())
                                      .arg(lastMonth.year()));
    // With a single row the loop below couldn't tell whether the order of the rows is right.
    QVERIFY2(month.size() > 1, "the stand-in sold by several order methods");
    QCOMPARE(report.rows(), int(month.size()));
    for (int row = 0; row < report.rows(); ++row) {
        const WeightedAverageTransactionModel expected =
            WeightedAverageTransactionModel::fromJson(month.at(std::size_t(row)));
        QCOMPARE(screen->table()->cellText(row, 0), expected.deliveryMethodName);
        QCOMPARE(screen->table()->cellText(row, 1), QString::number(expected.totalOrders));
        QCOMPARE(screen->table()->cellText(row, 2), AppUtils::formatPrice(expected.totalAmount));
        // The server's average, not one worked out here.
        QCOMPARE(screen->table()->cellText(row, 3), AppUtils::formatPrice(expected.weightedAverageTransaction));
    }
    QCOMPARE(screen->table()->model()->headerData(2, Qt::Horizontal).toString(), l10n::tr("total_amount") + " ($)");
    QVERIFY(!screen->pager());
}

void TestSessionAverageUserScreens::userPeriodLoadsItsRows_data()
{
    QTest::addColumn<QString>("period");
    // Unlike the session test this one includes Custom, the one period here with a start and an
    // end date.
    for (const char *period : {"This Week", "Month Wise", "Year Wise", "Custom"})
        QTest::newRow(period) << QString::fromLatin1(period);
}

void TestSessionAverageUserScreens::userPeriodLoadsItsRows()
{
    QFETCH(QString, period);
    auto *screen = qobject_cast<SalesByPosUserReportScreen *>(openFromHub(nav::Id::SalesByPosUserReport));
    QVERIFY(screen);
    const Report report = reportOf(screen, provider());
    waitFor(report);

    choosePeriod(report, period);

    QVERIFY(chip(screen, ReportFilterItem::forPeriod(period).label)->isSelected());
    QVERIFY2(report.rows() > 0, "the stand-in sold in the period");
    QCOMPARE(report.shownRows(), report.rows());
    const ReportState<SalesByPosUserModel> &state = provider().reports.salesByPosUser.state();
    if (period != QLatin1String("Year Wise")) {
        // Every user's orders of the period, as the stand-in counts them.
        const json whole = wholePeriod(provider().reports.salesByPosUser.exportSource().path);
        // The total is compared with the whole list and the rows with one page of it, so a screen
        // that took its page size for the total would fail.
        QCOMPARE(state.totalRecords, int(whole.size()));
        QCOMPARE(report.rows(), std::min(int(whole.size()), 50));
        QCOMPARE(screen->table()->cellText(0, 1),
                 SalesByPosUserReportScreen::invoiceId(SalesByPosUserModel::fromJson(whole.at(0))));
    }
    // Custom has no label, so its line reads "Total sales of  ($) = " with two spaces in the
    // middle. The comparison is exact, spaces included.
    const QString label = period == QLatin1String("Custom") ? QString() : TotalSalesReportScreen::periodLabel(period);
    QCOMPARE(screen->totalSalesLine()->text(),
             QStringLiteral("Total sales of ") + label + " ($) = " + AppUtils::formatPrice(state.totalAmount));
    QCOMPARE(screen->orderCountLine()->text(),
             l10n::tr("total_order_count") + " = " + QString::number(state.totalRecords));
}

void TestSessionAverageUserScreens::choosingAUserNarrowsTheRows()
{
    auto *screen = qobject_cast<SalesByPosUserReportScreen *>(openFromHub(nav::Id::SalesByPosUserReport));
    QVERIFY(screen);
    const Report report = reportOf(screen, provider());
    waitFor(report);

    // Month Wise without get data: choosing a user loads at once.
    choosePeriod(report, QStringLiteral("Month Wise"), false);
    // Read before any user is chosen, so this path covers everyone's orders in the month and gives
    // the total that the users' shares must add up to.
    const QString everyone = provider().reports.salesByPosUser.exportSource().path;
    const int allOrders = int(wholePeriod(everyone).size());

    // Together these show that the users split the orders between them: `seen` catches an order
    // shown under two users, and the sum catches orders that are missing.
    QSet<QString> seen;
    int usersOrders = 0;
    for (const QString &userName : userNames()) {
        chooseUser(screen, userName);
        QCOMPARE(provider().filter.selectedPosUser(), userName);
        // No get data was pressed, so the load can have come from nothing but the choice of user.
        QVERIFY(report.loading());
        waitFor(report);
        const json whole = wholePeriod(provider().reports.salesByPosUser.exportSource().path);
        QCOMPARE(provider().reports.salesByPosUser.state().totalRecords, int(whole.size()));
        QCOMPARE(report.rows(), std::min(int(whole.size()), 50));
        // The user's own orders: no order shows under two users.
        for (int row = 0; row < report.rows(); ++row) {
            // Just the page shown is gathered, at most 50 invoices for each user. Orders beyond it
            // are covered by the sum alone.
            const QString invoice = screen->table()->cellText(row, 1);
            QCOMPARE(invoice, SalesByPosUserReportScreen::invoiceId(SalesByPosUserModel::fromJson(whole.at(row))));
            QVERIFY2(!seen.contains(invoice), qPrintable(invoice));
            seen.insert(invoice);
        }
        usersOrders += int(whole.size());
        // Strictly fewer than everyone's, so a selector that changed nothing would fail. It needs
        // at least two users with orders in the month.
        QVERIFY(whole.size() < std::size_t(allOrders));
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Month Wise"));
        // Both selectors show the choice.
        QCOMPARE(screen->userSelector()->box()->currentIndex(), userNames().indexOf(userName));
        QCOMPARE(screen->mobileUserSelector()->box()->currentIndex(), userNames().indexOf(userName));
    }
    // With 120 orders in all, users with 60, 45 and 15 pass; a total of 121 would mean that an
    // order was counted twice.
    QCOMPARE(usersOrders, allOrders);

    // The user stays through a period change.
    const QString last = userNames().last();
    // This Week loads from the tap itself, so the chosen user must already be part of that
    // request.
    QTest::mouseClick(chip(screen, l10n::tr("this_week")), Qt::LeftButton);
    waitFor(report);
    QCOMPARE(provider().filter.selectedPosUser(), last);
    QCOMPARE(provider().reports.salesByPosUser.state().totalRecords,
             int(wholePeriod(provider().reports.salesByPosUser.exportSource().path).size()));
}

void TestSessionAverageUserScreens::orderCountIsThePeriodsNotThePages()
{
    auto *screen = qobject_cast<SalesByPosUserReportScreen *>(openFromHub(nav::Id::SalesByPosUserReport));
    QVERIFY(screen);
    const Report report = reportOf(screen, provider());
    waitFor(report);
    choosePeriod(report, QStringLiteral("Month Wise"));

    // A reference to the holder's live state, not a copy: the checks after the page change read
    // the new page number through it.
    const ReportState<SalesByPosUserModel> &state = provider().reports.salesByPosUser.state();
    const int orders = int(wholePeriod(provider().reports.salesByPosUser.exportSource().path).size());
    QVERIFY2(orders > 100, "the stand-in sold more than two pages in a month");
    QCOMPARE(state.totalRecords, orders);
    QCOMPARE(report.rows(), 50);
    const QString count = l10n::tr("total_order_count") + " = " + QString::number(orders);
    QCOMPARE(screen->orderCountLine()->text(), count);

    // The last page holds fewer rows; the count stays the period's.
    QVERIFY(screen->pager());
    // The button is found by its text, so the pager has to offer the last page's number while it
    // stands on page 1.
    QPushButton *lastPage = nullptr;
    for (QPushButton *button : screen->pager()->buttons())
        if (button->text() == QString::number(state.totalPages))
            lastPage = button;
    QVERIFY(lastPage);
    QTest::mouseClick(lastPage, Qt::LeftButton);
    waitFor(report);
    QCOMPARE(state.currentPage, state.totalPages);
    // What the full pages leave over: 130 orders make 3 pages, and the last holds 130 - 50 * 2 =
    // 30. With 150 orders it holds a full 50.
    QCOMPARE(report.rows(), orders - 50 * (state.totalPages - 1));
    QCOMPARE(screen->orderCountLine()->text(), count);

    // The PDF counts the orders it holds: the whole period's.
    QCoro::waitFor(screen->exportSalesByPosUser(false));
    // The file's name is put together from the title and the month's caption, so it must be the
    // month that choosePeriod set.
    const QString file = reporttest::exportedFile(documents(), QStringLiteral("Sales_By_Pos_User_Report"),
                                                  reporttest::monthCaption(appclock::today().addMonths(-1)), false);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    const QString text = pdfText(file);
    // The PDF writes a colon where the screen's line has an equals sign, so `count` can't be
    // reused here.
    QVERIFY2(text.contains(l10n::tr("total_order_count") + ": " + QString::number(orders)), qPrintable(text));
}

void TestSessionAverageUserScreens::userCellsAndCaptions()
{
    auto *screen = qobject_cast<SalesByPosUserReportScreen *>(openFromHub(nav::Id::SalesByPosUserReport));
    QVERIFY(screen);
    // Opening must finish loading first, so that nothing still under way can disturb the rows set
    // by hand below.
    waitFor(reportOf(screen, provider()));
    // The amount comes once as text and once as a number, since the model has to read both.
    const QList<SalesByPosUserModel> rows{
        // No invoice number, mobile number or customer name.
        SalesByPosUserModel::fromJson(json{{"trans_date", "2024-05-02T10:00:00"},
                                           {"order_id", "9001"},
                                           {"payment_method", "Cash"},
                                           {"delivery_method_name", "Take Away"},
                                           {"total_amount", "12.5"}}),
        // Paid in parts.
        SalesByPosUserModel::fromJson(json{{"trans_date", "2024-05-02T11:00:00"},
                                           {"order_id", "9002"},
                                           {"pos_order_id", "T-17"},
                                           {"name", "Ada"},
                                           {"mobile_no", "5550001"},
                                           {"payment_method", "Split"},
                                           {"split_payment_method", "Cash, Card"},
                                           {"delivery_method_name", "Dine In"},
                                           {"total_amount", 30}}),
    };
    screen->table()->setRows(rows);
    // The first order has no "pos_order_id", so its order id 9001 stands in as the invoice; the
    // second shows T-17 and not 9002. A missing mobile number reads N/A while a missing name stays
    // empty, and a split payment shows its parts in place of "Split".
    const QStringList expected[] = {
        {AppUtils::formatDate(rows.at(0).date), "9001", "", "N/A", "Cash", "Take Away", AppUtils::formatPrice(12.5)},
        {AppUtils::formatDate(rows.at(1).date), "T-17", "Ada", "5550001", "Cash, Card", "Dine In",
         AppUtils::formatPrice(30)},
    };
    for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (int column = 0; column < 7; ++column)
            cells.append(screen->table()->cellText(row, column));
        QCOMPARE(cells, expected[row]);
        // The table and the PDF must give the same seven texts, so a change to one has to be made
        // in the other.
        QCOMPARE(SalesByPosUserReportScreen::pdfRow(rows.at(row)), expected[row]);
        const QVariantList sheet = SalesByPosUserReportScreen::excelRow(rows.at(row));
        QCOMPARE(sheet.size(), 7);
        // The spreadsheet's amount keeps a type of its own and isn't formatted text, so it can be
        // written as a number.
        QCOMPARE(sheet.at(6).metaType(), QMetaType::fromType<reports::ExportAmount>());
        QCOMPARE(sheet.at(1).toString(), expected[row].at(1));
    }
    QStringList captions;
    // The table has eight columns and the exports seven: the last one holds the details button,
    // which has no place in a file.
    for (int column = 0; column < 8; ++column)
        captions.append(screen->table()->model()->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(captions.mid(0, 7), SalesByPosUserReportScreen::exportHeaders());
    QCOMPARE(captions.at(6), l10n::tr("total_amount") + " ($)");
    QCOMPARE(captions.at(7), l10n::tr("details"));
    // The painted details button opens the row's order (see the order
    // screens), labelled as this report labels it.
    QVERIFY(!screen->table()->buttonRect(1, 7).isEmpty());
    // The button needs the order id, which isn't the invoice in the cell: this row shows T-17 but
    // must carry 9002.
    QCOMPARE(screen->table()->rowAt(1).orderId, QStringLiteral("9002"));
    QCOMPARE(screen->table()->buttonText(1, 7), l10n::tr("details"));
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestSessionAverageUserScreens::averageTurnsIntoCardsOnAPhone()
{
    // The PDF adds up the orders and amounts; it works out no average.
    QList<WeightedAverageTransactionModel> three;
    // The model takes its values as name, amount, orders and average, so the amount goes before
    // the order count, the other way round from these tuples.
    for (const auto &[name, orders, amount] :
         {std::tuple{"Take Away", 10, 100.0}, std::tuple{"Dine In", 4, 80.5}, std::tuple{"Home Delivery", 6, 60.25}})
        three.append(WeightedAverageTransactionModel{QString::fromLatin1(name), amount, orders, amount / orders});
    // 10 + 4 + 6 orders make 20, and 100 + 80.5 + 60.25 make 240.75. Exactly two entries are
    // expected, so an added average would fail.
    QCOMPARE(WeightedAverageTransactionReportScreen::summaryMetrics(three),
             (SummaryMetrics{{"Total Orders", "20"}, {"Total Amount ($)", "240.75"}}));

    // One width on each side of the 600 pixels that the test takes as the phone limit.
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        // Lets the resize reach the window before the screen is opened in it.
        QCoreApplication::processEvents();
        auto *screen = qobject_cast<WeightedAverageTransactionReportScreen *>(
            openFromHub(nav::Id::WeightedAverageTransactionReport));
        QVERIFY(screen);
        const Report report = reportOf(screen, provider());
        waitFor(report);
        if (report.rows() == 0)
            choosePeriod(report, QStringLiteral("Month Wise"));   // no order yet today
        // Taken after the fallback to last month, so these are the rows now on screen.
        const QList<WeightedAverageTransactionModel> &rows = provider().reports.weightedAverage.state().rows;
        QVERIFY(!rows.isEmpty());
        const bool phone = width < 600;
        QCOMPARE(screen->table()->isVisible(), !phone);
        QCOMPARE(screen->cards()->isVisible(), phone);
        QCOMPARE(screen->filterBar()->mobileExportButton()->isVisible(), phone);
        // findChildren() also returns hidden widgets, so the cards are counted and read at both
        // widths, even while the table is the one shown.
        const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("weightedAverageCard"));
        QCOMPARE(cards.size(), rows.size());
        for (qsizetype at = 0; at < rows.size(); ++at) {
            // Seven texts are expected, in the order the labels were added to the card: the name,
            // then a caption and a value for orders, amount and average.
            QStringList texts;
            for (QLabel *label : cards.at(at)->findChildren<QLabel *>())
                texts.append(label->text());
            const WeightedAverageTransactionModel &row = rows.at(at);
            QCOMPARE(texts, (QStringList{row.deliveryMethodName, l10n::tr("total_order_count"),
                                         QString::number(row.totalOrders), l10n::tr("total_amount") + " ($)",
                                         AppUtils::formatPrice(row.totalAmount), l10n::tr("wtd_avg_transactions"),
                                         AppUtils::formatPrice(row.weightedAverageTransaction)}));
            if (phone) {
                // Label and value each have half of the card, the value on the right.
                auto *label = cards.at(at)->findChildren<QLabel *>().at(1);
                // Labels 1 and 2 are the first caption and its value; label 0 is the card's title.
                auto *value = cards.at(at)->findChildren<QLabel *>().at(2);
                QVERIFY(label->geometry().right() < value->geometry().left());
                // Two pixels are allowed because an odd width can't be halved evenly.
                QVERIFY(std::abs(label->width() - value->width()) <= 2);
                QVERIFY(cards.at(at)->width() <= width);
            }
        }
        // QtTest runs cleanup() once the whole test function has ended, so it's called by hand for
        // each width before the next screen opens.
        cleanup();
    }
}

void TestSessionAverageUserScreens::exportIsReadBack_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<bool>("excel");
    // Each report gets two rows, one for each file type, under the same test.
    for (const auto &[id, name] : {std::pair{nav::Id::SalesBySessionReport, "sessions"},
                                   std::pair{nav::Id::WeightedAverageTransactionReport, "weighted average"},
                                   std::pair{nav::Id::SalesByPosUserReport, "POS user"}}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, PDF").arg(QLatin1String(name)))) << id << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, spreadsheet").arg(QLatin1String(name)))) << id << true;
    }
}

void TestSessionAverageUserScreens::exportIsReadBack()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, excel);
    const Report report = open(id);
    QVERIFY(report.screen);
    ReportScreenFrame *screen = report.screen;
    // Last month: the stand-in has sold by every order method and user then.
    choosePeriod(report, QStringLiteral("Month Wise"));
    // An empty month would leave no keys to look for, and the searches further down would pass
    // without checking anything.
    QVERIFY(report.rows() > 0);

    // What the file must hold: a key cell of each row, the sheet, the
    // summary, and which cells must be numbers.
    QString title, sheet;
    QStringList keys;
    QList<int> numbers;
    SummaryMetrics summary;
    if (id == nav::Id::SalesBySessionReport) {
        QList<SalesBySessionModel> rows;
        // Keys and summary are built from the whole period and not from the page on screen,
        // because that's what the file must hold.
        for (const json &row : wholePeriod(provider().reports.salesBySession.exportSource().path))
            rows.append(SalesBySessionModel::fromJson(row));
        for (const SalesBySessionModel &row : rows)
            keys.append(row.tradingSession);
        title = QStringLiteral("Sales By Session Report");
        sheet = QStringLiteral("sales_by_session_sheet");
        // Column positions in the sheet, counted from 0: here the quantity and the amount.
        numbers = {2, 3};
        summary = SalesBySessionReportScreen::summaryMetrics(rows);
        QCoro::waitFor(static_cast<SalesBySessionReportScreen *>(screen)->exportSalesBySession(excel));
    } else if (id == nav::Id::WeightedAverageTransactionReport) {
        // This report isn't paged, so the rows on screen are already the whole month.
        const QList<WeightedAverageTransactionModel> &rows = provider().reports.weightedAverage.state().rows;
        for (const WeightedAverageTransactionModel &row : rows)
            keys.append(row.deliveryMethodName);
        title = QStringLiteral("Weighted_Average_Transaction_Report");
        // At 34 characters this name is over the sheet limit, so it's expected back as
        // "weighted_average_transaction_sh".
        sheet = QStringLiteral("weighted_average_transaction_sheet");
        numbers = {1, 2, 3};
        summary = WeightedAverageTransactionReportScreen::summaryMetrics(rows);
        QCoro::waitFor(static_cast<WeightedAverageTransactionReportScreen *>(screen)->exportWeightedAverage(excel));
    } else {
        auto *user = static_cast<SalesByPosUserReportScreen *>(screen);
        const json whole = wholePeriod(provider().reports.salesByPosUser.exportSource().path);
        for (const json &row : whole)
            keys.append(SalesByPosUserReportScreen::invoiceId(SalesByPosUserModel::fromJson(row)));
        // With 50 orders or fewer, a file holding just the visible page would pass as complete.
        QVERIFY2(keys.size() > 50, "more than the page shown");
        title = QStringLiteral("Sales_By_Pos_User_Report");
        sheet = QStringLiteral("sales_by_pos_user_sheet");
        numbers = {6};
        // Called on the screen, unlike the two static versions above, and given the order count of
        // the whole period.
        summary = user->summaryMetrics(keys.size());
        QCoro::waitFor(user->exportSalesByPosUser(excel));
    }
    QVERIFY2(!keys.isEmpty(), "the stand-in has rows in the month");
    const QString file =
        reporttest::exportedFile(documents(), title, reporttest::monthCaption(appclock::today().addMonths(-1)), excel);
    // If the export failed, the newest toast is printed as the likeliest reason.
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));

    if (excel) {
        // An empty result means the Python reader is missing, so the test is skipped; that the
        // file exists has been checked by then.
        std::optional<QStringList> lines = reporttest::readSheet(file, 2);
        if (!lines)
            QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
        // A sheet's name holds at most 31 characters.
        QCOMPARE(lines->takeFirst(), sheet.left(31));
        // The sheet's name was taken off the front of the list, leaving one line for each row in
        // the order of `keys`.
        QCOMPARE(lines->size(), keys.size());
        // Invoice and trading session both stand in column 1; the order method of the weighted
        // averages is in column 0.
        const int keyColumn = id == nav::Id::SalesByPosUserReport ? 1 : (id == nav::Id::SalesBySessionReport ? 1 : 0);
        for (int row = 0; row < keys.size(); ++row) {
            // A line is a row of cells written as type:value and joined by bars.
            const QStringList cells = lines->at(row).split(QLatin1Char('|'));
            // Takes everything after the first colon, so a value with colons of its own stays
            // whole: "str:09:00" gives "09:00".
            QCOMPARE(cells.at(keyColumn).section(QLatin1Char(':'), 1), keys.at(row));
            for (int column : numbers) {
                const QString type = cells.at(column).section(QLatin1Char(':'), 0, 0);
                // Either number type will do, as a whole amount may be read back as an int. Text
                // that merely looks like a number fails.
                QVERIFY2(type == QLatin1String("float") || type == QLatin1String("int"), qPrintable(lines->at(row)));
            }
        }
        // The summary is looked for in the PDF alone.
        return;
    }
    const QString text = pdfText(file);
    // Looks for the keys anywhere in the text, so neither their order nor their column is checked
    // here as it is for the sheet.
    for (const QString &key : keys)
        QVERIFY2(text.contains(key), qPrintable(key));
    for (const auto &[label, value] : summary)
        QVERIFY2(text.contains(label + ": " + value), qPrintable(label + ": " + value + "\n" + text));
}

void TestSessionAverageUserScreens::lostConnectionShowsItsToast_data()
{
    QTest::addColumn<nav::Id>("id");
    // Says what a failed reload leaves behind: two of the reports keep the rows they had, while
    // the POS user report ends up with none.
    QTest::addColumn<bool>("rowsKept");
    QTest::newRow("trading sessions") << nav::Id::SalesBySessionReport << true;
    QTest::newRow("weighted average") << nav::Id::WeightedAverageTransactionReport << true;
    QTest::newRow("POS user") << nav::Id::SalesByPosUserReport << false;
}

void TestSessionAverageUserScreens::lostConnectionShowsItsToast()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, rowsKept);
    const Report report = open(id);
    QVERIFY(report.screen);
    ReportScreenFrame *screen = report.screen;
    choosePeriod(report, QStringLiteral("Month Wise"));
    const int before = report.rows();
    // With no rows to begin with, keeping them and clearing them would look the same.
    QVERIFY(before > 0);
    // Clears away earlier toasts, so the one read below must come from the lost connection.
    CustomToast::closeAll();

    // Cut after a good load, so get data repeats a request that has just worked and the connection
    // is the one thing that changed.
    reporttest::cutTheConnection();
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitFor(report);
    // The toast may appear a little after loading ends, so the check is repeated until it passes
    // or times out.
    QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    QCOMPARE(report.rows(), rowsKept ? before : 0);
    QCOMPARE(report.shownRows(), report.rows());
    // The error state is expected in each case, even where the old rows are kept.
    QVERIFY(screen->stateBuilder()->isErrorShown());
}

void TestSessionAverageUserScreens::screenshots()
{
    // Without the environment variable the pictures aren't wanted, and the test counts as skipped.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    const std::pair<nav::Id, const char *> screens[] = {
        {nav::Id::SalesBySessionReport, "sales-by-session"},
        {nav::Id::WeightedAverageTransactionReport, "weighted-average"},
        {nav::Id::SalesByPosUserReport, "sales-by-pos-user"},
    };
    for (int width : {1280, 400}) {
        for (const auto &[id, name] : screens) {
            m_reports.window.resize(width, 800);
            const Report report = open(id);
            QVERIFY(report.screen);
            ReportScreenFrame *screen = report.screen;
            // The weighted average screen stays on Today: it has no chip for the week, and
            // choosePeriod would tap the month chip and then fail its period check.
            if (id != nav::Id::WeightedAverageTransactionReport)
                choosePeriod(report, QStringLiteral("This Week"));
            if (id == nav::Id::SalesByPosUserReport) {
                // Uses whichever selector is visible, so the 400 pixel picture goes through the
                // phone's one.
                chooseUser(static_cast<SalesByPosUserReportScreen *>(screen), userNames().first());
                waitFor(report);
            }
            // Gives the layout and painting a moment to settle before the picture is taken.
            QTest::qWait(50);
            shoot(screen, QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(width));
            // Needed by hand for the same reason as in the card test: six screens are opened
            // within one test function.
            cleanup();
        }
    }
}

// Supplies main() for this test program. The moc file is included below because a class with
// Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestSessionAverageUserScreens)
#include "tst_session_average_user_screens.moc"
