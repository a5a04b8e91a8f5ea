/*
 * Runs print jobs in the order they were queued, and the sends to one printer one after another.
 * enqueue appends a job and starts run, which moves on when the job's turn is passed, while a
 * separate token tells the enqueuer that the job has ended. runOnLine chains its callers by giving
 * each a token that the next one waits for. The last two functions gather tasks that are already
 * running.
 */
#include "print_module/controller/print_queue.h"

#include <exception>

namespace print {

QCoro::Task<> PrintQueue::enqueue(Job job)
{
    Queued queued{std::move(job), Turn(), CompletionToken()};
    // Taken before `queued` is moved away; it has to share its state with the token that runJob
    // completes, or this wait would not end.
    const CompletionToken done = queued.done;
    m_jobs.append(std::move(queued));
    auto running = run();
    Q_UNUSED(running);
    co_await done;
    if (done.error())
        std::rethrow_exception(done.error());
}

// The job is a parameter so that it lives in this frame for as long as it
// runs, also after the queue has moved on to the next job.
QCoro::Task<> PrintQueue::runJob(Job job, Turn turn, CompletionToken done)
{
    try {
        co_await job(turn);
        done.complete();
    } catch (...) {
        done.complete(std::current_exception());
    }
    // Covers jobs that never passed their turn and jobs that failed; without it run() would wait
    // forever.
    turn.pass();
}

QCoro::Task<> PrintQueue::run()
{
    // One loop serves all callers: a job appended while it waits is found when the list is tested
    // again.
    if (m_isRunning)
        co_return;
    m_isRunning = true;
    while (!m_jobs.isEmpty()) {
        const Queued next = m_jobs.takeFirst();
        auto running = runJob(next.job, next.turn, next.done);
        Q_UNUSED(running);
        co_await next.turn.m_token;
    }
    m_isRunning = false;
}

QCoro::Task<> PrintQueue::runOnLine(QString line, Action action)
{
    // A line not used before yields a completed token, so its first caller goes straight on.
    const CompletionToken previous = m_lineTails.value(line, CompletionToken::completed());
    CompletionToken mine;
    m_lineTails.insert(line, mine);   // later callers queue behind this one before it waits
    co_await previous;
    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    // Completed without the error: the next in line runs after a failure too, and only this caller
    // gets the exception.
    mine.complete();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> whenAllPrinted(std::vector<QCoro::Task<bool>> prints)
{
    bool any = false;
    std::exception_ptr failure;
    for (QCoro::Task<bool> &print : prints) {
        try {
            if (co_await std::move(print))
                any = true;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    // A failure outweighs success: if one print returned true and another threw, the caller gets
    // the exception and not true.
    if (failure)
        std::rethrow_exception(failure);
    co_return any;
}

QCoro::Task<> whenAllEnded(std::vector<QCoro::Task<>> tasks)
{
    std::exception_ptr failure;
    for (QCoro::Task<> &task : tasks) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace print
