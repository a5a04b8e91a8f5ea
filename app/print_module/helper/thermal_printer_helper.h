#pragma once

#include "core/utils/interval_timer.h"
#include "print_module/service/ble_client.h"
#include "print_module/service/thermal_printer_plugin.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <memory>

class PrinterProvider;
class ScanNetworkPrinterHelper;

// Printer discovery for the scan dialog, by the form's connection type:
// the plug-in's USB and Bluetooth discovery, a Bluetooth LE scan, or the
// network sweep. Made for one visit of the dialog.
class ThermalPrinterHelper : public QObject {
    Q_OBJECT

public:
    explicit ThermalPrinterHelper(PrinterProvider &provider, QObject *parent = nullptr);
    ~ThermalPrinterHelper() override;

    QCoro::Task<> startScan();
    QCoro::Task<> stopScan();
    void selectPrinter(const print::FoundPrinter &printer);
    void dispose();

    ScanNetworkPrinterHelper &networkScan() { return *m_network; }

    // USB printers carry no address: one is listed once per name.
    static bool isListedUsbPrinter(const print::FoundPrinter &printer, const QList<print::FoundPrinter> &listed);

private:
    void startPluginDiscovery(print::ThermalPrinterPlugin::Kind kind);
    QCoro::Task<> startBleDiscovery();
    void takeBleBatch(const QList<print::BleScanResult> &batch);
    void completeScan();
    void cancel();
    void dropSubscriptions();

    PrinterProvider &m_provider;
    ScanNetworkPrinterHelper *m_network = nullptr;
    QList<print::FoundPrinter> m_found;
    QList<QMetaObject::Connection> m_pluginSubscription;
    QList<QMetaObject::Connection> m_bleSubscription;
    bool m_bleScanRunning = false;
    std::unique_ptr<IntervalTimer> m_safetyTimer;
};
