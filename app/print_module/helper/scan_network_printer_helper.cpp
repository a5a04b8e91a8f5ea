/*
 * Finds printers by trying to connect to the hosts of the machine's own network. scanNetwork()
 * paces the sweep and starts each probe without waiting for it; probes add what they find to a
 * shared list and pass the whole list to the provider. The sweep ends by itself, by its timer, or
 * through stopScan() or dispose(), all of which clear the scanning flag that the loop checks.
 * Since the helper may be destroyed while a coroutine is suspended, the coroutines hold a QPointer
 * to it and test that after waiting.
 */
#include "print_module/helper/scan_network_printer_helper.h"

#include "core/utils/failure_text.h"
#include "core/utils/signal_wait.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/service/lan_printer_socket.h"

#include <QDebug>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpSocket>

ScanNetworkPrinterHelper::ScanNetworkPrinterHelper(PrinterProvider &provider, QObject *parent)
    : QObject(parent), m_provider(provider)
{
}

ScanNetworkPrinterHelper::~ScanNetworkPrinterHelper() = default;

QList<ScanNetworkPrinterHelper::InterfaceAddress> ScanNetworkPrinterHelper::systemAddresses()
{
    QList<InterfaceAddress> addresses;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const bool loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (loopback || address.isLoopback() || address.isLinkLocal())
                continue;
            // Loopback addresses were skipped above, so the flag is false here; localIpv4() still
            // checks it for lists from another source.
            addresses.append({address, false});
        }
    }
    return addresses;
}

std::optional<QHostAddress> ScanNetworkPrinterHelper::localIpv4(const QList<InterfaceAddress> &addresses)
{
    for (const InterfaceAddress &entry : addresses)
        if (!entry.loopback && entry.address.protocol() == QAbstractSocket::IPv4Protocol)
            return entry.address;
    return std::nullopt;
}

QCoro::Task<bool> ScanNetworkPrinterHelper::tcpProbe(QString host, quint16 port, std::chrono::milliseconds timeout)
{
    QTcpSocket socket;
    const bool opened = co_await print::connectWithin(socket, host, port, timeout);
    if (!opened) {
        // Refused and timed out are the usual answers of a host with no printer.
        if (socket.error() != QAbstractSocket::ConnectionRefusedError
            && socket.error() != QAbstractSocket::SocketTimeoutError
            && socket.error() != QAbstractSocket::UnknownSocketError)
            qDebug().noquote()
                << QStringLiteral("Probe of %1:%2 failed: %3").arg(host).arg(port).arg(socket.errorString());
        socket.abort();
        co_return false;
    }
    socket.disconnectFromHost();
    // If the socket has closed already, its signal is past, and waiting for it would use up the
    // whole time-out.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        co_await waitForSignal(&socket, &QAbstractSocket::disconnected, timeout);
    co_return true;
}

