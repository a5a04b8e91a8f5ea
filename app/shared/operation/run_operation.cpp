/*
 * Runs a holder's coroutine between raising and clearing its busy flag, and turns an exception
 * into an outcome, log lines and toasts. runOperation catches the exception, outcomeOf classifies
 * it, and handleFailure picks the logging and the toast for that class. The flag is cleared after
 * the failure has been handled, and a requested rethrow comes last. The remaining functions build
 * the operations, texts and report wording that callers pass in.
 */
#include "shared/operation/run_operation.h"

#include "core/network/error_logger.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace {

void setBusy(const Operation &operation, bool busy)
{
    if (operation.busy)
        *operation.busy = busy;
    if (operation.notify)
        operation.notify();
}

void report(const Operation &operation, const QString &detail)
{
    const QString message = operation.name + QLatin1String(" failed: ") + detail + QLatin1String(":::");
    if (!operation.reportFailures) {
        // With a logPrefix of "Load: " the line is that prefix plus the detail; with none it is
        // the full "name failed: detail:::" message.
        qWarning().noquote() << (operation.logPrefix.isEmpty() ? message : operation.logPrefix + detail);
        return;
    }
    const FailureReport worded =
        operation.reportAs ? operation.reportAs(detail) : FailureReport{message, operation.name};
    ErrorLogger::logError(worded.message, worded.tag);   // not awaited: it never throws
}

void handleFailure(const Operation &operation, const std::exception_ptr &failure, OperationOutcome outcome)
{
    if (outcome == OperationOutcome::Succeeded)
        return;
    // Callbacks run here even when the owner has gone, so they must not rely on it.
    if (operation.onFailure)
        operation.onFailure(failure);
    const OperationTexts texts = operation.texts ? *operation.texts : OperationTexts::standard();
    const QString detail = operation.describe ? operation.describe(failure) : describeFailure(failure);
    const auto toast = [&operation](const QString &text) {
        if (operation.toasts && !text.isEmpty())
            CustomToast::showFailedCustomToast(text);
    };
    const auto logLine = [&operation](const char *what, const QString &detail) {
        if (operation.logPrefix.isEmpty())
            qWarning().noquote() << operation.name << what << detail;
        else
            qWarning().noquote() << operation.logPrefix + detail;
    };
    switch (outcome) {
    case OperationOutcome::NoConnection:
        logLine("no connection:", detail);
        toast(texts.connectionLost);
        break;
    case OperationOutcome::TimedOut:
        logLine("timed out:", detail);
        toast(texts.timedOut);
        break;
    case OperationOutcome::Failed: {
        report(operation, detail);
        const QString words = operation.serverWords ? operation.serverWords(failure) : QString();
        // The server's words bypass the toast lambda, so the toasts switch is checked again for
        // them.
        if (words.isEmpty())
            toast(texts.failed);
        else if (operation.toasts)
            CustomToast::showDetailedFailedCustomToast(words);
        break;
    }
    case OperationOutcome::Succeeded:
        break;
    }
}

}   // namespace

OperationTexts OperationTexts::standard()
{
    return OperationTexts{l10n::tr("please_check_your_internet_connection"),
                          l10n::tr("operation_request_timed_out_please_try_again"),
                          l10n::tr("operation_something_went_wrong_please_try_again")};
}

OperationTexts OperationTexts::failingWith(QString failed)
{
    OperationTexts texts = standard();
    texts.failed = std::move(failed);
    return texts;
}

Operation loggedOperation(QObject *owner, QString logPrefix, std::optional<QString> failedText)
{
    // logPrefix is copied into the name here and moved from only afterwards, so these two lines
    // must keep their order.
    Operation operation{logPrefix, owner, nullptr, {}, false, std::nullopt};
    operation.logPrefix = std::move(logPrefix);
    // An empty failedText still has a value: toasts stay on for a lost connection and a time-out,
    // while the empty failed text shows none.
    operation.toasts = failedText.has_value();
    if (failedText)
        operation.texts = OperationTexts::failingWith(std::move(*failedText));
    return operation;
}

std::function<FailureReport(const QString &detail)> stackTraceReport(QString prefix, std::function<QString()> tag)
{
    return [prefix = std::move(prefix), tag = std::move(tag)](const QString &detail) {
        // tag must hold a function, because calling an empty std::function throws.
        return FailureReport{prefix + detail + QLatin1String(" StackTrace: "), tag()};
    };
}

QCoro::Task<OperationOutcome> runOperation(Operation operation, std::function<QCoro::Task<>()> work)
{
    // The holder may go while the work runs; its flag is not touched then.
    const bool owned = operation.owner != nullptr;
    // A QPointer is null both for no owner and for a destroyed one; owned keeps the two apart, so
    // an operation without an owner still gets its flag cleared.
    const QPointer<QObject> owner(operation.owner);
    setBusy(operation, true);
    std::exception_ptr failure;
    try {
        QCoro::Task<> task = work();
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    const OperationOutcome outcome = outcomeOf(failure);
    handleFailure(operation, failure, outcome);
    if (!owned || owner)
        setBusy(operation, false);
    if (failure && operation.rethrow)
        std::rethrow_exception(failure);
    co_return outcome;
}
