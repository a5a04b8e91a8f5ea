/*
 * Runs the search for printers over the connection type chosen in the printer form: plugin
 * discovery for USB and inbuilt Bluetooth, a Bluetooth LE scan, or the network sweep of its child
 * helper. Plugin and LE results gather in one list, which is passed whole to the provider after
 * each addition; the sweep keeps its own. The provider's scanning flag bars a second start and
 * shows when a search has ended. Signal subscriptions outlive a finished search, so cancel() must
 * run before the next one begins.
 */
#include "print_module/helper/thermal_printer_helper.h"

#include "localization/app_keys.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/helper/scan_network_printer_helper.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

using print::FoundPrinter;

namespace {

// Goes by the wording of the error, so the exception thrown in startBleDiscovery() has to keep
// this phrase to get its own toast.
bool mentionsBluetoothOff(const QString &error)
{
    return error.toLower().contains(QLatin1String("bluetooth is turned off"));
}

void showBluetoothOff()
{
    CustomToast::showFailedCustomToast(l10n::tr("printer_setting_bluetooth_is_turned_off_please_turn_it"));
}

}   // namespace

ThermalPrinterHelper::ThermalPrinterHelper(PrinterProvider &provider, QObject *parent)
    : QObject(parent), m_provider(provider), m_network(new ScanNetworkPrinterHelper(provider, this))
{
}

ThermalPrinterHelper::~ThermalPrinterHelper()
{
    // Done here because the slots use members, which are destroyed before the QObject base would
    // cut the connections.
    dropSubscriptions();
}

bool ThermalPrinterHelper::isListedUsbPrinter(const FoundPrinter &printer, const QList<FoundPrinter> &listed)
{
    // USB printers are told apart by name alone; another report under a listed name adds no row.
    return std::any_of(listed.cbegin(), listed.cend(),
                       [&printer](const FoundPrinter &p) { return p.name == printer.name; });
}

