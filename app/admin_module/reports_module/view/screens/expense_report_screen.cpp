#include "admin_module/reports_module/view/screens/expense_report_screen.h"

#include "admin_module/reports_module/view/service/report_export_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_localizations.h"

#include <QPointer>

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
    ReportScreenSetup setup;
    setup.titleKey = QStringLiteral("expense_transaction_report");
    setup.chips = periodItems({QString::fromLatin1(period::kToday), QString::fromLatin1(period::kThisWeek),
                               QString::fromLatin1(period::kMonthWise), QString::fromLatin1(period::kYearWise),
                               QString::fromLatin1(period::kCustom)});
    setup.hooks.reset = [&provider] { provider.resetExpenseTransReport(); };
    setup.hooks.load = [&provider] { return provider.fetchExpenseTransReport(); };
    setup.firstLoad = ReportLoad::FirstPage;
    setup.getData = ReportLoad::FirstPage;
    setup.hooks.exportExcel = [screen] { return screen->exportExpenseTrans(true); };
    setup.hooks.exportPdf = [screen] { return screen->exportExpenseTrans(false); };
    setup.emptyKey = QStringLiteral("no_expense_transaction_available");
    setup.paging = ReportPaging::of(provider, &ReportProvider::expenseTrans, &ReportProvider::setExpenseTransPage);
    return setup;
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
    return {row.expCategoryName, row.totalAmount};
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
    const QPointer<ExpenseTransReportScreen> self(this);
    ReportProvider &holder = provider();
    auto gathering = ReportExportService::fetchReportData<ExpenseTransReportModel>(
        this, holder.expenseTrans().rows, &ExpenseTransReportModel::fromJson, holder, holder.expenseTransExportUrl());
    const QList<ExpenseTransReportModel> rows = co_await std::move(gathering);
    if (!self || !self->isVisible())
        co_return;
    if (excel) {
        auto writing = ReportExportService::exportExcel(self.data(), rows, expense_parts::kTitle, exportHeaders(),
                                                        settings::ReportPermission::expenseTransactionReport, &excelRow,
                                                        expense_parts::kSheet);
        co_await std::move(writing);
    } else {
        auto writing = ReportExportService::exportPdf(self.data(), rows, expense_parts::kTitle, exportHeaders(),
                                                      settings::ReportPermission::expenseTransactionReport, &pdfRow,
                                                      summaryMetrics(rows));
        co_await std::move(writing);
    }
}

void ExpenseTransReportScreen::refreshReport()
{
    m_table->setRows(provider().expenseTrans().rows);
}

}   // namespace reports
