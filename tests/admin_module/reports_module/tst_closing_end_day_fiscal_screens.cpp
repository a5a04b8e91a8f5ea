// The daily closing, POS end-of-day and fiscal (VAT) reports against the
// back end's stand-in on 127.0.0.1 and, for the fiscal print, the printer
// stand-in: the hub's tiles open them on their reset state, each period or
// user and day loads what the stand-in holds, the closing report's two
// tables go into one PDF and one spreadsheet, the sessions' payments open
// in their dialog, the fiscal daily and monthly views and their exports,
// the print to every saved printer, phone cards, and a failed load's toast.
// Where the stand-in has no such rows (a short drawer, odd VAT labels) a
// scripted repository gives them.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/print/fiscal_report_printer.h"
#include "admin_module/reports_module/view/screens/daily_closing_report_screen.h"
#include "admin_module/reports_module/view/screens/fiscal_report_screen.h"
#include "admin_module/reports_module/view/screens/pos_end_day_report_screen.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "admin_module/reports_module/view/widgets/date_picker.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/get_data_button_widget.h"
#include "admin_module/reports_module/view/widgets/months_drop_down.h"
#include "admin_module/reports_module/view/widgets/pos_user_dropdown.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/print_test_support.h"
#include "support/test_print_log.h"
#include "printer_stub.h"
#include "report_provider_fakes.h"
#include "report_screen_fixture.h"
#include "shared/controls/custom_pagination.h"
#include "support/screenshot.h"
#include "support/english_texts.h"
#include "support/test_file_opener.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QHostAddress>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::chipIn;
using reporttest::fetchJson;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::shoot;

// Milliseconds, and an upper bound instead of a pause: the QTRY macros poll and go on as soon as
// their condition holds, so a large value costs time only in a test that is about to fail.
constexpr int kWait = 15000;

QString queryDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// The "data" of a stand-in reply, a JSON text read as JSON.
json dataOf(const json &body)
{
    // fetchJson gives back a discarded value when the reply is no JSON, and json::value() throws
    // on anything but an object, hence the check first. A reply without "data" comes out as null.
    json data = body.is_object() ? body.value("data", json()) : json();
    // Some replies carry "data" as a string that holds JSON text, so it is parsed a second time.
    // The `false` turns exceptions off: malformed text yields a discarded value, which fails the
    // callers' is_object() check instead of throwing.
    if (data.is_string())
        data = json::parse(data.get<std::string>(), nullptr, false);
    return data;
}

template<typename Row>
QList<Row> standInPage(quint16 port, const QString &path, Row (*parse)(const Json &))
{
    const json data = dataOf(fetchJson(port, QStringLiteral("/api/SalesReports") + path));
    // An unreadable reply and a page without rows both end as an empty list. The callers therefore
    // check for rows before they compare anything, so that two empty lists cannot pass as a match.
    if (!data.is_object())
        return {};
    return PaginatedResponseModel<Row>::fromJson(data, parse).items;
}

// An amount as the daily closing report writes it: first through the report's round-off setting,
// then as a price. With round-off switched off the text must equal formatPrice() of the raw
// amount, which dailyClosingPeriodLoadsItsRows checks.
QString amountCell(double amount)
{
    return AppUtils::formatPrice(DailyClosingReport::roundOff(amount));
}

// A session as the end-day reply gives it.
EndDayReportModel session(int id, double closing, const char *endObject, const char *closedAt = "2026-03-02T22:00:00")
{
    // The opening balance is 100 for each session, so a test varies only the closing balance and
    // the payments. "end_object" goes in as a string that holds JSON text, not as a nested object.
    json row{{"id", id},
             {"opening_date_time", "2026-03-02T08:00:00"},
             {"opening_balance", 100},
             {"closing_balance", closing},
             {"session_id", std::to_string(id)},
             {"end_object", endObject}};
    // A null `closedAt` leaves the key out of the row altogether. The cards test uses this for a
    // session that has no closing time.
    if (closedAt)
        row["closing_date_time"] = closedAt;
    return EndDayReportModel::fromJson(row);
}

// Builds one daily report from a JSON literal. Parsing throws on a malformed literal, so a typing
// slip in a test shows up at once. Dates in these literals are day first: "01-03-2026" is read as
// 1 March.
FiscalDailyReportModel fiscalDay(const char *text)
{
    return FiscalDailyReportModel::fromJson(json::parse(text));
}

// A repository whose sessions and fiscal reports the test gives.
class ScriptedReports : public reportprovidertest::FakeReportRepository {
public:
    using FakeReportRepository::FakeReportRepository;

    // Handed out whatever user and day the screen asks for. The lists are read anew at each fetch,
    // so a test may change them between two loads of the same screen.
    QList<EndDayReportModel> sessions;
    QList<FiscalDailyReportModel> days;

    // Ignores the user and the date and answers with the one scripted page. The requested page
    // number is echoed and totalPages is 1, so the reply offers no further page.
    QCoro::Task<PaginatedResponseModel<EndDayReportModel>> fetchPosEndDay(int page, QString,
                                                                          std::optional<QDate>) override
    {
        PaginatedResponseModel<EndDayReportModel> reply;
        reply.items = sessions;
        reply.currentPage = page;
        reply.totalPages = 1;
        reply.totalRecords = int(sessions.size());
        co_return reply;
    }
    // The shop and the range do not matter here: any two dates bring back the scripted days. The
    // copy leaves `days` as it was for the next load.
    QCoro::Task<QList<FiscalDailyReportModel>> fetchFiscalDailyReport(QDate, qint64, QDate) override
    {
        QList<FiscalDailyReportModel> reply = days;
        co_return reply;
    }
    QCoro::Task<FiscalMonthlyReportModel> fetchFiscalMonthlyReport(int, qint64, int) override
    {
        FiscalMonthlyReportModel reply = month;
        co_return reply;
    }

    // A default report until a test fills it in. fiscalLabelsAndRows sets it only after the screen
    // has loaded its daily reports, just before it asks for the month.
    FiscalMonthlyReportModel month;
};

// The texts of the labels a user could see below `holder`, at any depth. isVisibleTo() leaves out
// labels that are hidden themselves or sit in a hidden parent, so a layout that is built but not
// shown, such as the cards on a wide window, does not count.
QStringList labelTexts(const QWidget *holder)
{
    QStringList texts;
    for (const QLabel *label : holder->findChildren<QLabel *>())
        if (label->isVisibleTo(holder->window()))
            texts.append(label->text());
    return texts;
}

}   // namespace

// QTest::addColumn and QFETCH carry nav::Id through Qt's meta-type system. The macro has to stand
// at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(nav::Id)

class TestClosingEndDayFiscalScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test runs these private slots in the order of their declaration. A slot ending in "_data"
    // is no test of its own: it fills the rows for the test of the same name, which then runs once
    // per row with init() and cleanup() around each.
    void hubOpensTheReportReset_data();
    void hubOpensTheReportReset();
    void dailyClosingPeriodLoadsItsRows_data();
    void dailyClosingPeriodLoadsItsRows();
    void dailyClosingExportsBothTablesInOneFile();
    void dailyClosingCardsOnAPhone();
    void posEndDaySessionsOfAUserAndDay();
    void paymentDetailsOfASession();
    void posEndDayCardsColourTheDifference();
    void fiscalDailyAndMonthlyViews();
    void fiscalLabelsAndRows();
    void fiscalPrintReachesEverySavedPrinter();
    void failedLoadShowsItsToast_data();
    void failedLoadShowsItsToast();
    void screenshots();

private:
    // Waits until `loading` reports false, with this file's time limit. The callers pass a lambda
    // that asks for the state anew at each poll, because a bool read once would not change.
    void settle(const std::function<bool()> &loading) const { reporttest::waitForLoad(loading, kWait); }
    void clickGetData(QWidget *button) const;
    // A day of the stand-in's history with daily-closing orders.
    QDate closingDay() const;
    // A POS user and a day on which that user closed a session.
    std::pair<QString, QDate> sessionDay() const;
    void loadClosingRange(DailyClosingReportScreen *screen, int days);
    void loadSessions(PosEndDayReportScreen *screen);
    void loadFiscal(FiscalReportScreen *screen, bool monthly);

    // Owned by the test object so that it lives through all tests: the FiscalReportPrinter
    // registered in initTestCase is built on it.
    std::unique_ptr<PrinterProvider> m_printers;
};

// Runs before any "_data" slot, which is why those may already call l10n::tr() for the titles they
// expect. The texts are loaded first, then the shared fixture starts, and the printing parts come
// last.
void TestClosingEndDayFiscalScreens::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    m_reports.start();
    // Keeps the print log inside the temporary home folder, which is removed together with the
    // fixture.
    testsupport::printLog().folder = m_reports.home.filePath(QStringLiteral("logs"));
    // Starts the run without a saved printer. fiscalPrintReachesEverySavedPrinter saves its own
    // two and takes them out again.
    QCoro::waitFor(AppPref::setPrinterList({}));
    testsupport::fileOpener().answer = {};
    // The admin module's print service, over the printers saved in the preferences.
    m_printers = std::make_unique<PrinterProvider>();
    getIt().registerInstance(std::make_unique<FiscalReportPrinter>(*m_printers));
}

