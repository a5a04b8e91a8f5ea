// Durable writes and reads of the same records through a box of the local
// store and through SQLite (WAL mode, one commit per write) at equal
// durability, and the time to open a box of 100,000 small records.
//
//   bench_local_store [records, default 20000]

#include "core/local_db/local_store.h"
#include "core/local_db/record_adapter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills a store with generated records, reads them back and prints the times side by side.
// benchBox and benchSqlite both take their records from orderOf and encode them with
// BenchOrderAdapter, so the storage is what differs between them, and each returns its two times
// in a Figures for printPair. main runs the pair twice in one temporary folder, so each function
// removes its own files before it returns. benchOpen works apart from them on the smaller Small
// records: it fills a box once, then times fresh opens of it.
struct BenchOrder {
    qint64 id = 0;
    QString name;
    double price = 0;
    bool paid = false;
    QStringList tags;
};

class BenchOrderAdapter final : public localdb::RecordAdapter<BenchOrder> {
public:
    BenchOrderAdapter() : RecordAdapter(2) {}
    BenchOrder read(localdb::FieldReader &in) const override
    {
        // The field numbers here must stay paired with those in write: a number changed on one
        // side alone would put a value into the wrong member.
        BenchOrder r;
        r.id = in.get(0, qint64(0));
        r.name = in.text(1);
        r.price = in.get(2, 0.0);
        r.paid = in.get(3, false);
        r.tags = in.get(4, QStringList());
        return r;
    }
    void write(localdb::FieldWriter &out, const BenchOrder &r) const override
    {
        out.put(0, r.id);
        out.put(1, r.name);
        out.put(2, r.price);
        out.put(3, r.paid);
        out.put(4, r.tags);
    }
};

// Every value follows from i, so both stores receive equal records without a shared list. For i =
// 3 the price is 0.75 and paid is false.
BenchOrder orderOf(int i)
{
    return {
        i, QStringLiteral("Table %1, two teas and a cake").arg(i), i * 0.25, i % 2 == 0, {QStringLiteral("dine-in")}};
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double writeMs = 0;
    double readMs = 0;
};

// Set-up stays outside the timers: durability is chosen and the adapter registered before the box
// is opened, and only the put and get loops are measured.
Figures benchBox(const QString &folder, int count, localdb::Durability durability)
{
    localdb::LocalStore store;
    store.init(folder);
    store.setDurability(durability);
    store.adapters().registerAdapter<BenchOrderAdapter>();
    store.openBox(QStringLiteral("bench"));
    localdb::TypedBox<BenchOrder> box = store.box<BenchOrder>(QStringLiteral("bench"));

    Figures figures;
    QElapsedTimer timer;
    timer.start();
    // Building the record with orderOf is part of the measured time, as it is in the SQLite loop,
    // so the cost falls on both sides.
    for (int i = 0; i < count; ++i) {
        if (!box.put(i, orderOf(i))) {
            std::fprintf(stderr, "box write failed\n");
            std::exit(1);
        }
    }
    figures.writeMs = msSince(timer);

    double sum = 0;
    timer.start();
    for (int i = 0; i < count; ++i)
        sum += box.get(i)->price;
    figures.readMs = msSince(timer);
    // Prices are i * 0.25 and never negative, so this prints nothing. It uses the sum, which keeps
    // the reads from being dropped as unused work.
    if (sum < 0)
        std::printf("%f", sum);
    // The next call uses the same folder and box name, and must not find these records there.
    store.deleteBoxFromDisk(QStringLiteral("bench"));
    return figures;
}

// sqlite3_step reports success as SQLITE_ROW or SQLITE_DONE and the other calls as SQLITE_OK, so
// one helper accepts all three. Anything else ends the process.
void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The same records, encoded the same way, one row each.
Figures benchSqlite(const QString &folder, int count, const char *synchronous)
{
    // No LocalStore exists on this side, so the codec gets a registry of its own holding the same
    // adapter.
    localdb::AdapterRegistry adapters;
    adapters.registerAdapter<BenchOrderAdapter>();

    const QByteArray path = (folder + QStringLiteral("/bench.sqlite")).toUtf8();
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.constData(), &db), db, "open");
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), db, "wal");
    check(sqlite3_exec(db, (QByteArray("PRAGMA synchronous=") + synchronous).constData(), nullptr, nullptr, nullptr),
          db, "sync");
    // Without IF NOT EXISTS this fails on a leftover database, which is why the files are removed
    // at the end.
    check(sqlite3_exec(db, "CREATE TABLE entries (key INTEGER PRIMARY KEY, value BLOB NOT NULL)", nullptr, nullptr,
                       nullptr),
          db, "create");
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, value) VALUES (?, ?)", -1, &insert, nullptr), db,
          "prepare");
    sqlite3_stmt *select = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &select, nullptr), db, "prepare");

    Figures figures;
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        // One buffer serves the whole loop, so it is emptied before each record is encoded.
        bytes.resize(0);
        localdb::ValueWriter writer(bytes, adapters);
        localdb::Codec<BenchOrder>::write(writer, orderOf(i));
        sqlite3_bind_int(insert, 1, i);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so bytes must stay
        // untouched until the step below has run. The next round binds again before it steps.
        sqlite3_bind_blob(insert, 2, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db, "insert");   // autocommit: one transaction per write
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    figures.writeMs = msSince(timer);

    double sum = 0;
    timer.start();
    for (int i = 0; i < count; ++i) {
        sqlite3_bind_int(select, 1, i);
        check(sqlite3_step(select), db, "select");
        // The blob pointer is valid only until the statement is stepped, reset or finalized, so
        // the record is decoded before the reset.
        localdb::ValueReader reader(static_cast<const char *>(sqlite3_column_blob(select, 0)),
                                    sqlite3_column_bytes(select, 0), adapters);
        // The argument is evaluated before the call, so the leading byte is taken off the reader
        // first and read continues after it.
        sum += localdb::Codec<BenchOrder>::read(reader, reader.readByte()).price;
        sqlite3_reset(select);
    }
    figures.readMs = msSince(timer);
    if (sum < 0)
        std::printf("%f", sum);
    // Both statements go before the connection, because sqlite3_close refuses to close while a
    // prepared statement remains.
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
    // WAL mode keeps two companion files next to the database, so all three names are removed.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(QString::fromUtf8(path + suffix));
    return figures;
}

