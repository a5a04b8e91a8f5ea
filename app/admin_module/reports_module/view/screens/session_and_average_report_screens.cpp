/*
 * Shows two sales reports, one by trading session and one by order method, and exports each as a
 * spreadsheet or a PDF. Both are wired alike: a setup function gives the frame its period chips
 * and the hooks that reset, load and export, the rows live in the shared report holders, and
 * refreshReport() passes them on to the widgets. The session report is paged and exports through
 * an export source, while the average report exports the one list it holds. Each setup function
 * runs before its screen is constructed, so it may store the screen pointer but must not call
 * through it.
 */
#include "admin_module/reports_module/view/screens/session_and_average_report_screens.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reports {

namespace sessionreport {

const QString kTitle = QStringLiteral("Sales By Session Report");
const QString kSheet = QStringLiteral("sales_by_session_sheet");
// Positions in the list that columns() builds. Reordering the columns there without changing these
// would hide or rename the wrong one.
constexpr int kDateColumn = 0;
constexpr int kAmountColumn = 3;

using Row = SalesBySessionModel;

// The order here is also the order of exportHeaders(), pdfRow() and excelRow(), so that the export
// reads like the table.
QList<RecordColumn<Row>> columns()
{
    using namespace orderreport;
    QList<RecordColumn<Row>> all;
    all.append(dateColumn<Row>());
    all.append(textColumn<Row>("session_name", [](const Row &row) { return row.tradingSession; }));
    all.append(countColumn("quantity", &Row::totalQuantity));
    all.append(amountColumn<Row>("total_amount", [](const Row &row) { return row.totalAmount; }));
    return all;
}

// Called while the base class is being initialised. The hooks capture the holders by value, so
// they don't depend on the constructor's argument living on, and the screen by plain pointer,
// which is followed when an export hook runs.
ReportScreenSetup setupOf(const ReportHolders &holders, SalesBySessionReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("sales_by_trading_session_report");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kDayWise), QString::fromLatin1(period::kMonthWise),
                               QString::fromLatin1(period::kYearWise)});
    setup.hooks.reset = [holders] { holders.reports.salesBySession.reset(); };
    setup.hooks.load = [holders] { return holders.reports.salesBySession.fetch(); };
    // Both export hooks lead to the same method; the flag picks the spreadsheet (true) or the PDF
    // (false).
    setup.hooks.exportExcel = [screen] { return screen->exportSalesBySession(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportSalesBySession(false); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = ReportPaging::of(holders.reports.salesBySession);
    return setup;
}

}   // namespace sessionreport

