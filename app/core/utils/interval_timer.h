#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

// A timer that holders of debounces and countdowns create through a factory,
// so that tests hand them one driven by a clock of their own instead of
// waiting in real time.
class IntervalTimer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Restarts the timer; `repeat` fires every interval until stopped.
    virtual void start(std::chrono::milliseconds interval, bool repeat) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void fired();
};

using IntervalTimerFactory = std::function<std::unique_ptr<IntervalTimer>()>;

// The real timer, on the event loop.
std::unique_ptr<IntervalTimer> makeIntervalTimer();
