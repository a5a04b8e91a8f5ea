// The connected Star printer's status, kept from the SDK's callbacks.
#include "print_module/controller/star_printer_state.h"

#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_transports.h"
#include "print_module/helper/print_logger.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace print {

StarPrinterState::StarPrinterState(PrinterTransports &transports, QObject *parent)
    : QObject(parent), m_transports(transports)
{
    // Listening from construction on means that a status arriving before the first refresh is
    // already recorded.
    wireStatusMonitoring();
}

StarDevice StarPrinterState::buildStarDevice(const PrinterConfig &printer)
{
    StarDevice device;
    device.identifier = printer.identifier;
    // Any type other than these two exact texts becomes LAN, whereas
    // StarPrinterHelper::interfacesFor searches Bluetooth and USB for an unknown type.
    device.interfaceType = printer.type == QLatin1String("USB")         ? StarInterface::Usb
                           : printer.type == QLatin1String("Bluetooth") ? StarInterface::Bluetooth
                                                                        : StarInterface::Lan;
    device.model = printer.model;
    return device;
}

// Assigning a handler replaces the earlier one, so calling this again on the same SDK does not
// double the warnings.
void StarPrinterState::wireStatusMonitoring()
{
    const QString prefix = QStringLiteral("PrinterProvider._wireStarStatusMonitoring: ");
    // The SDK may call back after this object is gone; the handlers hold a QPointer and return
    // when it is null.
    QPointer<StarPrinterState> self(this);
    m_transports.starSdk().onStatusChanged = [self, prefix](StarStatus status) {
        if (!self)
            return;
        PrintLogger::log(prefix
                         + QStringLiteral("statusChanged callback -> online = %1, paperEmpty = %2")
                               .arg(PrintLogger::flag(status.online), PrintLogger::flag(status.paperEmpty)));
        self->m_starStatus = status;
        // Warnings come on a change, not on each report: online, offline, offline, online, offline
        // shows two toasts. The remembered values start as online with paper, so a first report of
        // offline warns at once.
        if (self->m_lastStarOnline && !status.online) {
            PrintLogger::log(prefix + QStringLiteral("Star printer went offline."));
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_star_printer_went_offline"));
        }
        if (!self->m_lastStarPaperEmpty && status.paperEmpty) {
            PrintLogger::log(prefix + QStringLiteral("Star printer is out of paper."));
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_star_printer_is_out_of_paper"));
        }
        // Updated after both comparisons, which need the values of the previous report.
        self->m_lastStarOnline = status.online;
        self->m_lastStarPaperEmpty = status.paperEmpty;
        emit self->changed();
    };
    m_transports.starSdk().onConnectionComplete = [self, prefix](bool success) {
        if (!self)
            return;
        PrintLogger::log(prefix + QStringLiteral("connectionComplete callback -> success = ")
                         + PrintLogger::flag(success));
        // Success changes nothing here; StarPrinterHelper::connectToDevice stores the identifier
        // once its connect has returned.
        if (success)
            return;
        PrintLogger::log(prefix + QStringLiteral("Star printer connection lost."));
        CustomToast::showFailedCustomToast(l10n::tr("printer_setting_star_printer_connection_lost"));
        self->m_connectedStarIdentifier.reset();
        self->m_starStatus.reset();
        emit self->changed();
    };
}

QCoro::Task<std::optional<StarStatus>> StarPrinterState::refreshStarPrinterStatus()
{
    if (!m_connectedStarIdentifier)
        co_return std::nullopt;
    std::exception_ptr failure;
    try {
        // The remembered online and paper values are left alone, so a fault first seen by this
        // refresh shows no toast and the next callback can still warn of it.
        const StarStatus status = co_await m_transports.bounded(m_transports.starSdk().getStatus(), "Star status");
        m_starStatus = status;
        emit changed();
        co_return status;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("PrinterProvider.refreshStarPrinterStatus"), failureText(failure));
    co_return std::nullopt;
}

void StarPrinterState::setConnectedStarIdentifier(std::optional<QString> identifier)
{
    m_connectedStarIdentifier = std::move(identifier);
    // No status is kept without a connected printer. Changing from one identifier to another keeps
    // the old status until the next report or refresh.
    if (!m_connectedStarIdentifier)
        m_starStatus.reset();
    emit changed();
}

void StarPrinterState::setAvailableStarDevices(QList<StarDevice> devices)
{
    m_availableStarDevices = std::move(devices);
    emit changed();
}

}   // namespace print
