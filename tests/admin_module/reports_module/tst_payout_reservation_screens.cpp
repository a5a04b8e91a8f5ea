// The online-payment payout and table reservation reports: opened from the
// hub over the back end's stand-in on 127.0.0.1 (a rupee shop, so the payout
// tile is offered), their periods or filters load and narrow the rows, the
// cells and both exports read as they should (the PDF with Qt PDF, the
// spreadsheet with Debian's python3-openpyxl), a staff login cannot export
// the payouts, and a failed load shows its toast. Where the stand-in has too
// few bookings, a scripted repository stands in.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/screens/payout_report_screen.h"
#include "admin_module/reports_module/view/screens/reservation_report_screen.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "report_provider_fakes.h"
#include "report_screen_fixture.h"
#include "shared/controls/custom_pagination.h"
#include "shared/controls/custom_search_field.h"
#include "support/screenshot.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reportprovidertest::Answer;
using reportprovidertest::Fail;
using reportprovidertest::FakeReportRepository;
using reporttest::chip;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::readSheet;
using reporttest::shoot;

// Goes through fromJson, the same reading a server row gets, rather than setting fields. E-mail,
// notes, date and time are left out, so tests that need those write their own JSON.
TableReservationModel booking(const char *first, const char *last, const char *mobile, int status)
{
    return TableReservationModel::fromJson(json{{"TR_First_Name", first},
                                                {"TR_Last_Name", last},
                                                {"TR_Mobile_Number", mobile},
                                                {"TR_No_Guest", 2},
                                                {"TR_Accept", status}});
}

// Reads the table as it stands after the status and search filters, in row order. Column 0 holds
// the first and last name joined by a blank, for example "Ann Lee".
QStringList shownNames(const TableReservationReportScreen *screen)
{
    QStringList names;
    for (int row = 0; row < screen->table()->shownRowCount(); ++row)
        names.append(screen->table()->cellText(row, 0));
    return names;
}

// Picks a status as a user would: 0 is all, 1 pending, 2 accepted, 3 declined.
void chooseStatus(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // sent by hand for a screen that listens to it.
    emit box->activated(index);
}

// The label may sit at any depth below the cell's or card's widget, as findChild searches all
// descendants. A null holder gives null, so a caller's QVERIFY fails instead of the test crashing.
QLabel *statusLabelIn(QWidget *holder)
{
    return holder ? holder->findChild<QLabel *>(QStringLiteral("reservationStatus")) : nullptr;
}

}   // namespace

class TestPayoutReservationScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void payoutOpensOnTodayFromTheHub();
    void payoutPeriodLoadsItsRows_data();
    void payoutPeriodLoadsItsRows();
    void payoutCellsAndExportRows();
    void payoutExportReadBack_data();
    void payoutExportReadBack();
    void payoutExportRefusedToStaff();
    void reservationOpensWithEveryStatus();
    void reservationFilters_data();
    void reservationFilters();
    void reservationCells_data();
    void reservationCells();
    void reservationStartsAfreshOnEachOpening();
    void reservationExportHeadersAreTranslated();
    void reservationExportReadBack_data();
    void reservationExportReadBack();
    void failedLoadShowsItsToast_data();
    void failedLoadShowsItsToast();
    void screenshots();

private:
    // Takes a predicate instead of a provider, so the same wait serves the hub's reports and the
    // scripted ones. A load has to be waited for before its rows are read, since the answer
    // arrives through the event loop.
    void settle(const std::function<bool()> &loading) const { reporttest::waitForLoad(loading); }
    json unpagedRows(const QString &exportPath) const { return reporttest::unpagedRows(m_reports.port, exportPath); }
    void closeScreens();
    bool payoutLoading() const { return provider().reports.razorpayPayout.state().isLoading; }
    bool reservationLoading() const { return provider().reports.reservations.state().isLoading; }
};

// Runs once, before the first test. QCoro::waitFor turns the event loop until the preference is
// written, so no test can open the hub with the earlier currency.
void TestPayoutReservationScreens::initTestCase()
{
    m_reports.start();
    // Only rupee shops are offered the payout report.
    QCoro::waitFor(AppPref::setShopCurrency(QStringLiteral("Rs.")));
}

// Qt Test calls this after each test and each data row, also when a check failed and the test
// returned early. That is why the login is put back here and not at the end of the staff test. The
// screenshots test calls it directly as well.
void TestPayoutReservationScreens::cleanup()
{
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsUserLogin(false));
    m_reports.afterEach();
}

