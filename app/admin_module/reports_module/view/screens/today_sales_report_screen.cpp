/*
 * Shows the orders of the current session and exports the page on screen. The load hook fetches
 * into the shared todaySales report, and refreshReport() copies that report's state into two
 * figure lines and the table. The export reads the same state again, so it writes the rows last
 * fetched. Table columns, export headers and export cells are separate lists whose order has to be
 * kept in step by hand.
 */
#include "admin_module/reports_module/view/screens/today_sales_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "admin_module/reports_module/view/widgets/export_report_button.h"
#include "localization/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace reports {

namespace todaysales {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Today Sales Report Based on End-day");
const QString kSheet = QStringLiteral("today_sales_sheet");
// The place of the "details" column in columns(), counted from zero: date, invoice, customer and
// mobile number take 0 to 3, payment method, order type and amount 4 to 6, details 7. A column
// added before it moves it, and the items button would then land in the wrong one.
constexpr int kDetailsColumn = 7;

using Row = TodaySalesModel;

QString exportPayment(const Row &row)
{
    return row.splitPaymentMethod.isEmpty() ? row.paymentMethod : row.splitPaymentMethod;
}

// One list serves both formats, so the PDF and the spreadsheet cannot differ in their columns;
// `cells` only says how they are written. The order must follow exportHeaders(), which ends with
// the amount.
QVariantList exportCells(const Row &row, ExportCells cells)
{
    QVariantList all = orderCells(row, exportPayment(row), cells);
    all << amountCell(row.totalAmount, cells);
    return all;
}

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all = orderColumns<Row>();
    all.append(textColumn<Row>("payment_method", [](const Row &row) { return row.paymentMethod; }));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("amount", [](const Row &row) { return row.totalAmount; }));
    // The column has no text of its own, hence no accessor: addItemsButton() fills it. The exports
    // leave it out, so they have one column fewer than the table.
    all.append(textColumn<Row>("details", {}));
    return all;
}

QString amountLabel()
{
    return l10n::tr("total_sales_of_today_bases_on_end_day_session") + QStringLiteral(" (")
           + orderreport::currencyText() + QLatin1Char(')');
}

ReportScreenSetup setupOf(const ReportHolders &holders)
{
    // The session's period needs no chips, no panel and no reset.
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("today_sales_based_on_end_day");
    // The lambda keeps its own copy of `holders`, because the hook runs later, when the reference
    // passed in here may no longer be valid.
    setup.hooks.load = [holders] { return holders.reports.todaySales.fetch(); };
    setup.emptyKey = QStringLiteral("no_order_avilable");
    setup.paging = ReportPaging::of(holders.reports.todaySales);
    return setup;
}

}   // namespace

}   // namespace todaysales

TodaySalesReportScreen::TodaySalesReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, todaysales::setupOf(holders), parent)
{
    setObjectName(QStringLiteral("TodaySalesReportScreen"));
    // The bar would follow the shared period, which this report has not.
    filterBar()->hide();

    QWidget *summary = screenparts::figureSummary(QStringLiteral("todaySalesSummary"));
    auto *exportLine = new QHBoxLayout;
    exportLine->setContentsMargins(0, 0, 0, 12);
    m_export = new ExportReportButton([this] { return exportTodaySales(true); },
                                      [this] { return exportTodaySales(false); }, 0, summary);
    exportLine->addWidget(m_export);
    exportLine->addStretch(1);
    // The cast is unchecked, so figureSummary() has to give the widget a QVBoxLayout. It is needed
    // because addLayout() belongs to the box layouts and not to QLayout.
    static_cast<QVBoxLayout *>(summary->layout())->addLayout(exportLine);
    m_amount = screenparts::addFigure(summary, QStringLiteral("todaySalesAmount"));
    m_count = screenparts::addFigure(summary, QStringLiteral("todaySalesOrderCount"));

    m_table =
        new ReportTable<TodaySalesModel>(todaysales::columns(), [](const TodaySalesModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("todaySalesTable"));
    addItemsButton(m_table, todaysales::kDetailsColumn, holders.orderItems);
    setContent(summary, m_table);
}

QStringList TodaySalesReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key :
         {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type", "amount"})
        headers.append(l10n::tr(key));
    return headers;
}

QStringList TodaySalesReportScreen::pdfRow(const TodaySalesModel &row)
{
    return orderreport::textsOf(todaysales::exportCells(row, orderreport::ExportCells::Pdf));
}

QVariantList TodaySalesReportScreen::excelRow(const TodaySalesModel &row)
{
    return todaysales::exportCells(row, orderreport::ExportCells::Excel);
}

SummaryMetrics TodaySalesReportScreen::summaryMetrics() const
{
    // Both figures are the session's, like the amount, even though the file
    // holds only the page shown.
    const ReportState<TodaySalesModel> &state = holders().reports.todaySales.state();
    return {{todaysales::amountLabel(), AppUtils::formatPrice(state.totalAmount)},
            {l10n::tr("total_order_count"), QString::number(state.totalRecords)}};
}

QCoro::Task<> TodaySalesReportScreen::exportTodaySales(bool excel)
{
    // The page shown, without gathering the session's other pages.
    ReportTableExport<TodaySalesModel> table;
    table.title = todaysales::kTitle;
    table.sheet = todaysales::kSheet;
    table.permission = settings::ReportPermission::todaysSalesBasedOnEndDay;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // The rows handed in are ignored on purpose: with 20 rows shown out of 130 orders, the file
    // lists 20 while its order count says 130.
    table.summary = [this](const QList<TodaySalesModel> &) { return summaryMetrics(); };
    return exportShownRows(this, excel, holders().reports.todaySales.state().rows, table);
}

// The labels and the table are used without a null check, so this may run only after the
// constructor has made them. It replaces the texts and rows as a whole and can be repeated freely.
void TodaySalesReportScreen::refreshReport()
{
    const ReportState<TodaySalesModel> &state = holders().reports.todaySales.state();
    m_amount->setText(todaysales::amountLabel() + QStringLiteral(" = ") + AppUtils::formatPrice(state.totalAmount));
    // The session's count, as the server counts it, not the shown page's rows.
    m_count->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
