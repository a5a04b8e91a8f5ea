/*
 * Keeps one process-wide list of sync steps, sorted on every add so that all() can return a copy
 * as it stands.
 */
#include "shared/sync_dialogs/sync_step.h"

#include <algorithm>

namespace {

QList<SyncStep> &registered()
{
    static QList<SyncStep> steps;
    return steps;
}

} // namespace

void DataSyncSteps::add(SyncStep step)
{
    QList<SyncStep> &steps = registered();
    // Removing first keeps each order number unique.
    steps.removeIf([&](const SyncStep &s) { return s.order == step.order; });
    steps.append(std::move(step));
    std::stable_sort(steps.begin(), steps.end(), [](const SyncStep &a, const SyncStep &b) { return a.order < b.order; });
}

QList<SyncStep> DataSyncSteps::all()
{
    return registered();
}

void DataSyncSteps::clear()
{
    registered().clear();
}
