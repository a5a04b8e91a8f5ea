// PrinterProvider: moving command bytes to printers and kicking the cash drawer.
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/controller/star_printer_helper.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_setup_rules.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTimer>
#include <QDebug>
#include <QScopeGuard>

#include <stdexcept>

using print::PrinterConfig;

namespace print {

Pause realPause()
{
    return [](std::chrono::milliseconds duration) -> QCoro::Task<> { co_await QCoro::sleepFor(duration); };
}

} // namespace print

namespace {

// Holds the device for as long as the write runs, also past a time-out.
QCoro::Task<> writeChunk(std::shared_ptr<print::BleDevice> device, QString service, QString characteristic, QByteArray chunk,
                         bool withoutResponse)
{
    co_await device->write(std::move(service), std::move(characteristic), std::move(chunk), withoutResponse);
}

QCoro::Task<> waitForToken(print::CompletionToken token) { co_await token; }

} // namespace

// ---- platform services ----

print::StarSdk &PrinterProvider::starSdk()
{
    if (!m_starSdk)
        m_starSdk = print::makeUnavailableStarSdk();
    return *m_starSdk;
}

print::BleClient &PrinterProvider::bleClient()
{
    if (!m_bleClient)
        m_bleClient = print::makeQtBleClient();
    return *m_bleClient;
}

print::ThermalPrinterPlugin &PrinterProvider::thermalPlugin()
{
    if (!m_thermalPlugin)
        m_thermalPlugin = print::makeSystemThermalPrinterPlugin();
    return *m_thermalPlugin;
}

void PrinterProvider::setStarSdk(std::unique_ptr<print::StarSdk> sdk)
{
    m_starSdk = std::move(sdk);
    wireStarStatusMonitoring();
}

void PrinterProvider::setBleClient(std::unique_ptr<print::BleClient> client) { m_bleClient = std::move(client); }

void PrinterProvider::setThermalPlugin(std::unique_ptr<print::ThermalPrinterPlugin> plugin) { m_thermalPlugin = std::move(plugin); }

// ---- transports ----

QByteArray PrinterProvider::drawerKickCommand() { return QByteArray("\x1B\x70\x30\x33\x30", 5); }

