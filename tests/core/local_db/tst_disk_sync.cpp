// Syncs made off the writing thread: a deferred write of a box that syncs
// every write reaches the disk before its callback runs, the callbacks keep
// the order they were asked in, asks that come together share one sync of a
// file, and a failed sync reaches the asks it concerns. A compaction that
// writes make due syncs on the worker, and a power cut at any of its steps
// leaves the old box file or the whole new one, with every write that was
// acknowledged as on the disk.

#include "core/local_db/file_ops.h"
#include "core/local_db/local_store.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <map>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace localdb;

namespace {

// The identity of a file, to tell which file a handle belongs to.
quint64 inodeOfHandle(int handle)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::fstat(handle, &info) == 0 ? quint64(info.st_ino) : 0;
#else
    Q_UNUSED(handle);
    return 0;
#endif
}

quint64 inodeOfPath(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
#else
    Q_UNUSED(path);
    return 0;
#endif
}

bool isFolder(int handle)
{
#ifdef Q_OS_UNIX
    struct stat info {};
    return ::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode);
#else
    Q_UNUSED(handle);
    return false;
#endif
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path of an open handle's file, through the process's own handles.
QString pathOfHandle(int handle)
{
    return QStringLiteral("/proc/self/fd/%1").arg(handle);
}

// What a power cut may leave of the files of box "orders": the folder as at
// its last sync or as it is, and each file as at its last sync or as it is.
// It learns of the syncs of both threads; the extremes are checked.
class PowerCut {
public:
    explicit PowerCut(QString folder) : m_folder(std::move(folder)) {}

    // Takes what is there now as on the disk.
    void start()
    {
        const QMutexLocker lock(&m_mutex);
        m_syncedNames = names();
        for (const auto &[name, inode] : m_syncedNames)
            m_synced[inode] = m_seen[inode] = readFile(m_folder + QLatin1Char('/') + name);
    }
    void synced(int handle)
    {
        const QMutexLocker lock(&m_mutex);
        if (isFolder(handle))
            m_syncedNames = names();
        else if (handle >= 0)
            m_synced[inodeOfHandle(handle)] = readFile(pathOfHandle(handle));
    }
    // The files a power cut now may leave, by name.
    std::vector<std::map<QString, QByteArray>> cuts()
    {
        const QMutexLocker lock(&m_mutex);
        const std::map<QString, quint64> now = names();
        for (const auto &[name, inode] : now)
            m_seen[inode] = readFile(m_folder + QLatin1Char('/') + name);
        std::vector<std::map<QString, QByteArray>> result;
        for (const std::map<QString, quint64> *listing :
             std::initializer_list<const std::map<QString, quint64> *>{&m_syncedNames, &now}) {
            for (const std::map<quint64, QByteArray> *contents : {&m_synced, &m_seen}) {
                std::map<QString, QByteArray> files;
                for (const auto &[name, inode] : *listing) {
                    const auto content = contents->find(inode);
                    files[name] = content == contents->end() ? QByteArray() : content->second;
                }
                result.push_back(std::move(files));
            }
        }
        return result;
    }

private:
    std::map<QString, quint64> names() const
    {
        std::map<QString, quint64> result;
        for (const QString &name :
             QDir(m_folder).entryList({QStringLiteral("orders.hive"), QStringLiteral("orders.hivec")}, QDir::Files))
            result[name] = inodeOfPath(m_folder + QLatin1Char('/') + name);
        return result;
    }

    const QString m_folder;
    QMutex m_mutex;
    std::map<QString, quint64> m_syncedNames;
    std::map<quint64, QByteArray> m_synced;
    std::map<quint64, QByteArray> m_seen;
};

// Records the files the worker syncs; can hold the syncs until opened and
// fail them.
struct SyncProbe {
    explicit SyncProbe(LocalStore &store, PowerCut *cut = nullptr)
    {
        store.setDiskSync([this, cut](int handle) {
            {
                const QMutexLocker lock(&mutex);
                synced.append(inodeOfHandle(handle));
            }
            if (cut)
                cut->synced(handle);
            entered.release();
            if (holding)
                gate.acquire();
            return !failing && !(failWhen && failWhen(handle)) && fileops::syncHandle(handle);
        });
    }
    ~SyncProbe() { open(); }
    void open()
    {
        holding = false;
        gate.release(1000);
    }
    int syncsOf(quint64 inode)
    {
        const QMutexLocker lock(&mutex);
        return int(synced.count(inode));
    }