// Scripted tests call this last. Their screens work on reports and a repository that are locals of
// the test, so the widgets must be gone before those locals are destroyed.
void TestPayoutReservationScreens::closeScreens()
{
    navigatorKey().pushAndRemoveAll(new QWidget);
    // Objects given to deleteLater would otherwise wait until control is back in an event loop,
    // which is after the test has returned. The null receiver means the pending deletions of every
    // object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- payouts ----

void TestPayoutReservationScreens::payoutOpensOnTodayFromTheHub()
{
    // A period left by another report; the hub opens on today.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    auto *screen = reporttest::openFromHub<RazorpayPayoutReportScreen>(nav::Id::RazorpayPayoutReport);
    // The newest toast is the failure message, as it may tell why the hub did not open the screen.
    QVERIFY2(screen, qPrintable(newestToast()));
    settle([this] { return payoutLoading(); });

    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(chip(screen, l10n::tr("today"))->isSelected());
    const int today = int(unpagedRows(provider().reports.razorpayPayout.exportSource().path).size());
    // A page holds at most 50 rows: 120 payments would show 50, and 7 would show 7. The order
    // count further down is still the whole 120.
    QCOMPARE(provider().reports.razorpayPayout.state().rows.size(), std::min(today, 50));
    QCOMPARE(screen->table()->shownRowCount(), std::min(today, 50));
    QCOMPARE(screen->totalSalesLine()->text(),
             QStringLiteral("Total sales of ") + l10n::tr("today")
                 + " (Rs.) = " + AppUtils::formatPrice(provider().reports.razorpayPayout.state().totalAmount));
    QCOMPARE(screen->orderCountLine()->text(), l10n::tr("total_order_count") + " = " + QString::number(today));
    // The empty notice has to agree with the count in both directions, so the test holds on a day
    // without payments too.
    QCOMPARE(screen->stateBuilder()->isEmptyShown(), today == 0);
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_order_available"));
    // Expected texts also come from l10n::tr, so a key without a translation would match itself in
    // the comparisons above. This check is what notices it.
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestPayoutReservationScreens::payoutPeriodLoadsItsRows_data()
{
    // Today is not listed, since the test before this one covers it as the period the hub opens
    // on.
    QTest::addColumn<QString>("period");
    for (const char *period : {"This Week", "Month Wise", "Year Wise", "Custom"})
        QTest::newRow(period) << QString::fromLatin1(period);
}

void TestPayoutReservationScreens::payoutPeriodLoadsItsRows()
{
    QFETCH(QString, period);
    auto *screen = reporttest::openFromHub<RazorpayPayoutReportScreen>(nav::Id::RazorpayPayoutReport);
    QVERIFY(screen);
    settle([this] { return payoutLoading(); });

    const QDate today = appclock::today();
    const QDate lastMonth = today.addMonths(-1);
    // The chip is found by the label the filter item gives for the period, so the data rows can
    // use the period's internal name whatever the label's wording.
    QTest::mouseClick(chip(screen, ReportFilterItem::forPeriod(period).label), Qt::LeftButton);
    // This Week loads as soon as its chip is clicked. The other periods need a choice first and
    // load only from the panel's button.
    if (period != QLatin1String("This Week")) {
        // Nothing loads before get data; the reset emptied the table.
        QVERIFY(!payoutLoading());
        QVERIFY(screen->stateBuilder()->isEmptyShown());
        // Year Wise enters neither branch and loads the year the panel already offers.
        if (period == QLatin1String("Month Wise")) {
            reporttest::chooseMonth(provider(), lastMonth);
        } else if (period == QLatin1String("Custom")) {
            // The range runs from 40 days ago to 2 days ago, so it leaves out today and cannot be
            // met by rows of the Today period loaded at opening.
            provider().filter.setStartDate(today.addDays(-40));
            provider().filter.setEndDate(today.addDays(-2));
        }
        QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
        // Checked straight after the click, with no wait between: the load must be marked as
        // running before the click handler returns. Otherwise the wait below could end before the
        // load had begun.
        QVERIFY(payoutLoading());
    }
    settle([this] { return payoutLoading(); });

    const ReportState<RazorpayPayoutModel> &state = provider().reports.razorpayPayout.state();
    // Without this, the comparisons below would also hold for an empty period and prove nothing.
    QVERIFY2(state.totalRecords > 0, "the stand-in has online payments in the period");
    // The total counts the whole period while the rows are one page: 130 records give 50 rows, and
    // 20 records give 20.
    QCOMPARE(state.rows.size(), std::min(state.totalRecords, 50));
    QCOMPARE(screen->table()->shownRowCount(), state.rows.size());
    if (period != QLatin1String("Year Wise"))
        QCOMPARE(int(unpagedRows(provider().reports.razorpayPayout.exportSource().path).size()), state.totalRecords);
    QVERIFY(screen->pager());
    // The count is the period's, never the page's.
    QCOMPARE(screen->orderCountLine()->text(),
             l10n::tr("total_order_count") + " = " + QString::number(state.totalRecords));
    // A custom range has no name to put in the caption, so its line reads without the "of" part.
    // The other periods carry the label of their chip.
    const QString label =
        period == QLatin1String("Custom")
            ? l10n::tr("total_sales") + " (Rs.)"
            : QStringLiteral("Total sales of ") + ReportFilterItem::forPeriod(period).label + " (Rs.)";
    QCOMPARE(screen->totalSalesLine()->text(), label + " = " + AppUtils::formatPrice(state.totalAmount));
}

void TestPayoutReservationScreens::payoutCellsAndExportRows()
{
    ApiClient client{ApiSettings()};
    FakeReportRepository repository(client);
    // The figures are no rows, page 1 of 1, no records and a total of -12.5. The total is negative
    // on purpose, to see what the sales line makes of it.
    repository.answer(QStringLiteral("fetchRazorpayPayoutReport"), Answer{0, 1, 1, 0, -12.5});
    reportprovidertest::OwnedReports scripted(repository);
    auto *screen = new RazorpayPayoutReportScreen(scripted);
    navigatorKey().push(screen);
    settle([&scripted] { return scripted.reports.razorpayPayout.state().isLoading; });
    // A negative total is no sale.
    QVERIFY(screen->totalSalesLine()->text().endsWith(" = " + AppUtils::formatPrice(0)));
    // The headings are read from the model in column order, so a column moved or added fails here
    // before the cell checks by number below can mislead.
    QAbstractItemModel *model = screen->table()->model();
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(captions,
             (QStringList{l10n::tr("date_time"), l10n::tr("order_id"), l10n::tr("customer_name"), l10n::tr("amount"),
                          l10n::tr("payment_gateway_fee"), l10n::tr("commission") + " (Rs.)", l10n::tr("payout"),
                          "Order Status", "Payment Gateway Status"}));

    // A payment with every field the row uses. The payout is sent as text and the status id as
    // text, as both forms must be read: "237.5" becomes 237.50 in the table, and id "7" becomes
    // Declined.
    const RazorpayPayoutModel full = RazorpayPayoutModel::fromJson(json{{"created_at", "2026-03-04T19:05:00"},
                                                                        {"tablorix_order_id", "W-77"},
                                                                        {"customer_name", "Ravi"},
                                                                        {"customer_facing_business_name", "Shop"},
                                                                        {"order_amount", 250},
                                                                        {"pg_fee_percent", 2},
                                                                        {"commission_amount", 12.5},
                                                                        {"shop_amount", "237.5"},
                                                                        {"status", "captured"},
                                                                        {"order_status_id", "7"}});
    // The opposite case: empty texts, no date, no amounts, no gateway status, and a status id that
    // has no label. Its fee of 1.75 shows that a fraction is kept, where a whole 2 reads 2.0%.
    const RazorpayPayoutModel bare = RazorpayPayoutModel::fromJson(json{{"tablorix_order_id", ""},
                                                                        {"customer_name", ""},
                                                                        {"customer_facing_business_name", ""},
                                                                        {"pg_fee_percent", 1.75},
                                                                        {"order_status_id", "99"}});
    // The rows go straight into the table, past the provider, whose state still holds the empty
    // answer. The summary checked at the end can therefore take its figures only from the rows
    // passed to it: 250 + 0 + 250 = 500, with a count of 3.
    screen->table()->setRows({full, bare});
    // The expected date goes through the same formatter as the cell, so the test does not depend
    // on the format chosen there.
    const QString when = AppUtils::formatDateTime(full.createdAt);
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells.append(screen->table()->cellText(0, column));
    // The table rounds amounts to two decimals, such as 12.50, where the export row further down
    // keeps 12.5. The business name "Shop" appears in no column.
    QCOMPARE(cells, (QStringList{when, "W-77", "Ravi", AppUtils::formatPrice(250), "2.0%", "12.50", "237.50",
                                 "Declined", "captured"}));
    // Empty texts show "-"; an unknown status id is shown as received.
    QCOMPARE(screen->table()->cellText(1, 1), QStringLiteral("-"));
    QCOMPARE(screen->table()->cellText(1, 2), QStringLiteral("-"));
    QCOMPARE(screen->table()->cellText(1, 4), QStringLiteral("1.75%"));
    QCOMPARE(screen->table()->cellText(1, 7), QStringLiteral("99"));
    QCOMPARE(screen->table()->cellText(1, 8), QStringLiteral("-"));
    // The order id can be selected and copied.
    auto *id = qobject_cast<QLabel *>(screen->table()->controlAt(0, 1));
    // The cast gives null if the cell has no control or one that is not a label, and the test
    // stops here before using it.
    QVERIFY(id);
    QCOMPARE(id->text(), QStringLiteral("W-77"));
    QVERIFY(id->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Amounts in full precision in the export, the spreadsheet's as numbers.
    QCOMPARE(RazorpayPayoutReportScreen::pdfRow(full),
             (QStringList{when, "W-77", "Ravi", "250.0", "2.0%", "12.5", "237.5", "Declined", "captured"}));
    // Columns 1 and 2 are the order id and the customer. An empty id stays empty in the export
    // though the table shows "-", while an empty customer becomes "-" in both.
    QCOMPARE(RazorpayPayoutReportScreen::pdfRow(bare).mid(1, 2), (QStringList{"", "-"}));
    const QVariantList excel = RazorpayPayoutReportScreen::excelRow(full);
    // These are the order amount, the commission and the payout. They carry their own type so that
    // the writer can tell amounts from text; the fee in column 4 is not among them, since it is
    // text with a percent sign.
    for (int column : {3, 5, 6})
        QCOMPARE(excel.at(column).metaType(), QMetaType::fromType<reports::ExportAmount>());
    QCOMPARE(excel.at(5).value<reports::ExportAmount>().value, 12.5);
    // The blank at the end belongs to the exported heading. It is not the table's caption for the
    // same column, which comes from the translations.
    QCOMPARE(RazorpayPayoutReportScreen::exportHeaders().at(1), QStringLiteral("Order ID "));
    // The PDF's figures are the exported rows'.
    QCOMPARE(
        screen->summaryMetrics({full, bare, full}),
        (SummaryMetrics{{QStringLiteral("Total sales of ") + l10n::tr("today") + " (Rs.)", AppUtils::formatPrice(500)},
                        {l10n::tr("total_order_count"), "3"}}));
    // Whole numbers keep one decimal at any size.
    QCOMPARE(RazorpayPayoutReportScreen::plainDecimal(1234567), QStringLiteral("1234567.0"));
    closeScreens();
}

void TestPayoutReservationScreens::payoutExportReadBack_data()
{
    // Adds the excel column the test fetches, so one test body covers both file formats.
    reporttest::addExportFormats();
}

void TestPayoutReservationScreens::payoutExportReadBack()
{
    QFETCH(bool, excel);
    auto *screen = reporttest::openFromHub<RazorpayPayoutReportScreen>(nav::Id::RazorpayPayoutReport);
    QVERIFY(screen);
    settle([this] { return payoutLoading(); });
    const QDate today = appclock::today();
    QTest::mouseClick(chip(screen, l10n::tr("custom")), Qt::LeftButton);
    // Sixty days back to yesterday is wide enough for more than one page, and leaving out today
    // keeps the range apart from what the screen loaded at opening.
    provider().filter.setStartDate(today.addDays(-60));
    provider().filter.setEndDate(today.addDays(-1));
    QTest::mouseClick(screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    settle([this] { return payoutLoading(); });

    const json whole = unpagedRows(provider().reports.razorpayPayout.exportSource().path);
    // The export must hold the whole period, not the page on screen. With 50 payments or fewer the
    // two would be the same and the test could not tell them apart.
    QVERIFY2(whole.size() > 50, "the period has more payments than one page");
    QStringList ids;
    double sum = 0;
    for (const json &row : whole) {
        const RazorpayPayoutModel payout = RazorpayPayoutModel::fromJson(row);
        ids.append(payout.webOrderId);
        sum += payout.orderAmount;
    }

    // The export is a coroutine, and the file can be looked for only after it has finished.
    QCoro::waitFor(screen->exportRazorpayPayout(excel));
    // The name is built from the report's title and the chosen range, so a file with the wrong
    // period in its name is not found.
    const QString file =
        reporttest::exportedFile(documents(), QStringLiteral("Payout Report"),
                                 reporttest::rangeCaption(today.addDays(-60), today.addDays(-1)), excel);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    if (!excel) {
        const QString text = pdfText(file);
        // Looks for each id anywhere in the text. The order of rows is checked in the spreadsheet
        // only, where lines can be matched one to one.
        for (const QString &id : ids)
            QVERIFY2(text.contains(id), qPrintable(id));
        // The PDF puts a colon between caption and figure where the screen's line has " = ".
        QVERIFY2(text.contains(l10n::tr("total_sales") + " (Rs.): " + AppUtils::formatPrice(sum)), qPrintable(text));
        QVERIFY2(text.contains(l10n::tr("total_order_count") + ": " + QString::number(ids.size())), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Payment Gateway Status")));
        return;
    }
    const std::optional<QStringList> read = readSheet(file, 2);
    // No value means the reader could not run on this machine, which is a reason to skip and not
    // to fail.
    if (!read)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QStringList lines = *read;
    // The first line read back is the sheet's name. Once it is taken off, line i belongs to
    // payment i, which the comparison by index below relies on.
    QCOMPARE(lines.takeFirst(), QStringLiteral("payout_report"));
    QCOMPARE(lines.size(), ids.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('|'));
        // Each cell comes back as its type, a colon and its value, with a bar between cells. Order
        // ids must be text, so that digits or leading zeros are not turned into a number.
        QCOMPARE(cells.at(1), "str:" + ids.at(i));
        QCOMPARE(cells.at(4), QStringLiteral("str:2.0%"));
        // A whole amount such as 250 may be read back as an int and 12.5 as a float, so either is
        // accepted. What must not come back is text.
        for (int number : {3, 5, 6})
            QVERIFY2(cells.at(number).startsWith("float:") || cells.at(number).startsWith("int:"),
                     qPrintable(lines.at(i)));
    }
}

void TestPayoutReservationScreens::payoutExportRefusedToStaff()
{
    auto *screen = reporttest::openFromHub<RazorpayPayoutReportScreen>(nav::Id::RazorpayPayoutReport);
    QVERIFY(screen);
    settle([this] { return payoutLoading(); });
    QTest::mouseClick(chip(screen, l10n::tr("this_week")), Qt::LeftButton);
    settle([this] { return payoutLoading(); });
    // There has to be something to export. With an empty table a missing file would not show that
    // the login was the reason.
    QVERIFY(!provider().reports.razorpayPayout.state().rows.isEmpty());

    // A staff login, even one the screen stayed open for.
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    for (bool excel : {true, false}) {
        // Clears the toast of the first format, which would otherwise satisfy the check for the
        // second one.
        CustomToast::closeAll();
        QCoro::waitFor(screen->exportRazorpayPayout(excel));
        QCOMPARE(newestToast(), QStringLiteral("You do not have access"));
    }
    // The refusal must come before anything is written: a toast beside a finished file would not
    // be enough.
    QVERIFY(QDir(documents()).entryList(QDir::Files).isEmpty());

    // With the administrator's login the export runs.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    // The user flag is still true here and only the administrator flag was put back, so it is the
    // latter that decides.
    QCoro::waitFor(screen->exportRazorpayPayout(false));
    const QDate today = appclock::today();
    // Qt counts Monday as 1, so this reaches back to Monday: on a Wednesday 1 - 3 gives two days
    // back, on a Sunday 1 - 7 gives six. The week ends today, not on the coming Sunday.
    const QString week = reporttest::rangeCaption(today.addDays(1 - today.dayOfWeek()), today);
    QVERIFY2(QFile::exists(reporttest::exportedFile(documents(), QStringLiteral("Payout Report"), week, false)),
             qPrintable(newestToast()));
}

// ---- reservations ----

void TestPayoutReservationScreens::reservationOpensWithEveryStatus()
{
    // What an earlier opening left.
    provider().reports.reservations.filterByStatus(1);
    // A status and a search that would hide rows, set before the screen exists, to show that
    // opening it clears both.
    provider().reports.reservations.searchByPhoneAndNumber(QStringLiteral("zz"));
    auto *screen = reporttest::openFromHub<TableReservationReportScreen>(nav::Id::TableReservationReport);
    QVERIFY2(screen, qPrintable(newestToast()));
    settle([this] { return reservationLoading(); });

    // In the provider 3 means every status, although "all" is entry 0 of the selector. The two
    // numberings must not be mixed.
    QCOMPARE(provider().reports.reservations.statusFilter(), 3);
    QCOMPARE(provider().reports.reservations.searchText(), QString());
    QCOMPARE(screen->statusSelector()->currentText(), l10n::tr("all"));
    QVERIFY(screen->searchField()->text().isEmpty());
    // Reservations are not loaded by period, so the bar with the period chips stays hidden.
    QVERIFY(!screen->filterBar()->isVisible());
    const json all = unpagedRows(provider().reports.reservations.paged().exportSource().path);
    QVERIFY(all.size() > 3);
    QCOMPARE(provider().reports.reservations.state().currentPage, 1);
    QCOMPARE(screen->table()->shownRowCount(), int(all.size()));
    QCOMPARE(screen->table()->cellText(0, 0), QString::fromStdString(all[0]["TR_First_Name"].get<std::string>() + " "
                                                                     + all[0]["TR_Last_Name"].get<std::string>()));
    QVERIFY(screen->stateBuilder()->isContentShown());
    QVERIFY(screen->pager());
    QVERIFY(l10n::missingKeys().isEmpty());
}

// Each row gives the selector's entry, the text typed and the names left over from the four
// bookings the test sets up.
void TestPayoutReservationScreens::reservationFilters_data()
{
    QTest::addColumn<int>("statusIndex");   // all, pending, accepted, declined
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    const QString ann = "Ann Lee", joanna = "Joanna Roy", anna = "Anna Smith", omar = "Omar Diaz";
    QTest::newRow("all") << 0 << "" << QStringList{ann, joanna, anna, omar};
    QTest::newRow("pending") << 1 << "" << QStringList{ann};
    QTest::newRow("accepted") << 2 << "" << QStringList{joanna};
    // Status 5 is labelled declined but listed only under all.
    QTest::newRow("declined") << 3 << "" << QStringList{anna};
    // The search looks inside words: "ann" is found in Joanna as well as in Ann and Anna.
    QTest::newRow("name part") << 0 << "ann" << QStringList{ann, joanna, anna};
    // The blank typed at the end counts. "ann " is found in "Ann Lee" but neither in "Joanna Roy"
    // nor in "Anna Smith", where an "a" follows.
    QTest::newRow("blank kept") << 0 << "ann " << QStringList{ann};
    QTest::newRow("any case") << 0 << "ANNA" << QStringList{joanna, anna};
    // Matches "+1 555 0198", "98 765 432" and "555 9800", so the digits may stand at the end, the
    // start or the middle of the number.
    QTest::newRow("phone part") << 0 << "98" << QStringList{ann, anna, omar};
    QTest::newRow("status and search") << 2 << "ann" << QStringList{joanna};
    // Omar matches the search but has status 5, so pending and the search together leave nothing
    // and the empty notice must show.
    QTest::newRow("nothing kept") << 1 << "omar" << QStringList{};
}

void TestPayoutReservationScreens::reservationFilters()
{
    QFETCH(int, statusIndex);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    ApiClient client{ApiSettings()};
    FakeReportRepository repository(client);
    // The bookings have status 0, 1, 2 and 5, one for each entry of the selector and one that none
    // of the single entries selects.
    repository.reservationRows = {booking("Ann", "Lee", "+1 555 0198", 0), booking("Joanna", "Roy", "0700 1234", 1),
                                  booking("Anna", "Smith", "98 765 432", 2), booking("Omar", "Diaz", "555 9800", 5)};
    // Four rows on page 1 of 2, with 60 records in all, so that the server's count and the rows on
    // screen differ and can be told apart below.
    repository.answer(QStringLiteral("fetchReservationReport"), Answer{4, 1, 2, 60});
    reportprovidertest::OwnedReports scripted(repository);
    auto *screen = new TableReservationReportScreen(scripted);
    navigatorKey().push(screen);
    settle([&scripted] { return scripted.reports.reservations.state().isLoading; });
    QCOMPARE(shownNames(screen).size(), 4);

    chooseStatus(screen->statusSelector(), statusIndex);
    // Typed key by key as a user would, so the filter runs on each change of the text and the last
    // one has to win.
    QTest::keyClicks(screen->searchField(), search);
    QCOMPARE(shownNames(screen), shown);
    QCOMPARE(screen->stateBuilder()->isEmptyShown(), shown.isEmpty());
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_reservation_available"));
    // The server's pages stay in the pager.
    QVERIFY(screen->pager());
    // Filtering works on the loaded rows alone and must not touch the record count, or the pager
    // would lose its second page.
    QCOMPARE(scripted.reports.reservations.state().totalRecords, 60);

    // Back to every status and no search, without a request.
    chooseStatus(screen->statusSelector(), 0);
    screen->searchField()->clear();
    QCOMPARE(shownNames(screen).size(), 4);
    // The single call is the one made on opening; neither the filters nor their removal asked the
    // server again.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchReservationReport")).size(), 1);
    closeScreens();
}

void TestPayoutReservationScreens::reservationCells_data()
{
    // The booking is kept as JSON text, because the cases differ in which fields are missing and
    // which are empty, and that difference must reach fromJson.
    QTest::addColumn<QString>("booking");
    QTest::addColumn<QStringList>("table");   // e-mail, mobile, date, notes, persons, status
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("excel");   // e-mail, mobile
    // Tells whether the phone's card has a line for notes. It has none when the notes are missing
    // and none when they are empty, though the table shows "-" for the first and nothing for the
    // second.
    QTest::addColumn<bool>("notesLine");
    // The fields every case shares, put in place of %1 in each booking below.
    const char *common = R"("TR_First_Name": "Ann", "TR_Last_Name": "Lee", "TR_No_Guest": 4)";
    QTest::newRow("pending, all given")
        << QString(R"({%1, "TR_Email": "ann@example.com", "TR_Mobile_Number": "98 1", "TR_Description": "Window",
                    "TR_Reservation_Date": "20/12/2026", "TR_Reservation_Time": "07:30 PM", "TR_Accept": 0})")
               .arg(common)
        << QStringList{"ann@example.com", "98 1", "20/12/2026 07:30 PM", "Window", "4", l10n::tr("pending")}
        << QColor("#FFF176") << QStringList{"ann@example.com", "98 1"} << true;
    // Date and time as received, not read as a date.
    QTest::newRow("accepted, nothing optional")
        << QString(R"({%1, "TR_Reservation_Date": "2026-12-20", "TR_Accept": 1})").arg(common)
        << QStringList{"-", "-", "2026-12-20 ", "-", "4", l10n::tr("accepted")} << QColor("#81C784")
        << QStringList{"", ""} << false;
    // With neither a date nor a time, all that is left of the cell is the blank that joins them.
    // Notes sent as an empty text stay empty and do not become "-".
    QTest::newRow("declined, empty notes") << QString(R"({%1, "TR_Description": "", "TR_Accept": 2})").arg(common)
                                           << QStringList{"-", "-", " ", "", "4", l10n::tr("declined")}
                                           << QColor("#FF7043") << QStringList{"", ""} << false;
    // A status the screen does not know, here 5, gets the label and colour of declined rather than
    // an empty cell.
    QTest::newRow("unknown status is declined")
        << QString(R"({%1, "TR_Description": "Cake", "TR_Accept": 5})").arg(common)
        << QStringList{"-", "-", " ", "Cake", "4", l10n::tr("declined")} << QColor("#FF7043") << QStringList{"", ""}
        << true;
}

void TestPayoutReservationScreens::reservationCells()
{
    QFETCH(QString, booking);
    QFETCH(QStringList, table);
    QFETCH(QColor, colour);
    QFETCH(QStringList, excel);
    QFETCH(bool, notesLine);
    const TableReservationModel row = TableReservationModel::fromJson(json::parse(booking.toStdString()));
    ApiClient client{ApiSettings()};
    FakeReportRepository repository(client);
    repository.reservationRows = {row};
    reportprovidertest::OwnedReports scripted(repository);

    auto *screen = new TableReservationReportScreen(scripted);
    navigatorKey().push(screen);
    settle([&scripted] { return scripted.reports.reservations.state().isLoading; });
    QCOMPARE(screen->table()->shownRowCount(), 1);
    QStringList cells;
    // Starts at 1, since column 0 is the name, which the data rows leave out. An index into the
    // expected list is therefore one less than the column number.
    for (int column = 1; column < 7; ++column)
        cells.append(screen->table()->cellText(0, column));
    QCOMPARE(cells, table);
    // The status cell holds a widget with the label inside it, so the label is looked up by its
    // object name.
    QLabel *label = statusLabelIn(screen->table()->controlAt(0, 6));
    QVERIFY(label);
    QCOMPARE(label->text(), table.last());
    // Painted in its colour, not in the cell's white.
    QCOMPARE(label->grab().toImage().pixelColor(3, 3), colour);
    QCOMPARE(label->width(), 120);

    // The PDF row is the table's; the spreadsheet keeps e-mail and mobile as
    // received and the number of guests a number.
    QCOMPARE(TableReservationReportScreen::pdfRow(row), QStringList{"Ann Lee"} + table);
    const QVariantList sheet = TableReservationReportScreen::excelRow(row);
    // A missing e-mail or mobile is left empty in the spreadsheet, where the table and the PDF
    // show "-".
    QCOMPARE((QStringList{sheet.at(1).toString(), sheet.at(2).toString()}), excel);
    QCOMPARE(sheet.at(5).typeId(), QMetaType::Int);
    // Column 4 of the sheet is the notes, which is entry 3 of the expected list because that list
    // starts after the name.
    QCOMPARE(sheet.at(4).toString(), table.at(3));

    // The phone's card.
    m_reports.window.resize(400, 800);
    QCoreApplication::processEvents();
    // The change of layout may need more than one turn of the event loop, so this waits for the
    // cards instead of testing once.
    QTRY_VERIFY(screen->cards()->isVisible());
    QVERIFY(!screen->table()->isVisible());
    const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("reservationCard"));
    QCOMPARE(cards.size(), 1);
    QStringList lines;
    for (QLabel *line : cards.first()->findChildren<QLabel *>(QStringLiteral("reservationCardLine")))
        lines.append(line->text());
    // The card's lines come in their own order: date, e-mail, guests, then notes. The mobile
    // number is not among them, as it has a label of its own checked below.
    QStringList expected{table.at(2), table.at(0), l10n::tr("guests") + ": 4"};
    if (notesLine)
        expected.append(l10n::tr("notes") + ": " + table.at(3));
    QCOMPARE(lines, expected);
    QCOMPARE(cards.first()->findChild<QLabel *>(QStringLiteral("reservationCardMobile"))->text(), table.at(1));
    QCOMPARE(statusLabelIn(cards.first())->palette().color(QPalette::Window), colour);
    closeScreens();
}

// Follows one set of reports through two screens: the first is left on page 3 with a status and a
// search, the second must show no trace of them.
void TestPayoutReservationScreens::reservationStartsAfreshOnEachOpening()
{
    ApiClient client{ApiSettings()};
    FakeReportRepository repository(client);
    repository.reservationRows = {booking("Ann", "Lee", "1", 0), booking("Bo", "Ek", "2", 1)};
    // Holds back the first answer until it is opened, so the loader can be seen. Without it the
    // load might be over before the check.
    reportprovidertest::Gate gate;
    // Answers are handed out in the order they were added: page 1, then page 3, then page 1 again.
    // With 130 records at 50 a page there are 3 pages.
    Answer first{2, 1, 3, 130};
    first.gate = &gate;
    repository.answer(QStringLiteral("fetchReservationReport"), first);
    repository.answer(QStringLiteral("fetchReservationReport"), Answer{2, 3, 3, 130});
    repository.answer(QStringLiteral("fetchReservationReport"), Answer{2, 1, 3, 130});
    reportprovidertest::OwnedReports scripted(repository);

    auto *screen = new TableReservationReportScreen(scripted);
    navigatorKey().push(screen);
    // The load need not have begun when push returns, so this waits for it to start. The gate
    // keeps it from ending in the meantime.
    QTRY_VERIFY(scripted.reports.reservations.state().isLoading);
    QVERIFY(screen->stateBuilder()->isLoaderShown());
    gate.open();
    settle([&scripted] { return scripted.reports.reservations.state().isLoading; });
    // Each recorded call is the method's name followed by the page asked for.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchReservationReport")),
             QStringList{QStringLiteral("fetchReservationReport 1")});

    // The pager's buttons are told apart by their text alone. Should there be no button for page
    // 3, the pointer stays null and the test stops before the click.
    QPushButton *three = nullptr;
    for (QPushButton *button : screen->pager()->buttons())
        if (button->text() == QLatin1String("3"))
            three = button;
    QVERIFY(three);
    QTest::mouseClick(three, Qt::LeftButton);
    settle([&scripted] { return scripted.reports.reservations.state().isLoading; });
    QCOMPARE(scripted.reports.reservations.state().currentPage, 3);
    chooseStatus(screen->statusSelector(), 1);
    QTest::keyClicks(screen->searchField(), QStringLiteral("ann"));
    QCOMPARE(shownNames(screen), QStringList{"Ann Lee"});
    // No page beyond the last.
    scripted.reports.reservations.setPage(4);

    // The hub empties the lists and starts again at the first page.
    closeScreens();
    // Stands in for what the hub does between two openings. It clears the loaded pages; the status
    // and the search are left for the new screen to reset.
    scripted.reports.reservations.paged().reset();
    auto *again = new TableReservationReportScreen(scripted);
    navigatorKey().push(again);
    settle([&scripted] { return scripted.reports.reservations.state().isLoading; });
    // The list also covers the page beyond the last: a request for page 4 would stand between the
    // second and third entries. The final 1 shows that the new screen did not go on from page 3.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchReservationReport")),
             (QStringList{"fetchReservationReport 1", "fetchReservationReport 3", "fetchReservationReport 1"}));
    QCOMPARE(scripted.reports.reservations.statusFilter(), 3);
    QCOMPARE(scripted.reports.reservations.searchText(), QString());
    // Both bookings show, though the earlier screen had narrowed them to one.
    QCOMPARE(shownNames(again).size(), 2);
    closeScreens();
}

