#pragma once

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "core/utils/interval_timer.h"
#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

// The steps that the state holders of the menu masters (items, categories,
// choices, variants, extras) take alike: the name check, the order, the busy
// marks and the bounded load and write with their failure toasts.
namespace managemenu {

// How names are compared and searched: trimmed and in lower case.
inline QString normalisedName(const QString &name)
{
    return name.trimmed().toLower();
}

// Whether an entry other than the excluded one already has the name; an
// empty name clashes with none.
template<typename Model, typename Id>
bool hasNameClash(const QList<Model> &entries, const QString &name, std::optional<Id> excluded, Id Model::*id,
                  QString Model::*entryName)
{
    const QString candidate = normalisedName(name);
    if (candidate.isEmpty())
        return false;
    return std::any_of(entries.cbegin(), entries.cend(), [&](const Model &entry) {
        return (!excluded || entry.*id != *excluded) && normalisedName(entry.*entryName) == candidate;
    });
}

// Largest id first; equal ids keep their order.
template<typename Model, typename Id>
void sortNewestFirst(QList<Model> &entries, Id Model::*id)
{
    std::stable_sort(entries.begin(), entries.end(), [id](const Model &a, const Model &b) { return a.*id > b.*id; });
}

// Raises the flag and notifies; the returned mark lowers it and notifies
// again when its scope ends, unless the owner is gone by then.
template<typename Owner>
BusyMark markBusy(const QPointer<Owner> &owner, bool &flag)
{
    flag = true;
    emit owner->changed();
    return BusyMark(owner, [holder = owner.data(), &flag] {
        flag = false;
        emit holder->changed();
    });
}

// The same for a request on one entry, marked by its id in `ids`.
template<typename Owner, typename Id>
BusyMark markBusy(const QPointer<Owner> &owner, QSet<Id> &ids, Id id)
{
    ids.insert(id);
    emit owner->changed();
    return BusyMark(owner, [holder = owner.data(), &ids, id] {
        ids.remove(id);
        emit holder->changed();
    });
}

// How a list load ended: the list, or the text of the failure (as its toast
// said it) and whether the list shown before may stay.
template<typename Model>
struct LoadOutcome {
    std::optional<QList<Model>> list;
    QString failure;
    bool listKept = false;
};

// The menu masters' form of the operation pattern: failures go to the debug
// log under `logText`; a time-out (the holder's bound or the client's) shows
// the module's time-out text, a lost connection its no-connection text and
// any other failure `failureKey`'s text; nothing goes to the error-report
// service.
inline Operation menuOperation(QString logText, const QString &failureKey)
{
    Operation operation = loggedOperation(nullptr, std::move(logText), l10n::tr(failureKey));
    operation.texts->connectionLost = l10n::tr(kNoConnectionKey);
    operation.texts->timedOut = l10n::tr(kTimeoutKey);
    return operation;
}

// The list within `limit`, or the failure after its toast. A time-out or a
// lost connection keeps the list shown before (`noConnectionKey`, when
// given, names the lost connection's text); any other failure drops it: the
// list shown can no longer be trusted.
template<typename Model>
QCoro::Task<LoadOutcome<Model>> boundedLoad(QCoro::Task<QList<Model>> loading, std::chrono::seconds limit, QString what,
                                            IntervalTimerFactory timers, QString logText, QString failureKey,
                                            QString noConnectionKey = {})
{
    Operation operation = menuOperation(logText + QLatin1Char(' '), failureKey);
    if (!noConnectionKey.isEmpty())
        operation.texts->connectionLost = l10n::tr(noConnectionKey);
    const OperationTexts texts = *operation.texts;
    auto waiting = asyncutil::boundedBy(std::move(loading), limit, what, std::move(timers));
    auto running = runOperationFor<QList<Model>>(std::move(operation), [&waiting]() -> QCoro::Task<QList<Model>> {
        auto list = co_await std::move(waiting);
        co_return list;
    });
    OperationResult<QList<Model>> result = co_await std::move(running);
    LoadOutcome<Model> outcome;
    switch (result.outcome) {
    case OperationOutcome::Succeeded:
        outcome.list = std::move(result.value);
        break;
    case OperationOutcome::NoConnection:
        outcome.failure = texts.connectionLost;
        outcome.listKept = true;
        break;
    case OperationOutcome::TimedOut:
        outcome.failure = texts.timedOut;
        outcome.listKept = true;
        break;
    case OperationOutcome::Failed:
        outcome.failure = texts.failed;
        break;
    }
    co_return outcome;
}

// Records a finished load in `load`: the list goes to `store`; a failure
// that drops the list runs `forget`.
template<typename Model, typename Store, typename Forget>
void settleLoad(ListLoad &load, LoadOutcome<Model> outcome, Store store, Forget forget)
{
    if (outcome.list) {
        load.succeeded();
        store(std::move(*outcome.list));
        return;
    }
    if (!outcome.listKept)
        forget();
    load.failed(std::move(outcome.failure), outcome.listKept);
}

// The write's result within `limit` when the server accepted it; none after
// its failure toast (the server's own message for a refusal).
template<typename Result>
QCoro::Task<std::optional<Result>> boundedWrite(QCoro::Task<Result> write, std::chrono::seconds limit, QString what,
                                                IntervalTimerFactory timers, QString failureKey)
{
    std::optional<Result> accepted;
    Operation operation = menuOperation(QStringLiteral("Error in ") + what + QStringLiteral(" : "), failureKey);
    auto waiting = asyncutil::boundedBy(std::move(write), limit, what, std::move(timers));
    auto running = runOperation(std::move(operation), [&waiting, &accepted]() -> QCoro::Task<> {
        Result result = co_await std::move(waiting);
        if (!result.success) {
            CustomToast::showDetailedFailedCustomToast(result.message);
            co_return;
        }
        accepted = std::move(result);
    });
    co_await std::move(running);
    co_return accepted;
}

}   // namespace managemenu
