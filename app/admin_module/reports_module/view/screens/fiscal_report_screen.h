#pragma once

#include "admin_module/reports_module/helper/report_export_data.h"
#include "admin_module/reports_module/model/fiscal_report_models.h"
#include "admin_module/reports_module/view/screens/report_screen_frame.h"
#include "admin_module/reports_module/view/widgets/report_data_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace reports {

class ExportReportButton;
class FiscalReportPrinter;
class ReportFilterPanel;
class ReportFilterRow;

// The fiscal (VAT) reports the server keeps for the shop: the daily reports
// of a date range (sales and VAT per VAT label) or the monthly report of
// one month (per VAT rate, with the month's totals). The shown report is
// printed on every saved printer and exported to a PDF or a spreadsheet.
// Its texts are fixed, not translated.
class FiscalReportScreen : public ReportScreenFrame {
    Q_OBJECT

public:
    static constexpr char kDaily[] = "Daily";
    static constexpr char kMonthly[] = "Monthly";

    // One row of the monthly report: a VAT rate with its net sales and VAT.
    struct MonthlyVatRow {
        QString label;
        double netSales = 0;
        double vat = 0;
    };

    // Without `printer` (no print service) printing says no printer was found.
    FiscalReportScreen(const ReportHolders &holders, FiscalReportPrinter *printer, QWidget *parent = nullptr);

    const QString &reportType() const { return m_type; }
    // A chip's tap: the other report type is shown, nothing is fetched.
    void selectReportType(const QString &type);
    // Whether the chosen type has a loaded report.
    bool hasReport() const;

    ReportFilterRow *typeRow() const { return m_typeRow; }
    ReportFilterPanel *panel() const { return m_panel; }
    // The print and export buttons of the window's width.
    QPushButton *printButton() const;
    ExportReportButton *exportButton() const;
    QWidget *dailySection() const { return m_dailySection; }
    QWidget *monthlySection() const { return m_monthlySection; }
    ReportDataTable *dailyTable() const { return m_dailyTable; }
    ReportDataTable *monthlyTable() const { return m_monthlyTable; }
    // The summary lines of the chosen type, top to bottom.
    QStringList summaryLines() const;

    // The distinct non-empty net-sales labels of the reports, in the order
    // they first occur.
    static QStringList taxLabels(const QList<FiscalDailyReportModel> &reports);
    // The rates with a letter, in the report's order.
    static QList<MonthlyVatRow> buildMonthlyRows(const FiscalMonthlyReportModel &report);
    // A real number as its shortest text, whole numbers with ".0" (5 reads 5.0).
    static QString rateText(double percentage);
    static QString timeOfDay(const QDateTime &at);

    QStringList exportHeaders() const;
    static QStringList dailyPdfRow(const FiscalDailyReportModel &report, const QStringList &labels);
    static QVariantList dailyExcelRow(const FiscalDailyReportModel &report, const QStringList &labels);
    static QStringList monthlyPdfRow(const MonthlyVatRow &row);
    static QVariantList monthlyExcelRow(const MonthlyVatRow &row);
    SummaryMetrics summaryMetrics() const;

    // The daily report's range of days, or the monthly report's month.
    QString periodCaption() const override;
    QCoro::Task<> exportFiscalReport(bool excel);
    QCoro::Task<> printReport();

protected:
    void refreshReport() override;

private:
    struct Actions {
        QWidget *row = nullptr;
        QPushButton *print = nullptr;
        ExportReportButton *exportButton = nullptr;
    };

    Actions makeActions(QWidget *parent, bool fillLine);
    void refreshPrinting();
    void refreshDaily();
    void refreshMonthly();
    // The currency of the chosen type's report.
    QString currency() const;

    FiscalReportPrinter *m_printer = nullptr;
    QString m_type = QString::fromLatin1(kDaily);
    ReportFilterRow *m_typeRow = nullptr;
    ReportFilterPanel *m_panel = nullptr;
    Actions m_wideActions;
    Actions m_phoneActions;
    QWidget *m_dailySection = nullptr;
    QVBoxLayout *m_dailyColumn = nullptr;
    QLabel *m_dailyGross = nullptr;
    QLabel *m_dailyCount = nullptr;
    QPointer<ReportDataTable> m_dailyTable;
    QStringList m_dailyCaptions;
    QWidget *m_monthlySection = nullptr;
    QVBoxLayout *m_monthlyColumn = nullptr;
    QList<QLabel *> m_monthlyLines;
    QPointer<ReportDataTable> m_monthlyTable;
    QStringList m_monthlyCaptions;
};

}   // namespace reports
