#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// How one step of a sync ended. Most steps report their own failures
// (toasts, logs) and only say whether they succeeded; a step that passes a
// failure on gives its text.
struct SyncStepResult {
    bool succeeded = true;
    std::optional<QString> passedOnFailure;

    static SyncStepResult success() { return {}; }
    static SyncStepResult failure(std::optional<QString> passedOn = std::nullopt) { return {false, std::move(passedOn)}; }
};

// One named operation of the data sync.
struct SyncStep {
    // Position in the sync (1 = the menu refresh, ... 10 = the date format);
    // steps start in this order.
    int order = 0;
    QString name;
    std::function<QCoro::Task<SyncStepResult>()> run;
    // The order of a step that must have completed before this one starts; 0: none.
    int waitsFor = 0;
    // The menu refresh: only its success clears the "menu changed" preference.
    bool refreshesMenu = false;
};

// The steps of the data sync, as the modules that own them registered them.
class DataSyncSteps {
public:
    // A step with the order of one already registered replaces it.
    static void add(SyncStep step);
    // Sorted by order.
    static QList<SyncStep> all();
    static void clear();   // tests
};
