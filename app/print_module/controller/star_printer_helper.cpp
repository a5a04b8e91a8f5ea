/*
 * Runs discovery, connection, printer selection and the test receipt on the Star SDK that the
 * provider hands out, and writes the results back into that provider. A scan raises the provider's
 * scanning flag, installs callbacks on the SDK and starts discovery; the callbacks then deliver
 * the devices and lower the flag. The test print goes through the same connect step as a normal
 * connection before it sends a rendered PDF. The coroutines keep the provider in a QPointer and
 * test it after a wait, because it may be destroyed meanwhile. Failures while scanning, connecting
 * or printing are caught here and logged, mostly with a toast, so callers get a plain return or
 * false.
 */
#include "print_module/controller/star_printer_helper.h"
#include "core/utils/app_clock.h"

#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/print_logger.h"
#include "print_module/service/print_page.h"
#include "shared/toast/custom_toast.h"

#include <QDateTime>
#include <QStringList>

using print::StarDevice;
using print::StarInterface;
using print::StarSdkError;

// The SDK reference is taken once: this helper stays with the SDK the provider had at
// construction, and that object must outlive it. The provider itself is held weakly.
StarPrinterHelper::StarPrinterHelper(PrinterProvider &provider) : m_provider(&provider), m_sdk(provider.starSdk()) {}

QList<StarInterface> StarPrinterHelper::interfacesFor(const QString &connectionType)
{
    if (connectionType == QLatin1String("USB"))
        return {StarInterface::Usb};
    if (connectionType == QLatin1String("Bluetooth"))
        return {StarInterface::Bluetooth};
    if (connectionType == QLatin1String("WIFI/LAN"))
        return {StarInterface::Lan};
    // The matches above are exact and case-sensitive, so any other text, an empty one included,
    // lands here. LAN is left out: it is searched only for "WIFI/LAN".
    return {StarInterface::Bluetooth, StarInterface::Usb};
}

