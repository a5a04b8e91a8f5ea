#pragma once

#include "core/network/api_client.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// How an operation on the back end ended; a lost connection and a time-out
// are told apart from the other failures.
enum class OperationOutcome { Succeeded, NoConnection, TimedOut, Failed };

// A failure inside an operation's work: an error of the server client, or
// one of the holder's own (a reply it cannot use), which counts as "other".
class OperationFailure : public std::exception {
public:
    explicit OperationFailure(ApiError error);
    explicit OperationFailure(QString message);

    const std::optional<ApiError> &apiError() const { return m_apiError; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    std::optional<ApiError> m_apiError;
    QString m_message;
    QByteArray m_what;
};

// The response of a successful result; throws OperationFailure otherwise.
const ApiResponse &requireOk(const ApiResult &result);

// The text of a failure for the log: the failure's message or what().
QString describeFailure(const std::exception_ptr &failure);

// Classifies a failure; no connection and time-out are told apart. A
// holder's own bound on the wait (asyncutil::TimeoutError) is a time-out too.
OperationOutcome outcomeOf(const std::exception_ptr &failure);
