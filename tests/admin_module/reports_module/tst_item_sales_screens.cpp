// The item, variant, category, top-selling and ingredient reports against
// the back end's stand-in on 127.0.0.1: the hub's tiles open them on today,
// each of their periods loads its rows, the date column comes and goes with
// the period, weighed items count by weight, the variants group their sizes
// under the item, the search narrows the loaded page, the exports hold the
// whole period (read back with Qt PDF and python3-openpyxl), and a lost
// connection shows its toast.
#include "admin_module/reports_module/controller/report_holders.h"
#include "admin_module/reports_module/view/hub/reports_screen.h"
#include "admin_module/reports_module/view/screens/sales_by_item_report_screens.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/filter_button_widget.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "admin_module/reports_module/view/widgets/report_state_builder.h"
#include "core/di/service_registry.h"
#include "core/network/api_client.h"
#include "core/utils/app_clock.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "report_screen_fixture.h"
#include "shared/controls/custom_pagination.h"
#include "shared/controls/custom_search_field.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/screenshot.h"

#include <QAction>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <functional>

using namespace reports;

namespace {

using json = nlohmann::ordered_json;
using reporttest::fetchJson;
using reporttest::newestToast;
using reporttest::pdfText;
using reporttest::shoot;

// How an export names "This Week": Monday to today.
QString thisWeek()
{
    // QDate numbers Monday 1 and Sunday 7. On a Wednesday (3) the start is two days back; on a
    // Monday the offset is 0 and the range is that single day.
    const QDate today = appclock::today();
    return reporttest::rangeCaption(today.addDays(1 - today.dayOfWeek()), today);
}

// What a test needs of one report, free of its row type.
struct Report {
    // Both pointers are borrowed. A null screen marks a widget that reportOf did not recognise;
    // the closures below are empty then, so a test must check the screen before it calls one of
    // them.
    SalesReportScreen *screen = nullptr;
    ReportDataTable *table = nullptr;
    // The rows of the loaded page as the holder has them. The table may show fewer (a search) or
    // differently grouped lines (the variants).
    std::function<int()> rows;
    std::function<int()> records;
    std::function<bool()> loading;
    // The path is asked for at each call, so it follows the period the filter holds at that
    // moment.
    std::function<QString()> exportUrl;
    // The names of the loaded rows, in the provider's order.
    std::function<QStringList()> names;
    std::function<void(int)> setPage;
    std::function<QStringList()> headers;
    // The whole period's rows as the stand-in sends them: their count, their
    // names and the sum of their amounts.
    std::function<void(const json &, int *, QStringList *, double *)> read;
    // The spreadsheet's lines of the rows the stand-in sends.
    std::function<int(const json &)> exportedLines;
};

// Binds the typed screen and holder into closures, so that one test body serves five row types.
// The closures keep a reference to the holder and the bare screen pointer; a Report must not be
// used after either is gone. Only `name` is copied, because it is a parameter that ends with this
// call.
template<typename Row>
void describe(Report &report, SalesByReportScreen<Row> *screen, PagedReport<Row> &holder,
              std::function<QString(const Row &)> name)
{
    report.screen = screen;
    report.table = screen->table();
    report.rows = [&holder] { return int(holder.state().rows.size()); };
    report.records = [&holder] { return holder.state().totalRecords; };
    report.loading = [&holder] { return holder.state().isLoading; };
    report.exportUrl = [&holder] { return holder.exportSource().path; };
    report.names = [&holder, name] {
        QStringList names;
        for (const Row &row : holder.state().rows)
            names.append(name(row));
        return names;
    };
    report.setPage = [&holder](int page) { holder.setPage(page); };
    report.headers = [screen] { return screen->exportHeaders(); };
    // Parses the rows with the same fromJson the model offers. The count is overwritten, but the
    // names are appended and the amounts added up, so the caller passes an empty list and a sum of
    // 0.
    report.read = [name](const json &data, int *count, QStringList *names, double *sum) {
        QList<Row> rows;
        for (const json &row : data)
            rows.append(Row::fromJson(row));
        *count = int(rows.size());
        for (const Row &row : rows) {
            names->append(name(row));
            *sum += row.totalAmount;
        }
    };
    // Asks the screen's own excelRows instead of counting the records, because grouping gives
    // another number of lines: an item with two sizes is two records but three lines.
    report.exportedLines = [screen](const json &data) {
        QList<Row> rows;
        for (const json &row : data)
            rows.append(Row::fromJson(row));
        return int(screen->excelRows(rows).size());
    };
}

// Finds the report's type by casting the widget, and pairs each screen with the holder that feeds
// it. The row type is spelled out at each call because a lambda cannot be deduced as a
// std::function; with the type given, it converts.
Report reportOf(QWidget *widget, const ReportHolders &provider)
{
    // An unknown widget falls through the whole chain and leaves this default value, with its null
    // screen, as the answer.
    Report report;
    if (auto *items = dynamic_cast<SalesByItemReportScreen *>(widget))
        describe<SalesByItemModel>(report, items, provider.reports.salesByItems,
                                   [](const SalesByItemModel &row) { return row.itemName; });
    else if (auto *variants = dynamic_cast<SalesByVariantReportScreen *>(widget))
        describe<SalesByVariantModel>(report, variants, provider.reports.salesByVariants,
                                      [](const SalesByVariantModel &row) { return row.itemName; });
    else if (auto *categories = dynamic_cast<SalesByCategoryReportScreen *>(widget))
        describe<SalesByCategoryModel>(report, categories, provider.reports.salesByCategory,
                                       [](const SalesByCategoryModel &row) { return row.cateName; });
    else if (auto *top = dynamic_cast<SalesByTopSellingReportScreen *>(widget))
        describe<SalesByTopSellingModel>(report, top, provider.reports.salesByTopSelling,
                                         [](const SalesByTopSellingModel &row) { return row.itemName; });
    else if (auto *ingredients = dynamic_cast<SalesByIngredientsReportScreen *>(widget))
        describe<SalesByIngredientsModel>(report, ingredients, provider.reports.salesByIngredients,
                                          [](const SalesByIngredientsModel &row) { return row.itemName; });
    return report;
}

// The column of a report's names in its table.
int nameColumn(nav::Id id)
{
    // The category and top-selling tables keep the date in column 0. It is hidden in some periods
    // but never taken out of the model, so the names stay in column 1 whether or not the date is
    // seen.
    return id == nav::Id::SalesByCategoryReport || id == nav::Id::SalesByTopSellingReport ? 1 : 0;
}

QStringList periodLabels(const QStringList &periods)
{
    // Looks the labels up the same way as chip() does, so the tests name periods by their keys and
    // never by the text on the buttons.
    QStringList labels;
    for (const QString &period : periods)
        labels.append(ReportFilterItem::forPeriod(period).label);
    return labels;
}

// The order counts: the list is compared with the chips from left to right.
const QStringList kDayWisePeriods{"Today", "This Week", "Day Wise", "Month Wise", "Year Wise"};

// The letters and digits of a text, without what stands between them.
QString lettersOf(const QString &text)
{
    // "Ice Tea 2" becomes "IceTea2". With both sides reduced like this, line breaks inside an
    // extracted name no longer hide it.
    QString letters;
    for (QChar c : text)
        if (c.isLetterOrNumber())
            letters.append(c);
    return letters;
}

// The first dark pixel of a line of an image, from the left; -1 for none.
int firstInk(const QImage &image, int y, int from, int to)
{
    // `to` is not looked at itself. Dark means a grey value below 128 of 255, so a light row shade
    // is passed over and the dark core of a letter is found.
    for (int x = from; x < to; ++x)
        if (qGray(image.pixel(x, y)) < 128)
            return x;
    return -1;
}

}   // namespace

