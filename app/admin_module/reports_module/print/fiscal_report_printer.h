#pragma once

#include "admin_module/reports_module/model/fiscal_report_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

namespace print {
class DocumentPrinter;
}

namespace reports {

// Prints the daily and monthly fiscal reports on every saved printer,
// outside the print queue; each printer's line still orders them with the
// queued jobs.
class FiscalReportPrinter : public QObject {
    Q_OBJECT

public:
    explicit FiscalReportPrinter(print::DocumentPrinter &printers, QObject *parent = nullptr);

    // Never fail towards the caller: a failure is logged and ends the run.
    QCoro::Task<> printFiscalDailyReport(QList<FiscalDailyReportModel> reports);
    QCoro::Task<> printFiscalMonthlyReport(FiscalMonthlyReportModel report);
    bool isFiscalReportPrinting() const { return m_isFiscalReportPrinting; }

signals:
    void changed();

private:
    void setFiscalReportPrinting(bool flag);

    print::DocumentPrinter &m_printers;
    bool m_isFiscalReportPrinting = false;
};

}   // namespace reports
