/*
 * Lets a test run a real PrinterProvider without hardware, choosing how each service answers and
 * then reading back what the provider asked for. Rig builds the provider, gives it one fake per
 * service and replaces its timers and pauses, while the test keeps pointers to the same fakes.
 * Public fields serve both ways: flags and preset answers are set before a call, lists and
 * counters are read after it. Answers come at once from within the call, so no real time passes
 * unless a hang flag is set.
 */
#pragma once

// Stand-ins of the printer platform services: a Bluetooth LE adapter with
// one device, the thermal-printer plug-in, the Star SDK and the raw-bytes
// plug-in. Each records what it was asked; a "hang" never answers.
#include "marlowen_printer/marlowen_printer.h"
#include "print_module/controller/printer_provider.h"
#include "core/utils/completion_token.h"
#include "print_module/service/ble_client.h"
#include "print_module/service/star_sdk.h"
#include "print_module/service/thermal_printer_plugin.h"
#include "shared/toast/custom_toast.h"
#include "support/manual_timers.h"
#include "support/ui_lookups.h"

#include <QList>
#include <QPair>

#include <chrono>
#include <stdexcept>

namespace fakes {

struct BleWrite {
    QByteArray chunk;
    bool withoutResponse = false;
};

class BleDevice final : public print::BleDevice {
public:
    bool connected = true;
    // requestMtu ignores the size asked for and moves this to grantedMtu. With grantedMtu at 247,
    // mtu() gives 185 before the request and 247 after it; with the defaults a request changes
    // nothing but its counter.
    int currentMtu = 185;
    int grantedMtu = 185;   // what a request for a larger MTU gives
    int mtuRequests = 0;
    int disconnects = 0;
    bool hangWrites = false;
    QList<print::BleService> services{{QStringLiteral("49535343-fe7d-4ae5-8fa9-9fafd205e455"),
                                       {{QStringLiteral("49535343-8841-43f4-a8d4-ecbe34729bb3"), true, true}}}};
    QList<BleWrite> writes;
    asyncutil::CompletionToken never;

    bool isConnected() const override { return connected; }
    QCoro::Task<> connect(std::chrono::milliseconds) override
    {
        connected = true;
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        // Counts real disconnections, not calls: two in a row add one, and a connect in between
        // makes the second count too.
        if (connected)
            ++disconnects;
        connected = false;
        co_return;
    }
    QCoro::Task<QList<print::BleService>> discoverServices() override { co_return services; }
    int mtu() const override { return currentMtu; }
    QCoro::Task<int> requestMtu(int) override
    {
        ++mtuRequests;
        currentMtu = grantedMtu;
        co_return currentMtu;
    }
    QCoro::Task<> write(QString, QString, QByteArray chunk, bool withoutResponse) override
    {
        if (hangWrites) {
            // The token is copied into the coroutine's own frame, so the awaited object lives as
            // long as the suspended write. A hung write never reaches the list below, and clearing
            // hangWrites later does not release it.
            const asyncutil::CompletionToken wait = never;
            co_await wait;
            co_return;
        }
        writes.append({chunk, withoutResponse});
    }
};

class BleClient final : public print::BleClient {
public:
    bool adapterOn = true;
    bool scanStartFails = false;
    int scansStarted = 0;
    int scansStopped = 0;
    // Handed out for every id asked for, so state and recorded writes carry over when the provider
    // looks the device up again.
    std::shared_ptr<fakes::BleDevice> theDevice = std::make_shared<fakes::BleDevice>();

    bool isAdapterOn() const override { return adapterOn; }
    QCoro::Task<bool> waitForAdapterOn(std::chrono::milliseconds) override { co_return adapterOn; }
    QCoro::Task<> startScan(std::chrono::milliseconds) override
    {
        // Counted before the failure, so a scan that could not start still shows as an attempt.
        ++scansStarted;
        if (scanStartFails)
            throw std::runtime_error("Bluetooth LE scan could not start");
        co_return;
    }
    void stopScan() override { ++scansStopped; }
    std::shared_ptr<print::BleDevice> device(const QString &) override { return theDevice; }
    // Starting a scan yields no results by itself; the test calls this once the provider is
    // listening.
    void report(const QList<print::BleScanResult> &batch) { emit scanResults(batch); }
};

class ThermalPlugin final : public print::ThermalPrinterPlugin {
public:
    // Shared by USB and Bluetooth sends. The bytes are recorded even when this is false, so a
    // refused send can still be inspected.
    bool sendResult = true;
    bool announceBluetooth = true;
    QList<QPair<QString, QByteArray>> usbSends;
    QList<QByteArray> bluetoothSends;
    QList<Kind> discoveries;