// QTest::addColumn and QFETCH carry the id through the meta-type system, which needs this
// declaration. It has to stand outside any namespace and before the first use below.
Q_DECLARE_METATYPE(nav::Id)

class TestItemSalesScreens : public reporttest::StandInReportsTest {
    Q_OBJECT

private slots:

    // Qt Test pairs the slots by name: it calls the one ending in _data first, then runs the test
    // once for each row that was added.
    void hubTileOpensTheReport_data();
    void hubTileOpensTheReport();
    void periodLoadsItsRows_data();
    void periodLoadsItsRows();
    void quantityCells_data();
    void quantityCells();
    void variantsGroupTheirSizes();
    void searchNarrowsTheLoadedPage_data();
    void searchNarrowsTheLoadedPage();
    void exportHoldsTheWholePeriod_data();
    void exportHoldsTheWholePeriod();
    void lostConnectionShowsItsToast_data();
    void lostConnectionShowsItsToast();
    void screenshots();

private:
    Report open(nav::Id id);
    // Hands over the closure, not its present value, so that the wait can ask again until the load
    // has ended.
    void waitFor(const Report &report) const { reporttest::waitForLoad(report.loading); }
    FilterButtonWidget *chip(const Report &report, const QString &period) const
    {
        return reporttest::chip(report.screen, ReportFilterItem::forPeriod(period).label);
    }
    // Chooses `period` as a user would, with a day, month or year that has orders.
    void choosePeriod(const Report &report, const QString &period);
    // Call this after the period is chosen: the path comes from the filter as it stands now, and
    // the rows come back without paging.
    json unpaged(const Report &report) const { return reporttest::unpagedRows(m_reports.port, report.exportUrl()); }
};

// The screen is asked for as a plain QWidget because reportOf works out the real type itself.
Report TestItemSalesScreens::open(nav::Id id)
{
    return reporttest::openReport<QWidget>(id, reportOf);
}

// A failed check returns from this helper only, not from the test that called it. A caller that
// must not go on asks QTest::currentTestFailed() afterwards.
void TestItemSalesScreens::choosePeriod(const Report &report, const QString &period)
{
    FilterButtonWidget *button = chip(report, period);
    QVERIFY2(button, qPrintable(period));
    QTest::mouseClick(button, Qt::LeftButton);
    // These two periods need no further choice, so the click itself starts the load. The loading
    // flag must be up as soon as the click returns; waiting first would miss a click that loaded
    // nothing.
    if (period == QLatin1String("Today") || period == QLatin1String("This Week")) {
        QVERIFY(report.loading());
        waitFor(report);
        return;
    }
    // Nothing loads before get data; the reset emptied the table.
    QVERIFY(!report.loading());
    QCOMPARE(report.rows(), 0);
    QVERIFY(report.screen->stateBuilder()->isEmptyShown());
    QCOMPARE(report.screen->stateBuilder()->emptyLabel()->text(), l10n::tr("no_order_available"));
    const QDate today = appclock::today();
    // The remaining periods need a date before they can load. The values go straight into the
    // shared filter, which stands in for working the date pickers.
    if (period == QLatin1String("Day Wise")) {
        provider().filter.setSelectedDate(today.addDays(-1));
    } else if (period == QLatin1String("Month Wise")) {
        // The whole date is passed on because the year can change with the month: from January,
        // last month is December of the year before.
        const QDate lastMonth = today.addMonths(-1);
        reporttest::chooseMonth(provider(), lastMonth);
    } else if (period == QLatin1String("Custom")) {
        // Both ends count, which makes 39 days. No month is that long, so the range crosses a
        // month's end on whatever day the test runs.
        provider().filter.setStartDate(today.addDays(-40));
        provider().filter.setEndDate(today.addDays(-2));
    }   // Year Wise: this year, which holds the stand-in's last months
    // Only this click may start the load, and the flag is checked before the event loop runs
    // again, as for the periods above.
    QTest::mouseClick(report.screen->filterBar()->panel()->getDataButton(), Qt::LeftButton);
    QVERIFY(report.loading());
    waitFor(report);
}

