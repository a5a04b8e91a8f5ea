// The reports as the owner goes through them against the stand-in's year of
// orders: the hub, today's sales, then the void, refund, tax summary and
// customer list reports each opened from its tile, set to a custom period
// by the calendar, loaded by the get-data button, exported to PDF and to a
// spreadsheet through the export menu, and the file opened from the
// exported-file dialog; a staff login without report rights is refused at
// the hub.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/screens/today_sales_report_screen.h"
#include "admin_module/reports_module/view/service/exported_file_dialog.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_clock.h"
#include "report_screen_fixture.h"
#include "support/test_file_opener.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>

using namespace reports;
using reporttest::newestToast;
using reporttest::shoot;

namespace {

// What the walk needs of a report, free of its row type.
struct Report {
    std::function<bool()> loading;
    std::function<int()> rows;
    std::function<int()> totalRecords;
};

Report reportOf(nav::Id id, const ReportHolders &provider)
{
    Report report;
    auto bind = [&report](const auto &holder) {
        report.loading = [&holder] { return holder.state().isLoading; };
        report.rows = [&holder] { return int(holder.state().rows.size()); };
        report.totalRecords = [&holder] { return holder.state().totalRecords; };
    };
    switch (id) {
    case nav::Id::VoidOrderReport:
        bind(provider.reports.voidOrders);
        break;
    case nav::Id::RefundDetailsReport:
        bind(provider.reports.refundDetails);
        break;
    case nav::Id::TaxSummaryReport:
        bind(provider.reports.taxSummary);
        break;
    case nav::Id::CustomerListReport:
        bind(provider.reports.customerList);
        break;
    default:
        break;
    }
    return report;
}

}   // namespace

Q_DECLARE_METATYPE(nav::Id)

class TestReportsFlow : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void hubAndTodaysSales();
    void reportOverACustomPeriodExported_data();
    void reportOverACustomPeriodExported();
    void staffWithoutReportRightsIsRefused();

private:
    void exportThroughTheMenu(ReportScreenFrame *screen, const QString &entry, const QString &file);

    QList<QUrl> m_opened;
};

void TestReportsFlow::initTestCase()
{
    m_reports.start();
    // Today's sales count from the drawer's opening: a day ago, so that the
    // stand-in has sold something before now at any hour (its orders start
    // at eight in the morning).
    QCoro::waitFor(
        AppPref::setOpenBalanceDate(appclock::now().addDays(-1).toString(QStringLiteral("yyyy-M-d HH:mm:ss"))));
    testsupport::fileOpener().answer = [this](const QUrl &url) {
        m_opened.append(url);
        return true;
    };
}

void TestReportsFlow::cleanup()
{
    m_reports.afterEach();
    m_opened.clear();
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsUserLogin(false));
}

void TestReportsFlow::hubAndTodaysSales()
{
    auto *hub = nav::registry().call<nav::Id::Reports>();
    navigatorKey().pushAndRemoveAll(hub);
    QVERIFY(QTest::qWaitForWindowExposed(&m_reports.window));
    shoot(&m_reports.window, QStringLiteral("flow-hub"));

    auto *today = reporttest::openFromHub<TodaySalesReportScreen>(nav::Id::TodaySalesReport);
    QVERIFY2(today, qPrintable(newestToast()));
    reporttest::waitForLoad([this] { return provider().reports.todaySales.state().isLoading; });
    QVERIFY2(!provider().reports.todaySales.state().rows.isEmpty(), "the stand-in sold today");
    QCOMPARE(today->table()->shownRowCount(), int(provider().reports.todaySales.state().rows.size()));
    QVERIFY(today->stateBuilder()->isContentShown());
    shoot(today, QStringLiteral("flow-today-sales"));
}

void TestReportsFlow::reportOverACustomPeriodExported_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<bool>("periods");
    QTest::addColumn<QString>("title");   // of the exported files
    QTest::addColumn<int>("column");      // a column whose text the files hold as shown
    QTest::newRow("void orders") << nav::Id::VoidOrderReport << true << "Void Order Report" << 1;
    QTest::newRow("refunds") << nav::Id::RefundDetailsReport << true << "Refund Details Report" << 1;
    QTest::newRow("tax summary") << nav::Id::TaxSummaryReport << true << "Tax_Summary_Report" << 0;
    QTest::newRow("customer list") << nav::Id::CustomerListReport << false << "Customer List Report" << 0;
}

