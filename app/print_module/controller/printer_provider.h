#pragma once

#include "print_module/controller/print_line.h"
#include "print_module/controller/printing_obj.h"
#include "shared/status/holder_status.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

// State holder of printing. What exists so far: the saved printer list (the
// preference "savedPrinterList", one JSON text per printer), the cash-drawer
// switch and the entry points that other screens call. Print dispatch comes
// with the printer module; until then a print with saved printers reports
// that it did not print. Virtual where tests replace the behaviour.
class PrinterProvider : public QObject, public PrinterStatus {
    Q_OBJECT

public:
    explicit PrinterProvider(QObject *parent = nullptr);

    // The saved printers' JSON texts, loaded at construction and by reload().
    QStringList savedPrinterList() const { return m_savedPrinters; }
    bool hasSavedPrinters() const override { return !m_savedPrinters.isEmpty(); }
    void reloadSavedPrinters();

    // Prints an estimate of the lines; with no printer shows "No Printer
    // Found!". True only when the estimate was printed.
    virtual QCoro::Task<bool> printEst(print::PrintLines lines);
    // Kicks the cash drawer when the setting is on.
    QCoro::Task<> drawerOpen() override;
    // Stores the cash-drawer setting and notifies.
    void toggleCashDrawer(bool on) override;
    bool cashDrawerSetting() const override;
    QMetaObject::Connection onPrintersChanged(QObject *receiver, std::function<void()> slot) override;

    // Queues the bill of an order (marked settled when paid); completes when
    // the job has run. Failures go to the print log, not to the caller.
    virtual QCoro::Task<> printBillNew(QString orderId, PrintingObj printData, bool settled);
    // Queues one kitchen ticket, with its labels when asked; completes when
    // the job has run. Failures go to the print log, not to the caller.
    virtual QCoro::Task<> printKotNew(QString kotId, PrintingObj printData, bool printLabels = true);

signals:
    void changed();

private:
    QStringList m_savedPrinters;
};
