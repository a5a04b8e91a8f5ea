#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace print {

struct BleCharacteristic {
    QString uuid;
    bool canWrite = false;
    bool canWriteWithoutResponse = false;
};

struct BleService {
    QString uuid;
    QList<BleCharacteristic> characteristics;
};

// One Bluetooth LE peripheral. Calls throw std::runtime_error on failure.
class BleDevice {
public:
    virtual ~BleDevice() = default;
    virtual bool isConnected() const = 0;
    virtual QCoro::Task<> connect(std::chrono::milliseconds timeout) = 0;
    // Closes the link; nothing happens when it is not open.
    virtual QCoro::Task<> disconnect() = 0;
    // The services in discovery order.
    virtual QCoro::Task<QList<BleService>> discoverServices() = 0;
    virtual int mtu() const = 0;
    // Asks the peer for a larger MTU; gives the MTU in force afterwards.
    virtual QCoro::Task<int> requestMtu(int wanted) = 0;
    virtual QCoro::Task<> write(QString serviceUuid, QString characteristicUuid, QByteArray chunk, bool withoutResponse) = 0;
};

struct BleScanResult {
    QString identifier;
    QString systemName;     // the name the system knows for the device
    QString advertisedName;
    int rssi = 0;           // dBm
};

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

// Qt Bluetooth on this machine; with no adapter it reports the adapter off.
std::unique_ptr<BleClient> makeQtBleClient();

} // namespace print
