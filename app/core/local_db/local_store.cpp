/*
 * Keeps open boxes by lower-case name and tells callers when their writes have reached the disk.
 * Opening checks the name and folder, and a box joins the map only once its own open has
 * succeeded. Boxes with deferred writes gather in a list that whenOnDisk() hands to the syncer;
 * finished syncs then queue as held callbacks, which leave strictly from the front once the
 * compactions they wait for have ended. Teardown and a change of sync function depend on the order
 * of their steps.
 */
#include "core/local_db/local_store.h"

#include "core/local_db/disk_syncer.h"
#include "core/local_db/file_ops.h"

#include "core/network/error_logger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace localdb {

LocalStore::LocalStore()
    : m_reporter([](const QString &message) {
          // Fire and forget: the report finishes on its own.
          ErrorLogger::logError(message, QStringLiteral("LocalStore"));
      })
{
}

LocalStore::~LocalStore()
{
    // The syncer goes before the boxes whose files it was given. With m_closing set, a compaction
    // that ends while its box closes returns early from compactionEnded() and cannot make a new
    // syncer. Callbacks still held are dropped without being run.
    m_syncer.reset();
    m_closing = true;
    m_held.clear();
    closeAll();
}

void LocalStore::init(const QString &folder)
{
    // A trailing slash is removed here, so the paths built later as folder, "/" and name have a
    // single separator.
    m_folder = QDir::cleanPath(folder);
}

void LocalStore::report(const QString &message) const
{
    qWarning().noquote() << "local store:" << message;
    if (m_reporter)
        m_reporter(message);
}

QString LocalStore::invalidBoxName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("a box needs a name");
    if (name.toUtf8().size() > 255)
        return QStringLiteral("a box name must not exceed 255 bytes");
    // Dots and slashes are refused, so a name cannot point outside the folder or bring its own
    // extension.
    for (const QChar c : name) {
        const bool allowed =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!allowed)
            return QStringLiteral("a box name may hold only letters, digits, \"_\" and \"-\"");
    }
    return {};
}

Result<Box *> LocalStore::openBox(const QString &name)
{
    if (const QString invalid = invalidBoxName(name); !invalid.isEmpty())
        return Status::failure(invalid);
    // "Orders" and "orders" share one key and so one Box, which gets the name as its first opener
    // spelled it.
    const QString key = name.toLower();
    if (const auto it = m_boxes.find(key); it != m_boxes.end())
        return it->second.get();
    if (m_folder.isEmpty())
        return Status::failure(QStringLiteral("the local store has no folder"));
    if (!QDir(m_folder).exists())
        return Status::failure(QStringLiteral("the folder %1 does not exist").arg(m_folder));
    std::unique_ptr<Box> opened(new Box(*this, name, m_folder));
    if (Status status = opened->open(); !status)
        return Status::failure(QStringLiteral("box \"%1\": %2").arg(name, status.error()));
    Box *result = opened.get();
    m_boxes.emplace(key, std::move(opened));
    return result;
}

Box *LocalStore::box(const QString &name) const
{
    // Asked at every write and look of a box: an ASCII name, as the boxes'
    // names are, is put in lower case without a new text.
    QVarLengthArray<char16_t, 64> lower;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            const auto it = m_boxes.find(name.toLower());
            return it == m_boxes.end() ? nullptr : it->second.get();
        }
        lower.append(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
    }
    const auto it = m_boxes.find(QStringView(lower.constData(), lower.size()));
    return it == m_boxes.end() ? nullptr : it->second.get();
}

bool LocalStore::boxExists(const QString &name) const
{
    if (!invalidBoxName(name).isEmpty() || m_folder.isEmpty())
        return false;
    const QString base = m_folder + QLatin1Char('/') + name.toLower();
    return QFile::exists(base + QLatin1String(".hive")) || QFile::exists(base + QLatin1String(".hivec"))
           || QFile::exists(base + QLatin1String(".lock"));
}

