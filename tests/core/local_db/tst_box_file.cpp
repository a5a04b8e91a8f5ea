// Box files: frame bytes, recovery from cut-off and damaged files, entries
// that cannot be read, compaction, and random damage.

#include "test_records.h"

#include "core/local_db/box_frame.h"
#include "core/local_db/local_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <limits>
#include <map>
#include <set>

using namespace localdb;
using namespace testrecords;

namespace {

// A file that cannot be opened gives empty bytes, the same as an empty file. QVERIFY is no choice
// here, as it returns without a value and so fits only void functions.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, and the size comparison catches a short write. Callers use it only
// while no box has the file open, so that the damage they plant is first seen by the next open.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Takes the checksum from zlib and not from frames::crc32(), so that expected frames are not built
// with the code under test.
quint32 zlibCrc(const QByteArray &bytes)
{
    return quint32(::crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Lowest byte first, as the frames store their lengths and checksums: 0x7fffffff becomes ff ff ff
// 7f.
QByteArray littleEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// The encoded form of a value, to compare what was read with what was written.
QByteArray encoded(const Value &value, const AdapterRegistry &adapters)
{
    QByteArray bytes;
    // Records are encoded through their adapters, so the registry has to know the type of each
    // record in the value.
    ValueWriter writer(bytes, adapters);
    writer.writeValue(value);
    return bytes;
}

// A store in a temporary folder whose reports the test can see.
struct Fixture {
    // Declared before the store, so it is destroyed after it and the folder goes only once the
    // store is gone.
    QTemporaryDir dir;
    std::unique_ptr<LocalStore> store;
    // Kept across reopenStore(). A test can therefore show that a later open found nothing wrong
    // by an unchanged count, or clear the list to count afresh.
    QStringList reports;

    explicit Fixture(bool withOrders = true) { reopenStore(withOrders); }

    // Plays the part of a program restart: what the next open finds comes from the files alone.
    void reopenStore(bool withOrders = true)
    {
        // The old store goes first, with its boxes and their locks, because a box that is still
        // open in another store is refused, as lockFile() shows.
        store.reset();
        store = std::make_unique<LocalStore>();
        store->init(dir.path());
        registerAll(store->adapters());
        if (!withOrders) {
            // A store that does not know the order records (type id 5).
            store->adapters().clear();
            store->adapters().registerAdapter<SampleAdapter>();
            store->adapters().registerAdapter<LineAdapter>();
            store->adapters().registerAdapter<ShapeAdapter>();
        }
        // Set before a box is opened, since the reports that the tests count are made during the
        // open.
        store->setReporter([this](const QString &message) { reports.append(message); });
    }

    // Returns null when the open fails and leaves the reason in the test log, so tests check the
    // pointer or rely on an open that should succeed.
    Box *open(const QString &name)
    {
        Result<Box *> box = store->openBox(name);
        if (!box)
            qWarning() << box.error();
        return box ? box.value() : nullptr;
    }

    // Box files have lower-case names, whatever case the box was opened with: path("Orders") ends
    // in /orders.hive.
    QString path(const QString &name) const { return dir.path() + "/" + name.toLower() + ".hive"; }
    QStringList asideFiles(const QString &name) const
    {
        // The dot after "hive" keeps the box file itself and a .hivec compaction file out of the
        // list. QDir::Files leaves out folders, such as those made by blockAsideCopies().
        return QDir(dir.path()).entryList({name.toLower() + ".hive.*"}, QDir::Files);
    }
};

Value text(const char *t)
{
    return Value(QString::fromUtf8(t));
}

// A record whose encoding fails on demand.
constexpr int kFragileId = 11;
struct Fragile {
    QString name;
    bool failsToEncode = false;
    friend bool operator==(const Fragile &, const Fragile &) = default;
};

class FragileAdapter final : public localdb::RecordAdapter<Fragile> {
public:
    FragileAdapter() : RecordAdapter(kFragileId) {}
    // The flag is not stored and reads back as false, so a record that could be encoded equals the
    // one that was written.
    Fragile read(localdb::FieldReader &in) const override { return {in.text(0), false}; }
    void write(localdb::FieldWriter &out, const Fragile &r) const override
    {
        // Thrown in the middle of a write of several records, this has to come back as a failed
        // Status that carries the text; replaceAllKeepsTheOldRecordsOnFailure() looks for it.
        if (r.failsToEncode)
            throw WriteError(QStringLiteral("cannot encode ") + r.name);
        out.put(0, r.name);
    }
};

// The frames of integer keys 0 .. count - 1, each holding its key as an
// integer value (22 bytes each).
constexpr int kIntFrame = 4 + 5 + 9 + 4;
QByteArray integerFrames(Fixture &f, const QString &name, int count)
{
    Box *box = f.open(name);
    // Frame i starts at byte i * 22, which lets the tests aim their damage. Within a frame the
    // length is at 0, the key type at 4, the key at 5, the value type at 9, the value at 10 and
    // the checksum at 18.
    for (int i = 0; i < count; ++i)
        box->put(i, Value(qint64(i)));
    f.store->closeAll();
    return readFile(f.path(name));
}

// Blocks the copy that a box open would set aside for the next minute: the
// part file of each timestamped name is a folder, so copying onto it fails.
void blockAsideCopies(Fixture &f, const QString &name, const QString &reason)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The names carry a UTC time in whole seconds. Blocking from two seconds back to 59 ahead
    // covers the open as long as it follows within that minute.
    for (int s = -2; s < 60; ++s) {
        const QString stamp = now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY(QDir(f.dir.path()).mkpath(QStringLiteral("%1.hive.%2-%3.part").arg(name.toLower(), reason, stamp)));
    }
}

}   // namespace

// Holds no state: each test that touches files builds its own Fixture and with it its own folder,
// so the tests can run alone or in any order. A slot ending in _data supplies the rows that the
// slot of the same name fetches.
class TstBoxFile : public QObject {
    Q_OBJECT

private slots:
    void frameBytes();
    void damagedTailReopens_data();
    void damagedTailReopens();
    void damageInTheMiddleKeepsACopy();
    void goodFramesAfterDamageAreRecovered_data();
    void goodFramesAfterDamageAreRecovered();
    void noCopyNoCutBack();
    void unreadableEntryOpensTheRest();
    void unopenableFileIsMovedAside_data();
    void unopenableFileIsMovedAside();
    void leftoverCompactionFile();
    void compactionRule_data();
    void compactionRule();
    void compactionKeepsContent();
    void compactionsInARowKeepContent();
    void writesAndKeyOrder();
    void invalidIntegerKeysAreRefused_data();
    void invalidIntegerKeysAreRefused();
    void replaceAllKeepsTheOldRecordsOnFailure();
    void managedObjects();
    void lockFile();
    void randomDamageNeverInventsRecords();
};

// Pins the file format byte for byte. A length counts the whole frame, itself and the checksum
// included: for the first frame 4 + 5 + 7 + 4 = 20, which is 14 in hex. A removal is a frame of
// its own at the end of the file; the frames before it stay as they are.
void TstBoxFile::frameBytes()
{
    Fixture f;
    Box *box = f.open("Golden");
    QVERIFY(box);
    QVERIFY(box->put(1, text("ab")).ok());
    QVERIFY(box->put("k", Value(true)).ok());
    QVERIFY(box->remove("k").ok());

    // Integer key 1, the text "ab": length 20, key 00 + 32-bit key, value.
    const QByteArray first = testrecords::hex("14000000 00 01000000 04 02000000 61 62");
    // Text key "k", true: length 13, key 01 + length + UTF-8.
    const QByteArray second = testrecords::hex("0d000000 01 01 6b 03 01");
    // Deleting "k": the frame has no value.
    const QByteArray third = testrecords::hex("0b000000 01 01 6b");
    // Each checksum is taken over everything before it in its frame, the length included, so a
    // damaged length shows up as well.
    const QByteArray expected = first + littleEndian(zlibCrc(first)) + second + littleEndian(zlibCrc(second)) + third
                                + littleEndian(zlibCrc(third));
    // Read while the box is still open: a write that has returned is already in the file, without
    // waiting for a close.
    QCOMPARE(readFile(f.path("golden")).toHex(' '), expected.toHex(' '));
    QCOMPARE(frames::crc32(first.constData(), first.size()), zlibCrc(first));
    // A known CRC-32 value, so that the polynomial itself is pinned.
    QCOMPARE(frames::crc32("123456789", 9), 0xCBF43926u);
    QVERIFY(QFile::exists(f.dir.path() + "/golden.lock"));
}

// An incomplete last frame is what a killed program leaves behind, so the open drops it quietly. A
// wrong checksum or stray zeros count as damage, which is reported and has the file copied aside
// first.
void TstBoxFile::damagedTailReopens_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("reported");
    QTest::newRow("last frame cut short") << "cut" << false;
    QTest::newRow("only the length of the last frame written") << "length-only" << false;
    QTest::newRow("a checksum byte flipped") << "checksum" << true;
    QTest::newRow("zeros after the last frame") << "zeros" << true;
}

