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

// The steps that the state holders of the menu masters (choices, variants,
// extras) take alike: the name check, the order, the busy marks and the
// bounded load and write with their failure toasts.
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

// The list within `limit`; none after the failure toast. A failure other
// than a time-out runs `forget` first: the list shown can no longer be
// trusted.
template<typename Model>
QCoro::Task<std::optional<QList<Model>>> boundedLoad(QCoro::Task<QList<Model>> loading, std::chrono::seconds limit,
                                                     QString what, IntervalTimerFactory timers, QString logText,
                                                     QString failureKey, std::function<void()> forget)
{
    try {
        auto waiting = asyncutil::boundedBy(std::move(loading), limit, what, std::move(timers));
        QList<Model> loaded = co_await std::move(waiting);
        co_return loaded;
    } catch (const asyncutil::TimeoutError &) {
        CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
    } catch (const std::exception &error) {
        qWarning().noquote() << logText << error.what();
        if (isClientTimeout(error)) {
            CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
        } else {
            forget();
            CustomToast::showFailedCustomToast(l10n::tr(failureKey));
        }
    }
    co_return std::nullopt;
}

// The write's result within `limit` when the server accepted it; none after
// its failure toast (the server's own message for a refusal).
template<typename Result>
QCoro::Task<std::optional<Result>> boundedWrite(QCoro::Task<Result> write, std::chrono::seconds limit, QString what,
                                                IntervalTimerFactory timers, QString failureKey)
{
    try {
        auto waiting = asyncutil::boundedBy(std::move(write), limit, what, std::move(timers));
        Result result = co_await std::move(waiting);
        if (!result.success) {
            CustomToast::showDetailedFailedCustomToast(result.message);
            co_return std::nullopt;
        }
        co_return result;
    } catch (const asyncutil::TimeoutError &) {
        CustomToast::showFailedCustomToast(l10n::tr(kTimeoutKey));
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error in" << what << ":" << error.what();
        CustomToast::showFailedCustomToast(isClientTimeout(error) ? l10n::tr(kTimeoutKey) : l10n::tr(failureKey));
    }
    co_return std::nullopt;
}

}   // namespace managemenu
