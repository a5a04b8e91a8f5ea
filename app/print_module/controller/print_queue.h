#pragma once

#include "core/utils/completion_token.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace print {

using asyncutil::CompletionToken;

// The print queue and the printers' lines. Queued jobs take their turn one
// after another, and a job hands its pages to the printers while it has the
// turn, so each printer gets the pages of the jobs in the order they were
// queued. Each printer has a line of its own: what a printer is sent waits
// only for what was sent to that printer before, so a printer that takes the
// connection and never reads holds its own pages and no other printer's.
class PrintQueue {
public:
    // A queued job's turn. The job passes it once every page it prints has
    // been handed to a line, so the next job starts while this one waits for
    // its printers; a job that never passes it keeps it to its end. Passing
    // again, or passing a turn of no job (a default one), does nothing.
    class Turn {
    public:
        void pass() const { m_token.complete(); }

    private:
        friend class PrintQueue;
        mutable CompletionToken m_token;
    };
    using Job = std::function<QCoro::Task<>(Turn)>;
    using Action = std::function<QCoro::Task<>()>;

    // Runs the job once every job queued before it has passed its turn;
    // completes when the job has run and rethrows its failure. A job must not
    // queue another job and wait for it.
    QCoro::Task<> enqueue(Job job);
    // Runs the action on the named line once everything handed to that line
    // before has ended; rethrows its failure. The place in the line is taken
    // at the call, before the first wait.
    QCoro::Task<> runOnLine(QString line, Action action);
    bool isRunning() const { return m_isRunning; }

private:
    struct Queued {
        Job job;
        Turn turn;
        CompletionToken done;
    };
    static QCoro::Task<> runJob(Job job, Turn turn, CompletionToken done);
    QCoro::Task<> run();

    QList<Queued> m_jobs;
    bool m_isRunning = false;
    // The last holder of each line; a line ends when its holder completes.
    QHash<QString, CompletionToken> m_lineTails;
};

// Waits for every one of the prints, also past a failure; true when any
// printed. Rethrows the first failure once all have ended.
QCoro::Task<bool> whenAllPrinted(std::vector<QCoro::Task<bool>> prints);
QCoro::Task<> whenAllEnded(std::vector<QCoro::Task<>> tasks);

}   // namespace print
