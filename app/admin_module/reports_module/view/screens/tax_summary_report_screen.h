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

// One row per tax with the tax on the period's sales; the whole period
// exported to a PDF or a spreadsheet.
class TaxSummaryReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit TaxSummaryReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<TaxSummaryModel> *table() const { return m_table; }

    // The table's headers, the amount's with the shop currency.
    static QStringList exportHeaders();
    static QStringList pdfRow(const TaxSummaryModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const TaxSummaryModel &row);
    // The exported rows counted and their amounts added up.
    static SummaryMetrics summaryMetrics(const QList<TaxSummaryModel> &rows);

    QCoro::Task<> exportTaxSummary(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<TaxSummaryModel> *m_table = nullptr;
};

}   // namespace reports
