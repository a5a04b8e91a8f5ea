#include "core/local_db/box.h"

#include "core/local_db/box_frame.h"
#include "core/local_db/disk_syncer.h"
#include "core/local_db/file_ops.h"
#include "core/local_db/local_store.h"
#include "core/local_db/value_io.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <new>
#include <optional>

namespace localdb {

namespace {

constexpr const char *kBoxExtension = ".hive";
constexpr const char *kCompactionExtension = ".hivec";
constexpr const char *kLockExtension = ".lock";
constexpr const char *kLockContent = "{\"isolated\":false}";

// The sync cadence of Durability::Normal, matching SQLite's WAL, which is
// synced when it is checkpointed after about 1000 pages.
constexpr int kSyncEveryFrames = 1000;
constexpr qint64 kSyncEveryBytes = 4 * 1024 * 1024;

// At most this many unreadable entries of one box are reported one by one.
constexpr int kMaxReportedEntries = 10;

// The key as a frame writes it after its length.
QByteArray keyBytes(const BoxKey &key)
{
    QByteArray out;
    if (key.isInteger()) {
        out.resize(5);
        out[0] = 0;
        qToLittleEndian(key.integer(), out.data() + 1);
    } else {
        const QByteArray utf8 = key.text().toUtf8();
        out.append(char(1));
        out.append(char(quint8(utf8.size())));
        out.append(utf8);
    }
    return out;
}

// Whether `data` holds, at `frame`, a frame of `length` bytes for `key`.
bool holdsFrame(const char *data, qint64 size, qint64 frame, qint64 length, const BoxKey &key)
{
    const QByteArray head = keyBytes(key);
    return frame >= 0 && frame + length <= size && length >= frames::kLengthBytes + head.size() + frames::kChecksumBytes
           && qFromLittleEndian<quint32>(data + frame) == quint32(length)
           && memcmp(data + frame + frames::kLengthBytes, head.constData(), size_t(head.size())) == 0;
}

// Names a box file for as long as it stays the same file: a compaction
// puts another file in its place.
quint64 nextFileId()
{
    static quint64 last = 0;
    return ++last;
}

// The entry at `data` as a record kept undecoded, when its type decodes on
// first use and it reads in full; else nothing, and it is read as any other.
std::optional<Value> checkedUndecoded(const QByteArray &file, const char *data, qsizetype size,
                                      const AdapterRegistry &adapters)
{
    if (size < 1 || quint8(data[0]) < Tag::FirstRecord)
        return std::nullopt;
    const TypeAdapter *adapter = adapters.find(quint8(data[0]) - Tag::FirstRecord);
    if (!adapter || !adapter->decodesOnFirstUse())
        return std::nullopt;
    try {
        ValueReader reader(data, size, adapters);
        reader.readByte();
        {
            ValueReader::Nesting nesting(reader);
            adapter->check(reader);
        }
        if (!reader.atEnd())
            return std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return Value(
        RecordValue(adapter->typeId(), adapter->valueType(),
                    std::make_shared<const StoredRecord>(file, data - file.constData(), size, *adapter, adapters)));
}

}   // namespace

// A compaction whose syncs run on the store's disk syncer. Until its file
// replaces the box file the box writes on to the old file, and keeps what
// it writes there to append it to the new one.
struct Box::Compaction {
    QFile file;
    // The bytes of the live entries at the start.
    qint64 snapshotEnd = 0;
    qsizetype deletedBefore = 0;
    QByteArray tail;
    int tailFrames = 0;
    // Where the tail begins in the old file, and the frames of the live
    // entries in the new one.
    qint64 tailBase = 0;
    std::map<BoxKey, FrameSpan> frames;
    // A sync of the old file answered for frames of the tail: the new file
    // must then be on the disk before it replaces the old one.
    bool tailAnswered = false;
    bool renamed = false;
    // A write that had to be on the disk made the rename durable already.
    bool folderSynced = false;
    std::shared_ptr<CompactionWait> wait = std::make_shared<CompactionWait>();
};

bool compactionDue(qsizetype liveEntries, qsizetype deletedEntries)
{
    // deleted / live > 15 %, in integers so that no rounding decides.
    return deletedEntries > 60 && deletedEntries * 20 > liveEntries * 3;
}

Box::Box(LocalStore &store, QString name, QString folder)
    : m_store(store), m_name(std::move(name)), m_lowerName(m_name.toLower()), m_folder(std::move(folder)),
      m_fileId(nextFileId())
{
}

Box::~Box()
{
    m_store.forgetUnsynced(this);
    close();
}

SyncFile Box::fileToSync()
{
    return SyncFile{m_file.isOpen() ? fileops::duplicateHandle(m_file) : -1, m_fileId};
}

QString Box::path(const char *extension) const
{
    return m_folder + QLatin1Char('/') + m_lowerName + QLatin1String(extension);
}

QString Box::filePath() const
{
    return path(kBoxExtension);
}

void Box::report(const QString &problem) const
{
    m_store.report(QStringLiteral("box \"%1\": %2").arg(m_name, problem));
}

const Value *Box::find(const BoxKey &key) const
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

Value Box::get(const BoxKey &key, const Value &fallback) const
{
    const Value *value = find(key);
    return value ? *value : fallback;
}

QList<BoxKey> Box::keys() const
{
    QList<BoxKey> result;
    result.reserve(size());
    for (const auto &entry : m_entries)
        result.append(entry.first);
    return result;
}

std::vector<Value> Box::values() const
{
    std::vector<Value> result;
    result.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        result.push_back(entry.second);
    return result;
}

// ---- opening ----

Status Box::open()
{
    if (Status locked = lock(); !locked)
        return locked;
    recoverCompaction();
    Status loaded = load();
    if (!loaded) {
        // Nothing of the file can be used: keep it under another name and
        // start empty, so that the program can go on with this box.
        if (Status fresh = startEmpty(loaded.error()); !fresh) {
            close();
            return fresh;
        }
    }
    return {};
}

Status Box::lock()
{
    m_lockFile.setFileName(path(kLockExtension));
    if (!m_lockFile.open(QIODevice::ReadWrite))
        return Status::failure(QStringLiteral("cannot open the lock file: ") + m_lockFile.errorString());
    if (!fileops::lockExclusive(m_lockFile)) {
        m_lockFile.close();
        return Status::failure(QStringLiteral("the box is locked by another process"));
    }
    m_lockFile.resize(0);
    m_lockFile.write(kLockContent);
    m_lockFile.flush();
    return {};
}

void Box::recoverCompaction()
{
    const QString compacted = path(kCompactionExtension);
    if (!QFile::exists(compacted))
        return;
    // The compaction file replaces the box file only once it is complete and
    // synced, so a leftover one with the box file present is unfinished.
    if (QFile::exists(filePath())) {
        QFile::remove(compacted);
    } else {
        QString error;
        if (!fileops::replaceFile(compacted, filePath(), &error))
            qWarning().noquote() << "local store: cannot restore" << compacted << error;
    }
}

Status Box::load()
{
    m_entries.clear();
    m_frames.clear();
    m_unreadable.clear();
    m_deleted = 0;
    m_nextAutoKey = 0;

    m_file.setFileName(filePath());
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return Status::failure(QStringLiteral("cannot open the box file: ") + m_file.errorString());
    const qint64 fileSize = m_file.size();
    QByteArray bytes;
    try {
        bytes = m_file.readAll();
    } catch (const std::bad_alloc &) {
        m_file.close();
        return Status::failure(QStringLiteral("the box file is too large to read"));
    }
    if (bytes.size() != fileSize) {
        const QString error = m_file.errorString();
        m_file.close();
        return Status::failure(QStringLiteral("cannot read the box file: ") + error);
    }

    std::map<BoxKey, QString> unreadable;
    quint32 unreadableChecksum = 0;
    const AdapterRegistry &adapters = m_store.adapters();
    const auto visit = [&](const BoxKey &key, bool deletes, const char *data, qsizetype size) {
        if (key.isInteger())
            m_nextAutoKey = qMax(m_nextAutoKey, qint64(key.integer()) + 1);
        const auto entry = m_entries.find(key);
        const auto bad = unreadable.find(key);
        if (entry != m_entries.end() || bad != unreadable.end())
            ++m_deleted;
        if (bad != unreadable.end())
            unreadable.erase(bad);
        m_frames.erase(key);
        if (deletes) {
            if (entry != m_entries.end())
                m_entries.erase(entry);
            return;
        }
        try {
            std::optional<Value> undecoded = checkedUndecoded(bytes, data, size, adapters);
            ValueReader reader(data, size, adapters);
            Value value = undecoded ? std::move(*undecoded) : reader.readValue();
            if (!undecoded && !reader.atEnd())
                throw ReadError::formatError(QStringLiteral("%1 bytes after the value").arg(reader.remaining()));
            if (entry != m_entries.end())
                entry->second = std::move(value);
            else
                m_entries.emplace_hint(m_entries.end(), key, std::move(value));
            const qint64 valueAt = qint64(data - bytes.constData());
            const qint64 start = valueAt - frames::kLengthBytes - keyBytes(key).size();
            const qint64 length = valueAt + size + frames::kChecksumBytes - start;
            if (holdsFrame(bytes.constData(), bytes.size(), start, length, key))
                m_frames.insert_or_assign(key, FrameSpan{start, length});
        } catch (const std::exception &error) {
            if (entry != m_entries.end())
                m_entries.erase(entry);
            unreadable.emplace(key, QString::fromUtf8(error.what()));
            unreadableChecksum = quint32(unreadableChecksum * 31u) ^ frames::crc32(data, size);
        }
    };
    const frames::ScanResult scan = frames::scan(bytes.constData(), bytes.size(), visit);

    if (scan.damaged() && scan.frameCount == 0) {
        m_file.close();
        return Status::failure(scan.skipProblem.isEmpty() ? scan.problem : scan.skipProblem);
    }
    // The end to write after: the last good frame, unless the bytes past it
    // must stay because no copy of the damaged file could be kept.
    qsizetype writeEnd = scan.goodEnd;
    bool rewrite = false;
    if (scan.damaged()) {
        QString error;
        const QString kept = setAside(QStringLiteral("damaged"), false, &error);
        QStringList what;
        if (scan.skippedStretches > 0)
            what.append(
                QStringLiteral("%1 (%2 damaged stretch(es), %3 bytes, skipped; the good frames after them are read)")
                    .arg(scan.skipProblem)
                    .arg(scan.skippedStretches)
                    .arg(scan.skippedBytes));
        if (scan.stop == frames::Stop::Damaged)
            what.append(scan.problem + QStringLiteral(" (nothing good after it)"));
        if (kept.isEmpty()) {
            // Without a copy nothing of the file may go: it stays as it is
            // and later writes go after its end.
            writeEnd = bytes.size();
            report(QStringLiteral(
                       "%1; the good entries are kept, the file as it was is NOT kept (%2) and is left unchanged")
                       .arg(what.join(QStringLiteral("; ")), error));
        } else {
            // Rewritten below, so that the damage is not met at every start.
            rewrite = scan.skippedStretches > 0;
            report(QStringLiteral("%1; the good entries are kept, the file as it was is %2")
                       .arg(what.join(QStringLiteral("; ")), kept));
        }
    } else if (scan.stop == frames::Stop::CutShort) {
        // The last write did not finish (the program or the machine stopped
        // during it); it never returned, so nothing is lost.
        qWarning().noquote() << "local store: box" << m_name << scan.problem << "- cut back to" << scan.goodEnd;
    }
    if (writeEnd < bytes.size()) {
        if (!m_file.resize(writeEnd)) {
            const QString error = m_file.errorString();
            m_file.close();
            return Status::failure(QStringLiteral("cannot cut the box file back to its last good frame: ") + error);
        }
    }
    if (!m_file.seek(writeEnd)) {
        m_file.close();
        return Status::failure(QStringLiteral("cannot seek in the box file"));
    }
    m_fileEnd = writeEnd;

    if (!unreadable.empty()) {
        // One copy per set of unreadable entries, so that a box that keeps
        // such an entry is not copied again at every start.
        const QString reason = QStringLiteral("unreadable-%1").arg(unreadableChecksum, 8, 16, QLatin1Char('0'));
        QString error;
        QString kept = setAside(reason, false, &error);
        const QString keptText = kept.isEmpty()
                                     ? QStringLiteral("the file could NOT be copied (") + error + QLatin1Char(')')
                                     : QStringLiteral("the file as it was is ") + kept;
        int reported = 0;
        for (const auto &[key, message] : unreadable) {
            m_unreadable.insert(key);
            if (reported++ < kMaxReportedEntries)
                report(QStringLiteral("the entry under key %1 cannot be read (%2); %3")
                           .arg(key.toString(), message, keptText));
        }
        // They hold no live entry, so compaction may drop them (the copy keeps them).
        m_deleted += qsizetype(unreadable.size());
        if (unreadable.size() > std::size_t(kMaxReportedEntries))
            report(QStringLiteral("%1 further entries cannot be read").arg(unreadable.size() - kMaxReportedEntries));
    }
    if (rewrite) {
        if (Status compacted = compact(); !compacted)
            report(QStringLiteral("the damaged file could not be rewritten: ") + compacted.error());
    }
    return {};
}

Status Box::startEmpty(const QString &why)
{
    m_file.close();
    m_entries.clear();
    m_frames.clear();
    m_unreadable.clear();
    m_deleted = 0;
    m_nextAutoKey = 0;
    QString kept;
    QString error;
    if (QFileInfo::exists(filePath()))
        kept = setAside(QStringLiteral("unopenable"), true, &error);
    if (QFileInfo::exists(filePath()))
        return Status::failure(QStringLiteral("%1; the file cannot be moved aside (%2)").arg(why, error));
    m_file.setFileName(filePath());
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered | QIODevice::Truncate))
        return Status::failure(QStringLiteral("%1; no new box file can be made: %2").arg(why, m_file.errorString()));
    syncFolderHere();
    m_fileEnd = 0;
    report(QStringLiteral("%1; opened empty%2")
               .arg(why, kept.isEmpty() ? QString() : QStringLiteral(", the old file is kept as ") + kept));
    return {};
}