struct Small {
    int id = 0;
    QString name;
};

class SmallAdapter final : public localdb::RecordAdapter<Small> {
public:
    SmallAdapter() : RecordAdapter(3) {}
    // Braced initialisers run left to right, so field 0 is read before field 1.
    Small read(localdb::FieldReader &in) const override { return {in.get(0, 0), in.text(1)}; }
    void write(localdb::FieldWriter &out, const Small &r) const override
    {
        out.put(0, r.id);
        out.put(1, r.name);
    }
};

// Returns the median open time in milliseconds and writes the file's size through fileBytes, which
// must not be null.
double benchOpen(const QString &folder, int count, qint64 *fileBytes)
{
    {
        // This store lives in an inner block, so it is destroyed before the timed rounds open the
        // same box.
        localdb::LocalStore store;
        store.init(folder);
        store.adapters().registerAdapter<SmallAdapter>();
        store.openBox(QStringLiteral("open_bench"));
        localdb::TypedBox<Small> box = store.box<Small>(QStringLiteral("open_bench"));
        QList<std::pair<localdb::BoxKey, Small>> batch;
        for (int i = 0; i < count; ++i) {
            batch.append({i, Small{i, QStringLiteral("item %1").arg(i)}});
            // Writes a full batch of 1000, or whatever is left at the last record: 2500 records
            // would go out as 1000, 1000 and 500.
            if (batch.size() == 1000 || i == count - 1) {
                box.putAll(batch);
                batch.clear();
            }
        }
        *fileBytes = QFileInfo(box.untyped()->filePath()).size();
    }
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        // A new store each round means that no box is already open in it. Its init and adapter
        // registration come before the timer and are not counted.
        localdb::LocalStore store;
        store.init(folder);
        store.adapters().registerAdapter<SmallAdapter>();
        QElapsedTimer timer;
        timer.start();
        const localdb::Result<localdb::Box *> box = store.openBox(QStringLiteral("open_bench"));
        times.push_back(msSince(timer));
        // The size is looked at only once the open has succeeded, and a box with too few or too
        // many records also ends the run.
        if (!box || box.value()->size() != count) {
            std::fprintf(stderr, "open failed\n");
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    // With five sorted times this is index 2, the middle one.
    return times[times.size() / 2];
}

// Milliseconds times 1000 over count gives microseconds per record: 50 ms for 20,000 records is
// 2.5. A ratio above 1 means the box was faster. count must not be zero.
void printPair(const char *title, int count, const Figures &box, const Figures &sqlite)
{
    std::printf("%s, %d records\n", title, count);
    std::printf("  write: box %8.1f ms (%6.2f us each)   sqlite %8.1f ms (%6.2f us each)   ratio sqlite/box %.2f\n",
                box.writeMs, box.writeMs * 1000 / count, sqlite.writeMs, sqlite.writeMs * 1000 / count,
                sqlite.writeMs / box.writeMs);
    std::printf("  read:  box %8.1f ms (%6.2f us each)   sqlite %8.1f ms (%6.2f us each)   ratio sqlite/box %.2f\n",
                box.readMs, box.readMs * 1000 / count, sqlite.readMs, sqlite.readMs * 1000 / count,
                sqlite.readMs / box.readMs);
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi returns 0 for text that is not a number, and max raises that to 1, which keeps the
    // divisions by count valid.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    // The folder is made under the working directory, so the disk measured is the one the program
    // is started from.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_local_store-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("folder %s\n", qPrintable(dir.path()));

    const Figures boxNormal = benchBox(dir.path(), count, localdb::Durability::Normal);
    const Figures sqliteNormal = benchSqlite(dir.path(), count, "NORMAL");
    printPair("Durability as SQLite WAL synchronous=NORMAL", count, boxNormal, sqliteNormal);

    // Caps the slower full-durability run: 20,000 becomes 1000, while 300 stays 300.
    const int fullCount = std::min(count, 1000);
    const Figures boxFull = benchBox(dir.path(), fullCount, localdb::Durability::Full);
    const Figures sqliteFull = benchSqlite(dir.path(), fullCount, "FULL");
    printPair("Durability as SQLite WAL synchronous=FULL (fdatasync per write)", fullCount, boxFull, sqliteFull);

    qint64 bytes = 0;
    const double openMs = benchOpen(dir.path(), 100000, &bytes);
    std::printf("open a box of 100000 small records (%.1f MB): %.1f ms (median of 5)\n", double(bytes) / 1e6, openMs);
    return 0;
}
