#pragma once

#include "print_module/controller/printing_obj.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace print {

// What the order screens ask of printing: an order's bill, its kitchen
// tickets and their stickers, each queued, and whether each is printing now.
class OrderPrinter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Queues the bill of an order (marked settled when paid); completes when
    // the job has run. `onSuccess` runs once a printer took it. Failures go
    // to the print log, not to the caller.
    virtual QCoro::Task<> printBillNew(QString orderId, PrintingObj printData, bool settled,
                                       std::function<void()> onSuccess = {}) = 0;
    // Queues one kitchen ticket, with its labels when asked; completes when
    // the job has run. Failures go to the print log, not to the caller.
    virtual QCoro::Task<> printKotNew(QString kotId, PrintingObj printData, bool printLabels = true) = 0;
    // Queues the stickers of a ticket (a blank id keeps the data's own).
    virtual QCoro::Task<> printLabels(QString kotId, PrintingObj data) = 0;
    virtual bool isBillPrinting() const = 0;
    virtual bool isKotPrinting() const = 0;
    virtual bool isLabelPrinting() const = 0;
    // Whether a saved printer has the label role.
    virtual bool hasLabelPrinter() = 0;
    // From the preference, whatever has been loaded.
    virtual bool hasSavedPrinters() const = 0;

signals:
    // Printing's state changed, the flags above among it.
    void changed();
};

}   // namespace print
