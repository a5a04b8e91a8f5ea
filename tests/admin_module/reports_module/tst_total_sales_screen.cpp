// The total sales report against the back end's stand-in on 127.0.0.1: the
// hub's tile opens it on today's orders, every period loads its rows, the
// pager shows the next page, the summary counts the period's orders as the
// server does, both exports name each order by its invoice number, and a
// failed load is told in a toast.
#include "admin_module/reports_module/controller/report_holders.h"
#include "core/utils/app_clock.h"
#include "report_screen_fixture.h"
#include "admin_module/reports_module/reports_module_setup.h"
#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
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

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSet>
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

// The stand-in's reply to a GET of its own, read without the program.
TotalSalesModel rowWith(std::optional<QString> posOrderId, const QString &split = {})
{
    // Only the fields the cell checks read are filled in. The customer is left out on purpose,
    // because the fallback texts are part of what the cell test compares.
    TotalSalesModel row;
    row.transDate = QDateTime(QDate(2026, 3, 5), QTime(12, 0));
    row.orderId = QStringLiteral("9001");
    row.posOrderId = std::move(posOrderId);
    row.paymentMethod = QStringLiteral("Cash");
    // An empty split leaves the model's own default in place, so a row without a split payment is
    // told apart from one that has an empty text.
    if (!split.isEmpty())
        row.splitPaymentMethod = split;
    row.deliveryMethodName = QStringLiteral("Dine In");
    // One decimal here, two in the export: the cell test expects this amount back as "12.50".
    row.totalAmount = 12.5;
    row.totalTax = 1.25;
    row.discount = 0;
    return row;
}

}   // namespace

// Makes the model known to Qt's meta-type system, so that a whole row can be a column of a test
// table and be fetched again with QFETCH.
Q_DECLARE_METATYPE(reports::TotalSalesModel)

class TestTotalSalesScreen : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    // Qt Test calls this by its name after each test function, and after each data row of a
    // table-driven one. The screenshots call it by hand as well.
    void cleanup();

    void hubTileOpensTodaysOrders();
    void periodLoadsItsRows_data();
    void periodLoadsItsRows();
    void pagerShowsTheNextPage();
    void captionsSayASortKeepsToThePage();
    void rowCellsFollowTheInvoiceRule_data();
    void rowCellsFollowTheInvoiceRule();
    void exportNamesEveryOrder_data();
    void exportNamesEveryOrder();
    void itemsButtonOpensTheOrder();
    void failedLoadShowsItsToast_data();
    void failedLoadShowsItsToast();
    void screenshots();

private:
    // Sets the period, opens the screen and remembers it in m_screen, which chip() searches. It
    // does not wait: a test that needs rows calls waitForLoad() next.
    TotalSalesReportScreen *openScreen(const QString &period);
    void waitForLoad() const
    {
        // The state is read afresh on each call of the lambda. The flag belongs to the report, not
        // to the screen, so the wait also works for loads started through the provider.
        reporttest::waitForLoad([this] { return provider().reports.totalSales.state().isLoading; });
    }
    // Looks inside m_screen, so a screen must have been opened before this is called.
    FilterButtonWidget *chip(const QString &label) const { return reporttest::chip(m_screen, label); }
    // The period's orders as the stand-in counts them, over its unpaged route.
    int serverCount(const QString &exportPath) const { return reporttest::serverCount(m_reports.port, exportPath); }

    // The screen under test, set by openScreen() or by the hub test and emptied in cleanup(). The
    // tests never delete through it.
    TotalSalesReportScreen *m_screen = nullptr;
};

// Leaves no screen pointer behind, so a later test has to open its own before it can click
// anything.
void TestTotalSalesScreen::cleanup()
{
    m_reports.afterEach();
    m_screen = nullptr;
}

// As the hub opens it: period set, the report reset, the screen pushed.
TotalSalesReportScreen *TestTotalSalesScreen::openScreen(const QString &period)
{
    // Period and reset come before the screen is built: what it reads first is then the new period
    // and an emptied report, never the rows of an earlier test.
    provider().filter.setReportPeriod(period);
    provider().reports.totalSales.reset();
    auto *screen = qobject_cast<TotalSalesReportScreen *>(nav::registry().call<nav::Id::TotalSalesReport>());
    navigatorKey().push(screen);
    m_screen = screen;
    return screen;
}

