/*
 * Lists the orders of a chosen period with their amount, tax and discount, and exports that
 * period. In the hooks from setupOf(), reset and load act on the shared totalSales report, while
 * the export hooks come back to exportTotalSales() on this screen. refreshReport() and
 * summaryMetrics() read the same report state and build the same label, so the screen and the file
 * agree as long as that state is unchanged. The table comes from a static method, so it can be
 * built without the screen.
 */
#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_screen_parts.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"

#include <QLabel>

namespace reports {

namespace totalsales {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Total Sales Report");
const QString kSheet = QStringLiteral("total_sales_sheet");
// Counted from zero: the four order columns take 0 to 3, then payment method, order type, amount,
// tax and discount 4 to 8, which leaves 9 for "details". Change it together with columns(), since
// addItemsButton() is given this number and not the column's key.
constexpr int kDetailsColumn = 9;

// The split method can be absent as well as empty, so it is tested before it is read; both cases
// fall back to the plain method. The table and the exports both call this and so name the same
// payment.
QString paymentOf(const TotalSalesModel &row)
{
    return row.splitPaymentMethod && !row.splitPaymentMethod->isEmpty() ? *row.splitPaymentMethod : row.paymentMethod;
}

using Row = TotalSalesModel;

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all = orderColumns<Row>();
    all.append(textColumn<Row>("payment_method", &paymentOf));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("amount", [](const Row &row) { return row.totalAmount; }));
    all.append(amountColumn<Row>("tax_amount", [](const Row &row) { return row.totalTax; }));
    all.append(amountColumn<Row>("discount", [](const Row &row) { return row.discount; }));
    all.append(textColumn<Row>("details", {}));
    return all;
}

// The three amounts must keep the order of the last three export headers. Swapping two of them
// raises no error, as they have the same kind of cell; the tax would simply stand under the
// discount.
QVariantList exportCells(const Row &row, ExportCells cells)
{
    QVariantList all = orderCells(row, paymentOf(row), cells);
    all << amountCell(row.totalAmount, cells) << amountCell(row.totalTax, cells) << amountCell(row.discount, cells);
    return all;
}

// Called from the constructor's initializer list, before the frame part of `screen` exists. The
// pointer may therefore only be stored in the hooks here, and nothing may be called through it
// until the constructor is done.
ReportScreenSetup setupOf(const ReportHolders &holders, TotalSalesReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("total_sales");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    setup.hooks.reset = [holders] { holders.reports.totalSales.reset(); };
    setup.hooks.load = [holders] { return holders.reports.totalSales.fetch(); };
    setup.hooks.exportExcel = [screen] { return screen->exportTotalSales(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportTotalSales(false); };
    setup.emptyKey = QStringLiteral("no_order_avilable");
    setup.paging = ReportPaging::of(holders.reports.totalSales);
    return setup;
}

}   // namespace

}   // namespace totalsales

TotalSalesReportScreen::TotalSalesReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, totalsales::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("TotalSalesReportScreen"));
    QWidget *summary = screenparts::figureSummary(QStringLiteral("totalSalesSummary"));
    m_totalSales = screenparts::addFigure(summary, QStringLiteral("totalSalesAmount"));
    m_orderCount = screenparts::addFigure(summary, QStringLiteral("totalSalesOrderCount"));

    m_table = makeTable(holders.orderItems);
    setContent(summary, m_table);
}

ReportTable<TotalSalesModel> *TotalSalesReportScreen::makeTable(OrderItemDetail &items, QWidget *parent)
{
    // Rows are identified by the order id even where the invoice column shows the point-of-sale
    // number, so the key does not depend on which of the two numbers is displayed.
    auto *table = new ReportTable<TotalSalesModel>(
        totalsales::columns(), [](const TotalSalesModel &row) { return row.orderId; }, parent);
    table->setObjectName(QStringLiteral("totalSalesTable"));
    addItemsButton(table, totalsales::kDetailsColumn, items);
    return table;
}

// Compares the filter's own values, the same constants the chips are made from, and not translated
// texts. A new named period needs a branch here as well as a chip, or the summary label is filled
// with an empty period.
QString TotalSalesReportScreen::periodLabel(const QString &filter)
{
    if (filter == QLatin1String(period::kToday))
        return l10n::tr("today");
    if (filter == QLatin1String(period::kThisWeek))
        return l10n::tr("this_week");
    if (filter == QLatin1String(period::kMonthWise))
        return l10n::tr("month_wise");
    if (filter == QLatin1String(period::kYearWise))
        return l10n::tr("year_wise");
    return {};
}

QString TotalSalesReportScreen::invoiceId(const TotalSalesModel &row)
{
    return orderreport::invoiceId(row.posOrderId, row.orderId);
}

QStringList TotalSalesReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key : {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type",
                            "amount", "tax_amount", "discount"})
        headers.append(l10n::tr(key));
    return headers;
}

QStringList TotalSalesReportScreen::pdfRow(const TotalSalesModel &row)
{
    return orderreport::textsOf(totalsales::exportCells(row, orderreport::ExportCells::Pdf));
}

QVariantList TotalSalesReportScreen::excelRow(const TotalSalesModel &row)
{
    return totalsales::exportCells(row, orderreport::ExportCells::Excel);
}

SummaryMetrics TotalSalesReportScreen::summaryMetrics() const
{
    const ReportState<TotalSalesModel> &state = holders().reports.totalSales.state();
    const QString sales =
        l10n::fillTokens(l10n::tr("total_sales_of_period"), {{"{period}", periodLabel(holders().filter.reportPeriod())},
                                                             {"{currency}", orderreport::currencyText()}});
    return {{sales, AppUtils::formatPrice(state.totalAmount)},
            {l10n::tr("total_order_count"), QString::number(state.totalRecords)}};
}

QCoro::Task<> TotalSalesReportScreen::exportTotalSales(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<TotalSalesModel> table;
    table.title = totalsales::kTitle;
    table.sheet = totalsales::kSheet;
    table.permission = settings::ReportPermission::totalSales;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // The rows are not added up: the totals come from the report's state, so they cover the period
    // as the server counted it, whatever rows the export gathered.
    table.summary = [this](const QList<TotalSalesModel> &) { return summaryMetrics(); };
    // Both the rows on screen and the source for the export are handed over, because state().rows
    // holds just the page shown, say 20 orders of 130, while the file is meant to hold the period.
    return exportReportTable(this, excel, holder.exports, holder.reports.totalSales.state().rows,
                             holder.reports.totalSales.exportSource(), std::move(table));
}

// Needs the labels and the table from the constructor, as none is checked for null. The label is
// built again each time because the period or the currency in it may have changed since the last
// call.
void TotalSalesReportScreen::refreshReport()
{
    const ReportState<TotalSalesModel> &state = holders().reports.totalSales.state();
    m_totalSales->setText(
        l10n::fillTokens(l10n::tr("total_sales_of_period"), {{"{period}", periodLabel(holders().filter.reportPeriod())},
                                                             {"{currency}", orderreport::currencyText()}})
        + QStringLiteral(" = ") + AppUtils::formatPrice(state.totalAmount));
    m_orderCount->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