void TestPayoutReservationScreens::reservationExportHeadersAreTranslated()
{
    const QStringList headers = TableReservationReportScreen::exportHeaders();
    // The English text, not a key that has none.
    QCOMPARE(headers.at(4), QStringLiteral("Notes"));
}

void TestPayoutReservationScreens::reservationExportReadBack_data()
{
    reporttest::addExportFormats();
}

void TestPayoutReservationScreens::reservationExportReadBack()
{
    QFETCH(bool, excel);
    auto *screen = reporttest::openFromHub<TableReservationReportScreen>(nav::Id::TableReservationReport);
    QVERIFY(screen);
    settle([this] { return reservationLoading(); });
    // Pending on screen; the export holds every status.
    chooseStatus(screen->statusSelector(), 1);
    const json all = unpagedRows(provider().reports.reservations.paged().exportSource().path);
    // Makes sure the filter really hides something. If all bookings were pending, an export that
    // followed the filter would pass unnoticed.
    QVERIFY(screen->table()->shownRowCount() < int(all.size()));
    QVERIFY(screen->exportButton()->isVisible());

    QCoro::waitFor(screen->exportTableReservation(excel));
    // This report has no period, so its file name has no range in it, unlike the payout report's.
    const QString file =
        QDir(documents()).filePath(excel ? "Table Reservation Report.xlsx" : "Table Reservation Report.pdf");
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    QStringList names;
    // Names are taken from the first cell of the PDF row, so they are joined in the way the export
    // joins them.
    for (const json &row : all)
        names.append(TableReservationReportScreen::pdfRow(TableReservationModel::fromJson(row)).first());
    if (!excel) {
        const QString text = pdfText(file);
        for (const QString &name : names)
            QVERIFY2(text.contains(name), qPrintable(name));
        QVERIFY(text.contains(l10n::tr("no_of_persons")));
        return;
    }
    const std::optional<QStringList> read = readSheet(file, 2);
    if (!read)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QStringList lines = *read;
    QCOMPARE(lines.takeFirst(), QStringLiteral("table_res_sheet"));
    QCOMPARE(lines.size(), names.size());
    bool timed = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('|'));
        // Matching by index also shows that the sheet keeps the order in which the server lists
        // the bookings.
        QCOMPARE(cells.at(0), "str:" + names.at(i));
        QVERIFY2(cells.at(5).startsWith("int:"), qPrintable(lines.at(i)));
        // A booked day and time sort as a date in the sheet, not as text.
        const TableReservationModel row = TableReservationModel::fromJson(all.at(i));
        // Only bookings with a time are held to the date type, because a day without a time does
        // not make a full date and time.
        if (!row.trReservationTime.trimmed().isEmpty()) {
            timed = true;
            QVERIFY2(cells.at(3).startsWith("datetime:"), qPrintable(lines.at(i)));
        }
    }
    // Shows that at least one booking had a time; otherwise the type check above would never have
    // run.
    QVERIFY(timed);
}

