#pragma once

#include "print_module/controller/print_queue.h"
#include "print_module/controller/printing_obj.h"
#include "print_module/model/printer_config.h"
#include "print_module/service/print_page.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class PrinterStatus;

namespace print {

class DocumentPrinter;
class PrinterTransports;

// The bill job: one bill per bill printer at its own paper width, the cash
// drawer after a settled cash bill, and the on-screen preview in demo mode.
class BillPrinter : public QObject {
    Q_OBJECT

public:
    BillPrinter(DocumentPrinter &printers, PrintQueue &queue, PrinterTransports &transports, PrinterStatus &drawer,
                QObject *parent = nullptr);
    ~BillPrinter() override;

    // Queues the bill of an order (marked settled when paid); completes when
    // the job has run. Failures go to the print log, not to the caller.
    QCoro::Task<> printBillNew(QString orderId, PrintingObj printData, bool settled,
                               std::function<void()> onSuccess = {});
    bool isBillPrinting() const { return m_isBillPrinting; }
    void setBillPrinting(bool flag);
    // What one bill job computed once for all its printers.
    struct BillJob;
    // Prints the job's bill on every bill printer; also the preview's button.
    // The turn of the queued job passes once every bill is on its printer's
    // line.
    QCoro::Task<> printToAllPrinters(std::shared_ptr<const BillJob> job, PrintQueue::Turn turn = {});
    // Shows a laid-out bill with a print action (demo mode); the screens set it.
    using BillPreviewPresenter = std::function<void(QByteArray pdf, std::function<void()> onPrint)>;
    void setBillPreviewPresenter(BillPreviewPresenter presenter) { m_billPreview = std::move(presenter); }

signals:
    void changed();

private:
    QCoro::Task<> runBillJob(QString orderId, PrintingObj printData, bool settled, std::function<void()> onSuccess,
                             PrintQueue::Turn turn);
    // The bill on one printer, then its cash drawer when the bill asks for it.
    QCoro::Task<bool> printOn(std::shared_ptr<const BillJob> job, PrinterConfig printer, printpage::Document page,
                              bool drawer);

    DocumentPrinter &m_printers;
    PrintQueue &m_queue;
    PrinterTransports &m_transports;
    PrinterStatus &m_drawer;
    BillPreviewPresenter m_billPreview;
    bool m_isBillPrinting = false;
    // Jobs overlap while they wait for their printers: the flag stays on
    // until the last has ended.
    int m_billJobsRunning = 0;
};

}   // namespace print