// A null button fails the test here before the click would use it. mouseClick() delivers press and
// release directly, without waiting for the event loop, so a caller can check right afterwards
// whether a load has begun.
void TestClosingEndDayFiscalScreens::clickGetData(QWidget *button) const
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QDate TestClosingEndDayFiscalScreens::closingDay() const
{
    // Yesterday comes first and today is left out. On 10 March 2026 the search runs from 9 March
    // back to 9 February.
    for (int back = 1; back < 30; ++back) {
        const QDate day = appclock::today().addDays(-back);
        if (!standInPage<DailyClosingOrder>(
                 m_reports.port,
                 QStringLiteral("/DailyClosingReport?shop_id=1001&find_date=%1&pageNumber=1&pageSize=50")
                     .arg(queryDate(day)),
                 &DailyClosingOrder::fromJson)
                 .isEmpty())
            return day;
    }
    return {};
}

// Finds a user and a day that together have a session. The days are the outer loop, so the latest
// day wins and, within it, the first user in the server's order. If there is none the pair holds
// an invalid date, which both callers check before they use the name.
std::pair<QString, QDate> TestClosingEndDayFiscalScreens::sessionDay() const
{
    // The users come from a path outside /api/SalesReports and as a plain list, not as a page with
    // items, so standInPage cannot read them.
    const json users =
        dataOf(fetchJson(m_reports.port, QStringLiteral("/api/TablorixRMS/GetPosUserName?shop_id=1001")));
    for (int back = 1; back < 30; ++back) {
        const QDate day = appclock::today().addDays(-back);
        for (const json &user : users) {
            const QString name = QString::fromStdString(user.value("user_name", std::string()));
            if (!standInPage<EndDayReportModel>(
                     m_reports.port,
                     QStringLiteral("/PosEndDayReport?shop_id=1001&posUser=%1&open_date=%2&pageNumber=1&pageSize=50")
                         .arg(name, queryDate(day)),
                     &EndDayReportModel::fromJson)
                     .isEmpty())
                return {name, day};
        }
    }
    return {};
}

// Loads the `days` days that end yesterday: 30 asks for today minus 30 up to today minus 1, both
// included. The export test relies on exactly these two dates when it works out the file's name.
// An open daily closing screen is needed.
void TestClosingEndDayFiscalScreens::loadClosingRange(DailyClosingReportScreen *screen, int days)
{
    // The chip comes before the dates, since choosing a period starts the filter over: it empties
    // both lists and puts up the inputs of that period.
    QTest::mouseClick(chipIn(screen->filterBar()->chipRow(), l10n::tr("custom")), Qt::LeftButton);
    // The dates go straight into the filter, without the calendar, which
    // dailyClosingPeriodLoadsItsRows covers. provider() returns its holders by value, yet the
    // filter reached through it is the one the open screen reads.
    provider().filter.setStartDate(appclock::today().addDays(-days));
    provider().filter.setEndDate(appclock::today().addDays(-1));
    clickGetData(screen->filterBar()->panel()->getDataButton());
    settle([this] { return provider().reports.dailyClosing.state().isLoading; });
    // A range without orders fails here with a clear message, instead of letting the callers
    // compare empty lists.
    QVERIFY2(!provider().reports.dailyClosing.state().rows.isEmpty(), "the stand-in has orders in the range");
}

// Brings an open end-of-day screen to a state with at least one session, for tests that are not
// about choosing the user and the day.
void TestClosingEndDayFiscalScreens::loadSessions(PosEndDayReportScreen *screen)
{
    // The screen fetches its users after its first frame. Waiting for them keeps that request
    // apart from the load of the sessions that follows.
    QTRY_VERIFY_WITH_TIMEOUT(!provider().filter.posUsers().isEmpty(), kWait);
    const auto [user, day] = sessionDay();
    QVERIFY2(day.isValid(), "the stand-in has closed sessions");
    provider().filter.setSelectedPosUser(user);
    provider().filter.setSelectedDate(day);
    clickGetData(screen->getDataButton());
    settle([this] { return provider().reports.posEndDay.state().isLoading; });
    QVERIFY(!provider().reports.posEndDay.state().rows.isEmpty());
}

// Loads the daily or the monthly report on an open fiscal screen. The daily branch clicks no type
// chip, so the screen must still be on "Daily", as it is when just opened. Callers that need both
// load the daily report first.
void TestClosingEndDayFiscalScreens::loadFiscal(FiscalReportScreen *screen, bool monthly)
{
    if (monthly) {
        QTest::mouseClick(chipIn(screen->typeRow(), QStringLiteral("Monthly")), Qt::LeftButton);
        // Only the month and the year of this date are used. In January it falls in the year
        // before: from 15 January 2026 it gives December 2025, which is why chooseMonth sets both
        // drop-downs.
        const QDate lastMonth = appclock::today().addMonths(-1);
        reporttest::chooseMonth(provider(), lastMonth);
    } else {
        // Six days, from today minus 6 to yesterday. fiscalDailyAndMonthlyViews repeats the same
        // two dates in its own request and in the expected file names.
        provider().filter.setStartDate(appclock::today().addDays(-6));
        provider().filter.setEndDate(appclock::today().addDays(-1));
    }
    clickGetData(screen->panel()->getDataButton());
    settle([this] { return provider().fiscal.isLoading(); });
    QVERIFY(screen->hasReport());
}

// One row per screen. The fiscal title is a literal, while the other two are looked up by their
// keys in the loaded texts.
void TestClosingEndDayFiscalScreens::hubOpensTheReportReset_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("title");
    QTest::newRow("daily closing") << nav::Id::DailyClosingReport << l10n::tr("daily_closing_report");
    QTest::newRow("POS end day") << nav::Id::PosEndDayReport << l10n::tr("pos_end_day_report");
    QTest::newRow("fiscal") << nav::Id::FiscalReport << QStringLiteral("Fiscal Report");
}

// Fills the shared filter with leftovers, opens the screen from the hub and expects none of them
// to survive. The leftovers differ from the reset values on purpose: March against January, two
// years ago against this year, "Month Wise" against "Day Wise".
void TestClosingEndDayFiscalScreens::hubOpensTheReportReset()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, title);
    // What an earlier visit left in the shared filter.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    provider().filter.setSelectedDate(appclock::today());
    provider().filter.setStartDate(appclock::today().addDays(-3));
    provider().filter.setSelectedMonth(QStringLiteral("March"));
    provider().filter.setSelectedYear(appclock::today().year() - 2);
    provider().filter.setSelectedPosUser(QStringLiteral("someone"));

    QWidget *screen = reporttest::openFromHub(id);
    // A refused tap leaves the hub on top and may tell its reason in a toast, so the newest toast
    // serves as the failure text.
    QVERIFY2(screen && screen->objectName().endsWith(QLatin1String("Screen")), qPrintable(newestToast()));
    // The reset and a screen's first requests run once the event loop turns after opening. Without
    // this short wait the checks below could still see the old filter.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    QVERIFY(labelTexts(screen).contains(title));
    QVERIFY(!provider().filter.selectedDate());
    QVERIFY(!provider().filter.startDate());

    // The screen's real type picks the checks, not the row's id. The last branch verifies its
    // cast, so a screen of an unexpected type fails there instead of passing unchecked.
    if (auto *closing = qobject_cast<DailyClosingReportScreen *>(screen)) {
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Day Wise"));
        QVERIFY(chipIn(closing->filterBar()->chipRow(), l10n::tr("day_wise"))->isSelected());
        QCOMPARE(closing->filterBar()->chipRow()->chips().size(), 3);
        QVERIFY(closing->filterBar()->panel()->datePicker());
        // The month is back at January, although "March" was set above.
        QCOMPARE(provider().filter.selectedMonth(), 1);
        QVERIFY(!provider().reports.dailyClosing.state().isLoading);   // nothing loads before get data
        QCOMPARE(closing->totalLine()->text(), l10n::tr("total_sales") + " : " + AppUtils::formatPrice(0));
        QCOMPARE(closing->ordersEmptyText()->text(), l10n::tr("no_order_records"));
        QCOMPARE(closing->paymentsEmptyText()->text(), l10n::tr("no_payment_records"));
        QVERIFY(closing->ordersEmptyText()->isVisible() && closing->paymentsEmptyText()->isVisible());
        // A table without rows is hidden and its message stands in its place, so exactly one of
        // the two is visible in each half of the screen.
        QVERIFY(!closing->ordersTable()->isVisible() && !closing->paymentsTable()->isVisible());
        QVERIFY(closing->filterBar()->exportButton()->isVisible());
    } else if (auto *endDay = qobject_cast<PosEndDayReportScreen *>(screen)) {
        QVERIFY(!provider().filter.selectedPosUser());
        // The first frame loads the users, not the sessions.
        const json users =
            dataOf(fetchJson(m_reports.port, QStringLiteral("/api/TablorixRMS/GetPosUserName?shop_id=1001")));
        // More than one user is needed for the next checks to mean something: the box must list
        // them all and still have none selected.
        QVERIFY(users.size() > 1);
        QTRY_COMPARE_WITH_TIMEOUT(endDay->userDropdown()->box()->count(), int(users.size()), kWait);
        // An index of -1 is a QComboBox without a selection. The box must not settle on its first
        // user by itself, as the report needs a deliberate choice.
        QCOMPARE(endDay->userDropdown()->box()->currentIndex(), -1);
        QCOMPARE(endDay->userDropdown()->caption()->text(), QStringLiteral("Select POS User :"));
        QVERIFY(!provider().reports.posEndDay.state().isLoading);
        QVERIFY(endDay->stateBuilder()->isEmptyShown());
        QCOMPARE(endDay->stateBuilder()->emptyLabel()->text(), l10n::tr("no_pos_end_day_data_available"));
        QVERIFY(!endDay->filterBar()->isVisible());
        // The export button is there even before a load, unlike on the fiscal screen, which shows
        // its print and export buttons only once it has a report.
        QVERIFY(endDay->exportButton()->isVisible());
    } else {
        auto *fiscal = qobject_cast<FiscalReportScreen *>(screen);
        QVERIFY(fiscal);
        QCOMPARE(fiscal->reportType(), QStringLiteral("Daily"));
        QVERIFY(chipIn(fiscal->typeRow(), QStringLiteral("Daily"))->isSelected());
        QCOMPARE(fiscal->panel()->filter(), QStringLiteral("Custom"));
        QCOMPARE(provider().filter.selectedMonth(), 1);
        QCOMPARE(provider().filter.selectedYear(), appclock::today().year());
        QVERIFY(fiscal->stateBuilder()->isEmptyShown());
        QCOMPARE(fiscal->stateBuilder()->emptyLabel()->text(), QStringLiteral("No fiscal report available"));
        QVERIFY(!fiscal->printButton()->isVisible());
        QVERIFY(!fiscal->exportButton()->isVisible());
    }
    // Checked after each screen has been built, so a key that a screen uses but the English texts
    // lack is named in the failure.
    QVERIFY2(l10n::missingKeys().isEmpty(), qPrintable(l10n::missingKeys().join(", ")));
}

