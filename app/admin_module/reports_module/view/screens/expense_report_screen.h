#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace reports {

// One row per expense category with the amount spent in the period; the
// whole period exported to a PDF or a spreadsheet.
class ExpenseTransReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit ExpenseTransReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<ExpenseTransReportModel> *table() const { return m_table; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const ExpenseTransReportModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const ExpenseTransReportModel &row);
    // The exported rows counted and their amounts added up.
    static SummaryMetrics summaryMetrics(const QList<ExpenseTransReportModel> &rows);

    QCoro::Task<> exportExpenseTrans(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<ExpenseTransReportModel> *m_table = nullptr;
};

}   // namespace reports
