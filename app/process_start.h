#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The steps of the app's start, in order, each guarded so that a failure is
// reported and the counter still starts.
namespace process_start {

// Ends a demo session left in the preferences; nothing changes without one.
QCoro::Task<> endLeftoverDemoSession();

// The whole start after the root shell is on screen: single instance,
// preferences, device identity, local store, window, service registry.
QCoro::Task<> run(QStringList arguments);

// "<prefix><error>:::<trace>", the message form of the start's reports.
QString failureMessage(const QString &prefix, const QString &error);

} // namespace process_start

// Fills the service registry with every type that exists; called once.
void setupDependencyInjection();
