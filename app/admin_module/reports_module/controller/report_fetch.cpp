/*
 * Lets overlapping requests for the same data settle on the newest one. The overload taking a name
 * builds a plain Operation and forwards to the other, which draws a number from the
 * RequestSequence, hands the guarded work to runOperation and checks that number again after the
 * await, before it touches the holder. The sequence and the busy flag belong to the caller and are
 * used across the await, so they have to live as long as `owner`.
 */
#include "admin_module/reports_module/controller/report_fetch.h"

#include <QPointer>

#include <exception>

namespace reports::reportfetch {

namespace {

// Runs `work`; a failure of a request that a newer one overtook is dropped
// here, so that it shows no toast either.
QCoro::Task<> unlessOvertaken(std::function<QCoro::Task<>()> work, std::function<bool()> isCurrent)
{
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = work();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // Asked only after the await, since a newer request may have started meanwhile; the stale
    // failure then ends as a normal return, and runOperation has nothing to report.
    if (failure && isCurrent())
        std::rethrow_exception(failure);
}

}   // namespace

QCoro::Task<> runFetch(QObject *owner, QString name, RequestSequence &requests, bool *busy,
                       std::function<QCoro::Task<>()> work, std::function<void(OperationOutcome)> apply,
                       std::function<void()> notify)
{
    Operation operation{std::move(name), nullptr, nullptr, {}, false, std::nullopt};
    return runFetch(owner, std::move(operation), requests, busy, std::move(work), std::move(apply), std::move(notify));
}

QCoro::Task<> runFetch(QObject *owner, Operation operation, RequestSequence &requests, bool *busy,
                       std::function<QCoro::Task<>()> work, std::function<void(OperationOutcome)> apply,
                       std::function<void()> notify)
{
    const int number = requests.start();
    if (busy)
        *busy = true;
    notify();
    const QPointer<QObject> self(owner);
    // `self` is tested first: the holders keep `requests` as a member, so it may be read only
    // while the owner exists.
    std::function<bool()> isCurrent = [self, &requests, number] { return self && requests.isCurrent(number); };
    std::function<QCoro::Task<>()> guarded = [work = std::move(work), isCurrent] {
        return unlessOvertaken(work, isCurrent);
    };
    // Flag and notice are the holder's own: only the latest request clears them.
    operation.owner = nullptr;
    operation.busy = nullptr;
    operation.notify = {};
    auto running = runOperation(std::move(operation), std::move(guarded));
    const OperationOutcome outcome = co_await std::move(running);
    // When a second fetch starts while the first still waits, the first leaves here with `*busy`
    // still true, for the second to clear.
    if (!isCurrent())
        co_return;
    // The outcome goes in before the flag drops and the notice goes out, so listeners find the new
    // data and the finished state together.
    apply(outcome);
    if (busy)
        *busy = false;
    notify();
}

}   // namespace reports::reportfetch
