// The tax summary, expense transaction and customer list reports against the
// back end's stand-in on 127.0.0.1 (and a scripted repository where the
// stand-in has too few customers for several pages): the hub's tiles open
// them, each period loads its rows, the amount captions and cells read as
// they should, the exports carry the right rows and totals, the revenue list
// turns into cards on a phone, and a lost connection empties the table.
#include "admin_module/reports_module/controller/report_holders.h"
#include "core/utils/app_clock.h"
#include "report_screen_fixture.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/customer_list_report_screen.h"
#include "admin_module/reports_module/view/screens/expense_report_screen.h"
#include "admin_module/reports_module/view/screens/tax_summary_report_screen.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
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
#include "report_provider_fakes.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/controls/custom_pagination.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::chip;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::shoot;
using Report = reporttest::ScreenReport;

// Finds the concrete screen behind the frame by trying each type in turn, since the rows of each
// report sit in a different member of the provider. The two reports with a period filter also pass
// true. A null screen fails every qobject_cast and comes back as a Report with a null screen,
// which is why the tests check report.screen before anything else.
Report reportOf(ReportScreenFrame *screen, const ReportHolders &provider)
{
    if (auto *tax = qobject_cast<TaxSummaryReportScreen *>(screen))
        return reporttest::screenReport(tax, provider.reports.taxSummary, true);
    if (auto *expense = qobject_cast<ExpenseTransReportScreen *>(screen))
        return reporttest::screenReport(expense, provider.reports.expenseTrans, true);
    if (auto *list = qobject_cast<CustomerListScreen *>(screen))
        return reporttest::screenReport(list, provider.reports.customerList);
    if (auto *revenue = qobject_cast<CustomerListByRevenueScreen *>(screen))
        return reporttest::screenReport(revenue, provider.reports.customerListByRevenue);
    Report report;
    report.screen = screen;
    return report;
}

}   // namespace

// Registers nav::Id with Qt's meta-type system for the addColumn<nav::Id>() and QFETCH uses below.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(nav::Id)

class TestTaxExpenseCustomerScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:

    // QtTest pairs a test with its table by name alone: the slot ending in _data fills the rows,
    // then the slot without the suffix runs once for each row. Rename both together, because a
    // mismatch still compiles and only shows up when QFETCH finds no data.
    void hubTileOpensTheReport_data();
    void hubTileOpensTheReport();
    void periodLoadsItsRows_data();
    void periodLoadsItsRows();
    void amountCaptionsAndCells();
    void exportRowsAndTotals_data();
    void exportRowsAndTotals();
    void periodExportHoldsTheWholePeriod_data();
    void periodExportHoldsTheWholePeriod();
    void customerPagesAndTheirExport();
    void revenueListTurnsIntoCardsOnAPhone();
    void lostConnectionEmptiesTheTable_data();
    void lostConnectionEmptiesTheTable();
    void screenshots();

private:
    // Gives the screen as its base type, so a test that needs table() or cards() casts it with
    // qobject_cast and checks for null. The tests using this one call waitFor() themselves before
    // reading rows.
    ReportScreenFrame *openFromHub(nav::Id id) { return reporttest::openFromHub<ReportScreenFrame>(id); }
    // Hands reportOf to the fixture so that it can build the Report for whichever screen the tile
    // opened. Tests read rows() straight after this call, without a waitFor() of their own.
    Report open(nav::Id id) const { return reporttest::openReport<ReportScreenFrame>(id, reportOf); }
    void waitFor(const Report &report) const { reporttest::waitForLoad(report.loading); }
    int serverCount(const QString &exportPath) const { return reporttest::serverCount(m_reports.port, exportPath); }
};

// The titles are translation keys, not texts. The periods column tells the test which half of its
// checks applies: the filter bar with its chips, or a list that has no period at all.
void TestTaxExpenseCustomerScreens::hubTileOpensTheReport_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("periods");
    QTest::newRow("tax summary") << nav::Id::TaxSummaryReport << "tax_summary" << true;
    QTest::newRow("expense transactions") << nav::Id::ExpenseTransReport << "expense_transaction_report" << true;
    QTest::newRow("customer list") << nav::Id::CustomerListReport << "customer_list_report" << false;
    QTest::newRow("customers by revenue")
        << nav::Id::CustomerListByRevenueReport << "customer_list_by_revenue_report" << false;
}

