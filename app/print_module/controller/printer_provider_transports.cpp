// PrinterProvider: the transports of a page, the cash drawer and the state of
// printer discovery.
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

using print::PrinterConfig;

// ---- platform services ----

void PrinterProvider::setStarSdk(std::unique_ptr<print::StarSdk> sdk)
{
    // The new SDK goes in first, so that the wiring that follows reaches it and not the one being
    // replaced.
    m_transports.setStarSdk(std::move(sdk));
    m_star.wireStatusMonitoring();
}

QByteArray PrinterProvider::drawerKickCommand()
{
    // The length is given explicitly and must match the number of escapes, five here; a byte added
    // to the literal without raising it would be cut off.
    return QByteArray("\x1B\x70\x30\x33\x30", 5);
}

QCoro::Task<> PrinterProvider::sendBytesToPrinter(PrinterConfig printer, QByteArray bytes)
{
    // This is no coroutine: it hands back the task of sendBytes(), which owns the moved arguments
    // in its own frame. Errors therefore reach whoever awaits the returned task.
    return m_transports.sendBytes(std::move(printer), std::move(bytes));
}

// Exceptions stop here: they are logged, shown and turned into false. The two quieter failures, no
// connection and a print the SDK refused, have their own toasts and skip the error log.
QCoro::Task<bool> PrinterProvider::sendPdfToStarPrinter(PrinterConfig printer, QByteArray pdfBytes)
{
    const QString prefix = QStringLiteral("PrinterProvider.sendPdfToStarPrinter()");
    const bool is58mm = !printer.is80MM;
    PrintLogger::log(prefix
                     + QStringLiteral(" called. Name: %1, Identifier: %2, is58mm: %3")
                           .arg(printer.lable, printer.identifier, PrintLogger::flag(is58mm)));
    std::exception_ptr failure;
    try {
        StarPrinterHelper helper(*this);
        PrintLogger::log(prefix + QStringLiteral(": Connecting using StarPrinterHelper..."));
        const bool connected = co_await helper.connectToDevice(buildStarDevice(printer));
        PrintLogger::log(prefix + QStringLiteral(": Connection status = ") + PrintLogger::flag(connected));
        if (!connected) {
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_could_not_connect_to_star_printer"));
            co_return false;
        }
        // The narrower value goes with 58 mm paper, and the width is in dots: is80MM false gives
        // 384, true gives 576.
        const int width = is58mm ? 384 : 576;
        PrintLogger::log(prefix + QStringLiteral(": Printing PDF. width = %1 dots.").arg(width));
        // A time-out throws and so takes the handler's path, while a plain false from the SDK
        // shows the "print command failed" toast below.
        const bool printed = co_await bounded(starSdk().printPdf(pdfBytes, width), "Star print");
        PrintLogger::log(prefix + QStringLiteral(": SDK printPdf result = ") + PrintLogger::flag(printed));
        if (!printed)
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_star_printer_print_command_failed"));
        co_return printed;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = failureText(failure);
    PrintLogger::logError(QStringLiteral("PrinterProvider.sendPdfToStarPrinter"), error);
    qDebug().noquote() << "Error sending PDF to Star printer: " + error;
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("printer_setting_error_printing_on_star_printer"), {{"{reason}", error}}));
    co_return false;
}

// ---- cash drawer ----

QCoro::Task<> PrinterProvider::drawerOpen()
{
    // With the preference off, the saved printers are not even read, and no toast appears.
    if (!AppPref::getCashDrawerSetting())
        co_return;
    QList<PrinterConfig> printers;
    try {
        // Reading the records can throw; the error is shown here and no drawer is tried, so the
        // caller of drawerOpen() does not see it.
        printers = readSavedPrinters();
    } catch (const std::exception &e) {
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("printer_setting_drawer_open_failed"),
                                                            {{"{reason}", QString::fromUtf8(e.what())}}));
        co_return;
    }
    // A printer marked both bill and label is skipped. The drawers are opened one after another,
    // and since kickDrawer() catches its own errors, a printer that fails does not keep the next
    // one from its turn.
    for (const PrinterConfig &printer : std::as_const(printers))
        if (printer.bill && !printer.label)
            co_await kickDrawer(printer);
}

// Picks the route by brand first and connection type second, as testPrint() does, and reports
// problems by toast alone, because it has no result to return.
QCoro::Task<> PrinterProvider::kickDrawer(PrinterConfig printer)
{
    // Worked out before the try block because the error path below needs it to choose the message.
    const bool star = print::isStarPrinter(printer.brand);
    std::exception_ptr failure;
    try {
        if (star) {
            StarPrinterHelper helper(*this);
            if (co_await helper.connectToDevice(buildStarDevice(printer)))
                co_await bounded(starSdk().openCashDrawer(), "cash drawer");
            else
                CustomToast::showFailedCustomToast(l10n::tr("printer_setting_could_not_connect_to_star_printer_for"));
        } else if (print::isMarlowenPrinter(printer.brand) && printer.type == QLatin1String("Bluetooth")) {
            // A refused connection is an answer and gets its own toast; a connection that does not
            // answer in time throws and is reported as a failed drawer opening.
            if (co_await bounded(MarlowenPrinter::connect(printer.port), "connection"))
                co_await bounded(MarlowenPrinter::printRawBytes(drawerKickCommand()), "print");
            else
                CustomToast::showFailedCustomToast(l10n::tr("printer_setting_printer_connection_timed_out"));
        } else {
            // sendBytesToPrinter() logs a transport error and throws it again; the handler below
            // turns it into a toast.
            co_await sendBytesToPrinter(printer, drawerKickCommand());
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only after an exception, since the successful path and the refused connections leave
    // through the co_return above.
    const QString error = failureText(failure);
    if (star) {
        qDebug().noquote() << "Error: " + error;
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_error_printing_drawer_star"), {{"{reason}", error}}));
    } else {
        qDebug().noquote() << "drawerOpen failed for " + printer.lable + ": " + error;
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_drawer_open_failed"), {{"{reason}", error}}));
    }
}

// ---- printer discovery state ----

void PrinterProvider::setIsScanning(bool flag)
{
    // changed() is emitted even when the flag keeps its value, so a listener must not take the
    // signal as proof of a change.
    m_isScanning = flag;
    emit changed();
}

void PrinterProvider::setAvailableDevices(QList<print::FoundPrinter> devices)
{
    // The list replaces the earlier one as a whole; a scan that reports printers one by one has to
    // pass the collected list each time.
    m_availableDevices = std::move(devices);
    emit changed();
}
