/*
 * One worker thread syncs file handles in batches. sync() appends an ask under the mutex and wakes
 * run(), which takes the whole queue at once, syncs outside the lock so that callers are not held
 * up, closes the handles and posts the results. The destructor joins the worker before it touches
 * the queue.
 */
#include "core/local_db/disk_syncer.h"

#include "core/local_db/file_ops.h"

#include <QMetaObject>

#include <map>

namespace localdb {

DiskSyncer::DiskSyncer(std::function<bool(int handle)> syncHandle)
    : m_syncHandle(std::move(syncHandle)), m_worker([this] { run(); })
{
}

DiskSyncer::~DiskSyncer()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
    for (Ask &ask : m_asks) {
        for (const SyncFile &file : ask.files)
            fileops::closeHandle(file.handle);
    }
}

void DiskSyncer::sync(std::vector<SyncFile> files, Done done)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_asks.push_back(Ask{std::move(files), std::move(done)});
    }
    m_wake.notify_one();
}

void DiskSyncer::run()
{
    for (;;) {
        std::deque<Ask> batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_asks.empty(); });
            // Stopping wins over queued asks; they stay in m_asks, where the destructor closes
            // their handles.
            if (m_stopping)
                return;
            batch.swap(m_asks);
        }
        // One sync per file for the whole batch; an ask fails with its file.
        std::map<quint64, bool> synced;
        for (const Ask &ask : batch) {
            for (const SyncFile &file : ask.files) {
                // With asks {1, 2} and {2, 3}, file 2 is synced once, and if that fails both asks
                // report false.
                if (!synced.count(file.fileId))
                    synced[file.fileId] = m_syncHandle(file.handle);
            }
        }
        for (Ask &ask : batch) {
            bool ok = true;
            for (const SyncFile &file : ask.files) {
                ok = ok && synced[file.fileId];
                // Closed whatever the outcome, including duplicates that were never synced
                // themselves.
                fileops::closeHandle(file.handle);
            }
            if (!ask.done)
                continue;
            // Queued calls to one receiver run in the order they were posted.
            QMetaObject::invokeMethod(
                &m_receiver, [done = std::move(ask.done), ok] { done(ok); }, Qt::QueuedConnection);
        }
    }
}

}   // namespace localdb
