#pragma once

#include "core/utils/interval_timer.h"
#include "core/utils/completion_token.h"

#include <QCoro/QCoroTask>
#include <QScopeGuard>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace asyncutil {

// A call that did not answer in time.
class TimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template<typename T>
struct BoundState {
    std::optional<T> value;
    std::exception_ptr error;
    CompletionToken done;
};

template<>
struct BoundState<void> {
    std::exception_ptr error;
    CompletionToken done;
};

template<typename T>
QCoro::Task<> runInto(QCoro::Task<T> task, std::shared_ptr<BoundState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done.complete();
}

}   // namespace detail

// The task's result, or TimeoutError(message) once `limit` has passed. A
// call that times out runs on detached, so whatever it uses must be kept
// alive by the task itself.
template<typename T>
QCoro::Task<T> boundedBy(QCoro::Task<T> task, std::chrono::milliseconds limit, QString message,
                         IntervalTimerFactory timers = {})
{
    auto state = std::make_shared<detail::BoundState<T>>();
    // Released with deleteLater: a time-out resumes this coroutine from
    // inside the timer's own signal.
    IntervalTimer *timer = (timers ? timers() : makeIntervalTimer()).release();
    const auto release = qScopeGuard([timer] {
        timer->stop();
        timer->deleteLater();
    });
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(timer, &IntervalTimer::fired, timer, [state, timedOut] {
        *timedOut = true;
        state->done.complete();
    });
    timer->start(limit, false);
    auto running = detail::runInto<T>(std::move(task), state);
    Q_UNUSED(running);
    const CompletionToken done = state->done;
    co_await done;
    if (*timedOut && !state->error) {
        if constexpr (std::is_void_v<T>) {
            throw TimeoutError(message.toStdString());
        } else {
            if (!state->value)
                throw TimeoutError(message.toStdString());
        }
    }
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

}   // namespace asyncutil
