#pragma once

#include "end_day_report_module/model/end_day_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

namespace print {
class DocumentPrinter;
}

namespace endday {

// Prints the day's close on the end-of-day printers that are not label
// printers, outside the print queue; each printer's line still orders it
// with the queued jobs.
class EndDaySummaryPrinter : public QObject {
    Q_OBJECT

public:
    explicit EndDaySummaryPrinter(print::DocumentPrinter &printers, QObject *parent = nullptr);

    // Never fails: trouble is a failure toast.
    QCoro::Task<> printEndDaySummary(QString difference, QList<EndDayOrderModel> orderMethodRecords,
                                     QList<EndDayPaymentModel> paymentRecords);
    bool isEndDayPrinting() const { return m_isEndDayPrinting; }

signals:
    void changed();

private:
    void setEndDayPrinting(bool flag);

    print::DocumentPrinter &m_printers;
    bool m_isEndDayPrinting = false;
};

}   // namespace endday