// This test does not use openScreen(), since the tile's own way of preparing the filter is what it
// checks. It leaves another period behind, clicks the tile, and expects the period to be back on
// today.
void TestTotalSalesScreen::hubTileOpensTodaysOrders()
{
    // Another period and page left by an earlier visit.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    auto *hub = qobject_cast<ReportsScreen *>(nav::registry().call<nav::Id::Reports>());
    QVERIFY(hub);
    // The hub becomes the only page of the stack, so the pop at the end can lead nowhere but back
    // to it.
    navigatorKey().pushAndRemoveAll(hub);
    // Lets pending events through before the tiles are looked up and clicked.
    QCoreApplication::processEvents();
    ReportTile *tile = nullptr;
    for (ReportTile *shown : hub->shownTiles())
        if (shown->entry().screen == nav::Id::TotalSalesReport)
            tile = shown;
    // Stops here when no tile matched, as the click below needs a real widget.
    QVERIFY2(tile, "the hub offers the total sales tile");
    QTest::mouseClick(tile, Qt::LeftButton);
    // Taken from the navigator, not built here: the cast gives null when the click opened nothing
    // or another page, and the newest toast is then printed as the likely reason.
    m_screen = qobject_cast<TotalSalesReportScreen *>(navigatorKey().current());
    QVERIFY2(m_screen, qPrintable(newestToast()));
    waitForLoad();

    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(chip(l10n::tr("today"))->isSelected());
    // The path follows the filter, so it is read only now that the tile has set the period. The
    // unpaged route gives the full count to measure the page against.
    const int today = serverCount(provider().reports.totalSales.exportSource().path);
    // With no orders today the comparison below would be 0 with 0 and prove nothing.
    QVERIFY2(today > 0, "the stand-in has orders today");
    // A page holds 50 rows: 12 orders show 12 rows, 73 orders show 50.
    QCOMPARE(m_screen->table()->shownRowCount(), std::min(today, 50));
    QVERIFY(m_screen->stateBuilder()->isContentShown());

    // The back arrow goes back to the hub.
    navigatorKey().pop();
    // Compares pointers, so it must be the very hub pushed above and not a fresh one.
    QCOMPARE(navigatorKey().current(), hub);
}

// "period" is the name the filter and the chip lookup take. "label" is the key of the text that
// the totals line puts in its sentence.
void TestTotalSalesScreen::periodLoadsItsRows_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("label");
    QTest::newRow("Today") << "Today"
                           << "today";
    QTest::newRow("This Week") << "This Week"
                               << "this_week";
    QTest::newRow("Month Wise, last month") << "Month Wise"
                                            << "month_wise";
    QTest::newRow("Year Wise, this year") << "Year Wise"
                                          << "year_wise";
    // A custom range has no name to show. Its empty label makes the totals line read "Total sales
    // of  ($) = ", with two blanks where the period would stand.
    QTest::newRow("Custom, both dates") << "Custom"
                                        << "";
}

