#pragma once

// What every terminal-sync test process sets up alike.

#include "core/local_db/file_ops.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/socket/socket_models.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>

namespace synctest {

// Quiet transport logs and a preference file of the test's own.
inline void initProcess(const QTemporaryDir &dir)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
}

// A device's store in its own folder, with the sync records known.
inline void initStore(localdb::LocalStore &store, const QString &folder)
{
    store.init(folder);
    socketdb::registerSocketAdapters(store.adapters());
}

// Holds the disk syncs of a store's worker until opened (at the latest
// when it goes).
struct HeldSyncs {
    explicit HeldSyncs(localdb::LocalStore &store)
    {
        store.setDiskSync([this](int handle) {
            entered = true;
            gate.acquire();
            gate.release();
            return localdb::fileops::syncHandle(handle);
        });
    }
    ~HeldSyncs() { open(); }
    void open()
    {
        if (!opened.exchange(true))
            gate.release();
    }
    HeldSyncs(const HeldSyncs &) = delete;
    HeldSyncs &operator=(const HeldSyncs &) = delete;

    QSemaphore gate;
    std::atomic<bool> entered{false};
    std::atomic<bool> opened{false};
};

}   // namespace synctest
