// The week, month and year comparison and the comparison by product against
// the back end's stand-in on 127.0.0.1 (and a scripted repository for the
// product comparison's pages): the hub's tiles open them, the lines and
// quantities are the stand-in's, the captions follow the type or period,
// the amounts read and show soundly whatever the server sends, the exports
// are read back, the amount comparison turns into cards on a phone, and a
// failed load tells why without showing figures under the wrong captions.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/screens/comparison_report_screens.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/report_filter_panel.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "report_provider_fakes.h"
#include "report_screen_fixture.h"
#include "shared/controls/custom_pagination.h"
#include "support/screenshot.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::fetchJson;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::shoot;

// Builds the path where an export should land, without touching the disk: title
// Comparison_Report_Month with excel true gives Comparison_Report_Month.xlsx in the folder, with
// false the .pdf. Callers test for existence themselves.
QString fileOf(const QString &folder, const QString &title, bool excel)
{
    return QDir(folder).filePath(title + (excel ? QStringLiteral(".xlsx") : QStringLiteral(".pdf")));
}

// Matches a label's whole text, not a part of it. A label counts as visible when its parents are
// visible too, so the screen must already be shown or this returns false.
bool showsText(const QWidget *screen, const QString &text)
{
    for (const QLabel *label : screen->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// Asks the model rather than the header view, so the captions can be read even while the table is
// hidden.
QStringList captionsOf(const QAbstractItemModel *model)
{
    QStringList captions;
    for (int column = 0; column < model->columnCount(); ++column)
        captions.append(model->headerData(column, Qt::Horizontal).toString());
    return captions;
}

}   // namespace

// The fixture base supplies m_reports, provider() and documents(). Qt Test runs the private slots
// in the order declared and feeds each from its _data twin; the helpers below are plain private
// methods, so they are not run as tests.
class TestComparisonScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:

    void tileOpensItsComparison_data();
    void tileOpensItsComparison();
    void comparisonAmounts_data();
    void comparisonAmounts();
    void amountExportReadBack_data();
    void amountExportReadBack();
    void phoneShowsCardsUnderTheExport();
    void productChipLoadsAtOnce_data();
    void productChipLoadsAtOnce();
    void productExportReadBack_data();
    void productExportReadBack();
    void productPageHeldWhenReopened();
    void failedLoadShowsItsToast_data();
    void failedLoadShowsItsToast();
    void emptyReplyShowsNoData();
    void screenshots();

private:
    QWidget *openTile(const char *title);
    void waitFor(const std::function<bool()> &loading) const { reporttest::waitForLoad(loading); }
    // Fetches the lines straight from the server, past the app's own provider, so that a test can
    // compare the screen with a second reading of the same data.
    QList<ComparisonModel> standInLines(const QString &type) const;
};

// Three tiles open the one amount comparison: they are told apart by title.
QWidget *TestComparisonScreens::openTile(const char *title)
{
    // The cast gives null if the registry hands back something other than the hub. Callers cast
    // the result again, so a null here ends in their QVERIFY and not in a crash.
    auto *hub = qobject_cast<ReportsScreen *>(nav::registry().call<nav::Id::Reports>());
    if (!hub)
        return nullptr;
    // The hub has to be on the navigator and its events handled before a tile is clicked, since
    // the click goes to a real shown widget.
    navigatorKey().pushAndRemoveAll(hub);
    QCoreApplication::processEvents();
    for (ReportTile *tile : hub->shownTiles()) {
        if (tile->entry().title == QLatin1String(title)) {
            QTest::mouseClick(tile, Qt::LeftButton);
            // Read right after the click. A tile that opens nothing leaves the hub on top, and the
            // caller's cast to its own screen type then gives null.
            return navigatorKey().current();
        }
    }
    return nullptr;
}

QList<ComparisonModel> TestComparisonScreens::standInLines(const QString &type) const
{
    // Week is the default route: a type other than Month or Year ends up here. Month alone also
    // sends the day, taken from the app's clock in ISO form so that it agrees with what the app
    // takes for today.
    QString path = QStringLiteral("/api/TablorixRMS/WeekWiseComparision?shop_id=1001");
    if (type == QLatin1String("Month"))
        path = QStringLiteral("/api/TablorixRMS/MonthWiseComparision?shop_id=1001&curr_date=")
               + appclock::today().toString(Qt::ISODate);
    else if (type == QLatin1String("Year"))
        path = QStringLiteral("/api/TablorixRMS/YearWiseComparision?shop_id=1001");
    const json body = fetchJson(m_reports.port, path);
    QList<ComparisonModel> lines;
    // The reply carries its rows as JSON text inside the string "data", so it is parsed twice. The
    // object test comes first because value() throws on anything else. An unusable reply gives an
    // empty list, which the caller checks for.
    if (!body.is_object() || !body.value("data", json()).is_string())
        return lines;
    // The false turns off exceptions in the inner parse. Rows are appended in the order sent,
    // which the callers rely on when they compare line by line.
    for (const json &row : json::parse(body["data"].get<std::string>(), nullptr, false))
        lines.append(ComparisonModel::fromJson(row));
    return lines;
}