void TestTaxExpenseCustomerScreens::hubTileOpensTheReport()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, title);
    QFETCH(bool, periods);
    // A period left by an earlier report.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    // The stale period must be set before the report opens. A report with periods has to come up
    // on Today in spite of it, and one without must leave it alone, so both branches below depend
    // on this order.
    const Report report = open(id);
    QVERIFY2(report.screen, qPrintable(newestToast()));
    ReportScreenFrame *screen = report.screen;

    // The title is a translated key, not shown as the key itself.
    QVERIFY(l10n::tr(title) != title);
    // Only a visible label counts, so a matching title on a hidden widget does not pass the test.
    bool titled = false;
    for (const QLabel *label : screen->findChildren<QLabel *>())
        titled = titled || (label->isVisible() && label->text() == l10n::tr(title));
    QVERIFY(titled);
    if (periods) {
        // The hub opens on today; its count is the stand-in's for today.
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
        QVERIFY(chip(screen, l10n::tr("today"))->isSelected());
        const int today = serverCount(report.exportUrl());
        QVERIFY(today >= 0);
        // A page holds at most 50 rows: 63 rows on the server would give 50 here, and 12 would
        // give 12.
        QCOMPARE(report.rows(), std::min(today, 50));
    } else {
        // No period: none shown, the shared one left as it was.
        QVERIFY(!screen->filterBar()->isVisible());
        QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Month Wise"));
        QVERIFY2(report.rows() > 0, "the stand-in has customers");
        QVERIFY(screen->pager());
    }
    // These three checks hold for a full and for an empty report alike: with rows the content is
    // shown and the empty notice is not, and with none it is the other way round.
    QCOMPARE(report.shownRows(), report.rows());
    QCOMPARE(screen->stateBuilder()->isContentShown(), report.rows() > 0);
    QCOMPARE(screen->stateBuilder()->isEmptyShown(), report.rows() == 0);
}

void TestTaxExpenseCustomerScreens::periodLoadsItsRows_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("period");
    // Crosses two reports with four periods into eight rows, named like "tax, Month Wise". Both
    // pairs deduce to the same type because std::pair turns the string literals into const char *;
    // otherwise the braced list could not be looped over. Today is left out, since the tile test
    // covers it.
    for (const auto &[id, name] :
         {std::pair{nav::Id::TaxSummaryReport, "tax"}, std::pair{nav::Id::ExpenseTransReport, "expenses"}}) {
        for (const char *period : {"This Week", "Month Wise", "Year Wise", "Custom"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), QLatin1String(period))))
                << id << QString::fromLatin1(period);
    }
}

