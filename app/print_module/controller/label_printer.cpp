// Sticker labels of a kitchen ticket, item barcode stickers and the test
// label, on the printers with the label role.

#include "print_module/controller/label_printer.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "localization/app_keys.h"
#include "print_module/controller/document_printer.h"
#include "print_module/controller/label_layout.h"
#include "print_module/controller/print_queue.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace print {

namespace {

// A label job lays out its sheet and hands it to the printers' lines before
// it first waits, so once it has been started the next job may start.
QCoro::Task<> passingTurn(QCoro::Task<> started, PrintQueue::Turn turn)
{
    // A QCoro task runs as soon as it is called, so the job passed in has already reached its
    // first wait or its end. The same task is returned so that the caller can still wait for the
    // printing to finish.
    turn.pass();
    return started;
}

}   // namespace

// Keeps references to the services and the design, not copies, so they all must outlive this
// object.
LabelPrinter::LabelPrinter(DocumentPrinter &printers, PrintQueue &queue, SavedPrinters &saved,
                           const LabelDesignSettings &design, QObject *parent)
    : QObject(parent), m_printers(printers), m_queue(queue), m_saved(saved), m_design(design)
{
}

// Each call needs one matching labelJobEnded. The jobs therefore leave early only before calling
// it.
void LabelPrinter::labelJobStarted()
{
    ++m_labelJobsRunning;
    setLabelPrinting(true);
}

void LabelPrinter::labelJobEnded()
{
    // With two jobs running, the first to end brings the count to 1 and the flag stays on; the
    // second brings it to 0 and clears it.
    if (--m_labelJobsRunning == 0)
        setLabelPrinting(false);
}

// Signals on every call, even when the flag keeps its value, as when a second job starts.
void LabelPrinter::setLabelPrinting(bool flag)
{
    m_isLabelPrinting = flag;
    emit changed();
}

std::optional<PrinterConfig> LabelPrinter::firstLabelPrinter()
{
    const QList<PrinterConfig> printers = m_saved.labelPrinters();
    if (printers.isEmpty())
        return std::nullopt;
    return printers.first();
}

// Sends the same finished sheet to all the printers: the builder ignores which printer it is asked
// for and returns its own copy of the bytes.
QCoro::Task<> LabelPrinter::printLabelSheet(QList<PrinterConfig> printers, QByteArray sheet)
{
    DispatchOptions options;
    options.isLabelMode = true;
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    const PageBuilder build = [sheet](const PrinterConfig &) { return sheet; };
    co_await m_printers.printOnEvery(printers, build, options);
}

// The lambda captures id and data by value, as the job may start after the caller's own variables
// are gone.
QCoro::Task<> LabelPrinter::printLabels(QString kotId, PrintingObj data)
{
    // Not a coroutine itself, as printBillNew.
    return m_queue.enqueue(
        [this, kotId, data](PrintQueue::Turn turn) { return passingTurn(printLabelsUnqueued(kotId, data), turn); });
}

QCoro::Task<> LabelPrinter::printLabelsUnqueued(QString kotId, PrintingObj data)
{
    // Without a label printer the job ends silently and the printing flag is never raised; the
    // barcode and test jobs show a message instead.
    const QList<PrinterConfig> printers = m_saved.labelPrinters();
    if (printers.isEmpty())
        co_return;
    labelJobStarted();
    try {
        if (!kotId.trimmed().isEmpty())
            data = data.copyWith(std::nullopt, std::nullopt, kotId);
        // A missing currency or shop name becomes empty text. The sticker then simply has no
        // outlet line.
        const QList<LabelStickerContent> contents =
            LabelContentMapper::fromOrder(AppPref::getShopCurrency().value_or(QString()), AppUtils::decimalPoint(),
                                          m_design, data, AppPref::getShopName().value_or(QString()));
        if (!contents.isEmpty()) {
            co_await printLabelSheet(printers, buildLabelPdf(m_design, contents, m_printers.buildPrintTheme()));
        }
    } catch (const std::exception &e) {
        // Failures are logged and go no further, so whoever waits for this task does not learn of
        // them.
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider._printLabelsUnqueued"), error);
        qDebug().noquote() << "Error printing labels: " + error;
    }
    // Stands after the try block so that it is reached on success and after a caught exception
    // alike; otherwise the flag would stay on.
    labelJobEnded();
}

