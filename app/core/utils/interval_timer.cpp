/*
 * Backs the timer interface with a QTimer, whose timeout is passed on as fired().
 */
#include "core/utils/interval_timer.h"

#include <QTimer>

namespace {

class QtIntervalTimer final : public IntervalTimer {
public:
    QtIntervalTimer()
    {
        // Qt's default coarse timer may be off by about 5% of the interval.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::fired);
    }

    void start(std::chrono::milliseconds interval, bool repeat) override
    {
        // Set on each start, or the mode of the previous run would stay.
        m_timer.setSingleShot(!repeat);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

}   // namespace

std::unique_ptr<IntervalTimer> makeIntervalTimer()
{
    return std::make_unique<QtIntervalTimer>();
}
