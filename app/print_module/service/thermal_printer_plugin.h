#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace print {

// A printer the plug-in found: USB printers carry their name alone.
struct FoundPrinter {
    QString name;
    std::optional<QString> address;
    friend bool operator==(const FoundPrinter &, const FoundPrinter &) = default;
};

// The thermal-printer plug-in of the host: USB printers by their system
// printer name and its own Bluetooth path. Calls throw std::runtime_error
// where the platform cannot do them.
class ThermalPrinterPlugin : public QObject {
    Q_OBJECT

public:
    enum class Kind { Usb, Bluetooth };
    using QObject::QObject;

    virtual QCoro::Task<bool> connectUsb(QString printerName) = 0;
    virtual QCoro::Task<bool> sendUsb(QString printerName, QByteArray bytes) = 0;
    // Not waited for: bluetoothStateChanged(true) tells the link is up.
    virtual void connectBluetooth(QString address, QString name) = 0;
    virtual QCoro::Task<bool> sendBluetooth(QByteArray bytes) = 0;
    // Reports printerFound for each printer, then discoveryFinished or
    // discoveryError.
    virtual void startDiscovery(Kind kind) = 0;
    virtual void stopDiscovery() = 0;

signals:
    void bluetoothStateChanged(bool connected);
    void printerFound(const print::FoundPrinter &printer);
    void discoveryFinished();
    void discoveryError(const QString &error);
};

// The system's form: USB printers are the spooler's printers by name (on
// Linux the raw print queues, through the spooler's command-line tools
// where they exist); the plug-in's Bluetooth path does not exist here.
std::unique_ptr<ThermalPrinterPlugin> makeSystemThermalPrinterPlugin();

}   // namespace print