QString Box::setAside(const QString &reason, bool move, QString *error)
{
    QString base = filePath() + QLatin1Char('.') + reason;
    if (!reason.startsWith(QLatin1String("unreadable-")))
        base += QLatin1Char('-') + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    else if (QFileInfo::exists(base))
        return QFileInfo(base).fileName();   // this very set of entries is kept already
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    bool ok;
    if (move) {
        ok = fileops::replaceFile(filePath(), target, error);
    } else {
        // Copy through a temporary name so that a copy that exists is whole.
        const QString partial = target + QLatin1String(".part");
        QFile::remove(partial);
        ok = QFile::copy(filePath(), partial);
        if (ok) {
            QFile copy(partial);
            ok = copy.open(QIODevice::ReadWrite) && fileops::syncData(copy);
            copy.close();
        }
        ok = ok && fileops::replaceFile(partial, target, error);
        if (!ok) {
            if (error && error->isEmpty())
                *error = QStringLiteral("copy failed");
            QFile::remove(partial);
        }
    }
    if (!ok)
        return {};
    syncFolderHere();
    return QFileInfo(target).fileName();
}

void Box::close()
{
    settleCompaction();
    if (m_file.isOpen()) {
        syncHere(m_file);
        m_file.close();
    }
    if (m_lockFile.isOpen()) {
        m_lockFile.close();
        m_lockFile.remove();
    }
}

