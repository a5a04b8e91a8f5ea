#pragma once

#include "core/operation/operation_failure.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The one pattern of a state holder's server operation: set the busy flag
// and notify; await the work; on a lost connection show the translated toast
// "please_check_your_internet_connection", on a time-out "Request Timed Out.
// Please try again.", on any other failure report it through ErrorLogger
// under the operation's name and show "Something Went Wrong! Please Try
// Again"; finally clear the busy flag and notify. Nothing reaches the screen
// as an exception: the outcome says what happened, for holders that keep or
// empty their data depending on it.
//
//     Operation op{QStringLiteral("fetchTotalSalesReport"), this, &m_isLoading, [this] { emit changed(); }};
//     auto run = runOperation(std::move(op), [this]() -> QCoro::Task<> {
//         auto sending = m_repository.fetchTotalSales(m_filter);
//         m_rows = co_await std::move(sending);   // throws OperationFailure on an ApiError
//     });
//     const OperationOutcome outcome = co_await std::move(run);
//
// (Build the Operation as a named local: GCC 12 mishandles temporaries inside
// a co_await expression.)
//
// runOperationFor() is the same for work that brings a value; a holder whose
// caller needs the failure itself sets `rethrow`, one that tells the user in
// its own way clears `toasts`.

// The three failure toasts; holders with texts of their own replace them.
// An empty text shows no toast for that kind of failure.
struct OperationTexts {
    QString connectionLost;
    QString timedOut;
    QString failed;

    // The standard texts, the connection one translated at the moment of use.
    static OperationTexts standard();
    // The standard texts with a module's own text for "other" failures.
    static OperationTexts failingWith(QString failed);
};

// The text and tag of a failure's report through ErrorLogger.
struct FailureReport {
    QString message;
    QString tag;
};

struct Operation {
    QString name;                   // the report's tag and the log's subject
    QObject *owner = nullptr;       // once it is gone, busy and notify are left alone
    bool *busy = nullptr;           // the holder's busy flag, if any
    std::function<void()> notify;   // the holder's change notification, if any
    bool reportFailures = true;     // other failures go to ErrorLogger (else the debug log only)
    std::optional<OperationTexts> texts;
    bool toasts = true;     // false: failures reach the logs only, the caller tells the user
    bool rethrow = false;   // the failure is thrown on to the caller, after busy is cleared
    QString logPrefix;      // the debug log line of a failure, when it should not start with the name
    // The server's own words in a failure (a refusal's message), if the
    // holder reads any: when not empty they are shown, as the detailed
    // failure toast, in place of the text for other failures.
    std::function<QString(const std::exception_ptr &)> serverWords;
    // Run first when the work failed, before any log line or toast (a login
    // closes its loading card, tells the analytics).
    std::function<void(const std::exception_ptr &)> onFailure;
    // The failure's text in the log and the report, when describeFailure()
    // would say too much (a login leaves out the request's address).
    std::function<QString(const std::exception_ptr &)> describe;
    // The report of an other failure, when it is not "<name> failed:
    // <detail>:::" under the name; made at the moment of failure, so that it
    // may name the shop signed in meanwhile.
    std::function<FailureReport(const QString &detail)> reportAs;
};

// An operation whose failures go to the debug log only, each line starting
// with `logPrefix`. With `failedText` a lost connection and a time-out show
// their standard toasts and any other failure that text (an empty one: no
// toast for other failures); without it there is
// no toast (the caller tells the user in its own way).
Operation loggedOperation(QObject *owner, QString logPrefix, std::optional<QString> failedText);

// The report "<prefix><detail> StackTrace: " under the tag that `tag` gives
// at the moment of failure, as the login modules word theirs.
std::function<FailureReport(const QString &detail)> stackTraceReport(QString prefix, std::function<QString()> tag);

// What a value-bringing operation ended with; `value` is set on success only.
template<typename T>
struct OperationResult {
    OperationOutcome outcome = OperationOutcome::Failed;
    std::optional<T> value;

    bool succeeded() const { return outcome == OperationOutcome::Succeeded; }
    T valueOr(T fallback) const { return value ? *value : std::move(fallback); }
};

QCoro::Task<OperationOutcome> runOperation(Operation operation, std::function<QCoro::Task<>()> work);

template<typename T>
QCoro::Task<OperationResult<T>> runOperationFor(Operation operation, std::function<QCoro::Task<T>()> work)
{
    std::optional<T> value;
    auto running = runOperation(std::move(operation), [&work, &value]() -> QCoro::Task<> {
        auto bringing = work();
        value = co_await std::move(bringing);
    });
    const OperationOutcome outcome = co_await std::move(running);
    OperationResult<T> result{outcome, outcome == OperationOutcome::Succeeded ? std::move(value) : std::nullopt};
    co_return result;
}
