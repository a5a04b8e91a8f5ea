/*
 * Carries errors of the back end as exceptions and sorts them into outcomes again. requireOk()
 * turns an error result into a throw, and the captured exception_ptr then goes to outcomeOf() or
 * describeFailure().
 */
#include "core/operation/operation_failure.h"

#include "core/utils/failure_text.h"
#include "core/utils/time_bound.h"

// Members are built in declaration order, each from the one before. The message is read from
// m_apiError because `error` has been moved from by then.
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

QString describeFailure(const std::exception_ptr &failure)
{
    // An OperationFailure's what() is its message.
    return failureText(failure);
}

OperationOutcome outcomeOf(const std::exception_ptr &failure)
{
    if (!failure)
        return OperationOutcome::Succeeded;
    // An exception_ptr does not show its type, so it is rethrown and sorted by the catch clauses.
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
