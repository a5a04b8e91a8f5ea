/*
 * Supplies the shared report frame with refund columns, texts and export rules, while the frame
 * decides when to load and redraw. The constructor hands over the setup, builds the table and
 * passes it to setContent, after which the rows come from the refundDetails holder on each
 * refresh. Screen and export share the column order, but the table's columns, the export headers
 * and the export cells are built separately, so a change to one must be repeated in the others.
 */
#include "admin_module/reports_module/view/screens/refund_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/period_report_setup.h"
#include "admin_module/reports_module/view/screens/report_column_caption.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "localization/app_localizations.h"

#include <QHeaderView>
#include <QIdentityProxyModel>

namespace reports {

namespace refunds {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Refund Details Report");
const QString kSheet = QStringLiteral("refund_details_sheet");
// Zero-based position of the amount in columns(): payment_method and order_type come just before
// it, so orderColumns must contribute four columns (4 + 2 = 6). Adding or removing a column ahead
// of the amount means changing this too, or the currency lands on the wrong heading.
constexpr int kAmountColumn = 6;

using Row = RefundDetailsModel;

QString amountHeader()
{
    return currencyCaption("refund_amount");
}

// The table's captions are translation keys; the amount's also carries
// the shop currency, so the heading reads its captions through this.
class RefundCaptions : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == kAmountColumn)
            return amountHeader();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all = orderColumns<Row>();
    all.append(textColumn<Row>("payment_method", [](const Row &row) { return row.paymentMethod; }));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("refund_amount", [](const Row &row) { return row.totalAmount; }));
    all.append(textColumn<Row>("reason", [](const Row &row) { return row.reason; }));
    return all;
}

// Refunds show their amount as a plain number in the PDF too.
QVariantList exportCells(const Row &row, ExportCells cells)
{
    // The cells follow exportHeaders() one for one: the order's cells including the payment
    // method, then amount and reason. Both export formats pass through here, so they cannot drift
    // apart in order.
    QVariantList all = orderCells(row, row.paymentMethod, cells);
    all << amountCell(row.totalAmount, cells, &plainAmount) << row.reason;
    return all;
}

// Runs while the base class is still being initialised, so `screen` is not yet a finished object:
// the setup may keep the pointer for later but must not call through it here.
ReportScreenSetup setupOf(const ReportHolders &holders, RefundDetailsReportScreen *screen)
{
    PeriodReportKind<RefundDetailsReportScreen, RefundDetailsModel> kind;
    kind.titleKey = "refund_details_report";
    kind.emptyKey = "no_data_available";
    kind.report = &ReportStates::refundDetails;
    kind.exportTo = &RefundDetailsReportScreen::exportRefunds;
    // Makes the frame ask for page 1 when the screen is first shown, instead of running the load
    // hook.
    kind.firstLoad = ReportLoad::FirstPage;
    return periodReportSetup(holders, screen, kind);
}

}   // namespace

}   // namespace refunds

RefundDetailsReportScreen::RefundDetailsReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, refunds::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("RefundDetailsReportScreen"));
    m_table = new ReportTable<RefundDetailsModel>(refunds::columns(),
                                                  [](const RefundDetailsModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("refundDetailsTable"));
    auto *captions = new refunds::RefundCaptions(m_table);
    captions->setSourceModel(m_table->model());
    // Only the heading reads through the proxy; the cells stay on the table's own model. This has
    // to follow the table getting its model, because setting a model on a table view also resets
    // the model of its headers.
    m_table->horizontalHeader()->setModel(captions);
    // Last, because setContent refreshes at once and refreshReport uses m_table. There is no
    // summary widget, hence the null.
    setContent(nullptr, m_table);
}

QString RefundDetailsReportScreen::headerText(int column) const
{
    return m_table->horizontalHeader()->model()->headerData(column, Qt::Horizontal).toString();
}

QStringList RefundDetailsReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key : {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type"})
        headers.append(l10n::tr(key));
    headers.append(refunds::amountHeader());
    headers.append(l10n::tr("reason"));
    return headers;
}

QStringList RefundDetailsReportScreen::pdfRow(const RefundDetailsModel &row)
{
    return orderreport::textsOf(refunds::exportCells(row, orderreport::ExportCells::Pdf));
}

QVariantList RefundDetailsReportScreen::excelRow(const RefundDetailsModel &row)
{
    return refunds::exportCells(row, orderreport::ExportCells::Excel);
}

// Totals just the rows passed in. Refunds of 10 and 2.5 give a count of "2" and the plain text of
// 12.5; an empty list gives "0" and the text of zero.
SummaryMetrics RefundDetailsReportScreen::summaryMetrics(const QList<RefundDetailsModel> &rows)
{
    double sum = 0;
    for (const RefundDetailsModel &row : rows)
        sum += row.totalAmount;
    return {{QStringLiteral("Total Refunds"), QString::number(rows.size())},
            {QStringLiteral("Total Refund Amount (") + orderreport::currencyText() + QLatin1Char(')'),
             orderreport::plainAmount(sum)}};
}

QCoro::Task<> RefundDetailsReportScreen::exportRefunds(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<RefundDetailsModel> table;
    table.title = refunds::kTitle;
    table.sheet = refunds::kSheet;
    table.permission = settings::ReportPermission::refundDetails;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    // Returns the export's task rather than awaiting it, so `table` is moved in: as a local it
    // ends when this function returns.
    return exportReportTable(this, excel, holder.exports, holder.reports.refundDetails.state().rows,
                             holder.reports.refundDetails.exportSource(), std::move(table));
}

void RefundDetailsReportScreen::refreshReport()
{
    m_table->setRows(holders().reports.refundDetails.state().rows);
}

}   // namespace reports