Status LocalStore::deleteBoxFromDisk(const QString &name)
{
    if (const QString invalid = invalidBoxName(name); !invalid.isEmpty())
        return Status::failure(invalid);
    closeBox(name);
    const QString base = m_folder + QLatin1Char('/') + name.toLower();
    QStringList failed;
    for (const char *extension : {".hive", ".hivec", ".lock"}) {
        const QString path = base + QLatin1String(extension);
        // A file that is absent counts as deleted, and a failed removal does not stop the loop, so
        // the error lists every path left behind.
        if (QFile::exists(path) && !QFile::remove(path))
            failed.append(path);
    }
    if (!failed.isEmpty())
        return Status::failure(QStringLiteral("cannot delete ") + failed.join(QStringLiteral(", ")));
    return {};
}

void LocalStore::markUnsynced(Box *box)
{
    // Each box is listed once, so ten deferred writes to one box ask for one sync.
    if (std::find(m_unsynced.begin(), m_unsynced.end(), box) == m_unsynced.end())
        m_unsynced.push_back(box);
}

void LocalStore::forgetUnsynced(Box *box)
{
    // A box syncs its file when it closes.
    m_unsynced.erase(std::remove(m_unsynced.begin(), m_unsynced.end(), box), m_unsynced.end());
}

DiskSyncer &LocalStore::syncer()
{
    if (!m_syncer)
        m_syncer = std::make_unique<DiskSyncer>(m_diskSync ? m_diskSync : fileops::syncHandle);
    return *m_syncer;
}

void LocalStore::whenOnDisk(std::function<void(bool synced)> done)
{
    std::vector<SyncFile> files;
    std::vector<std::shared_ptr<const CompactionWait>> waits;
    // Taking the list empties it: writes deferred after this point belong to the next call.
    for (Box *box : std::exchange(m_unsynced, {})) {
        files.push_back(box->fileToSync());
        if (std::shared_ptr<const CompactionWait> wait = box->compactionUnderWay())
            waits.push_back(std::move(wait));
    }
    if (!done) {
        syncer().sync(std::move(files), nullptr);
        return;
    }
    syncer().sync(std::move(files), [this, waits = std::move(waits), done = std::move(done)](bool synced) mutable {
        // Joins the back of the queue even with nothing to wait for, so it cannot overtake an
        // earlier callback held by a compaction.
        m_held.push_back(HeldCallback{std::move(waits), std::move(done), synced});
        releaseHeld();
    });
}

void LocalStore::compactionEnded(CompactionWait &wait, bool failed, bool releaseNow)
{
    wait.ended = true;
    wait.failed = failed;
    if (m_closing || m_held.empty())
        return;
    if (releaseNow)
        releaseHeld();
    else
        syncer().sync({}, [this](bool) { releaseHeld(); });
}

void LocalStore::releaseHeld()
{
    while (!m_held.empty()) {
        bool failed = false;
        for (const std::shared_ptr<const CompactionWait> &wait : m_held.front().waits) {
            // Only the front is examined: if the first callback waits for a compaction and the
            // second for none, both stay.
            if (!wait->ended)
                return;
            failed = failed || wait->failed;
        }
        // Taken off the queue before it runs, so a callback that calls back into the store does
        // not find itself there and run twice.
        HeldCallback ready = std::move(m_held.front());
        m_held.pop_front();
        ready.done(ready.synced && !failed);
    }
}

bool LocalStore::syncOnWriter(int handle) const
{
    return m_writerSync ? m_writerSync(handle) : fileops::syncHandle(handle);
}

void LocalStore::setDiskSync(std::function<bool(int handle)> sync)
{
    for (const auto &[name, box] : m_boxes)
        box->settleCompaction();
    // syncer() picks its function when it makes the syncer, so the old one must go for the new
    // function to take effect. Callbacks still held are then released through the new syncer.
    m_syncer.reset();
    m_diskSync = std::move(sync);
    if (!m_held.empty())
        syncer().sync({}, [this](bool) { releaseHeld(); });
}

void LocalStore::closeBox(const QString &name)
{
    // Erasing destroys the Box, so pointers from openBox() and typed boxes made on it must not be
    // used afterwards.
    m_boxes.erase(name.toLower());
}

void LocalStore::closeAll()
{
    m_boxes.clear();
}

}   // namespace localdb
