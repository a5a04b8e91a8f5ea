#include "print_module/controller/print_queue.h"

#include <exception>

namespace print {

QCoro::Task<> PrintQueue::enqueue(Job job)
{
    CompletionToken done;
    m_jobs.append([job = std::move(job), done]() mutable -> QCoro::Task<> {
        try {
            co_await job();
            done.complete();
        } catch (...) {
            done.complete(std::current_exception());
        }
    });
    auto running = run();
    Q_UNUSED(running);
    co_await done;
    if (done.error())
        std::rethrow_exception(done.error());
}

QCoro::Task<> PrintQueue::run()
{
    if (m_isRunning)
        co_return;
    m_isRunning = true;
    while (!m_jobs.isEmpty()) {
        const Job wrapper = m_jobs.takeFirst();
        co_await wrapper();
    }
    m_isRunning = false;
}

QCoro::Task<> PrintQueue::runWithLock(Job action)
{
    const CompletionToken previous = m_lockTail;
    CompletionToken mine;
    m_lockTail = mine;   // later callers queue behind this one before it waits
    co_await previous;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    mine.complete();
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace print
