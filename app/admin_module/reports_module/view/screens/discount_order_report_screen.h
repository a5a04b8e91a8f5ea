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

// The discounted orders of the chosen period with their coupon and
// discount, the period's amount and order count as the server gives them,
// the items of any order, and the period exported to a PDF or a
// spreadsheet.
class DiscountOrderReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit DiscountOrderReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<DiscountOrderModel> *table() const { return m_table; }
    QLabel *amountLine() const { return m_amount; }
    QLabel *countLine() const { return m_count; }

    static QStringList exportHeaders();
    // The split payment method whenever the row has one, even an empty one.
    static QString paymentOf(const DiscountOrderModel &row);
    static QStringList pdfRow(const DiscountOrderModel &row);
    // The amounts stay numbers and the coupon code stands as sent.
    static QVariantList excelRow(const DiscountOrderModel &row);
    // Made from the rows the export holds.
    SummaryMetrics summaryMetrics(const QList<DiscountOrderModel> &rows) const;

    QCoro::Task<> exportDiscountOrders(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<DiscountOrderModel> *m_table = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_count = nullptr;
};

}   // namespace reports