// The last row repeats "Custom" with round-off on. It runs last, and the test puts the setting
// back whatever happens.
void TestClosingEndDayFiscalScreens::dailyClosingPeriodLoadsItsRows_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("roundOff");
    QTest::newRow("day wise") << "Day Wise" << false;
    QTest::newRow("month wise, January as opened") << "Month Wise" << false;
    QTest::newRow("custom") << "Custom" << false;
    QTest::newRow("custom, rounded off to halves") << "Custom" << true;
}

void TestClosingEndDayFiscalScreens::dailyClosingPeriodLoadsItsRows()
{
    QFETCH(QString, period);
    QFETCH(bool, roundOff);
    if (roundOff) {
        QCoro::waitFor(AppPref::setIsRoundOff(true));
        QCoro::waitFor(AppPref::setRoundOffMode(QStringLiteral("±")));
        QCoro::waitFor(AppPref::setRoundOffType(5));   // steps of 0.5
    }
    // Runs on every way out, the early return of a failed check included, so later tests read
    // unrounded amounts again. Switching round-off itself back is enough, so the mode and the step
    // are left as they are.
    const auto restore = qScopeGuard([] { QCoro::waitFor(AppPref::setIsRoundOff(false)); });
    auto *screen = reporttest::openFromHub<DailyClosingReportScreen>(nav::Id::DailyClosingReport);
    QVERIFY(screen);
    QTest::qWait(1);
    ReportFilterPanel *panel = screen->filterBar()->panel();
    const QDate today = appclock::today();
    // The part of the address after the report's name, which depends on the period: "?..." for a
    // day, "ByMonth?..." for a month and "ByDate?..." for a range. The orders and the payments are
    // both requested with it further down.
    QString query;
    // "Day Wise" is the period the screen opens with, so only the other two need their chip.
    if (period != QLatin1String("Day Wise"))
        QTest::mouseClick(chipIn(screen->filterBar()->chipRow(), ReportFilterItem::forPeriod(period).label),
                          Qt::LeftButton);
    if (period == QLatin1String("Month Wise")) {
        // Get data without touching the drop-downs: January of this year.
        QVERIFY(panel->monthsDropDown());
        query = QStringLiteral("ByMonth?shop_id=1001&month=1&year=%1").arg(today.year());
    } else {
        // A missing date is told and loads nothing.
        clickGetData(panel->getDataButton());
        // Read straight after the click, before the event loop runs again: a load that had been
        // started would still be marked as loading.
        QVERIFY(!provider().reports.dailyClosing.state().isLoading);
        QCOMPARE(newestToast(),
                 l10n::tr(period == QLatin1String("Day Wise") ? "please_select_date" : "please_select_both_dates"));
        // Here the dates are chosen in the calendar dialog, as a user would. A day needs one
        // field, while a range uses the first field for its start and the last for its end.
        if (period == QLatin1String("Day Wise")) {
            const QDate day = closingDay();
            QVERIFY2(day.isValid(), "the stand-in has a day with orders");
            reporttest::pickDate(panel->datePicker()->fields().first(), day);
            query = QStringLiteral("?shop_id=1001&find_date=%1").arg(queryDate(day));
        } else {
            const QDate from = today.addDays(-45);
            reporttest::pickDate(panel->datePicker()->fields().first(), from);
            reporttest::pickDate(panel->datePicker()->fields().last(), today.addDays(-1));
            query = QStringLiteral("ByDate?shop_id=1001&start_date=%1&end_date=%2")
                        .arg(queryDate(from), queryDate(today.addDays(-1)));
        }
    }
    clickGetData(panel->getDataButton());
    // The click must start the load at once. No reply can have arrived yet, because the event loop
    // has not run since.
    QVERIFY(provider().reports.dailyClosing.state().isLoading);
    // The load does not hold the button busy.
    QVERIFY(!panel->getDataButton()->isBusy());
    settle([this] { return provider().reports.dailyClosing.state().isLoading; });

    const QString page = QStringLiteral("&pageNumber=1&pageSize=50");
    // A copy, since QString::replace() changes the string in place and the orders' request needs
    // `query` as it is.
    QString paymentQuery = query;
    const QList<DailyClosingOrder> orders = standInPage<DailyClosingOrder>(
        m_reports.port, QStringLiteral("/DailyClosingReport") + query + page, &DailyClosingOrder::fromJson);
    // The payments' addresses join their words differently from the orders'.
    // "ByDate?shop_id=1001..." becomes "Date?shop_id=1001...", which gives
    // "/DailyclosingReportByPaymentDate?shop_id=1001...". A day's query holds neither word and
    // stays unchanged.
    const QList<DailyClosingPayment> payments = standInPage<DailyClosingPayment>(
        m_reports.port,
        QStringLiteral("/DailyclosingReportByPayment")
            + paymentQuery.replace(QStringLiteral("ByMonth"), "Month").replace(QStringLiteral("ByDate"), "Date") + page,
        &DailyClosingPayment::fromJson);
    // Both lists must have rows: the loops below would otherwise compare nothing and pass.
    QVERIFY2(!orders.isEmpty() && !payments.isEmpty(), "the stand-in has the period's orders");

    ReportTable<DailyClosingOrder> *orderTable = screen->ordersTable();
    QVERIFY(orderTable->isVisible());
    QCOMPARE(orderTable->shownRowCount(), orders.size());
    double total = 0;
    // Becomes true when the text of at least one amount is changed by rounding. It is compared
    // with the row's setting both ways: with round-off on the data must really show an effect, and
    // with it off no row may differ.
    bool roundingShows = false;
    for (int row = 0; row < orders.size(); ++row) {
        const DailyClosingOrder &order = orders.at(row);
        QCOMPARE(orderTable->cellText(row, 0), order.deliveryMethodName);
        QCOMPARE(orderTable->cellText(row, 1), QString::number(order.totalOrders));
        QCOMPARE(orderTable->cellText(row, 2), amountCell(order.totalAmount));
        total += DailyClosingReport::roundOff(order.totalAmount);
        roundingShows = roundingShows || amountCell(order.totalAmount) != AppUtils::formatPrice(order.totalAmount);
    }
    // Rounded row by row, then added: not the rounded sum.
    QCOMPARE(roundingShows, roundOff);
    QCOMPARE(screen->totalLine()->text(), l10n::tr("total_sales") + " : " + AppUtils::formatPrice(total));
    ReportTable<DailyClosingPayment> *paymentTable = screen->paymentsTable();
    QCOMPARE(paymentTable->shownRowCount(), payments.size());
    for (int row = 0; row < payments.size(); ++row) {
        // The name goes through the screen's own paymentName(), which the export test also uses
        // for its expected names.
        QCOMPARE(paymentTable->cellText(row, 0), DailyClosingReportScreen::paymentName(payments.at(row)));
        QCOMPARE(paymentTable->cellText(row, 1), amountCell(payments.at(row).amount));
    }
    QVERIFY(!screen->ordersEmptyText()->isVisible() && !screen->paymentsEmptyText()->isVisible());
    // The daily closing screen offers no page buttons, in contrast to the end-of-day screen.
    QVERIFY(!screen->pager());

    // A chip empties both lists and loads nothing.
    QTest::mouseClick(chipIn(screen->filterBar()->chipRow(), l10n::tr("month_wise")), Qt::LeftButton);
    // In the "Month Wise" row this click hits the chip that is already chosen, and it has to empty
    // the lists there as well.
    QVERIFY(!provider().reports.dailyClosing.state().isLoading);
    QVERIFY(provider().reports.dailyClosing.state().rows.isEmpty()
            && provider().reports.dailyClosing.payments().isEmpty());
    QVERIFY(screen->ordersEmptyText()->isVisible() && screen->paymentsEmptyText()->isVisible());
}

