#pragma once

#include "core/local_db/box_key.h"
#include "core/local_db/status.h"
#include "core/local_db/value.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace localdb {

class AdapterRegistry;
class LocalStore;
struct SyncFile;

// How far a write has gone when put() returns.
enum class Durability {
    // Like SQLite in WAL mode with synchronous=NORMAL: the frame has been
    // handed to the operating system in one write, so it survives the
    // program being killed; the file is synced to the disk every 1000 frames
    // or 4 MiB, at compaction and at close. After a power loss the box
    // reopens consistent, possibly without the writes since the last sync.
    Normal,
    // Like synchronous=FULL: the frame is on the disk (fdatasync) before
    // put() returns, unless the writer deferred the sync
    // (LocalStore::DeferredSyncs) and waits for it with whenOnDisk().
    Full,
};

// A compaction under way, as those who wait for the disk see it: what was
// written to the box while it runs is on the disk for sure only once it has
// ended without failing.
struct CompactionWait {
    bool ended = false;
    bool failed = false;
};

// Whether a box is due for compaction: more than 60 entries deleted or
// overwritten, and these more than 15 % of the live entries.
bool compactionDue(qsizetype liveEntries, qsizetype deletedEntries);

// A named, persistent map from keys to values, kept in memory and appended
// to its box file frame by frame. Reads never touch the disk. Made and owned
// by LocalStore; stays open until the store closes it.
class Box {
public:
    ~Box();

    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    // The name as it was opened; the file carries it in lower case.
    const QString &name() const { return m_name; }
    QString filePath() const;
    bool isOpen() const { return m_file.isOpen(); }

    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool containsKey(const BoxKey &key) const { return m_entries.count(key) != 0; }
    // The value stored under `key`, or nullptr.
    const Value *find(const BoxKey &key) const;
    Value get(const BoxKey &key, const Value &fallback = Value()) const;
    // Keys and values in key order: integer keys ascending, then text keys.
    QList<BoxKey> keys() const;
    std::vector<Value> values() const;
    const std::map<BoxKey, Value> &entries() const { return m_entries; }

    // Each write appends its frames in one write and changes the entries only
    // once the frames are written; on failure nothing changes.
    Status put(const BoxKey &key, Value value);
    // `valueBytes` is the encoding of `value` as put() would write it, made
    // by a caller that can make it cheaper (from the bytes it wrote before).
    Status putEncoded(const BoxKey &key, Value value, const QByteArray &valueBytes);
    Status putAll(std::vector<std::pair<BoxKey, Value>> entries);
    // Stores under the next integer key (one above the highest ever used).
    Result<quint32> add(Value value);
    Status remove(const BoxKey &key);
    Status removeAll(const QList<BoxKey> &keys);
    Status clear();
    // Stores `values` under new integer keys, then removes every earlier
    // entry, in one write: a failed encode changes nothing, and a write cut
    // off part way leaves the old entries or the new ones, never neither.
    Status replaceAll(std::vector<Value> values);
    // Stores `entries` under their keys, then removes every other earlier
    // entry, in one write, with the same guarantees as replaceAll(): a key
    // written twice keeps its last value.
    Status replaceEntries(std::vector<std::pair<BoxKey, Value>> entries);

    // Rewrites the live entries into a fresh file, here and now. The
    // compactions that writes make due run their syncs on the store's disk
    // syncer while the box is written on.
    Status compact();
    // Syncs everything written so far to the disk.
    Status flush();

    qsizetype deletedEntries() const { return m_deleted; }
    // Whether a compaction made due by writes has not ended yet.
    bool isCompacting() const { return m_compaction != nullptr; }
    const AdapterRegistry &adapters() const;

private:
    friend class LocalStore;
    struct Compaction;

    Box(LocalStore &store, QString name, QString folder);

    Status open();
    void close();
    Status lock();
    void recoverCompaction();
    Status load();
    Status startEmpty(const QString &why);
    QString setAside(const QString &reason, bool move, QString *error);
    Status writeFrames(const QByteArray &bytes, int frameCount);
    // `value` is moved from only once the frame is written.
    Status putFrame(const BoxKey &key, Value &&value, const std::function<void(QByteArray &)> &appendFrame);
    // Where a frame lies in the box file.
    struct FrameSpan {
        qint64 offset = 0;
        qint64 length = 0;
    };
    // `frame` is where the frame that put it was written.
    void applyPut(const BoxKey &key, Value value, FrameSpan frame);
    void applyRemove(const BoxKey &key);
    void afterWrite();
    // Syncs the box file at a write or flush, and what a compaction under
    // way needs so that the sync answers for the writes.
    bool syncNow();
    // Syncs on this thread, as the store's writer sync does.
    bool syncHere(QFile &file);
    bool syncFolderHere();
    Status writeCompaction(Compaction &compaction);
    Status replaceWithCompaction(Compaction &compaction, bool *renamed);
    void startCompaction();
    void compactionSynced(const std::shared_ptr<Compaction> &compaction, bool synced);
    void compactionFinished(const std::shared_ptr<Compaction> &compaction, bool synced);
    // Brings a compaction under way to an end here: before its rename it is
    // dropped, after it the rename is made durable.
    void settleCompaction();
    std::shared_ptr<const CompactionWait> compactionUnderWay() const;
    void report(const QString &problem) const;
    QString path(const char *extension) const;
    // A handle of the file for the disk syncer, which closes it.
    SyncFile fileToSync();

    LocalStore &m_store;
    QString m_name;
    QString m_lowerName;
    QString m_folder;
    QFile m_file;
    QFile m_lockFile;
    std::map<BoxKey, Value> m_entries;
    // The frame of each live entry's value in the file: a compaction copies
    // it as it is instead of encoding the value again, which for a box of
    // large records held the thread for milliseconds. An entry without one
    // is encoded.
    std::map<BoxKey, FrameSpan> m_frames;
    // Keys whose last frame could not be decoded at open.
    std::set<BoxKey> m_unreadable;
    qsizetype m_deleted = 0;
    qint64 m_nextAutoKey = 0;
    qint64 m_fileEnd = 0;
    int m_unsyncedFrames = 0;
    qint64 m_unsyncedBytes = 0;
    // Set when a failed write could not be undone; the box then refuses writes.
    QString m_broken;
    QByteArray m_frameBuffer;
    quint64 m_fileId;
    std::shared_ptr<Compaction> m_compaction;
};

}   // namespace localdb