void TestTotalSalesScreen::periodLoadsItsRows()
{
    QFETCH(QString, period);
    QFETCH(QString, label);
    // Rows are loaded first, so that the emptied table checked further down is the work of the
    // chip and not just a screen that never had any.
    openScreen(QStringLiteral("Today"));
    waitForLoad();

    // The day comes from the program's own clock, so test and screen agree on what today is.
    const QDate today = appclock::today();
    // Qt shortens the day when the month is shorter: from the 31st of March it gives the last day
    // of February, still the month wanted.
    const QDate lastMonth = today.addMonths(-1);
    QTest::mouseClick(chip(ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    // These two need no further choice, so a click on the chip loads them directly.
    const bool atOnce = period == QLatin1String("Today") || period == QLatin1String("This Week");
    if (!atOnce) {
        // Nothing loads before get data; the reset emptied the table.
        QVERIFY(!provider().reports.totalSales.state().isLoading);
        // Emptied at the click on the chip, before a month, year or range is chosen: rows of the
        // old period must not stand under the new one.
        QVERIFY(m_screen->stateBuilder()->isEmptyShown());
        if (period == QLatin1String("Month Wise")) {
            reporttest::chooseMonth(provider(), lastMonth);
        } else if (period == QLatin1String("Year Wise")) {
            provider().filter.setSelectedYear(today.year());
        } else {
            // Both dates lie in the past and differ from each other, 19 days when both ends are
            // counted, so the range matches none of the other periods.
            provider().filter.setStartDate(today.addDays(-20));
            provider().filter.setEndDate(today.addDays(-2));
        }
        QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    }
    waitForLoad();

    // The period's count as the stand-in gives it whole (Year Wise has no
    // unpaged route: its months are added up).
    int expected = 0;
    // One request for each month so far: in March that is three counts, added up.
    if (period == QLatin1String("Year Wise")) {
        for (int month = 1; month <= today.month(); ++month)
            expected += serverCount(
                QStringLiteral("/TotalSalesByMonth?shop_id=1001&month=%1&year=%2").arg(month).arg(today.year()));
    } else {
        expected = serverCount(provider().reports.totalSales.exportSource().path);
    }
    // Needed for the checks below to mean something: an empty period would satisfy the counts with
    // zeros.
    QVERIFY(expected > 0);
    const ReportState<TotalSalesModel> &state = provider().reports.totalSales.state();
    // The total covers the period, while the table is held to one page: with 130 orders the state
    // says 130 and the table 50.
    QCOMPARE(state.totalRecords, expected);
    QCOMPARE(m_screen->table()->shownRowCount(), std::min(expected, 50));
    QCOMPARE(m_screen->orderCountLine()->text(), l10n::tr("total_order_count") + " = " + QString::number(expected));
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // good during the call to tr().
    const QString periodText = label.isEmpty() ? QString() : l10n::tr(label.toLatin1().constData());
    // The amount is taken from the loaded state, so this pins the wording and the price format of
    // the line.
    QCOMPARE(m_screen->totalSalesLine()->text(),
             QStringLiteral("Total sales of ") + periodText + " ($) = " + AppUtils::formatPrice(state.totalAmount));
    QVERIFY(chip(ReportFilterItem::forPeriod(period).label)->isSelected());
    // As the count is above zero here, a pager is expected even when all orders fit on one page.
    QCOMPARE(m_screen->pager() != nullptr, expected > 0);
}

// Remembers the order ids of page one, clicks the button for page two, and expects other orders
// under an unchanged total.
void TestTotalSalesScreen::pagerShowsTheNextPage()
{
    const QDate lastMonth = appclock::today().addMonths(-1);
    openScreen(QStringLiteral("Month Wise"));
    reporttest::chooseMonth(provider(), lastMonth);
    waitForLoad();
    // A reference to the live state: after the click the same name gives page two. The ids of page
    // one must therefore be copied out before it.
    const ReportState<TotalSalesModel> &state = provider().reports.totalSales.state();
    // With 50 orders or fewer there would be no second page to click.
    QVERIFY2(state.totalRecords > 50, "a month holds more than one page");
    QSet<QString> first;
    for (const TotalSalesModel &row : state.rows)
        first.insert(row.orderId);

    CustomPagination *pager = m_screen->pager();
    QVERIFY(pager);
    QPushButton *two = nullptr;
    // The text must be exactly "2", so a button for page 12 is not taken by mistake.
    for (QPushButton *button : pager->buttons())
        if (button->text() == QLatin1String("2"))
            two = button;
    QVERIFY(two);
    QTest::mouseClick(two, Qt::LeftButton);
    waitForLoad();
    QCOMPARE(state.currentPage, 2);
    // What is left after the first page, again held to 50: 80 orders leave 30, 120 orders leave 70
    // and show 50.
    QCOMPARE(m_screen->table()->shownRowCount(), std::min(state.totalRecords - 50, 50));
    for (const TotalSalesModel &row : state.rows)
        QVERIFY2(!first.contains(row.orderId), qPrintable(row.orderId));
    // The count stays the period's, whichever page is shown.
    QCOMPARE(m_screen->orderCountLine()->text(),
             l10n::tr("total_order_count") + " = " + QString::number(state.totalRecords));
    // The pager is asked for again rather than reached through the pointer from before the click,
    // so the check holds even if the load replaced the widget.
    QVERIFY(m_screen->pager()->infoText().contains(QString::number(state.totalRecords)));
}

// The tip on the captions depends on the number of pages. It is checked first with several pages
// and then with one at most, on the same screen.
void TestTotalSalesScreen::captionsSayASortKeepsToThePage()
{
    // A month of several pages: a click on a caption sorts the page shown.
    openScreen(QStringLiteral("Month Wise"));
    reporttest::chooseMonth(provider(), appclock::today().addMonths(-1));
    waitForLoad();
    QVERIFY2(provider().reports.totalSales.state().totalPages > 1, "a month holds more than one page");
    // The header's model supplies captions and tips. The pointer is used again after the second
    // load, so the table has to keep the same model throughout.
    const QAbstractItemModel *captions = m_screen->table()->horizontalHeader()->model();
    for (int column = 0; column < captions->columnCount(); ++column)
        QCOMPARE(captions->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Sorts the rows of this page"));

    // A period of no more than one page sorts all it has: nothing to say.
    QTest::mouseClick(chip(l10n::tr("custom")), Qt::LeftButton);
    // A range of two days long past; the test accepts no page or a single one.
    provider().filter.setStartDate(QDate(2001, 1, 1));
    provider().filter.setEndDate(QDate(2001, 1, 2));
    QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad();
    QVERIFY(provider().reports.totalSales.state().totalPages <= 1);
    // The first column speaks for the others here. No tip at all and an empty tip both compare
    // equal to an empty string.
    QCOMPARE(captions->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString());
}

// The invoice number is the point-of-sale number when there is one with text in it, and otherwise
// the order id. A split payment takes the place of the single method.
void TestTotalSalesScreen::rowCellsFollowTheInvoiceRule_data()
{
    QTest::addColumn<TotalSalesModel>("row");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("payment");
    QTest::newRow("point-of-sale number") << rowWith(QStringLiteral("T1-9001")) << "T1-9001"
                                          << "Cash";
    QTest::newRow("no point-of-sale number") << rowWith(std::nullopt) << "9001"
                                             << "Cash";
    // This optional holds a value, an empty text, unlike the row before it. Both must fall back to
    // the order id 9001, so testing for a value alone would not do.
    QTest::newRow("empty point-of-sale number") << rowWith(QString()) << "9001"
                                                << "Cash";
    QTest::newRow("split payment") << rowWith(std::nullopt, QStringLiteral("Cash, Card")) << "9001"
                                   << "Cash, Card";
}

// The same row goes through the PDF cells, the spreadsheet cells and the table, which must agree
// on the invoice number.
void TestTotalSalesScreen::rowCellsFollowTheInvoiceRule()
{
    QFETCH(TotalSalesModel, row);
    QFETCH(QString, invoice);
    QFETCH(QString, payment);
    const QStringList pdf = TotalSalesReportScreen::pdfRow(row);
    const QVariantList excel = TotalSalesReportScreen::excelRow(row);
    // Cells and headings are matched by position, so one cell more or less would shift every
    // column after it.
    QCOMPARE(pdf.size(), TotalSalesReportScreen::exportHeaders().size());
    QCOMPARE(pdf.at(1), invoice);
    QCOMPARE(excel.at(1).toString(), invoice);
    // The row maker supplies neither this text nor the dash in the next cell: they are what the
    // export writes for values that are not there.
    QCOMPARE(pdf.at(2), QStringLiteral("Guest"));
    QCOMPARE(pdf.at(3), QStringLiteral("-"));
    QCOMPARE(pdf.at(4), payment);
    QCOMPARE(pdf.at(6), QStringLiteral("12.50"));
    // The spreadsheet cell keeps its own amount type instead of a text such as "12.50". The export
    // test relies on this when it expects numbers in the file.
    QCOMPARE(excel.at(6).metaType(), QMetaType::fromType<reports::ExportAmount>());

    // The table shows the same invoice number.
    openScreen(QStringLiteral("Today"));
    // Puts the row straight into the table. The cells are read at once, without going back to the
    // event loop, so no reply can replace the row in between.
    m_screen->table()->setRows({row});
    QCOMPARE(m_screen->table()->cellText(0, 1), invoice);
    QCOMPARE(m_screen->table()->cellText(0, 4), payment);
}

void TestTotalSalesScreen::exportNamesEveryOrder_data()
{
    QTest::addColumn<bool>("excel");
    QTest::newRow("spreadsheet") << true;
    QTest::newRow("PDF") << false;
}

void TestTotalSalesScreen::exportNamesEveryOrder()
{
    QFETCH(bool, excel);
    // A range long enough to hold orders from the counter and online ones.
    const QDate today = appclock::today();
    openScreen(QStringLiteral("Custom"));
    provider().filter.setStartDate(today.addDays(-30));
    provider().filter.setEndDate(today.addDays(-1));
    QTest::mouseClick(m_screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    waitForLoad();
    QStringList invoices;
    bool online = false;
    for (const json &order :
         reporttest::unpagedRows(m_reports.port, provider().reports.totalSales.exportSource().path)) {
        // Uses the program's own reading and invoice rule, so this test is about which orders
        // reach the file. The rule itself is checked on fixed rows in
        // rowCellsFollowTheInvoiceRule().
        const TotalSalesModel row = TotalSalesModel::fromJson(order);
        invoices.append(TotalSalesReportScreen::invoiceId(row));
        // Stays true once a single order without the number has been seen, so the fallback to the
        // order id is exercised too.
        online = online || !row.posOrderId;
    }
    QVERIFY2(invoices.size() > 50, "the range holds more than the page on screen");
    QVERIFY2(online, "the range holds an order without a point-of-sale number");

    // Runs the event loop until the export has ended, so the file can be looked for right after.
    QCoro::waitFor(m_screen->exportTotalSales(excel));
    const QString file =
        reporttest::exportedFile(documents(), QStringLiteral("Total Sales Report"),
                                 reporttest::rangeCaption(today.addDays(-30), today.addDays(-1)), excel);
    // When there is no file, the newest toast is printed, as it may tell why.
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));

    if (excel) {
        // Without a value the reading tool is not installed. The test is then skipped rather than
        // failed.
        const std::optional<QStringList> read = reporttest::readSheet(file, 2);
        if (!read)
            QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
        QStringList lines = *read;
        // Takes the sheet's name off the front, so that line i below belongs to invoice i.
        QCOMPARE(lines.takeFirst(), QStringLiteral("total_sales_sheet"));
        QCOMPARE(lines.size(), invoices.size());
        // Whole amounts read back as int: numbers either way, never texts.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('|'));
            // A cell is read back as type, colon, value. Everything after the first colon is kept,
            // so "str:T1-9001" gives "T1-9001" and a colon inside a value would survive.
            QCOMPARE(cells.at(1).section(QLatin1Char(':'), 1), invoices.at(i));
            const QString type = cells.at(6).section(QLatin1Char(':'), 0, 0);
            QVERIFY2(type == QLatin1String("float") || type == QLatin1String("int"), qPrintable(lines.at(i)));
        }
    } else {
        // A PDF gives only running text, so the test looks for the count and for each invoice
        // number anywhere in it, not for their order.
        const QString text = reporttest::pdfText(file);
        QVERIFY(text.contains(l10n::tr("total_order_count") + ": " + QString::number(invoices.size())));
        for (const QString &invoice : invoices)
            QVERIFY2(text.contains(invoice), qPrintable(invoice));
    }
}

// Clicks the items button of the first row and follows its busy mark: on while the items load, off
// once the dialog is there.
void TestTotalSalesScreen::itemsButtonOpensTheOrder()
{
    openScreen(QStringLiteral("Today"));
    waitForLoad();
    // A second row is needed to show that its button stays idle.
    QVERIFY(m_screen->table()->shownRowCount() > 1);
    ReportTable<TotalSalesModel> *table = m_screen->table();
    const QRect first = table->buttonRect(0, 9);
    QVERIFY(!first.isEmpty() && !table->buttonRect(1, 9).isEmpty());
    // Item views take mouse events on their viewport, and the button is a drawn area there, so the
    // click goes to the viewport at the centre of that area.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, first.center());
    // Only that row waits.
    QVERIFY(table->isButtonBusy(0, 9));
    QVERIFY(!table->isButtonBusy(1, 9));
    ItemDetailDialog *dialog = nullptr;
    // The assignment inside the condition is repeated while the event loop runs, for up to 15
    // seconds. The dialog comes only after the reply.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = m_reports.window.findChild<ItemDetailDialog *>()) != nullptr, 15000);
    QVERIFY(!table->isButtonBusy(0, 9));
    QVERIFY(!provider().orderItems.items().isEmpty());
}

// The two failures differ in what they leave behind: a refusal empties the rows, a lost connection
// keeps those already loaded.
void TestTotalSalesScreen::failedLoadShowsItsToast_data()
{
    QTest::addColumn<bool>("connectionLost");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("rowsKept");
    QTest::newRow("refused by the server") << false << "Something Went Wrong! Please Try Again" << false;
    // A localization key, recognised below by its "please_" start. The text of the other row is
    // compared as it is written.
    QTest::newRow("connection lost") << true << "please_check_your_internet_connection" << true;
}

void TestTotalSalesScreen::failedLoadShowsItsToast()
{
    QFETCH(bool, connectionLost);
    QFETCH(QString, toast);
    QFETCH(bool, rowsKept);
    openScreen(QStringLiteral("Today"));
    waitForLoad();
    // There must be rows to begin with, or kept and dropped rows would look the same afterwards.
    QVERIFY(!provider().reports.totalSales.state().rows.isEmpty());
    // Clears older toasts, so that the one read below can only come from the failed load.
    CustomToast::closeAll();

    if (connectionLost) {
        // A port nobody listens on any more.
        reporttest::cutTheConnection();
        // The page reloaded, as the pager asks for it: no reset before.
        provider().reports.totalSales.setPage(1);
    } else {
        // A page the stand-in does not have a number for.
        provider().reports.totalSales.setPage(0);
    }
    waitForLoad();
    const QString shown = toast.startsWith(QLatin1String("please_")) ? l10n::tr(toast.toLatin1().constData()) : toast;
    // Polls for a while, since the toast need not be up at the moment the loading flag falls.
    QTRY_COMPARE(newestToast(), shown);
    QCOMPARE(CustomToast::shown().first().kind, CustomToast::Kind::Failure);
    // Empty is expected exactly when the rows are not to be kept.
    QCOMPARE(provider().reports.totalSales.state().rows.isEmpty(), !rowsKept);
    // Whatever rows are held, the screen shows the failure with Retry.
    QVERIFY(m_screen->stateBuilder()->isErrorShown());
}

// Takes pictures only when asked for by the environment. It shoots each width twice: today's
// orders, and the custom period with its panel open.
void TestTotalSalesScreen::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        openScreen(QStringLiteral("Today"));
        waitForLoad();
        // Gives layout and painting a moment to settle before the picture is taken.
        QTest::qWait(50);
        shoot(m_screen, QStringLiteral("total-sales-%1").arg(width));
        QTest::mouseClick(chip(l10n::tr("custom")), Qt::LeftButton);
        QTest::qWait(50);
        shoot(m_screen, QStringLiteral("total-sales-custom-%1").arg(width));
        // Qt Test cleans up only once, after the whole function, so each width does it here. After
        // the last width it therefore runs twice in a row, which it has to bear.
        cleanup();
    }
}

// Supplies main() with the application object. The moc file is included below because the class
// with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestTotalSalesScreen)
#include "tst_total_sales_screen.moc"