// Exports the same loaded range twice, as a PDF through the menu and as a spreadsheet by a direct
// call, then makes a third export fail. The PDF is checked for the texts it contains, the
// spreadsheet cell by cell with its types.
void TestClosingEndDayFiscalScreens::dailyClosingExportsBothTablesInOneFile()
{
    auto *screen = reporttest::openFromHub<DailyClosingReportScreen>(nav::Id::DailyClosingReport);
    QVERIFY(screen);
    QTest::qWait(1);
    loadClosingRange(screen, 60);
    // Copies of what the screen holds, taken before the exports, serve as the expected content of
    // both files.
    const QList<DailyClosingOrder> orders = provider().reports.dailyClosing.state().rows;
    const QList<DailyClosingPayment> payments = provider().reports.dailyClosing.payments();

    // The PDF from the export menu, as a user would.
    QMenu *menu = screen->filterBar()->exportButton()->openMenu();
    QVERIFY(menu);
    // The entry is found by its text. If none matches, nothing is triggered and the wait for the
    // file below fails.
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("PDF (.pdf)"))
            action->trigger();
    // Named with the range it covers.
    const QString range = reporttest::rangeCaption(appclock::today().addDays(-60), appclock::today().addDays(-1));
    // With today as 3 March 2026 the range is "02-01-2026 to 02-03-2026" and the file is
    // "DailyClosingReport - 02-01-2026 to 02-03-2026.pdf".
    const QString pdf = reporttest::exportedFile(documents(), QStringLiteral("DailyClosingReport"), range, false);
    // The menu only starts the export, so the file and then the dialog have to be waited for. The
    // direct calls further down run to their end inside QCoro::waitFor and can be checked at once.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(pdf), qPrintable(newestToast()), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(m_reports.window.findChild<ExportedFileDialog *>(), kWait);
    QVERIFY(labelTexts(m_reports.window.findChild<ExportedFileDialog *>())
                .contains(QStringLiteral("PDF file exported successfully!")));
    const QString text = pdfText(pdf);
    const QString total = AppUtils::formatPrice(provider().reports.dailyClosing.totalSalesAmount());
    for (const QString &expected :
         {QStringLiteral("Report Name: Daily Closing Report - ") + range, QStringLiteral("Total Sales ($): ") + total,
          QStringLiteral("Orders Summary"), QStringLiteral("Payments Summary"), l10n::tr("type_of_order"),
          l10n::tr("type_of_payment"), l10n::tr("total_amount") + QStringLiteral(" ($)")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1Char('\n') + text));
    QVERIFY(text.indexOf(QStringLiteral("Orders Summary")) < text.indexOf(QStringLiteral("Payments Summary")));
    for (const DailyClosingOrder &order : orders)
        for (const QString &cell : {order.deliveryMethodName, amountCell(order.totalAmount)})
            QVERIFY2(text.contains(cell), qPrintable(cell));
    for (const DailyClosingPayment &payment : payments)
        for (const QString &cell : {DailyClosingReportScreen::paymentName(payment), amountCell(payment.amount)})
            QVERIFY2(text.contains(cell), qPrintable(cell));
    // A look at the first page.
    if (testshot::wanted()) {
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        // The page size comes in points. Rendering at 1.5 pixels a point keeps small text legible:
        // a page of 595 x 842 points would become an image of 893 x 1263 pixels.
        const QSizeF points = document.pagePointSize(0);
        QVERIFY(testshot::save(document.render(0, (points * 1.5).toSize()), QStringLiteral("daily-closing-pdf")));
    }
    // Removes the PDF's dialog at once, so that it does not stay over the screen during the next
    // export. findChildren() returns its own list, so deleting inside the loop does not disturb
    // it.
    for (QDialog *dialog : m_reports.window.findChildren<QDialog *>())
        delete dialog;

    // The spreadsheet: one sheet, the orders, two empty rows, the payments.
    QCoro::waitFor(screen->exportDailyClosing(true));
    const QString sheet = reporttest::exportedFile(documents(), QStringLiteral("DailyClosingReport"), range, true);
    QVERIFY2(QFile::exists(sheet), qPrintable(newestToast()));
    // Without openpyxl the test ends as skipped at this point. The checks of the PDF have already
    // run by then.
    const std::optional<QStringList> lines = reporttest::readSheet(sheet);
    if (!lines)
        QSKIP("python3-openpyxl is not installed");
    QCOMPARE(lines->first(), QStringLiteral("closing_report_sheet"));
    // The form in which openpyxl reads a number back: whole values as int, others as float, so
    // 1250.0 is "int:1250" and 12.5 is "float:12.5". Fifteen significant digits drop binary noise,
    // and the 1e15 limit keeps the cast to qint64 in range. Round-off is applied first, as in the
    // report.
    const auto number = [](double value) {
        const double rounded = DailyClosingReport::roundOff(value);
        return rounded == std::floor(rounded) && std::abs(rounded) < 1e15
                   ? QStringLiteral("int:%1").arg(qint64(rounded))
                   : QStringLiteral("float:") + QString::number(rounded, 'g', 15);
    };
    // The first line is the sheet's title, which kSheetCells prints before the rows. Each later
    // line holds three cells, because openpyxl yields every row at the sheet's full width and
    // fills the gaps with None.
    QStringList expected{
        QStringLiteral("closing_report_sheet"),
        QStringLiteral("str:%1|str:%2|str:%3")
            .arg(l10n::tr("type_of_order"), l10n::tr("numbers_of_orders"), l10n::tr("total_amount") + " ($)")};
    for (const DailyClosingOrder &order : orders)
        expected.append(QStringLiteral("str:%1|int:%2|%3")
                            .arg(order.deliveryMethodName)
                            .arg(order.totalOrders)
                            .arg(number(order.totalAmount)));
    expected.append(QStringLiteral("NoneType:None|NoneType:None|NoneType:None"));
    expected.append(QStringLiteral("NoneType:None|NoneType:None|NoneType:None"));
    // The payments have two columns under the orders' three, hence the empty third cell here and
    // in each payment's row.
    expected.append(QStringLiteral("str:%1|str:%2|NoneType:None")
                        .arg(l10n::tr("type_of_payment"), l10n::tr("total_amount") + " ($)"));
    for (const DailyClosingPayment &payment : payments)
        expected.append(QStringLiteral("str:%1|%2|NoneType:None")
                            .arg(DailyClosingReportScreen::paymentName(payment), number(payment.amount)));
    // Trailing empty rows of the sheet, if any, do not count.
    QStringList read = *lines;
    while (read.size() > expected.size() && read.last().startsWith(QLatin1String("NoneType:None")))
        read.removeLast();
    QCOMPARE(read, expected);

    // A failure writing the file is told, and nothing is left behind.
    QDir(documents()).removeRecursively();
    // A plain file takes the name of the Documents folder, so the export can neither create the
    // folder nor write into it.
    QFile blocker(documents());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The blocking file has to go before the next test, whose init() creates the Documents folder
    // under that same name.
    const auto unblock = qScopeGuard([this] { QFile::remove(documents()); });
    // Clears the toasts of the exports that worked, so the text read below can only come from the
    // failed one.
    CustomToast::closeAll();
    QCoro::waitFor(screen->exportDailyClosing(false));
    QVERIFY2(newestToast().startsWith(QLatin1String("Export failed: ")), qPrintable(newestToast()));
}

// The same report on a window 400 pixels wide, where cards replace the two tables.
void TestClosingEndDayFiscalScreens::dailyClosingCardsOnAPhone()
{
    // Narrowed before the screen opens, so that it is built for the phone's width from the start.
    // afterEach brings the window back to 1280 x 800.
    m_reports.window.resize(400, 800);
    QCoreApplication::processEvents();
    auto *screen = reporttest::openFromHub<DailyClosingReportScreen>(nav::Id::DailyClosingReport);
    QVERIFY(screen);
    QTest::qWait(1);
    QCOMPARE(screen->ordersEmptyText()->text(), QStringLiteral("No Order Records"));
    QCOMPARE(screen->paymentsEmptyText()->text(), QStringLiteral("No Payment Records"));
    loadClosingRange(screen, 30);
    QVERIFY(!screen->ordersTable()->isVisible() && !screen->paymentsTable()->isVisible());
    QVERIFY(screen->ordersCards()->isVisible() && screen->paymentsCards()->isVisible());
    QVERIFY(screen->filterBar()->mobileExportButton()->isVisible());
    // Order and payment cards share one object name, so each kind is searched only inside its own
    // container.
    const QList<QFrame *> orderCards =
        screen->ordersCards()->findChildren<QFrame *>(QStringLiteral("dailyClosingCard"));
    const QList<DailyClosingOrder> &orders = provider().reports.dailyClosing.state().rows;
    QCOMPARE(orderCards.size(), orders.size());
    // A card names its figures in words and puts the currency in front of the amount, which the
    // table's cells do not.
    const QStringList first = labelTexts(orderCards.first());
    for (const QString &expected :
         {orders.first().deliveryMethodName, QString::number(orders.first().totalOrders) + " Orders",
          QStringLiteral("Total Amount:"), "$ " + amountCell(orders.first().totalAmount)})
        QVERIFY2(first.contains(expected), qPrintable(expected + " in " + first.join('|')));
    const QList<QFrame *> paymentCards =
        screen->paymentsCards()->findChildren<QFrame *>(QStringLiteral("dailyClosingCard"));
    QCOMPARE(paymentCards.size(), provider().reports.dailyClosing.payments().size());
    QVERIFY(labelTexts(screen).contains(QStringLiteral("Orders Summary")));
    QVERIFY(labelTexts(screen).contains(QStringLiteral("Payments Summary")));
}