void TstBoxFile::damagedTailReopens()
{
    QFETCH(QString, damage);
    QFETCH(bool, reported);
    Fixture f;
    Box *box = f.open("Orders");
    for (int i = 0; i < 5; ++i)
        QVERIFY(box->put(i, text("x")).ok());
    // Key 4 now has two frames. Losing the second brings back the first, so the box has five
    // entries in every row and only the value of key 4 tells which frame was read.
    QVERIFY(box->put(4, Value(QStringList{"last", "write"})).ok());
    const qint64 goodSize = QFileInfo(f.path("orders")).size();
    QByteArray bytes = readFile(f.path("orders"));
    f.store->closeAll();

    if (damage == "cut") {
        bytes.chop(3);
    } else if (damage == "length-only") {
        // The length 0x40 announces a frame of 64 bytes, and nothing of it follows.
        bytes.append(testrecords::hex("40000000"));
    } else if (damage == "checksum") {
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x01);
    } else {
        bytes.append(QByteArray(64, '\0'));
    }
    writeFile(f.path("orders"), bytes);

    f.reopenStore();
    box = f.open("Orders");
    QVERIFY(box);
    QCOMPARE(box->size(), qsizetype(5));
    // The last frame is gone, every earlier entry is there: key 4 holds its
    // first value again unless the damage was after the last frame.
    const bool lastFrameLost = damage == "cut" || damage == "checksum";
    // textList() is null when the value is not a list, so null here means that key 4 has its
    // earlier text again.
    QCOMPARE(box->find(4)->textList() == nullptr, lastFrameLost);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(*box->find(i), text("x"));
    // Where bytes were only added, the file has to be back at its size before the damage, with the
    // 4 or 64 extra bytes gone.
    if (lastFrameLost)
        QVERIFY(QFileInfo(f.path("orders")).size() < goodSize);
    else
        QCOMPARE(QFileInfo(f.path("orders")).size(), goodSize);
    QCOMPARE(!f.reports.isEmpty(), reported);
    QCOMPARE(!f.asideFiles("orders").isEmpty(), reported);

    // Later writes go after the last good frame.
    QVERIFY(box->put(9, text("after")).ok());
    // Had the new frame landed behind leftover bytes, this second open would meet them; it has to
    // find all six entries instead.
    f.reopenStore();
    box = f.open("Orders");
    QCOMPARE(box->size(), qsizetype(6));
    QCOMPARE(*box->find(9), text("after"));
    QCOMPARE(*box->find(0), text("x"));
}

