#pragma once

#include "print_module/service/ble_device.h"

#include <QObject>

#include <memory>
#include <optional>

namespace print {

// The Bluetooth LE adapter: its state, scanning and its devices.
class BleClient : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool isAdapterOn() const = 0;
    // True once the adapter is on, false when `timeout` passed first.
    virtual QCoro::Task<bool> waitForAdapterOn(std::chrono::milliseconds timeout) = 0;
    virtual QCoro::Task<> startScan(std::chrono::milliseconds timeLimit) = 0;
    virtual void stopScan() = 0;
    // Shared, so that a write that timed out can finish on its own.
    virtual std::shared_ptr<BleDevice> device(const QString &address) = 0;

signals:
    void scanResults(const QList<print::BleScanResult> &batch);
    void scanError(const QString &error);
};

// The chunk size of writes over a link with this MTU: the MTU less the
// 3-byte header, kept between 20 and 512.
int bleChunkSize(int mtu);

// The first writable characteristic as the printer path picks it: the
// generic access and attribute services and their name, appearance and
// change characteristics are skipped; the first write-without-response one
// wins, else the last one with write.
struct BleTarget {
    QString serviceUuid;
    BleCharacteristic characteristic;
};
std::optional<BleTarget> pickWritableCharacteristic(const QList<BleService> &services);

// Qt Bluetooth on this machine, from the print plug-in; with no adapter, or
// without the plug-in, it reports the adapter off.
std::unique_ptr<BleClient> makeQtBleClient();

}   // namespace print