// ---- writing ----

Status Box::writeFrames(const QByteArray &bytes, int frameCount)
{
    if (!m_file.isOpen())
        return Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_name));
    if (!m_broken.isEmpty())
        return Status::failure(m_broken);
    const auto undo = [&](const QString &what) {
        if (!m_file.resize(m_fileEnd) || !m_file.seek(m_fileEnd)) {
            m_broken = QStringLiteral("box \"%1\" refuses writes: a failed write could not be undone").arg(m_name);
            report(m_broken);
        }
        return Status::failure(what);
    };
    const qint64 written = m_file.write(bytes);
    if (written != bytes.size())
        return undo(QStringLiteral("cannot write to box \"%1\": %2").arg(m_name, m_file.errorString()));
    m_unsyncedFrames += frameCount;
    m_unsyncedBytes += bytes.size();
    const Durability durability = m_store.durabilityOf(m_lowerName);
    // The one who deferred the sync waits for it with whenOnDisk().
    const bool deferred = durability == Durability::Full && m_store.syncsDeferred();
    if (deferred)
        m_store.markUnsynced(this);
    if ((durability == Durability::Full && !deferred) || m_unsyncedFrames >= kSyncEveryFrames
        || m_unsyncedBytes >= kSyncEveryBytes) {
        const bool synced = syncNow();
        if (!synced && durability == Durability::Full && !deferred)
            return undo(QStringLiteral("cannot sync box \"%1\" to the disk").arg(m_name));
        if (!synced)
            qWarning().noquote() << "local store: cannot sync box" << m_name;
        m_unsyncedFrames = 0;
        m_unsyncedBytes = 0;
    }
    if (m_compaction && !m_compaction->renamed) {
        m_compaction->tail.append(bytes);
        m_compaction->tailFrames += frameCount;
    }
    m_fileEnd += bytes.size();
    return {};
}