void TestComparisonScreens::tileOpensItsComparison_data()
{
    // The tile is the hub entry's title, the type is what the filter must hold afterwards, and the
    // keys are translation keys. The word key is the period's noun, shared by the table's captions
    // and the export's.
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("titleKey");
    QTest::addColumn<QString>("headingKey");
    QTest::addColumn<QString>("wordKey");
    QTest::addColumn<QString>("fileTitle");
    // Carried as int, and the enum cast on both sides, so that the column needs no metatype of its
    // own and a failure prints a number.
    QTest::addColumn<int>("permission");
    QTest::newRow("week") << "comparison_by_week"
                          << "Week"
                          << "comparison_by_week_report"
                          << "comparison_of_current_week_vs_previous_week"
                          << "week"
                          << "Comparison_Report_Week" << int(settings::ReportPermission::comparisonByWeek);
    QTest::newRow("month") << "comparison_by_month"
                           << "Month"
                           << "comparison_by_month_report"
                           << "comparison_of_current_month_vs_previous_month"
                           << "month"
                           << "Comparison_Report_Month" << int(settings::ReportPermission::comparisonByMonth);
    QTest::newRow("year") << "comparison_by_year"
                          << "Year"
                          << "comparison_by_year_report"
                          << "comparison_of_current_year_vs_previous_year"
                          << "year"
                          << "Comparison_Report_Year" << int(settings::ReportPermission::comparisonByYear);
}

