#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>

// Waits, at most `limit`, for one emission of a sender's signal: awaited, a
// `SignalWait` (or `waitForSignal(socket, &QAbstractSocket::stateChanged,
// limit)`) gives true when the signal came in time.
//
// QCoro's time-limited signal waits connect queued: a signal that comes just
// before the limit leaves a posted call that later resumes through the freed
// wait. Here the signal and the limit are connected directly and the first to
// come cuts the other off, so the wait resumes once. It resumes from the event
// loop, never inside the emission: the sender carries on after its emit, and
// the resumed caller may delete it.
//
// Listening starts when the wait is made and the limit counts from then: a
// signal between making the wait and awaiting it counts (a SignalWait then
// does not suspend). A limit of zero (or less) leaves the signal one turn of the
// event loop. A null sender gives false at once. A sender destroyed before the
// wait resumes never resumes it: what it belonged to is being torn down, and
// nothing runs on into it.
//
// For senders of the awaiting thread.
class SignalWait {
public:
    template<typename Sender, typename Signal>
    SignalWait(Sender *sender, Signal signal, std::chrono::milliseconds limit) : m_sender(sender)
    {
        if (sender)
            m_signal = QObject::connect(
                sender, signal, &m_timer, [this] { end(Outcome::Came); }, Qt::DirectConnection);
        arm(limit);
    }
    SignalWait(const SignalWait &) = delete;
    SignalWait &operator=(const SignalWait &) = delete;
    ~SignalWait();

    // What co_await takes: the wait stays where it was made.
    struct Awaiter {
        SignalWait *wait;
        bool await_ready() const noexcept { return wait->ready(); }
        void await_suspend(std::coroutine_handle<> waiter) const noexcept { wait->m_waiter = waiter; }
        // True when the signal came within the limit.
        bool await_resume() const noexcept { return wait->came(); }
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

private:
    enum class Outcome { Waiting, Came, TimedOut };

    bool ready() const noexcept;
    bool came() const noexcept;
    void arm(std::chrono::milliseconds limit);
    void end(Outcome outcome);
    void cutOff();
    void resume();

    QPointer<QObject> m_sender;
    QTimer m_timer;   // the limit; also what the resumption is posted to
    QMetaObject::Connection m_signal;
    QMetaObject::Connection m_expired;
    QMetaObject::Connection m_gone;
    std::coroutine_handle<> m_waiter;
    Outcome m_outcome = Outcome::Waiting;
};

// The wait as a task, for use in an expression: a SignalWait is held in place
// by its connections, and an awaited temporary may be moved.
template<typename Sender, typename Signal>
QCoro::Task<bool> waitForSignal(Sender *sender, Signal signal, std::chrono::milliseconds limit)
{
    SignalWait waiting(sender, signal, limit);
    co_return co_await waiting;
}
