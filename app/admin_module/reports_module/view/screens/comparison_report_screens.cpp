/*
 * Builds two reports that set a current period beside the one before it: money amounts for a week,
 * month or year, and item quantities for a period picked with chips. Both screens pass a setup
 * with a load function to ReportScreenFrame, hide its filter bar and, in refreshReport, fill their
 * own widgets from the rows in the shared report state. The comparison type or the period lives in
 * the shared filter, and static lookups turn it into headings, captions and export headers.
 * Captions made of several words come from a proxy model set between each table's rows and its
 * sorter.
 */
#include "admin_module/reports_module/view/screens/comparison_report_screens.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "admin_module/reports_module/view/widgets/report_filter_row.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace reports {

namespace comparison_parts {

using settings::ReportPermission;

// The lookups compare the type with these exactly, case included: "Week" matches, while "week"
// falls through to the default of each lookup.
const QString kWeek = QStringLiteral("Week");
const QString kMonth = QStringLiteral("Month");
const QString kYear = QStringLiteral("Year");
// Plain texts, not translation keys: they are set on the export as they are, while its column
// headers go through l10n::tr.
const QString kProductTitle = QStringLiteral("Comparison Product Report");
const QString kProductSheet = QStringLiteral("comparison_prod_sheet");

// Captions made of several translated words, which no one key holds; an
// empty text leaves the column's own caption.
class ComposedCaptions : public QIdentityProxyModel {
public:
    using Caption = std::function<QString(int section)>;

    ComposedCaptions(Caption caption, QObject *parent) : QIdentityProxyModel(parent), m_caption(std::move(caption)) {}

