/*
 * Shows the expense categories of a period in a two-column table and exports the same data as a
 * PDF or a spreadsheet. Both paths start from holders().reports.expenseTrans: refreshReport copies
 * its rows into the table, and exportExpenseTrans hands them with the row builders to
 * exportReportTable. The table columns, exportHeaders, pdfRow and excelRow keep one order,
 * category then amount, so a new column has to be added to each of them at the same place.
 */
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

// Fixed notation without thousands separators: with two decimals, 1234.5 becomes "1234.50".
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
    // Sorting needs the raw number; compared as text, "1000" would come before "200".
    amount.sortValue = [](const ExpenseTransReportModel &row) { return QVariant(row.totalAmount); };
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {name, amount};
}

// Runs inside the base class initializer, when the screen's own members do not exist yet, so the
// pointer may only be passed on here and m_table must not be touched.
ReportScreenSetup setupOf(const ReportHolders &holders, ExpenseTransReportScreen *screen)
{
    PeriodReportKind<ExpenseTransReportScreen, ExpenseTransReportModel> kind;
    kind.titleKey = "expense_transaction_report";
    kind.emptyKey = "no_expense_transaction_available";
    kind.report = &ReportStates::expenseTrans;
    kind.exportTo = &ExpenseTransReportScreen::exportExpenseTrans;
    kind.firstLoad = ReportLoad::FirstPage;
    return periodReportSetup(holders, screen, kind);
}

}   // namespace expense_parts

ExpenseTransReportScreen::ExpenseTransReportScreen(const ReportHolders &holders, QWidget *parent)
    : ReportScreenFrame(holders, expense_parts::setupOf(holders, this), parent)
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

// Adds the unrounded amounts and rounds once in plainAmount: rows of 10 and 2.5 give "2"
// categories and, with two decimals, "12.50". No rows give a count of "0" and a zero sum.
SummaryMetrics ExpenseTransReportScreen::summaryMetrics(const QList<ExpenseTransReportModel> &rows)
{
    double sum = 0;
    for (const ExpenseTransReportModel &row : rows)
        sum += row.totalAmount;
    // Without a stored currency the caption keeps its empty brackets, "Total Expense ()".
    return {{QStringLiteral("Total Categories"), QString::number(rows.size())},
            {QStringLiteral("Total Expense (") + AppPref::getShopCurrency().value_or(QString()) + QLatin1Char(')'),
             expense_parts::plainAmount(sum)}};
}

// Not a coroutine itself: it fills in the table description and returns the task of
// exportReportTable, so awaiting this method awaits that export.
QCoro::Task<> ExpenseTransReportScreen::exportExpenseTrans(bool excel)
{
    const ReportHolders &holder = holders();
    ReportTableExport<ExpenseTransReportModel> table;
    table.title = expense_parts::kTitle;
    table.sheet = expense_parts::kSheet;
    table.permission = settings::ReportPermission::expenseTransactionReport;
    table.headers = &exportHeaders;
    table.excelRow = &excelRow;
    table.pdfRow = &pdfRow;
    table.summary = &summaryMetrics;
    return exportReportTable(this, excel, holder.exports, holder.reports.expenseTrans.state().rows,
                             holder.reports.expenseTrans.exportSource(), std::move(table));
}

void ExpenseTransReportScreen::refreshReport()
{
    m_table->setRows(holders().reports.expenseTrans.state().rows);
}

}   // namespace reports