    std::atomic<bool> holding{false};
    std::atomic<bool> failing{false};
    // Set while no sync is under way.
    std::function<bool(int handle)> failWhen;
    QSemaphore gate;
    QSemaphore entered;
    QMutex mutex;
    QList<quint64> synced;
};

using Entries = std::map<QString, QString>;

Entries entriesOf(const Box &box)
{
    Entries result;
    for (const auto &[key, value] : box.entries())
        result[key.toString()] = value.text() ? *value.text() : QStringLiteral("?");
    return result;
}

// The entries of box "orders" as a store opens them from `files`.
Entries reopened(const std::map<QString, QByteArray> &files)
{
    QTemporaryDir dir;
    for (const auto &[name, bytes] : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {{QStringLiteral("!"), QStringLiteral("cannot write the copy")}};
    }
    LocalStore store;
    store.init(dir.path());
    store.setReporter([](const QString &) {});
    const Result<Box *> box = store.openBox(QStringLiteral("orders"));
    return box ? entriesOf(*box.value()) : Entries{{QStringLiteral("!"), box.error()}};
}

// Writes to box "orders" and keeps its entries after every write, and the
// last write acknowledged as on the disk: by its callback when deferred, at
// once when synced at the write.
struct WriteLog {
    WriteLog(LocalStore &store, bool deferred) : store(store), deferred(deferred) {}

    Box &box() const { return *store.box(QStringLiteral("orders")); }
    void write()
    {
        const int n = next++;
        const QString key = QStringLiteral("A%1").arg(n % 10);
        const QString value = QStringLiteral("v%1").arg(n);
        TypedBox<QString> orders = store.box<QString>(QStringLiteral("orders"));
        const std::size_t index = history.size();
        if (deferred) {
            {
                const LocalStore::DeferredSyncs deferring(store);
                QVERIFY(orders.put(key, value));
            }
            ++asked;
            store.whenOnDisk([this, index](bool synced) {
                ++answered;
                lastAnswer = synced;
                if (synced)
                    acked = std::max(acked, index);
            });
        } else {
            QVERIFY(orders.put(key, value));
            acked = index;
        }
        history.push_back(entriesOf(box()));
    }
    bool settled() const { return !box().isCompacting() && answered == asked; }
    // 10 entries written over 60 times: the next write makes a compaction due.
    void fill()
    {
        for (int i = 0; i < 70; ++i)
            write();
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
        QCOMPARE(box().deletedEntries(), qsizetype(60));
        QVERIFY(box().flush());
        history = {entriesOf(box())};
        acked = 0;
        boxFile = box().filePath();
        oldFile = inodeOfPath(boxFile);
    }
    // Empty when every cut opens to the entries after some write from the
    // last acknowledged one on.
    QString checkCuts(PowerCut &cut) const
    {
        int number = 0;
        for (const std::map<QString, QByteArray> &files : cut.cuts()) {
            const Entries entries = reopened(files);
            bool found = false;
            for (std::size_t k = acked; k < history.size() && !found; ++k)
                found = history[k] == entries;
            if (!found)
                return QStringLiteral("cut %1 after %2 writes, %3 acknowledged: %4 entries, A0 = %5")
                    .arg(number)
                    .arg(history.size() - 1)
                    .arg(acked)
                    .arg(entries.size())
                    .arg(entries.count(QStringLiteral("A0")) ? entries.at(QStringLiteral("A0")) : QString());
            ++number;
        }
        return {};
    }

    LocalStore &store;
    const bool deferred;
    QString boxFile;
    // The box file before the compaction.
    quint64 oldFile = 0;
    int next = 0;
    std::vector<Entries> history;
    std::size_t acked = 0;
    int asked = 0;
    int answered = 0;
    bool lastAnswer = false;
};

}   // namespace

class TstDiskSync : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deferredWriteIsSyncedBeforeItsCallback_data();
    void deferredWriteIsSyncedBeforeItsCallback();
    void asksThatComeTogetherShareOneSync();
    void failedSyncReachesItsAsks();
    void compactionLosesNoAcknowledgedWrite_data();
    void compactionLosesNoAcknowledgedWrite();
    void failedCompactionSync_data();
    void failedCompactionSync();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LocalStore> m_store;
};

void TstDiskSync::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<LocalStore>();
    m_store->init(m_dir->path());
    m_store->setBoxDurability(QStringLiteral("orders"), Durability::Full);
    QVERIFY(m_store->openBox(QStringLiteral("orders")));
    QVERIFY(m_store->openBox(QStringLiteral("notes")));
}