// An empty search hint means that the report has no search field at all.
void TestItemSalesScreens::hubTileOpensTheReport_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("periods");
    QTest::addColumn<QString>("searchHint");
    QTest::newRow("items") << nav::Id::SalesByItemReport << "sales_by_items" << kDayWisePeriods << "search_items";
    // The same five periods as the shared list but in another order, so the row spells them out.
    QTest::newRow("variants") << nav::Id::SalesByVariantReport << "sales_by_variants"
                              << QStringList{"Today", "This Week", "Month Wise", "Year Wise", "Day Wise"} << "";
    QTest::newRow("categories") << nav::Id::SalesByCategoryReport << "sales_by_category" << kDayWisePeriods
                                << "search_category";
    QTest::newRow("top selling") << nav::Id::SalesByTopSellingReport << "sales_by_top_selling" << kDayWisePeriods << "";
    // The ingredients offer a free date range in place of a single day.
    QTest::newRow("ingredients") << nav::Id::SalesByIngredientsReport << "sales_by_ingredients"
                                 << QStringList{"Today", "This Week", "Month Wise", "Year Wise", "Custom"} << "";
}

// All the reports share one filter. The test dirties it before opening a screen, so it passes only
// if opening resets the period and the search of that report.
void TestItemSalesScreens::hubTileOpensTheReport()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, title);
    QFETCH(QStringList, periods);
    QFETCH(QString, searchHint);
    // What an earlier report left: another period and searches.
    provider().filter.prepareFilterChange(QStringLiteral("Month Wise"));
    provider().filter.setSearchQueryForSalesByItems(QStringLiteral("stale"));
    provider().filter.setSearchQueryForSalesByCategory(QStringLiteral("stale"));
    const Report report = open(id);
    // If no screen opened, the newest toast is the best hint at the reason, so it becomes the
    // failure message.
    QVERIFY2(report.screen, qPrintable(newestToast()));

    // findChildren also returns hidden labels, so a label counts only if it is visible as well.
    bool titled = false;
    for (const QLabel *label : report.screen->findChildren<QLabel *>())
        titled = titled || (label->isVisible() && label->text() == l10n::tr(title));
    QVERIFY(titled);
    QStringList chips;
    for (FilterButtonWidget *button : report.screen->filterBar()->chipRow()->chips())
        chips.append(button->text());
    QCOMPARE(chips, periodLabels(periods));
    QCOMPARE(provider().filter.reportPeriod(), QStringLiteral("Today"));
    QVERIFY(chip(report, QStringLiteral("Today"))->isSelected());

    // Today's rows as the stand-in has them, in its order: the screen sorts nothing.
    const json today = unpaged(report);
    // Without this check an empty day would let the comparisons below pass with 0 rows on both
    // sides.
    QVERIFY2(!today.empty(), "the stand-in has sales today");
    // A page holds 50 rows at most: 73 sales today load 50, 12 load 12.
    QCOMPARE(report.rows(), std::min(int(today.size()), 50));
    // The variants are left out because their table shows grouped lines, which match the loaded
    // rows neither in number nor in order.
    if (id != nav::Id::SalesByVariantReport) {
        QStringList shown;
        for (int row = 0; row < report.table->shownRowCount(); ++row)
            shown.append(report.table->cellText(row, nameColumn(id)));
        QCOMPARE(shown, report.names());
    }
    QVERIFY(report.screen->stateBuilder()->isContentShown());
    QVERIFY(report.screen->pager());

    // The amount's caption carries the shop currency; no caption is a bare key.
    QAbstractItemModel *model = report.table->model();
    // The amount is the last column in every one of these tables and exports, so it is found from
    // the end. That holds with or without a date column in front.
    QCOMPARE(model->headerData(model->columnCount() - 1, Qt::Horizontal).toString(),
             l10n::tr("total_amount") + QStringLiteral(" ($)"));
    QCOMPARE(report.headers().last(), l10n::tr("total_amount") + QStringLiteral(" ($)"));
    QVERIFY2(l10n::missingKeys().isEmpty(), qPrintable(l10n::missingKeys().join(',')));

    // The search opens empty, whatever was typed before.
    QCOMPARE(bool(report.screen->searchField()), !searchHint.isEmpty());
    if (!searchHint.isEmpty()) {
        QCOMPARE(report.screen->searchField()->placeholderText(), l10n::tr(searchHint));
        QVERIFY(report.screen->searchField()->text().isEmpty());
        QVERIFY(report.screen->searchField()->isVisible());
        // Each of these two lines is an "if": the query must be empty when its own report was
        // opened. For the other report the second half is true and the query may hold anything.
        QVERIFY(provider().filter.searchQueryForSalesByItems().isEmpty() || id != nav::Id::SalesByItemReport);
        QVERIFY(provider().filter.searchQueryForSalesByCategory().isEmpty() || id != nav::Id::SalesByCategoryReport);
    }
}

// Crosses the five reports with their periods. Today is left out because opening a report already
// loads it.
void TestItemSalesScreens::periodLoadsItsRows_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("period");
    QTest::addColumn<bool>("dateColumn");
    const std::pair<nav::Id, const char *> reports[] = {
        {nav::Id::SalesByItemReport, "items"},
        {nav::Id::SalesByVariantReport, "variants"},
        {nav::Id::SalesByCategoryReport, "categories"},
        {nav::Id::SalesByTopSellingReport, "top selling"},
        {nav::Id::SalesByIngredientsReport, "ingredients"},
    };
    for (const auto &[id, name] : reports) {
        // Only these two tables have a date column at all.
        const bool dated = id == nav::Id::SalesByCategoryReport || id == nav::Id::SalesByTopSellingReport;
        const QStringList periods = id == nav::Id::SalesByIngredientsReport
                                        ? QStringList{"This Week", "Month Wise", "Year Wise", "Custom"}
                                        : QStringList{"This Week", "Day Wise", "Month Wise", "Year Wise"};
        for (const QString &period : periods) {
            // Categories with Day Wise give true and with Year Wise false. Items give false for
            // each period, since they have no date to show.
            const bool shown = dated && period != QLatin1String("This Week") && period != QLatin1String("Year Wise");
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), period)))
                << id << period << shown;
        }
    }
}

