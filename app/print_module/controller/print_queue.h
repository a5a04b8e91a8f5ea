#pragma once

#include "core/utils/completion_token.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

namespace print {

using asyncutil::CompletionToken;

// The print queue and the one hardware lock through which every document
// reaches a printer: queued jobs run one after another, and whatever holds
// the lock (a queued job's dispatch or a print-out outside the queue) has
// the devices to itself.
class PrintQueue {
public:
    using Job = std::function<QCoro::Task<>()>;

    // Runs the job after every job queued before it; completes when it has
    // run and rethrows its failure. A job must not queue another job and wait
    // for it.
    QCoro::Task<> enqueue(Job job);
    // Runs the action holding the lock; rethrows its failure.
    QCoro::Task<> runWithLock(Job action);
    bool isRunning() const { return m_isRunning; }

private:
    QCoro::Task<> run();

    QList<Job> m_jobs;
    bool m_isRunning = false;
    CompletionToken m_lockTail = CompletionToken::completed();
};

}   // namespace print
