#pragma once

#include "print_module/controller/printing_obj.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/model/printer_config.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

namespace print {

class DocumentPrinter;
class PrintQueue;
class SavedPrinters;

// The sticker jobs: the labels of a kitchen ticket, item barcode stickers and
// the designer's test label, each on the saved printers with the label role,
// in the label design of the moment.
class LabelPrinter : public QObject {
    Q_OBJECT

public:
    using BarcodeRequest = std::pair<QString, int>;

    LabelPrinter(DocumentPrinter &printers, PrintQueue &queue, SavedPrinters &saved, const LabelDesignSettings &design,
                 QObject *parent = nullptr);

    // The first saved label printer; none without one.
    std::optional<PrinterConfig> firstLabelPrinter();
    // Queues the stickers of a ticket (a blank id keeps the data's own).
    QCoro::Task<> printLabels(QString kotId, PrintingObj data);
    // The same at once, for a job already running in the queue.
    QCoro::Task<> printLabelsUnqueued(QString kotId, PrintingObj data);
    QCoro::Task<> printMultipleItemBarcodes(QList<BarcodeRequest> requests);
    // The designer's sample sticker on the first label printer, queued.
    QCoro::Task<> printLabelTest();
    bool isLabelPrinting() const { return m_isLabelPrinting; }
    void setLabelPrinting(bool flag);

signals:
    void changed();

private:
    void labelJobStarted();
    void labelJobEnded();
    QCoro::Task<> printLabelSheet(QList<PrinterConfig> printers, QByteArray sheet);
    QCoro::Task<> runBarcodeJob(QList<BarcodeRequest> requests);
    QCoro::Task<> runLabelTestJob();

    DocumentPrinter &m_printers;
    PrintQueue &m_queue;
    SavedPrinters &m_saved;
    const LabelDesignSettings &m_design;
    bool m_isLabelPrinting = false;
    // Jobs overlap while they wait for their printers: the flag stays on
    // until the last has ended.
    int m_labelJobsRunning = 0;
};

}   // namespace print