// Picks a period as a user would and compares the loaded rows with the server's own count. This
// Week loads on the click of its chip, while the other periods wait for their choice and the get
// data button.
void TestTaxExpenseCustomerScreens::periodLoadsItsRows()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, period);
    const Report report = open(id);
    QVERIFY(report.screen);
    ReportScreenFrame *screen = report.screen;

    const QDate today = appclock::today();
    // addMonths() stays within the shorter month, so 31 March gives the last day of February and
    // never slips back into March.
    const QDate lastMonth = today.addMonths(-1);
    QTest::mouseClick(chip(screen, ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    if (period != QLatin1String("This Week")) {
        // Nothing loads before get data; the reset emptied the table.
        QVERIFY(!report.loading());
        QVERIFY(screen->stateBuilder()->isEmptyShown());
        if (period == QLatin1String("Month Wise")) {
            reporttest::chooseMonth(provider(), lastMonth);
        } else if (period == QLatin1String("Year Wise")) {
            provider().filter.setSelectedYear(m_reports.yearWithHistory());
        } else {
            // Custom loads nothing while a date is missing.
            provider().filter.setStartDate(today.addDays(-40));
            // With only the start date set, the button must not start a request. The end date
            // follows, and the second click below then loads a range running from 40 days ago to 2
            // days ago.
            QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
            QVERIFY(!report.loading());
            provider().filter.setEndDate(today.addDays(-2));
        }
        QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
        // Checked right after the click, with no event loop in between, so the load has to be
        // marked as running within the click itself. Otherwise the wait below could end before
        // anything had begun.
        QVERIFY(report.loading());
    }
    waitFor(report);

    QVERIFY(chip(screen, ReportFilterItem::forPeriod(period).label)->isSelected());
    // Year Wise has no unpaged route; a year of the stand-in fits one page.
    const int expected =
        period == QLatin1String("Year Wise") ? report.rows() : std::min(serverCount(report.exportUrl()), 50);
    // For Year Wise the expected count is the loaded count itself, so that period rests on this
    // check and on the shown rows below. For the others it also guards against zero matching zero.
    QVERIFY2(expected > 0, "the stand-in has rows in the period");
    QCOMPARE(report.rows(), expected);
    QCOMPARE(report.shownRows(), expected);
    QVERIFY(screen->stateBuilder()->isContentShown());
    QVERIFY(screen->pager());
}

void TestTaxExpenseCustomerScreens::amountCaptionsAndCells()
{
    auto *tax = qobject_cast<TaxSummaryReportScreen *>(openFromHub(nav::Id::TaxSummaryReport));
    QVERIFY(tax);
    // The first load has to finish before the test puts its own rows into the table, or the answer
    // arriving late could replace them.
    waitFor(reportOf(tax, provider()));
    QAbstractItemModel *taxModel = tax->table()->model();
    QCOMPARE(taxModel->headerData(0, Qt::Horizontal).toString(), l10n::tr("tax_name"));
    QCOMPARE(taxModel->headerData(1, Qt::Horizontal).toString(), l10n::tr("total_sales_tax_amount") + " ($)");
    // The export carries the same two captions as the table, currency sign included.
    QCOMPARE(TaxSummaryReportScreen::exportHeaders(),
             (QStringList{l10n::tr("tax_name"), l10n::tr("total_sales_tax_amount") + " ($)"}));
    // Amounts sent as numbers, as numeric text and unreadable.
    const QList<TaxSummaryModel> rows{
        TaxSummaryModel::fromJson(json{{"tax_name", "VAT 5"}, {"total_tax_amount", 10.5}}),
        TaxSummaryModel::fromJson(json{{"tax_name", "GST"}, {"total_tax_amount", "20.25"}}),
        TaxSummaryModel::fromJson(json{{"tax_name", "Odd"}, {"total_tax_amount", "n/a"}}),
    };
    tax->table()->setRows(rows);
    QCOMPARE(tax->table()->cellText(0, 1), AppUtils::formatPrice(10.5));
    QCOMPARE(tax->table()->cellText(1, 1), AppUtils::formatPrice(20.25));
    // An amount that cannot be read counts as zero: the row stays in the table and shows a
    // formatted 0 in place of "n/a".
    QCOMPARE(tax->table()->cellText(2, 1), AppUtils::formatPrice(0));
    // Called by hand because a second screen is opened within the same test function. The pointers
    // to the tax screen and its model are not used after this point.
    cleanup();

    auto *expense = qobject_cast<ExpenseTransReportScreen *>(openFromHub(nav::Id::ExpenseTransReport));
    QVERIFY(expense);
    waitFor(reportOf(expense, provider()));
    QAbstractItemModel *expenseModel = expense->table()->model();
    QCOMPARE(expenseModel->headerData(0, Qt::Horizontal).toString(), l10n::tr("report_expense_category_name"));
    // The expense amount carries no currency.
    QCOMPARE(expenseModel->headerData(1, Qt::Horizontal).toString(), l10n::tr("amount"));
    // Stands last so that the lookups made by both screens are covered.
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestTaxExpenseCustomerScreens::exportRowsAndTotals_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("pdfAmounts");
    QTest::addColumn<QString>("countLabel");
    QTest::addColumn<QString>("sumLabel");
    QTest::newRow("tax summary") << "tax" << QStringList{"10.00", "20.50", "4.25"} << "Total Taxes"
                                 << "Total Tax Amount ($)";
    QTest::newRow("expense transactions") << "expense" << QStringList{"10.00", "20.50", "4.25"} << "Total Categories"
                                          << "Total Expense ($)";
}

// Feeds the same three amounts through the row builders of one report. They are static, so neither
// a window nor a server is needed. The PDF cell is text with two decimals, while the spreadsheet
// cell keeps the number.
void TestTaxExpenseCustomerScreens::exportRowsAndTotals()
{
    QFETCH(QString, report);
    QFETCH(QStringList, pdfAmounts);
    QFETCH(QString, countLabel);
    QFETCH(QString, sumLabel);
    // Each amount is an exact binary fraction, so the sum 10 + 20.5 + 4.25 is exactly 34.75 and
    // the total below does not hang on rounding.
    const QList<double> amounts{10, 20.5, 4.25};
    QList<QStringList> pdf;
    QList<QVariantList> excel;
    SummaryMetrics summary;
    if (report == QLatin1String("tax")) {
        QList<TaxSummaryModel> rows;
        // The size is read before the row is appended, so the names run from "Tax 0" to "Tax 2"
        // and match the index in the final loop. The expense rows use the same names, which lets
        // both reports share that loop.
        for (double amount : amounts)
            rows.append(TaxSummaryModel{QStringLiteral("Tax %1").arg(rows.size()), amount});
        for (const TaxSummaryModel &row : rows) {
            pdf.append(TaxSummaryReportScreen::pdfRow(row));
            excel.append(TaxSummaryReportScreen::excelRow(row));
        }
        summary = TaxSummaryReportScreen::summaryMetrics(rows);
    } else {
        QList<ExpenseTransReportModel> rows;
        for (double amount : amounts)
            rows.append(ExpenseTransReportModel{QStringLiteral("Tax %1").arg(rows.size()), amount});
        for (const ExpenseTransReportModel &row : rows) {
            pdf.append(ExpenseTransReportScreen::pdfRow(row));
            excel.append(ExpenseTransReportScreen::excelRow(row));
        }
        summary = ExpenseTransReportScreen::summaryMetrics(rows);
    }
    for (int i = 0; i < amounts.size(); ++i) {
        QCOMPARE(pdf.at(i), (QStringList{QStringLiteral("Tax %1").arg(i), pdfAmounts.at(i)}));
        // Compares the exact type and not just the value, since a plain double or a text in the
        // variant would lose the mark that this cell is an amount.
        QCOMPARE(excel.at(i).at(1).metaType(), QMetaType::fromType<reports::ExportAmount>());
        QCOMPARE(excel.at(i).at(1).value<reports::ExportAmount>().value, amounts.at(i));
    }
    // The count is written as a whole number and the sum with two decimals: three rows give "3"
    // and "34.75".
    QCOMPARE(summary, (SummaryMetrics{{countLabel, QStringLiteral("3")}, {sumLabel, QStringLiteral("34.75")}}));
}

void TestTaxExpenseCustomerScreens::periodExportHoldsTheWholePeriod_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<bool>("excel");
    QTest::newRow("tax summary, PDF") << nav::Id::TaxSummaryReport << false;
    QTest::newRow("tax summary, spreadsheet") << nav::Id::TaxSummaryReport << true;
    QTest::newRow("expenses, PDF") << nav::Id::ExpenseTransReport << false;
    QTest::newRow("expenses, spreadsheet") << nav::Id::ExpenseTransReport << true;
}

