/*
 * Runs Bluetooth LE scanning, connecting, service discovery and writing on Qt's signal-driven
 * classes and offers them as coroutines. An operation that has to wait connects the signals that
 * can end it to a SignalRace in its own frame, starts the Qt call, awaits the race, and
 * disconnects the signals before the race goes out of scope. The adapter keeps one device object
 * per address; a device keeps its controller and the services whose details were read, so a write
 * needs a discovery before it.
 */
#include "print_module/service/plugin/print_backend.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QHash>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QTimer>

#include <limits>
#include <stdexcept>

namespace print_backend {

using print::BleCharacteristic;
using print::BleDevice;
using print::BleScanResult;
using print::BleService;

namespace {

// Resumes on the first of several signals or on the time limit. The answer
// is handed over through a timer that runs until then and is restarted at
// zero length, so one that comes at once, before the wait has begun, is not
// lost. It is awaited as a timer rather than through its private timeout
// signal, whose null tag argument would be bound to a reference.
class SignalRace {
public:
    // A negative limit leaves m_limit stopped; a limit of zero gives up on the next pass of the
    // event loop.
    explicit SignalRace(std::chrono::milliseconds limit)
    {
        m_limit.setSingleShot(true);
        m_answer->setSingleShot(true);
        // The timer has to be active before wait() is called: QCoro does not suspend on an idle
        // timer, and wait() would return false at once.
        m_answer->start(std::numeric_limits<int>::max());
        QObject::connect(&m_limit, &QTimer::timeout, [this] { finish(false); });
        if (limit.count() >= 0)
            m_limit.start(limit);
    }
    // The wait resumes inside the answer timer's signal, so the timer goes later.
    ~SignalRace() { m_answer->deleteLater(); }
    SignalRace(const SignalRace &) = delete;
    SignalRace &operator=(const SignalRace &) = delete;