void TstDiskSync::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void TstDiskSync::deferredWriteIsSyncedBeforeItsCallback_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::addColumn<bool>("compacted");
    QTest::addColumn<int>("workerSyncs");
    // Synced at the write: nothing is left for the worker.
    QTest::newRow("synced at the write") << false << false << 0;
    QTest::newRow("deferred") << true << false << 1;
    // The file the box writes to after a compaction is the one synced.
    QTest::newRow("deferred, then compacted") << true << true << 1;
}

void TstDiskSync::deferredWriteIsSyncedBeforeItsCallback()
{
#ifndef Q_OS_UNIX
    QSKIP("tells files apart by their inode");
#endif
    QFETCH(bool, deferred);
    QFETCH(bool, compacted);
    QFETCH(int, workerSyncs);
    SyncProbe probe(*m_store);
    TypedBox<QString> orders = m_store->box<QString>(QStringLiteral("orders"));
    {
        std::optional<LocalStore::DeferredSyncs> deferring;
        if (deferred)
            deferring.emplace(*m_store);
        QVERIFY(orders.put(QStringLiteral("A1"), QStringLiteral("first")));
        // A box that syncs only now and then waits for no one.
        QVERIFY(m_store->box<QString>(QStringLiteral("notes")).put(QStringLiteral("n"), QStringLiteral("x")));
        if (compacted)
            QVERIFY(m_store->box(QStringLiteral("orders"))->compact());
    }
    const quint64 file = inodeOfPath(m_store->box(QStringLiteral("orders"))->filePath());
    int done = 0;
    int syncsAtCallback = -1;
    m_store->whenOnDisk([&](bool synced) {
        QVERIFY(synced);
        syncsAtCallback = probe.syncsOf(file);
        ++done;
    });
    QTRY_COMPARE_WITH_TIMEOUT(done, 1, 30000);
    QCOMPARE(syncsAtCallback, workerSyncs);
    QCOMPARE(probe.synced.size(), qsizetype(workerSyncs));
}

void TstDiskSync::asksThatComeTogetherShareOneSync()
{
#ifndef Q_OS_UNIX
    QSKIP("tells files apart by their inode");
#endif
    SyncProbe probe(*m_store);
    probe.holding = true;
    TypedBox<QString> orders = m_store->box<QString>(QStringLiteral("orders"));
    const quint64 file = inodeOfPath(m_store->box(QStringLiteral("orders"))->filePath());
    QList<int> order;
    const auto write = [&](int n) {
        const LocalStore::DeferredSyncs deferring(*m_store);
        QVERIFY(orders.put(QStringLiteral("A%1").arg(n), QStringLiteral("v")));
    };
    write(1);
    m_store->whenOnDisk([&](bool) { order.append(1); });
    // The first sync is under way and held: the next asks wait together.
    QVERIFY(probe.entered.tryAcquire(1, 30000));
    write(2);
    m_store->whenOnDisk([&](bool) { order.append(2); });
    write(3);
    m_store->whenOnDisk([&](bool) { order.append(3); });
    m_store->whenOnDisk([&](bool) { order.append(4); });   // nothing of its own: after the others
    QCoreApplication::processEvents();
    QVERIFY(order.isEmpty());
    probe.open();
    QTRY_COMPARE_WITH_TIMEOUT(order, (QList<int>{1, 2, 3, 4}), 30000);
    QCOMPARE(probe.syncsOf(file), 2);
}

void TstDiskSync::failedSyncReachesItsAsks()
{
    SyncProbe probe(*m_store);
    probe.failing = true;
    TypedBox<QString> orders = m_store->box<QString>(QStringLiteral("orders"));
    QList<bool> results;
    {
        const LocalStore::DeferredSyncs deferring(*m_store);
        QVERIFY(orders.put(QStringLiteral("A1"), QStringLiteral("v")));
    }
    m_store->whenOnDisk([&](bool synced) { results.append(synced); });
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), qsizetype(1), 30000);
    probe.failing = false;
    {
        const LocalStore::DeferredSyncs deferring(*m_store);
        QVERIFY(orders.put(QStringLiteral("A2"), QStringLiteral("v")));
    }
    m_store->whenOnDisk([&](bool synced) { results.append(synced); });
    QTRY_COMPARE_WITH_TIMEOUT(results.size(), qsizetype(2), 30000);
    QCOMPARE(results, (QList<bool>{false, true}));
    // The write itself stands: it is in the file.
    QCOMPARE(orders.get(QStringLiteral("A1")), std::optional<QString>(QStringLiteral("v")));
}

void TstDiskSync::compactionLosesNoAcknowledgedWrite_data()
{
    QTest::addColumn<bool>("deferred");
    QTest::newRow("deferred, acknowledged after the worker's sync") << true;
    QTest::newRow("synced at the write") << false;
}

