#include "weight_scale/service/weight_machine_service.h"

#include "weight_scale/service/scale_readings.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <exception>

namespace weightscale {

namespace {

QList<ScalePortModel> systemPorts()
{
    QList<ScalePortModel> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append(ScalePortModel::fromSystem(info.portName(), info.description()));
    return ports;
}

std::chrono::milliseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

WeightMachineService::WeightMachineService(PortLister ports, Clock clock, IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_ports(ports ? std::move(ports) : PortLister(systemPorts)), m_clock(clock ? std::move(clock) : Clock(steadyNow)),
      m_timers(timers ? std::move(timers) : IntervalTimerFactory(makeIntervalTimer))
{
}

WeightMachineService::~WeightMachineService()
{
    // Listeners are told nothing here: they end with the process.
    if (m_port) {
        QObject::disconnect(m_port.get(), nullptr, this, nullptr);
        m_port->close();
    }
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

bool WeightMachineService::isOpen() const { return m_port && m_port->isOpen(); }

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
    if (!self)
        co_return QPointer<ScaleReadings>();
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(portName);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setParity(QSerialPort::NoParity);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadOnly)) {
        qDebug().noquote() << QStringLiteral("WeightMachineService.connect error: ") + port->errorString();
        co_return QPointer<ScaleReadings>();
    }
    m_lines.clear();
    m_readings = new ScaleReadings(this);
    QObject::connect(port.get(), &QSerialPort::readyRead, this, &WeightMachineService::onBytes);
    QObject::connect(port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) { onPortError(int(error)); });
    m_port = std::move(port);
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
    if (m_port) {
        QObject::disconnect(m_port.get(), nullptr, this, nullptr);
        if (m_port->isOpen())
            m_port->close();
        // This may run inside one of the port's own signals.
        m_port.release()->deleteLater();
    }
    if (m_readings)
        m_readings->close();
    m_readings = nullptr;
    m_lines.clear();
}

void WeightMachineService::onBytes()
{
    if (!m_port)
        return;
    const QByteArray chunk = m_port->readAll();
    if (chunk.isEmpty())
        return;
    try {
        const QStringList lines = m_lines.feed(chunk, m_clock());
        for (const QString &line : lines) {
            if (!m_readings) // a listener disconnected meanwhile
                return;
            m_readings->publish(ScaleReadingModel::fromRaw(line));
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("WeightMachineService: buffer error: ") + QString::fromUtf8(e.what());
    }
}

void WeightMachineService::onPortError(int error)
{
    if (error == QSerialPort::NoError || !m_port)
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError) {
        // The device went away (a hung-up line fails its reads): the stream has ended.
        qDebug() << "WeightMachineService port closed";
        release();
        return;
    }
    const QString text = m_port->errorString();
    qDebug().noquote() << QStringLiteral("WeightMachineService dataStream error: ") + text;
    m_port->clearError();
    if (m_readings)
        m_readings->fail(text);
}

} // namespace weightscale
