/*
 * Bridges the print plug-in's Bluetooth adapter to the BleClient interface and holds the rules for
 * choosing where, and in what portions, to write to a printer. The client asks the plug-in for an
 * adapter once, in its constructor, and forwards calls to it from then on. Without an adapter it
 * keeps the reason as text: state queries answer off, while scanning and most device operations
 * throw that reason.
 */
#include "print_module/service/ble_client.h"

#include "print_module/service/print_plugin.h"

#include <algorithm>
#include <stdexcept>

namespace print {

// The smallest link MTU of 23 gives 20 bytes, 247 gives 244, and 517 gives 514, which is cut to
// 512.
int bleChunkSize(int mtu)
{
    return std::clamp(mtu - 3, 20, 512);
}

std::optional<BleTarget> pickWritableCharacteristic(const QList<BleService> &services)
{
    static const QStringList skippedServices{QStringLiteral("1800"), QStringLiteral("1801")};
    static const QStringList skippedCharacteristics{QStringLiteral("2a00"), QStringLiteral("2a01"),
                                                    QStringLiteral("2a02"), QStringLiteral("2a05")};
    const auto containsAny = [](const QString &uuid, const QStringList &parts) {
        // Lower-casing and substring matching let a short entry such as "2a00" match both the
        // short form and the full 128-bit form "00002A00-...".
        const QString lower = uuid.toLower();
        return std::any_of(parts.cbegin(), parts.cend(), [&lower](const QString &p) { return lower.contains(p); });
    };
    std::optional<BleTarget> withResponse;
    for (const BleService &service : services) {
        if (containsAny(service.uuid, skippedServices))
            continue;
        for (const BleCharacteristic &c : service.characteristics) {
            if (containsAny(c.uuid, skippedCharacteristics))
                continue;
            // Returning from inside the loop lets a write-without-response characteristic in a
            // later service beat a plain writable one found earlier.
            if (c.canWriteWithoutResponse)
                return BleTarget{service.uuid, c};
            // Overwritten at each match, so with two such characteristics and no better one, the
            // second is returned.
            if (c.canWrite)
                withResponse = BleTarget{service.uuid, c};
        }
    }
    return withResponse;
}

namespace {

// Stands in for the adapter when the print plug-in is missing: off, and it
// says why whenever it is asked to do something.
class MissingBleDevice final : public BleDevice {
public:
    explicit MissingBleDevice(QString reason) : m_reason(std::move(reason)) {}
    bool isConnected() const override { return false; }
    QCoro::Task<> connect(std::chrono::milliseconds) override
    {
        fail();
        // Never reached, but it makes the function a coroutine, so the exception travels in the
        // task and surfaces where the caller awaits it.
        co_return;
    }
    QCoro::Task<> disconnect() override { co_return; }
    QCoro::Task<QList<BleService>> discoverServices() override
    {
        fail();
        co_return {};
    }
    // With this value bleChunkSize() gives its lower bound of 20.
    int mtu() const override { return 23; }
    QCoro::Task<int> requestMtu(int) override { co_return 23; }
    QCoro::Task<> write(QString, QString, QByteArray, bool) override
    {
        fail();
        co_return;
    }

private:
    [[noreturn]] void fail() const { throw std::runtime_error(m_reason.toStdString()); }
    QString m_reason;
};

// The plug-in's adapter behind the program's QObject interface.
class PluginBleClient final : public BleClient {
public:
    PluginBleClient()
    {
        // The client takes ownership of the adapter. The pointer stays null when there is no
        // plug-in or when the plug-in returns no adapter, and every method below allows for that.
        if (const PrintPlugin *plugin = printPlugin().get())
            m_adapter.reset(plugin->makeBleAdapter());
        if (!m_adapter) {
            m_unavailable = QStringLiteral("Bluetooth is not available: %1").arg(printPlugin().error());
            return;
        }
        // The callbacks capture this client without owning it; the client owns the adapter that
        // holds them.
        m_adapter->onScanResults = [this](const QList<BleScanResult> &batch) { emit scanResults(batch); };
        m_adapter->onScanError = [this](const QString &error) { emit scanError(error); };
    }

    bool isAdapterOn() const override { return m_adapter && m_adapter->isOn(); }

    QCoro::Task<bool> waitForAdapterOn(std::chrono::milliseconds timeout) override
    {
        if (!m_adapter)
            co_return false;
        co_return co_await m_adapter->waitUntilOn(timeout);
    }

    QCoro::Task<> startScan(std::chrono::milliseconds timeLimit) override
    {
        if (!m_adapter)
            throw std::runtime_error(m_unavailable.toStdString());
        co_await m_adapter->startScan(timeLimit);
    }

    void stopScan() override
    {
        if (m_adapter)
            m_adapter->stopScan();
    }

    std::shared_ptr<BleDevice> device(const QString &address) override
    {
        if (m_adapter)
            return m_adapter->device(address);
        // Callers get a device object even without an adapter; the failure appears when they try
        // to connect, discover or write.
        return std::make_shared<MissingBleDevice>(m_unavailable);
    }

private:
    std::unique_ptr<BleAdapter> m_adapter;
    QString m_unavailable;
};

}   // namespace

std::unique_ptr<BleClient> makeQtBleClient()
{
    return std::make_unique<PluginBleClient>();
}

}   // namespace print