void TestPayoutReservationScreens::failedLoadShowsItsToast_data()
{
    QTest::addColumn<bool>("payout");
    // The kind of failure travels as an int and is cast back in the test, which spares registering
    // the enum with Qt's meta types.
    QTest::addColumn<int>("fail");
    QTest::addColumn<QString>("toast");
    // The two reports differ here. Payouts keep their rows after a lost connection or a time-out
    // and drop them after another failure; reservations do the reverse.
    QTest::addColumn<bool>("rowsKept");
    const QString lost = l10n::tr("please_check_your_internet_connection");
    const QString timedOut = QStringLiteral("Request Timed Out. Please try again.");
    const QString other = QStringLiteral("Something Went Wrong! Please Try Again");
    QTest::newRow("payout, lost connection") << true << int(Fail::Lost) << lost << true;
    QTest::newRow("payout, time-out") << true << int(Fail::Timeout) << timedOut << true;
    QTest::newRow("payout, other failure") << true << int(Fail::Other) << other << false;
    QTest::newRow("reservations, lost connection") << false << int(Fail::Lost) << lost << false;
    QTest::newRow("reservations, time-out") << false << int(Fail::Timeout) << timedOut << false;
    QTest::newRow("reservations, other failure") << false << int(Fail::Other) << other << true;
}