// Walks through the screen as a user does: a refused load with nothing chosen, another with only
// the user chosen, then the sessions, one session's payments and both exports.
void TestClosingEndDayFiscalScreens::posEndDaySessionsOfAUserAndDay()
{
    auto *screen = reporttest::openFromHub<PosEndDayReportScreen>(nav::Id::PosEndDayReport);
    QVERIFY(screen);
    // The box fills when the users' request is answered. The check of the chosen index below
    // depends on that list.
    QTRY_VERIFY_WITH_TIMEOUT(screen->userDropdown()->box()->count() > 0, kWait);
    const auto [user, day] = sessionDay();
    QVERIFY2(day.isValid(), "the stand-in has closed sessions");

    // User and date are both required.
    clickGetData(screen->getDataButton());
    QCOMPARE(newestToast(), l10n::tr("please_select_user_and_date_both"));
    QComboBox *box = screen->userDropdown()->box();
    int index = -1;
    for (int at = 0; at < provider().filter.posUsers().size(); ++at)
        if (QString::fromStdString(provider().filter.posUsers().at(at).value("user_name", std::string())) == user)
            index = at;
    QVERIFY(index >= 0);
    // QComboBox emits activated() only when a user picks an entry. Setting the index from code
    // would not send it, so the test sends the signal itself.
    emit box->activated(index);
    QCOMPARE(provider().filter.selectedPosUser(), std::optional<QString>(user));
    // Both refusals use the same text. Without clearing the first toast, the second check would
    // pass on the old one.
    CustomToast::closeAll();
    clickGetData(screen->getDataButton());
    QCOMPARE(newestToast(), l10n::tr("please_select_user_and_date_both"));
    QVERIFY(!provider().reports.posEndDay.state().isLoading);
    reporttest::pickDate(screen->datePicker()->fields().first(), day);
    clickGetData(screen->getDataButton());
    QVERIFY(provider().reports.posEndDay.state().isLoading);
    settle([this] { return provider().reports.posEndDay.state().isLoading; });

    const QList<EndDayReportModel> sessions = standInPage<EndDayReportModel>(
        m_reports.port,
        QStringLiteral("/PosEndDayReport?shop_id=1001&posUser=%1&open_date=%2&pageNumber=1&pageSize=50")
            .arg(user, queryDate(day)),
        &EndDayReportModel::fromJson);
    QCOMPARE(provider().reports.posEndDay.state().rows.size(), sessions.size());
    ReportTable<EndDayReportModel> *table = screen->table();
    QVERIFY(screen->stateBuilder()->isContentShown());
    QCOMPARE(table->shownRowCount(), sessions.size());
    for (int row = 0; row < sessions.size(); ++row) {
        const EndDayReportModel &record = sessions.at(row);
        // The row as the table must show it. The sixth cell is closing balance minus expected
        // cash, so a drawer with too little in it comes out negative. The last cell has no text
        // because it holds a button.
        const QStringList cells{AppUtils::formatDate(record.openingDateTime),
                                AppUtils::formatDate(record.closingDateTime),
                                AppUtils::formatPrice(record.openingBalance),
                                AppUtils::formatPrice(record.closingBalance),
                                AppUtils::formatPrice(record.getExpectedCash()),
                                AppUtils::formatPrice(record.closingBalance - record.getExpectedCash()),
                                QString()};
        for (int column = 0; column < cells.size(); ++column)
            QCOMPARE(table->cellText(row, column), cells.at(column));
    }
    QVERIFY(screen->pager());

    // The view-payment button of a row opens that session's payments.
    auto *view = qobject_cast<QPushButton *>(table->controlAt(0, 6));
    QVERIFY(view);
    QCOMPARE(view->text(), l10n::tr("view_payment"));
    QTest::mouseClick(view, Qt::LeftButton);
    // A QPointer, because the dialog may be deleted once it closes. It then turns null, and the
    // wait after the click on the close button accepts that as well as a hidden dialog.
    QPointer<QDialog> dialog = m_reports.window.findChild<QDialog *>(QStringLiteral("paymentDetailsDialog"));
    QTRY_VERIFY(dialog && dialog->isVisible());
    // One pair per payment method, already added up over the session. The dialog must show one
    // card for each pair and, as its total, the sum of them all.
    const QList<QPair<QString, double>> totals = table->rowAt(0).calculateTotalByPaymentMethod();
    QVERIFY(!totals.isEmpty());
    QCOMPARE(dialog->findChildren<QFrame *>(QStringLiteral("paymentMethodCard")).size(), totals.size());
    double sum = 0;
    for (const auto &[name, amount] : totals)
        sum += amount;
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("paymentDetailsTotal"))->text(), AppUtils::formatPrice(sum));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("paymentDetailsClose")), Qt::LeftButton);
    QTRY_VERIFY(!dialog || !dialog->isVisible());

    // Both exports: every session of the user and day.
    QCoro::waitFor(screen->exportPosEndDay(false));
    const QString opening = reporttest::dayCaption(day);
    // Named after the chosen day alone, for example "Pos End Day Report - 02-03-2026.pdf".
    const QString pdf = reporttest::exportedFile(documents(), QStringLiteral("Pos End Day Report"), opening, false);
    QVERIFY2(QFile::exists(pdf), qPrintable(newestToast()));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Total End Day Records: %1").arg(sessions.size())), qPrintable(text));
    QVERIFY(text.contains(l10n::tr("payment_details") + " ($)"));
    QVERIFY(text.contains(totals.first().first + ": " + AppUtils::formatPrice(totals.first().second)));
    for (QDialog *shown : m_reports.window.findChildren<QDialog *>())
        delete shown;
    QCoro::waitFor(screen->exportPosEndDay(true));
    const QString sheet = reporttest::exportedFile(documents(), QStringLiteral("Pos End Day Report"), opening, true);
    QVERIFY2(QFile::exists(sheet), qPrintable(newestToast()));
    const std::optional<QStringList> lines = reporttest::readSheet(sheet);
    if (!lines)
        QSKIP("python3-openpyxl is not installed");
    QCOMPARE(lines->first(), QStringLiteral("pos_end_day_sheet"));
    // The sheet's title and the heading row come before the sessions, so n sessions make n + 2
    // lines and the first session is at index 2.
    QCOMPARE(lines->size(), sessions.size() + 2);
    const QStringList first = lines->at(2).split(QLatin1Char('|'));
    // Columns 2 to 5 are the money columns. They must be numbers that the spreadsheet can
    // calculate with, not formatted text.
    for (int column = 2; column < 6; ++column)
        QVERIFY2(first.at(column).startsWith(QLatin1String("int:"))
                     || first.at(column).startsWith(QLatin1String("float:")),
                 qPrintable(first.at(column)));
    // One payment method a line.
    QCOMPARE(first.at(6).count(QStringLiteral("\\n")), totals.size() - 1);
}

void TestClosingEndDayFiscalScreens::paymentDetailsOfASession()
{
    // Nothing positive to list; "Total_Amount" is never a payment.
    const EndDayReportModel nothing =
        session(1, 100,
                R"([{"payment_method":[{"Payment_Method":"Cash","Amount":0},{"Payment_Method":"Card","Amount":-4},)"
                R"({"Payment_Method":"Total_Amount","Amount":"30"}]}])");
    QPointer<QDialog> dialog = PosEndDayReportScreen::openPaymentDetails(&m_reports.window, nothing);
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("noPaymentDetails")));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("noPaymentDetails"))->text(),
             l10n::tr("no_payment_details_available"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("paymentDetailsTotal"))->text(), AppUtils::formatPrice(0));
    QVERIFY(dialog->width() <= 500);
    // Deleted at once, so that the second dialog is the only one over the window when the corner
    // is clicked later.
    delete dialog;

    // Two order methods paying by card make one card with their sum; a
    // nameless method reads "Unknown".
    const EndDayReportModel twice = session(2, 100,
                                            R"([{"payment_method":[{"Payment_Method":"Card","Amount":"12.5"}]},)"
                                            R"({"payment_method":[{"Payment_Method":"Card","Amount":7.5},)"
                                            R"({"Payment_Method":"","Amount":3}]}])");
    dialog = PosEndDayReportScreen::openPaymentDetails(&m_reports.window, twice);
    const QList<QFrame *> cards = dialog->findChildren<QFrame *>(QStringLiteral("paymentMethodCard"));
    // Card comes to 12.5 + 7.5 = 20, with one amount sent as text and the other as a number. The
    // nameless 3 gets its own card, and the total is 23.
    QCOMPARE(cards.size(), 2);
    QVERIFY(labelTexts(cards.first()).contains(AppUtils::formatPrice(20)));
    QVERIFY(labelTexts(cards.last()).contains(QStringLiteral("Unknown")));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("paymentDetailsTotal"))->text(), AppUtils::formatPrice(23));
    // The export lists them as the server names them.
    QCOMPARE(PosEndDayReportScreen::pdfRow(twice).last(), QStringLiteral("Card: 20.00, : 3.00"));
    // A tap outside closes it.
    QWidget *layer = m_reports.window.childAt(QPoint(2, 2));
    // The widget found at the window's corner must be what lies around the dialog. If it were the
    // dialog itself, the click would not be one outside.
    QVERIFY(layer && layer != dialog);
    // The position is translated into the layer's own coordinates. Without a position mouseClick()
    // would aim at the layer's centre instead of the corner.
    QTest::mouseClick(layer, Qt::LeftButton, {}, layer->mapFrom(&m_reports.window, QPoint(2, 2)));
    QTRY_VERIFY(!dialog || !dialog->isVisible());
}

