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

// The voided orders of the chosen period with their status, the period's
// void amount and count as the server gives them, the items of any order,
// and the period exported to a PDF or a spreadsheet.
class VoidOrderReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit VoidOrderReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<VoidOrderModel> *table() const { return m_table; }
    QLabel *amountLine() const { return m_amount; }
    QLabel *countLine() const { return m_count; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const VoidOrderModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const VoidOrderModel &row);
    // Made from the rows the export holds.
    SummaryMetrics summaryMetrics(const QList<VoidOrderModel> &rows) const;

    QCoro::Task<> exportVoidOrders(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<VoidOrderModel> *m_table = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_count = nullptr;
};

}   // namespace reports
