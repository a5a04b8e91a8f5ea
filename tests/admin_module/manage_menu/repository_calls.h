#pragma once

// A table row's repository call: `sends(&Repository::method, args...)` calls
// `method` with `args` on the repository the test gives and waits for it,
// whatever it answers. The menu and tax repository tests share it.
#include <QCoro/QCoroTask>

#include <functional>
#include <utility>

namespace repocall {

template<class Repository, class Answer, class... Params, class... Args>
std::function<QCoro::Task<>(Repository &)> sends(QCoro::Task<Answer> (Repository::*method)(Params...), Args... args)
{
    // The task starts at once, so `args` are read before the first wait.
    return [method, args...](Repository &r) -> QCoro::Task<> {
        auto running = (r.*method)(args...);
        co_await std::move(running);
    };
}

}   // namespace repocall