// Checks the figures and colours of two scripted sessions, first as cards on a narrow window and
// then as table rows once it is widened.
void TestClosingEndDayFiscalScreens::posEndDayCardsColourTheDifference()
{
    // Built without an address: the scripted sessions are answered from memory and send no request
    // through it.
    ApiClient client{ApiSettings()};
    ScriptedReports repository(client);
    // Short by 15; no expected cash at all (difference 0); no closing time.
    repository.sessions = {
        session(7, 85, R"([{"payment_method":[{"Payment_Method":"Cash","Amount":"5"}],"expected_cash":"100"}])"),
        session(8, 140, R"([{"payment_method":[{"Payment_Method":"Cash","Amount":"40"}]}])", nullptr),
    };
    // A set of holders of its own over the scripted repository. The filter and the states set here
    // are separate from the registered ones that provider() returns.
    reportprovidertest::OwnedReports scripted(repository);
    m_reports.window.resize(400, 800);
    QCoreApplication::processEvents();
    auto *screen = new PosEndDayReportScreen(scripted);
    navigatorKey().push(screen);
    QTest::qWait(1);
    // Any user and day will do, because the scripted repository ignores them. Both must still be
    // set, or the screen refuses to load.
    scripted.filter.setSelectedPosUser(QStringLiteral("ada"));
    scripted.filter.setSelectedDate(QDate(2026, 3, 2));
    clickGetData(screen->getDataButton());
    settle([&scripted] { return scripted.reports.posEndDay.state().isLoading; });
    QVERIFY(!screen->table()->isVisible());
    QVERIFY(screen->cards()->isVisible());
    const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("endDayCard"));
    QCOMPARE(cards.size(), 2);
    // The named figure is looked up inside the difference card, so that no other figure of the
    // session's card can be taken for it.
    const auto figure = [](QFrame *card) {
        return card->findChild<QFrame *>(QStringLiteral("endDayDifferenceCard"))
            ->findChild<QLabel *>(QStringLiteral("endDayFigure"));
    };
    // The first session closed with 85 against an expected cash of 100, which makes -15 and the
    // red colour.
    QCOMPARE(figure(cards.at(0))->text(), AppUtils::formatPrice(-15));
    QCOMPARE(figure(cards.at(0))->palette().color(QPalette::WindowText), QColor(0xF4, 0x43, 0x36));
    // The second session names no expected cash, so its closing balance stands in for it: 140 -
    // 140 = 0. A difference of zero takes the green colour, like a drawer that is right.
    QCOMPARE(figure(cards.at(1))->text(), AppUtils::formatPrice(0));
    QCOMPARE(figure(cards.at(1))->palette().color(QPalette::WindowText), QColor(0x4C, 0xAF, 0x50));
    // A session without a closing time shows today as its closing date.
    QVERIFY(labelTexts(cards.at(1)).contains(AppUtils::formatDate(appclock::now())));
    QVERIFY(labelTexts(cards.at(1)).contains(AppUtils::formatPrice(140)));   // expected cash: the closing balance
    // The table shows the sign, without colour.
    m_reports.window.resize(1280, 800);
    // The open screen changes from cards to the table when the window widens, without a new load.
    QCoreApplication::processEvents();
    QVERIFY(screen->table()->isVisible());
    QCOMPARE(screen->table()->cellText(0, 5), AppUtils::formatPrice(-15));
    // The screen works on `scripted` and `repository`, which are locals of this function. It has
    // to be gone before they are, and cleanup() would come too late for that. Sending the deferred
    // deletions carries this out now.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestClosingEndDayFiscalScreens::fiscalDailyAndMonthlyViews()
{
    auto *screen = reporttest::openFromHub<FiscalReportScreen>(nav::Id::FiscalReport);
    QVERIFY(screen);
    QTest::qWait(1);
    clickGetData(screen->panel()->getDataButton());
    QCOMPARE(newestToast(), l10n::tr("please_select_both_dates"));
    loadFiscal(screen, false);

    const QDate today = appclock::today();
    // The fiscal replies have no "data" around them and live under their own path, so they are
    // fetched and read directly.
    const json dailyReply =
        fetchJson(m_reports.port, QStringLiteral("/api/FiscalReport/GetDailyReport?shopId=1001&fromDate=%1&toDate=%2")
                                      .arg(queryDate(today.addDays(-6)), queryDate(today.addDays(-1))));
    QList<FiscalDailyReportModel> days;
    for (const json &day : dailyReply.value("dailyReports", json::array()))
        days.append(FiscalDailyReportModel::fromJson(day));
    QVERIFY(!days.isEmpty());
    const QString currency = days.first().referenceCurrency;
    // The tax labels found in the reports decide the number of columns. With two labels the table
    // has 4 fixed columns, 2 for sales, 2 for tax and 2 totals, ten in all.
    const QStringList labels = FiscalReportScreen::taxLabels(days);
    QVERIFY(labels.size() > 1);
    ReportDataTable *table = screen->dailyTable();
    QVERIFY(table->isVisible());
    QCOMPARE(table->shownRowCount(), days.size());
    QStringList captions;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        captions.append(table->model()->headerData(column, Qt::Horizontal).toString());
    // Sales columns for all labels come first, then the tax columns in the same label order. Cell
    // 4 checked below is therefore the net sales of the first label.
    QStringList expected{"Report No.", "Date", "Sales Start", "Sales End"};
    for (const QString &label : labels)
        expected.append("Sales in " + label);
    for (const QString &label : labels)
        expected.append(label + " Tax");
    expected << "Total Tax (" + currency + ")"
             << "Gross Sales (" + currency + ")";
    QCOMPARE(captions, expected);
    QCOMPARE(table->cellText(0, 0), "#" + QString::number(days.first().reportNumber));
    QCOMPARE(table->cellText(0, 2), days.first().salesStartTime.toString("HH:mm"));
    QCOMPARE(table->cellText(0, 4), AppUtils::formatPrice(days.first().netSalesFor(labels.first())));
    // Added up over all loaded days. The same sum is expected in the line on the screen and in the
    // PDF's heading.
    double gross = 0;
    for (const FiscalDailyReportModel &day : days)
        gross += day.grossSales;
    QCOMPARE(screen->summaryLines(), (QStringList{"Gross Sales (" + currency + ") = " + AppUtils::formatPrice(gross),
                                                  "Total Fiscal Reports = " + QString::number(days.size())}));
    QVERIFY(screen->printButton()->isVisible() && screen->exportButton()->isVisible());

    // The daily files: the label unchanged, the number without "#".
    QCoro::waitFor(screen->exportFiscalReport(false));
    const QString days6 = reporttest::rangeCaption(today.addDays(-6), today.addDays(-1));
    const QString dailyPdf = reporttest::exportedFile(documents(), QStringLiteral("Daily_Fiscal_Report"), days6, false);
    QVERIFY2(QFile::exists(dailyPdf), qPrintable(newestToast()));
    QString text = pdfText(dailyPdf);
    QVERIFY2(text.contains("Gross Sales (" + currency + "): " + AppUtils::formatPrice(gross)), qPrintable(text));
    QVERIFY(text.contains("Total Fiscal Reports: " + QString::number(days.size())));
    // The file's sales columns carry the bare label, while the table on the screen puts "Sales in
    // " before it.
    QVERIFY(!text.contains(QStringLiteral("Sales in ")));
    QVERIFY(!text.contains(QLatin1Char('#')));
    QVERIFY(text.contains(labels.first() + " Tax"));
    QCoro::waitFor(screen->exportFiscalReport(true));
    const QString dailySheet =
        reporttest::exportedFile(documents(), QStringLiteral("Daily_Fiscal_Report"), days6, true);
    QVERIFY2(QFile::exists(dailySheet), qPrintable(newestToast()));
    std::optional<QStringList> lines = reporttest::readSheet(dailySheet);
    // Without openpyxl only these checks are left out. The test is not skipped, as the whole
    // monthly part still follows.
    if (lines) {
        QCOMPARE(lines->first(), QStringLiteral("daily_fiscal_sheet"));
        QCOMPARE(lines->size(), days.size() + 2);
        const QStringList cells = lines->at(2).split('|');
        // The report number is a real number in the sheet, without the "#" that the table shows.
        QCOMPARE(cells.first(), QStringLiteral("int:%1").arg(days.first().reportNumber));
        // The day as a date of the sheet, not a text.
        QCOMPARE(cells.at(1), QStringLiteral("datetime:") + days.first().reportDate.date().toString(Qt::ISODate)
                                  + QStringLiteral(" 00:00:00"));
        QVERIFY(!cells.last().startsWith(QLatin1String("str:")));
    }
    for (QDialog *shown : m_reports.window.findChildren<QDialog *>())
        delete shown;

    // Monthly: nothing loaded yet, so nothing to print or export.
    QTest::mouseClick(chipIn(screen->typeRow(), QStringLiteral("Monthly")), Qt::LeftButton);
    // The daily reports do not fill in for the missing month: the monthly view starts empty, with
    // its own drop-downs in place of the date fields.
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QVERIFY(!screen->printButton()->isVisible() && !screen->exportButton()->isVisible());
    QVERIFY(screen->panel()->monthsDropDown());
    loadFiscal(screen, true);
    const QDate lastMonth = today.addMonths(-1);
    const FiscalMonthlyReportModel month = FiscalMonthlyReportModel::fromJson(
        fetchJson(m_reports.port, QStringLiteral("/api/FiscalReport/GetMonthlyReport?shopId=1001&month=%1&year=%2")
                                      .arg(lastMonth.month())
                                      .arg(lastMonth.year())));
    // One row per VAT rate. The row's label joins letter and percentage, such as "B (5.0%)".
    const QList<FiscalReportScreen::MonthlyVatRow> rows = FiscalReportScreen::buildMonthlyRows(month);
    QVERIFY(!rows.isEmpty());
    ReportDataTable *monthly = screen->monthlyTable();
    QVERIFY(monthly->isVisible());
    QCOMPARE(monthly->shownRowCount(), rows.size());
    QCOMPARE(monthly->cellText(0, 0), rows.first().label);
    QVERIFY2(rows.first().label.endsWith(QLatin1String("%)")), qPrintable(rows.first().label));
    QCOMPARE(monthly->cellText(0, 1), AppUtils::formatPrice(rows.first().netSales));
    QCOMPARE(monthly->model()->headerData(2, Qt::Horizontal).toString(),
             "Tax Amount (" + month.referenceCurrency + ")");
    const QStringList summary = screen->summaryLines();
    // The month is padded to two digits, so February 2026 reads "Period: 02-2026".
    QCOMPARE(summary.first(),
             QStringLiteral("Period: %1-%2").arg(lastMonth.month(), 2, 10, QLatin1Char('0')).arg(lastMonth.year()));
    // Only the start is compared, because the time after it depends on when the report was loaded.
    QVERIFY(summary.at(1).startsWith(QLatin1String("Report Generated On: ")));
    QCOMPARE(summary.at(4),
             "Gross Sales (" + month.referenceCurrency + ") = " + AppUtils::formatPrice(month.totalGrossSales));
    QCoro::waitFor(screen->exportFiscalReport(false));
    const QString monthName = reporttest::monthCaption(lastMonth);
    const QString monthlyPdf =
        reporttest::exportedFile(documents(), QStringLiteral("Monthly_Fiscal_Report"), monthName, false);
    QVERIFY2(QFile::exists(monthlyPdf), qPrintable(newestToast()));
    text = pdfText(monthlyPdf);
    QVERIFY2(text.contains("Total Net Sales (" + month.referenceCurrency
                           + "): " + AppUtils::formatPrice(month.totalNetSales)),
             qPrintable(text));
    QVERIFY(text.contains(rows.first().label));
    QCoro::waitFor(screen->exportFiscalReport(true));
    lines = reporttest::readSheet(
        reporttest::exportedFile(documents(), QStringLiteral("Monthly_Fiscal_Report"), monthName, true));
    if (lines) {
        QCOMPARE(lines->first(), QStringLiteral("monthly_fiscal_sheet"));
        QCOMPARE(lines->size(), rows.size() + 2);
        QVERIFY(lines->at(2).startsWith("str:" + rows.first().label + "|"));
        QVERIFY(!lines->at(2).split('|').at(1).startsWith(QLatin1String("str:")));
    }

    // Back to daily: the reports loaded before, without a new fetch.
    QTest::mouseClick(chipIn(screen->typeRow(), QStringLiteral("Daily")), Qt::LeftButton);
    // The daily reports were kept while the monthly view was open, so changing back must show them
    // at once and start no request.
    QVERIFY(!provider().fiscal.isLoading());
    QVERIFY(screen->stateBuilder()->isContentShown());
    QCOMPARE(screen->dailyTable()->shownRowCount(), days.size());
}