// When discovery starts well, this coroutine ends without lowering the scanning flag;
// onDiscoveryDone does that. The failure paths lower it themselves or hand over to the USB
// fallback.
QCoro::Task<> StarPrinterHelper::startScan()
{
    PrintLogger::log(QStringLiteral("StarPrinterHelper.startScan() called."));
    if (!m_provider)
        co_return;
    // The flag lives in the provider, so it also holds back a scan from another helper with the
    // same provider. It is tested before anything is reset, which leaves the running scan's list
    // and callbacks as they are.
    if (m_provider->isScanning()) {
        PrintLogger::log(QStringLiteral("StarPrinterHelper.startScan(): Already scanning, aborting."));
        co_return;
    }
    // Raised before the first co_await, so that a second call arriving while discovery is waiting
    // is turned away above.
    m_provider->setIsScanning(true);
    // Both lists are emptied together: a device left in m_found from an earlier scan would count
    // as known and never reach the provider's fresh list.
    m_found->clear();
    m_provider->setAvailableStarDevices({});

    // The callbacks capture this pointer and the shared list instead of this, so they stay valid
    // after the helper is destroyed. The pointer turns null with the provider, while the
    // shared_ptr keeps the list alive.
    QPointer<PrinterProvider> provider = m_provider;
    // The callbacks are shared by every helper: the latest discovery gets
    // the devices, also when its helper is gone by then.
    const std::shared_ptr<QList<StarDevice>> found = m_found;
    m_sdk.onDeviceFound = [provider, found](StarDevice device) {
        PrintLogger::log(QStringLiteral("StarPrinterHelper.deviceFound: identifier = %1, interface = %2, model = %3")
                             .arg(device.identifier, print::starInterfaceName(device.interfaceType),
                                  device.model.value_or(QString())));
        // A device is the same only if both identifier and interface match. One identifier
        // reported twice over USB gives one entry; reported over USB and Bluetooth it gives two,
        // so the user can pick the interface.
        const bool known = std::any_of(found->cbegin(), found->cend(), [&device](const StarDevice &d) {
            return d.identifier == device.identifier && d.interfaceType == device.interfaceType;
        });
        if (known) {
            PrintLogger::log(QStringLiteral("StarPrinterHelper.deviceFound: Device already discovered in list."));
            return;
        }
        found->append(device);
        // The provider receives the whole list again for each new device: three devices set it
        // three times, with one, two and three entries.
        if (provider)
            provider->setAvailableStarDevices(*found);
        PrintLogger::log(QStringLiteral("StarPrinterHelper.deviceFound: Device added to list. Total unique devices: %1")
                             .arg(found->size()));
    };
    // Also ends the USB fallback scan, which installs no callbacks of its own and relies on the
    // ones set here.
    m_sdk.onDiscoveryDone = [provider] {
        PrintLogger::log(QStringLiteral("StarPrinterHelper.discoveryDone callback triggered."));
        if (provider)
            provider->setIsScanning(false);
    };
    m_sdk.onLog = [](QString message) { PrintLogger::log(QStringLiteral("Star SDK Log: ") + message); };

    const QList<StarInterface> interfaces = interfacesFor(m_provider->printerForm().selectedPrinterType);
    QStringList names;
    for (StarInterface kind : interfaces)
        names.append(print::starInterfaceName(kind));
    PrintLogger::log(QStringLiteral("StarPrinterHelper.startScan(): Selected interfaces: {%1}")
                         .arg(names.join(QStringLiteral(", "))));
    PrintLogger::log(QStringLiteral("StarPrinterHelper.startScan(): Invoking startDiscovery..."));
    // The failure is carried out of the try block because C++ forbids co_await inside a catch
    // handler, and the Bluetooth case has to wait for a second discovery.
    std::optional<StarSdkError> sdkError;
    std::exception_ptr other;
    try {
        co_await m_sdk.startDiscovery(interfaces, 8000);
        co_return;
    } catch (const StarSdkError &e) {
        sdkError = e;
    } catch (...) {
        other = std::current_exception();
    }
    if (sdkError) {
        PrintLogger::log(QStringLiteral("StarPrinterHelper.startScan(): SDK error: code = %1, message = %2")
                             .arg(sdkError->code(), sdkError->message()));
        // The message is searched as well as the code, so the fallback still runs when the SDK
        // reports this condition under another code and names it only in the text.
        if (sdkError->code() == QLatin1String("bluetoothUnavailable")
            || sdkError->message().contains(QLatin1String("bluetoothUnavailable"))) {
            PrintLogger::log(QStringLiteral(
                "StarPrinterHelper.startScan(): Bluetooth is unavailable, running fallback USB discovery."));
            // The scanning flag stays raised across the switch, so no other scan can start in
            // between. The fallback takes over lowering it on failure.
            co_await fallbackUsbDiscovery();
            co_return;
        }
        if (provider)
            provider->setIsScanning(false);
        // An empty message is replaced by the error code, so the toast still carries a reason.
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_discovery_error"),
                             {{"{reason}", (sdkError->message().isEmpty() ? sdkError->code() : sdkError->message())}}));
        co_return;
    }
    // Reached only when the exception was not a StarSdkError: success has returned inside the try
    // and the SDK case has returned above, so other is set here.
    PrintLogger::logError(QStringLiteral("StarPrinterHelper.startScan"), failureText(other));
    if (provider)
        provider->setIsScanning(false);
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("printer_setting_error_starting_scan"), {{"{reason}", failureText(other)}}));
}

// Expects startScan to have raised the flag and installed the callbacks. If USB fails too, the
// flag is lowered here and the failure is logged without a toast.
QCoro::Task<> StarPrinterHelper::fallbackUsbDiscovery()
{
    QPointer<PrinterProvider> provider = m_provider;
    std::exception_ptr failure;
    try {
        const QList<StarInterface> usbOnly{StarInterface::Usb};
        co_await m_sdk.startDiscovery(usbOnly, 8000);
        // Shown after startDiscovery has returned, so the user is not told of a USB search that
        // could not be started.
        CustomToast::showFailedCustomToast(
            l10n::tr("printer_setting_bluetooth_unavailable_running_usb_discovery_only"));
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QString::fromLatin1("StarPrinterHelper._fallbackUsbDiscovery"), failureText(failure));
    if (provider)
        provider->setIsScanning(false);
}

QCoro::Task<> StarPrinterHelper::stopScan()
{
    QPointer<PrinterProvider> provider = m_provider;
    PrintLogger::log(QStringLiteral("StarPrinterHelper.stopScan() called."));
    std::exception_ptr failure;
    try {
        co_await m_sdk.stopDiscovery();
        PrintLogger::log(QStringLiteral("StarPrinterHelper.stopScan(): Discovery stopped successfully."));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        PrintLogger::logError(QStringLiteral("StarPrinterHelper.stopScan"), failureText(failure));
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_error_stopping_scan"), {{"{reason}", failureText(failure)}}));
    }
    // Lowered after a failed stop as well; otherwise the guard in startScan would keep turning
    // away new scans.
    if (provider)
        provider->setIsScanning(false);
}