    // Only the horizontal display text is replaced. Other roles, the vertical header and sections
    // with an empty caption go on to the base class, which asks the source model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString text = m_caption(section);
            if (!text.isEmpty())
                return text;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // The words changed (another period).
    void recaption() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

private:
    // Asked at each header query and not kept as text, so a caption follows the filter as it
    // stands at that moment. A view that has already drawn its header learns of a change only
    // through recaption().
    Caption m_caption;
};

// Between the table's rows and its sorter, so that sorting keeps working.
template<typename Row>
ComposedCaptions *captionTable(ReportTable<Row> *table, ComposedCaptions::Caption caption)
{
    // The table is the parent, so the proxy is deleted with it and callers keep a plain pointer.
    auto *captions = new ComposedCaptions(std::move(caption), table);
    // The sorter's present source has to be read before it is replaced; the other way round the
    // proxy would be given itself as source. Afterwards the chain runs from rows to captions to
    // sorter.
    captions->setSourceModel(table->sorter()->sourceModel());
    table->sorter()->setSourceModel(captions);
    return captions;
}

using orderreport::textColumn;

// Value is deduced from both arguments, so the member's type and the function's parameter must be
// the same. A bare lambda cannot be deduced here, which is why the callers wrap theirs in a
// std::function first.
template<typename Row, typename Value>
RecordColumn<Row> figureColumn(Value Row::*figure, std::function<QString(Value)> shown)
{
    RecordColumn<Row> column;
    column.headerKey = QStringLiteral("previous");   // replaced by the composed caption
    column.text = [figure, shown](const Row &row) { return shown(row.*figure); };
    // Sorting uses the raw figure and not the shown text: as texts "10" would come before "9", as
    // numbers 9 comes before 10.
    column.sortValue = [figure](const Row &row) { return QVariant::fromValue(row.*figure); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// "Previous Week", "Current Month Quantity", ...
QString composed(const char *side, const QString &wordKey, bool quantity = false)
{
    // Any side other than "previous" counts as current. With "previous", "week" and quantity false
    // the key is previous_period, and its {period} token is filled with the translation of "week";
    // with quantity true the key is previous_period_quantity.
    const bool previous = qstrcmp(side, "previous") == 0;
    const QString key =
        quantity ? (previous ? QStringLiteral("previous_period_quantity") : QStringLiteral("current_period_quantity"))
                 : (previous ? QStringLiteral("previous_period") : QStringLiteral("current_period"));
    return l10n::fillTokens(l10n::tr(key), {{"{period}", l10n::tr(wordKey)}});
}

// The export button on a line of its own, at the left.
QWidget *exportLine(ExportReportButton *button, int sideMargin)
{
    // The line starts without a parent, so the caller has to place it in a layout or another
    // widget. The stretch after the button takes up the spare width and so keeps the button at the
    // left.
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(sideMargin, 0, sideMargin, 0);
    button->setParent(line);
    row->addWidget(button);
    row->addStretch(1);
    return line;
}

// Called while the base class is being initialized, before the screen's own members exist, so it
// works from the argument alone. The title key is worked out once, here; a later change of type
// would reach the heading and the captions but not this key.
ReportScreenSetup amountSetup(const ReportHolders &holders)
{
    ReportScreenSetup setup;
    setup.titleKey = ComparisonReportScreen::titleKey(holders.filter.comparisonType());
    // The capture is a copy of the holders, so the load function does not depend on how long the
    // argument lives.
    setup.hooks.load = [holders] { return holders.reports.comparison.fetch(); };
    setup.emptyKey = QStringLiteral("no_data_available");
    // One list, no pages: the pager never shows.
    setup.paging = ReportPaging::listOf(holders.reports.comparison);
    return setup;
}

// The title key names no period, so it stays right when a chip changes the period; the heading
// inside the content tells which one is shown.
ReportScreenSetup productSetup(const ReportHolders &holders)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("comparison_by_product");
    // The page held: the hub does not reset this report.
    setup.hooks.load = [holders] { return holders.reports.comparisonByProduct.fetch(); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = ReportPaging::of(holders.reports.comparisonByProduct);
    return setup;
}

}   // namespace comparison_parts

// ---- week, month or year ----

ComparisonReportScreen::ComparisonReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, comparison_parts::amountSetup(holders), parent)
{
    using namespace comparison_parts;
    setObjectName(QStringLiteral("ComparisonReportScreen"));
    filterBar()->hide();

    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("comparisonHead"));
    auto *headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(12);
    m_heading = new QLabel(head);
    m_heading->setObjectName(QStringLiteral("comparisonHeading"));
    m_heading->setWordWrap(true);
    headColumn->addWidget(m_heading);
    m_export =
        new ExportReportButton([this] { return exportComparison(true); }, [this] { return exportComparison(false); });
    headColumn->addWidget(exportLine(m_export, 0));

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("comparisonContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    RecordColumn<ComparisonModel> label =
        textColumn<ComparisonModel>("data", [](const ComparisonModel &row) { return row.data; });
    std::function<QString(double)> price = [](double amount) { return AppUtils::formatPrice(amount); };
    m_table = new ReportTable<ComparisonModel>(
        {label, figureColumn(&ComparisonModel::previous, price), figureColumn(&ComparisonModel::current, price)}, {},
        content);
    m_table->setObjectName(QStringLiteral("comparisonTable"));
    // Section 0 returns an empty text and so keeps its own "data" caption; sections 1 and 2 take
    // the previous and current entries of tableHeaders. The accessor needs this-> because the
    // constructor's parameter has the same name and hides it.
    m_captions = captionTable(m_table, [this](int section) {
        return section == 0 ? QString() : tableHeaders(this->holders().filter.comparisonType()).value(section);
    });
    column->addWidget(m_table);
    // Grows with its cards; the screen's column does the scrolling.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("comparisonCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    column->addWidget(m_cards);

    setContent(head, content);
    // Needs the heading, the table and the cards, so it comes after all three are made. The direct
    // call sets the first state, and followWindow is given the same step for later changes.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// Only week and month are tested; "Year" and whatever else arrives share the last key.
QString ComparisonReportScreen::titleKey(const QString &type)
{
    if (type == comparison_parts::kWeek)
        return QStringLiteral("comparison_by_week_report");
    if (type == comparison_parts::kMonth)
        return QStringLiteral("comparison_by_month_report");
    return QStringLiteral("comparison_by_year_report");
}

// A type outside the three still gets a key, so the heading is not left without a text.
QString ComparisonReportScreen::headingKey(const QString &type)
{
    if (type == comparison_parts::kWeek)
        return QStringLiteral("comparison_of_current_week_vs_previous_week");
    if (type == comparison_parts::kMonth)
        return QStringLiteral("comparison_of_current_month_vs_previous_month");
    if (type == comparison_parts::kYear)
        return QStringLiteral("comparison_of_current_year_vs_previous_year");
    return QStringLiteral("comparison_by_week_report");
}

// The word key is the part that composed() puts into a caption: "Month" gives "month", which ends
// up in both the previous and the current caption. An unknown type reads as a day.
QString ComparisonReportScreen::periodWordKey(const QString &type)
{
    if (type == comparison_parts::kWeek)
        return QStringLiteral("week");
    if (type == comparison_parts::kMonth)
        return QStringLiteral("month");
    if (type == comparison_parts::kYear)
        return QStringLiteral("year");
    return QStringLiteral("day");
}

// Title, sheet and permission are chosen together, so an export cannot carry the name of one
// period and the right of another. An unknown type gets the general names and an empty permission.
ComparisonReportScreen::ExportFile ComparisonReportScreen::exportFile(const QString &type)
{
    using comparison_parts::ReportPermission;
    if (type == comparison_parts::kWeek)
        return {QStringLiteral("Comparison_Report_Week"), QStringLiteral("Comparison_Report_Week_Sheet"),
                ReportPermission::comparisonByWeek};
    if (type == comparison_parts::kMonth)
        return {QStringLiteral("Comparison_Report_Month"), QStringLiteral("Comparison_Report_Month_Sheet"),
                ReportPermission::comparisonByMonth};
    if (type == comparison_parts::kYear)
        return {QStringLiteral("Comparison_Report_Year"), QStringLiteral("Comparison_Report_Year_Sheet"),
                ReportPermission::comparisonByYear};
    return {QStringLiteral("Comparison_Report"), QStringLiteral("Comparison_Report_Sheet"), std::nullopt};
}

// The order is label, previous, current, the same as the columns built in the constructor and the
// cells of pdfRow and excelRow. A column moved in one place has to be moved in all of them.
QStringList ComparisonReportScreen::tableHeaders(const QString &type)
{
    const QString word = periodWordKey(type);
    return {l10n::tr("data"), comparison_parts::composed("previous", word),
            comparison_parts::composed("current", word)};
}

// Starts from the table's captions, so the two period captions cannot differ between screen and
// file. first() needs a filled list, which tableHeaders guarantees with its three entries.
QStringList ComparisonReportScreen::exportHeaders(const QString &type)
{
    QStringList headers = tableHeaders(type);
    headers.first() = l10n::tr("day");
    return headers;
}

// Amounts go through the same formatPrice as the table and the cards, so the PDF shows them as the
// screen does.
QStringList ComparisonReportScreen::pdfRow(const ComparisonModel &row)
{
    return {row.data, AppUtils::formatPrice(row.previous), AppUtils::formatPrice(row.current)};
}

QVariantList ComparisonReportScreen::excelRow(const ComparisonModel &row)
{
    return {row.data, exportAmount(row.previous), exportAmount(row.current)};
}

QCoro::Task<> ComparisonReportScreen::exportComparison(bool excel)
{
    // The lines shown; an empty list is refused by the export service.
    const QString type = holders().filter.comparisonType();
    // The type is read once, so title, sheet, permission and headers all belong to the same
    // period. The headers function keeps its own copy of it, because the local is gone once this
    // function has returned its task.
    const ExportFile file = exportFile(type);
    ReportTableExport<ComparisonModel> table;
    table.title = file.title;
    table.sheet = file.sheet;
    table.permission = file.permission;
    table.headers = [type] { return exportHeaders(type); };
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    return exportShownRows(this, excel, holders().reports.comparison.state().rows, table);
}

// Uses widgets made in the constructor, so it must not run before that has finished. The cards are
// refilled even while the table is the one showing, which lets fitToWindow switch between them
// without loading anything.
void ComparisonReportScreen::refreshReport()
{
    m_heading->setText(l10n::tr(headingKey(holders().filter.comparisonType())));
    m_table->setRows(holders().reports.comparison.state().rows);
    m_captions->recaption();
    fillCards();
}

// Exactly one of table and cards is left visible, and both hold the same rows. The heading's style
// is applied again each time because its size depends on the window: 18 on phones, 22 otherwise.
void ComparisonReportScreen::fitToWindow()
{
    const bool phone = Responsive::isMobile(this);
    AppTextStyles::semiBold(phone ? 18 : 22, theme::color(theme::kBrandTeal)).applyTo(m_heading);
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
}

void ComparisonReportScreen::fillCards()
{
    // Deleting a layout item does not delete its widget, so both are deleted, the widget first
    // because it is reached through the item. The labels are children of their card and go with
    // it. The loop ends when takeAt finds nothing left and returns null.
    while (QLayoutItem *item = m_cardColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor black = theme::color(theme::kBlack);
    const QColor grey = theme::color(theme::kGrey500);
    const QString word = periodWordKey(holders().filter.comparisonType());
    for (const ComparisonModel &row : holders().reports.comparison.state().rows) {
        auto *card = new QFrame(m_cards);
        card->setObjectName(QStringLiteral("comparisonCard"));
        AppStyle::setLook(card, "role", QStringLiteral("panel"));
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(12, 12, 12, 12);
        lines->setSpacing(8);
        auto *label = new QLabel(row.data, card);
        label->setWordWrap(true);
        AppTextStyles::semiBold(16, black).applyTo(label);
        lines->addWidget(label);
        // Each pair joins the side name composed() expects with its amount, so a row with previous
        // 80 and current 100 gives two lines, 80 above 100.
        for (const auto &[side, amount] : {std::pair{"previous", row.previous}, std::pair{"current", row.current}}) {
            auto *line = new QHBoxLayout;
            auto *caption = new QLabel(comparison_parts::composed(side, word), card);
            AppTextStyles::poppins(grey, 14, QFont::Medium).applyTo(caption);
            auto *shown = new QLabel(AppUtils::formatPrice(amount), card);
            AppTextStyles::semiBold(14, black).applyTo(shown);
            shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The caption alone has a stretch factor, so it takes the spare width and the amount
            // sits at the right edge of the card.
            line->addWidget(caption, 1);
            line->addWidget(shown);
            lines->addLayout(line);
        }
        m_cardColumn->addWidget(card);
    }
}

// ---- by product ----

ComparisonProductReportScreen::ComparisonProductReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, comparison_parts::productSetup(holders), parent)
{
    using namespace comparison_parts;
    setObjectName(QStringLiteral("ComparisonProductReportScreen"));
    // Its own chips: every one loads at once and none asks for a month or year.
    filterBar()->hide();

    auto *top = new QWidget;
    top->setObjectName(QStringLiteral("comparisonProductTop"));
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(16);
    // A widget can sit in only one place, so there are two buttons with the same actions: this one
    // goes into the chip row, the other onto its own line.
    m_wideExport = new ExportReportButton([this] { return exportComparisonByProduct(true); },
                                          [this] { return exportComparisonByProduct(false); });
    m_mobileExport = new ExportReportButton([this] { return exportComparisonByProduct(true); },
                                            [this] { return exportComparisonByProduct(false); });
    // The first selection comes from the filter, so the chips agree with a period that was set
    // before the screen opened. The wide button must exist by now, as the row is given it here.
    m_chips = new ReportFilterRow(
        periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                     QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise)}),
        holders.filter.reportPeriod(), [this](const QString &value) { choose(value); }, m_wideExport, top);
    topColumn->addWidget(m_chips);
    m_mobileLine = exportLine(m_mobileExport, 16);
    m_mobileLine->setParent(top);
    topColumn->addWidget(m_mobileLine);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("comparisonProductContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_heading = new QLabel(content);
    m_heading->setObjectName(QStringLiteral("comparisonProductHeading"));
    m_heading->setWordWrap(true);
    AppTextStyles::semiBold(18, theme::color(theme::kBlack)).applyTo(m_heading);
    column->addWidget(m_heading);
    using Row = ComparisionProductModel;
    // The parameter type has to match the two quantity members exactly, or figureColumn finds no
    // single Value.
    std::function<QString(qint64)> whole = [](qint64 quantity) { return QString::number(quantity); };
    m_table = new ReportTable<Row>(
        {textColumn<Row>("item_name", [](const Row &row) { return row.itemName; }),
         figureColumn(&Row::previousQuantity, whole), figureColumn(&Row::currentQuantity, whole)},
        [](const Row &row) { return row.itemName; }, content);
    m_table->setObjectName(QStringLiteral("comparisonProductTable"));
    // The period is looked up at each query, so after a chip is chosen the same proxy gives the
    // new captions; refreshReport only has to call recaption().
    m_captions = captionTable(m_table, [this](int section) {
        return section == 0 ? QString() : headers(this->holders().filter.reportPeriod()).value(section);
    });
    column->addWidget(m_table);

    setContent(top, content);
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

// The day is the default: it serves the "today" chip as well as a period that has no chip here.
QString ComparisonProductReportScreen::headingKey(const QString &period)
{
    if (period == QLatin1String(period::kThisWeek))
        return QStringLiteral("comparison_of_current_week_vs_previous_week");
    if (period == QLatin1String(period::kMonthWise))
        return QStringLiteral("comparison_of_current_month_vs_previous_month");
    if (period == QLatin1String(period::kYearWise))
        return QStringLiteral("comparison_of_current_year_vs_previous_year");
    return QStringLiteral("comparison_of_current_day_with_previous_day");
}

QString ComparisonProductReportScreen::periodWordKey(const QString &period)
{
    if (period == QLatin1String(period::kThisWeek))
        return QStringLiteral("week");
    if (period == QLatin1String(period::kMonthWise))
        return QStringLiteral("month");
    if (period == QLatin1String(period::kYearWise))
        return QStringLiteral("year");
    return QStringLiteral("day");
}

// The last argument picks the quantity wording: the month period gives "month", then
// previous_period_quantity and current_period_quantity with that word filled in.
QStringList ComparisonProductReportScreen::headers(const QString &period)
{
    const QString word = periodWordKey(period);
    return {l10n::tr("item_name"), comparison_parts::composed("previous", word, true),
            comparison_parts::composed("current", word, true)};
}

QStringList ComparisonProductReportScreen::pdfRow(const ComparisionProductModel &row)
{
    return {row.itemName, QString::number(row.previousQuantity), QString::number(row.currentQuantity)};
}

// The casts put doubles into the variants instead of texts. A double holds whole numbers exactly
// up to 2^53, so quantities below that arrive unchanged.
QVariantList ComparisonProductReportScreen::excelRow(const ComparisionProductModel &row)
{
    return {row.itemName, double(row.previousQuantity), double(row.currentQuantity)};
}

QCoro::Task<> ComparisonProductReportScreen::exportComparisonByProduct(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<ComparisionProductModel> table;
    table.title = comparison_parts::kProductTitle;
    table.sheet = comparison_parts::kProductSheet;
    table.permission = settings::ReportPermission::comparisonByProduct;
    // The period is read when the headers are asked for, not when the button is pressed.
    table.headers = [&holder] { return headers(holder.filter.reportPeriod()); };
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // Counts the rows it is handed: 12 rows give "12", whatever quantities they hold.
    table.summary = [](const QList<ComparisionProductModel> &rows) {
        return SummaryMetrics{{QStringLiteral("Total Items"), QString::number(rows.size())}};
    };
    // Both the rows of the page and the report's exportSource() go along; which of them fills the
    // file is settled in exportReportTable. The table is moved from, so nothing may read it
    // afterwards.
    return exportReportTable(this, excel, holder.exports, holder.reports.comparisonByProduct.state().rows,
                             holder.reports.comparisonByProduct.exportSource(), std::move(table));
}

void ComparisonProductReportScreen::choose(const QString &period)
{
    const ReportHolders &holder = holders();
    // The order matters: the state of the old period is reset first, and the filter must hold the
    // new period before fetch(), which is given no period as an argument.
    holder.reports.comparisonByProduct.reset();
    holder.filter.prepareFilterChange(period);
    auto loading = holder.reports.comparisonByProduct.fetch();   // runs on by itself; the table's loader shows it
    Q_UNUSED(loading);
}

// The chip selection is set from the filter and not from the tap, so chips, heading, captions and
// rows are brought into line in one place, whichever way the period changed.
void ComparisonProductReportScreen::refreshReport()
{
    const QString &period = holders().filter.reportPeriod();
    m_chips->setSelected(period);
    m_heading->setText(l10n::tr(headingKey(period)));
    m_table->setRows(holders().reports.comparisonByProduct.state().rows);
    m_captions->recaption();
}

// Only the line with the second button is switched here; the chip row and the button given to it
// are left alone.
void ComparisonProductReportScreen::fitToWindow()
{
    m_mobileLine->setVisible(Responsive::isMobile(this));
}

}   // namespace reports
