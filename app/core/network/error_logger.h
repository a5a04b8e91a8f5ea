#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Reports a failure that the back end must learn about. Never throws; most
// callers do not wait for it.
class ErrorLogger {
public:
    // `message`: a short description ending in ": ", the error, ":::" and the
    // stack trace; `tag`: the operation's name, as a rule with the shop id.
    static QCoro::Task<> logError(QString message, QString tag);
};
