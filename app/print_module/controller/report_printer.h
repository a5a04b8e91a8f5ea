#pragma once

#include "core/utils/json_utils.h"
#include "print_module/controller/print_line.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

namespace print {

class DocumentPrinter;

// The print-outs of printing's own that come from no order: the estimate
// of the cart, an expense voucher and the reservation list, each on every
// saved printer.
class ReportPrinter : public QObject {
    Q_OBJECT

public:
    explicit ReportPrinter(DocumentPrinter &printers, QObject *parent = nullptr);

    // With no printer shows "No Printer Found!". True only when a printer
    // took it; a layout failure reaches the caller.
    QCoro::Task<bool> printEst(PrintLines lines);
    // One expense record (its map form); a layout failure reaches the caller.
    QCoro::Task<> printExpenses(jsonutil::Json expense);
    QCoro::Task<> printTableReservations(ReservationLines reservations, QString date);
    bool isReservationPrinting() const { return m_isReservationPrinting; }

signals:
    void changed();

private:
    void setReservationPrinting(bool flag);

    DocumentPrinter &m_printers;
    bool m_isReservationPrinting = false;
};

}   // namespace print