void TestItemSalesScreens::periodLoadsItsRows()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, period);
    QFETCH(bool, dateColumn);
    const Report report = open(id);
    QVERIFY(report.screen);
    choosePeriod(report, period);
    // choosePeriod may have stopped half way; going on would compare rows that were never loaded
    // and bury the first failure.
    if (QTest::currentTestFailed())
        return;

    QVERIFY(chip(report, period)->isSelected());
    QVERIFY2(report.rows() > 0, "the stand-in has sales in the period");
    // Year Wise has no unpaged route to compare with.
    if (period != QLatin1String("Year Wise"))
        QCOMPARE(report.rows(), std::min(int(unpaged(report).size()), 50));
    // The loaded page is a part of the period, so the total can equal its rows but never be less.
    QVERIFY(report.records() >= report.rows());
    QVERIFY(report.screen->stateBuilder()->isContentShown());
    QVERIFY(report.screen->pager());

    // The date column, on screen and in the export, only where the period has days.
    const bool dated = id == nav::Id::SalesByCategoryReport || id == nav::Id::SalesByTopSellingReport;
    // The table hides column 0 instead of removing it, while the export below leaves it out.
    if (dated)
        QCOMPARE(!report.table->isColumnHidden(0), dateColumn);
    // For the undated reports dateColumn is false, so this also checks that their exports do not
    // begin with a date.
    QCOMPARE(report.headers().first() == l10n::tr("date"), dateColumn);
    // The model counts a hidden date column and the export does not: four columns in the model
    // with the date hidden make three captions.
    QCOMPARE(report.headers().size(), report.table->model()->columnCount() - (dated && !dateColumn ? 1 : 0));
}

void TestItemSalesScreens::quantityCells_data()
{
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("quantity");
    // The spreadsheet's quantity: a text, a whole number or a real number.
    QTest::addColumn<int>("cellType");
    // The count of 1 is there to be ignored: once a row has a weight, the quantity is "2.50 kg",
    // with two decimals and the unit, and goes to the spreadsheet as text.
    const auto weighed = QByteArray(R"({"item_name":"Rice","total_quantity":1,"total_amount":12.5,)"
                                    R"("weight":2.5,"unit":"kg","trans_date":"2026-03-01T10:00:00"})");
    // A weight of 0 means the item is sold by the piece, so the count of 3 is shown and stays a
    // whole number.
    const auto counted = QByteArray(R"({"item_name":"Tea","total_quantity":3,"total_amount":4.5,)"
                                    R"("weight":0,"unit":"","trans_date":"2026-03-01T10:00:00"})");
    QTest::newRow("weighed item") << nav::Id::SalesByItemReport << weighed << "2.50 kg" << int(QMetaType::QString);
    QTest::newRow("counted item") << nav::Id::SalesByItemReport << counted << "3" << int(QMetaType::Int);
    QTest::newRow("weighed top seller") << nav::Id::SalesByTopSellingReport << weighed << "2.50 kg"
                                        << int(QMetaType::QString);
    QTest::newRow("counted top seller") << nav::Id::SalesByTopSellingReport << counted << "3" << int(QMetaType::Int);
    // The two ingredient rows differ in more than the quantity. This one sends its amount as a
    // text under total_amount, the next as a number under total_price, and both must be read.
    QTest::newRow("ingredient in halves")
        << nav::Id::SalesByIngredientsReport
        << QByteArray(R"({"item_name":"Cheese","total_quantity":2.5,"total_amount":"5"})") << "2.5"
        << int(QMetaType::Double);
    // An ingredient's quantity is a real number even when whole: 3 shows as "3.0" and its cell is
    // a double.
    QTest::newRow("whole ingredient") << nav::Id::SalesByIngredientsReport
                                      << QByteArray(R"({"item_name":"Cheese","total_quantity":3,"total_price":6})")
                                      << "3.0" << int(QMetaType::Double);
}

void TestItemSalesScreens::quantityCells()
{
    QFETCH(nav::Id, id);
    QFETCH(QByteArray, row);
    QFETCH(QString, quantity);
    QFETCH(int, cellType);
    const Report report = open(id);
    QVERIFY(report.screen);
    const json sent = json::parse(row.toStdString());
    QStringList pdf;
    QVariantList excel;
    // Generic because each screen takes its own row type. It fills the table, and runs the same
    // single record through both exports; first() is then that record's line.
    const auto check = [&](auto *screen, const auto &record) {
        screen->table()->setRows({record});
        pdf = screen->pdfRows({record}).first();
        excel = screen->excelRows({record}).first();
    };
    if (auto *items = dynamic_cast<SalesByItemReportScreen *>(report.screen))
        check(items, SalesByItemModel::fromJson(sent));
    else if (auto *top = dynamic_cast<SalesByTopSellingReportScreen *>(report.screen))
        check(top, SalesByTopSellingModel::fromJson(sent));
    else if (auto *ingredients = dynamic_cast<SalesByIngredientsReportScreen *>(report.screen))
        check(ingredients, SalesByIngredientsModel::fromJson(sent));
    // The quantity follows the name, and the amount follows the quantity.
    const int column = nameColumn(id) + 1;
    QCOMPARE(report.table->cellText(0, column), quantity);
    // Today's period shows the date: the PDF cells follow the table's.
    QCOMPARE(pdf.size(), report.headers().size());
    // Counted from the end, so a date in front does not shift it.
    QCOMPARE(pdf.at(pdf.size() - 2), quantity);
    QCOMPARE(excel.at(excel.size() - 2).typeId(), cellType);
    // The amount: the shop's decimals in the PDF, a number in the spreadsheet.
    QCOMPARE(excel.last().metaType(), QMetaType::fromType<reports::ExportAmount>());
    const double amount = excel.last().value<reports::ExportAmount>().value;
    // An amount that was not read would be 0 and be formatted alike in all three places, so the
    // comparisons below could not notice it.
    QVERIFY(amount > 0);
    QCOMPARE(pdf.last(), AppUtils::formatPrice(amount));
    QCOMPARE(report.table->cellText(0, column + 1), AppUtils::formatPrice(amount));
}

