/*
 * Carries a wait from arm() to resume(): the first of signal and timer to reach end() fixes the
 * outcome, and a waiting coroutine is then resumed by a posted call.
 */
#include "core/utils/signal_wait.h"

#include <algorithm>
#include <utility>

SignalWait::~SignalWait()
{
    cutOff();
}

bool SignalWait::ready() const noexcept
{
    return !m_sender || m_outcome != Outcome::Waiting;
}

bool SignalWait::came() const noexcept
{
    return m_outcome == Outcome::Came;
}

void SignalWait::arm(std::chrono::milliseconds limit)
{
    if (!m_sender)
        return;
    m_gone = QObject::connect(m_sender.data(), &QObject::destroyed, &m_timer, [this] { cutOff(); });
    m_timer.setSingleShot(true);
    m_expired = QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { end(Outcome::TimedOut); });
    m_timer.start(std::max(limit, std::chrono::milliseconds(0)));
}

void SignalWait::end(Outcome outcome)
{
    if (m_outcome != Outcome::Waiting)
        return;
    // Recorded even when nothing awaits yet: ready() then finds it and the later await does not
    // suspend.
    m_outcome = outcome;
    cutOff();
    // Posted to the wait's own timer: a wait destroyed meanwhile takes the
    // posted call with it.
    if (m_waiter)
        QMetaObject::invokeMethod(
            &m_timer, [this] { resume(); }, Qt::QueuedConnection);
}

void SignalWait::cutOff()
{
    QObject::disconnect(m_signal);
    QObject::disconnect(m_expired);
    QObject::disconnect(m_gone);
    m_timer.stop();
}

void SignalWait::resume()
{
    // The sender may have been destroyed after the call was posted, when m_gone was already
    // disconnected.
    if (!m_sender)
        return;
    // Cleared before resuming, since the coroutine may destroy this wait as it runs.
    if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}