QCoro::Task<> ScanNetworkPrinterHelper::scanNetwork()
{
    if (m_scanning || m_disposed)
        co_return;
    // Tells after each wait whether the helper still exists; touching a member without that check
    // could reach a destroyed object.
    QPointer<ScanNetworkPrinterHelper> self(this);
    m_scanning = true;
    m_found.clear();
    m_provider.setAvailableDevices({});
    try {
        const std::optional<QHostAddress> local = localIpv4(m_addresses());
        if (!local) {
            qDebug() << "Could not determine local network IP address";
            // Leaving early must also clear the provider's scanning flag, or the search would seem
            // to go on.
            stopSweep();
            co_return;
        }
        const QStringList parts = local->toString().split(QLatin1Char('.'));
        if (parts.size() != 4) {
            stopSweep();
            co_return;
        }
        const QString network = parts.mid(0, 3).join(QLatin1Char('.'));

        const IntervalTimerFactory &timers = m_provider.timerFactory();
        m_sweepTimer = timers ? timers() : makeIntervalTimer();
        // Upper bound for the sweep. Clearing the flag here also makes the loop below stop at its
        // next check.
        connect(m_sweepTimer.get(), &IntervalTimer::fired, this, [this] {
            if (!m_scanning || m_disposed)
                return;
            stopSweep();
            if (!m_found.isEmpty())
                m_provider.setAvailableDevices(m_found);
        });
        m_sweepTimer->start(std::chrono::seconds(20), false);

        // Kept as a local copy, so it can still be called when the helper has gone during a wait.
        const print::Pause pause = m_provider.pause();
        for (int host = 1; host <= 254 && self && m_scanning; ++host) {
            for (quint16 port : std::as_const(m_ports)) {
                if (!self || !m_scanning)
                    break;
                // At most 50 probes run at once; a new one waits until an earlier one has lowered
                // the counter.
                while (self && m_inFlight >= 50 && m_scanning)
                    co_await pause(std::chrono::milliseconds(100));
                if (self && m_scanning)
                    probe(network + QLatin1Char('.') + QString::number(host), port);
            }
            // A short break after every tenth host, 25 in a full sweep, or 1.25 seconds in all,
            // lets the event loop run.
            if (self && host % 10 == 0)
                co_await pause(std::chrono::milliseconds(50));
        }
        if (!self)
            co_return;
        // Gives the last probes, each with a 200 ms time-out to connect, time to report before the
        // list is final.
        co_await pause(std::chrono::seconds(2));
        // The sweep may have been stopped during that pause, and then nothing more is published
        // from here.
        if (self && m_scanning && !m_disposed) {
            stopSweep();
            m_provider.setAvailableDevices(m_found);
            if (m_sweepTimer)
                m_sweepTimer->stop();
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "Error scanning network: " + QString::fromUtf8(e.what());
        if (self)
            stopSweep();
    }
}

void ScanNetworkPrinterHelper::probe(QString host, quint16 port)
{
    ++m_inFlight;
    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine, while captures would vanish with the lambda when probe() returns.
    auto run = [](QPointer<ScanNetworkPrinterHelper> self, Probe probe, QString host, quint16 port) -> QCoro::Task<> {
        bool opened = false;
        try {
            opened = co_await probe(host, port, std::chrono::milliseconds(200));
        } catch (const std::exception &e) {
            qDebug().noquote()
                << QStringLiteral("Probe of %1:%2 failed: %3").arg(host).arg(port).arg(QString::fromUtf8(e.what()));
        }
        if (!self)
            co_return;
        --self->m_inFlight;
        if (!opened)
            co_return;
        // One entry per address: a host that answers on two ports is listed once, under the port
        // that answered first.
        const bool known = std::any_of(self->m_found.cbegin(), self->m_found.cend(),
                                       [&host](const print::FoundPrinter &p) { return p.address == host; });
        if (!known)
            self->m_found.append({QStringLiteral("Network Printer (%1:%2)").arg(host).arg(port), host});
        if (self->m_scanning && !self->m_disposed) {
            self->m_provider.setAvailableDevices(self->m_found);
            qDebug().noquote() << QStringLiteral("Found network printer at %1:%2").arg(host).arg(port);
        }
    };
    auto running = run(QPointer<ScanNetworkPrinterHelper>(this), m_probe, std::move(host), port);
    // Dropping the task doesn't cancel it; a QCoro task starts at the call and runs on by itself.
    Q_UNUSED(running);
}

void ScanNetworkPrinterHelper::stopSweep()
{
    m_scanning = false;
    // After dispose() the provider is no longer called.
    if (!m_disposed)
        m_provider.setIsScanning(false);
}

void ScanNetworkPrinterHelper::stopScan()
{
    // Probes under way aren't cut off; they run to their end but no longer publish.
    if (m_sweepTimer)
        m_sweepTimer->stop();
    stopSweep();
}

void ScanNetworkPrinterHelper::dispose()
{
    // Set for good: a later scanNetwork() returns at once.
    m_disposed = true;
    if (m_sweepTimer)
        m_sweepTimer->stop();
    m_scanning = false;
    m_found.clear();
}
