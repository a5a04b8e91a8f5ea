#include "admin_module/reports_module/view/screens/discount_order_report_screen.h"

#include "admin_module/reports_module/view/screens/order_report_parts.h"
#include "admin_module/reports_module/view/screens/period_report_setup.h"
#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reports {

namespace discountorders {

using namespace orderreport;

namespace {

const QString kTitle = QStringLiteral("Discount Order Report");
const QString kSheet = QStringLiteral("discount_order_sheet");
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
    all.append(textColumn<Row>("details", {}));
    return all;
}

QString amountLabel(const ReportProvider &provider)
{
    return l10n::tr("total_discount_order_amount_of_this") + QLatin1Char(' ')
           + shortPeriodLabel(provider.reportPeriod()) + QStringLiteral(" (") + orderreport::currencyText()
           + QLatin1Char(')');
}

ReportScreenSetup setupOf(ReportProvider &provider, DiscountOrderReportScreen *screen)
{
    PeriodReportKind<DiscountOrderReportScreen, DiscountOrderModel> kind;
    kind.titleKey = "discount_order_report";
    kind.emptyKey = "no_discount_order_available";
    kind.reset = &ReportProvider::resetDiscountOrderReport;
    kind.load = &ReportProvider::fetchDiscountOrderReport;
    kind.state = &ReportProvider::discountOrders;
    kind.setPage = &ReportProvider::setDiscountOrderPage;
    kind.exportTo = &DiscountOrderReportScreen::exportDiscountOrders;
    return periodReportSetup(provider, screen, kind);
}

}   // namespace

}   // namespace discountorders

DiscountOrderReportScreen::DiscountOrderReportScreen(ReportProvider &provider, QWidget *parent)
    : ReportScreenFrame(provider, discountorders::setupOf(provider, this), parent)
{
    setObjectName(QStringLiteral("DiscountOrderReportScreen"));
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("discountOrderSummary"));
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    m_amount = new QLabel(summary);
    m_amount->setObjectName(QStringLiteral("discountOrderAmount"));
    m_count = new QLabel(summary);
    m_count->setObjectName(QStringLiteral("discountOrderCount"));
    for (QLabel *line : {m_amount, m_count}) {
        AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
        line->setWordWrap(true);
        lines->addWidget(line);
    }

    m_table = new ReportTable<DiscountOrderModel>(discountorders::columns(),
                                                  [](const DiscountOrderModel &row) { return row.orderId; });
    m_table->setObjectName(QStringLiteral("discountOrderTable"));
    m_table->setCellControl(
        discountorders::kDetailsColumn,
        [&provider](const DiscountOrderModel &row) -> QWidget * {
            return new ReportItemsButton(provider, row.orderId);
        },
        [](QWidget *control, const DiscountOrderModel &row) {
            static_cast<ReportItemsButton *>(control)->refresh(row.orderId);
        });
    setContent(summary, m_table);
}

QString DiscountOrderReportScreen::paymentOf(const DiscountOrderModel &row)
{
    return row.splitPaymentMethod ? *row.splitPaymentMethod : row.paymentMethod;
}

QStringList DiscountOrderReportScreen::exportHeaders()
{
    QStringList headers;
    for (const char *key : {"date", "invoice_id", "customer_name", "mobile_no", "payment_method", "order_type",
                            "total_amount", "coupon_code", "discount"})
        headers.append(l10n::tr(key));
    return headers;
}

QStringList DiscountOrderReportScreen::pdfRow(const DiscountOrderModel &row)
{
    return {AppUtils::formatDate(row.transDate),
            orderreport::invoiceId(row.posOrderId, row.orderId),
            orderreport::guestOr(row.name),
            orderreport::dashOr(row.mobileNo),
            paymentOf(row),
            row.deliveryMethodName,
            AppUtils::formatPrice(row.totalAmount),
            orderreport::dashOr(row.couponcode),
            AppUtils::formatPrice(row.discount)};
}

QVariantList DiscountOrderReportScreen::excelRow(const DiscountOrderModel &row)
{
    return {AppUtils::formatDate(row.transDate),
            orderreport::invoiceId(row.posOrderId, row.orderId),
            orderreport::guestOr(row.name),
            orderreport::dashOr(row.mobileNo),
            paymentOf(row),
            row.deliveryMethodName,
            row.totalAmount,
            row.couponcode,
            row.discount};
}

SummaryMetrics DiscountOrderReportScreen::summaryMetrics(const QList<DiscountOrderModel> &rows) const
{
    // The orders' amounts, not their discounts.
    double sum = 0;
    for (const DiscountOrderModel &row : rows)
        sum += row.totalAmount;
    return {{discountorders::amountLabel(provider()), AppUtils::formatPrice(sum)},
            {l10n::tr("total_order_count"), QString::number(rows.size())}};
}

QCoro::Task<> DiscountOrderReportScreen::exportDiscountOrders(bool excel)
{
    ReportProvider &holder = provider();
    ReportTableExport<DiscountOrderModel> table;
    table.title = discountorders::kTitle;
    table.sheet = discountorders::kSheet;
    table.permission = settings::ReportPermission::discountOrderReport;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = [this](const QList<DiscountOrderModel> &rows) { return summaryMetrics(rows); };
    return exportReportTable(this, excel, holder, holder.discountOrders().rows, holder.discountOrderExportUrl(),
                             std::move(table));
}

void DiscountOrderReportScreen::refreshReport()
{
    const ReportState<DiscountOrderModel> &state = provider().discountOrders();
    m_amount->setText(discountorders::amountLabel(provider()) + QStringLiteral(" = ")
                      + AppUtils::formatPrice(state.totalAmount));
    // The period's count, as the server counts it, not the shown page's rows.
    m_count->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