namespace watreport {

const QString kTitle = QStringLiteral("Weighted_Average_Transaction_Report");
const QString kSheet = QStringLiteral("weighted_average_transaction_sheet");
// Position of the total in columns(), the one column here whose caption is replaced by one with
// the currency.
constexpr int kAmountColumn = 2;
constexpr int kCardGap = 12;

using Row = WeightedAverageTransactionModel;

// The average is the second money column but keeps its plain translated caption; the currency is
// added to the total alone, in the table as in exportHeaders().
QList<RecordColumn<Row>> columns()
{
    using namespace orderreport;
    QList<RecordColumn<Row>> all;
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(countColumn("total_order_count", &Row::totalOrders));
    all.append(amountColumn<Row>("total_amount", [](const Row &row) { return row.totalAmount; }));
    all.append(
        amountColumn<Row>("wtd_avg_transactions", [](const Row &row) { return row.weightedAverageTransaction; }));
    return all;
}

// One list, never paged: no pager and no page to ask for.
ReportPaging paging(const ReportHolders &holders)
{
    return ReportPaging::listOf(holders.reports.weightedAverage);
}

// The two chips carry captions of their own for the periods today and month, so they are built one
// by one instead of by periodItems() as in the session report.
ReportScreenSetup setupOf(const ReportHolders &holders, WeightedAverageTransactionReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("wtd_avg_transactions");
    setup.chips = {ReportFilterItem::of("average_transaction_of_today", QString::fromLatin1(period::kToday)),
                   ReportFilterItem::of("average_transaction_by_month", QString::fromLatin1(period::kMonthWise))};
    setup.hooks.reset = [holders] { holders.reports.weightedAverage.reset(); };
    setup.hooks.load = [holders] { return holders.reports.weightedAverage.fetch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportWeightedAverage(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportWeightedAverage(false); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = paging(holders);
    return setup;
}

// A card: the order method as its heading, then three lines of a grey
// label on the left half and the bold value on the right half.
QFrame *makeCard(QWidget *parent)
{
    // Builds the empty card; fillCard() later finds each label by its grid position, so the rows
    // and columns set here are a contract between the two functions.
    QFrame *card = screenparts::whiteCard(QStringLiteral("weightedAverageCard"), parent);
    auto *lines = new QGridLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setHorizontalSpacing(8);
    lines->setVerticalSpacing(6);
    // Equal stretch on both columns is what gives the labels and the values half of the width
    // each.
    lines->setColumnStretch(0, 1);
    lines->setColumnStretch(1, 1);
    auto *heading = new ElidedLabel(card);
    heading->setObjectName(QStringLiteral("weightedAverageCardHeading"));
    AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)).applyTo(heading);
    // A long name is cut, and never widens the card.
    heading->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Row 0 spans both columns, which leaves rows 1 to 3 for the label and value pairs.
    lines->addWidget(heading, 0, 0, 1, 2);
    for (int line = 1; line <= 3; ++line) {
        auto *label = new QLabel(card);
        AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(label);
        label->setWordWrap(true);
        auto *value = new QLabel(card);
        AppTextStyles::poppins(theme::color(theme::kTextPrimary), 14, QFont::Bold).applyTo(value);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        lines->addWidget(label, line, 0);
        lines->addWidget(value, line, 1);
    }
    return card;
}

// Writes one row's texts into a card from makeCard(). The casts are unchecked, so a card with
// another layout must not be passed in. Captions are set again with the values, so a reused card
// needs no clearing first.
void fillCard(QFrame *card, const Row &row)
{
    auto *lines = static_cast<QGridLayout *>(card->layout());
    static_cast<QLabel *>(lines->itemAtPosition(0, 0)->widget())->setText(row.deliveryMethodName);
    // Three entries for the three lines makeCard() lays out. A fourth would look up a grid cell
    // that holds no item, so both places have to grow together.
    const std::pair<QString, QString> entries[] = {
        {l10n::tr("total_order_count"), QString::number(row.totalOrders)},
        {currencyCaption("total_amount"), AppUtils::formatPrice(row.totalAmount)},
        {l10n::tr("wtd_avg_transactions"), AppUtils::formatPrice(row.weightedAverageTransaction)},
    };
    // Starts below the heading in row 0: the order count lands in row 1, the total in row 2 and
    // the average in row 3.
    int line = 1;
    for (const auto &[label, value] : entries) {
        static_cast<QLabel *>(lines->itemAtPosition(line, 0)->widget())->setText(label);
        static_cast<QLabel *>(lines->itemAtPosition(line, 1)->widget())->setText(value);
        ++line;
    }
}

}   // namespace watreport

// ---- sales by trading session ----

SalesBySessionReportScreen::SalesBySessionReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, sessionreport::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("SalesBySessionReportScreen"));
    m_table = new ReportTable<SalesBySessionModel>(sessionreport::columns());
    m_table->setObjectName(QStringLiteral("salesBySessionTable"));
    // Replaces the caption taken from the translation key, since that key alone doesn't carry the
    // currency. The text is worked out once, as the screen is built.
    ColumnCaptions::apply(m_table, {{sessionreport::kAmountColumn, currencyCaption("total_amount")}});
    setContent(nullptr, m_table);
}

