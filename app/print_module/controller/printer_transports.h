#pragma once

#include "core/utils/interval_timer.h"
#include "core/utils/time_bound.h"
#include "print_module/model/printer_config.h"
#include "print_module/service/ble_client.h"
#include "print_module/service/lan_printer_socket.h"
#include "print_module/service/star_sdk.h"
#include "print_module/service/thermal_printer_plugin.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace print {

using asyncutil::boundedBy;
using asyncutil::CompletionToken;
using asyncutil::TimeoutError;

// Waits for a pause; tests hand in one that records and returns at once.
using Pause = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
Pause realPause();

// The print line a printer's output waits in. Saved printers that reach one
// device share its line; the Star SDK, the raw-bytes plug-in and the
// plug-in's own Bluetooth each hold one connection at a time, so all the
// printers behind one of them share its line.
QString lineOf(const PrinterConfig &printer);

// The ways command bytes reach a printer (raw TCP, the thermal-printer
// plug-in over USB or its own Bluetooth, Bluetooth LE) and the platform
// services behind them, which tests replace.
class PrinterTransports : public QObject {
public:
    // Unset, the send time-out is the preference and the connect time-out
    // 5 s. The send time-out also bounds each Bluetooth LE write and each
    // plug-in call.
    explicit PrinterTransports(std::optional<LanTimeouts> lanTimeouts = std::nullopt, QObject *parent = nullptr);
    ~PrinterTransports() override;

    // Moves command bytes to the printer by its connection type; throws the
    // transport's error after logging it.
    QCoro::Task<> sendBytes(PrinterConfig printer, QByteArray bytes);

    LanTimeouts lanTimeouts() const;

    // The call's result, or a TimeoutError once the send time-out has
    // passed: a plug-in or Bluetooth call that does not answer fails like a
    // LAN write that stalls, instead of holding the printer's line for ever.
    template<typename T>
    QCoro::Task<T> bounded(QCoro::Task<T> call, const char *what) const;

    StarSdk &starSdk();
    BleClient &bleClient();
    ThermalPrinterPlugin &thermalPlugin();
    void setStarSdk(std::unique_ptr<StarSdk> sdk) { m_starSdk = std::move(sdk); }
    void setBleClient(std::unique_ptr<BleClient> client) { m_bleClient = std::move(client); }
    void setThermalPlugin(std::unique_ptr<ThermalPrinterPlugin> plugin) { m_thermalPlugin = std::move(plugin); }
    const Pause &pause() const { return m_pause; }
    void setPause(Pause pause) { m_pause = std::move(pause); }
    const IntervalTimerFactory &timerFactory() const { return m_timers; }
    void setTimerFactory(IntervalTimerFactory timers) { m_timers = std::move(timers); }

private:
    QCoro::Task<> printBluetooth(QString address, QByteArray bytes);
    QCoro::Task<> printInbuiltBluetoothBle(QString address, QByteArray bytes, QString name);

    std::optional<LanTimeouts> m_lanTimeouts;
    std::unique_ptr<StarSdk> m_starSdk;
    std::unique_ptr<BleClient> m_bleClient;
    std::unique_ptr<ThermalPrinterPlugin> m_thermalPlugin;
    Pause m_pause = realPause();
    IntervalTimerFactory m_timers;
};

template<typename T>
QCoro::Task<T> PrinterTransports::bounded(QCoro::Task<T> call, const char *what) const
{
    const std::chrono::milliseconds limit = lanTimeouts().send;
    return boundedBy<T>(std::move(call), limit,
                        QStringLiteral("Printer did not answer (%1 timed out after %2 s)")
                            .arg(QLatin1String(what), QString::number(limit.count() / 1000.0)),
                        m_timers);
}

}   // namespace print