// The device is taken by value because the coroutine uses it after several waits, when a caller's
// reference might no longer be valid.
QCoro::Task<bool> StarPrinterHelper::connectToDevice(StarDevice device)
{
    QPointer<PrinterProvider> provider = m_provider;
    PrintLogger::log(
        QStringLiteral("StarPrinterHelper.connectToDevice() called. Device identifier = %1, model = %2, interface = %3")
            .arg(device.identifier, device.model.value_or(QStringLiteral("null")),
                 print::starInterfaceName(device.interfaceType)));
    std::exception_ptr failure;
    try {
        PrintLogger::log(
            QStringLiteral("StarPrinterHelper.connectToDevice(): Disconnecting previous connection if any..."));
        // A throw here ends the attempt: the catch below reports it and the result is false,
        // without trying the new device.
        co_await m_sdk.disconnect();
        // The pause comes from the provider, so without a provider the connect follows the
        // disconnect at once.
        if (provider)
            co_await provider->pause()(std::chrono::seconds(1));
        PrintLogger::log(
            QStringLiteral("StarPrinterHelper.connectToDevice(): Connecting to new device (monitor: true)..."));
        co_await m_sdk.connect(device, true);
        PrintLogger::log(QStringLiteral("StarPrinterHelper.connectToDevice(): Successfully connected to device = ")
                         + device.identifier);
        if (provider) {
            // The identifier goes in before the refresh, because
            // StarPrinterState::refreshStarPrinterStatus returns none while no identifier is set.
            provider->setConnectedStarIdentifier(device.identifier);
            co_await provider->refreshStarPrinterStatus();
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("StarPrinterHelper.connectToDevice"), failureText(failure));
    CustomToast::showFailedCustomToast(
        l10n::fillTokens(l10n::tr("printer_setting_connection_failed"), {{"{reason}", failureText(failure)}}));
    co_return false;
}

QCoro::Task<> StarPrinterHelper::disconnect()
{
    QPointer<PrinterProvider> provider = m_provider;
    PrintLogger::log(QStringLiteral("StarPrinterHelper.disconnect() called."));
    std::exception_ptr failure;
    try {
        // If this throws, the clearing below is skipped and the provider keeps its identifier,
        // since the printer may still be connected.
        co_await m_sdk.disconnect();
        PrintLogger::log(QStringLiteral("StarPrinterHelper.disconnect(): Successfully disconnected."));
        if (provider) {
            emit provider->changed();
            provider->setConnectedStarIdentifier(std::nullopt);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("StarPrinterHelper.disconnect"), failureText(failure));
    CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("printer_setting_error_disconnecting_printer"),
                                                        {{"{reason}", failureText(failure)}}));
}

void StarPrinterHelper::selectPrinter(const StarDevice &device)
{
    if (!m_provider)
        return;
    emit m_provider->changed();
    // A missing or empty model falls back to the identifier, so the form does not show a blank
    // name for a device without a model.
    m_provider->setSelectedPrinterName(device.model && !device.model->isEmpty() ? *device.model : device.identifier);
    m_provider->setSelectedPrinterAddress(device.identifier);
}

// The amounts are fixed texts, not computed: 10 + 15 + 25 gives the 50 of the total, so they have
// to be changed together. Apart from the time stamp the page is the same each time.
QByteArray StarPrinterHelper::testReceiptPdf(const QDateTime &now)
{
    using namespace printpage;
    const auto line = [](const QString &left, const QString &right, TextStyle style) {
        BoxStyle pad;
        pad.padTop = 2;
        pad.padBottom = 2;
        TextOptions atLeft;
        atLeft.align = Align::Left;
        TextOptions atRight;
        atRight.align = Align::Right;
        return box(row({flex(text(left, style, atLeft)), autoCell(text(right, style, atRight))}), pad);
    };
    const auto rule = [] {
        DividerStyle s;
        s.height = 1;
        s.thickness = 1;
        return divider(s);
    };
    TextStyle item;
    item.size = 11;
    TextStyle total;
    total.size = 14;
    total.bold = true;
    TextStyle title;
    title.size = 18;
    title.bold = true;
    TextStyle small;
    small.size = 9;
    TextOptions centred;
    centred.align = Align::Center;
    const NodePtr content = column({text(QStringLiteral("Tablorix POS"), title, centred), gap(6),
                                    text(QStringLiteral("--- Test Print ---"), total, centred), gap(12), rule(), gap(8),
                                    line(QStringLiteral("Item 1  x1"), QStringLiteral("$10.00"), item),
                                    line(QStringLiteral("Item 2  x2"), QStringLiteral("$15.00"), item),
                                    line(QStringLiteral("Item 3  x1"), QStringLiteral("$25.00"), item), gap(8), rule(),
                                    gap(8), line(QStringLiteral("TOTAL"), QStringLiteral("$50.00"), total), gap(16),
                                    text(QStringLiteral("Printer is working correctly!"), small, centred), gap(4),
                                    text(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), small, centred)},
                                   CrossAlign::Stretch);
    // One page serves both paper widths; printTestReceipt gives printPdf the width in dots
    // separately.
    Page page;
    page.width = 300;
    page.margin = 20;
    return renderPdf(content, page, Theme{});
}