void TestTaxExpenseCustomerScreens::periodExportHoldsTheWholePeriod()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, excel);
    const Report report = open(id);
    QVERIFY(report.screen);
    ReportScreenFrame *screen = report.screen;
    // Read once and reused for the filter and for the caption in the file name, so both speak of
    // the same range.
    const QDate today = appclock::today();
    QTest::mouseClick(chip(screen, l10n::tr("custom")), Qt::LeftButton);
    provider().filter.setStartDate(today.addDays(-60));
    provider().filter.setEndDate(today.addDays(-1));
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitFor(report);

    const bool tax = id == nav::Id::TaxSummaryReport;
    const json whole = reporttest::unpagedRows(m_reports.port, report.exportUrl());
    QStringList names;
    double sum = 0;
    // The expected names and sum go through the same fromJson() as the app's models, so an amount
    // sent as text is added up by the same reading.
    for (const json &row : whole) {
        if (tax) {
            const TaxSummaryModel model = TaxSummaryModel::fromJson(row);
            names.append(model.taxName);
            sum += model.totalTaxAmount;
        } else {
            const ExpenseTransReportModel model = ExpenseTransReportModel::fromJson(row);
            names.append(model.expCategoryName);
            sum += model.totalAmount;
        }
    }
    QVERIFY2(!names.isEmpty(), "the stand-in has rows in the range");

    // QCoro::waitFor() runs an event loop until the export coroutine is done, so the file can be
    // looked for directly afterwards. The static_cast relies on the id having chosen the screen
    // type.
    if (tax)
        QCoro::waitFor(static_cast<TaxSummaryReportScreen *>(screen)->exportTaxSummary(excel));
    else
        QCoro::waitFor(static_cast<ExpenseTransReportScreen *>(screen)->exportExpenseTrans(excel));
    // The two titles are spelled differently, one with underscores and one with spaces, and they
    // must match the exported file names letter for letter.
    const QString title = tax ? QStringLiteral("Tax_Summary_Report") : QStringLiteral("Expense Trans Report");
    const QString file = reporttest::exportedFile(
        documents(), title, reporttest::rangeCaption(today.addDays(-60), today.addDays(-1)), excel);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    if (excel)
        return;   // the cells are checked above; the file is the writer's
    const QString text = pdfText(file);
    for (const QString &name : names)
        QVERIFY2(text.contains(name), qPrintable(name));
    const QString countLabel = tax ? QStringLiteral("Total Taxes") : QStringLiteral("Total Categories");
    // Counts rows, not distinct names: a name that appears twice in the period adds two.
    QVERIFY2(text.contains(countLabel + ": " + QString::number(names.size())), qPrintable(text));
    QVERIFY2(text.contains(QString::number(sum, 'f', 2)), qPrintable(text));
}