void TestComparisonScreens::tileOpensItsComparison()
{
    QFETCH(QString, tile);
    QFETCH(QString, type);
    QFETCH(QString, titleKey);
    QFETCH(QString, headingKey);
    QFETCH(QString, wordKey);
    QFETCH(QString, fileTitle);
    QFETCH(int, permission);
    auto *screen = qobject_cast<ComparisonReportScreen *>(openTile(qPrintable(tile)));
    QVERIFY2(screen, qPrintable(newestToast()));
    // The three tiles share one screen class, so the type in the shared filter is what sets them
    // apart. It must be there as soon as the tile has opened, before the load is waited for.
    QCOMPARE(provider().filter.comparisonType(), type);
    waitFor([this] { return provider().reports.comparison.state().isLoading; });

    // Guards the next line: if the key came back untranslated, the screen and the test would both
    // show the bare key and still agree.
    QVERIFY(l10n::tr(titleKey) != titleKey);
    QVERIFY(showsText(screen, l10n::tr(titleKey)));
    QCOMPARE(screen->heading()->text(), l10n::tr(headingKey));
    QVERIFY(screen->heading()->isVisible());
    QVERIFY(screen->exportButton()->isVisible());
    // No period, no pages.
    QVERIFY(!screen->filterBar()->isVisible());
    QVERIFY(!screen->pager());

    // The table's first caption is "data", the export's "day".
    const QString previous = l10n::tr("previous") + ' ' + l10n::tr(wordKey);
    // The captions are put together from two translations and a space, "previous" or "current" and
    // the period's word, the same way for the table and the export.
    const QString current = l10n::tr("current") + ' ' + l10n::tr(wordKey);
    QCOMPARE(captionsOf(screen->table()->model()), (QStringList{l10n::tr("data"), previous, current}));
    // Checked once more through the header view's own model, since that is what the user sees
    // above the column.
    QCOMPARE(screen->table()->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString(), previous);
    QCOMPARE(ComparisonReportScreen::exportHeaders(type), (QStringList{l10n::tr("day"), previous, current}));
    const ComparisonReportScreen::ExportFile file = ComparisonReportScreen::exportFile(type);
    QCOMPARE(file.title, fileTitle);
    QCOMPARE(file.sheet, fileTitle + "_Sheet");
    // The permission is optional, so its presence is checked before it is dereferenced on the next
    // line.
    QVERIFY(file.permission);
    QCOMPARE(int(*file.permission), permission);

    // The lines are the stand-in's, in its order, with the shop's decimals.
    const QList<ComparisonModel> lines = standInLines(type);
    // Without this an empty reply would pass: the row counts would agree at 0 and the loop below
    // would check nothing.
    QVERIFY2(!lines.isEmpty(), "the stand-in compares every period");
    QCOMPARE(screen->table()->shownRowCount(), lines.size());
    QVERIFY(screen->stateBuilder()->isContentShown());
    // Becomes true once a single line has sales on both sides. Separate lines with one side each
    // do not count.
    bool sold = false;
    for (int row = 0; row < lines.size(); ++row) {
        QCOMPARE(screen->table()->cellText(row, 0), lines.at(row).data);
        QCOMPARE(screen->table()->cellText(row, 1), AppUtils::formatPrice(lines.at(row).previous));
        QCOMPARE(screen->table()->cellText(row, 2), AppUtils::formatPrice(lines.at(row).current));
        sold = sold || (lines.at(row).previous > 0 && lines.at(row).current > 0);
    }
    // A year of orders ending on the stand-in's first day: both periods have
    // sales, except a month or year begun that day, or a previous year that
    // lies before the history.
    const QDate day = m_reports.seedDay;
    // On the first day of a month or year the current period has barely begun. For Week the value
    // is worked out as for a year but has no effect, as the check below leaves Week out.
    const bool begun = type == QLatin1String("Month") ? day.day() == 1 : day.dayOfYear() == 1;
    // The history reaches back 364 days. From day 100 of a year that lands in the year before, so
    // there are previous sales; from day 365 it lands on day 1 of the same year, so the previous
    // year is empty.
    const bool beforeHistory = type == QLatin1String("Year") && day.addDays(-364).year() == day.year();
    // Just the claim that both sides sold is dropped on such days; the line by line comparison
    // above has run in any case.
    if (type != QLatin1String("Week") && !begun && !beforeHistory)
        QVERIFY2(sold, "both periods sold");
    // Checked last, so that it covers each key looked up while the screen was opened, filled and
    // compared.
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestComparisonScreens::comparisonAmounts_data()
{
    // One row as the server would send it, the two numbers it must be read as, and the two texts
    // it must be shown as. Numbers and texts are apart because showing rounds and reading must
    // not.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<double>("previous");
    QTest::addColumn<double>("current");
    QTest::addColumn<QString>("previousText");
    QTest::addColumn<QString>("currentText");
    // Zero bases and sign changes: both sides shown as sent, nothing divided.
    QTest::newRow("0 -> 0") << R"({"data":"Total Sales","previous_month":0,"current_month":0})" << 0.0 << 0.0 << "0.00"
                            << "0.00";
    QTest::newRow("0 -> 50") << R"({"data":"Total Sales","previous_month":0,"current_month":50})" << 0.0 << 50.0
                             << "0.00"
                             << "50.00";
    QTest::newRow("50 -> 0") << R"({"data":"Total Sales","previous_month":50,"current_month":0})" << 50.0 << 0.0
                             << "50.00"
                             << "0.00";
    QTest::newRow("100 -> 150") << R"({"data":"Total Sales","previous_month":100,"current_month":150})" << 100.0
                                << 150.0 << "100.00"
                                << "150.00";
    // The figure stays 30.456 when read and rounds to 30.46 when shown. A refund keeps its minus
    // sign in both.
    QTest::newRow("refunds: -20 -> 30") << R"({"data":"Dine In","previous_month":-20,"current_month":30.456})" << -20.0
                                        << 30.456 << "-20.00"
                                        << "30.46";
    // The number itself is kept, but at two decimals it would come out as "-0.00"; the shown text
    // must drop the sign of a rounded zero.
    QTest::newRow("-0.001 shows unsigned")
        << R"({"data":"Dine In","previous_month":-0.001,"current_month":0})" << -0.001 << 0.0 << "0.00"
        << "0.00";
    // Figures may come as texts, with blanks around them, and under week keys instead of month
    // keys. The same reader has to take them all.
    QTest::newRow("numeric texts") << R"({"data":"Take Away","previous_week":"12.5","current_week":" 7 "})" << 12.5
                                   << 7.0 << "12.50"
                                   << "7.00";
    // A text that names no finite number gives 0, never inf or nan.
    QTest::newRow("NaN and Infinity texts")
        << R"({"data":"Odd","previous_year":"NaN","current_year":"Infinity"})" << 0.0 << 0.0 << "0.00"
        << "0.00";
    // The largest double is about 1.8e308, so 1e400 has no finite value. Both signs must end as 0.
    QTest::newRow("1e400 overflows to 0")
        << R"({"data":"Odd","previous_year":"1e400","current_year":"-1e400"})" << 0.0 << 0.0 << "0.00"
        << "0.00";
    // The keys are tried in turn: "n/a" under the week gives way to 40 under the month, and a null
    // week to "5" under the year. An unreadable value must not stop the search with 0.
    QTest::newRow("unreadable first key, next one read")
        << R"({"data":"Odd","previous_week":"n/a","previous_month":40,"current_week":null,"current_year":"5"})" << 40.0
        << 5.0 << "40.00"
        << "5.00";
    QTest::newRow("missing figures and label") << R"({})" << 0.0 << 0.0 << "0.00"
                                               << "0.00";
}

void TestComparisonScreens::comparisonAmounts()
{
    QFETCH(QString, reply);
    QFETCH(double, previous);
    QFETCH(double, current);
    QFETCH(QString, previousText);
    QFETCH(QString, currentText);
    const ComparisonModel line = ComparisonModel::fromJson(json::parse(reply.toStdString()));
    // QCOMPARE on doubles allows a tiny relative difference, so an expected 0 passes for exactly 0
    // and not for something near it.
    QCOMPARE(line.previous, previous);
    QCOMPARE(line.current, current);
    QVERIFY(std::isfinite(line.previous) && std::isfinite(line.current));

    auto *screen = new ComparisonReportScreen(provider());
    navigatorKey().push(screen);
    // The pushed screen starts a load of its own. It has to end before the row is set by hand, or
    // the arriving lines could replace the row under test.
    waitFor([this] { return provider().reports.comparison.state().isLoading; });
    screen->table()->setRows({line});
    QCOMPARE(screen->table()->cellText(0, 1), previousText);
    QCOMPARE(screen->table()->cellText(0, 2), currentText);
    const QStringList pdf = ComparisonReportScreen::pdfRow(line);
    // The label in the first cell is skipped, as the data rows give no expected label. The PDF
    // must show the same rounded texts as the table.
    QCOMPARE(pdf.mid(1), (QStringList{previousText, currentText}));
    const QVariantList excel = ComparisonReportScreen::excelRow(line);
    // The Excel cells carry an amount type instead of text, so the sheet receives the unrounded
    // figure: 30.456 there, where the table and the PDF say 30.46.
    for (int cell : {1, 2})
        QCOMPARE(excel.at(cell).metaType(), QMetaType::fromType<reports::ExportAmount>());
    QCOMPARE(excel.at(1).value<reports::ExportAmount>().value, previous);
    QCOMPARE(excel.at(2).value<reports::ExportAmount>().value, current);
}

void TestComparisonScreens::amountExportReadBack_data()
{
    reporttest::addExportFormats();
}

void TestComparisonScreens::amountExportReadBack()
{
    QFETCH(bool, excel);
    auto *screen = qobject_cast<ComparisonReportScreen *>(openTile("comparison_by_month"));
    QVERIFY(screen);
    waitFor([this] { return provider().reports.comparison.state().isLoading; });
    // A copy, so that the lines compared with the file stay as they were when the export began.
    const QList<ComparisonModel> lines = provider().reports.comparison.state().rows;
    QVERIFY(!lines.isEmpty());

    // Runs the event loop until the export's coroutine has finished, so the file can be looked for
    // on the very next lines.
    QCoro::waitFor(screen->exportComparison(excel));
    const QString file = fileOf(documents(), QStringLiteral("Comparison_Report_Month"), excel);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    const QString previous = l10n::tr("previous") + ' ' + l10n::tr("month");
    const QString current = l10n::tr("current") + ' ' + l10n::tr("month");
    if (!excel) {
        // The PDF is checked by the presence of its texts, not by their place. Rows and columns
        // are checked in the Excel branch.
        const QString text = pdfText(file);
        for (const QString &caption : {l10n::tr("day"), previous, current})
            QVERIFY2(text.contains(caption), qPrintable(caption));
        for (const ComparisonModel &line : lines) {
            QVERIFY2(text.contains(line.data), qPrintable(line.data));
            QVERIFY2(text.contains(AppUtils::formatPrice(line.previous)), qPrintable(text));
            QVERIFY2(text.contains(AppUtils::formatPrice(line.current)), qPrintable(text));
        }
        return;
    }
    // An empty optional means that the sheet could not be read here, which skips the row instead
    // of failing it. The file's existence has been checked by then.
    const std::optional<QStringList> read = reporttest::readSheet(file);
    if (!read)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    // The first entry is the sheet's name, the second its captions, then one entry a row. Cells
    // are joined by '|' and marked with their type, as in "str:Dine In|int:50". Both heads are
    // taken off before the rows are counted.
    QStringList rows = *read;
    QCOMPARE(rows.takeFirst(), QStringLiteral("Comparison_Report_Month_Sheet"));
    QCOMPARE(rows.takeFirst(), QStringList({"str:" + l10n::tr("day"), "str:" + previous, "str:" + current}).join('|'));
    QCOMPARE(rows.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = rows.at(i).split('|');
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0), "str:" + lines.at(i).data);
        // Numbers, never texts (whole amounts read back as int).
        for (int cell : {1, 2}) {
            // Section 0 is the part before the first colon, the type; section 1 onwards, used
            // below, is the value. For "float:12.5" these are "float" and 12.5.
            const QString kind = cells.at(cell).section(':', 0, 0);
            QVERIFY2(kind == QLatin1String("float") || kind == QLatin1String("int"), qPrintable(rows.at(i)));
        }
        QCOMPARE(cells.at(1).section(':', 1).toDouble(), lines.at(i).previous);
        QCOMPARE(cells.at(2).section(':', 1).toDouble(), lines.at(i).current);
    }
}