void TestItemSalesScreens::variantsGroupTheirSizes()
{
    // Goes through fromJson so that the rows take the path of a server's answer. The weight is
    // sent as a text here, empty for pieces.
    const auto size = [](int id, const char *item, std::optional<const char *> itemSize, int quantity, double amount,
                         const char *unit = "", const char *weight = "") {
        json row{{"item_id", id},          {"item_name", item}, {"total_quantity", quantity},
                 {"total_amount", amount}, {"unit", unit},      {"weight", weight}};
        // An item without a size sends the key with a null value; it does not leave the key out.
        row["item_size"] = itemSize ? json(*itemSize) : json();
        return SalesByVariantModel::fromJson(row);
    };
    const QList<SalesByVariantModel> rows{
        size(1, "Pizza", "Small", 2, 10),
        size(2, "Cola", std::nullopt, 0, 0),
        size(1, "Pizza", std::nullopt, 5, 50),   // sold without a size as well: not shown
        size(3, "Soup", std::nullopt, 4, 12),
        size(1, "Pizza", "Large", 1, 9.5),
        size(4, "Cheese", "Block", 1, 7, "kg", "1.5"),
        size(3, "Soup", std::nullopt, 9, 99),   // a further row of an item without sizes: not shown
        size(5, "Soup", "Bowl", 1, 3),          // another item of the same name
    };
    // Groups form by item id, in the order the ids first appear. Pizza's rows 0, 2 and 4 become
    // one item line with Small and Large; Cola is a line alone; Soup (3) keeps its first row only;
    // Cheese brings Block; Soup (5) starts its own group with Bowl. Eight rows make nine lines.
    const QList<VariantTableRow> lines = buildGroupedRows(rows);
    QStringList labels;
    // The mark tells a size's line from an item's, so a label at the wrong level fails the
    // comparison.
    for (const VariantTableRow &line : lines)
        labels.append(line.label + (line.child ? QStringLiteral(" <") : QString()));
    QCOMPARE(labels,
             (QStringList{"Pizza", "Small <", "Large <", "Cola", "Soup", "Cheese", "Block <", "Soup", "Bowl <"}));

    const Report report = open(nav::Id::SalesByVariantReport);
    auto *screen = dynamic_cast<SalesByVariantReportScreen *>(report.screen);
    QVERIFY(screen);
    screen->table()->setRows(lines);
    // An item with sizes leaves its figures to them, and Cola's zero count and amount show as
    // empty, not as 0. Soup has no sizes and carries its figures itself. The last group is not
    // compared here; its labels were checked above.
    const QList<QStringList> cells{{"Pizza", "", ""},
                                   {"Small", "2", AppUtils::formatPrice(10)},
                                   {"Large", "1", AppUtils::formatPrice(9.5)},
                                   {"Cola", "", ""},
                                   {"Soup", "4", AppUtils::formatPrice(12)},
                                   {"Cheese", "", ""},
                                   {"Block", "1.5 kg", AppUtils::formatPrice(7)}};
    for (int row = 0; row < cells.size(); ++row)
        for (int column = 0; column < 3; ++column)
            QCOMPARE(screen->table()->cellText(row, column), cells.at(row).at(column));
    // Items bold, sizes not.
    QAbstractItemModel *model = screen->table()->model();
    QVERIFY(model->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->index(1, 0).data(Qt::FontRole).value<QFont>().bold());

    // The spreadsheet keeps the empty figures empty and the amounts numbers;
    // the PDF's count is of the rows the server sent.
    const QList<QVariantList> excel = screen->excelRows(rows);
    // The spreadsheet has the table's lines, nine here, not the eight records.
    QCOMPARE(excel.size(), lines.size());
    QCOMPARE(excel.at(0), (QVariantList{"Pizza", "", ""}));
    QCOMPARE(excel.at(1).at(2).metaType(), QMetaType::fromType<reports::ExportAmount>());
    QCOMPARE(excel.at(1).at(2).value<reports::ExportAmount>().value, 10.0);
    QCOMPARE(screen->pdfRows(rows).at(6), (QStringList{"Block", "1.5 kg", AppUtils::formatPrice(7)}));
    // Every record counts here, also the ones the table leaves out: 10 + 0 + 50 + 12 + 9.5 + 7 +
    // 99 + 3 = 190.5 over 8 rows. The lines shown would give less.
    QCOMPARE(screen->summaryMetrics(rows),
             (SummaryMetrics{{"Total Items", "8"}, {"Total Amount ($)", AppUtils::formatPrice(190.5)}}));

    // A caption click leaves the sizes under their item.
    QHeaderView *heading = screen->table()->horizontalHeader();
    // Clicks the amount's caption, 10 pixels in from its left edge and at half height. Ordering
    // the lines by amount would tear the sizes from their items.
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                      QPoint(heading->sectionViewportPosition(2) + 10, heading->height() / 2));
    QCOMPARE(screen->table()->cellText(0, 0), QStringLiteral("Pizza"));
    QCOMPARE(screen->table()->cellText(1, 0), QStringLiteral("Small"));

    // Lines 0, 2, 4 shaded; a size's label stands 16 pixels in from its item's.
    QCoreApplication::processEvents();
    const QImage image = screen->table()->viewport()->grab().toImage();
    // The grabbed image is in device pixels but visualRect answers in logical ones. On a screen
    // with ratio 2, a cell that starts at y 40 is found at y 80 of the image.
    const qreal ratio = image.devicePixelRatio();
    // Asks the table anew at each call, so it can be used again after the rows are replaced below.
    const auto at = [&](int row, int column) {
        QRect rect = screen->table()->visualRect(model->index(row, column));
        return QRect(rect.topLeft() * ratio, rect.size() * ratio);
    };
    const QRect amountOfCola = at(3, 2);
    const QRect amountOfSoup = at(4, 2);
    const QColor shaded = image.pixelColor(amountOfSoup.left() + 4, amountOfSoup.center().y());
    const QColor clear = image.pixelColor(amountOfCola.left() + 4, amountOfCola.center().y());
    QCOMPARE(clear, QColor(Qt::white));
    // The shade must be a light tint: red from 231 to 249, distinct from white at 255 and far from
    // ink.
    QVERIFY2(shaded.red() < 250 && shaded.red() > 230, qPrintable(shaded.name()));
    // One label at both levels: the scan meets the same letter in each line, so the distance
    // between the first dark pixels is the indent and not a difference between letters.
    screen->table()->setRows(
        {VariantTableRow{"Tea", std::nullopt, std::nullopt, false}, VariantTableRow{"Tea", "1", 2.0, true}});
    QCoreApplication::processEvents();
    const QImage tea = screen->table()->viewport()->grab().toImage();
    const QRect item = at(0, 0);
    const QRect child = at(1, 0);
    const int itemInk = firstInk(tea, item.center().y(), item.left(), item.right());
    const int childInk = firstInk(tea, child.center().y(), child.left(), child.right());
    // -1 means that no ink was found; two such misses would otherwise give a distance of 0 that
    // says nothing about the indent.
    QVERIFY(itemInk >= 0 && childInk >= 0);
    // Divided by the ratio to come back to logical pixels: 32 device pixels at ratio 2 are 16. Two
    // pixels either way leave room for the item's bold strokes and for rounding.
    QVERIFY2(std::abs((childInk - itemInk) / ratio - 16) <= 2, qPrintable(QString::number(childInk - itemInk)));
}

