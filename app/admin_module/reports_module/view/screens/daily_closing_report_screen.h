#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/report_closing_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>

class QLabel;
class QVBoxLayout;

namespace reports {

// One day, one month or a range of days: the orders and their amount per
// order type, the takings per payment method, and the total sales (the
// order types' amounts, each rounded by the shop's round-off before they
// are added). Nothing loads before get data; both tables go into one PDF
// or one spreadsheet, from the rows on screen. Cards in place of the
// tables on phones.
class DailyClosingReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    explicit DailyClosingReportScreen(const ReportHolders &holders, QWidget *parent = nullptr);

    QLabel *totalLine() const { return m_total; }
    ReportTable<DailyClosingOrder> *ordersTable() const { return m_ordersTable; }
    ReportTable<DailyClosingPayment> *paymentsTable() const { return m_paymentsTable; }
    QWidget *ordersCards() const { return m_ordersCards; }
    QWidget *paymentsCards() const { return m_paymentsCards; }
    QLabel *ordersEmptyText() const { return m_ordersEmpty; }
    QLabel *paymentsEmptyText() const { return m_paymentsEmpty; }

    // An amount as every cell of the report shows it: rounded off, with the
    // shop's decimals.
    static QString amountText(double amount);
    static QString paymentName(const DailyClosingPayment &row);
    // Both tables as the PDF and the spreadsheet get them; an empty list
    // gives a table without rows, which the writers leave out.
    static QList<PdfTableData> pdfTables(const QList<DailyClosingOrder> &orders,
                                         const QList<DailyClosingPayment> &payments);
    static QList<ExcelTableData> excelTables(const QList<DailyClosingOrder> &orders,
                                             const QList<DailyClosingPayment> &payments);
    SummaryMetrics summaryMetrics() const;

    // The export menu's work, on the rows loaded.
    QCoro::Task<> exportDailyClosing(bool excel);

protected:
    void refreshReport() override;

private:
    void fillCards();

    QLabel *m_total = nullptr;
    ReportTable<DailyClosingOrder> *m_ordersTable = nullptr;
    ReportTable<DailyClosingPayment> *m_paymentsTable = nullptr;
    QLabel *m_ordersHeading = nullptr;
    QLabel *m_paymentsHeading = nullptr;
    QWidget *m_ordersCards = nullptr;
    QWidget *m_paymentsCards = nullptr;
    QVBoxLayout *m_ordersCardColumn = nullptr;
    QVBoxLayout *m_paymentsCardColumn = nullptr;
    QLabel *m_ordersEmpty = nullptr;
    QLabel *m_paymentsEmpty = nullptr;
};

}   // namespace reports
