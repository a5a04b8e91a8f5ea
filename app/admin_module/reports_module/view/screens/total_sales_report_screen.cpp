#include "admin_module/reports_module/view/screens/total_sales_report_screen.h"

#include "admin_module/reports_module/view/screens/report_items_button.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kTitle = QStringLiteral("Total Sales Report");
const QString kSheet = QStringLiteral("total_sales_sheet");
constexpr int kDetailsColumn = 9;

QString paymentOf(const TotalSalesModel &row)
{
    return row.splitPaymentMethod && !row.splitPaymentMethod->isEmpty() ? *row.splitPaymentMethod : row.paymentMethod;
}

QString guestOr(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Guest") : name;
}

QString dashOr(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString currencyText()
{
    return AppPref::getShopCurrency().value_or(QString());
}

using Column = RecordColumn<TotalSalesModel>;

Column textColumn(const char *key, std::function<QString(const TotalSalesModel &)> text)
{
    Column column;
    column.headerKey = QString::fromLatin1(key);
    column.text = std::move(text);
    return column;
}

Column amountColumn(const char *key, double TotalSalesModel::*amount)
{
    Column column;
    column.headerKey = QString::fromLatin1(key);
    column.text = [amount](const TotalSalesModel &row) { return AppUtils::formatPrice(row.*amount); };
    column.sortValue = [amount](const TotalSalesModel &row) { return QVariant(row.*amount); };
    column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

QList<Column> columns()
{
    QList<Column> all;
    Column date = textColumn("date", [](const TotalSalesModel &row) { return AppUtils::formatDate(row.transDate); });
    date.sortValue = [](const TotalSalesModel &row) { return QVariant(row.transDate); };
    all.append(date);
    all.append(textColumn("invoice_id", &TotalSalesReportScreen::invoiceId));
    all.append(textColumn("customer_name", [](const TotalSalesModel &row) { return guestOr(row.name); }));
    all.append(textColumn("mobile_no", [](const TotalSalesModel &row) { return dashOr(row.mobileNo); }));
    all.append(textColumn("payment_method", &paymentOf));
    all.append(textColumn("order_type", [](const TotalSalesModel &row) { return row.deliveryMethodName; }));
    all.append(amountColumn("amount", &TotalSalesModel::totalAmount));
    all.append(amountColumn("tax_amount", &TotalSalesModel::totalTax));
    all.append(amountColumn("discount", &TotalSalesModel::discount));
    all.append(textColumn("details", {}));
    return all;
}

ReportScreenSetup setupOf(ReportProvider &provider, TotalSalesReportScreen *screen)
{
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("total_sales");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    setup.hooks.reset = [&provider] { provider.resetTotalSalesReport(); };
    setup.hooks.load = [&provider] { return provider.fetchTotalSalesReport(); };
    setup.hooks.exportExcel = [screen] { return screen->exportTotalSales(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportTotalSales(false); };
    setup.emptyKey = QStringLiteral("no_order_avilable");
    setup.paging = ReportPaging::of(provider, &ReportProvider::totalSales, &ReportProvider::setTotalSalesPage);
    return setup;
}

}   // namespace

TotalSalesReportScreen::TotalSalesReportScreen(ReportProvider &provider, QWidget *parent)
    : ReportScreenFrame(provider, setupOf(provider, this), parent)
{
    setObjectName(QStringLiteral("TotalSalesReportScreen"));
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("totalSalesSummary"));
    auto *lines = new QVBoxLayout(summary);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    m_totalSales = new QLabel(summary);
    m_totalSales->setObjectName(QStringLiteral("totalSalesAmount"));
    m_orderCount = new QLabel(summary);
    m_orderCount->setObjectName(QStringLiteral("totalSalesOrderCount"));
    for (QLabel *line : {m_totalSales, m_orderCount}) {
        AppTextStyles::semiBold(18, theme::color(theme::kTextPrimary)).applyTo(line);
        line->setWordWrap(true);
        lines->addWidget(line);
    }

    m_table = makeTable(provider);
    setContent(summary, m_table);
}

ReportTable<TotalSalesModel> *TotalSalesReportScreen::makeTable(ReportProvider &provider, QWidget *parent)
{
    auto *table = new ReportTable<TotalSalesModel>(
        columns(), [](const TotalSalesModel &row) { return row.orderId; }, parent);
    table->setObjectName(QStringLiteral("totalSalesTable"));
    table->setCellControl(
        kDetailsColumn,
        [&provider](const TotalSalesModel &row) -> QWidget * { return new ReportItemsButton(provider, row.orderId); },
        [](QWidget *control, const TotalSalesModel &row) {
            static_cast<ReportItemsButton *>(control)->refresh(row.orderId);
        });
    return table;
}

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
    return row.posOrderId && !row.posOrderId->isEmpty() ? *row.posOrderId : row.orderId;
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
    return {AppUtils::formatDate(row.transDate),
            invoiceId(row),
            guestOr(row.name),
            dashOr(row.mobileNo),
            paymentOf(row),
            row.deliveryMethodName,
            AppUtils::formatPrice(row.totalAmount),
            AppUtils::formatPrice(row.totalTax),
            AppUtils::formatPrice(row.discount)};
}

QVariantList TotalSalesReportScreen::excelRow(const TotalSalesModel &row)
{
    return {AppUtils::formatDate(row.transDate),
            invoiceId(row),
            guestOr(row.name),
            dashOr(row.mobileNo),
            paymentOf(row),
            row.deliveryMethodName,
            row.totalAmount,
            row.totalTax,
            row.discount};
}

SummaryMetrics TotalSalesReportScreen::summaryMetrics() const
{
    const ReportState<TotalSalesModel> &state = provider().totalSales();
    const QString sales = l10n::tr("total_sales_of_this") + QLatin1Char(' ') + periodLabel(provider().reportPeriod())
                          + QStringLiteral(" (") + currencyText() + QLatin1Char(')');
    return {{sales, AppUtils::formatPrice(state.totalAmount)},
            {l10n::tr("total_order_count"), QString::number(state.totalRecords)}};
}

QCoro::Task<> TotalSalesReportScreen::exportTotalSales(bool excel)
{
    ReportProvider &holder = provider();
    ReportTableExport<TotalSalesModel> table;
    table.title = kTitle;
    table.sheet = kSheet;
    table.permission = settings::ReportPermission::totalSales;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = [this](const QList<TotalSalesModel> &) { return summaryMetrics(); };
    return exportReportTable(this, excel, holder, holder.totalSales().rows, holder.totalSalesExportUrl(),
                             std::move(table));
}

void TotalSalesReportScreen::refreshReport()
{
    const ReportState<TotalSalesModel> &state = provider().totalSales();
    m_totalSales->setText(l10n::tr("total_sales_of_this") + QLatin1Char(' ') + periodLabel(provider().reportPeriod())
                          + QStringLiteral(" (") + currencyText() + QStringLiteral(") = ")
                          + AppUtils::formatPrice(state.totalAmount));
    m_orderCount->setText(l10n::tr("total_order_count") + QStringLiteral(" = ") + QString::number(state.totalRecords));
    m_table->setRows(state.rows);
}

}   // namespace reports
