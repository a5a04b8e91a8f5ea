/*
 * Shows the online-paid web-store orders with their fees, commissions and payouts, and exports
 * them. setupOf hands the frame the hooks that reset, load and export the shared razorpayPayout
 * report; refreshReport then writes the two summary lines and the table rows from that report's
 * state. The table, the headers and the spreadsheet row keep the same nine columns in the same
 * order, and the PDF row is made from the spreadsheet row. The summary on the screen uses the
 * state's totals, while the export's summary is counted from the rows it is given.
 */
#include "admin_module/reports_module/view/screens/payout_report_screen.h"

#include "admin_module/reports_module/view/hub/report_hub_entries.h"
#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace reports {

namespace payout_parts {

using orderreport::currencyText;
using orderreport::dashOr;
using Row = RazorpayPayoutModel;
using Column = RecordColumn<Row>;

const QString kTitle = QStringLiteral("Payout Report");
const QString kSheet = QStringLiteral("payout_report");
// Positions in the list that columns() builds, counted from 0. A column inserted or moved there
// must be followed here, or the captions and the order id control land on the wrong column.
constexpr int kOrderIdColumn = 1;
constexpr int kCommissionColumn = 5;
constexpr int kOrderStatusColumn = 7;
constexpr int kGatewayStatusColumn = 8;

// Goes through plainDecimal, so a whole fee keeps one decimal: 2 reads "2.0%" and 2.25 reads
// "2.25%".
QString feeText(double percent)
{
    return RazorpayPayoutReportScreen::plainDecimal(percent) + QLatin1Char('%');
}

// Two decimals whatever the shop's own decimal setting is: 12.5 reads "12.50".
QString twoDecimals(double amount)
{
    return QString::number(amount, 'f', 2);
}

// Names the row type once for this report; a lambda passed straight to the template could not have
// it deduced through std::function.
Column textColumn(const char *key, std::function<QString(const Row &)> text)
{
    return orderreport::textColumn<Row>(key, std::move(text));
}

// Text and sort value read the same member, but the sort value stays a number. As texts, "10.00"
// would come before "9.00".
Column numberColumn(const char *key, std::function<QString(double)> text, double Row::*value)
{
    Column column;
    column.headerKey = QString::fromLatin1(key);
    column.text = [text = std::move(text), value](const Row &row) { return text(row.*value); };
    column.sortValue = [value](const Row &row) { return QVariant(row.*value); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

QList<Column> columns()
{
    QList<Column> all;
    Column date = textColumn("date_time", [](const Row &row) { return AppUtils::formatDateTime(row.createdAt); });
    // Sorted by the moment itself, as the formatted text need not sort in time order.
    date.sortValue = [](const Row &row) { return QVariant(row.createdAt); };
    all.append(date);
    // The selectable label over the cell shows the id; the cell keeps it for sorting and width.
    Column orderId = textColumn("order_id", [](const Row &row) { return dashOr(row.webOrderId); });
    // Hides the cell's own text, which would otherwise be drawn a second time under the label.
    // Other roles get an invalid QVariant, which names no value of its own.
    orderId.roleData = [](const Row &, int role) {
        return role == Qt::ForegroundRole ? QVariant(QColor(Qt::transparent)) : QVariant();
    };
    all.append(orderId);
    all.append(textColumn("customer_name", [](const Row &row) { return dashOr(row.customerName); }));
    all.append(numberColumn(
        "amount", [](double amount) { return AppUtils::formatPrice(amount); }, &Row::orderAmount));
    all.append(numberColumn("payment_gateway_fee", &feeText, &Row::pgFeePercent));
    // The empty keys here and on the two status columns leave the header to the constructor, which
    // captions these columns by position.
    all.append(numberColumn("", &twoDecimals, &Row::commissionAmount));
    all.append(numberColumn("payout", &twoDecimals, &Row::shopAmount));
    all.append(textColumn("", [](const Row &row) { return dashOr(row.tablorixOrderStatus()); }));
    all.append(textColumn("", [](const Row &row) { return dashOr(row.status); }));
    return all;
}

// The label lets the mouse select and copy the id. Its text must follow the same dashOr rule as
// the cell beneath, since the column's width comes from the cell.
QLabel *orderIdLabel(const Row &row)
{
    auto *label = new QLabel(dashOr(row.webOrderId));
    label->setObjectName(QStringLiteral("payoutOrderId"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setCursor(Qt::IBeamCursor);
    label->setContentsMargins(12, 0, 12, 0);
    AppTextStyles::body(14, theme::color(theme::kBlack)).applyTo(label);
    return label;
}

// Runs while the base class is still being constructed, so `screen` may only be stored in the
// hooks here, not used.
ReportScreenSetup setupOf(const ReportHolders &holders, RazorpayPayoutReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("payout_report");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    // The hooks hold their own copy of the holders, so they do not depend on the reference passed
    // in here.
    setup.hooks.reset = [holders] { holders.reports.razorpayPayout.reset(); };
    setup.hooks.load = [holders] { return holders.reports.razorpayPayout.fetch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportRazorpayPayout(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportRazorpayPayout(false); };
    setup.emptyKey = QStringLiteral("no_order_available");
    setup.paging = ReportPaging::of(holders.reports.razorpayPayout);
    return setup;
}

}   // namespace payout_parts

RazorpayPayoutReportScreen::RazorpayPayoutReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, payout_parts::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("RazorpayPayoutReportScreen"));
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("payoutSummary"));
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    m_totalSales = new QLabel(summary);
    m_totalSales->setObjectName(QStringLiteral("payoutTotalSales"));
    m_orderCount = new QLabel(summary);
    m_orderCount->setObjectName(QStringLiteral("payoutOrderCount"));
    for (QLabel *line : {m_totalSales, m_orderCount}) {
        AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
        line->setWordWrap(true);
        lines->addWidget(line);
    }

    m_table = new ReportTable<RazorpayPayoutModel>(payout_parts::columns(), {});
    m_table->setObjectName(QStringLiteral("payoutTable"));
    // Fills in the headers that columns() left empty; the commission's goes through
    // currencyCaption.
    ColumnCaptions::apply(m_table, {{payout_parts::kCommissionColumn, currencyCaption("commission")},
                                    {payout_parts::kOrderStatusColumn, l10n::tr("order_status")},
                                    {payout_parts::kGatewayStatusColumn, l10n::tr("payment_gateway_status")}});
    // The first function makes the label for a row, the second puts a row's id into a label
    // already made. The cast holds because this column's controls are made by orderIdLabel.
    m_table->setCellControl(
        payout_parts::kOrderIdColumn,
        [](const RazorpayPayoutModel &row) -> QWidget * { return payout_parts::orderIdLabel(row); },
        [](QWidget *control, const RazorpayPayoutModel &row) {
            static_cast<QLabel *>(control)->setText(payout_parts::dashOr(row.webOrderId));
        });
    setContent(summary, m_table);
}

QString RazorpayPayoutReportScreen::plainDecimal(double value)
{
    // Infinity and NaN keep their plain names; otherwise the step below would turn them into
    // "inf.0" or "nan.0".
    if (!std::isfinite(value))
        return QString::number(value);
    // The shortest digits that still read back as the same number, without an exponent: 0.1 stays
    // "0.1", and 2 gives "2", which then gets its ".0".
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString RazorpayPayoutReportScreen::salesLabel(const QString &filter)
{
    // An empty label means the period has no name of its own, so the caption falls back to total
    // sales with the currency in brackets.
    const QString label = TotalSalesReportScreen::periodLabel(filter);
    if (label.isEmpty())
        return l10n::tr("total_sales") + QStringLiteral(" (") + payout_parts::currencyText() + QLatin1Char(')');
    return l10n::fillTokens(l10n::tr("total_sales_of_period"),
                            {{"{period}", label}, {"{currency}", payout_parts::currencyText()}});
}

// Must keep the order of excelRow, as headers and cells are matched by position alone.
QStringList RazorpayPayoutReportScreen::exportHeaders()
{
    return {l10n::tr("date_time"),
            l10n::tr("order_id") + QLatin1Char(' '),
            l10n::tr("customer_name"),
            l10n::tr("amount"),
            l10n::tr("payment_gateway_fee"),
            l10n::tr("commission"),
            l10n::tr("payout"),
            l10n::tr("order_status"),
            l10n::tr("payment_gateway_status")};
}

// Built from excelRow so that both exports keep the same cells in the same order; just the cells
// that are not yet text are converted.
QStringList RazorpayPayoutReportScreen::pdfRow(const RazorpayPayoutModel &row)
{
    QStringList cells;
    for (const QVariant &cell : excelRow(row)) {
        // Amounts are told apart by their ExportAmount type: an order of 250 reads "250.0". The
        // fee is already text in excelRow and passes through unchanged.
        if (cell.metaType() == QMetaType::fromType<ExportAmount>())
            cells.append(plainDecimal(cell.value<ExportAmount>().value));
        else if (cell.typeId() == QMetaType::QDateTime)
            cells.append(AppUtils::formatDateTime(cell.toDateTime()));
        else
            cells.append(cell.toString());
    }
    return cells;
}

// The fee is text because of its percent sign. The creation time stays a QDateTime, which pdfRow
// relies on to recognise and format it.
QVariantList RazorpayPayoutReportScreen::excelRow(const RazorpayPayoutModel &row)
{
    using payout_parts::dashOr;
    return {row.createdAt,
            row.webOrderId,
            dashOr(row.customerName),
            exportAmount(row.orderAmount),
            payout_parts::feeText(row.pgFeePercent),
            exportAmount(row.commissionAmount),
            exportAmount(row.shopAmount),
            dashOr(row.tablorixOrderStatus()),
            dashOr(row.status)};
}

// Rows of 100 and 250.5 give a sum of 350.5 and a count of 2; no rows give 0 for both. The label
// follows the period set in the filter at the time of the call.
SummaryMetrics RazorpayPayoutReportScreen::summaryMetrics(const QList<RazorpayPayoutModel> &rows) const
{
    double sum = 0;
    for (const RazorpayPayoutModel &row : rows)
        sum += row.orderAmount;
    return {{salesLabel(holders().filter.reportPeriod()), AppUtils::formatPrice(sum)},
            {l10n::tr("total_order_count"), QString::number(rows.size())}};
}

QCoro::Task<> RazorpayPayoutReportScreen::exportRazorpayPayout(bool excel)
{
    // The hub keeps a staff login from opening the report; the export asks
    // again, as the screen may have been opened under another login.
    if (!mayUsePayoutReport()) {
        CustomToast::showFailedCustomToast(l10n::tr("you_do_not_have_access"));
        co_return;
    }
    const ReportHolders &holder = holders();
    ReportTableExport<RazorpayPayoutModel> table;
    table.title = payout_parts::kTitle;
    table.sheet = payout_parts::kSheet;
    // These three are static and need no screen. The summary does, because its label reads the
    // filter, so it captures `this`.
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = [this](const QList<RazorpayPayoutModel> &rows) { return summaryMetrics(rows); };
    auto exporting = exportReportTable(this, excel, holder.exports, holder.reports.razorpayPayout.state().rows,
                                       holder.reports.razorpayPayout.exportSource(), std::move(table));
    // Waiting here keeps this task unfinished until the export is done, so whoever awaits it sees
    // the real end.
    co_await std::move(exporting);
}

void RazorpayPayoutReportScreen::refreshReport()
{
    // Both summary figures come from the state's totals, not from adding up its rows, so they can
    // cover more orders than the table holds.
    const ReportState<RazorpayPayoutModel> &state = holders().reports.razorpayPayout.state();
    // A negative or unreadable total is no sale.
    const double total = std::isfinite(state.totalAmount) && state.totalAmount > 0 ? state.totalAmount : 0;
    m_totalSales->setText(salesLabel(holders().filter.reportPeriod()) + QStringLiteral(" = ")
                          + AppUtils::formatPrice(total));
    m_orderCount->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
