#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>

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
    virtual QCoro::Task<> write(QString serviceUuid, QString characteristicUuid, QByteArray chunk,
                                bool withoutResponse) = 0;
};

struct BleScanResult {
    QString identifier;
    QString systemName;   // the name the system knows for the device
    QString advertisedName;
    int rssi = 0;   // dBm
};

}   // namespace print
