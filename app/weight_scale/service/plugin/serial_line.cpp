/*
 * Implements the plug-in's side of the serial interface on top of QSerialPort. The exported table
 * leads to openLine(), which wraps an open port in a line that passes the port's signals on to the
 * owner's two callbacks. Port and line share one lifetime: dispose() silences and closes the port
 * and schedules its deletion, and the port's destruction then deletes the line.
 */
#include "weight_scale/service/serial_plugin.h"

#include <QObject>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace {

class QtSerialLine final : public weightscale::SerialLine {
public:
    explicit QtSerialLine(QSerialPort *port) : m_port(port)
    {
        // Copies: a callback may dispose of the line, and with it the callbacks.
        QObject::connect(m_port, &QSerialPort::readyRead, m_port, [this] {
            if (const auto ready = onReadyRead)
                ready();
        });
        QObject::connect(m_port, &QSerialPort::errorOccurred, m_port, [this](QSerialPort::SerialPortError error) {
            // NoError reports a cleared error, not a failure.
            if (error == QSerialPort::NoError)
                return;
            // A failed read counts as a lost device too, and the service ends the connection on
            // Gone.
            const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
            if (const auto failed = onFailure)
                failed(gone ? Failure::Gone : Failure::Other);
        });
        // The line goes with its port.
        QObject::connect(m_port, &QObject::destroyed, [this] { delete this; });
    }

    QByteArray readAll() override { return m_port->readAll(); }
    bool isOpen() const override { return m_port->isOpen(); }
    QString errorString() const override { return m_port->errorString(); }
    void clearError() override { m_port->clearError(); }

    void dispose() override
    {
        // Disconnected before closing, so that nothing from close() reaches the owner. The
        // destroyed connection must stay, since it is what frees the line.
        QObject::disconnect(m_port, &QSerialPort::readyRead, nullptr, nullptr);
        QObject::disconnect(m_port, &QSerialPort::errorOccurred, nullptr, nullptr);
        if (m_port->isOpen())
            m_port->close();
        m_port->deleteLater();
    }

private:
    QSerialPort *m_port;
};

QList<weightscale::SerialPortInfo> availablePorts()
{
    QList<weightscale::SerialPortInfo> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description()});
    return ports;
}

weightscale::SerialLine *openLine(const QString &name, QString *error)
{
    auto *port = new QSerialPort;
    port->setPortName(name);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setStopBits(QSerialPort::OneStop);
    port->setParity(QSerialPort::NoParity);
    port->setFlowControl(QSerialPort::NoFlowControl);
    if (!port->open(QIODevice::ReadOnly)) {
        *error = port->errorString();
        // The error text has to be taken before this. No line exists yet, so the port is deleted
        // directly.
        delete port;
        return nullptr;
    }
    return new QtSerialLine(port);
}

}   // namespace

// C linkage keeps the symbol's name plain, so it must match the name given to the loader's slot.
extern "C" Q_DECL_EXPORT const weightscale::SerialPlugin *tablorix_serial_plugin()
{
    static const weightscale::SerialPlugin plugin{weightscale::kSerialPluginAbiVersion, &availablePorts, &openLine};
    return &plugin;
}