void TestComparisonScreens::phoneShowsCardsUnderTheExport()
{
    // Made narrow before the screen is opened, so that it is first laid out as on a phone. The
    // events are handled at once to deliver the new size.
    m_reports.window.resize(400, 800);
    QCoreApplication::processEvents();
    auto *screen = qobject_cast<ComparisonReportScreen *>(openTile("comparison_by_year"));
    QVERIFY(screen);
    waitFor([this] { return provider().reports.comparison.state().isLoading; });
    QVERIFY(!screen->table()->isVisible());
    QVERIFY(screen->cards()->isVisible());
    QVERIFY(screen->exportButton()->isVisible());
    QVERIFY(screen->heading()->isVisible());
    // The export stands right under the heading.
    const QPoint heading = screen->heading()->mapTo(screen, QPoint(0, 0));
    // Both points are mapped to the screen, because the widgets may sit in different parents and
    // their own y values could not be compared.
    const QPoint button = screen->exportButton()->mapTo(screen, QPoint(0, 0));
    // A heading at y 20 with height 30 covers 20 to 49, so the button has to start at 50 or lower:
    // 20 + 30 - 1 = 49, and y must exceed that.
    QVERIFY(button.y() > heading.y() + screen->heading()->height() - 1);
    // Cards are found by object name and come in the order of the widget tree, which is then
    // matched with the order of the lines.
    const QList<QFrame *> cards = screen->cards()->findChildren<QFrame *>(QStringLiteral("comparisonCard"));
    QVERIFY(!cards.isEmpty());
    QVERIFY(button.y() < cards.first()->mapTo(screen, QPoint(0, 0)).y());

    const QList<ComparisonModel> &lines = provider().reports.comparison.state().rows;
    QCOMPARE(cards.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Collects each label of the card in tree order: the line's name, then caption and amount
        // for the previous period, then the same for the current one. An additional label or a
        // changed order fails the comparison.
        QStringList texts;
        for (const QLabel *label : cards.at(i)->findChildren<QLabel *>())
            texts.append(label->text());
        QCOMPARE(texts,
                 (QStringList{lines.at(i).data, l10n::tr("previous") + ' ' + l10n::tr("year"),
                              AppUtils::formatPrice(lines.at(i).previous), l10n::tr("current") + ' ' + l10n::tr("year"),
                              AppUtils::formatPrice(lines.at(i).current)}));
    }

    // Wider again: the table, no cards.
    m_reports.window.resize(1280, 800);
    QCoreApplication::processEvents();
    // Waits with the event loop running, since the switch may take more than one round of events.
    // The cards are checked after it, when the layout has changed.
    QTRY_VERIFY(screen->table()->isVisible());
    QVERIFY(!screen->cards()->isVisible());
}