QCoro::Task<bool> StarPrinterHelper::printTestReceipt(StarDevice device, bool is58mm)
{
    QPointer<PrinterProvider> provider = m_provider;
    PrintLogger::log(QStringLiteral("StarPrinterHelper.printTestReceipt() called. is58mm = ")
                     + PrintLogger::flag(is58mm));
    std::exception_ptr failure;
    try {
        // connectToDevice disconnects and pauses once more, so with a live provider the test print
        // passes two disconnects and two one-second pauses before it connects.
        co_await m_sdk.disconnect();
        if (provider)
            co_await provider->pause()(std::chrono::seconds(1));
        // connectToDevice turns its failures into false and has already shown the reason, so this
        // toast comes in addition to that one.
        if (!co_await connectToDevice(device)) {
            PrintLogger::log(QStringLiteral("StarPrinterHelper.printTestReceipt(): Connection failed."));
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_could_not_connect_to_star_printer"));
            co_return false;
        }
        PrintLogger::log(QStringLiteral("StarPrinterHelper.printTestReceipt(): Generating test receipt PDF..."));
        const QByteArray pdf = testReceiptPdf(appclock::now());
        // At 8 dots per millimetre, common for receipt printers, 384 dots are 48 mm and 576 dots
        // are 72 mm, the printable part of 58 mm and 80 mm paper.
        const int width = is58mm ? 384 : 576;
        PrintLogger::log(
            QStringLiteral("StarPrinterHelper.printTestReceipt(): Sending PDF to printPdf. Width = %1 dots.")
                .arg(width));
        const bool printed = co_await m_sdk.printPdf(pdf, width);
        PrintLogger::log(QStringLiteral("StarPrinterHelper.printTestReceipt(): Print PDF command execution status = ")
                         + PrintLogger::flag(printed));
        // A print can fail in two ways: a false result gives this general toast, while an
        // exception goes to the catch and is shown with its reason.
        if (!printed)
            CustomToast::showFailedCustomToast(l10n::tr("printer_setting_star_printer_print_command_failed"));
        co_return printed;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("StarPrinterHelper.printTestReceipt"), failureText(failure));
    CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("printer_setting_error_printing_test_receipt"),
                                                        {{"{reason}", failureText(failure)}}));
    co_return false;
}

void StarPrinterHelper::dispose()
{
    // The callbacks go first, so that stopping the discovery below cannot report devices or its
    // end to the provider any more.
    m_sdk.onDeviceFound = nullptr;
    m_sdk.onDiscoveryDone = nullptr;
    // Neither is waited for and their failures do not matter here.
    auto ignoring = [](print::StarSdk &sdk) -> QCoro::Task<> {
        // Each call has its own try block, so a failed stop does not keep the disconnect from
        // being attempted.
        try {
            co_await sdk.stopDiscovery();
        } catch (...) {
        }
        try {
            co_await sdk.disconnect();
        } catch (...) {
        }
    };
    // A QCoro task starts at once and runs on after its Task object is destroyed, so both calls
    // may finish after dispose() has returned. The lambda captures nothing and gets the SDK as a
    // parameter, so the coroutine depends on the SDK object but not on this helper.
    auto running = ignoring(m_sdk);
    Q_UNUSED(running);
    m_found->clear();
    // Cleared without knowing how the disconnect ends, unlike disconnect(), which clears it only
    // after success.
    if (m_provider)
        m_provider->setConnectedStarIdentifier(std::nullopt);
}