    QCoro::Task<bool> connectUsb(QString) override { co_return true; }
    QCoro::Task<bool> sendUsb(QString name, QByteArray bytes) override
    {
        usbSends.append({name, bytes});
        co_return sendResult;
    }
    void connectBluetooth(QString, QString) override
    {
        // The signal goes out before connectBluetooth returns, so a listener connected after the
        // call misses it. With the flag off nothing is announced, which leaves the caller to its
        // own time-out.
        if (announceBluetooth)
            emit bluetoothStateChanged(true);
    }
    QCoro::Task<bool> sendBluetooth(QByteArray bytes) override
    {
        bluetoothSends.append(bytes);
        co_return sendResult;
    }
    void startDiscovery(Kind kind) override { discoveries.append(kind); }
    void stopDiscovery() override {}
};

class StarSdk final : public print::StarSdk {
public:
    bool connectFails = false;
    bool printResult = true;
    std::optional<print::StarSdkError> discoveryError;
    QList<QList<print::StarInterface>> discoveryRequests;
    QList<int> printWidths;
    int statusReads = 0;
    int drawerOpens = 0;
    print::StarStatus status{true, false};

    QCoro::Task<> startDiscovery(QList<print::StarInterface> interfaces, int) override
    {
        discoveryRequests.append(interfaces);
        // The error strikes just those requests that include Bluetooth; a request for other
        // interfaces succeeds. Both kinds are recorded first, so a retry without Bluetooth shows
        // as a second entry.
        if (discoveryError && interfaces.contains(print::StarInterface::Bluetooth))
            throw *discoveryError;
        co_return;
    }
    QCoro::Task<> stopDiscovery() override { co_return; }
    QCoro::Task<> connect(print::StarDevice, bool) override
    {
        if (connectFails)
            throw print::StarSdkError(QStringLiteral("communication"), QStringLiteral("printer not found"));
        co_return;
    }
    QCoro::Task<> disconnect() override { co_return; }
    QCoro::Task<bool> printPdf(QByteArray, int width) override
    {
        // The width is kept and the PDF itself is dropped.
        printWidths.append(width);
        co_return printResult;
    }
    QCoro::Task<> openCashDrawer() override
    {
        ++drawerOpens;
        co_return;
    }
    QCoro::Task<print::StarStatus> getStatus() override
    {
        ++statusReads;
        co_return status;
    }
};

class Marlowen final : public MarlowenPrinterPlatform {
public:
    bool connects = true;
    bool hangConnect = false;
    bool printAnswer = true;
    QList<QByteArray> printed;
    asyncutil::CompletionToken never;

    QCoro::Task<bool> connect(QString) override
    {
        if (hangConnect) {
            const asyncutil::CompletionToken wait = never;
            // Unlike a hung BLE write, this would go on to answer with connects if the token were
            // ever completed.
            co_await wait;
        }
        co_return connects;
    }
    QCoro::Task<bool> printRawBytes(QByteArray bytes) override
    {
        printed.append(bytes);
        co_return printAnswer;
    }
    QCoro::Task<std::optional<QString>> resolveAddress(QString) override { co_return std::nullopt; }
    QCoro::Task<> disconnect() override { co_return; }
};

// A provider on the fakes above, its pauses and time-outs on a clock of
// the test's own.
struct Rig {
    PrinterProvider provider{print::LanTimeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)}};
    // These three pointers are borrowed: the constructor passes ownership to the provider, so a
    // test must not delete them or use them after the Rig is gone.
    fakes::BleClient *ble = new fakes::BleClient;
    fakes::ThermalPlugin *plugin = new fakes::ThermalPlugin;
    fakes::StarSdk *star = new fakes::StarSdk;
    testsupport::ManualTimers timers;
    std::chrono::milliseconds clock{0};
    QList<std::chrono::milliseconds> pauses;

    Rig()
    {
        provider.setBleClient(std::unique_ptr<print::BleClient>(ble));
        provider.setThermalPlugin(std::unique_ptr<print::ThermalPrinterPlugin>(plugin));
        provider.setStarSdk(std::unique_ptr<print::StarSdk>(star));
        provider.setTimerFactory(timers.factory());
        // A pause returns at once and only adds to the clock: pauses of 300 ms and 200 ms leave it
        // at 500 ms with two entries in the list. The closure holds this Rig's address, so the Rig
        // must stay in place while the provider can still pause.
        provider.setPause([this](std::chrono::milliseconds d) -> QCoro::Task<> {
            pauses.append(d);
            clock += d;
            co_return;
        });
    }
};

}   // namespace fakes

// The toasts on screen, oldest first.
inline QStringList toastTexts()
{
    return testsupport::toastTextsInOrder();
}