void TstBoxFile::damageInTheMiddleKeepsACopy()
{
    Fixture f;
    QByteArray bytes = integerFrames(f, "Middle", 6);
    bytes[2 * kIntFrame + 12] = char(bytes.at(2 * kIntFrame + 12) ^ 0x40);   // inside the third frame's value
    writeFile(f.path("middle"), bytes);

    f.reopenStore();
    Box *box = f.open("Middle");
    QVERIFY(box);
    QCOMPARE(box->keys(), (QList<BoxKey>{0, 1, 3, 4, 5}));
    QCOMPARE(f.reports.size(), 1);
    QVERIFY(f.reports.first().contains("checksum mismatch"));
    const QStringList copies = f.asideFiles("middle");
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(f.dir.path() + "/" + copies.first()), bytes);
    // Rewritten without the damage: the next start finds nothing wrong.
    QCOMPARE(QFileInfo(f.path("middle")).size(), qint64(5 * kIntFrame));
    f.reopenStore();
    QCOMPARE(f.open("Middle")->keys(), (QList<BoxKey>{0, 1, 3, 4, 5}));
    // The count still includes the report of the first open, so 1 means that this open added none.
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.asideFiles("middle").size(), 1);
}

// Frames 0 to 7 hold the keys 0 to 7, so a damaged frame costs exactly its own key and no
// neighbour.
void TstBoxFile::goodFramesAfterDamageAreRecovered_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<BoxKey>>("keys");
    QTest::newRow("a length zeroed") << "length-zero" << QList<BoxKey>{0, 1, 3, 4, 5, 6, 7};
    QTest::newRow("a length too large") << "length-huge" << QList<BoxKey>{0, 1, 3, 4, 5, 6, 7};
    QTest::newRow("a length one short") << "length-short" << QList<BoxKey>{0, 1, 3, 4, 5, 6, 7};
    QTest::newRow("an unknown key type") << "key-type" << QList<BoxKey>{0, 1, 3, 4, 5, 6, 7};
    // The only row that loses nothing: the noise sits between frames 1 and 2 and leaves both
    // whole.
    QTest::newRow("noise inserted") << "insert" << QList<BoxKey>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("bytes lost") << "remove" << QList<BoxKey>{0, 1, 3, 4, 5, 6, 7};
    QTest::newRow("two damaged stretches") << "two" << QList<BoxKey>{0, 1, 3, 4, 6, 7};
    QTest::newRow("the first frame damaged") << "first" << QList<BoxKey>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("damage in the middle, a cut-off write at the end")
        << "middle-and-cut" << QList<BoxKey>{0, 1, 3, 4, 5, 6};
}

void TstBoxFile::goodFramesAfterDamageAreRecovered()
{
    QFETCH(QString, damage);
    QFETCH(QList<BoxKey>, keys);
    Fixture f;
    QByteArray bytes = integerFrames(f, "Orders", 8);
    const auto flip = [&](qsizetype at) { bytes[at] = char(bytes.at(at) ^ 0x5a); };
    // Most rows hit frame 2, bytes 44 to 65. With a wrong length, the start of frame 3 at byte 66
    // cannot be reached by stepping over frame 2, so the open has to search for it. "length-short"
    // says 21 for 22 and so puts the checksum one byte early; "remove" takes bytes 47 to 51, which
    // are the last length byte, the key type and three bytes of the key.
    if (damage == "length-zero")
        bytes.replace(2 * kIntFrame, 4, littleEndian(0));
    else if (damage == "length-huge")
        bytes.replace(2 * kIntFrame, 4, littleEndian(0x7fffffff));
    else if (damage == "length-short")
        bytes.replace(2 * kIntFrame, 4, littleEndian(kIntFrame - 1));
    else if (damage == "key-type")
        bytes[2 * kIntFrame + 4] = char(7);
    else if (damage == "insert")
        bytes.insert(2 * kIntFrame, QByteArray(13, '\x5a'));
    else if (damage == "remove")
        bytes.remove(2 * kIntFrame + 3, 5);
    else if (damage == "two") {
        flip(2 * kIntFrame + 15);
        flip(5 * kIntFrame + 15);
    } else if (damage == "first")
        flip(10);
    else if (damage == "middle-and-cut") {
        // Two kinds of loss in one file: frame 2 fails its checksum and frame 7 lacks its last
        // three bytes, so keys 2 and 7 go.
        flip(2 * kIntFrame + 15);
        bytes.chop(3);
    }
    writeFile(f.path("orders"), bytes);

    f.reopenStore();
    Box *box = f.open("Orders");
    QVERIFY(box);
    QCOMPARE(box->keys(), keys);
    // Each value equals its key, so a frame pieced together from the wrong bytes would show here
    // even if the list of keys were right.
    for (const BoxKey &key : keys)
        QCOMPARE(*box->find(key), Value(qint64(key.integer())));
    // One report and one copy for the file, even when it has two damaged stretches.
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.asideFiles("orders").size(), 1);
    QCOMPARE(readFile(f.dir.path() + "/" + f.asideFiles("orders").first()), bytes);

    // The box takes writes and keeps all of it.
    QVERIFY(box->put(20, text("after")).ok());
    f.reopenStore();
    box = f.open("Orders");
    QCOMPARE(box->size(), keys.size() + 1);
    QCOMPARE(*box->find(20), text("after"));
    QCOMPARE(f.reports.size(), 1);
}

