#pragma once

#include "core/utils/interval_timer.h"
#include "weight_scale/model/scale_reading_model.h"
#include "weight_scale/service/scale_line_buffer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace weightscale {

class ScaleReadings;
class SerialLine;

// Owns the scale's serial port (9600 8N1, no flow control, from the serial
// port plug-in) and turns what it sends into readings: only whole lines in
// the scale's layout are read, anything else publishes nothing; a reading
// above the range in the preferences (weightScaleMaxKg) is published as no
// weight. Failures, a missing plug-in among them, are written to the debug
// log only.
class WeightMachineService : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;
    using PortLister = std::function<QList<ScalePortModel>()>;
    static constexpr std::chrono::milliseconds kSettle{150};

    // Unset, the system's ports, a steady clock and real timers.
    explicit WeightMachineService(PortLister ports = {}, Clock clock = {}, IntervalTimerFactory timers = {},
                                  QObject *parent = nullptr);
    ~WeightMachineService() override;

    // In the order the system reports them; empty on any failure.
    QCoro::Task<QList<ScalePortModel>> listPorts();
    // The readings of the new connection, or none when the port did not
    // open. Any earlier connection is closed first. A name may be a system
    // name ("COM5", "ttyUSB0") or a device path ("/dev/ttyUSB0").
    QCoro::Task<QPointer<ScaleReadings>> connect(QString portName);
    // Safe when nothing is open.
    QCoro::Task<> disconnect();
    bool isOpen() const;

private:
    void onBytes();
    void onLineFailed(bool gone);
    void release();

    PortLister m_ports;
    Clock m_clock;
    IntervalTimerFactory m_timers;
    SerialLine *m_port = nullptr;   // disposed of, never deleted
    QPointer<ScaleReadings> m_readings;
    ScaleLineBuffer m_lines;
    ScaleLayout m_layout;
};

}   // namespace weightscale
