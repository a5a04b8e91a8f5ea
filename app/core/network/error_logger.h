#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

// Reports a failure that the back end must learn about. Never throws; most
// callers do not wait for it.
class ErrorLogger {
public:
    // `message`: a short description ending in ": ", the error, ":::" and the
    // stack trace; `tag`: the operation's name, as a rule with the shop id.
    // Posts one report to the admin endpoint and ignores the reply; gives up
    // silently after timeout() or on any failure.
    static QCoro::Task<> logError(QString message, QString tag);

    static std::chrono::milliseconds timeout();
    static void setTimeout(std::chrono::milliseconds timeout);
};
