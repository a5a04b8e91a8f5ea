#pragma once

// The fetch pattern of the report state holders: one server operation
// through runOperation, of which only the reply to the latest request is
// applied. Not for other modules.

#include "core/operation/request_sequence.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace reports::reportfetch {

// Awaits `running` and keeps its value in `into`; a failure passes on.
template<typename T>
QCoro::Task<> storeInto(QCoro::Task<T> running, std::shared_ptr<T> into)
{
    *into = co_await std::move(running);
}

// Runs `work` as the operation `name` through runOperation: raises `*busy`
// (when given) and notifies; a failure of a request that a newer one of
// `requests` overtook is dropped, with no toast; only the latest request
// applies its outcome, clears the flag and notifies again. Nothing is left
// to do once `owner` is gone.
QCoro::Task<> runFetch(QObject *owner, QString name, RequestSequence &requests, bool *busy,
                       std::function<QCoro::Task<>()> work, std::function<void(OperationOutcome)> apply,
                       std::function<void()> notify);
// The same with the operation's own failure texts and log; its owner, busy
// flag and notice are replaced by the arguments' (only the latest request
// clears them).
QCoro::Task<> runFetch(QObject *owner, Operation operation, RequestSequence &requests, bool *busy,
                       std::function<QCoro::Task<>()> work, std::function<void(OperationOutcome)> apply,
                       std::function<void()> notify);

}   // namespace reports::reportfetch