bool Box::syncHere(QFile &file)
{
    return m_store.syncOnWriter(file.handle());
}

bool Box::syncFolderHere()
{
    if (!fileops::kFoldersNeedSync)
        return true;
    const int handle = fileops::folderHandle(m_folder);
    const bool synced = handle >= 0 && m_store.syncOnWriter(handle);
    fileops::closeHandle(handle);
    return synced;
}

bool Box::syncNow()
{
    if (!syncHere(m_file))
        return false;
    if (!m_compaction)
        return true;
    if (!m_compaction->renamed) {
        m_compaction->tailAnswered = true;
    } else if (!m_compaction->folderSynced) {
        // The synced file is the new one only once the rename is durable.
        m_compaction->folderSynced = syncFolderHere();
        return m_compaction->folderSynced;
    }
    return true;
}

void Box::applyPut(const BoxKey &key, Value value, FrameSpan frame)
{
    m_frames.insert_or_assign(key, frame);
    if (key.isInteger())
        m_nextAutoKey = qMax(m_nextAutoKey, qint64(key.integer()) + 1);
    if (m_unreadable.erase(key) == 0) {
        const auto [it, inserted] = m_entries.insert_or_assign(key, std::move(value));
        if (!inserted)
            ++m_deleted;
    } else {
        m_entries.insert_or_assign(key, std::move(value));
    }
}

