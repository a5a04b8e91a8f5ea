#pragma once

#include "startup/my_app.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// The steps of the app's start, in order, each guarded so that a failure is
// reported and the counter still starts.
namespace process_start {

// Ends a demo session left in the preferences; nothing changes without one.
QCoro::Task<> endLeftoverDemoSession();

// The whole start after the background is on screen: single instance,
// preferences, device identity, local store, window, service registry, and
// the root of the user interface put into `view` (when given).
QCoro::Task<> run(QStringList arguments, QWidget *view = nullptr, MyAppOptions rootOptions = {});

// The root with its shared state holders, in place of what `view` shows.
void mountRoot(QWidget &view, MyAppOptions options);
// The same, a failure reported and the background left in place.
void mountRootReported(QWidget &view, MyAppOptions options);

// "<prefix><error>:::<trace>", the message form of the start's reports.
QString failureMessage(const QString &prefix, const QString &error);

}   // namespace process_start

// Runs every module's setup (service registry entries, screens, actions and
// phase steps), then the wiring between modules and the not-built list;
// called once (a second call fails and changes nothing). A setup that fails
// is reported and the others still run. Builds no holder.
void setupDependencyInjection();