// The worker's syncs are held one by one; at each, and after writes made
// meanwhile, every power cut the disk may see is opened.
void TstDiskSync::compactionLosesNoAcknowledgedWrite()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the files being synced through /proc");
#endif
    QFETCH(bool, deferred);
    PowerCut cut(m_dir->path());
    SyncProbe probe(*m_store, &cut);
    m_store->setWriterSync([&](int handle) {
        cut.synced(handle);
        return fileops::syncHandle(handle);
    });
    const auto unwatch = qScopeGuard([&] { m_store->setWriterSync(nullptr); });
    WriteLog log(*m_store, deferred);
    log.fill();
    if (QTest::currentTestFailed())
        return;
    cut.start();
    probe.holding = true;
    log.write();
    QVERIFY(log.box().isCompacting());
    for (int writes = 0;;) {
        const QDeadlineTimer deadline(30000);
        bool inSync = false;
        while (!(inSync = probe.entered.tryAcquire(1, 1)) && !log.settled()) {
            QVERIFY(!deadline.hasExpired());
            QCoreApplication::processEvents();
        }
        if (!inSync)
            break;
        QString problem = log.checkCuts(cut);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (int i = 0; i < 2 && writes < 12; ++i, ++writes) {
            log.write();
            problem = log.checkCuts(cut);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        probe.gate.release();
    }
    const QString problem = log.checkCuts(cut);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(log.acked, log.history.size() - 1);
    // Compacted, by the worker's syncs of the new file and of the folder.
    QVERIFY(inodeOfPath(log.boxFile) != log.oldFile);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("orders.hivec"))));
    QVERIFY(log.box().deletedEntries() < 60);
    QVERIFY(probe.syncsOf(inodeOfPath(log.boxFile)) >= 2);
    QVERIFY(probe.syncsOf(inodeOfPath(m_dir->path())) >= 1);
    QCOMPARE(reopened({{QStringLiteral("orders.hive"), readFile(log.boxFile)}}), log.history.back());
}

void TstDiskSync::failedCompactionSync_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("answer");
    // The old file stands, with the writes made meanwhile synced in it.
    QTest::newRow("compaction file") << QStringLiteral("compaction file") << true;
    // Renamed: what was written meanwhile is not known to be on the disk.
    QTest::newRow("new box file") << QStringLiteral("new box file") << false;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
}

void TstDiskSync::failedCompactionSync()
{
#ifndef Q_OS_LINUX
    QSKIP("tells the files synced apart through /proc");
#endif
    QFETCH(QString, failing);
    QFETCH(bool, answer);
    QStringList reports;
    m_store->setReporter([&](const QString &message) { reports.append(message); });
    const auto unwatch = qScopeGuard([&] { m_store->setReporter(nullptr); });
    SyncProbe probe(*m_store);
    WriteLog log(*m_store, true);
    log.fill();
    if (QTest::currentTestFailed())
        return;
    probe.failWhen = [&](int handle) {
        if (isFolder(handle))
            return failing == QLatin1String("folder");
        if (QFile::symLinkTarget(pathOfHandle(handle)).endsWith(QLatin1String(".hivec")))
            return failing == QLatin1String("compaction file");
        return failing == QLatin1String("new box file") && inodeOfHandle(handle) != log.oldFile;
    };
    probe.holding = true;
    log.write();
    QVERIFY(log.box().isCompacting());
    QVERIFY(probe.entered.tryAcquire(1, 30000));
    log.write();
    probe.open();
    QTRY_VERIFY_WITH_TIMEOUT(log.settled(), 30000);
    QCOMPARE(log.lastAnswer, answer);
    QCOMPARE(reports.size(), qsizetype(1));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("orders.hivec"))));
    QCOMPARE(inodeOfPath(log.boxFile) == log.oldFile, failing == QLatin1String("compaction file"));
    QCOMPARE(entriesOf(log.box()), log.history.back());
    QCOMPARE(reopened({{QStringLiteral("orders.hive"), readFile(log.boxFile)}}), log.history.back());

    // The box goes on; a compaction that failed is made again.
    probe.failWhen = nullptr;
    log.write();
    QTRY_VERIFY_WITH_TIMEOUT(log.settled(), 30000);
    QVERIFY(log.lastAnswer);
    QVERIFY(inodeOfPath(log.boxFile) != log.oldFile);
    QCOMPARE(reopened({{QStringLiteral("orders.hive"), readFile(log.boxFile)}}), log.history.back());
}

QTEST_GUILESS_MAIN(TstDiskSync)
#include "tst_disk_sync.moc"
