/*
 * Turns a scale's stream of readings into state that a screen can show and an order can use.
 * Connecting awaits the service, then links its readings object to three handlers held in
 * m_subscription; disconnect, dispose and a lost port all drop those links before asking the
 * service to close. A new reading is stored at once, while the changed signal for it is throttled.
 * Methods that go on after an await first check through a QPointer that the controller still
 * exists.
 */
#include "weight_scale/controller/weight_scale_controller.h"

#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "weight_scale/service/scale_readings.h"
#include "weight_scale/service/weight_machine_service.h"

#include <QPointer>

namespace weightscale {

namespace {

std::chrono::milliseconds steadyClock()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}   // namespace

WeightScaleController::WeightScaleController(std::unique_ptr<WeightMachineService> service, Clock clock,
                                             IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(steadyClock))
{
    if (!timers)
        timers = makeIntervalTimer;
    m_service = service ? std::move(service)
                        : std::make_unique<WeightMachineService>(WeightMachineService::PortLister{}, m_clock, timers);
    m_delayed = timers();
    // Fires when a held-back notice is due; noting the time here starts the next throttle
    // interval. QObject:: is spelled out because this class's own connect() and disconnect() hide
    // the base's.
    QObject::connect(m_delayed.get(), &IntervalTimer::fired, this, [this] {
        if (m_disposed)
            return;
        m_lastThrottled = m_clock();
        notify();
    });
}

WeightScaleController::~WeightScaleController()
{
    // The service goes after this body: it must not call back into here.
    unsubscribe();
}

std::optional<double> WeightScaleController::weightForOrdering() const
{
    // A weight of exactly kMinWeight counts as none too. The value is the last one stored, which
    // can be newer than the last one notified.
    if (m_viewState != ViewState::success || m_latestReading.weight <= kMinWeight)
        return std::nullopt;
    return m_latestReading.weight;
}

void WeightScaleController::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<> WeightScaleController::loadPorts()
{
    notify();
    QPointer<WeightScaleController> self(this);
    const QList<ScalePortModel> listed = co_await m_service->listPorts();
    if (!self)
        co_return;
    QList<ScalePortModel> ports;
    for (const ScalePortModel &port : listed) {
        // A name seen before keeps its place and takes the newer label.
        const qsizetype at = ports.indexOf(port);
        if (at >= 0)
            ports[at] = port;
        else
            ports.append(port);
    }
    m_ports = ports;
    // The current choice wins if still listed, taken from the new list for its fresh label; then
    // COM5 in any letter case, then the first port. With COM7 chosen but only COM3 and COM5
    // listed, COM5 is picked; an empty list clears the choice.
    std::optional<ScalePortModel> chosen;
    if (m_selectedPort && ports.contains(*m_selectedPort))
        chosen = ports.at(ports.indexOf(*m_selectedPort));
    if (!chosen)
        for (const ScalePortModel &port : std::as_const(ports))
            if (port.portName.toUpper() == QLatin1String("COM5")) {
                chosen = port;
                break;
            }
    if (!chosen && !ports.isEmpty())
        chosen = ports.first();
    m_selectedPort = chosen;
    notify();
}

void WeightScaleController::selectPort(const ScalePortModel &port)
{
    m_selectedPort = port;
    notify();
}

QCoro::Task<> WeightScaleController::connect()
{
    if (m_viewState == ViewState::loading || m_viewState == ViewState::success)
        co_return;
    if (!m_selectedPort) {
        CustomToast::showFailedCustomToast(l10n::tr("weight_scale_please_select_port_first"));
        co_return;
    }
    // Copied before the await, as selectPort() may change the choice meanwhile.
    const QString portName = m_selectedPort->portName;
    m_viewState = ViewState::loading;
    m_errorMessage.reset();
    notify();
    QPointer<WeightScaleController> self(this);
    const QPointer<ScaleReadings> readings = co_await m_service->connect(portName);
    if (!self || m_disposed)
        co_return;
    if (!readings) {
        m_errorMessage = l10n::tr("weight_scale_failed_to_connect");
        m_viewState = ViewState::error;
        CustomToast::showFailedCustomToast(*m_errorMessage);
        notify();
        co_return;
    }
    m_viewState = ViewState::success;
    // Cleared before subscribing, so that a weight from an earlier link can't end up in an order.
    m_latestReading = {};
    unsubscribe();
    m_subscription = {
        QObject::connect(readings, &ScaleReadings::reading, this, &WeightScaleController::onNewReading),
        QObject::connect(
            readings, &ScaleReadings::failed, this,
            [this](const QString &error) { handleUnexpectedDisconnect(QStringLiteral("Stream error: ") + error); }),
        QObject::connect(readings, &ScaleReadings::closed, this,
                         [this] { handleUnexpectedDisconnect(QStringLiteral("Weight machine port closed")); }),
    };
    CustomToast::showCustomToast(l10n::tr("weight_scale_weight_machine_connected_on") + QLatin1Char(' ') + portName);
    notify();
}

QCoro::Task<> WeightScaleController::disconnect()
{
    unsubscribe();
    QPointer<WeightScaleController> self(this);
    co_await m_service->disconnect();
    if (!self)
        co_return;
    m_viewState = ViewState::idle;
    m_latestReading = {};
    notify();
}

void WeightScaleController::dispose()
{
    // Set first, so that whatever the closing sets off finds notify() silent.
    m_disposed = true;
    unsubscribe();
    m_delayed->stop();
    // A QCoro task starts when called, so the close is under way without being awaited.
    auto closing = m_service->disconnect();
    Q_UNUSED(closing);
}

void WeightScaleController::onNewReading(const ScaleReadingModel &reading)
{
    m_latestReading = reading;
    notifyThrottled();
}

void WeightScaleController::notifyThrottled()
{
    if (m_disposed)
        return;
    const std::chrono::milliseconds now = m_clock();
    // After a notice at 1000 ms, a reading at 1030 is too early and starts the timer for 1000 + 80
    // - 1030 = 50 ms. One at 1050 finds it running and is only stored; the notice at 1080 then
    // shows that newest reading.
    if (!m_lastThrottled || now - *m_lastThrottled >= kThrottle) {
        m_lastThrottled = now;
        notify();
        return;
    }
    if (!m_delayed->isActive())
        m_delayed->start(*m_lastThrottled + kThrottle - now, false);
}

void WeightScaleController::handleUnexpectedDisconnect(const QString &message)
{
    // Dropped first, so a closed signal set off by the service's own shutdown can't come back here
    // and replace the message.
    unsubscribe();
    auto closing = m_service->disconnect();
    Q_UNUSED(closing);
    m_viewState = ViewState::error;
    m_errorMessage = message;
    m_latestReading = {};
    CustomToast::showFailedCustomToast(l10n::tr("weight_scale_weight_machine_disconnected") + QStringLiteral(": ")
                                       + message);
    notify();
}

void WeightScaleController::unsubscribe()
{
    for (const QMetaObject::Connection &c : std::as_const(m_subscription))
        QObject::disconnect(c);
    m_subscription.clear();
}

}   // namespace weightscale
