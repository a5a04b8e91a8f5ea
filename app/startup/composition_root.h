#pragma once

// What the composition root adds to the modules' setups: the wiring of
// modules that must not know each other, and the list of what no built
// module provides yet.
#include <QStringList>

namespace nav {
class Registry;
}
struct ChromeContext;

// The app bars' and drawer's holders and the screens they may open.
ChromeContext makeChromeContext();
// Registers the chrome's context. Builds nothing.
void wireChrome();
// Offers the program's exit: preferences written and boxes closed, then
// the event loop ends.
void wireProgramExit();
// Marks every id and phase step that no built module provides, each with
// the module that will.
void markNotBuilt(nav::Registry &registry);

// The names of the setups that failed during setupDependencyInjection(),
// each already reported.
QStringList failedSetups();
