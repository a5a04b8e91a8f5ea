// Syncs made off the writing thread: a deferred write of a box that syncs
// every write reaches the disk before its callback runs, the callbacks keep
// the order they were asked in, asks that come together share one sync of a
// file, and a failed sync reaches the asks it concerns.

#include "core/local_db/file_ops.h"
#include "core/local_db/local_store.h"

#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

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

// Records the files the worker syncs; can hold the syncs until opened and
// fail them.
struct SyncProbe {
    explicit SyncProbe(LocalStore &store)
    {
        store.setDiskSync([this](int handle) {
            {
                const QMutexLocker lock(&mutex);
                synced.append(inodeOfHandle(handle));
            }
            entered.release();
            if (holding)
                gate.acquire();
            return !failing && fileops::syncHandle(handle);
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
    QSemaphore gate;
    QSemaphore entered;
    QMutex mutex;
    QList<quint64> synced;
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

QTEST_GUILESS_MAIN(TstDiskSync)
#include "tst_disk_sync.moc"