void TestTaxExpenseCustomerScreens::customerPagesAndTheirExport()
{
    // A shop of 130 customers: three pages of 50.
    ApiClient client{ApiSettings()};
    // Client, repository and holders are locals, and each is built on the one before it. The
    // screens below are handed the holders by this test, so they have to be gone before the
    // function returns.
    reportprovidertest::FakeReportRepository repository(client);
    reportprovidertest::OwnedReports scripted(repository);
    // Reads as 50 rows, page 1 of 3, 130 in all. The pages would hold 50, 50 and 30 customers.
    const reportprovidertest::Answer firstPage{50, 1, 3, 130};
    const reportprovidertest::Answer secondPage{50, 2, 3, 130};
    // The answers are scripted in the order the pages are asked for: page 1 on opening, page 2 on
    // the click.
    repository.answer(QStringLiteral("fetchCustomerListByRevenueReport"), firstPage);
    repository.answer(QStringLiteral("fetchCustomerListByRevenueReport"), secondPage);
    auto *screen = new CustomerListByRevenueScreen(scripted);
    navigatorKey().push(screen);
    const Report report = reportOf(screen, scripted);
    waitFor(report);
    // The fake notes each call as its name followed by the page number, so this proves a single
    // request, for page 1.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchCustomerListByRevenueReport")),
             QStringList{QStringLiteral("fetchCustomerListByRevenueReport 1")});
    QVERIFY(screen->pager());

    QPushButton *two = nullptr;
    for (QPushButton *button : screen->pager()->buttons())
        if (button->text() == QLatin1String("2"))
            two = button;
    QVERIFY(two);
    // Goes through the pager's own button, which tests the link from the click to the holder as
    // well as the load itself.
    QTest::mouseClick(two, Qt::LeftButton);
    waitFor(report);
    QCOMPARE(scripted.reports.customerListByRevenue.state().currentPage, 2);
    // A page beyond the last, or page 0, is not asked for.
    scripted.reports.customerListByRevenue.setPage(4);
    scripted.reports.customerListByRevenue.setPage(0);
    // Still two calls, those for pages 1 and 2: with 3 pages, both 4 and 0 fall outside the range
    // and are dropped before they reach the repository.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchCustomerListByRevenueReport")).size(), 2);

    // The export holds the page shown; its count is the whole list's.
    QCoro::waitFor(screen->exportCustomerListByRevenue(false));
    const QString file = QDir(documents()).filePath(QStringLiteral("Customer List By Revenue Report.pdf"));
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    // The total comes from the answer's 130 and not from the 50 rows in hand, so the file's count
    // is larger than the number of rows it lists.
    QCOMPARE(screen->summaryMetrics(), (SummaryMetrics{{QStringLiteral("Total Customers"), QStringLiteral("130")}}));
    QVERIFY(pdfText(file).contains(QStringLiteral("Total Customers: 130")));
    // The export works from the page already loaded; a call to an unpaged route would show up
    // here.
    QCOMPARE(repository.calls.filter(QStringLiteral("WithoutPagination")).size(), 0);

    // Opened again, the list starts at page 1.
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Carries out pending deferred deletions at once, so the first screen is gone before the
    // second opens on the same holders. Those holders were last on page 2, which is what makes the
    // check for page 1 below meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *again = new CustomerListByRevenueScreen(scripted);
    navigatorKey().push(again);
    waitFor(reportOf(again, scripted));
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchCustomerListByRevenueReport")).last(),
             QStringLiteral("fetchCustomerListByRevenueReport 1"));
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Flushes the deletions again before the function ends, because the screen was built on the
    // local holders and must not outlive them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTaxExpenseCustomerScreens::revenueListTurnsIntoCardsOnAPhone()
{
    // A customer without a mobile number shows "-" everywhere.
    const CustomerListByRevenueModel noMobile =
        CustomerListByRevenueModel::fromJson(json{{"name", "Ada"}, {"total_amount", "12.5"}});
    QCOMPARE(CustomerListByRevenueScreen::pdfRow(noMobile), (QStringList{"Ada", "-", AppUtils::formatPrice(12.5)}));
    QCOMPARE(CustomerListByRevenueScreen::excelRow(noMobile).at(2).metaType(),
             QMetaType::fromType<reports::ExportAmount>());
    // The plain list falls back to "Guest" for a missing name and to "-" for a missing number. It
    // reads the name from user_name, whereas the revenue list reads it from name.
    const CustomerListModel nameless = CustomerListModel::fromJson(json{{"mobile_number", "5550001"}});
    QCOMPARE(CustomerListScreen::pdfRow(nameless), (QStringList{"Guest", "5550001"}));
    QCOMPARE(CustomerListScreen::pdfRow(CustomerListModel::fromJson(json{{"user_name", "Bo"}})),
             (QStringList{"Bo", "-"}));

    // Each width gets a freshly opened screen, with the window resized first, so the layout is
    // tested as chosen on opening. 1280 lies above the 600 limit used below and 400 lies under it.
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        QCoreApplication::processEvents();
        auto *screen = qobject_cast<CustomerListByRevenueScreen *>(openFromHub(nav::Id::CustomerListByRevenueReport));
        QVERIFY(screen);
        waitFor(reportOf(screen, provider()));
        const bool phone = width < 600;
        QCOMPARE(screen->table()->isVisible(), !phone);
        QCOMPARE(screen->cards()->isVisible(), phone);
        QVERIFY(screen->exportButton()->isVisible());
        QVERIFY(screen->pager());
        const QList<CustomerListByRevenueModel> &rows = provider().reports.customerListByRevenue.state().rows;
        const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("customerByRevenueCard"));
        // Both views are filled at both widths and only their visibility differs, so the card
        // count and the table's row count must each match the loaded rows, even for the hidden
        // one.
        QCOMPARE(cards.size(), rows.size());
        QCOMPARE(screen->table()->shownRowCount(), rows.size());
        // Row order kept: the first card is the best customer.
        QVERIFY(!cards.isEmpty());
        // Gathers the texts of the first card, so the name and the amount are found wherever they
        // stand in it.
        QStringList firstCard;
        for (QLabel *label : cards.first()->findChildren<QLabel *>())
            firstCard.append(label->text());
        QVERIFY2(firstCard.contains(rows.first().name), qPrintable(firstCard.join('|')));
        QVERIFY(firstCard.contains(AppUtils::formatPrice(rows.first().totalAmount)));
        // Clears up before the next width, as the loop opens two screens within one test function.
        cleanup();
    }
}