// Four captions, matched by position with the cells of pdfRow() and excelRow(); a column added to
// one must be added to all three.
QStringList SalesBySessionReportScreen::exportHeaders()
{
    return {l10n::tr("date"), l10n::tr("session_name"), l10n::tr("quantity"), currencyCaption("total_amount")};
}

QStringList SalesBySessionReportScreen::pdfRow(const SalesBySessionModel &row)
{
    return {AppUtils::formatDate(row.transDate), row.tradingSession, QString::number(row.totalQuantity),
            AppUtils::formatPrice(row.totalAmount)};
}

// The date goes out as a date value without its time of day, not as the formatted text the PDF
// gets.
QVariantList SalesBySessionReportScreen::excelRow(const SalesBySessionModel &row)
{
    return {row.transDate.date(), row.tradingSession, row.totalQuantity, exportAmount(row.totalAmount)};
}

// Counts rows, not distinct names: the same session on two dates counts as 2. With amounts of
// 100.5 and 49.5 the sum is 150; with no rows both figures are zero.
SummaryMetrics SalesBySessionReportScreen::summaryMetrics(const QList<SalesBySessionModel> &rows)
{
    double sum = 0;
    for (const SalesBySessionModel &row : rows)
        sum += row.totalAmount;
    return {{l10n::tr("total_sessions"), QString::number(rows.size())},
            {l10n::fillTokens(l10n::tr("total_amount_currency"), {{"{currency}", orderreport::currencyText()}}),
             orderreport::plainAmount(sum)}};
}

// Not a coroutine itself: it describes the export and returns the task that exportReportTable()
// makes, so a caller awaits that task directly.
QCoro::Task<> SalesBySessionReportScreen::exportSalesBySession(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<SalesBySessionModel> table;
    table.title = sessionreport::kTitle;
    table.sheet = sessionreport::kSheet;
    table.permission = settings::ReportPermission::salesByTradingSession;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    // The state holds the rows of the page on screen, so the export source goes along with them to
    // reach the rest of the period.
    return exportReportTable(this, excel, holder.exports, holder.reports.salesBySession.state().rows,
                             holder.reports.salesBySession.exportSource(), std::move(table));
}

// The column is hidden or shown anew on each refresh, so it comes back when the period changes
// from a year to a shorter one. Hiding doesn't remove it, and the amount stays at position 3.
void SalesBySessionReportScreen::refreshReport()
{
    // A whole year's sessions have no one date.
    m_table->setColumnHidden(sessionreport::kDateColumn,
                             holders().filter.reportPeriod() == QLatin1String(period::kYearWise));
    m_table->setRows(holders().reports.salesBySession.state().rows);
}

// ---- weighted average transaction ----

WeightedAverageTransactionReportScreen::WeightedAverageTransactionReportScreen(const ReportHolders &holders,
                                                                               QWidget *parent)
    : ReportScreenFrame(holders, watreport::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("WeightedAverageTransactionReportScreen"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("weightedAverageContent"));
    // Table and cards share this column, and fitToWindow() shows one of them at a time.
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_table = new ReportTable<WeightedAverageTransactionModel>(watreport::columns(), {}, content);
    m_table->setObjectName(QStringLiteral("weightedAverageTable"));
    ColumnCaptions::apply(m_table, {{watreport::kAmountColumn, currencyCaption("total_amount")}});
    column->addWidget(m_table);
    // Grows with its cards; the screen's column does the scrolling.
    m_cards = new QWidget(content);
    m_cards->setObjectName(QStringLiteral("weightedAverageCards"));
    m_cardColumn = new QVBoxLayout(m_cards);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(watreport::kCardGap);
    column->addWidget(m_cards);
    setContent(nullptr, content);
    // Makes the first choice between table and cards, which needs both to exist already; the
    // callback registered next repeats it when the window changes.
    fitToWindow();
    Responsive::followWindow(this, [this] { fitToWindow(); });
}