void Box::applyRemove(const BoxKey &key)
{
    m_frames.erase(key);
    if (m_entries.erase(key) != 0)
        ++m_deleted;
    m_unreadable.erase(key);
}

void Box::afterWrite()
{
    if (m_compaction || !compactionDue(size(), m_deleted))
        return;
    // The syncs wait for the disk off this thread; they come back by its
    // event loop.
    if (QAbstractEventDispatcher::instance()) {
        startCompaction();
    } else if (Status compacted = compact(); !compacted) {
        report(QStringLiteral("compaction failed: ") + compacted.error());
    }
}

Status Box::put(const BoxKey &key, Value value)
{
    return putFrame(key, std::move(value),
                    [&](QByteArray &out) { frames::appendValue(out, key, value, m_store.adapters()); });
}

Status Box::putEncoded(const BoxKey &key, Value value, const QByteArray &valueBytes)
{
    return putFrame(key, std::move(value), [&](QByteArray &out) {
        frames::append(out, key, [&](QByteArray &bytes) { bytes.append(valueBytes); });
    });
}

Status Box::putFrame(const BoxKey &key, Value &&value, const std::function<void(QByteArray &)> &appendFrame)
{
    m_frameBuffer.resize(0);
    try {
        appendFrame(m_frameBuffer);
    } catch (const std::exception &error) {
        return Status::failure(QStringLiteral("cannot store under key %1 in box \"%2\": %3")
                                   .arg(key.toString(), m_name, QString::fromUtf8(error.what())));
    }
    const qint64 at = m_fileEnd;
    if (Status written = writeFrames(m_frameBuffer, 1); !written)
        return written;
    applyPut(key, std::move(value), FrameSpan{at, m_frameBuffer.size()});
    afterWrite();
    return {};
}

const AdapterRegistry &Box::adapters() const
{
    return m_store.adapters();
}

Status Box::putAll(std::vector<std::pair<BoxKey, Value>> entries)
{
    if (entries.empty())
        return {};
    m_frameBuffer.resize(0);
    std::vector<FrameSpan> spans;
    spans.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        const qsizetype start = m_frameBuffer.size();
        try {
            frames::appendValue(m_frameBuffer, key, value, m_store.adapters());
        } catch (const std::exception &error) {
            return Status::failure(QStringLiteral("cannot store under key %1 in box \"%2\": %3")
                                       .arg(key.toString(), m_name, QString::fromUtf8(error.what())));
        }
        spans.push_back(FrameSpan{m_fileEnd + start, m_frameBuffer.size() - start});
    }
    if (Status written = writeFrames(m_frameBuffer, int(entries.size())); !written)
        return written;
    for (std::size_t i = 0; i < entries.size(); ++i)
        applyPut(entries[i].first, std::move(entries[i].second), spans[i]);
    afterWrite();
    return {};
}

Result<quint32> Box::add(Value value)
{
    if (m_nextAutoKey > qint64(0xFFFFFFFFu))
        return Status::failure(QStringLiteral("box \"%1\" has no integer key left").arg(m_name));
    const quint32 key = quint32(m_nextAutoKey);
    if (Status stored = put(BoxKey(key), std::move(value)); !stored)
        return stored;
    return key;
}

Status Box::remove(const BoxKey &key)
{
    return removeAll({key});
}