void TestClosingEndDayFiscalScreens::fiscalLabelsAndRows()
{
    // Labels in order of first occurrence; empty labels make no column.
    const QList<FiscalDailyReportModel> days{
        fiscalDay(R"({"reportNumber":12,"reportDate":"01-03-2026","salesStartTime":"01-03-2026 08:05",
            "salesEndTime":"01-03-2026 21:40","netSalesByVat":[{"label":"AB","netSales":7},{"label":"A","netSales":5},
            {"label":"","netSales":1}],"vatAmount":[{"label":"A 5%","vatAmount":"0.25"}],"totalVat":"0.25",
            "grossSales":13.25,"referenceCurrency":"EUR"})"),
        fiscalDay(R"({"reportNumber":13,"reportDate":"02-03-2026","salesStartTime":"02-03-2026 09:00",
            "salesEndTime":"02-03-2026 20:00","netSalesByVat":[{"label":"C","netSales":2}],"grossSales":"2"})"),
    };
    // The first day gives "AB" and "A" and its empty label is dropped. The second day adds "C".
    QCOMPARE(FiscalReportScreen::taxLabels(days), (QStringList{"AB", "A", "C"}));
    // "A" takes the first entry starting with it: "AB"'s 7; "A 5%" answers the VAT of "A".
    QCOMPARE(FiscalReportScreen::dailyPdfRow(days.first(), {"A", "C"}),
             (QStringList{"12", AppUtils::formatDate(days.first().reportDate), "08:05", "21:40", "7.00", "0.00", "0.25",
                          "0.00", "0.25", "13.25"}));
    // The spreadsheet's row keeps its types: a whole number, a date and amounts wrapped as
    // ExportAmount. The 7.0 is again the amount of "AB", as in the PDF's row.
    const QVariantList excel = FiscalReportScreen::dailyExcelRow(days.first(), {"A"});
    QCOMPARE(excel.first().typeId(), QMetaType::LongLong);
    QCOMPARE(excel.at(1), QVariant(QDate(2026, 3, 1)));
    QCOMPARE(excel.at(4).value<reports::ExportAmount>().value, 7.0);

    const FiscalMonthlyReportModel month = FiscalMonthlyReportModel::fromJson(json::parse(
        R"({"vatRates":[{"letter":"B","percentage":5},{"letter":"","percentage":9},{"letter":"A","percentage":"7.5"}],
            "salesSummary":[{"label":"B","netSales":100},{"label":"AB","netSales":3}],
            "vatCollected":[{"label":"B","vatAmount":5}],"totals":{"referenceCurrency":"EUR"}})"));
    const QList<FiscalReportScreen::MonthlyVatRow> rows = FiscalReportScreen::buildMonthlyRows(month);
    // Three rates were given, but the one with an empty letter makes no row. The other two keep
    // the order of the reply, B before A.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).label, QStringLiteral("B (5.0%)"));
    QCOMPARE(rows.at(0).netSales, 100.0);
    QCOMPARE(rows.at(0).vat, 5.0);
    // Matched exactly: "AB" is not "A".
    QCOMPARE(rows.at(1).label, QStringLiteral("A (7.5%)"));
    // The monthly rows find their sales by the full label. The daily reports' rule, where a longer
    // label answers for its first letters, would have put the 3 of "AB" here.
    QCOMPARE(rows.at(1).netSales, 0.0);
    QCOMPARE(FiscalReportScreen::monthlyExcelRow(rows.at(0)).at(1).metaType(),
             QMetaType::fromType<reports::ExportAmount>());

    // The screen's columns follow the loaded reports.
    ApiClient client{ApiSettings()};
    ScriptedReports repository(client);
    repository.days = days;
    reportprovidertest::OwnedReports scripted(repository);
    // The null stands for the print service, which the last check of this test needs to be absent.
    auto *screen = new FiscalReportScreen(scripted, nullptr);
    navigatorKey().push(screen);
    QTest::qWait(1);
    scripted.filter.setStartDate(QDate(2026, 3, 1));
    scripted.filter.setEndDate(QDate(2026, 3, 2));
    clickGetData(screen->panel()->getDataButton());
    settle([&scripted] { return scripted.fiscal.isLoading(); });
    ReportDataTable *table = screen->dailyTable();
    QCOMPARE(table->model()->columnCount(), 4 + 3 + 3 + 2);
    QCOMPARE(table->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Sales in AB"));
    // Twelve columns, so index 11 is the last. The second day names no currency, and the heading
    // takes EUR from the first.
    QCOMPARE(table->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Gross Sales (EUR)"));
    QCOMPARE(table->cellText(1, 4), AppUtils::formatPrice(0));   // the second day has no "AB"
    QCOMPARE(table->cellText(0, 0), QStringLiteral("#12"));
    // The monthly files name the monthly report's currency, even with daily
    // reports of another currency loaded.
    repository.month = month;
    // Different from the EUR of the daily reports still loaded, so a heading that took its
    // currency from the wrong report would show up.
    repository.month.referenceCurrency = QStringLiteral("USD");
    QTest::mouseClick(chipIn(screen->typeRow(), QStringLiteral("Monthly")), Qt::LeftButton);
    clickGetData(screen->panel()->getDataButton());
    settle([&scripted] { return scripted.fiscal.isLoading(); });
    QCOMPARE(screen->exportHeaders(), (QStringList{"Tax", "Net Sales (USD)", "Tax Amount (USD)"}));
    QCOMPARE(screen->summaryMetrics().first().first, QStringLiteral("Total Net Sales (USD)"));
    // No print service: the print says so.
    CustomToast::closeAll();
    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    QTRY_COMPARE(newestToast(), QStringLiteral("No Printer Found!"));
    // As in the cards test, the screen has to go before the local holders it works on.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestClosingEndDayFiscalScreens::fiscalPrintReachesEverySavedPrinter()
{
    auto *screen = reporttest::openFromHub<FiscalReportScreen>(nav::Id::FiscalReport);
    QVERIFY(screen);
    QTest::qWait(1);
    loadFiscal(screen, false);
    QPushButton *print = screen->printButton();
    QVERIFY(print->isVisible());

    // No saved printer: told, nothing printed.
    QCoro::waitFor(AppPref::setPrinterList({}));
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_COMPARE(newestToast(), QStringLiteral("No Printer Found!"));

    QTemporaryDir jobs;
    PrinterStub counter(jobs.filePath(QStringLiteral("counter")));
    PrinterStub kitchen(jobs.filePath(QStringLiteral("kitchen")));
    // Port 0 lets the system pick a free port, which port() then returns for the saved printer
    // entries. Fixed numbers could collide with another program.
    QVERIFY(counter.start(QHostAddress::LocalHost, 0));
    QVERIFY(kitchen.start(QHostAddress::LocalHost, 0));
    // Whatever their roles: the kitchen printer prints it too.
    QCoro::waitFor(AppPref::setPrinterList(
        {lanPrinterJson(counter.port(), true, true, false), lanPrinterJson(kitchen.port(), false, false, true)}));
    // Declared after the two printers, so it runs before they are destroyed. The saved list is
    // thus empty again before their ports close, even when a check fails.
    const auto forget = qScopeGuard([] { QCoro::waitFor(AppPref::setPrinterList({})); });
    QTest::mouseClick(print, Qt::LeftButton);
    // While it prints the button says so and takes no second press.
    QVERIFY(!print->isEnabled());
    QCOMPARE(print->findChild<QLabel *>(QStringLiteral("fiscalPrintText"))->text(), QStringLiteral("Printing..."));
    // This press falls on a disabled button. The count of exactly one job per printer further down
    // shows that it started nothing.
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 30000);
    QCOMPARE(print->findChild<QLabel *>(QStringLiteral("fiscalPrintText"))->text(), QStringLiteral("Print"));
    QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), 1, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(kitchen.jobs().size()), 1, 30000);
    QVERIFY2(counter.jobs().first().error.isEmpty(), qPrintable(counter.jobs().first().error));
    // The report arrives as pictures, so the job must hold at least one.
    QVERIFY(!counter.jobs().first().images.isEmpty());

    // The monthly report goes the same way.
    loadFiscal(screen, true);
    QTest::mouseClick(screen->printButton(), Qt::LeftButton);
    // The printers keep their earlier jobs, so the second report brings each count to two.
    QTRY_COMPARE_WITH_TIMEOUT(int(counter.jobs().size()), 2, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(kitchen.jobs().size()), 2, 30000);
    // Waits for the end of the printing before the function returns and takes the printers away.
    QTRY_VERIFY_WITH_TIMEOUT(screen->printButton()->isEnabled(), 30000);
}