void TestItemSalesScreens::searchNarrowsTheLoadedPage_data()
{
    // The two screens word the no-match text differently, one fixed and one from the translations.
    // Both go on with the typed text in quotes, which the test adds.
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<QString>("noMatchStart");
    QTest::newRow("items") << nav::Id::SalesByItemReport << "No items found matching '";
    QTest::newRow("categories") << nav::Id::SalesByCategoryReport << l10n::tr("no_items_found_matching") + " '";
}

void TestItemSalesScreens::searchNarrowsTheLoadedPage()
{
    QFETCH(nav::Id, id);
    QFETCH(QString, noMatchStart);
    const Report report = open(id);
    QVERIFY(report.screen);
    choosePeriod(report, QStringLiteral("This Week"));
    // Kept from before the typing, as the reference for both the loaded rows and the expected
    // matches.
    const QStringList names = report.names();
    QVERIFY2(names.size() > 1, "the week has several rows");
    const int records = report.records();

    // Typed in capitals: the search ignores case, and asks the server nothing.
    const QString typed = names.first().left(3).toUpper();
    CustomSearchField *field = report.screen->searchField();
    QTest::keyClicks(field, typed);
    // The holder keeps its full page while the table narrows, so the search can be undone without
    // another request.
    QVERIFY(!report.loading());
    QCOMPARE(report.rows(), int(names.size()));
    QStringList shown;
    for (int row = 0; row < report.table->shownRowCount(); ++row)
        shown.append(report.table->cellText(row, nameColumn(id)));
    // Works the matches out independently from the loaded names, in their order; the table must
    // show just these.
    QStringList expected;
    for (const QString &name : names)
        if (name.toLower().contains(typed.toLower()))
            expected.append(name);
    QCOMPARE(shown, expected);

    // Nothing matches: the no-match text in place of the table, the pager unchanged.
    field->clear();
    // The field is cleared first because key clicks add to the text that is there.
    QTest::keyClicks(field, QStringLiteral("zzq"));
    // Rows are loaded, so the state stays "content" and not "empty"; the no-match text is part of
    // the content.
    QVERIFY(report.screen->stateBuilder()->isContentShown());
    QVERIFY(report.screen->noMatchText()->isVisible());
    QCOMPARE(report.screen->noMatchText()->text(), noMatchStart + QStringLiteral("zzq'"));
    QVERIFY(!report.table->isVisible());
    QVERIFY(report.screen->pager());
    QCOMPARE(report.records(), records);

    // The export holds the whole period, whatever the search.
    const int whole = int(unpaged(report).size());
    // Runs the event loop until the export's coroutine has ended, so the file can be looked for at
    // once. The false here and in exportedFile both mean PDF and must agree.
    QCoro::waitFor(report.screen->exportReport(false));
    const QString file =
        reporttest::exportedFile(m_reports.documents(),
                                 id == nav::Id::SalesByItemReport ? QStringLiteral("Sales_By_Items_Report")
                                                                  : QStringLiteral("Sales_By_Category_Report"),
                                 thisWeek(), false);
    QVERIFY2(QFile::exists(file), qPrintable(newestToast()));
    const QString countLabel =
        id == nav::Id::SalesByItemReport ? QStringLiteral("Total Items: ") : QStringLiteral("Total Categories: ");
    QVERIFY2(pdfText(file).contains(countLabel + QString::number(whole)), qPrintable(pdfText(file).left(200)));

    // Another period keeps the search, and its rows are narrowed as well.
    choosePeriod(report, QStringLiteral("Today"));
    // The rows of the new period are loaded, but the kept search hides them all again; clearing it
    // must bring every one back without a load.
    QCOMPARE(field->text(), QStringLiteral("zzq"));
    QVERIFY(report.rows() > 0);
    QVERIFY(report.screen->noMatchText()->isVisible());
    field->clear();
    QVERIFY(!report.screen->noMatchText()->isVisible());
    QCOMPARE(report.table->shownRowCount(), report.rows());
}