Status Box::removeAll(const QList<BoxKey> &keys)
{
    for (const BoxKey &key : keys) {
        if (const QString invalid = key.invalidReason(); !invalid.isEmpty())
            return Status::failure(
                QStringLiteral("cannot remove key %1 from box \"%2\": %3").arg(key.toString(), m_name, invalid));
    }
    m_frameBuffer.resize(0);
    int count = 0;
    for (const BoxKey &key : keys) {
        if (!containsKey(key) && m_unreadable.count(key) == 0)
            continue;
        frames::appendDelete(m_frameBuffer, key);
        ++count;
    }
    if (count == 0)
        return {};
    if (Status written = writeFrames(m_frameBuffer, count); !written)
        return written;
    for (const BoxKey &key : keys)
        applyRemove(key);
    afterWrite();
    return {};
}

Status Box::replaceAll(std::vector<Value> values)
{
    if (m_nextAutoKey + qint64(values.size()) - 1 > qint64(0xFFFFFFFFu))
        return Status::failure(QStringLiteral("box \"%1\" has no integer key left").arg(m_name));
    std::vector<std::pair<BoxKey, Value>> fresh;
    fresh.reserve(values.size());
    qint64 next = m_nextAutoKey;
    for (Value &value : values)
        fresh.emplace_back(BoxKey(quint32(next++)), std::move(value));
    return replaceEntries(std::move(fresh));
}

Status Box::replaceEntries(std::vector<std::pair<BoxKey, Value>> entries)
{
    m_frameBuffer.resize(0);
    std::set<BoxKey> written;
    std::vector<FrameSpan> spans;
    spans.reserve(entries.size());
    for (const auto &[key, value] : entries) {
        const qsizetype start = m_frameBuffer.size();
        try {
            frames::appendValue(m_frameBuffer, key, value, m_store.adapters());
        } catch (const std::exception &error) {
            return Status::failure(QStringLiteral("cannot store under key %1 in box \"%2\": %3")
                                       .arg(key.toString(), m_name, QString::fromUtf8(error.what())));
        }
        written.insert(key);
        spans.push_back(FrameSpan{m_fileEnd + start, m_frameBuffer.size() - start});
    }
    // The new entries come first in the write, the removals after them.
    QList<BoxKey> stale;
    for (const auto &entry : m_entries) {
        if (written.count(entry.first) == 0)
            stale.append(entry.first);
    }
    for (const BoxKey &key : m_unreadable) {
        if (written.count(key) == 0)
            stale.append(key);
    }
    for (const BoxKey &key : std::as_const(stale))
        frames::appendDelete(m_frameBuffer, key);
    const int count = int(entries.size()) + int(stale.size());
    if (count == 0)
        return {};
    if (Status status = writeFrames(m_frameBuffer, count); !status)
        return status;
    for (const BoxKey &key : std::as_const(stale))
        applyRemove(key);
    // A key written twice keeps its last value, and with it its last frame.
    for (std::size_t i = 0; i < entries.size(); ++i)
        applyPut(entries[i].first, std::move(entries[i].second), spans[i]);
    afterWrite();
    return {};
}

Status Box::clear()
{
    if (!m_file.isOpen())
        return Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_name));
    settleCompaction();
    if (!m_file.resize(0) || !m_file.seek(0))
        return Status::failure(QStringLiteral("cannot empty box \"%1\": %2").arg(m_name, m_file.errorString()));
    syncHere(m_file);
    m_fileEnd = 0;
    m_unsyncedFrames = 0;
    m_unsyncedBytes = 0;
    m_entries.clear();
    m_frames.clear();
    m_unreadable.clear();
    m_deleted = 0;
    m_broken.clear();
    return {};
}

Status Box::flush()
{
    if (!m_file.isOpen())
        return Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_name));
    if (!syncNow())
        return Status::failure(QStringLiteral("cannot sync box \"%1\" to the disk").arg(m_name));
    m_unsyncedFrames = 0;
    m_unsyncedBytes = 0;
    return {};
}