QCoro::Task<> ThermalPrinterHelper::startScan()
{
    if (m_provider.isScanning())
        co_return;
    QPointer<ThermalPrinterHelper> self(this);
    // Drops what an earlier search left connected; otherwise each printer signal would be handled
    // twice.
    cancel();
    m_found.clear();
    m_provider.setAvailableDevices({});
    m_provider.setIsScanning(true);
    const QString type = m_provider.printerForm().selectedPrinterType;
    QString error;
    try {
        if (type == QLatin1String("USB"))
            startPluginDiscovery(print::ThermalPrinterPlugin::Kind::Usb);
        else if (type == QLatin1String("Bluetooth"))
            co_await startBleDiscovery();
        else if (type == QLatin1String("Inbuilt Bluetooth"))
            startPluginDiscovery(print::ThermalPrinterPlugin::Kind::Bluetooth);
        else if (type == QLatin1String("WIFI/LAN")) {
            // Not awaited: the sweep runs on by itself and clears the scanning flag when it ends.
            auto sweeping = m_network->scanNetwork();
            Q_UNUSED(sweeping);
        }
        co_return;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    qDebug().noquote() << "ThermalPrinterHelper.startScan failed: " + error;
    m_provider.setIsScanning(false);
    if (mentionsBluetoothOff(error))
        showBluetoothOff();
    else
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_error_starting_scan"), {{"{reason}", error}}));
}

void ThermalPrinterHelper::startPluginDiscovery(print::ThermalPrinterPlugin::Kind kind)
{
    print::ThermalPrinterPlugin &plugin = m_provider.thermalPlugin();
    // All three signals are connected before discovery starts, so even a result reported during
    // the start is taken.
    m_pluginSubscription.append(
        connect(&plugin, &print::ThermalPrinterPlugin::printerFound, this, [this, kind](const FoundPrinter &printer) {
            // Outside USB the address decides, and a printer without one never counts as listed.
            const bool listed =
                kind == print::ThermalPrinterPlugin::Kind::Usb
                    ? isListedUsbPrinter(printer, m_found)
                    : printer.address
                          && std::any_of(m_found.cbegin(), m_found.cend(),
                                         [&printer](const FoundPrinter &p) { return p.address == printer.address; });
            if (listed)
                return;
            m_found.append(printer);
            m_provider.setAvailableDevices(m_found);
        }));
    m_pluginSubscription.append(
        connect(&plugin, &print::ThermalPrinterPlugin::discoveryFinished, this, [this] { completeScan(); }));
    m_pluginSubscription.append(
        connect(&plugin, &print::ThermalPrinterPlugin::discoveryError, this, [this](const QString &error) {
            // Cut first, so that nothing more from the failed discovery changes the list or ends
            // the scan again.
            for (const QMetaObject::Connection &c : std::as_const(m_pluginSubscription))
                disconnect(c);
            m_pluginSubscription.clear();
            qDebug().noquote() << "Printer discovery failed: " + error;
            completeScan();
            // Other discovery errors show no toast and appear only in the debug output.
            if (mentionsBluetoothOff(error))
                showBluetoothOff();
        }));
    const IntervalTimerFactory &timers = m_provider.timerFactory();
    m_safetyTimer = timers ? timers() : makeIntervalTimer();
    // Ends the scan when the plugin reports neither a finish nor an error. It does nothing if the
    // scan has already ended.
    connect(m_safetyTimer.get(), &IntervalTimer::fired, this, [this] {
        if (!m_provider.isScanning())
            return;
        qDebug() << "Printer discovery ran 60 s; the scan is complete.";
        completeScan();
    });
    m_safetyTimer->start(std::chrono::seconds(60), false);
    plugin.startDiscovery(kind);
}

QCoro::Task<> ThermalPrinterHelper::startBleDiscovery()
{
    QPointer<ThermalPrinterHelper> self(this);
    print::BleClient &ble = m_provider.bleClient();
    // An adapter that is off gets 10 seconds to come on. After that the exception goes to
    // startScan(), which shows the toast.
    if (!ble.isAdapterOn() && !co_await ble.waitForAdapterOn(std::chrono::seconds(10))) {
        if (self)
            completeScan();
        throw std::runtime_error("Bluetooth is turned off. Please enable it and try again.");
    }
    // The wait may have outlived the helper, whose members are used from here on.
    if (!self)
        co_return;
    // Tells cancel() that there is an LE scan to stop.
    m_bleScanRunning = true;
    m_bleSubscription.append(connect(&ble, &print::BleClient::scanResults, this, &ThermalPrinterHelper::takeBleBatch));
    // Only ends the listening; the scanning flag is cleared once the awaited scan call below
    // returns or throws.
    m_bleSubscription.append(connect(&ble, &print::BleClient::scanError, this, [this](const QString &error) {
        qDebug().noquote() << "Bluetooth LE scan failed: " + error;
        for (const QMetaObject::Connection &c : std::as_const(m_bleSubscription))
            disconnect(c);
        m_bleSubscription.clear();
    }));
    QString error;
    try {
        co_await ble.startScan(std::chrono::seconds(60));
        if (self)
            completeScan();
        co_return;
    } catch (const std::exception &e) {
        // Caught here, so startScan() sees no failure and shows no second toast.
        error = QString::fromUtf8(e.what());
    }
    qDebug().noquote() << "Bluetooth LE scan did not start: " + error;
    if (!self)
        co_return;
    completeScan();
    if (error.toLower().contains(QLatin1String("bluetooth")))
        CustomToast::showFailedCustomToast(
            l10n::fillTokens(l10n::tr("printer_setting_bluetooth_error"), {{"{reason}", error}}));
}

void ThermalPrinterHelper::takeBleBatch(const QList<print::BleScanResult> &batch)
{
    bool added = false;
    for (const print::BleScanResult &result : batch) {
        if (result.identifier.isEmpty())
            continue;
        const QString name = !result.systemName.isEmpty() ? result.systemName : result.advertisedName;
        // A signal of -80 still passes and -81 doesn't. A skipped device isn't remembered, so it
        // is added when a later batch reports it stronger or with a name.
        if (name.isEmpty() || result.rssi < -80)
            continue;
        const bool listed = std::any_of(m_found.cbegin(), m_found.cend(),
                                        [&result](const FoundPrinter &p) { return p.address == result.identifier; });
        if (listed)
            continue;
        m_found.append({name, result.identifier});
        added = true;
    }
    // Published once per batch, and not at all when it brought nothing new.
    if (added)
        m_provider.setAvailableDevices(m_found);
}

void ThermalPrinterHelper::completeScan()
{
    // Can be called again without effect, as the timer, the plugin signals and the LE scan may
    // each report the end. Subscriptions stay, so late results still reach the list.
    if (m_safetyTimer)
        m_safetyTimer->stop();
    m_bleScanRunning = false;
    if (m_provider.isScanning())
        m_provider.setIsScanning(false);
}

void ThermalPrinterHelper::dropSubscriptions()
{
    for (const QMetaObject::Connection &c : std::as_const(m_pluginSubscription))
        disconnect(c);
    for (const QMetaObject::Connection &c : std::as_const(m_bleSubscription))
        disconnect(c);
    m_pluginSubscription.clear();
    m_bleSubscription.clear();
}

void ThermalPrinterHelper::cancel()
{
    if (m_safetyTimer)
        m_safetyTimer->stop();
    // Before the LE scan is stopped, so signals sent while it stops no longer arrive here.
    dropSubscriptions();
    if (m_bleScanRunning) {
        m_provider.bleClient().stopScan();
        m_bleScanRunning = false;
    }
}

QCoro::Task<> ThermalPrinterHelper::stopScan()
{
    try {
        cancel();
        m_network->stopScan();
    } catch (const std::exception &e) {
        qDebug().noquote() << "ThermalPrinterHelper.stopScan failed: " + QString::fromUtf8(e.what());
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("printer_setting_error_stopping_scan"),
                                                            {{"{reason}", QString::fromUtf8(e.what())}}));
    }
    // Outside the try block, so the flag goes down even when stopping failed.
    m_provider.setIsScanning(false);
    co_return;
}

void ThermalPrinterHelper::selectPrinter(const FoundPrinter &printer)
{
    m_provider.setSelectedPrinterName(printer.name);
    m_provider.setSelectedPrinterAddress(printer.address.value_or(QString()));
    // The ids are emptied because those of the printer chosen before would otherwise stay beside
    // the new name and address.
    m_provider.setProductId(QString());
    m_provider.setVendorId(QString());
}

void ThermalPrinterHelper::dispose()
{
    cancel();
    m_network->dispose();
}