QStringList WeightedAverageTransactionReportScreen::exportHeaders()
{
    return {l10n::tr("order_type"), l10n::tr("total_order_count"), currencyCaption("total_amount"),
            l10n::tr("wtd_avg_transactions")};
}

// Cells follow exportHeaders() by position. The money texts use the same formatting as the phone's
// cards.
QStringList WeightedAverageTransactionReportScreen::pdfRow(const WeightedAverageTransactionModel &row)
{
    return {row.deliveryMethodName, QString::number(row.totalOrders), AppUtils::formatPrice(row.totalAmount),
            AppUtils::formatPrice(row.weightedAverageTransaction)};
}

// The count is passed on as a number and both money values go through exportAmount(), in the
// column order of pdfRow().
QVariantList WeightedAverageTransactionReportScreen::excelRow(const WeightedAverageTransactionModel &row)
{
    return {row.deliveryMethodName, row.totalOrders, exportAmount(row.totalAmount),
            exportAmount(row.weightedAverageTransaction)};
}

// Rows of 3 orders worth 30 and 2 orders worth 20 give 5 orders and an amount of 50. The rows'
// averages are left out because adding them up would mean nothing.
SummaryMetrics
WeightedAverageTransactionReportScreen::summaryMetrics(const QList<WeightedAverageTransactionModel> &rows)
{
    qint64 orders = 0;
    double amount = 0;
    for (const WeightedAverageTransactionModel &row : rows) {
        orders += row.totalOrders;
        amount += row.totalAmount;
    }
    return {{l10n::tr("total_orders"), QString::number(orders)},
            {l10n::fillTokens(l10n::tr("total_amount_currency"), {{"{currency}", orderreport::currencyText()}}),
             orderreport::plainAmount(amount)}};
}

// Differs from the session export in its last step: no export source is passed, just the rows.
QCoro::Task<> WeightedAverageTransactionReportScreen::exportWeightedAverage(bool excel)
{
    // The whole report is the list held: it has no pages.
    ReportTableExport<WeightedAverageTransactionModel> table;
    table.title = watreport::kTitle;
    table.sheet = watreport::kSheet;
    table.permission = settings::ReportPermission::wtdAvgTransactions;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    return exportShownRows(this, excel, holders().reports.weightedAverage.state().rows, table);
}

// Fills the cards even while the table is the one showing, so a later change of layout finds them
// up to date.
void WeightedAverageTransactionReportScreen::refreshReport()
{
    m_table->setRows(holders().reports.weightedAverage.state().rows);
    fillCards();
}

// Switches visibility and nothing else; no rows are read or widgets rebuilt here.
void WeightedAverageTransactionReportScreen::fitToWindow()
{
    const bool phone = Responsive::isMobile(this);
    m_table->setVisible(!phone);
    m_cards->setVisible(phone);
}

// Keeps the cards of the last fill and adjusts their number. Going from 4 rows to 2 deletes the
// last two cards, going on to 5 adds three, and an empty list leaves none.
void WeightedAverageTransactionReportScreen::fillCards()
{
    const QList<WeightedAverageTransactionModel> &rows = holders().reports.weightedAverage.state().rows;
    // Taking the card off the list before deleting it leaves no dangling pointer behind; Qt drops
    // a deleted widget from its parent and layout.
    while (m_cardList.size() > rows.size())
        delete m_cardList.takeLast();
    while (m_cardList.size() < rows.size()) {
        QFrame *card = watreport::makeCard(m_cards);
        m_cardColumn->addWidget(card);
        m_cardList.append(card);
    }
    // Both lists are equally long by now, so one index serves both, and cards appended at the end
    // keep the row order.
    for (qsizetype at = 0; at < rows.size(); ++at)
        watreport::fillCard(m_cardList.at(at), rows.at(at));
}

}   // namespace reports
