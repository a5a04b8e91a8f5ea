#pragma once

#include "core/utils/interval_timer.h"
#include "weight_scale/model/scale_reading_model.h"
#include "weight_scale/service/weight_machine_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace weightscale {

// The scale as the screens see it: the ports, the chosen one, the link and
// the newest reading. Readings notify at most once per throttle interval;
// every other change at once. Nothing is stored: after a restart the scale
// is idle until connected again.
class WeightScaleController : public QObject {
    Q_OBJECT

public:
    enum class ViewState { idle, loading, success, error };
    using Clock = std::function<std::chrono::milliseconds()>;
    static constexpr std::chrono::milliseconds kThrottle{80};
    // Below this a reading counts as no weight.
    static constexpr double kMinWeight = 0.0001;

    // Unset, a service on the system's ports, a steady clock and real timers.
    explicit WeightScaleController(std::unique_ptr<WeightMachineService> service = {}, Clock clock = {},
                                   IntervalTimerFactory timers = {}, QObject *parent = nullptr);
    ~WeightScaleController() override;

    ViewState viewState() const { return m_viewState; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    const QList<ScalePortModel> &ports() const { return m_ports; }
    std::optional<ScalePortModel> selectedPort() const { return m_selectedPort; }
    ScaleReadingModel latestReading() const { return m_latestReading; }
    // What a weighed item takes: the newest weight while connected, none
    // without a connection or a weight.
    std::optional<double> weightForOrdering() const;

    QCoro::Task<> loadPorts();
    void selectPort(const ScalePortModel &port);
    QCoro::Task<> connect();
    QCoro::Task<> disconnect();
    // End of life: the port closes and nothing notifies any more.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    void notify();
    void notifyThrottled();
    void onNewReading(const ScaleReadingModel &reading);
    void handleUnexpectedDisconnect(const QString &message);
    void unsubscribe();

    std::unique_ptr<WeightMachineService> m_service;
    Clock m_clock;
    std::unique_ptr<IntervalTimer> m_delayed;
    ViewState m_viewState = ViewState::idle;
    std::optional<QString> m_errorMessage;
    QList<ScalePortModel> m_ports;
    std::optional<ScalePortModel> m_selectedPort;
    ScaleReadingModel m_latestReading;
    QList<QMetaObject::Connection> m_subscription;
    std::optional<std::chrono::milliseconds> m_lastThrottled;
    bool m_disposed = false;
};

}   // namespace weightscale
