#include "admin_module/reports_module/view/screens/expense_report_screen.h"

#include "admin_module/reports_module/view/screens/period_report_setup.h"
#include "admin_module/reports_module/view/screens/report_table_export.h"
#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"

#include <memory>

namespace reports {

namespace expense_parts {

const QString kTitle = QStringLiteral("Expense Trans Report");
const QString kSheet = QStringLiteral("expense_trans_sheet");

QString plainAmount(double amount)
{
    return QString::number(amount, 'f', AppUtils::decimalPoint());
}

QList<RecordColumn<ExpenseTransReportModel>> columns()
{
    RecordColumn<ExpenseTransReportModel> name;
    name.headerKey = QStringLiteral("report_expense_category_name");
    name.text = [](const ExpenseTransReportModel &row) { return row.expCategoryName; };
    RecordColumn<ExpenseTransReportModel> amount;
    amount.headerKey = QStringLiteral("amount");
    amount.text = [](const ExpenseTransReportModel &row) { return AppUtils::formatPrice(row.totalAmount); };
    amount.sortValue = [](const ExpenseTransReportModel &row) { return QVariant(row.totalAmount); };
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {name, amount};
}

ReportScreenSetup setupOf(ReportProvider &provider, ExpenseTransReportScreen *screen)
{
    PeriodReportKind<ExpenseTransReportScreen, ExpenseTransReportModel> kind;
    kind.titleKey = "expense_transaction_report";
    kind.emptyKey = "no_expense_transaction_available";
    kind.reset = &ReportProvider::resetExpenseTransReport;
    kind.load = &ReportProvider::fetchExpenseTransReport;
    kind.state = &ReportProvider::expenseTrans;
    kind.setPage = &ReportProvider::setExpenseTransPage;
    kind.exportTo = &ExpenseTransReportScreen::exportExpenseTrans;
    kind.firstLoad = ReportLoad::FirstPage;
    return periodReportSetup(provider, screen, kind);
}

}   // namespace expense_parts

ExpenseTransReportScreen::ExpenseTransReportScreen(ReportProvider &provider, QWidget *parent)
    : ReportScreenFrame(provider, expense_parts::setupOf(provider, this), parent)
{
    setObjectName(QStringLiteral("ExpenseTransReportScreen"));
    m_table = new ReportTable<ExpenseTransReportModel>(expense_parts::columns(), {});
    m_table->setObjectName(QStringLiteral("expenseTransTable"));
    setContent(nullptr, m_table);
}

QStringList ExpenseTransReportScreen::exportHeaders()
{
    return {l10n::tr("report_expense_category_name"), l10n::tr("amount")};
}

QStringList ExpenseTransReportScreen::pdfRow(const ExpenseTransReportModel &row)
{
    return {row.expCategoryName, expense_parts::plainAmount(row.totalAmount)};
}

QVariantList ExpenseTransReportScreen::excelRow(const ExpenseTransReportModel &row)
{
    return {row.expCategoryName, exportAmount(row.totalAmount)};
}

SummaryMetrics ExpenseTransReportScreen::summaryMetrics(const QList<ExpenseTransReportModel> &rows)
{
    double sum = 0;
    for (const ExpenseTransReportModel &row : rows)
        sum += row.totalAmount;
    return {{QStringLiteral("Total Categories"), QString::number(rows.size())},
            {QStringLiteral("Total Expense (") + AppPref::getShopCurrency().value_or(QString()) + QLatin1Char(')'),
             expense_parts::plainAmount(sum)}};
}

QCoro::Task<> ExpenseTransReportScreen::exportExpenseTrans(bool excel)
{
    ReportProvider &holder = provider();
    ReportTableExport<ExpenseTransReportModel> table;
    table.title = expense_parts::kTitle;
    table.sheet = expense_parts::kSheet;
    table.permission = settings::ReportPermission::expenseTransactionReport;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    return exportReportTable(this, excel, holder, holder.expenseTrans().rows, holder.expenseTransExportUrl(),
                             std::move(table));
}

void ExpenseTransReportScreen::refreshReport()
{
    m_table->setRows(provider().expenseTrans().rows);
}

}   // namespace reports
