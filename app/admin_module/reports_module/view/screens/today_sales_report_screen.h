#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QLabel;

namespace reports {

class ExportReportButton;

// The orders since the current cash-drawer session was opened: no period
// to choose, the session's sales and order count as the server gives them,
// the items of any order, and the page shown exported to a PDF or a
// spreadsheet.
class TodaySalesReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit TodaySalesReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<TodaySalesModel> *table() const { return m_table; }
    QLabel *amountLine() const { return m_amount; }
    QLabel *countLine() const { return m_count; }
    ExportReportButton *exportButton() const { return m_export; }

    static QStringList exportHeaders();
    // The split payment method when there is one (the table never shows it).
    static QStringList pdfRow(const TodaySalesModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const TodaySalesModel &row);
    // The session's figures as the server gives them.
    SummaryMetrics summaryMetrics() const;

    QCoro::Task<> exportTodaySales(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<TodaySalesModel> *m_table = nullptr;
    ExportReportButton *m_export = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_count = nullptr;
};

}   // namespace reports