void TestComparisonScreens::productChipLoadsAtOnce_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("headingKey");
    QTest::addColumn<QString>("wordKey");
    QTest::newRow("Today") << "Today"
                           << "comparison_of_current_day_with_previous_day"
                           << "day";
    QTest::newRow("This Week") << "This Week"
                               << "comparison_of_current_week_vs_previous_week"
                               << "week";
    QTest::newRow("Month Wise") << "Month Wise"
                                << "comparison_of_current_month_vs_previous_month"
                                << "month";
    QTest::newRow("Year Wise") << "Year Wise"
                               << "comparison_of_current_year_vs_previous_year"
                               << "year";
}

void TestComparisonScreens::productChipLoadsAtOnce()
{
    QFETCH(QString, period);
    QFETCH(QString, headingKey);
    QFETCH(QString, wordKey);
    // A period left by another report: the hub opens on today.
    provider().filter.prepareFilterChange(QStringLiteral("Custom"));
    auto *screen = reporttest::openFromHub<ComparisonProductReportScreen>(nav::Id::ComparisonProductReport);
    QVERIFY2(screen, qPrintable(newestToast()));
    const auto loading = [this] { return provider().reports.comparisonByProduct.state().isLoading; };
    waitFor(loading);
    // Proves that opening from the hub replaced the "Custom" set above; otherwise the first load
    // would have used a period for which this screen has no chip.
    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(showsText(screen, l10n::tr("comparison_by_product")));

    FilterButtonWidget *chip = nullptr;
    QStringList labels;
    for (FilterButtonWidget *button : screen->chipRow()->chips()) {
        labels.append(button->text());
        // The chip is found by its translated label, while the data rows name periods by their
        // internal text, such as "Month Wise".
        if (button->text() == ReportFilterItem::forPeriod(period).label)
            chip = button;
    }
    // The order matters beyond this test: others click chips by place, 1 for this week and 2 for
    // the month.
    QCOMPARE(labels,
             (QStringList{l10n::tr("today"), l10n::tr("this_week"), l10n::tr("month_wise"), l10n::tr("year_wise")}));
    QVERIFY(chip);
    QTest::mouseClick(chip, Qt::LeftButton);
    // Loads at once, the selected chip too; no month or year is asked.
    QVERIFY(loading());
    QCOMPARE(provider().filter.reportPeriod(), period);
    for (const ReportFilterPanel *panel : screen->findChildren<ReportFilterPanel *>())
        QVERIFY(!panel->isVisible());
    waitFor(loading);

    QVERIFY(chip->isSelected());
    QCOMPARE(screen->heading()->text(), l10n::tr(headingKey));
    // With "day" as the word this gives "previous day quantity" and "current day quantity", in the
    // translated words.
    const QString tail = ' ' + l10n::tr(wordKey) + ' ' + l10n::tr("quantity");
    const QStringList captions{l10n::tr("item_name"), l10n::tr("previous") + tail, l10n::tr("current") + tail};
    QCOMPARE(captionsOf(screen->table()->model()), captions);
    QCOMPARE(ComparisonProductReportScreen::headers(period), captions);

    const QList<ComparisionProductModel> &rows = provider().reports.comparisonByProduct.state().rows;
    // "Year Wise" has no unpaged route; the stand-in's items fit one page.
    const int expected = period == QLatin1String("Year Wise")
                             ? int(rows.size())
                             : std::min(reporttest::serverCount(
                                            m_reports.port, provider().reports.comparisonByProduct.exportSource().path),
                                        50);
    // Early in the day nothing may have been sold yet, so "Today" may be empty; the checks below
    // then expect the empty state and no pager.
    if (period != QLatin1String("Today"))
        QVERIFY2(expected > 0, "the stand-in sold items in the period");
    QCOMPARE(int(rows.size()), expected);
    QCOMPARE(screen->table()->shownRowCount(), expected);
    QCOMPARE(screen->stateBuilder()->isContentShown(), expected > 0);
    QCOMPARE(screen->stateBuilder()->isEmptyShown(), expected == 0);
    for (int row = 0; row < int(rows.size()); ++row) {
        QCOMPARE(screen->table()->cellText(row, 0), rows.at(row).itemName);
        QCOMPARE(screen->table()->cellText(row, 1), QString::number(rows.at(row).previousQuantity));
        QCOMPARE(screen->table()->cellText(row, 2), QString::number(rows.at(row).currentQuantity));
    }
    QCOMPARE(screen->pager() != nullptr, expected > 0);
    QVERIFY(l10n::missingKeys().isEmpty());
}