void TestItemSalesScreens::exportHoldsTheWholePeriod_data()
{
    // The title serves twice, in the exported file's name and as a text to find in the PDF. An
    // empty count label means that the report prints no totals.
    QTest::addColumn<nav::Id>("id");
    QTest::addColumn<bool>("excel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("countLabel");
    const struct {
        nav::Id id;
        const char *name;
        const char *title;
        const char *sheet;
        const char *count;
    } reports[] = {
        {nav::Id::SalesByItemReport, "items", "Sales_By_Items_Report", "sales_by_items_sheet", "Total Items"},
        {nav::Id::SalesByVariantReport, "variants", "Sales_By_Variants_Report", "sales_by_variants_sheet",
         "Total Items"},
        {nav::Id::SalesByCategoryReport, "categories", "Sales_By_Category_Report", "sales_by_category_sheet",
         "Total Categories"},
        {nav::Id::SalesByTopSellingReport, "top selling", "Sales By Top Selling Report", "sales_by_top_selling_sheet",
         ""},
        {nav::Id::SalesByIngredientsReport, "ingredients", "Sales_By_Ingredients_Report", "sales_by_ingredients_sheet",
         "Total Ingredients"},
    };
    for (const auto &report : reports) {
        for (bool excel : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(report.name), excel ? QStringLiteral("spreadsheet") : QStringLiteral("PDF"))))
                << report.id << excel << report.title << report.sheet << report.count;
    }
}

void TestItemSalesScreens::exportHoldsTheWholePeriod()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, excel);
    QFETCH(QString, title);
    QFETCH(QString, sheet);
    QFETCH(QString, countLabel);
    const Report report = open(id);
    QVERIFY(report.screen);
    // The week is chosen before the reference rows are fetched below, because their path follows
    // the period.
    choosePeriod(report, QStringLiteral("This Week"));
    const json whole = unpaged(report);
    int count = 0;
    QStringList names;
    double sum = 0;
    // These three values come from the server's rows, not from the loaded page, so an export of
    // only the first 50 rows is caught.
    report.read(whole, &count, &names, &sum);
    QVERIFY2(count > 0, "the week has sales");

    // From the export menu, as a user would.
    QMenu *menu = report.screen->filterBar()->exportButton()->openMenu();
    QVERIFY(menu);
    QAction *entry = nullptr;
    // Entries are found by their text, so renaming one in the menu means changing it here.
    for (QAction *action : menu->actions())
        if (action->text() == (excel ? QStringLiteral("Excel (.xlsx)") : QStringLiteral("PDF (.pdf)")))
            entry = action;
    QVERIFY(entry);
    entry->trigger();
    const QString file = reporttest::exportedFile(m_reports.documents(), title, thisWeek(), excel);
    // Triggering the entry does not wait for the export, so the file is looked for again and again
    // for up to 15 seconds.
    QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(file), qPrintable(newestToast()), 15000);
    // A file exists from the moment it is created, which may be before its last bytes are written.
    // The event loop gets a little longer to finish.
    QTest::qWait(50);

    const QStringList headers = report.headers();
    QVERIFY(headers.first() != l10n::tr("date"));   // the week shows no dates
    if (!excel) {
        const QString text = pdfText(file);
        QVERIFY2(text.contains(title), qPrintable(text.left(300)));
        for (const QString &header : headers)
            QVERIFY2(text.contains(header), qPrintable(header));
        // Qt PDF reads the later pages' cells a letter a line.
        for (const QString &name : {names.first(), names.last()})
            QVERIFY2(lettersOf(text).contains(lettersOf(name)), qPrintable(name));
        if (countLabel.isEmpty()) {
            // "): " would be the end of a "Total Amount ($): " line, so its absence shows that no
            // total was printed.
            QVERIFY2(!text.contains(QStringLiteral("): ")) && !text.contains(QStringLiteral("Total Items")),
                     qPrintable(text.left(300)));
        } else {
            // The count is of the rows the server sent, not of the lines shown.
            QVERIFY2(text.contains(countLabel + ": " + QString::number(count)), qPrintable(text.left(300)));
            // The sum is formatted with the app's own function, so the shop's decimals match on
            // both sides.
            QVERIFY2(text.contains("Total Amount ($): " + AppUtils::formatPrice(sum)), qPrintable(text.left(300)));
        }
        return;
    }
    // Each string is one line: the sheet's name, then the captions, then the rows. Cells are
    // parted by "|" and begin with their Python type, as in "float:12.5". No value means that the
    // sheet could not be read on this machine, and the test is skipped.
    const std::optional<QStringList> read = reporttest::readSheet(file);
    if (!read)
        QSKIP("/usr/bin/python3 with python3-openpyxl is missing (scripts/setup installs them)");
    QStringList lines = *read;
    // Taken off the list, as the captions are next; what remains after both are exactly the data
    // lines, which the count below relies on.
    QCOMPARE(lines.takeFirst(), sheet);
    QStringList captions;
    // Keeps all that follows the first colon, so "str:Quantity" gives "Quantity" and a caption
    // with a colon of its own stays whole.
    for (const QString &cell : lines.takeFirst().split('|'))
        captions.append(cell.section(':', 1));
    QCOMPARE(captions, headers);
    QCOMPARE(lines.size(), report.exportedLines(whole));
    double read_sum = 0;
    for (const QString &line : std::as_const(lines)) {
        const QStringList cells = line.split('|');
        QCOMPARE(cells.size(), headers.size());
        // The amount must be a number to the spreadsheet so that it can be summed there; a
        // formatted text would arrive as "str:".
        const QString amount = cells.last();
        // The variants' item lines carry no figures; every other amount is a number.
        if (id == nav::Id::SalesByVariantReport && (amount == "NoneType:None" || amount == "str:"))
            continue;
        QVERIFY2(amount.startsWith("float:") || amount.startsWith("int:"), qPrintable(line));
        // "float:12.5" adds 12.5. Lines skipped above add nothing.
        read_sum += amount.section(':', 1).toDouble();
        // Reached only by lines with an amount. What type is right depends on the report, so each
        // has its own branch.
        const QString quantity = cells.at(cells.size() - 2);
        if (id == nav::Id::SalesByCategoryReport)
            QVERIFY2(quantity.startsWith("int:"), qPrintable(line));
        else if (id == nav::Id::SalesByVariantReport)   // the sizes' counts as shown
            QVERIFY2(quantity.startsWith("str:"), qPrintable(line));
        else if (id == nav::Id::SalesByIngredientsReport)
            QVERIFY2(quantity.startsWith("float:") || quantity.startsWith("int:"), qPrintable(line));
        else if (quantity.startsWith("str:"))   // weighed: "0.75 KG"
            QVERIFY2(quantity.contains(' '), qPrintable(line));
        else
            QVERIFY2(quantity.startsWith("int:"), qPrintable(line));
    }
    // Up to a cent is allowed for rounding in the two sums. For the variants this also needs a
    // week in which no row is left out by the grouping: Pizza's unsized 50 from the grouping test
    // would be in the server's sum but not in the sheet.
    QVERIFY2(std::abs(read_sum - sum) < 0.01, qPrintable(QString::number(read_sum)));
}

