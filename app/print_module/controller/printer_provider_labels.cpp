// Sticker labels of a kitchen ticket, item barcode stickers and the test
// label, on the printers with the label role.

#include "print_module/controller/printer_provider.h"

#include "core/prefs/app_pref.h"
#include "core/utils/app_utils.h"
#include "print_module/controller/label_layout.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

using print::PrinterConfig;

// Makes one label PDF out of a ticket, a list of barcodes or a sample, and sends it to printers
// with the label role. The queued entry points wrap a job in enqueuePrint; the job looks up the
// printers, raises the label-printing flag, builds the sheet from m_labelDesign and dispatches it
// in label mode. The flag goes up only once a printer is found and comes down after the try block,
// so an early return leaves it untouched and a caught exception still clears it. Setting it emits
// changed() even when the value stays the same.
void PrinterProvider::setLabelPrinting(bool flag)
{
    m_isLabelPrinting = flag;
    emit changed();
}

// Takes the first entry in getLabelPrinters() order, or nullopt when there is none. The test label
// goes to this printer alone, while ticket labels and barcodes go to every label printer.
std::optional<PrinterConfig> PrinterProvider::getSelectedLabelPrinterConfig()
{
    const QList<PrinterConfig> printers = getLabelPrinters();
    if (printers.isEmpty())
        return std::nullopt;
    return printers.first();
}

QCoro::Task<> PrinterProvider::printLabelSheet(QList<PrinterConfig> printers, QByteArray sheet)
{
    DispatchOptions options;
    options.isLabelMode = true;
    // Named first: GCC 12 frees temporaries of a co_await expression twice.
    const std::function<QByteArray(const PrinterConfig &)> build = [sheet](const PrinterConfig &) { return sheet; };
    // Each printer gets the same bytes, since the sheet depends on the label design and not on the
    // printer. The bool result is dropped, so a refused dispatch does not reach the caller.
    co_await printOnEvery(printers, build, options);
}

QCoro::Task<> PrinterProvider::printLabels(QString kotId, PrintingObj data)
{
    // Not a coroutine itself, as printBillNew.
    return enqueuePrint([this, kotId, data]() { return printLabelsUnqueued(kotId, data); });
}

// Takes no queue turn, so a job already holding one can await it; awaiting printLabels there would
// wait on a turn that cannot come. Without a label printer it ends silently, unlike the barcode
// and test jobs.
QCoro::Task<> PrinterProvider::printLabelsUnqueued(QString kotId, PrintingObj data)
{
    const QList<PrinterConfig> printers = getLabelPrinters();
    if (printers.isEmpty())
        co_return;
    setLabelPrinting(true);
    try {
        // A blank id such as "  " leaves the data as it came; any other id is put in untrimmed.
        if (!kotId.trimmed().isEmpty())
            data = data.copyWith(std::nullopt, std::nullopt, kotId);
        const QList<print::LabelStickerContent> contents = print::LabelContentMapper::fromOrder(
            AppPref::getShopCurrency().value_or(QString()), AppUtils::decimalPoint(), m_labelDesign, data,
            AppPref::getShopName().value_or(QString()));
        if (!contents.isEmpty()) {
            co_await printLabelSheet(printers, print::buildLabelPdf(m_labelDesign, contents, buildPrintTheme()));
        }
    } catch (const std::exception &e) {
        // The failure is logged and kept here, so an awaiting caller sees a normal completion.
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider._printLabelsUnqueued"), error);
        qDebug().noquote() << "Error printing labels: " + error;
    }
    setLabelPrinting(false);
}

QCoro::Task<> PrinterProvider::printItemBarcodes(QString barcode, int count)
{
    return printMultipleItemBarcodes({BarcodeRequest(barcode, count)});
}

// The whole list is one job, so all requests share one turn and one sheet.
QCoro::Task<> PrinterProvider::printMultipleItemBarcodes(QList<BarcodeRequest> requests)
{
    return enqueuePrint([this, requests]() { return runBarcodeJob(requests); });
}

QCoro::Task<> PrinterProvider::runBarcodeJob(QList<BarcodeRequest> requests)
{
    const QList<PrinterConfig> printers = getLabelPrinters();
    if (printers.isEmpty()) {
        CustomToast::showFailedCustomToast(QStringLiteral("Configure a printer for label printing first"));
        co_return;
    }
    setLabelPrinting(true);
    try {
        QList<print::LabelStickerContent> contents;
        // Blank barcodes and counts below 1 are skipped: " 123 " with 2, "" with 5 and "9" with 0
        // give two stickers, both "123".
        for (const auto &[barcode, count] : std::as_const(requests)) {
            const QString trimmed = barcode.trimmed();
            if (trimmed.isEmpty() || count < 1)
                continue;
            print::LabelStickerContent sticker;
            sticker.barcode = trimmed;
            for (int i = 0; i < count; ++i)
                contents.append(sticker);
        }
        if (contents.isEmpty()) {
            CustomToast::showFailedCustomToast(QStringLiteral("No barcodes selected to print"));
        } else {
            co_await printLabelSheet(printers, print::buildLabelPdf(m_labelDesign, contents, buildPrintTheme()));
        }
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider.printMultipleItemBarcodes"), error);
        qDebug().noquote() << "Error printing item barcodes: " + error;
    }
    setLabelPrinting(false);
}

QCoro::Task<> PrinterProvider::printLabelTest()
{
    return enqueuePrint([this]() { return runLabelTestJob(); });
}

QCoro::Task<> PrinterProvider::runLabelTestJob()
{
    const std::optional<PrinterConfig> printer = getSelectedLabelPrinterConfig();
    if (!printer) {
        CustomToast::showFailedCustomToast(QStringLiteral("Configure a printer for label printing first"));
        co_return;
    }
    setLabelPrinting(true);
    try {
        // The change is made on a copy, so the test leaves the stored design's labels per row as
        // they are.
        print::LabelDesignSettings::Changes oneLabel;
        oneLabel.labelsPerRowIndex = 0;
        const print::LabelDesignSettings design = m_labelDesign.copyWith(oneLabel);
        const QByteArray sheet = print::buildLabelPdf(
            design, {print::LabelStickerContent::sampleOfShop(design.separateLabelPerQty)}, buildPrintTheme());
        DispatchOptions options;
        options.isLabelMode = true;
        options.copiesOverride = 1;
        // Only success is announced here; on false, dispatchToHardware has already shown its own
        // toast.
        if (co_await dispatchToHardware(sheet, *printer, options))
            CustomToast::showCustomToast(QStringLiteral("Test label sent to ") + printer->lable);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        PrintLogger::logError(QStringLiteral("PrinterProvider.printLabelTest"), error);
        CustomToast::showFailedCustomToast(QStringLiteral("Error printing test label: ") + error);
    }
    setLabelPrinting(false);
}