Status Box::writeCompaction(Compaction &compaction)
{
    const QString compactedPath = path(kCompactionExtension);
    compaction.file.setFileName(compactedPath);
    if (!compaction.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Status::failure(QStringLiteral("cannot make the compaction file: ") + compaction.file.errorString());
    const auto abandon = [&](const QString &what) {
        compaction.file.close();
        QFile::remove(compactedPath);
        return Status::failure(what);
    };
    QByteArray buffer;
    qint64 total = 0;
    compaction.tailBase = m_fileEnd;
    compaction.frames.clear();
    // The live frames are copied from the file as they are; mapped, the
    // file is not read into memory first.
    uchar *const old = m_fileEnd > 0 && !m_frames.empty() ? m_file.map(0, m_fileEnd) : nullptr;
    const auto unmap = qScopeGuard([&] {
        if (old)
            m_file.unmap(old);
    });
    try {
        const auto writeOut = [&] {
            const bool ok = compaction.file.write(buffer) == buffer.size();
            total += buffer.size();
            buffer.resize(0);
            return ok;
        };
        buffer.reserve(qsizetype(qMin<qint64>(m_fileEnd, 1024 * 1024)) + 64 * 1024);
        // Both in key order: an entry's frame is met walking along.
        auto frame = m_frames.cbegin();
        for (const auto &[key, value] : m_entries) {
            const qsizetype start = buffer.size();
            while (frame != m_frames.cend() && frame->first < key)
                ++frame;
            // A frame that is not where it was noted (a fault here) is not
            // copied: the value is encoded again.
            if (old && frame != m_frames.cend() && !(key < frame->first)
                && holdsFrame(reinterpret_cast<const char *>(old), m_fileEnd, frame->second.offset,
                              frame->second.length, key))
                buffer.append(reinterpret_cast<const char *>(old + frame->second.offset), frame->second.length);
            else
                frames::appendValue(buffer, key, value, m_store.adapters());
            compaction.frames.emplace_hint(compaction.frames.end(), key,
                                           FrameSpan{total + start, buffer.size() - start});
            if (buffer.size() >= 1024 * 1024 && !writeOut())
                return abandon(QStringLiteral("cannot write the compaction file: ") + compaction.file.errorString());
        }
        if (!writeOut())
            return abandon(QStringLiteral("cannot write the compaction file: ") + compaction.file.errorString());
    } catch (const std::exception &error) {
        return abandon(QStringLiteral("cannot encode an entry: ") + QString::fromUtf8(error.what()));
    }
    compaction.snapshotEnd = total;
    compaction.deletedBefore = m_deleted;
    return {};
}

Status Box::replaceWithCompaction(Compaction &compaction, bool *renamed)
{
    *renamed = false;
    const QString compactedPath = compaction.file.fileName();
    const auto abandon = [&](const QString &what) {
        compaction.file.close();
        QFile::remove(compactedPath);
        return Status::failure(what);
    };
    if (!compaction.tail.isEmpty() && compaction.file.write(compaction.tail) != compaction.tail.size())
        return abandon(QStringLiteral("cannot write the compaction file: ") + compaction.file.errorString());
    if (compaction.tailAnswered && !syncHere(compaction.file))
        return abandon(QStringLiteral("cannot sync the compaction file"));
    compaction.file.close();

    m_file.close();
    QString error;
    if (!fileops::replaceFile(compactedPath, filePath(), &error)) {
        QFile::remove(compactedPath);
        if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !m_file.seek(m_fileEnd))
            m_broken = QStringLiteral("box \"%1\" refuses writes: its file cannot be reopened").arg(m_name);
        return Status::failure(QStringLiteral("cannot replace the box file: ") + error);
    }
    *renamed = true;
    const qint64 end = compaction.snapshotEnd + compaction.tail.size();
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !m_file.seek(end)) {
        m_broken = QStringLiteral("box \"%1\" refuses writes: its compacted file cannot be reopened").arg(m_name);
        report(m_broken);
        return Status::failure(m_broken);
    }
    m_fileEnd = end;
    m_fileId = nextFileId();
    // The frames written meanwhile follow the snapshot in the new file; the
    // others are where the snapshot put them.
    auto snapshot = compaction.frames.cbegin();
    for (auto frame = m_frames.begin(); frame != m_frames.end();) {
        if (frame->second.offset >= compaction.tailBase) {
            frame->second.offset += compaction.snapshotEnd - compaction.tailBase;
            ++frame;
            continue;
        }
        // Both in key order, walked along together.
        while (snapshot != compaction.frames.cend() && snapshot->first < frame->first)
            ++snapshot;
        if (snapshot != compaction.frames.cend() && !(frame->first < snapshot->first)) {
            frame->second = snapshot->second;
            ++frame;
        } else {
            frame = m_frames.erase(frame);
        }
    }
    // The entries that had no frame noted were encoded into the snapshot.
    if (m_frames.size() != m_entries.size()) {
        for (const auto &[key, frame] : compaction.frames) {
            if (m_entries.count(key) != 0)
                m_frames.emplace(key, frame);
        }
    }
    m_deleted -= compaction.deletedBefore;
    m_unreadable.clear();
    m_unsyncedFrames = compaction.tailFrames;
    m_unsyncedBytes = compaction.tail.size();
    return {};
}