void TestComparisonScreens::productExportReadBack_data()
{
    reporttest::addExportFormats();
}

void TestComparisonScreens::productExportReadBack()
{
    QFETCH(bool, excel);
    auto *screen = reporttest::openFromHub<ComparisonProductReportScreen>(nav::Id::ComparisonProductReport);
    QVERIFY(screen);
    const auto loading = [this] { return provider().reports.comparisonByProduct.state().isLoading; };
    waitFor(loading);
    // The export has to follow the selected chip, so the month is chosen and loaded before the
    // export's path is read.
    FilterButtonWidget *month = reporttest::chipIn(screen->chipRow(), l10n::tr("month_wise"));
    QVERIFY(month);
    QTest::mouseClick(month, Qt::LeftButton);
    waitFor(loading);

    // The whole month, as the stand-in has it.
    QList<ComparisionProductModel> items;
    // Read without pages from the path the export itself uses, so the file can be compared with
    // the whole month and not just with the page on screen.
    for (const json &row :
         reporttest::unpagedRows(m_reports.port, provider().reports.comparisonByProduct.exportSource().path))
        items.append(ComparisionProductModel::fromJson(row));
    QVERIFY2(!items.isEmpty(), "the stand-in sold items this month");

    QCoro::waitFor(screen->exportComparisonByProduct(excel));
    const QString file = fileOf(documents(), QStringLiteral("Comparison Product Report"), excel);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    const QStringList captions = ComparisonProductReportScreen::headers(QStringLiteral("Month Wise"));
    if (!excel) {
        const QString text = pdfText(file);
        for (const QString &caption : captions)
            QVERIFY2(text.contains(caption), qPrintable(caption));
        // The total is the count of the unpaged rows, so a file holding a single page of a longer
        // list would fail here.
        QVERIFY2(text.contains("Total Items: " + QString::number(items.size())), qPrintable(text));
        for (const ComparisionProductModel &item : items)
            QVERIFY2(text.contains(item.itemName), qPrintable(item.itemName));
        // Whole numbers: no decimals on the quantities.
        QCOMPARE(ComparisonProductReportScreen::pdfRow(items.first()),
                 (QStringList{items.first().itemName, QString::number(items.first().previousQuantity),
                              QString::number(items.first().currentQuantity)}));
        return;
    }
    const std::optional<QStringList> read = reporttest::readSheet(file);
    if (!read)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QStringList rows = *read;
    // Unlike the amount comparison, the sheet's name is not made from the file's title.
    QCOMPARE(rows.takeFirst(), QStringLiteral("comparison_prod_sheet"));
    QCOMPARE(rows.takeFirst(),
             QStringList({"str:" + captions.at(0), "str:" + captions.at(1), "str:" + captions.at(2)}).join('|'));
    QCOMPARE(rows.size(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        const QStringList cells = rows.at(i).split('|');
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0), "str:" + items.at(i).itemName);
        for (int cell : {1, 2}) {
            const QString kind = cells.at(cell).section(':', 0, 0);
            QVERIFY2(kind == QLatin1String("float") || kind == QLatin1String("int"), qPrintable(rows.at(i)));
        }
        // Compared as doubles because a whole quantity may be read back as int or float; "5" and
        // "5.0" both give 5.
        QCOMPARE(cells.at(1).section(':', 1).toDouble(), double(items.at(i).previousQuantity));
        QCOMPARE(cells.at(2).section(':', 1).toDouble(), double(items.at(i).currentQuantity));
    }
}

