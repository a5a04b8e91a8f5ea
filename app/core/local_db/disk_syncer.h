#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace localdb {

// A file to sync: a handle the syncer owns and closes (a duplicate, so that
// the file's closing meanwhile does not cut the sync short), and the file it
// is one of (two handles of one file are synced once).
struct SyncFile {
    int handle = -1;
    quint64 fileId = 0;
};

// Syncs files to the disk on a worker thread, so that the thread that wrote
// them goes on meanwhile. The syncs asked for while one runs share the next
// one (a file named by several asks is synced once); every callback runs on
// the thread that made the syncer, in the order asked, after the files of its own ask and
// of every earlier ask are on the disk.
class DiskSyncer {
public:
    using Done = std::function<void(bool synced)>;

    // `syncHandle` syncs one handle (fileops::syncHandle in the program).
    explicit DiskSyncer(std::function<bool(int handle)> syncHandle);
    // Waits for the sync under way; the callbacks not run yet are dropped.
    ~DiskSyncer();

    DiskSyncer(const DiskSyncer &) = delete;
    DiskSyncer &operator=(const DiskSyncer &) = delete;

    // `synced` is false when a file of this ask could not be synced.
    void sync(std::vector<SyncFile> files, Done done);

private:
    struct Ask {
        std::vector<SyncFile> files;
        Done done;
    };
    void run();

    const std::function<bool(int handle)> m_syncHandle;

    // The callbacks are posted to it; gone with the syncer, it drops them.
    QObject m_receiver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Ask> m_asks;
    bool m_stopping = false;
    std::thread m_worker;
};

}   // namespace localdb
