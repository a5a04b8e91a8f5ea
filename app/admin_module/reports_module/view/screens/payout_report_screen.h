#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QLabel;

namespace reports {

// The web-store orders of the period paid online, with what the restaurant
// receives of each: amount, gateway fee, commission and payout, the order's
// and the gateway's status; the period's sales and order count as the
// server counts them. Only the administrator login (or a login that is not
// a staff one) may export it.
class RazorpayPayoutReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit RazorpayPayoutReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<RazorpayPayoutModel> *table() const { return m_table; }
    QLabel *totalSalesLine() const { return m_totalSales; }
    QLabel *orderCountLine() const { return m_orderCount; }

    // A plain decimal that keeps one decimal when whole: 2 is "2.0", 12.5 "12.5".
    static QString plainDecimal(double value);
    // The first summary line up to its figure: with the period's label, or
    // the plain total sales caption for "Custom" and unnamed periods.
    static QString salesLabel(const QString &filter);
    static QStringList exportHeaders();
    static QStringList pdfRow(const RazorpayPayoutModel &row);
    // The three amounts stay numbers.
    static QVariantList excelRow(const RazorpayPayoutModel &row);
    // Counted over the exported rows, not the server's totals.
    SummaryMetrics summaryMetrics(const QList<RazorpayPayoutModel> &rows) const;

    // The export menu's work; refused for a staff login without the administrator's.
    QCoro::Task<> exportRazorpayPayout(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<RazorpayPayoutModel> *m_table = nullptr;
    QLabel *m_totalSales = nullptr;
    QLabel *m_orderCount = nullptr;
};

}   // namespace reports
