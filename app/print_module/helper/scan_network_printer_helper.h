#pragma once

#include "core/utils/interval_timer.h"
#include "print_module/service/thermal_printer_plugin.h"

#include <QCoro/QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PrinterProvider;

// The sweep of the terminal's own /24 network for printers on port 9100.
class ScanNetworkPrinterHelper : public QObject {
    Q_OBJECT

public:
    struct InterfaceAddress {
        QHostAddress address;
        bool loopback = false;
    };
    using AddressSource = std::function<QList<InterfaceAddress>()>;
    // True when a connection to host:port opened within the time-out.
    using Probe = std::function<QCoro::Task<bool>(QString host, quint16 port, std::chrono::milliseconds timeout)>;

    explicit ScanNetworkPrinterHelper(PrinterProvider &provider, QObject *parent = nullptr);
    ~ScanNetworkPrinterHelper() override;

    QCoro::Task<> scanNetwork();
    void stopScan();
    void dispose();
    bool isSweeping() const { return m_scanning; }

    // Tests sweep a network of their own choosing, never the machine's.
    void setAddressSource(AddressSource source) { m_addresses = std::move(source); }
    void setProbe(Probe probe) { m_probe = std::move(probe); }
    void setPorts(QList<quint16> ports) { m_ports = std::move(ports); }

    // The machine's addresses, loopback and link-local ones left out.
    static QList<InterfaceAddress> systemAddresses();
    // The first IPv4 address that is not loopback, in the given order.
    static std::optional<QHostAddress> localIpv4(const QList<InterfaceAddress> &addresses);
    static QCoro::Task<bool> tcpProbe(QString host, quint16 port, std::chrono::milliseconds timeout);

private:
    void stopSweep();
    void probe(QString host, quint16 port);

    PrinterProvider &m_provider;
    QList<print::FoundPrinter> m_found;
    bool m_scanning = false;
    bool m_disposed = false;
    int m_inFlight = 0;
    std::unique_ptr<IntervalTimer> m_sweepTimer;
    AddressSource m_addresses = &ScanNetworkPrinterHelper::systemAddresses;
    Probe m_probe = &ScanNetworkPrinterHelper::tcpProbe;
    QList<quint16> m_ports{9100};
};