void TestComparisonScreens::productPageHeldWhenReopened()
{
    // 130 items: three pages of 50.
    ApiClient client{ApiSettings()};
    // The repository uses the client and the reports use the repository, so they are declared in
    // this order and destroyed in reverse.
    reportprovidertest::FakeReportRepository repository(client);
    reportprovidertest::OwnedReports scripted(repository);
    const QString call = QStringLiteral("fetchComparisonByProductReport");
    // The answers are used up in the order queued: page 1 on opening, 3 after the pager's click, 3
    // on opening again, 1 after the chip. Each has 50 rows, its page, 3 pages and 130 items in
    // all.
    for (int page : {1, 3, 3, 1})
        repository.answer(call, reportprovidertest::Answer{50, page, 3, 130});
    const ReportHubEntry *tile = nullptr;
    for (const ReportHubEntry &entry : reportHubEntries())
        if (entry.screen == nav::Id::ComparisonProductReport)
            tile = &entry;
    QVERIFY(tile);
    const auto open = [&] {
        // Does what the hub does for its tile, but with the scripted reports. It runs before the
        // screen is built, so the screen finds the filter ready.
        tile->prepare(scripted);
        auto *screen = new ComparisonProductReportScreen(scripted);
        navigatorKey().pushAndRemoveAll(screen);
        waitFor([&] { return scripted.reports.comparisonByProduct.state().isLoading; });
        return screen;
    };

    ComparisonProductReportScreen *screen = open();
    // A call is logged with its period and page, as in "Today|1". Comparing the whole list also
    // proves that opening asks once and not twice.
    QCOMPARE(repository.callsNamed(call), QStringList{call + " Today|1"});
    QVERIFY(screen->pager());
    QPushButton *three = nullptr;
    for (QPushButton *button : screen->pager()->buttons())
        if (button->text() == QLatin1String("3"))
            three = button;
    QVERIFY(three);
    QTest::mouseClick(three, Qt::LeftButton);
    waitFor([&] { return scripted.reports.comparisonByProduct.state().isLoading; });
    QCOMPARE(scripted.reports.comparisonByProduct.state().currentPage, 3);
    // Pages beyond the last are not asked for.
    scripted.reports.comparisonByProduct.setPage(4);
    // Still two calls, the opening and page 3. A third would have used up the answer meant for the
    // reopened screen.
    QCOMPARE(repository.callsNamed(call).size(), 2);

    // Opened again: page 3 of today, as left; a chip starts at page 1.
    screen = open();
    QCOMPARE(repository.callsNamed(call).last(), call + " Today|3");
    // The first chip is Today, which is already selected: clicking it must still go back to page
    // 1.
    QTest::mouseClick(screen->chipRow()->chips().first(), Qt::LeftButton);
    waitFor([&] { return scripted.reports.comparisonByProduct.state().isLoading; });
    QCOMPARE(repository.callsNamed(call).last(), call + " Today|1");
    // The screens refer to the local scripted reports, so they have to go before those leave
    // scope. A plain widget takes their place, and the pending deletions are carried out at once.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestComparisonScreens::failedLoadShowsItsToast_data()
{
    QTest::addColumn<bool>("product");
    QTest::newRow("week, month or year") << false;
    QTest::newRow("by product") << true;
}

void TestComparisonScreens::failedLoadShowsItsToast()
{
    QFETCH(bool, product);
    if (!product) {
        // The week's lines are loaded; then the month opens without a connection.
        QVERIFY(openTile("comparison_by_week"));
        waitFor([this] { return provider().reports.comparison.state().isLoading; });
        // There must be old lines to show wrongly, or the check for an empty table below would
        // prove nothing.
        QVERIFY(!provider().reports.comparison.state().rows.isEmpty());
        reporttest::cutTheConnection();
        // Older toasts are closed so that the newest one found afterwards comes from the failed
        // load.
        CustomToast::closeAll();
        auto *screen = qobject_cast<ComparisonReportScreen *>(openTile("comparison_by_month"));
        QVERIFY(screen);
        waitFor([this] { return provider().reports.comparison.state().isLoading; });
        QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
        // Not the week's figures under the month's captions.
        QCOMPARE(screen->table()->shownRowCount(), 0);
        QVERIFY(screen->stateBuilder()->isErrorShown());
        return;
    }
    auto *screen = reporttest::openFromHub<ComparisonProductReportScreen>(nav::Id::ComparisonProductReport);
    QVERIFY(screen);
    const auto loading = [this] { return provider().reports.comparisonByProduct.state().isLoading; };
    waitFor(loading);
    QTest::mouseClick(screen->chipRow()->chips().at(2), Qt::LeftButton);   // Month Wise
    waitFor(loading);
    const int shown = screen->table()->shownRowCount();
    // With no rows to begin with, "kept" and "cleared" would look the same.
    QVERIFY(shown > 0);
    reporttest::cutTheConnection();
    CustomToast::closeAll();
    // Asks for the same page of the same period again, so the rows still fit their captions. That
    // is why they may stay here, while the change from week to month above had to clear them.
    provider().reports.comparisonByProduct.setPage(1);
    waitFor(loading);
    QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    // A lost connection keeps the rows, but the screen shows the failure.
    QCOMPARE(screen->table()->shownRowCount(), shown);
    QVERIFY(screen->stateBuilder()->isErrorShown());
}

void TestComparisonScreens::emptyReplyShowsNoData()
{
    // The stand-in always sends its lines, zeros at worst: a scripted empty reply.
    ApiClient client{ApiSettings()};
    reportprovidertest::FakeReportRepository repository(client);
    reportprovidertest::OwnedReports scripted(repository);
    repository.answer(QStringLiteral("fetchComparisonReport"), reportprovidertest::Answer{0});
    // No tile is clicked here, so the type is set by hand, before the screen is built and loads
    // with it.
    scripted.filter.setComparisonType(QStringLiteral("Month"));
    auto *screen = new ComparisonReportScreen(scripted);
    navigatorKey().push(screen);
    waitFor([&] { return scripted.reports.comparison.state().isLoading; });
    // One call, with the type as its argument, so the empty state below comes from the scripted
    // reply.
    QCOMPARE(repository.callsNamed(QStringLiteral("fetchComparisonReport")),
             QStringList{QStringLiteral("fetchComparisonReport Month")});
    QVERIFY(screen->stateBuilder()->isEmptyShown());
    QCOMPARE(screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_data_available"));
    // The two texts have to differ, or the check above could not tell this screen's message from
    // the one about orders.
    QVERIFY(l10n::tr("no_data_available") != l10n::tr("no_order_available"));
    // Nothing to export: the service says so, no file.
    CustomToast::closeAll();
    QCoro::waitFor(screen->exportComparison(false));
    QVERIFY(!newestToast().isEmpty());
    // Looks for files of whatever name, so an empty export under another title would be caught
    // too.
    QVERIFY(QDir(documents()).entryList(QDir::Files).isEmpty());
    // The screen has to be gone before the scripted reports it refers to are destroyed at the end
    // of this function.
    navigatorKey().pushAndRemoveAll(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestComparisonScreens::screenshots()
{
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    // One width for the table and one for the cards, so both layouts are pictured.
    for (int width : {1280, 400}) {
        m_reports.window.resize(width, 800);
        QCoreApplication::processEvents();
        QWidget *month = openTile("comparison_by_month");
        QVERIFY(month);
        waitFor([this] { return provider().reports.comparison.state().isLoading; });
        // A short wait with events running, so that the loaded rows are laid out and painted
        // before the picture is taken.
        QTest::qWait(50);
        shoot(month, QStringLiteral("comparison-month-%1").arg(width));

        auto *product = reporttest::openFromHub<ComparisonProductReportScreen>(nav::Id::ComparisonProductReport);
        QVERIFY(product);
        waitFor([this] { return provider().reports.comparisonByProduct.state().isLoading; });
        QTest::mouseClick(product->chipRow()->chips().at(1), Qt::LeftButton);   // This Week
        waitFor([this] { return provider().reports.comparisonByProduct.state().isLoading; });
        QTest::qWait(50);
        shoot(product, QStringLiteral("comparison-product-%1").arg(width));
        // Qt Test calls this after the whole function, not between the two widths, so it is called
        // here to begin the next width afresh. It therefore runs once more after the last width
        // and must bear that.
        cleanup();
    }
}

// Supplies main() with an application for widgets. The class is declared in a .cpp file, so its
// moc output has to be included at the end, after the class is complete.
QTEST_MAIN(TestComparisonScreens)
#include "tst_comparison_screens.moc"
