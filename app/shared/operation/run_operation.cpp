#include "shared/operation/run_operation.h"

#include "core/network/error_logger.h"
#include "core/utils/time_bound.h"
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
        qWarning().noquote() << (operation.logPrefix.isEmpty() ? message : operation.logPrefix + detail);
        return;
    }
    ErrorLogger::logError(message, operation.name);   // not awaited: it never throws
}

void handleFailure(const Operation &operation, const std::exception_ptr &failure, OperationOutcome outcome)
{
    if (outcome == OperationOutcome::Succeeded)
        return;
    const OperationTexts texts = operation.texts ? *operation.texts : OperationTexts::standard();
    const QString detail = describeFailure(failure);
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

OperationFailure::OperationFailure(ApiError error)
    : m_apiError(std::move(error)), m_message(m_apiError->message), m_what(m_message.toUtf8())
{
}

OperationFailure::OperationFailure(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

const ApiResponse &requireOk(const ApiResult &result)
{
    if (!result)
        throw OperationFailure(result.error());
    return result.value();
}

OperationTexts OperationTexts::standard()
{
    return OperationTexts{l10n::tr("please_check_your_internet_connection"),
                          QStringLiteral("Request Timed Out. Please try again."),
                          QStringLiteral("Something Went Wrong! Please Try Again")};
}

OperationTexts OperationTexts::failingWith(QString failed)
{
    OperationTexts texts = standard();
    texts.failed = std::move(failed);
    return texts;
}

Operation loggedOperation(QObject *owner, QString logPrefix, std::optional<QString> failedText)
{
    Operation operation{logPrefix, owner, nullptr, {}, false, std::nullopt};
    operation.logPrefix = std::move(logPrefix);
    operation.toasts = failedText.has_value();
    if (failedText)
        operation.texts = OperationTexts::failingWith(std::move(*failedText));
    return operation;
}

QString describeFailure(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &f) {
        return f.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

OperationOutcome outcomeOf(const std::exception_ptr &failure)
{
    if (!failure)
        return OperationOutcome::Succeeded;
    try {
        std::rethrow_exception(failure);
    } catch (const OperationFailure &f) {
        if (!f.apiError())
            return OperationOutcome::Failed;
        switch (f.apiError()->kind) {
        case ApiErrorKind::NoConnection:
            return OperationOutcome::NoConnection;
        case ApiErrorKind::Timeout:
            return OperationOutcome::TimedOut;
        case ApiErrorKind::ServerError:
        case ApiErrorKind::BadReply:
        case ApiErrorKind::Rejected:
            return OperationOutcome::Failed;
        }
        return OperationOutcome::Failed;
    } catch (const asyncutil::TimeoutError &) {
        return OperationOutcome::TimedOut;   // the holder's own bound on the wait
    } catch (...) {
        return OperationOutcome::Failed;
    }
}

QCoro::Task<OperationOutcome> runOperation(Operation operation, std::function<QCoro::Task<>()> work)
{
    // The holder may go while the work runs; its flag is not touched then.
    const bool owned = operation.owner != nullptr;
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