void TestPayoutReservationScreens::failedLoadShowsItsToast()
{
    QFETCH(bool, payout);
    QFETCH(int, fail);
    QFETCH(QString, toast);
    QFETCH(bool, rowsKept);
    ApiClient client{ApiSettings()};
    FakeReportRepository repository(client);
    repository.reservationRows = {booking("Ann", "Lee", "1", 0), booking("Bo", "Ek", "2", 1)};
    const QString call =
        payout ? QStringLiteral("fetchRazorpayPayoutReport") : QStringLiteral("fetchReservationReport");
    // The first load must succeed with two rows and a total of 80, so that it can be seen whether
    // a later failure keeps or clears them. The second answer for the same call is the failing
    // one.
    repository.answer(call, Answer{2, 1, 1, 2, 80});
    Answer failing;
    failing.fail = Fail(fail);
    repository.answer(call, failing);
    reportprovidertest::OwnedReports scripted(repository);
    // The two screens are unrelated branches of ReportScreenFrame, so one is cast to that base to
    // give the conditional expression a single type.
    ReportScreenFrame *screen = payout ? static_cast<ReportScreenFrame *>(new RazorpayPayoutReportScreen(scripted))
                                       : new TableReservationReportScreen(scripted);
    navigatorKey().push(screen);
    const auto loading = [&scripted, payout] {
        return payout ? scripted.reports.razorpayPayout.state().isLoading
                      : scripted.reports.reservations.state().isLoading;
    };
    // Casts back by the same flag that chose the screen, which is what makes the static_cast
    // valid.
    const auto shown = [screen, payout] {
        return payout ? static_cast<RazorpayPayoutReportScreen *>(screen)->table()->shownRowCount()
                      : static_cast<TableReservationReportScreen *>(screen)->table()->shownRowCount();
    };
    settle(loading);
    QCOMPARE(shown(), 2);
    // Nothing shown during the first load may be mistaken for the failure's toast.
    CustomToast::closeAll();

    // Page 1 is within the single page there is, so the call is carried out and loads the same
    // page again.
    if (payout)
        scripted.reports.razorpayPayout.setPage(1);
    else
        scripted.reports.reservations.setPage(1);
    settle(loading);
    // The toast may appear after the loading flag has gone down, so it is waited for.
    QTRY_COMPARE(newestToast(), toast);
    QCOMPARE(shown(), rowsKept ? 2 : 0);
    // The error state is set in every case, also where the old rows stay in the table.
    QVERIFY(screen->stateBuilder()->isErrorShown());
    if (payout) {
        // The other failures also clear the period's figures.
        auto *payoutScreen = static_cast<RazorpayPayoutReportScreen *>(screen);
        // When the rows are kept, the lines still end in 2 orders and the price for 80. When they
        // are dropped, both must read zero, so each check is compared with the opposite of
        // rowsKept.
        QCOMPARE(payoutScreen->orderCountLine()->text().endsWith(" = 0"), !rowsKept);
        QCOMPARE(payoutScreen->totalSalesLine()->text().endsWith(" = " + AppUtils::formatPrice(0)), !rowsKept);
    }
    closeScreens();
}