// The open may rewrite a damaged file only after a copy of it is kept. When the copy fails, the
// box still opens with its good entries, but the file has to stay as it is, damaged bytes
// included.
void TstBoxFile::noCopyNoCutBack()
{
    Fixture f;
    QByteArray bytes = integerFrames(f, "Past", 4);
    bytes[1 * kIntFrame + 15] = char(bytes.at(1 * kIntFrame + 15) ^ 0x5a);
    bytes[3 * kIntFrame + 15] = char(bytes.at(3 * kIntFrame + 15) ^ 0x5a);   // the last frame: nothing good after it
    writeFile(f.path("past"), bytes);
    blockAsideCopies(f, "Past", "damaged");

    f.reopenStore();
    Box *box = f.open("Past");
    QVERIFY(box);
    QCOMPARE(box->keys(), (QList<BoxKey>{0, 2}));
    QCOMPARE(f.reports.size(), 1);
    QVERIFY2(f.reports.first().contains("NOT kept"), qPrintable(f.reports.first()));
    // Not one byte of the file is gone; a write goes after all of it.
    QCOMPARE(readFile(f.path("past")), bytes);
    QVERIFY(box->put(9, text("settled")).ok());
    // The new frame goes behind the damaged last frame and not over it, so the old bytes are still
    // a prefix of the file.
    QCOMPARE(readFile(f.path("past")).left(bytes.size()), bytes);

    // Once a copy can be kept, the good frames are still all there.
    f.store->closeAll();
    // The blockers are folders, hence QDir::Dirs, and they are empty, which rmdir() requires.
    for (const QString &blocker : QDir(f.dir.path()).entryList({"past.hive.damaged-*.part"}, QDir::Dirs))
        QVERIFY(QDir(f.dir.path()).rmdir(blocker));
    f.reports.clear();
    f.reopenStore();
    box = f.open("Past");
    // Key 9 lies behind the damaged frame 3, so the open gets to it only by searching past the
    // damage.
    QCOMPARE(box->keys(), (QList<BoxKey>{0, 2, 9}));
    QCOMPARE(*box->find(9), text("settled"));
    QCOMPARE(f.asideFiles("past").size(), 1);
}

void TstBoxFile::unreadableEntryOpensTheRest()
{
    Fixture f;
    Box *box = f.open("Mixed");
    // The untyped box takes a record wrapped by hand with its type id and C++ type, while the
    // typed box below takes the Order itself. Both write to the same box.
    QVERIFY(box->put(1, Value(RecordValue(kSampleId, typeid(Sample), std::make_shared<Sample>(Sample{"s", 1, false}))))
                .ok());
    TypedBox<Order> orders = f.store->box<Order>("Mixed");
    QVERIFY(orders.put(2, Order{7, "note", 1.5, {}, {}, {}, {}, Shape::Circle, {}}).ok());
    QVERIFY(box->put(3, text("plain")).ok());
    f.open("After")->put(1, text("fine"));
    f.store->closeAll();
    const QByteArray original = readFile(f.path("mixed"));

    // A store without the adapter of type id 5: the order cannot be read.
    f.reopenStore(false);
    box = f.open("Mixed");
    QVERIFY(box);
    // Only the entry whose type is unknown is missing; the one written after it is read as usual.
    QCOMPARE(box->keys(), (QList<BoxKey>{1, 3}));
    QCOMPARE(f.store->box<Sample>("Mixed").get(1)->name, QStringLiteral("s"));
    QCOMPARE(f.reports.size(), 1);
    QVERIFY2(f.reports.first().contains("key 2") && f.reports.first().contains("type id 5"),
             qPrintable(f.reports.first()));
    QStringList copies = f.asideFiles("mixed");
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readFile(f.dir.path() + "/" + copies.first()), original);
    // The boxes after it open normally.
    Box *after = f.open("After");
    QVERIFY(after);
    QCOMPARE(*after->find(1), text("fine"));

    // Opening again reports again but keeps no second copy of the same entry.
    f.reopenStore(false);
    QVERIFY(f.open("Mixed"));
    // The reports grow with each open, but the copies do not, so a program that lacks an adapter
    // does not fill the folder start by start.
    QCOMPARE(f.asideFiles("mixed").size(), 1);
    // Once the right adapter is back, the entry reads again.
    f.reopenStore(true);
    // The new store has not opened the box yet, and until then a typed view reads as empty,
    // whatever the file holds.
    QCOMPARE(f.store->box<Order>("Mixed").size(), qsizetype(0));
    QVERIFY(f.open("Mixed"));
    // This works only because the two opens without the adapter did not drop the order's frame.
    QCOMPARE(f.store->box<Order>("Mixed").get(2)->note, QString("note"));
}

// In both rows nothing can be read from the file, so it is moved away whole and a new empty box
// takes its place. A damaged first frame with good frames behind it is a case for
// goodFramesAfterDamageAreRecovered().
void TstBoxFile::unopenableFileIsMovedAside_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("first frame damaged") << "first-frame";
    QTest::newRow("a folder where the file should be") << "folder";
}

