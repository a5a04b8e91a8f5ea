// PrinterProvider: printing on Star printers through their SDK and keeping
// the connected printer's status.
#include "core/utils/failure_text.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

using print::PrinterConfig;
using print::StarStatus;

// Translates a saved record into the device description that the Star helper connects to; nothing
// is checked here, so an empty identifier is passed on as it is.
print::StarDevice PrinterProvider::buildStarDevice(const PrinterConfig &printer)
{
    print::StarDevice device;
    device.identifier = printer.identifier;
    // The comparison is exact and LAN is the fallback: an empty type, "usb" in lower case or
    // "Inbuilt Bluetooth" all end up as Lan.
    device.interfaceType = printer.type == QLatin1String("USB")         ? print::StarInterface::Usb
                           : printer.type == QLatin1String("Bluetooth") ? print::StarInterface::Bluetooth
                                                                        : print::StarInterface::Lan;
    device.model = printer.model;
    return device;
}

// Reports failure through the result and not by throwing: a refused connection, a refused print
// and an exception each show their own toast and give false. A caller that adds a toast on false
// would tell the user twice.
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
            CustomToast::showFailedCustomToast(QStringLiteral("Could not connect to Star printer"));
            co_return false;
        }
        // The SDK takes the width in dots, not millimetres: a record with is80MM false prints 384
        // dots wide, one with is80MM true 576.
        const int width = is58mm ? 384 : 576;
        PrintLogger::log(prefix + QStringLiteral(": Printing PDF. width = %1 dots.").arg(width));
        // The await is bounded so that an SDK that does not answer ends in the handler below as a
        // time-out error instead of leaving the caller waiting.
        const bool printed = co_await bounded(starSdk().printPdf(pdfBytes, width), "Star print");
        PrintLogger::log(prefix + QStringLiteral(": SDK printPdf result = ") + PrintLogger::flag(printed));
        if (!printed)
            CustomToast::showFailedCustomToast(QStringLiteral("Star printer: print command failed"));
        co_return printed;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = failureText(failure);
    PrintLogger::logError(QStringLiteral("PrinterProvider.sendPdfToStarPrinter"), error);
    qDebug().noquote() << "Error sending PDF to Star printer: " + error;
    CustomToast::showFailedCustomToast(QStringLiteral("Error printing on Star printer: ") + error);
    co_return false;
}

// The callbacks are stored on the current SDK object, so after that object is replaced the new one
// stays silent until its own callbacks are set.
void PrinterProvider::wireStarStatusMonitoring()
{
    const QString prefix = QStringLiteral("PrinterProvider._wireStarStatusMonitoring: ");
    // The SDK may call back after the provider is gone. The QPointer turns null when the provider
    // is destroyed, and each callback tests it before touching a member.
    QPointer<PrinterProvider> self(this);
    starSdk().onStatusChanged = [self, prefix](StarStatus status) {
        if (!self)
            return;
        PrintLogger::log(prefix
                         + QStringLiteral("statusChanged callback -> online = %1, paperEmpty = %2")
                               .arg(PrintLogger::flag(status.online), PrintLogger::flag(status.paperEmpty)));
        self->m_starStatus = status;
        // Toasts mark a change, not a state. With reports online, offline, offline, only the
        // second shows the offline toast, because by the third m_lastStarOnline is already false.
        if (self->m_lastStarOnline && !status.online) {
            PrintLogger::log(prefix + QStringLiteral("Star printer went offline."));
            CustomToast::showFailedCustomToast(QStringLiteral("Star printer went offline"));
        }
        if (!self->m_lastStarPaperEmpty && status.paperEmpty) {
            PrintLogger::log(prefix + QStringLiteral("Star printer is out of paper."));
            CustomToast::showFailedCustomToast(QStringLiteral("Star printer is out of paper"));
        }
        // The last values are updated after both comparisons. Updated earlier, they would equal
        // the new status and neither toast could appear.
        self->m_lastStarOnline = status.online;
        self->m_lastStarPaperEmpty = status.paperEmpty;
        emit self->changed();
    };
    // Success is only logged here; the identifier is recorded through
    // setConnectedStarIdentifier().
    starSdk().onConnectionComplete = [self, prefix](bool success) {
        if (!self)
            return;
        PrintLogger::log(prefix + QStringLiteral("connectionComplete callback -> success = ")
                         + PrintLogger::flag(success));
        if (success)
            return;
        PrintLogger::log(prefix + QStringLiteral("Star printer connection lost."));
        CustomToast::showFailedCustomToast(QStringLiteral("Star printer connection lost"));
        // Without an identifier refreshStarPrinterStatus() stops asking the SDK, and dropping the
        // status keeps listeners of changed() from showing the lost printer as online.
        self->m_connectedStarIdentifier.reset();
        self->m_starStatus.reset();
        emit self->changed();
    };
}

// Gives nullopt both when no Star printer is connected and when the query fails. A failure is
// logged without a toast and leaves the previous m_starStatus in place.
QCoro::Task<std::optional<StarStatus>> PrinterProvider::refreshStarPrinterStatus()
{
    if (!m_connectedStarIdentifier)
        co_return std::nullopt;
    std::exception_ptr failure;
    try {
        const StarStatus status = co_await bounded(starSdk().getStatus(), "Star status");
        // The m_last flags are left alone, so a change first seen here shows no toast, and the
        // next callback is still compared with the callback before it.
        m_starStatus = status;
        emit changed();
        co_return status;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("PrinterProvider.refreshStarPrinterStatus"), failureText(failure));
    co_return std::nullopt;
}

void PrinterProvider::setConnectedStarIdentifier(std::optional<QString> identifier)
{
    m_connectedStarIdentifier = std::move(identifier);
    // A status belongs to a connected printer, so it goes with the identifier. Setting a new
    // identifier keeps the old status until the next report or refresh.
    if (!m_connectedStarIdentifier)
        m_starStatus.reset();
    emit changed();
}

void PrinterProvider::setAvailableStarDevices(QList<print::StarDevice> devices)
{
    m_availableStarDevices = std::move(devices);
    emit changed();
}
