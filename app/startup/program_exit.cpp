// The end of the program asked for by a user (the exit question's "yes"):
// the preferences written and the boxes of the local store closed before the
// event loop ends, so that the next start finds both as they were left.
#include "startup/composition_root.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "shared/navigation/app_registry.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QDebug>

namespace {

QCoro::Task<> exitProgram()
{
    static bool exiting = false;
    if (exiting)
        co_return;
    exiting = true;
    if (AppPref::isOpen()) {
        auto flushing = AppPref::flush();
        if (!co_await std::move(flushing))
            qWarning() << "Preferences not written before the exit";
    }
    if (localdb::LocalStore *store = getIt().find<localdb::LocalStore>())
        store->closeAll();
    QCoreApplication::exit(0);
}

}   // namespace

void wireProgramExit()
{
    nav::registry().provide<nav::Id::ExitApp>([] { exitProgram(); });
}
