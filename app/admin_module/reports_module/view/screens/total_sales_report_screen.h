#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_sales_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>

class QLabel;

namespace reports {

// Every order of the chosen period with its date, invoice number, customer,
// payment, order type and amounts; the period's total sales and order
// count as the server counts them; the items of any order; the whole
// period exported to a PDF or a spreadsheet.
class TotalSalesReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit TotalSalesReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<TotalSalesModel> *table() const { return m_table; }
    QLabel *totalSalesLine() const { return m_totalSales; }
    QLabel *orderCountLine() const { return m_orderCount; }

    // The report's table with its items buttons.
    static ReportTable<TotalSalesModel> *makeTable(OrderItemDetail &items, QWidget *parent = nullptr);
    // The translated period of the summary; empty for "Custom" and any
    // period that is not one of the named ones.
    static QString periodLabel(const QString &filter);
    // The point-of-sale number when there is one, else the order id: in the
    // table and in both exports, so that an exported order can be found.
    static QString invoiceId(const TotalSalesModel &row);
    static QStringList exportHeaders();
    static QStringList pdfRow(const TotalSalesModel &row);
    // The amounts stay numbers.
    static QVariantList excelRow(const TotalSalesModel &row);
    SummaryMetrics summaryMetrics() const;

    // The export menu's work: the whole period, as a spreadsheet or a PDF.
    QCoro::Task<> exportTotalSales(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<TotalSalesModel> *m_table = nullptr;
    QLabel *m_totalSales = nullptr;
    QLabel *m_orderCount = nullptr;
};

}   // namespace reports
