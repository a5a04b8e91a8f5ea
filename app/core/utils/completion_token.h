#pragma once

#include <QCoro/QCoroTask>   // std::coroutine_handle, in a form moc can read
#include <exception>
#include <memory>
#include <vector>

namespace asyncutil {

// A one-shot signal that any number of coroutines can wait for; it carries
// the failure of what it stood for, if any. Copies share one state.
class CompletionToken {
public:
    struct State {
        bool done = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    CompletionToken() : m_state(std::make_shared<State>()) {}

    static CompletionToken completed()
    {
        CompletionToken token;
        token.complete();
        return token;
    }

    // Wakes every waiter; later calls do nothing.
    void complete(std::exception_ptr error = nullptr)
    {
        if (m_state->done)
            return;
        m_state->done = true;
        m_state->error = error;
        const std::vector<std::coroutine_handle<>> waiters = std::move(m_state->waiters);
        for (std::coroutine_handle<> waiter : waiters)
            waiter.resume();
    }

    bool isCompleted() const { return m_state->done; }
    std::exception_ptr error() const { return m_state->error; }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> waiter) const;
        void await_resume() const noexcept {}
    };
    // Waits for completion; never throws (read error() afterwards).
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

inline bool CompletionToken::Awaiter::await_ready() const noexcept
{
    return state->done;
}
inline void CompletionToken::Awaiter::await_suspend(std::coroutine_handle<> waiter) const
{
    state->waiters.push_back(waiter);
}

}   // namespace asyncutil
