/*
 * Lists each tax with the amount collected, and exports the list as a spreadsheet or a PDF with a
 * short summary. Rows come from the tax summary state in the shared holders: refreshReport()
 * passes them to the table, and exportTaxSummary() hands them over with the state's export source.
 * A small proxy model sits between the table's own model and its sorter to put the shop currency
 * into the amount's caption.
 */
#include "admin_module/reports_module/view/screens/tax_summary_report_screen.h"

#include "admin_module/reports_module/view/screens/period_report_setup.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"

#include <QIdentityProxyModel>
#include <QSortFilterProxyModel>

#include <memory>

namespace reports {

namespace tax_summary_parts {

const QString kTitle = QStringLiteral("Tax_Summary_Report");
const QString kSheet = QStringLiteral("tax_summary_sheet");

// With no currency stored this is empty, and the captions built from it keep their brackets with
// nothing between them.
QString currencyText()
{
    return AppPref::getShopCurrency().value_or(QString());
}

// Used by the table and the export alike, so the two captions can't drift apart.
QString amountHeader()
{
    return l10n::tr("total_sales_tax_amount") + QStringLiteral(" (") + currencyText() + QLatin1Char(')');
}

// Fixed notation without digit grouping: with two decimals, 1234.5 becomes 1234.50.
QString plainAmount(double amount)
{
    return QString::number(amount, 'f', AppUtils::decimalPoint());
}

// The amount's caption carries the shop currency, which no translation key holds.
class AmountCaption : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Section 1 is the amount's place in columns(). Other roles, such as alignment, still come
        // from the source model.
        if (section == 1 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return amountHeader();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

QList<RecordColumn<TaxSummaryModel>> columns()
{
    RecordColumn<TaxSummaryModel> name;
    name.headerKey = QStringLiteral("tax_name");
    name.text = [](const TaxSummaryModel &row) { return row.taxName; };
    RecordColumn<TaxSummaryModel> amount;
    amount.headerKey = QStringLiteral("total_sales_tax_amount");
    amount.text = [](const TaxSummaryModel &row) { return AppUtils::formatPrice(row.totalTaxAmount); };
    // Sorts by the number, since as text 1000 would come before 20.
    amount.sortValue = [](const TaxSummaryModel &row) { return QVariant(row.totalTaxAmount); };
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {name, amount};
}

// Names the state and the export method by member pointer; periodReportSetup() builds the setup
// from them.
ReportScreenSetup setupOf(const ReportHolders &holders, TaxSummaryReportScreen *screen)
{
    PeriodReportKind<TaxSummaryReportScreen, TaxSummaryModel> kind;
    kind.titleKey = "tax_summary";
    kind.emptyKey = "no_order_avilable";
    kind.report = &ReportStates::taxSummary;
    kind.exportTo = &TaxSummaryReportScreen::exportTaxSummary;
    return periodReportSetup(holders, screen, kind);
}

}   // namespace tax_summary_parts

TaxSummaryReportScreen::TaxSummaryReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, tax_summary_parts::setupOf(holders, this), parent)
{
    setObjectName(QStringLiteral("TaxSummaryReportScreen"));
    m_table = new ReportTable<TaxSummaryModel>(tax_summary_parts::columns(), {});
    m_table->setObjectName(QStringLiteral("taxSummaryTable"));
    auto *caption = new tax_summary_parts::AmountCaption(m_table);
    // The sorter's present source must be read before the next line replaces it; the other way
    // round the proxy would become its own source. The proxy is a child of the table and is
    // deleted with it.
    caption->setSourceModel(m_table->sorter()->sourceModel());
    m_table->sorter()->setSourceModel(caption);
    setContent(nullptr, m_table);
}

QStringList TaxSummaryReportScreen::exportHeaders()
{
    return {l10n::tr("tax_name"), tax_summary_parts::amountHeader()};
}

// Takes the ungrouped number here, where the table shows the formatted price.
QStringList TaxSummaryReportScreen::pdfRow(const TaxSummaryModel &row)
{
    return {row.taxName, tax_summary_parts::plainAmount(row.totalTaxAmount)};
}

QVariantList TaxSummaryReportScreen::excelRow(const TaxSummaryModel &row)
{
    return {row.taxName, exportAmount(row.totalTaxAmount)};
}

// Counts rows and adds up their amounts: 10.25 and 4.75 give 2 taxes and a sum of 15, rounded just
// once, when it is turned into text.
SummaryMetrics TaxSummaryReportScreen::summaryMetrics(const QList<TaxSummaryModel> &rows)
{
    double sum = 0;
    for (const TaxSummaryModel &row : rows)
        sum += row.totalTaxAmount;
    return {{QStringLiteral("Total Taxes"), QString::number(rows.size())},
            {QStringLiteral("Total Tax Amount (") + tax_summary_parts::currencyText() + QLatin1Char(')'),
             tax_summary_parts::plainAmount(sum)}};
}

// Returns the task of exportReportTable() without awaiting anything itself. Headers, rows and
// summary are passed as functions, so they are called by the export and not here.
QCoro::Task<> TaxSummaryReportScreen::exportTaxSummary(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<TaxSummaryModel> table;
    table.title = tax_summary_parts::kTitle;
    table.sheet = tax_summary_parts::kSheet;
    table.permission = settings::ReportPermission::taxSummary;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    return exportReportTable(this, excel, holder.exports, holder.reports.taxSummary.state().rows,
                             holder.reports.taxSummary.exportSource(), std::move(table));
}

void TaxSummaryReportScreen::refreshReport()
{
    m_table->setRows(holders().reports.taxSummary.state().rows);
}

}   // namespace reports