void TstBoxFile::unopenableFileIsMovedAside()
{
    QFETCH(QString, kind);
    Fixture f;
    QByteArray original;
    if (kind == "first-frame") {
        Box *box = f.open("Broken");
        QVERIFY(box->put(1, text("lost?")).ok());
        f.store->closeAll();
        original = readFile(f.path("broken"));
        // The second to last byte belongs to the checksum of the only frame.
        original[original.size() - 2] = char(original.at(original.size() - 2) ^ 0xff);
        writeFile(f.path("broken"), original);
    } else {
        QVERIFY(QDir(f.dir.path()).mkdir("broken.hive"));
    }
    f.reopenStore();
    Box *box = f.open("Broken");
    QVERIFY(box);
    QVERIFY(box->isEmpty());
    QCOMPARE(f.reports.size(), 1);
    QVERIFY(f.reports.first().contains("opened empty"));
    // Folders are listed too, since in the second row it is a folder that was moved; asideFiles()
    // would miss it.
    const QStringList aside = QDir(f.dir.path()).entryList({"broken.hive.unopenable-*"}, QDir::Files | QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    if (kind == "first-frame")
        QCOMPARE(readFile(f.dir.path() + "/" + aside.first()), original);
    // The new box takes writes and keeps them.
    QVERIFY(box->put(2, text("new")).ok());
    f.reopenStore();
    QCOMPARE(*f.open("Broken")->find(2), text("new"));
}

// A compaction writes a .hivec file and renames it to the box file at the end, so the files
// present tell how far it got. While the box file exists, it is the one that counts.
void TstBoxFile::leftoverCompactionFile()
{
    Fixture f;
    QVERIFY(f.open("Kept")->put(1, text("box file")).ok());
    QVERIFY(f.open("Restored")->put(1, text("compacted")).ok());
    f.store->closeAll();
    // An unfinished compaction beside its box file is dropped ...
    writeFile(f.dir.path() + "/kept.hivec", "half");
    // ... a finished one whose rename was cut off becomes the box file.
    QVERIFY(QFile::rename(f.path("restored"), f.dir.path() + "/restored.hivec"));
    f.reopenStore();
    QCOMPARE(*f.open("Kept")->find(1), text("box file"));
    QVERIFY(!QFile::exists(f.dir.path() + "/kept.hivec"));
    QCOMPARE(*f.open("Restored")->find(1), text("compacted"));
    // Neither leftover is damage, so neither is worth a report.
    QVERIFY(f.reports.isEmpty());
}

// Two conditions have to hold together: more than 60 deleted entries, and more than 15 % of the
// live ones. 15 % of 407 is 61.05, which 61 does not exceed; 15 % of 406 is 60.9, which it does.
// The share is of the live entries and not of all: 151 beside 1000 is due, though it is only 13 %
// of 1151.
void TstBoxFile::compactionRule_data()
{
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("due");
    QTest::newRow("60 deleted of few live") << 10 << 60 << false;
    QTest::newRow("61 deleted of few live") << 10 << 61 << true;
    QTest::newRow("15 % exactly") << 1000 << 150 << false;
    QTest::newRow("just over 15 %") << 1000 << 151 << true;
    QTest::newRow("61 of 407 is under 15 %") << 407 << 61 << false;
    QTest::newRow("61 of 406 is over 15 %") << 406 << 61 << true;
    // With no live entries the count alone decides.
    QTest::newRow("61 deleted, none live") << 0 << 61 << true;
    QTest::newRow("nothing deleted") << 0 << 0 << false;
}

void TstBoxFile::compactionRule()
{
    QFETCH(int, live);
    QFETCH(int, deleted);
    QFETCH(bool, due);
    QCOMPARE(compactionDue(live, deleted), due);
}

// A compaction copies each live entry's last frame from the file; the
// frames written while one runs move with the file, so the next one copies
// them from their new place.
void TstBoxFile::compactionsInARowKeepContent()
{
    Fixture f;
    Box *box = f.open("Rows");
    // Maps each key's text to its encoded value. An integer key and a text key with the same
    // digits would fall together, so the text keys in this test all start with "name".
    const auto snapshot = [&](Box *b) {
        std::map<QString, QByteArray> result;
        for (const auto &[key, value] : b->entries())
            result[key.toString()] = encoded(value, f.store->adapters());
        return result;
    };
    for (int i = 0; i < 200; ++i)
        QVERIFY(box->put(i, text("first")).ok());
    for (int round = 0; round < 4; ++round) {
        const QString tag = QStringLiteral("round %1").arg(round);
        // Overwritten, text keys too, until one is due.
        for (int i = 0; !box->isCompacting(); ++i) {
            // Ends the test if no compaction ever starts. In the first round the names are still
            // new and only the integer writes replace something, so the 61st replaced entry comes
            // at i = 91, with 200 + 31 live entries.
            QVERIFY(i < 400);
            const QString value = tag + QStringLiteral(" put %1").arg(i);
            if (i % 3 == 0)
                QVERIFY(box->put(QStringLiteral("name %1").arg(i % 40), Value(value)).ok());
            else
                QVERIFY(box->put((i * 7 + round) % 200, Value(value)).ok());
        }
        // Written while it runs: into the old file, then after the snapshot
        // in the new one.
        QVERIFY(box->putAll({{BoxKey(quint32(5 + round)), Value(tag + QStringLiteral(" during"))},
                             {BoxKey(QStringLiteral("name 1")), Value(tag + QStringLiteral(" during"))}})
                    .ok());
        QVERIFY(box->remove(BoxKey(quint32(150 + round))).ok());
        QVERIFY(box->put(300 + round, text("new during")).ok());
        // Waits with the event loop running, which a compaction needs to finish. Each round starts
        // only when the one before is done.
        QTRY_VERIFY_WITH_TIMEOUT(!box->isCompacting(), 30000);
    }
    const std::map<QString, QByteArray> content = snapshot(box);
    // Key 8 is 5 + 3, written during the last compaction: the later value has to win over the one
    // that was copied.
    QCOMPARE(content.at(QStringLiteral("8")), encoded(Value(QStringLiteral("round 3 during")), f.store->adapters()));
    // Key 153 is 150 + 3, removed during the last compaction. It would be back if the copied frame
    // outlived the removal.
    QVERIFY(content.count(QStringLiteral("153")) == 0);
    f.reopenStore();
    QCOMPARE(snapshot(f.open("Rows")), content);
    QVERIFY(f.reports.isEmpty());
}

void TstBoxFile::compactionKeepsContent()
{
    Fixture f;
    Box *box = f.open("Compact");
    for (int i = 0; i < 400; ++i)
        QVERIFY(box->put(i, Value(qint64(i))).ok());
    QVERIFY(box->put("name", text("text key")).ok());
    // 60 removals: not yet due (60 is not more than 60).
    for (int i = 0; i < 60; ++i)
        QVERIFY(box->remove(i).ok());
    QCOMPARE(box->deletedEntries(), qsizetype(60));
    // Taken before the write that starts the compaction, so the later comparison shows that space
    // was won.
    const qint64 before = QFileInfo(f.path("compact")).size();

    std::map<QString, QByteArray> content;
    const auto snapshot = [&](Box *b) {
        std::map<QString, QByteArray> result;
        for (const auto &[key, value] : b->entries())
            result[key.toString()] = encoded(value, f.store->adapters());
        return result;
    };
    QVERIFY(box->put(399, text("overwritten")).ok());   // the 61st: 61 of 341 live is over 15 %
    // Taken while the compaction runs, so it already includes the overwritten key 399 and has to
    // match once the files are switched.
    content = snapshot(box);
    // Its syncs come back through the event loop.
    QVERIFY(box->isCompacting());
    QTRY_VERIFY_WITH_TIMEOUT(!box->isCompacting(), 30000);
    // Only live entries are carried over, so the count starts again from zero.
    QCOMPARE(box->deletedEntries(), qsizetype(0));
    QVERIFY(QFileInfo(f.path("compact")).size() < before);
    QVERIFY(!QFile::exists(f.dir.path() + "/compact.hivec"));
    QCOMPARE(snapshot(box), content);

    // Writes after compaction land in the new file; reopening gives the same.
    QVERIFY(box->put(1000, text("later")).ok());
    content = snapshot(box);
    f.reopenStore();
    QCOMPARE(snapshot(f.open("Compact")), content);
    QVERIFY(f.reports.isEmpty());
}

void TstBoxFile::writesAndKeyOrder()
{
    Fixture f;
    Box *box = f.open("Keys");
    QVERIFY(box->put("b", text("B")).ok());
    QVERIFY(box->put(7, text("seven")).ok());
    QVERIFY(box->put("a", text("A")).ok());
    QVERIFY(box->putAll({{2, text("two")}, {3, text("three")}}).ok());
    // add() takes the highest integer key plus one, here 7 + 1; text keys play no part.
    QCOMPARE(box->add(text("eight")).value(), 8u);
    QVERIFY(!box->put(-1, text("x")).ok());
    // The frame gives the length of a text key one byte, which cannot hold 300.
    QVERIFY(!box->put(QString(300, 'k'), text("x")).ok());
    const qint64 size = QFileInfo(f.path("keys")).size();
    QVERIFY(box->remove(99).ok());   // absent: nothing is written
    QCOMPARE(QFileInfo(f.path("keys")).size(), size);
    QVERIFY(box->removeAll({3, "b"}).ok());

    f.reopenStore();
    box = f.open("KEYS");
    // The name keeps the case of this open, while the file is the one that was written as "Keys".
    QCOMPARE(box->name(), QStringLiteral("KEYS"));
    // Integer keys come first in rising order, then the text keys, whatever the order of writing.
    QCOMPARE(box->keys(), (QList<BoxKey>{2, 7, 8, "a"}));
    QCOMPARE(box->add(text("nine")).value(), 9u);
    QVERIFY(f.store->isBoxOpen("keys"));

    TypedBox<QString> texts = f.store->box<QString>("Keys");
    QCOMPARE(texts.values(), (QList<QString>{"two", "seven", "eight", "nine", "A"}));
    QVERIFY(texts.clear().ok());
    // Clearing empties the file itself and adds no removal frames.
    QCOMPARE(QFileInfo(f.path("keys")).size(), 0);
    f.reopenStore();
    QVERIFY(f.open("Keys")->isEmpty());

    TypedBox<QString> replaced = f.store->box<QString>("Keys");
    QVERIFY(replaced.put("k", "old").ok());
    QVERIFY(replaced.replaceAll({"one", "two"}).ok());
    QCOMPARE(replaced.values(), (QList<QString>{"one", "two"}));

    // A box that is not open reads empty and refuses writes.
    TypedBox<QString> closed = f.store->box<QString>("NeverOpened");
    QVERIFY(!closed.isOpen());
    QVERIFY(!closed.get(1));
    QVERIFY(!closed.put(1, "x").ok());
    QVERIFY(!closed.replaceAll({"x"}).ok());
    QVERIFY(!f.store->openBox("../escape").ok());
}

// Frames store integer keys in 32 bits, so 0 to 4294967295 is the valid range. Cut to 32 bits,
// 2^32 would turn into key 0 and 2^32 + 1 into key 1.
void TstBoxFile::invalidIntegerKeysAreRefused_data()
{
    QTest::addColumn<qint64>("key");
    QTest::newRow("-1") << qint64(-1);
    QTest::newRow("the smallest 64-bit integer") << std::numeric_limits<qint64>::min();
    QTest::newRow("2^32") << qint64(0x100000000);
    QTest::newRow("2^32 + 1") << qint64(0x100000001);
}

void TstBoxFile::invalidIntegerKeysAreRefused()
{
    QFETCH(qint64, key);
    Fixture f;
    Box *box = f.open("Keys");
    // Key 0 is there so that a key wrongly cut down to 0 would hit a real entry.
    QVERIFY(box->put(0, text("zero")).ok());
    const QByteArray before = readFile(f.path("keys"));

    QVERIFY(!BoxKey(key).isValid());
    QVERIFY(!(BoxKey(key) == BoxKey(0)));
    QVERIFY(!box->containsKey(key));
    QVERIFY(!box->find(key));
    QCOMPARE(box->get(key, text("none")), text("none"));
    QVERIFY(!f.store->box<QString>("Keys").get(key));
    QVERIFY(!box->put(key, text("x")).ok());
    // Removing an absent key succeeds, so an invalid key has to be told apart from one by an error
    // that names the range.
    const Status removed = box->remove(key);
    QVERIFY(!removed.ok());
    QVERIFY2(removed.error().contains("4294967295"), qPrintable(removed.error()));
    // One invalid key refuses the whole call: key 0 is still there below.
    QVERIFY(!box->removeAll({0, key}).ok());
    QVERIFY(!f.store->box<QString>("Keys").remove(key).ok());
    QCOMPARE(box->keys(), QList<BoxKey>{0});
    QCOMPARE(readFile(f.path("keys")), before);
}

void TstBoxFile::replaceAllKeepsTheOldRecordsOnFailure()
{
    Fixture f;
    // registerAll() does not know this type, so it is added by hand, and again after each
    // reopenStore(), which makes a new registry.
    f.store->adapters().registerAdapter<FragileAdapter>();
    QVERIFY(f.open("Menu"));
    TypedBox<Fragile> box = f.store->box<Fragile>("Menu");
    QVERIFY(box.replaceAll({{"old-1", false}, {"old-2", false}}).ok());
    const QByteArray before = readFile(f.path("menu"));

    // The first record could be encoded and the second cannot. Nothing may reach the box or the
    // file until all of them are encoded.
    const Status failed = box.replaceAll({{"new-1", false}, {"new-2", true}});
    QVERIFY(!failed.ok());
    QVERIFY2(failed.error().contains("cannot encode new-2"), qPrintable(failed.error()));
    QCOMPARE(box.values(), (QList<Fragile>{{"old-1", false}, {"old-2", false}}));
    QCOMPARE(readFile(f.path("menu")), before);

    // A replacement cut off part way leaves the old records or the new ones,
    // never an empty box: each cut of the replacing write reopens with one
    // of the two whole sets, or the new records beside the old.
    QVERIFY(box.replaceAll({{"new-1", false}, {"new-2", false}}).ok());
    QCOMPARE(box.values(), (QList<Fragile>{{"new-1", false}, {"new-2", false}}));
    const QByteArray after = readFile(f.path("menu"));
    f.store->closeAll();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Puts the message handler back on every way out, including the early return of a failed
    // check.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // Relies on the replacement being added behind the old frames. The first cut leaves just the
    // old file, the last one all of the new, and those between stop at each byte of the replacing
    // write.
    for (qsizetype cut = before.size(); cut <= after.size(); ++cut) {
        writeFile(f.path("menu"), after.left(cut));
        f.reopenStore();
        f.store->adapters().registerAdapter<FragileAdapter>();
        QVERIFY(f.open("Menu"));
        QStringList names;
        for (const Fragile &record : f.store->box<Fragile>("Menu").values())
            names.append(record.name);
        QVERIFY2((names.contains("old-1") && names.contains("old-2"))
                     || (names.contains("new-1") && names.contains("new-2")),
                 qPrintable(QString("cut at %1: %2").arg(cut).arg(names.join(","))));
        f.store->closeAll();
    }
}

void TstBoxFile::managedObjects()
{
    Fixture f;
    QVERIFY(f.open("Tables"));
    TypedBox<Table> tables = f.store->box<Table>("Tables");
    Table table;
    table.label = "T1";
    table.seats = 4;
    QVERIFY(!table.isInBox());
    QVERIFY(tables.put("t1", table).ok());

    std::optional<Table> read = tables.get("t1");
    QVERIFY(read && read->isInBox());
    QCOMPARE(read->boxKey()->text(), QStringLiteral("t1"));
    QVERIFY(*read == table);
    // Changes only this copy; the box sees the new number once save() has written it back under
    // the key that the copy remembers.
    read->seats = 6;
    QVERIFY(read->save().ok());
    QCOMPARE(tables.get("t1")->seats, 6);
    QVERIFY(read->deleteFromBox().ok());
    QVERIFY(!tables.containsKey("t1"));
}

void TstBoxFile::lockFile()
{
    Fixture f;
    QVERIFY(f.open("Locked"));
    QCOMPARE(readFile(f.dir.path() + "/locked.lock"), QByteArray("{\"isolated\":false}"));
    // Stands for a second program on the same folder, though it runs in this process, so the lock
    // has to hold between two stores of one process too.
    LocalStore other;
    other.init(f.dir.path());
    const Result<Box *> second = other.openBox("locked");
    QVERIFY(!second.ok());
    QVERIFY(second.error().contains("locked by another"));
    f.store->closeAll();
    QVERIFY(!QFile::exists(f.dir.path() + "/locked.lock"));
    QVERIFY(other.openBox("locked").ok());
}

void TstBoxFile::randomDamageNeverInventsRecords()
{
    // A box with a history: overwrites, removals, records, lists, texts.
    Fixture f;
    Box *box = f.open("Fuzz");
    // Holds every value ever put under a key and not just the last. When damage takes a later
    // frame, an older value, or one that was since removed, may rightly come back.
    std::map<QString, std::set<QByteArray>> written;
    QRandomGenerator random(7);
    for (int i = 0; i < 120; ++i) {
        const BoxKey key = i % 3 == 0 ? BoxKey(QString("k%1").arg(i % 17)) : BoxKey(i % 23);
        Value value;
        switch (i % 4) {
        case 0:
            value = text("plain");
            break;
        case 1:
            value = Value(
                RecordValue(kSampleId, typeid(Sample), std::make_shared<Sample>(Sample{QString::number(i), i, true})));
            break;
        case 2:
            value = Value(QStringList{QString::number(i), "x"});
            break;
        default:
            value = Value(
                RecordValue(kOrderId, typeid(Order),
                            std::make_shared<Order>(Order{
                                i, QString("n%1").arg(i), i * 0.5, {{"a", 1.0}}, {}, {}, {}, Shape::Hexagon, {}})));
        }
        if (i % 11 == 10) {
            QVERIFY(box->remove(key).ok());
        } else {
            written[key.toString()].insert(encoded(value, f.store->adapters()));
            QVERIFY(box->put(key, value).ok());
        }
    }
    f.store->closeAll();
    const QByteArray original = readFile(f.path("fuzz"));
    // Hundreds of damaged boxes: keep their warnings out of the log.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    for (int seed = 0; seed < 300; ++seed) {
        // The seed alone decides the damage, so a failure can be repeated from the number in its
        // message.
        QRandomGenerator rng{quint32(seed)};
        QByteArray bytes = original;
        switch (seed % 5) {
        case 0:   // flip bits
            for (int n = rng.bounded(1, 5); n > 0; --n)
                bytes[rng.bounded(int(bytes.size()))] =
                    char(bytes.at(rng.bounded(int(bytes.size()))) ^ (1 << rng.bounded(8)));
            break;
        case 1:   // cut anywhere
            bytes.truncate(rng.bounded(int(bytes.size())));
            break;
        case 2:   // overwrite a run with noise
            for (int pos = rng.bounded(int(bytes.size())), n = rng.bounded(1, 40); n > 0 && pos < bytes.size();
                 --n, ++pos)
                bytes[pos] = char(rng.bounded(256));
            break;
        case 3:   // insert noise
            bytes.insert(rng.bounded(int(bytes.size())), QByteArray(rng.bounded(1, 30), char(rng.bounded(256))));
            break;
        default: {   // swap two bytes
            const int a = rng.bounded(int(bytes.size()));
            const int b = rng.bounded(int(bytes.size()));
            std::swap(bytes[a], bytes[b]);
            break;
        }
        }
        Fixture g;
        writeFile(g.path("fuzz"), bytes);
        g.reopenStore();
        Box *reopened = g.open("Fuzz");
        // No damage may keep the box from opening, not even a file cut to nothing.
        QVERIFY2(reopened, qPrintable(QString("seed %1").arg(seed)));
        for (const auto &[key, value] : reopened->entries()) {
            const auto it = written.find(key.toString());
            QVERIFY2(it != written.end(),
                     qPrintable(QString("seed %1: invented key %2").arg(seed).arg(key.toString())));
            QVERIFY2(it->second.count(encoded(value, g.store->adapters())) == 1,
                     qPrintable(QString("seed %1: a value never written under %2").arg(seed).arg(key.toString())));
        }
    }

    // Frames whose checksum matches damaged values: nothing crashes, and
    // every entry either reads or is reported.
    for (int seed = 0; seed < 300; ++seed) {
        QRandomGenerator rng{quint32(1000 + seed)};
        QByteArray bytes = original;
        qsizetype pos = 0;
        // Steps from frame to frame by their lengths. The changes below leave the lengths alone,
        // so the walk stays in step.
        while (pos + 4 <= bytes.size()) {
            const quint32 length = quint32(quint8(bytes[pos])) | quint32(quint8(bytes[pos + 1])) << 8
                                   | quint32(quint8(bytes[pos + 2])) << 16 | quint32(quint8(bytes[pos + 3])) << 24;
            // Changes about one frame in four. Removals of integer keys take only 4 + 5 + 4 = 13
            // bytes and are passed over.
            if (rng.bounded(4) == 0 && length > 14) {
                // Picks a byte from offset 9 up to the last one before the checksum: with length
                // 22 that is 9 to 17, which is the whole value of a frame with an integer key.
                const qsizetype at = pos + 9 + rng.bounded(int(length - 13));
                bytes[at] = char(rng.bounded(256));
                // Computed afresh over the changed bytes, so the damage passes the checksum and
                // reaches the code that decodes values.
                const quint32 crc = zlibCrc(bytes.mid(pos, length - 4));
                bytes.replace(pos + length - 4, 4, littleEndian(crc));
            }
            pos += length;
        }
        Fixture g;
        writeFile(g.path("fuzz"), bytes);
        g.reopenStore();
        // The values may now differ from all that was written, so only the open itself is checked.
        QVERIFY(g.open("Fuzz"));
    }
}

QTEST_GUILESS_MAIN(TstBoxFile)
#include "tst_box_file.moc"