Status Box::compact()
{
    if (!m_file.isOpen())
        return Status::failure(QStringLiteral("box \"%1\" is not open").arg(m_name));
    settleCompaction();
    if (!m_broken.isEmpty())
        return Status::failure(m_broken);
    Compaction compaction;
    if (Status written = writeCompaction(compaction); !written)
        return written;
    // Synced before the rename, as the rename may reach the disk before
    // anything else does.
    compaction.tailAnswered = true;
    bool renamed = false;
    if (Status replaced = replaceWithCompaction(compaction, &renamed); !replaced)
        return replaced;
    syncFolderHere();
    return {};
}

// The steps of a compaction that writes make due, each run when the one
// before has come back from the disk syncer:
//  1. the live entries are written to the compaction file, unsynced, and
//     the syncer syncs it while the box writes on to its old file;
//  2. the frames written meanwhile are appended to it (synced here only
//     when a sync of the old file answered for them), and it is renamed
//     over the box file; the syncer syncs it again (when it got frames)
//     and then the folder;
//  3. the compaction ends, and with it the wait of whoever asked for the
//     disk while it ran (LocalStore::whenOnDisk()).
// A crash before the rename leaves the old box file whole (the compaction
// file beside it is dropped at the next open); after it, the new file with
// everything written. What is acknowledged as on the disk is on the disk in
// both files: in the old one by its own sync, in the new one by step 2's
// sync, which the acknowledgement waits for.
void Box::startCompaction()
{
    auto compaction = std::make_shared<Compaction>();
    if (Status written = writeCompaction(*compaction); !written) {
        report(QStringLiteral("compaction failed: ") + written.error());
        return;
    }
    m_compaction = compaction;
    m_store.syncer().sync({SyncFile{fileops::duplicateHandle(compaction->file), nextFileId()}},
                          [this, weak = std::weak_ptr<Compaction>(compaction)](bool synced) {
                              if (const std::shared_ptr<Compaction> ours = weak.lock(); ours && ours == m_compaction)
                                  compactionSynced(ours, synced);
                          });
}

void Box::compactionSynced(const std::shared_ptr<Compaction> &compaction, bool synced)
{
    if (!synced) {
        // The old file stands, with every write in it.
        m_compaction.reset();
        compaction->file.close();
        QFile::remove(compaction->file.fileName());
        report(QStringLiteral("compaction failed: cannot sync the compaction file"));
        m_store.compactionEnded(*compaction->wait, false, true);
        return;
    }
    bool renamed = false;
    if (Status replaced = replaceWithCompaction(*compaction, &renamed); !replaced) {
        m_compaction.reset();
        report(QStringLiteral("compaction failed: ") + replaced.error());
        // Renamed, the new file is not known to be on the disk.
        m_store.compactionEnded(*compaction->wait, renamed, true);
        return;
    }
    compaction->renamed = true;
    // Without a tail the new file is on the disk already.
    std::vector<SyncFile> files;
    if (!compaction->tail.isEmpty())
        files.push_back(fileToSync());
    compaction->tail = QByteArray();
    if (fileops::kFoldersNeedSync)
        files.push_back(SyncFile{fileops::folderHandle(m_folder), nextFileId()});
    m_store.syncer().sync(std::move(files), [this, weak = std::weak_ptr<Compaction>(compaction)](bool done) {
        if (const std::shared_ptr<Compaction> ours = weak.lock(); ours && ours == m_compaction)
            compactionFinished(ours, done);
    });
}

void Box::compactionFinished(const std::shared_ptr<Compaction> &compaction, bool synced)
{
    m_compaction.reset();
    if (!synced)
        report(QStringLiteral("the compacted file cannot be synced to the disk"));
    m_store.compactionEnded(*compaction->wait, !synced, true);
}

void Box::settleCompaction()
{
    if (!m_compaction)
        return;
    const std::shared_ptr<Compaction> compaction = std::exchange(m_compaction, nullptr);
    if (!compaction->renamed) {
        compaction->file.close();
        QFile::remove(compaction->file.fileName());
        m_store.compactionEnded(*compaction->wait, false, false);
        return;
    }
    const bool synced = syncHere(m_file) && (compaction->folderSynced || syncFolderHere());
    m_store.compactionEnded(*compaction->wait, !synced, false);
}

std::shared_ptr<const CompactionWait> Box::compactionUnderWay() const
{
    return m_compaction ? m_compaction->wait : nullptr;
}

}   // namespace localdb
