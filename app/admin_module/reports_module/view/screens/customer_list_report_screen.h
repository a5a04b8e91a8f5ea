#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_customer_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QVBoxLayout;

namespace reports {

class ExportReportButton;

// Every customer of the shop with name and mobile number, a page at a
// time; no period. The export holds the page shown.
class CustomerListScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit CustomerListScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<CustomerListModel> *table() const { return m_table; }
    ExportReportButton *exportButton() const { return m_export; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const CustomerListModel &row);
    static QVariantList excelRow(const CustomerListModel &row);

    QCoro::Task<> exportCustomerList(bool excel);

protected:
    void refreshReport() override;

private:
    ReportTable<CustomerListModel> *m_table = nullptr;
    ExportReportButton *m_export = nullptr;
};

// Every customer with the total of their orders, in the server's ranking;
// cards in place of the table on phones. The export holds the page shown.
class CustomerListByRevenueScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit CustomerListByRevenueScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    ReportTable<CustomerListByRevenueModel> *table() const { return m_table; }
    // The phone's cards, one per row.
    QWidget *cards() const { return m_cards; }
    ExportReportButton *exportButton() const { return m_export; }

    static QStringList exportHeaders();
    static QStringList pdfRow(const CustomerListByRevenueModel &row);
    // The amount stays a number.
    static QVariantList excelRow(const CustomerListByRevenueModel &row);
    // The customers of the whole list as the server counts them, not only
    // those of the exported page.
    SummaryMetrics summaryMetrics() const;

    QCoro::Task<> exportCustomerListByRevenue(bool excel);

protected:
    void refreshReport() override;

private:
    void fitToWindow();
    void fillCards();

    ReportTable<CustomerListByRevenueModel> *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    ExportReportButton *m_export = nullptr;
};

}   // namespace reports
