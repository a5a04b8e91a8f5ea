#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

namespace reports {

// The refunded orders of the chosen period with the amount given back and
// why, and the period exported to a PDF or a spreadsheet. No summary on
// screen and no items button.
class RefundDetailsReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit RefundDetailsReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<RefundDetailsModel> *table() const { return m_table; }
    // The table's captions as shown, the amount's with the shop currency.
    QString headerText(int column) const;

    static QStringList exportHeaders();
    static QStringList pdfRow(const RefundDetailsModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const RefundDetailsModel &row);
    static SummaryMetrics summaryMetrics(const QList<RefundDetailsModel> &rows);

    QCoro::Task<> exportRefunds(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<RefundDetailsModel> *m_table = nullptr;
};

}   // namespace reports