void TestClosingEndDayFiscalScreens::failedLoadShowsItsToast_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<bool>("monthly");
    QTest::newRow("daily closing") << nav::Id::DailyClosingReport << false;
    QTest::newRow("POS end day") << nav::Id::PosEndDayReport << false;
    QTest::newRow("fiscal, daily") << nav::Id::FiscalReport << false;
    QTest::newRow("fiscal, monthly") << nav::Id::FiscalReport << true;
}

// Each screen first loads rows and then asks again with the same filter while the server is gone.
// The good load matters: only a filled screen can show that old rows are removed.
void TestClosingEndDayFiscalScreens::failedLoadShowsItsToast()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, monthly);
    QWidget *shown = reporttest::openFromHub(id);
    QVERIFY(shown);
    QTest::qWait(1);
    // A load that worked, then one without the server.
    if (auto *closing = qobject_cast<DailyClosingReportScreen *>(shown)) {
        loadClosingRange(closing, 30);
        CustomToast::closeAll();
        // Cut only now, since the load before needed the server. cleanup() restores the address,
        // so the next row can open its screen again.
        reporttest::cutTheConnection();
        clickGetData(closing->filterBar()->panel()->getDataButton());
        settle([this] { return provider().reports.dailyClosing.state().isLoading; });
        // Both lists go, so nothing stale is shown.
        QVERIFY(provider().reports.dailyClosing.state().rows.isEmpty()
                && provider().reports.dailyClosing.payments().isEmpty());
        QVERIFY(closing->stateBuilder()->isErrorShown());
        // The total follows the emptied list, so no sum of the earlier load remains beside the
        // error.
        QCOMPARE(closing->totalLine()->text(), l10n::tr("total_sales") + " : " + AppUtils::formatPrice(0));
    } else if (auto *endDay = qobject_cast<PosEndDayReportScreen *>(shown)) {
        loadSessions(endDay);
        CustomToast::closeAll();
        reporttest::cutTheConnection();
        clickGetData(endDay->getDataButton());
        settle([this] { return provider().reports.posEndDay.state().isLoading; });
        QVERIFY(provider().reports.posEndDay.state().rows.isEmpty());
        QVERIFY(endDay->stateBuilder()->isErrorShown());
    } else {
        auto *fiscal = qobject_cast<FiscalReportScreen *>(shown);
        QVERIFY(fiscal);
        loadFiscal(fiscal, monthly);
        CustomToast::closeAll();
        reporttest::cutTheConnection();
        clickGetData(fiscal->panel()->getDataButton());
        settle([this] { return provider().fiscal.isLoading(); });
        QVERIFY(!fiscal->hasReport());
        // After a failure the fiscal screen returns to its empty message, whereas the other two
        // show their error state.
        QVERIFY(fiscal->stateBuilder()->isEmptyShown());
        QVERIFY(!fiscal->exportButton()->isVisible());
    }
    // All four rows end with the same toast, whichever request failed. It may appear a moment
    // after the loading flag falls, hence the wait.
    QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
}

// Takes pictures of the three screens and the payments dialog at a desktop's and a phone's width.
// It compares nothing and runs only when pictures are asked for.
void TestClosingEndDayFiscalScreens::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        QCoreApplication::processEvents();
        auto *closing = reporttest::openFromHub<DailyClosingReportScreen>(nav::Id::DailyClosingReport);
        QVERIFY(closing);
        QTest::qWait(1);
        shoot(closing, QStringLiteral("daily-closing-empty-%1").arg(width));
        loadClosingRange(closing, 30);
        // Gives the event loop time to lay out and paint the new rows before the picture is taken.
        // The same short wait stands before the other filled views.
        QTest::qWait(50);
        shoot(closing, QStringLiteral("daily-closing-%1").arg(width));
        // Called by hand so that each screen starts from a clean window. It also resets the window
        // to 1280 x 800, which is why the width is set again before the next screen opens.
        cleanup();

        m_reports.window.resize(width, 800);
        auto *endDay = reporttest::openFromHub<PosEndDayReportScreen>(nav::Id::PosEndDayReport);
        QVERIFY(endDay);
        loadSessions(endDay);
        QTest::qWait(50);
        shoot(endDay, QStringLiteral("pos-end-day-%1").arg(width));
        // A window of its own over the screen.
        QDialog *details =
            PosEndDayReportScreen::openPaymentDetails(endDay, provider().reports.posEndDay.state().rows.first());
        QTest::qWait(50);
        shoot(details, QStringLiteral("payment-details-%1").arg(width));
        cleanup();

        m_reports.window.resize(width, 800);
        auto *fiscal = reporttest::openFromHub<FiscalReportScreen>(nav::Id::FiscalReport);
        QVERIFY(fiscal);
        QTest::qWait(1);
        shoot(fiscal, QStringLiteral("fiscal-empty-%1").arg(width));
        loadFiscal(fiscal, false);
        QTest::qWait(50);
        shoot(fiscal, QStringLiteral("fiscal-daily-%1").arg(width));
        // Daily first, then monthly, on the same screen: loadFiscal clicks a type chip only for
        // the monthly report.
        loadFiscal(fiscal, true);
        QTest::qWait(50);
        shoot(fiscal, QStringLiteral("fiscal-monthly-%1").arg(width));
        cleanup();
    }
}

// Supplies main() with an application object for the widgets. The .moc file is included after it
// because the test class, with its Q_OBJECT, is defined in this .cpp and not in a header.
QTEST_MAIN(TestClosingEndDayFiscalScreens)
#include "tst_closing_end_day_fiscal_screens.moc"