void TestPayoutReservationScreens::screenshots()
{
    // The pictures are made on request only; an ordinary run skips this test.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    // One width for the desktop layout with the table and one for the phone's.
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        auto *payout = reporttest::openFromHub<RazorpayPayoutReportScreen>(nav::Id::RazorpayPayoutReport);
        QVERIFY(payout);
        settle([this] { return payoutLoading(); });
        QTest::mouseClick(chip(payout, l10n::tr("this_week")), Qt::LeftButton);
        settle([this] { return payoutLoading(); });
        // Gives the widgets a moment to lay out and paint the new rows before the picture is
        // taken.
        QTest::qWait(50);
        shoot(payout, QStringLiteral("payout-%1").arg(width));
        // Qt Test runs cleanup only after the whole function, but the next screen here has to
        // start from the same state as in a test of its own.
        cleanup();

        // Set again because the cleanup came in between and the size must not depend on what it
        // leaves.
        m_reports.window.resize(width, 800);
        auto *reservations = reporttest::openFromHub<TableReservationReportScreen>(nav::Id::TableReservationReport);
        QVERIFY(reservations);
        settle([this] { return reservationLoading(); });
        QTest::qWait(50);
        shoot(reservations, QStringLiteral("reservations-%1").arg(width));
        cleanup();
    }
}

// Makes the main function with the application object that widgets need. The generated moc source
// is included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestPayoutReservationScreens)
#include "tst_payout_reservation_screens.moc"
