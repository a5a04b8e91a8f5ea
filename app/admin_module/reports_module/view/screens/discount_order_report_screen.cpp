/*
 * Lists the orders that carried a discount in a chosen period, with a summary above the table and
 * an export to PDF or spreadsheet. The discountOrders holder supplies the rows and totals that
 * refreshReport shows; the shared period setup ties the screen's hooks to that holder and to the
 * export. The export passes the shown rows and the holder's export source to a common routine,
 * along with the functions that turn a row into cells. Both file forms come from one cell builder,
 * whose order has to match the headers.
 */
#include "admin_module/reports_module/view/screens/discount_order_report_screen.h"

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

namespace discountorders {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Discount Order Report");
const QString kSheet = QStringLiteral("discount_order_sheet");
// Counted from zero: the four order columns, then the five added before "details", put that one at
// 9. A column added ahead of it in columns() moves this number too.
constexpr int kDetailsColumn = 9;

using Row = DiscountOrderModel;

QList<RecordColumn<Row>> columns()
{
    QList<RecordColumn<Row>> all = orderColumns<Row>();
    all.append(textColumn<Row>("payment_method", &DiscountOrderReportScreen::paymentOf));
    all.append(textColumn<Row>("order_type", [](const Row &row) { return row.deliveryMethodName; }));
    all.append(amountColumn<Row>("total_amount", [](const Row &row) { return row.totalAmount; }));
    all.append(textColumn<Row>("coupon_code", [](const Row &row) { return orderreport::dashOr(row.couponcode); }));
    all.append(amountColumn<Row>("discount", [](const Row &row) { return row.discount; }));
    // Has no text of its own; the constructor places the items button in this column.
    all.append(textColumn<Row>("details", {}));
    return all;
}

// Used by the summary line and by the export's summary, so both word the amount alike. The period
// is read from the filter at each call.
QString amountLabel(const ReportHolders &holders)
{
    return l10n::fillTokens(
        l10n::tr("total_discount_order_amount_of_period"),
        {{"{period}", shortPeriodLabel(holders.filter.reportPeriod())}, {"{currency}", orderreport::currencyText()}});
}

// The PDF marks a missing coupon with a dash; the spreadsheet leaves it empty.
QVariantList exportCells(const Row &row, ExportCells cells)
{
    // orderCells has to supply the cells up to the order type, so that the three appended here
    // fall under the last three headers.
    QVariantList all = orderCells(row, DiscountOrderReportScreen::paymentOf(row), cells);
    all << amountCell(row.totalAmount, cells)
        << (cells == ExportCells::Pdf ? orderreport::dashOr(row.couponcode) : row.couponcode)
        << amountCell(row.discount, cells);
    return all;
}

ReportScreenSetup setupOf(const ReportHolders &holders, DiscountOrderReportScreen *screen)
{
    // The kind names the holder and the export by member pointers, so nothing is called on
    // `screen`, which is still being constructed at this point.
    PeriodReportKind<DiscountOrderReportScreen, DiscountOrderModel> kind;
    kind.titleKey = "discount_order_report";
    kind.emptyKey = "no_discount_order_available";
    kind.report = &ReportStates::discountOrders;
    kind.exportTo = &DiscountOrderReportScreen::exportDiscountOrders;
    return periodReportSetup(holders, screen, kind);
}

}   // namespace

}   // namespace discountorders

DiscountOrderReportScreen::DiscountOrderReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, discountorders::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("DiscountOrderReportScreen"));
    QWidget *summary = screenparts::figureSummary(QStringLiteral("discountOrderSummary"));
    m_amount = screenparts::addFigure(summary, QStringLiteral("discountOrderAmount"));
    m_count = screenparts::addFigure(summary, QStringLiteral("discountOrderCount"));

    m_table = new ReportTable<DiscountOrderModel>(discountorders::columns(),
                                                  [](const DiscountOrderModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("discountOrderTable"));
    // Needs the finished table, since the index refers to the columns it was built with.
    addItemsButton(m_table, discountorders::kDetailsColumn, holders.orderItems);
    setContent(summary, m_table);
}

// A split payment wins whenever it is present, even if its text is empty; otherwise the plain
// method is used.
QString DiscountOrderReportScreen::paymentOf(const DiscountOrderModel &row)
{
    return row.splitPaymentMethod ? *row.splitPaymentMethod : row.paymentMethod;
}

QStringList DiscountOrderReportScreen::exportHeaders()
{
    QStringList headers;
    // Nine captions in the order of exportCells. The details column is left out, as it holds a
    // button and no data.
    for (const char *key : {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type",
                            "total_amount", "coupon_code", "discount"})
        headers.append(l10n::tr(key));
    return headers;
}

QStringList DiscountOrderReportScreen::pdfRow(const DiscountOrderModel &row)
{
    return orderreport::textsOf(discountorders::exportCells(row, orderreport::ExportCells::Pdf));
}

QVariantList DiscountOrderReportScreen::excelRow(const DiscountOrderModel &row)
{
    return discountorders::exportCells(row, orderreport::ExportCells::Excel);
}

SummaryMetrics DiscountOrderReportScreen::summaryMetrics(const QList<DiscountOrderModel> &rows) const
{
    // The orders' amounts, not their discounts.
    double sum = 0;
    // Two orders of 100 and 50 with discounts of 10 and 5 give 150, not 15. No rows give 0.
    for (const DiscountOrderModel &row : rows)
        sum += row.totalAmount;
    return {{discountorders::amountLabel(holders()), AppUtils::formatPrice(sum)},
            {l10n::tr("total_order_count"), QString::number(rows.size())}};
}

// Not a coroutine itself: it fills in the description and returns the task of exportReportTable.
QCoro::Task<> DiscountOrderReportScreen::exportDiscountOrders(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<DiscountOrderModel> table;
    table.title = discountorders::kTitle;
    table.sheet = discountorders::kSheet;
    table.permission = settings::ReportPermission::discountOrderReport;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    // The sum and count are worked out from the rows handed in, not from the holder's totals that
    // the screen shows.
    table.summary = [this](const QList<DiscountOrderModel> &rows) { return summaryMetrics(rows); };
    return exportReportTable(this, excel, holder.exports, holder.reports.discountOrders.state().rows,
                             holder.reports.discountOrders.exportSource(), std::move(table));
}

void DiscountOrderReportScreen::refreshReport()
{
    const ReportState<DiscountOrderModel> &state = holders().reports.discountOrders.state();
    // The label is rebuilt with the amount, because the period in it may have changed since the
    // last refresh.
    m_amount->setText(discountorders::amountLabel(holders()) + QStringLiteral(" = ")
                      + AppUtils::formatPrice(state.totalAmount));
    // The period's count, as the server counts it, not the shown page's rows.
    m_count->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
