#pragma once

// Timers on a clock the test moves by hand: advance() fires, in time order,
// every timer that falls due, so debounces and countdowns are tested without
// waiting and whatever the machine's speed.
#include "core/utils/interval_timer.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <memory>

namespace testsupport {

class ManualTimers {
public:
    using ms = std::chrono::milliseconds;

    IntervalTimerFactory factory()
    {
        return [this] {
            auto timer = std::make_unique<Timer>(*this);
            m_timers.append(timer.get());
            return std::unique_ptr<IntervalTimer>(std::move(timer));
        };
    }

    ms now() const { return m_now; }

    // Moves the clock on; each timer fires once per interval that ends by then.
    void advance(ms by)
    {
        const ms until = m_now + by;
        for (;;) {
            Timer *next = nullptr;
            for (const QPointer<Timer> &timer : std::as_const(m_timers))
                if (timer && timer->m_active && timer->m_due <= until && (!next || timer->m_due < next->m_due))
                    next = timer;
            if (!next)
                break;
            m_now = next->m_due;
            if (next->m_repeat)
                next->m_due += std::max(next->m_interval, ms(1));
            else
                next->m_active = false;
            emit next->fired();
        }
        m_now = until;
    }

    int activeCount() const
    {
        return int(std::count_if(m_timers.begin(), m_timers.end(),
                                 [](const QPointer<Timer> &timer) { return timer && timer->m_active; }));
    }

private:
    class Timer final : public IntervalTimer {
    public:
        explicit Timer(ManualTimers &owner) : m_owner(owner) {}
        void start(ms interval, bool repeat) override
        {
            m_interval = interval;
            m_repeat = repeat;
            m_due = m_owner.m_now + interval;
            m_active = true;
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        ManualTimers &m_owner;
        ms m_interval{0};
        ms m_due{0};
        bool m_repeat = false;
        bool m_active = false;
    };

    ms m_now{0};
    QList<QPointer<Timer>> m_timers;
};

}   // namespace testsupport
