/*
 * Runs the scale's connection, from opening the port to publishing weights. Bytes go from the
 * line's callback through the line buffer, which asks the layout check about each complete line,
 * and the lines that remain become readings for the listeners. Listeners may disconnect from
 * inside a signal, so the port and the readings are checked again after control has been handed
 * out. Ending a connection goes through release(), whether it was asked for or the device was
 * lost.
 */
#include "weight_scale/service/weight_machine_service.h"

#include "core/prefs/app_pref.h"
#include "weight_scale/service/scale_readings.h"
#include "weight_scale/service/serial_plugin.h"

#include <QCoro/QCoroSignal>
#include <QDebug>

#include <exception>
#include <utility>

namespace weightscale {

namespace {

QList<ScalePortModel> systemPorts()
{
    QList<ScalePortModel> ports;
    if (const SerialPlugin *plugin = serialPlugin().get())
        for (const SerialPortInfo &info : plugin->availablePorts())
            ports.append(ScalePortModel::fromSystem(info.portName, info.description));
    return ports;
}

// A steady clock does not jump when the system time is set, which the buffer's time-out and
// spacing rely on.
std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}   // namespace

WeightMachineService::WeightMachineService(PortLister ports, Clock clock, IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_ports(ports ? std::move(ports) : PortLister(systemPorts)),
      m_clock(clock ? std::move(clock) : Clock(steadyNow)),
      m_timers(timers ? std::move(timers) : IntervalTimerFactory(makeIntervalTimer))
{
}

WeightMachineService::~WeightMachineService()
{
    // Listeners are told nothing here: they end with the process.
    if (m_port)
        std::exchange(m_port, nullptr)->dispose();
}

QCoro::Task<QList<ScalePortModel>> WeightMachineService::listPorts()
{
    try {
        co_return m_ports();
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("WeightMachineService.listPorts error: ") + QString::fromUtf8(e.what());
    }
    co_return {};
}

bool WeightMachineService::isOpen() const
{
    return m_port && m_port->isOpen();
}

// The name is taken by value because the coroutine still needs it after its waits, when the
// caller's string may be gone.
QCoro::Task<QPointer<ScaleReadings>> WeightMachineService::connect(QString portName)
{
    QPointer<WeightMachineService> self(this);
    co_await disconnect();
    {
        // The line settles before it is opened again.
        const std::unique_ptr<IntervalTimer> settle = m_timers();
        settle->start(kSettle, false);
        co_await qCoro(settle.get(), &IntervalTimer::fired);
    }
    // The service may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self)
        co_return QPointer<ScaleReadings>();
    const SerialPlugin *plugin = serialPlugin().get();
    QString error = plugin ? QString() : serialPlugin().error();
    SerialLine *port = plugin ? plugin->openLine(portName, &error) : nullptr;
    if (!port) {
        qDebug().noquote() << QStringLiteral("WeightMachineService.connect error: ") + error;
        co_return QPointer<ScaleReadings>();
    }
    // The layout is learned anew for each connection, so a first line "0.500" publishes nothing
    // and a second one like it publishes 0.5.
    m_lines.clear();
    m_layout.clear();
    m_readings = new ScaleReadings(this);
    port->onReadyRead = [this] { onBytes(); };
    port->onFailure = [this](SerialLine::Failure failure) { onLineFailed(failure == SerialLine::Failure::Gone); };
    m_port = port;
    // A copy: the task's result is moved from what it is given.
    co_return QPointer<ScaleReadings>(m_readings);
}

QCoro::Task<> WeightMachineService::disconnect()
{
    release();
    co_return;
}

void WeightMachineService::release()
{
    // This may run inside one of the line's own callbacks.
    if (m_port)
        std::exchange(m_port, nullptr)->dispose();
    // A listener may call disconnect() on hearing of the end. The port is already null by then and
    // close() returns at once, so the nested call does no harm.
    if (m_readings)
        m_readings->close();
    m_readings = nullptr;
    m_lines.clear();
    m_layout.clear();
}

void WeightMachineService::onBytes()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    if (chunk.isEmpty())
        return;
    try {
        // A line that is no reading in the scale's layout publishes nothing:
        // the last weight read stays.
        const QStringList lines =
            m_lines.feed(chunk, m_clock(), [this](const QString &line) { return m_layout.accepts(line); });
        // Read for each chunk, so a changed preference applies from the next one.
        const double maxWeight = AppPref::getWeightScaleMaxKg();
        for (const QString &line : lines) {
            if (!m_readings)   // a listener disconnected meanwhile
                return;
            // The layout check has passed only lines with a number, so the limit just decides
            // whether the weight counts: at a limit of 30, "45.000" is published as 0.
            m_readings->publish(ScaleReadingModel::fromRaw(line, maxWeight).value_or(ScaleReadingModel{}));
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("WeightMachineService: buffer error: ") + QString::fromUtf8(e.what());
    }
}

void WeightMachineService::onLineFailed(bool gone)
{
    if (!m_port)
        return;
    if (gone) {
        // The device went away (a hung-up line fails its reads): the stream has ended.
        qDebug() << "WeightMachineService port closed";
        release();
        return;
    }
    // The text is read before the error is cleared, and listeners are told last, since one of them
    // may disconnect and leave no port to clear.
    const QString text = m_port->errorString();
    qDebug().noquote() << QStringLiteral("WeightMachineService dataStream error: ") + text;
    m_port->clearError();
    if (m_readings)
        m_readings->fail(text);
}

}   // namespace weightscale