    // The first call decides the result. A signal or time limit that comes after it changes
    // nothing.
    void finish(bool ok)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_ok = ok;
        m_limit.stop();
        // At zero length the waiting coroutine resumes from the event loop, not from inside the
        // signal that called finish.
        m_answer->start(0);
    }
    QCoro::Task<bool> wait()
    {
        co_await *m_answer;
        const bool ok = m_ok;
        co_return ok;
    }

private:
    QTimer m_limit;
    QTimer *m_answer = new QTimer;
    bool m_finished = false;
    bool m_ok = false;
};

// One peripheral. m_services is keyed by the same brace-less UUID text that discoverServices
// reports, so a caller can pass that string straight back to write.
class QtBleDevice final : public BleDevice {
public:
    explicit QtBleDevice(const QString &address)
    {
        QBluetoothDeviceInfo info(QBluetoothAddress(address), QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
        m_controller.reset(QLowEnergyController::createCentral(info));
    }

    // DiscoveredState counts as well, since the controller leaves ConnectedState for it once the
    // services are listed.
    bool isConnected() const override
    {
        return m_controller->state() == QLowEnergyController::ConnectedState
               || m_controller->state() == QLowEnergyController::DiscoveredState;
    }

    QCoro::Task<> connect(std::chrono::milliseconds timeout) override
    {
        SignalRace race(timeout);
        QObject::connect(m_controller.get(), &QLowEnergyController::connected, [&race] { race.finish(true); });
        QObject::connect(m_controller.get(), &QLowEnergyController::errorOccurred, [&race] { race.finish(false); });
        m_controller->connectToDevice();
        const bool ok = co_await race.wait();
        // The lambdas refer to the local race, so they have to go before it does, after a success
        // too.
        QObject::disconnect(m_controller.get(), nullptr, nullptr, nullptr);
        if (!ok) {
            // An empty text means that the controller reported no error, so it was the time limit
            // that ended the wait.
            const QString reason = m_controller->errorString();
            m_controller->disconnectFromDevice();
            throw std::runtime_error(
                (reason.isEmpty() ? QStringLiteral("Bluetooth connection timed out") : reason).toStdString());
        }
    }

    QCoro::Task<> disconnect() override
    {
        // With the services dropped first, a later write throws until discovery has run again.
        m_services.clear();
        if (m_controller->state() == QLowEnergyController::UnconnectedState)
            co_return;
        SignalRace race(std::chrono::seconds(5));
        QObject::connect(m_controller.get(), &QLowEnergyController::disconnected, [&race] { race.finish(true); });
        m_controller->disconnectFromDevice();
        // The stack finishes the close on its own should it not confirm.
        co_await race.wait();
        QObject::disconnect(m_controller.get(), nullptr, nullptr, nullptr);
    }

    // Works in two stages: the controller lists the service UUIDs, then a service object for each
    // reads its characteristics. A failure of the first stage throws, while a service that fails
    // in the second is left out of the result. The services are read one after the other with 15
    // seconds each, so three silent ones take 45 seconds.
    QCoro::Task<QList<BleService>> discoverServices() override
    {
        {
            SignalRace race(std::chrono::seconds(15));
            QObject::connect(m_controller.get(), &QLowEnergyController::discoveryFinished,
                             [&race] { race.finish(true); });
            QObject::connect(m_controller.get(), &QLowEnergyController::errorOccurred, [&race] { race.finish(false); });
            m_controller->discoverServices();
            const bool ok = co_await race.wait();
            QObject::disconnect(m_controller.get(), nullptr, nullptr, nullptr);
            if (!ok)
                throw std::runtime_error("Bluetooth service discovery failed");
        }
        QList<BleService> services;
        m_services.clear();
        for (const QBluetoothUuid &uuid : m_controller->services()) {
            std::shared_ptr<QLowEnergyService> service(m_controller->createServiceObject(uuid));
            if (!service)
                continue;
            SignalRace race(std::chrono::seconds(15));
            // stateChanged also reports the step into discovering, so the wait ends on the final
            // state alone.
            QObject::connect(service.get(), &QLowEnergyService::stateChanged,
                             [&race](QLowEnergyService::ServiceState s) {
                                 if (s == QLowEnergyService::RemoteServiceDiscovered)
                                     race.finish(true);
                             });
            QObject::connect(service.get(), &QLowEnergyService::errorOccurred, [&race] { race.finish(false); });
            service->discoverDetails();
            const bool ok = co_await race.wait();
            QObject::disconnect(service.get(), nullptr, nullptr, nullptr);
            if (!ok)
                continue;
            BleService entry{uuid.toString(QUuid::WithoutBraces), {}};
            for (const QLowEnergyCharacteristic &c : service->characteristics())
                entry.characteristics.append({c.uuid().toString(QUuid::WithoutBraces),
                                              bool(c.properties() & QLowEnergyCharacteristic::Write),
                                              bool(c.properties() & QLowEnergyCharacteristic::WriteNoResponse)});
            services.append(entry);
            m_services.insert(entry.uuid, service);
        }
        co_return services;
    }

    int mtu() const override { return m_controller->mtu(); }

    // The system's Bluetooth stack negotiates the MTU itself on connecting.
    QCoro::Task<int> requestMtu(int wanted) override
    {
        Q_UNUSED(wanted);
        co_return m_controller->mtu();
    }

    QCoro::Task<> write(QString serviceUuid, QString characteristicUuid, QByteArray chunk,
                        bool withoutResponse) override
    {
        // This copy of the pointer keeps the service alive across the wait below, even if
        // disconnect clears m_services meanwhile.
        const std::shared_ptr<QLowEnergyService> service = m_services.value(serviceUuid);
        if (!service)
            throw std::runtime_error("Bluetooth service is gone");
        const QLowEnergyCharacteristic c = service->characteristic(QBluetoothUuid(characteristicUuid));
        if (!c.isValid())
            throw std::runtime_error("Bluetooth characteristic is gone");
        if (withoutResponse) {
            // No confirmation follows this kind of write, so the error known right after the call
            // is the one reported, and the method returns without suspending.
            service->writeCharacteristic(c, chunk, QLowEnergyService::WriteWithoutResponse);
            if (service->error() != QLowEnergyService::NoError)
                throw std::runtime_error("Bluetooth write failed");
            co_return;
        }
        SignalRace race(std::chrono::milliseconds(-1));
        // Both signals are connected before the write is issued, so that a quick answer is not
        // missed.
        QObject::connect(service.get(), &QLowEnergyService::characteristicWritten, [&race] { race.finish(true); });
        QObject::connect(service.get(), &QLowEnergyService::errorOccurred, [&race] { race.finish(false); });
        service->writeCharacteristic(c, chunk, QLowEnergyService::WriteWithResponse);
        const bool ok = co_await race.wait();
        QObject::disconnect(service.get(), nullptr, nullptr, nullptr);
        if (!ok)
            throw std::runtime_error("Bluetooth write failed");
    }

private:
    std::unique_ptr<QLowEnergyController> m_controller;
    QHash<QString, std::shared_ptr<QLowEnergyService>> m_services;
};

// Holds the local adapter, the scan agent and the devices handed out. A found device goes to
// onScanResults in a list of one, and a scan error to onScanError; either callback may be unset.
class QtBleAdapter final : public print::BleAdapter {
public:
    QtBleAdapter()
    {
        m_agent.setLowEnergyDiscoveryTimeout(60000);
        QObject::connect(
            &m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, &m_agent,
            [this](const QBluetoothDeviceInfo &info) {
                if (onScanResults)
                    onScanResults({BleScanResult{info.address().toString(), info.name(), QString(), int(info.rssi())}});
            });
        QObject::connect(&m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &m_agent, [this] {
            if (onScanError)
                onScanError(m_agent.errorString());
        });
    }

