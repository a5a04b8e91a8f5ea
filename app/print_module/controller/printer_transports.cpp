/*
 * Carries command bytes to a printer over the connection its record names, and works out which
 * printers must take turns. sendBytes() normalises the type, then writes to a TCP socket, the
 * plug-in's USB, a Bluetooth LE characteristic or the plug-in's own Bluetooth; failures are logged
 * and thrown on to the caller. The platform services are created on first use unless one was set
 * before. Time limits come from lanTimeouts(), apart from a few fixed Bluetooth waits. Nothing
 * here queues: callers use the key from lineOf() to keep two jobs off one device.
 */
#include "print_module/controller/printer_transports.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/completion_token.h"
#include "print_module/helper/print_logger.h"
#include "print_module/model/printer_setup_rules.h"

#include <QCoro/QCoroTimer>
#include <QScopeGuard>

#include <stdexcept>

namespace print {

Pause realPause()
{
    // The lambda captures nothing, so its coroutine does not depend on the std::function that
    // started it staying alive.
    return [](std::chrono::milliseconds duration) -> QCoro::Task<> { co_await QCoro::sleepFor(duration); };
}

QString lineOf(const PrinterConfig &printer)
{
    // The brand is tested before the type, so a Star printer gets this line whether it is on USB,
    // Bluetooth or LAN.
    if (isStarPrinter(printer.brand))
        return QStringLiteral("star");
    // A type that transportType() does not know keeps its raw text and falls through to the last
    // key.
    const QString type = transportType(printer.type).value_or(printer.type);
    if (isMarlowenPrinter(printer.brand) && type == QLatin1String("Bluetooth"))
        return QStringLiteral("marlowen");
    if (type == QLatin1String("Inbuilt Bluetooth"))
        return QStringLiteral("inbuilt-bluetooth");
    // Host and port are normalised so that differently typed records of one device meet: ids "
    // Kitchen" and "kitchen" with port 9100 both give "lan:kitchen:9100".
    if (type == QLatin1String("LAN"))
        return QStringLiteral("lan:%1:%2").arg(printer.id.trimmed().toLower()).arg(lanPortOf(printer.port));
    // The USB id is used exactly as saved, so ids that differ in case or spaces get separate
    // lines.
    if (type == QLatin1String("USB"))
        return QStringLiteral("usb:") + printer.id;
    if (type == QLatin1String("Bluetooth"))
        return QStringLiteral("ble:") + printer.port.trimmed().toUpper();
    return QStringLiteral("other:%1:%2:%3").arg(type, printer.id, printer.port);
}

namespace {

// Holds the device for as long as the write runs, also past a time-out.
QCoro::Task<> writeChunk(std::shared_ptr<BleDevice> device, QString service, QString characteristic, QByteArray chunk,
                         bool withoutResponse)
{
    co_await device->write(std::move(service), std::move(characteristic), std::move(chunk), withoutResponse);
}

// Wraps the token in a task, the form boundedBy() takes. The token is a copy that shares its state
// with the caller's, so completing either one ends the wait.
QCoro::Task<> waitForToken(CompletionToken token)
{
    co_await token;
}

}   // namespace

PrinterTransports::PrinterTransports(std::optional<LanTimeouts> lanTimeouts, QObject *parent)
    : QObject(parent), m_lanTimeouts(lanTimeouts)
{
}

PrinterTransports::~PrinterTransports() = default;

StarSdk &PrinterTransports::starSdk()
{
    if (!m_starSdk)
        m_starSdk = makeUnavailableStarSdk();
    return *m_starSdk;
}

BleClient &PrinterTransports::bleClient()
{
    if (!m_bleClient)
        m_bleClient = makeQtBleClient();
    return *m_bleClient;
}

ThermalPrinterPlugin &PrinterTransports::thermalPlugin()
{
    // Built on first use, so a plug-in set beforehand keeps the system one from being created at
    // all.
    if (!m_thermalPlugin)
        m_thermalPlugin = makeSystemThermalPrinterPlugin();
    return *m_thermalPlugin;
}

LanTimeouts PrinterTransports::lanTimeouts() const
{
    // An override wins as a whole. Otherwise the preference is read on each call, so a new setting
    // counts from the next send.
    if (m_lanTimeouts)
        return *m_lanTimeouts;
    LanTimeouts timeouts;
    const qint64 seconds = AppPref::getPrinterSendTimeoutSeconds();
    // Zero or a negative preference means 20 s, not an immediate time-out; 45 gives 45 s.
    timeouts.send = std::chrono::seconds(seconds > 0 ? seconds : 20);
    return timeouts;
}

QCoro::Task<> PrinterTransports::sendBytes(PrinterConfig printer, QByteArray bytes)
{
    const QString prefix = QStringLiteral("PrinterProvider.sendBytesToPrinter(): ");
    PrintLogger::log(prefix
                     + QStringLiteral("type = %1, name/id = %2, port = %3, bytes length = %4")
                           .arg(printer.type, printer.id, printer.port)
                           .arg(bytes.size()));
    std::exception_ptr failure;
    try {
        // A record no transport knows must fail, not count as sent.
        const std::optional<QString> type = transportType(printer.type);
        if (!type)
            throw std::runtime_error(QStringLiteral("Unknown printer type \"%1\"").arg(printer.type).toStdString());
        // The coroutine's own copy is changed, so the branches compare known names and the error
        // log below shows the normalised type. For an unknown type the log keeps the raw one.
        printer.type = *type;
        if (printer.type == QLatin1String("LAN")) {
            const quint16 port = lanPortOf(printer.port);
            const LanTimeouts timeouts = lanTimeouts();
            PrintLogger::log(prefix
                             + QStringLiteral("Socket connecting to %1:%2 (timeout: %3s)...")
                                   .arg(printer.id)
                                   .arg(port)
                                   .arg(timeouts.connect.count() / 1000.0));
            co_await sendOverTcp(printer.id, port, bytes, timeouts);
            PrintLogger::log(prefix + QStringLiteral("Socket closed."));
        } else if (printer.type == QLatin1String("USB")) {
            PrintLogger::log(prefix
                             + QStringLiteral("USB connect/send: name = %1, pid = %2, vid = %3...")
                                   .arg(printer.id, printer.productId, printer.vendorId));
            // Connecting and sending are bounded separately: with a 20 s limit a USB job can take
            // up to 40 s before it fails.
            co_await bounded(thermalPlugin().connectUsb(printer.id), "USB connection");
            // A send the plug-in refused is a failed print, not a silent success.
            if (!co_await bounded(thermalPlugin().sendUsb(printer.id, bytes), "USB send"))
                throw std::runtime_error("USB send failed");
            PrintLogger::log(prefix + QStringLiteral("USB send completed."));
        } else if (printer.type == QLatin1String("Bluetooth")) {
            PrintLogger::log(prefix + QStringLiteral("Bluetooth send to %1...").arg(printer.port));
            // No limit is put around the whole transfer, because its length grows with the data;
            // printBluetooth() bounds the separate steps.
            co_await printBluetooth(printer.port, bytes);
            PrintLogger::log(prefix + QStringLiteral("Bluetooth send completed."));
        } else if (printer.type == QLatin1String("Inbuilt Bluetooth")) {
            PrintLogger::log(
                prefix + QStringLiteral("Inbuilt Bluetooth send to %1 (name: %2)...").arg(printer.port, printer.id));
            co_await printInbuiltBluetoothBle(printer.port, bytes, printer.id);
            PrintLogger::log(prefix + QStringLiteral("Inbuilt Bluetooth send completed."));
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    PrintLogger::logError(QStringLiteral("PrinterProvider.sendBytesToPrinter (%1)").arg(printer.type),
                          failureText(failure));
    // The original exception is passed on, so callers such as testPrint() can still read its text.
    std::rethrow_exception(failure);
}

QCoro::Task<> PrinterTransports::printBluetooth(QString address, QByteArray bytes)
{
    if (address.isEmpty())
        throw std::runtime_error("Printer address is empty");
    BleClient &ble = bleClient();
    // The 10 s wait happens only when the adapter is off. testPrint() looks for the opening words
    // of this message, so the two must stay in step.
    if (!ble.isAdapterOn() && !co_await ble.waitForAdapterOn(std::chrono::seconds(10)))
        throw std::runtime_error("Bluetooth is turned off. Please enable it and try again.");
    const std::shared_ptr<BleDevice> device = ble.device(address);
    if (!device)
        throw std::runtime_error("Bluetooth device not found");
    // An open link is reused, and it is not closed after the print, so a following job can skip
    // the connection.
    if (!device->isConnected())
        co_await device->connect(std::chrono::seconds(15));
    const QList<BleService> services = co_await device->discoverServices();
    const std::optional<BleTarget> target = pickWritableCharacteristic(services);
    if (!target)
        throw std::runtime_error("No writable characteristic found");

    // A default 23-byte MTU carries only 20 bytes per write: ask for more
    // first, and write what the link then allows.
    int mtu = device->mtu();
    // A link that already has a larger MTU keeps it; otherwise the value the request returns
    // replaces the old one, and the chunk size follows from it.
    if (mtu <= 23)
        mtu = co_await bounded(device->requestMtu(512), "Bluetooth MTU request");
    const int chunkSize = bleChunkSize(mtu);
    const bool withoutResponse = target->characteristic.canWriteWithoutResponse;
    // With chunks of 20, 50 bytes go out as 20, 20 and 10, since mid() stops at the end of the
    // data. The chunk size must be above zero or the loop would not advance. A write that fails
    // ends the job with the earlier chunks already sent.
    for (qsizetype offset = 0; offset < bytes.size(); offset += chunkSize) {
        co_await bounded(writeChunk(device, target->serviceUuid, target->characteristic.uuid,
                                    bytes.mid(offset, chunkSize), withoutResponse),
                         "Bluetooth write");
        // A write without response is not acknowledged by the device, so a short pause paces the
        // chunks; a write with response is already paced by its answer.
        if (withoutResponse)
            co_await m_pause(std::chrono::milliseconds(15));
    }
}

QCoro::Task<> PrinterTransports::printInbuiltBluetoothBle(QString address, QByteArray bytes, QString name)
{
    if (address.isEmpty())
        throw std::runtime_error("Printer address is empty");
    ThermalPrinterPlugin &plugin = thermalPlugin();
    CompletionToken connected;
    // The subscription comes before connectBluetooth(), because a state signal sent during that
    // call would otherwise be missed and the wait would run to its time-out.
    const QMetaObject::Connection subscription =
        QObject::connect(&plugin, &ThermalPrinterPlugin::bluetoothStateChanged, this, [connected](bool up) mutable {
            // A report of false is ignored: a failed attempt may be followed by a successful one
            // within the time limit.
            if (up)
                connected.complete();
        });
    // Runs on each way out, including exceptions. It first stops further signals, then completes
    // the token so that a waitForToken() left behind by a time-out can finish.
    const auto unsubscribe = qScopeGuard([subscription, connected]() mutable {
        QObject::disconnect(subscription);
        connected.complete();   // frees a wait that timed out
    });
    plugin.connectBluetooth(address, name);
    // The connection has its own fixed 15 s; the send time-out applies only to the transfer that
    // follows.
    co_await boundedBy<void>(waitForToken(connected), std::chrono::seconds(15),
                             QStringLiteral("Inbuilt Bluetooth connection timed out"), m_timers);
    if (!co_await bounded(plugin.sendBluetooth(bytes), "Inbuilt Bluetooth send"))
        throw std::runtime_error("Inbuilt Bluetooth send failed");
}

}   // namespace print