QCoro::Task<> PrinterProvider::sendBytesToPrinter(PrinterConfig printer, QByteArray bytes)
{
    const QString prefix = QStringLiteral("PrinterProvider.sendBytesToPrinter(): ");
    PrintLogger::log(prefix + QStringLiteral("type = %1, name/id = %2, port = %3, bytes length = %4")
                                  .arg(printer.type, printer.id, printer.port)
                                  .arg(bytes.size()));
    std::exception_ptr failure;
    try {
        // A record no transport knows must fail, not count as sent.
        const std::optional<QString> type = print::transportType(printer.type);
        if (!type)
            throw std::runtime_error(QStringLiteral("Unknown printer type \"%1\"").arg(printer.type).toStdString());
        printer.type = *type;
        if (printer.type == QLatin1String("LAN")) {
            const quint16 port = print::lanPortOf(printer.port);
            const print::LanTimeouts timeouts = lanTimeouts();
            PrintLogger::log(prefix + QStringLiteral("Socket connecting to %1:%2 (timeout: %3s)...")
                                          .arg(printer.id)
                                          .arg(port)
                                          .arg(timeouts.connect.count() / 1000.0));
            co_await print::sendOverTcp(printer.id, port, bytes, timeouts);
            PrintLogger::log(prefix + QStringLiteral("Socket closed."));
        } else if (printer.type == QLatin1String("USB")) {
            PrintLogger::log(prefix + QStringLiteral("USB connect/send: name = %1, pid = %2, vid = %3...")
                                          .arg(printer.id, printer.productId, printer.vendorId));
            co_await bounded(thermalPlugin().connectUsb(printer.id), "USB connection");
            // A send the plug-in refused is a failed print, not a silent success.
            if (!co_await bounded(thermalPlugin().sendUsb(printer.id, bytes), "USB send"))
                throw std::runtime_error("USB send failed");
            PrintLogger::log(prefix + QStringLiteral("USB send completed."));
        } else if (printer.type == QLatin1String("Bluetooth")) {
            PrintLogger::log(prefix + QStringLiteral("Bluetooth send to %1...").arg(printer.port));
            co_await printBluetooth(printer.port, bytes);
            PrintLogger::log(prefix + QStringLiteral("Bluetooth send completed."));
        } else if (printer.type == QLatin1String("Inbuilt Bluetooth")) {
            PrintLogger::log(prefix + QStringLiteral("Inbuilt Bluetooth send to %1 (name: %2)...").arg(printer.port, printer.id));
            co_await printInbuiltBluetoothBle(printer.port, bytes, printer.id);
            PrintLogger::log(prefix + QStringLiteral("Inbuilt Bluetooth send completed."));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("PrinterProvider.sendBytesToPrinter (%1)").arg(printer.type), failureText(failure));
    std::rethrow_exception(failure);
}

QCoro::Task<> PrinterProvider::printBluetooth(QString address, QByteArray bytes)
{
    if (address.isEmpty())
        throw std::runtime_error("Printer address is empty");
    print::BleClient &ble = bleClient();
    if (!ble.isAdapterOn() && !co_await ble.waitForAdapterOn(std::chrono::seconds(10)))
        throw std::runtime_error("Bluetooth is turned off. Please enable it and try again.");
    const std::shared_ptr<print::BleDevice> device = ble.device(address);
    if (!device)
        throw std::runtime_error("Bluetooth device not found");
    if (!device->isConnected())
        co_await device->connect(std::chrono::seconds(15));
    const QList<print::BleService> services = co_await device->discoverServices();
    const std::optional<print::BleTarget> target = print::pickWritableCharacteristic(services);
    if (!target)
        throw std::runtime_error("No writable characteristic found");

    // A default 23-byte MTU carries only 20 bytes per write: ask for more
    // first, and write what the link then allows.
    int mtu = device->mtu();
    if (mtu <= 23)
        mtu = co_await bounded(device->requestMtu(512), "Bluetooth MTU request");
    const int chunkSize = print::bleChunkSize(mtu);
    const bool withoutResponse = target->characteristic.canWriteWithoutResponse;
    for (qsizetype offset = 0; offset < bytes.size(); offset += chunkSize) {
        co_await bounded(writeChunk(device, target->serviceUuid, target->characteristic.uuid, bytes.mid(offset, chunkSize),
                                    withoutResponse),
                         "Bluetooth write");
        if (withoutResponse)
            co_await m_pause(std::chrono::milliseconds(15));
    }
}

QCoro::Task<> PrinterProvider::printInbuiltBluetoothBle(QString address, QByteArray bytes, QString name)
{
    if (address.isEmpty())
        throw std::runtime_error("Printer address is empty");
    print::ThermalPrinterPlugin &plugin = thermalPlugin();
    print::CompletionToken connected;
    const QMetaObject::Connection subscription =
        QObject::connect(&plugin, &print::ThermalPrinterPlugin::bluetoothStateChanged, this, [connected](bool up) mutable {
            if (up)
                connected.complete();
        });
    const auto unsubscribe = qScopeGuard([subscription, connected]() mutable {
        QObject::disconnect(subscription);
        connected.complete(); // frees a wait that timed out
    });
    plugin.connectBluetooth(address, name);
    co_await print::boundedBy<void>(waitForToken(connected), std::chrono::seconds(15),
                                    QStringLiteral("Inbuilt Bluetooth connection timed out"), m_timers);
    if (!co_await bounded(plugin.sendBluetooth(bytes), "Inbuilt Bluetooth send"))
        throw std::runtime_error("Inbuilt Bluetooth send failed");
}

// ---- cash drawer ----

QCoro::Task<> PrinterProvider::drawerOpen()
{
    if (!AppPref::getCashDrawerSetting())
        co_return;
    QList<PrinterConfig> printers;
    try {
        printers = readSavedPrinters();
    } catch (const std::exception &e) {
        CustomToast::showFailedCustomToast(QStringLiteral("Drawer open failed: ") + QString::fromUtf8(e.what()));
        co_return;
    }
    for (const PrinterConfig &printer : std::as_const(printers))
        if (printer.bill && !printer.label)
            co_await kickDrawer(printer);
}

QCoro::Task<> PrinterProvider::kickDrawer(PrinterConfig printer)
{
    const bool star = print::isStarPrinter(printer.brand);
    std::exception_ptr failure;
    try {
        if (star) {
            StarPrinterHelper helper(*this);
            if (co_await helper.connectToDevice(buildStarDevice(printer)))
                co_await bounded(starSdk().openCashDrawer(), "cash drawer");
            else
                CustomToast::showFailedCustomToast(QStringLiteral("Could not connect to Star printer for drawer"));
        } else if (print::isMarlowenPrinter(printer.brand) && printer.type == QLatin1String("Bluetooth")) {
            if (co_await bounded(MarlowenPrinter::connect(printer.port), "connection"))
                co_await bounded(MarlowenPrinter::printRawBytes(drawerKickCommand()), "print");
            else
                CustomToast::showFailedCustomToast(l10n::tr("printer_setting_printer_connection_timed_out"));
        } else {
            co_await sendBytesToPrinter(printer, drawerKickCommand());
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    const QString error = failureText(failure);
    if (star) {
        qDebug().noquote() << "Error: " + error;
        CustomToast::showFailedCustomToast(QStringLiteral("Error Printing Drawer (Star): ") + error);
    } else {
        qDebug().noquote() << "drawerOpen failed for " + printer.lable + ": " + error;
        CustomToast::showFailedCustomToast(QStringLiteral("Drawer open failed: ") + error);
    }
}

// ---- printer discovery state ----

void PrinterProvider::setIsScanning(bool flag)
{
    m_isScanning = flag;
    emit changed();
}

void PrinterProvider::setAvailableDevices(QList<print::FoundPrinter> devices)
{
    m_availableDevices = std::move(devices);
    emit changed();
}
