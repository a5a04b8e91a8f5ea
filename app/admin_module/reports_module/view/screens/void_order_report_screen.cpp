/*
 * Lists the voided orders of a chosen period and exports them. The hooks come from the shared
 * period report setup, which is told through member pointers which report to use and which method
 * exports. On screen the amount and the count are taken from the report's state, whereas the
 * exported summary is worked out from the rows that go into the file. Both use the label from
 * amountLabel(), so a change of wording reaches the screen and the file together.
 */
#include "admin_module/reports_module/view/screens/void_order_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/period_report_setup.h"
#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QLabel>

namespace reports {

namespace voidorders {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Void Order Report");
const QString kSheet = QStringLiteral("void_order_sheet");
// Counted from zero: four order columns (0 to 3), payment method, order type, amount and status (4
// to 7), then "details" at 8. It has to move with any column put in before it.
constexpr int kDetailsColumn = 8;

using Row = VoidOrderModel;

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all = orderColumns<Row>();
    all.append(textColumn<Row>("payment_method", [](const Row &row) { return row.paymentMethod; }));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("amount", [](const Row &row) { return row.totalAmount; }));
    all.append(textColumn<Row>("status", [](const Row &row) { return row.status; }));
    all.append(textColumn<Row>("details", {}));
    return all;
}

// Reads the period from the filter at the moment of the call, so the text must be asked for again
// after the period changes and not be kept.
QString amountLabel(const ReportHolders &holders)
{
    return l10n::fillTokens(
        l10n::tr("total_void_order_amount_of_period"),
        {{"{period}", shortPeriodLabel(holders.filter.reportPeriod())}, {"{currency}", orderreport::currencyText()}});
}

// The status goes in as the same text for both formats; only the shared order cells and the amount
// depend on `cells`. It stands last, as "status" does in exportHeaders().
QVariantList exportCells(const Row &row, ExportCells cells)
{
    QVariantList all = orderCells(row, row.paymentMethod, cells);
    all << amountCell(row.totalAmount, cells) << row.status;
    return all;
}

// The member pointers name a report and a method without tying them to an object, so the shared
// setup can apply them to `holders` and `screen`. The screen is still being constructed at this
// point and must not be called yet.
ReportScreenSetup setupOf(const ReportHolders &holders, VoidOrderReportScreen *screen)
{
    PeriodReportKind<VoidOrderReportScreen, VoidOrderModel> kind;
    kind.titleKey = "void_order_report";
    kind.emptyKey = "no_void_order_available";
    kind.report = &ReportStates::voidOrders;
    kind.exportTo = &VoidOrderReportScreen::exportVoidOrders;
    return periodReportSetup(holders, screen, kind);
}

}   // namespace

}   // namespace voidorders

VoidOrderReportScreen::VoidOrderReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, voidorders::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("VoidOrderReportScreen"));
    QWidget *summary = screenparts::figureSummary(QStringLiteral("voidOrderSummary"));
    m_amount = screenparts::addFigure(summary, QStringLiteral("voidOrderAmount"));
    m_count = screenparts::addFigure(summary, QStringLiteral("voidOrderCount"));

    m_table =
        new ReportTable<VoidOrderModel>(voidorders::columns(), [](const VoidOrderModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("voidOrderTable"));
    addItemsButton(m_table, voidorders::kDetailsColumn, holders.orderItems);
    setContent(summary, m_table);
}

QStringList VoidOrderReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key :
         {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type", "amount", "status"})
        headers.append(l10n::tr(key));
    return headers;
}

QStringList VoidOrderReportScreen::pdfRow(const VoidOrderModel &row)
{
    return orderreport::textsOf(voidorders::exportCells(row, orderreport::ExportCells::Pdf));
}

QVariantList VoidOrderReportScreen::excelRow(const VoidOrderModel &row)
{
    return voidorders::exportCells(row, orderreport::ExportCells::Excel);
}

SummaryMetrics VoidOrderReportScreen::summaryMetrics(const QList<VoidOrderModel> &rows) const
{
    double sum = 0;
    for (const VoidOrderModel &row : rows)
        sum += row.totalAmount;
    return {{voidorders::amountLabel(holders()), orderreport::plainAmount(sum)},
            {l10n::tr("total_void_order_count"), QString::number(rows.size())}};
}

QCoro::Task<> VoidOrderReportScreen::exportVoidOrders(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<VoidOrderModel> table;
    table.title = voidorders::kTitle;
    table.sheet = voidorders::kSheet;
    table.permission = settings::ReportPermission::voidOrderReport;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // Here the rows are passed on, since the summary is computed from what the export has gathered
    // and not from the page on screen.
    table.summary = [this](const QList<VoidOrderModel> &rows) { return summaryMetrics(rows); };
    return exportReportTable(this, excel, holder.exports, holder.reports.voidOrders.state().rows,
                             holder.reports.voidOrders.exportSource(), std::move(table));
}

// Relies on the labels and the table made in the constructor. The figures come from the state and
// are not summed here, because the rows may be one page of several.
void VoidOrderReportScreen::refreshReport()
{
    const ReportState<VoidOrderModel> &state = holders().reports.voidOrders.state();
    m_amount->setText(voidorders::amountLabel(holders()) + QStringLiteral(" = ")
                      + AppUtils::formatPrice(state.totalAmount));
    // The period's count, as the server counts it, not the shown page's rows.
    m_count->setText(l10n::tr("total_void_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