void TestTaxExpenseCustomerScreens::lostConnectionEmptiesTheTable_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::newRow("tax summary") << nav::Id::TaxSummaryReport;
    QTest::newRow("customer list") << nav::Id::CustomerListReport;
}

void TestTaxExpenseCustomerScreens::lostConnectionEmptiesTheTable()
{
    QFETCH(nav::Id, id);
    const Report report = open(id);
    QVERIFY(report.screen);
    ReportScreenFrame *screen = report.screen;
    // The tax report opens on today, which may have no rows. Switching to the week gives the table
    // something to lose, without which an empty table at the end would prove nothing.
    if (id == nav::Id::TaxSummaryReport && report.rows() == 0) {
        QTest::mouseClick(chip(screen, l10n::tr("this_week")), Qt::LeftButton);
        waitFor(report);
    }
    QVERIFY(report.rows() > 0);
    // Clears older toasts, so the message found below can only come from the lost connection.
    CustomToast::closeAll();

    // The connection is cut only after a good load; asking for page 1 again then forces a request
    // that has to fail.
    reporttest::cutTheConnection();
    if (id == nav::Id::TaxSummaryReport)
        provider().reports.taxSummary.setPage(1);
    else
        provider().reports.customerList.setPage(1);
    waitFor(report);
    // Retries for a while, since the toast may appear a little after the loading flag has dropped.
    QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    QCOMPARE(report.rows(), 0);
    // A failed load shows the error state, which is kept apart from the empty state of a period
    // without rows.
    QVERIFY(screen->stateBuilder()->isErrorShown());
}