void TestItemSalesScreens::lostConnectionShowsItsToast_data()
{
    QTest::addColumn<nav::Id>("id");
    // Whether a failed load clears the rows: the variants and the ingredients drop them, the other
    // three keep the last page.
    QTest::addColumn<bool>("emptied");
    QTest::newRow("items") << nav::Id::SalesByItemReport << false;
    QTest::newRow("variants") << nav::Id::SalesByVariantReport << true;
    QTest::newRow("categories") << nav::Id::SalesByCategoryReport << false;
    QTest::newRow("top selling") << nav::Id::SalesByTopSellingReport << false;
    QTest::newRow("ingredients") << nav::Id::SalesByIngredientsReport << true;
}

void TestItemSalesScreens::lostConnectionShowsItsToast()
{
    QFETCH(nav::Id, id);
    QFETCH(bool, emptied);
    const Report report = open(id);
    QVERIFY(report.screen);
    // Taken while the connection still works, to compare with what is left after the failure.
    const int rows = report.rows();
    QVERIFY(rows > 0);
    // Otherwise a toast from the opening could be taken for the one this test waits for.
    CustomToast::closeAll();

    // Cut only now, since opening the report needs the server. Asking for page 1 again then starts
    // a load that must fail.
    reporttest::cutTheConnection();
    report.setPage(1);
    waitFor(report);
    // The toast may appear a little after the loading flag falls, so it is waited for as well.
    QTRY_COMPARE(newestToast(), l10n::tr("please_check_your_internet_connection"));
    QCOMPARE(report.rows(), emptied ? 0 : rows);
    // The error is shown in all five reports, also in those that keep their rows.
    QVERIFY(report.screen->stateBuilder()->isErrorShown());
}

void TestItemSalesScreens::screenshots()
{
    // Skipped in a normal run; the pictures are for looking at and are compared with nothing.
    if (!testshot::wanted())
        QSKIP("TABLORIX_SCREENSHOT_PREFIX is not set");
    const std::pair<nav::Id, const char *> screens[] = {
        {nav::Id::SalesByItemReport, "sales-by-items"},
        {nav::Id::SalesByVariantReport, "sales-by-variants"},
        {nav::Id::SalesByCategoryReport, "sales-by-category"},
        {nav::Id::SalesByTopSellingReport, "sales-by-top-selling"},
        {nav::Id::SalesByIngredientsReport, "sales-by-ingredients"},
    };
    // One wide and one narrow window, to see the layout at both ends.
    for (int width : {1280, 400}) {
        for (const auto &[id, name] : screens) {
            // Resized before the screen opens, so that it is built and laid out at this width from
            // the start.
            m_reports.window.resize(width, 800);
            QCoreApplication::processEvents();
            const Report report = open(id);
            QVERIFY(report.screen);
            // The categories show their date column by day but not for the week, so the picture
            // includes it.
            choosePeriod(report, id == nav::Id::SalesByCategoryReport ? QStringLiteral("Day Wise")
                                                                      : QStringLiteral("This Week"));
            QTest::qWait(50);
            shoot(report.screen, QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(width));
            if (id == nav::Id::SalesByItemReport) {
                // Done last, because the typed text would also narrow the picture taken above.
                QTest::keyClicks(report.screen->searchField(), QStringLiteral("zzq"));
                QTest::qWait(50);
                shoot(report.screen, QStringLiteral("%1-no-match-%2").arg(QLatin1String(name)).arg(width));
            }
            // Qt Test calls cleanup() once after the whole test, but each pass here opens a new
            // screen. It is called by hand between them, and runs once more at the end, so it must
            // bear being repeated.
            cleanup();
        }
    }
}

// Makes the application object that widgets need and runs the slots. The class with Q_OBJECT sits
// in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestItemSalesScreens)
#include "tst_item_sales_screens.moc"