void TestReportsFlow::reportOverACustomPeriodExported()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, periods);
    QFETCH(QString, title);
    QFETCH(int, column);
    auto *screen = reporttest::openFromHub<ReportScreenFrame>(id);
    QVERIFY2(screen, qPrintable(newestToast()));
    const Report report = reportOf(id, provider());
    reporttest::waitForLoad(report.loading);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));

    QString period;   // how the files name it
    if (periods) {
        // The last ninety days, chosen in the calendars, loaded by the button.
        FilterButtonWidget *custom = nullptr;
        for (FilterButtonWidget *chip : screen->filterBar()->chipRow()->chips())
            if (chip->text() == l10n::tr("custom"))
                custom = chip;
        QVERIFY(custom);
        QTest::mouseClick(custom, Qt::LeftButton);
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Custom"));
        ReportFilterPanel *panel = screen->filterBar()->panel();
        const QList<ReportDateField *> fields = panel->datePicker()->fields();
        QCOMPARE(fields.size(), 2);
        const QDate to = appclock::today();
        const QDate from = to.addDays(-90);
        reporttest::pickDate(fields.at(0), from);
        reporttest::pickDate(fields.at(1), to);
        QCOMPARE(provider().filter.startDate(), from);
        QCOMPARE(provider().filter.endDate(), to);
        QTest::mouseClick(panel->getDataButton(), Qt::LeftButton);
        reporttest::waitForLoad(report.loading);
        period = reporttest::rangeCaption(from, to);
    }
    QVERIFY2(report.rows() > 0, "the stand-in's period has rows");
    auto *table = screen->findChild<ReportDataTable *>();
    QVERIFY(table);
    QCOMPARE(table->shownRowCount(), report.rows());
    QVERIFY(screen->stateBuilder()->isContentShown());
    // More than a page: the pager counts the period's records.
    if (report.totalRecords() > report.rows())
        QVERIFY(screen->pager());
    const QString firstCell = table->sorter()->index(0, column).data().toString();
    QVERIFY(!firstCell.isEmpty());
    shoot(screen, QStringLiteral("flow-") + name);

    // Each file names the period it covers, in its heading and its name.
    const QString pdfFile = reporttest::exportedFile(m_reports.documents(), title, period, false);
    exportThroughTheMenu(screen, QStringLiteral("PDF (.pdf)"), pdfFile);
    const QString pdf = reporttest::pdfText(pdfFile);
    QVERIFY2(pdf.contains(firstCell), qPrintable(firstCell));
    const QString heading = QStringLiteral("Report Name: ") + title;
    QVERIFY2(pdf.contains(period.isEmpty() ? heading : heading + QStringLiteral(" - ") + period), qPrintable(pdf));

    const QString sheet = reporttest::exportedFile(m_reports.documents(), title, period, true);
    exportThroughTheMenu(screen, QStringLiteral("Excel (.xlsx)"), sheet);
    const std::optional<QStringList> lines = reporttest::readSheet(sheet, 2);
    if (!lines)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QVERIFY(!lines->isEmpty());
    // The whole period, not the page on screen: the lines after the title.
    const int exported = int(lines->size()) - 1;
    QVERIFY2(exported >= report.rows(), qPrintable(QString::number(exported)));
    if (periods)
        QCOMPARE(exported, report.totalRecords());
}

// Chooses `entry` in the export menu, waits for the exported-file dialog,
// and opens the file from it.
void TestReportsFlow::exportThroughTheMenu(ReportScreenFrame *screen, const QString &entry, const QString &file)
{
    ExportReportButton *button = nullptr;
    for (ExportReportButton *shown : screen->findChildren<ExportReportButton *>())
        if (shown->isVisible())
            button = shown;
    QVERIFY(button);
    QMenu *menu = button->openMenu();
    QVERIFY(menu);
    QAction *chosen = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY(chosen);
    chosen->trigger();
    ExportedFileDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = m_reports.window.findChild<ExportedFileDialog *>()) != nullptr, 30000);
    QCOMPARE(dialog->path(), file);
    QVERIFY(QFile::exists(file));
    shoot(dialog, QStringLiteral("flow-exported-") + QFileInfo(file).suffix());
    const QPointer<ExportedFileDialog> shown = dialog;
    QTest::mouseClick(dialog->openButton(), Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.takeFirst(), QUrl::fromLocalFile(file));
    QTRY_VERIFY(shown.isNull() || !shown->isVisible());
    delete shown.data();
}

void TestReportsFlow::staffWithoutReportRightsIsRefused()
{
    // A staff login whose rights hold no report.
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("4242")));
    for (nav::Id id : {nav::Id::TotalSalesReport, nav::Id::VoidOrderReport, nav::Id::CustomerListReport}) {
        CustomToast::closeAll();
        QWidget *top = reporttest::openFromHub(id);
        QVERIFY(qobject_cast<ReportsScreen *>(top));
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
    }
    shoot(&m_reports.window, QStringLiteral("flow-staff-refused"));
}

QTEST_MAIN(TestReportsFlow)
#include "tst_reports_flow.moc"
