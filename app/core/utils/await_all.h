#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <vector>

namespace asyncutil {

// Awaits every started task; the first failure is thrown once all are done,
// so that none is left running on state its caller drops.
inline QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr first;
    for (auto &task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

}   // namespace asyncutil