QCoro::Task<> LabelPrinter::printMultipleItemBarcodes(QList<BarcodeRequest> requests)
{
    return m_queue.enqueue(
        [this, requests](PrintQueue::Turn turn) { return passingTurn(runBarcodeJob(requests), turn); });
}

QCoro::Task<> LabelPrinter::runBarcodeJob(QList<BarcodeRequest> requests)
{
    const QList<PrinterConfig> printers = m_saved.labelPrinters();
    if (printers.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_configure_a_printer_for_label_printing_first"));
        co_return;
    }
    labelJobStarted();
    try {
        QList<LabelStickerContent> contents;
        // Requests are not merged, so a repeated barcode gets its stickers again. "A" twice, a
        // blank code three times and "B" once give A, A, B.
        for (const auto &[barcode, count] : std::as_const(requests)) {
            const QString trimmed = barcode.trimmed();
            if (trimmed.isEmpty() || count < 1)
                continue;
            LabelStickerContent sticker;
            // Nothing else is filled in, so the design fields stay empty and the sticker shows the
            // barcode alone.
            sticker.barcode = trimmed;
            for (int i = 0; i < count; ++i)
                contents.append(sticker);
        }
        if (contents.isEmpty()) {
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_no_barcodes_selected_to_print"));
        } else {
            // The whole sheet is laid out before printing starts, so one barcode that cannot be
            // encoded sends the entire batch to the catch block and nothing is printed.
            co_await printLabelSheet(printers, buildLabelPdf(m_design, contents, m_printers.buildPrintTheme()));
        }
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider.printMultipleItemBarcodes"), error);
        qDebug().noquote() << "Error printing item barcodes: " + error;
    }
    labelJobEnded();
}

QCoro::Task<> LabelPrinter::printLabelTest()
{
    return m_queue.enqueue([this](PrintQueue::Turn turn) { return passingTurn(runLabelTestJob(), turn); });
}

QCoro::Task<> LabelPrinter::runLabelTestJob()
{
    const std::optional<PrinterConfig> printer = firstLabelPrinter();
    if (!printer) {
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_configure_a_printer_for_label_printing_first"));
        co_return;
    }
    labelJobStarted();
    try {
        // The change goes into a copy of the design; m_design keeps its own number of labels per
        // row.
        LabelDesignSettings::Changes oneLabel;
        oneLabel.labelsPerRowIndex = 0;
        const LabelDesignSettings design = m_design.copyWith(oneLabel);
        const QByteArray sheet = buildLabelPdf(design, {LabelStickerContent::sampleOfShop(design.separateLabelPerQty)},
                                               m_printers.buildPrintTheme());
        DispatchOptions options;
        options.isLabelMode = true;
        // One test label is enough, whatever number of copies would otherwise apply.
        options.copiesOverride = 1;
        // Named first: GCC 12 frees temporaries of a co_await expression twice.
        const QList<PrinterConfig> one{*printer};
        const PageBuilder build = [sheet](const PrinterConfig &) { return sheet; };
        // The success message depends on the result; a false result shows no message from here,
        // while an exception shows its text in the failure message below.
        if (co_await m_printers.printOnEvery(one, build, options))
            CustomToast::showCustomToast(
                l10n::fillTokens(l10n::tr("printer_setting_test_label_sent_to"), {{"{printer}", printer->lable}}));
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider.printLabelTest"), error);
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_error_printing_test_label"), {{"{reason}", error}}));
    }
    labelJobEnded();
}

}   // namespace print