// Makes eight pictures, four reports at two widths, and checks little beyond each screen opening.
// It is skipped unless screenshots were asked for.
void TestTaxExpenseCustomerScreens::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    const std::pair<nav::Id, const char *> screens[] = {
        {nav::Id::TaxSummaryReport, "tax-summary"},
        {nav::Id::ExpenseTransReport, "expense-trans"},
        {nav::Id::CustomerListReport, "customer-list"},
        {nav::Id::CustomerListByRevenueReport, "customer-revenue"},
    };
    for (int width : {1280, 400}) {
        for (const auto &[id, name] : screens) {
            m_reports.window.resize(width, 800);
            const Report report = open(id);
            QVERIFY(report.screen);
            ReportScreenFrame *screen = report.screen;
            // The two period reports move from today to the week, which is likelier to have rows
            // to show.
            if (id == nav::Id::TaxSummaryReport || id == nav::Id::ExpenseTransReport) {
                QTest::mouseClick(chip(screen, l10n::tr("this_week")), Qt::LeftButton);
                waitFor(report);
            }
            // Lets the event loop run briefly, so pending layout and paint work is done before the
            // picture is taken.
            QTest::qWait(50);
            // The names combine report and width, as in "tax-summary-1280", so the two widths do
            // not overwrite each other.
            shoot(screen, QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(width));
            cleanup();
        }
    }
}

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTaxExpenseCustomerScreens)
#include "tst_tax_expense_customer_screens.moc"