    bool isOn() const override
    {
        return m_local.isValid() && m_local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
    }

    QCoro::Task<bool> waitUntilOn(std::chrono::milliseconds timeout) override
    {
        if (isOn())
            co_return true;
        if (!m_local.isValid())
            co_return false;
        SignalRace race(timeout);
        // The lambda checks isOn itself, because the signal also comes for changes that leave the
        // adapter off. Keeping the handle c lets this one connection be removed without touching
        // another wait on m_local.
        const auto c = QObject::connect(&m_local, &QBluetoothLocalDevice::hostModeStateChanged, [&race, this] {
            if (isOn())
                race.finish(true);
        });
        const bool on = co_await race.wait();
        QObject::disconnect(c);
        co_return on;
    }

    QCoro::Task<> startScan(std::chrono::milliseconds timeLimit) override
    {
        // Replaces the 60000 ms set in the constructor; for Qt, zero means scanning until stopped.
        m_agent.setLowEnergyDiscoveryTimeout(int(timeLimit.count()));
        m_agent.start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        // A failure known when start returns is thrown here; one that shows up later arrives
        // through onScanError.
        if (m_agent.error() != QBluetoothDeviceDiscoveryAgent::NoError)
            throw std::runtime_error(("Bluetooth scan failed: " + m_agent.errorString()).toStdString());
        co_return;
    }

    void stopScan() override { m_agent.stop(); }

    std::shared_ptr<BleDevice> device(const QString &address) override
    {
        // The reference points into the hash, where operator[] has made an empty entry for a new
        // address, so the assignment below stores the device. Later calls return that same object
        // with its connection and services.
        std::shared_ptr<BleDevice> &d = m_devices[address];
        if (!d)
            d = std::make_shared<QtBleDevice>(address);
        return d;
    }

private:
    QBluetoothLocalDevice m_local;
    QBluetoothDeviceDiscoveryAgent m_agent;
    QHash<QString, std::shared_ptr<BleDevice>> m_devices;
};

}   // namespace

// Each call makes a new adapter with its own device table. Nothing here keeps the pointer, so
// freeing it falls to the caller.
print::BleAdapter *makeBleAdapter()
{
    return new QtBleAdapter;
}

}   // namespace print_backend
