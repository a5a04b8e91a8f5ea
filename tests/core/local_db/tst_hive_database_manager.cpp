// Preparing the store at start: the folder, the boxes, the retired box, and
// a start that goes on when a box or a registration fails.

#include "test_records.h"

#include "core/local_db/hive_database_manager.h"
#include "core/local_db/local_store.h"
#include "core/local_db/record_type_ids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace localdb;

namespace {

// One call of the error reporter, kept by the lambda in init() so that a test can check how many
// there were, in what order and with what text.
struct Report {
    QString message;
    QString tag;
};

// Replaces whatever the file held. The folder must exist already, since QFile creates none, so
// retiredBoxIsDeleted() calls mkpath() first.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}   // namespace

// The documents folder, the shop id source and the error reporter are set through static calls, so
// they outlast a single test. init() sets them anew and gives each test an empty folder and a
// fresh store; cleanup() takes the reporter and the folder back.
class TstHiveDatabaseManager : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunOpensEveryBoxEmpty();
    void retiredBoxIsDeleted();
    void badBoxesDoNotStopTheOthers();
    void refusedRegistrationIsReportedAndBoxesOpen();
    void folderThatCannotBeMade();
    void orderBoxesSyncEveryWrite();

private:
    QString store() const { return m_documents->path() + "/TablorixPOS"; }

    // Declared before m_local, so that on destruction the store goes before the folder it works
    // in.
    std::unique_ptr<QTemporaryDir> m_documents;
    std::unique_ptr<LocalStore> m_local;
    QList<Report> m_reports;
};

void TstHiveDatabaseManager::init()
{
    m_documents = std::make_unique<QTemporaryDir>();
    m_local = std::make_unique<LocalStore>();
    m_reports.clear();
    HiveDatabaseManager::setDocumentsFolderOverride(m_documents->path());
    // The id ends up in the tag of each report, which the tests below expect as
    // "HiveDatabaseManager 42".
    HiveDatabaseManager::setShopIdSource([] { return QStringLiteral("42"); });
    HiveDatabaseManager::setErrorReporter([this](const QString &message, const QString &tag) {
        m_reports.append({message, tag});
    });
}

void TstHiveDatabaseManager::cleanup()
{
    // The store goes first, because the next init() replaces m_documents and so deletes the folder
    // the store worked in.
    m_local.reset();
    HiveDatabaseManager::setErrorReporter({});
    HiveDatabaseManager::setDocumentsFolderOverride({});
}

void TstHiveDatabaseManager::firstRunOpensEveryBoxEmpty()
{
    QVERIFY(!QDir(store()).exists());
    HiveDatabaseManager::initialize(*m_local, testrecords::registerAll);
    QVERIFY(QDir(store()).exists());
    QCOMPARE(HiveDatabaseManager::startBoxes().size(), std::size_t(34));
    QCOMPARE(QString(HiveDatabaseManager::startBoxes().front().name), QStringLiteral("offlineHiveDatabase"));
    QCOMPARE(QString(HiveDatabaseManager::startBoxes().back().name), QStringLiteral("user_permissions"));
    for (const auto &box : HiveDatabaseManager::startBoxes()) {
        // Box names keep their case while file names are lower case: offlineHiveDatabase lies in
        // offlinehivedatabase.hive.
        const QString lower = QString::fromLatin1(box.name).toLower();
        QVERIFY2(m_local->isBoxOpen(box.name), box.name);
        QVERIFY2(QFile::exists(store() + "/" + lower + ".hive"), box.name);
        QVERIFY2(QFile::exists(store() + "/" + lower + ".lock"), box.name);
        QVERIFY(m_local->box(box.name)->isEmpty());
    }
    // The loop cannot notice a box file beyond the listed ones; this count does.
    QCOMPARE(QDir(store()).entryList({"*.hive"}).size(), 34);
    // The terminal sync opens its two boxes itself.
    QVERIFY(!m_local->isBoxOpen("PersistentPeer"));
    QVERIFY(m_reports.isEmpty());
    QCOMPARE(m_local->adapters().count(), 6);
}

void TstHiveDatabaseManager::retiredBoxIsDeleted()
{
    QVERIFY(QDir().mkpath(store()));
    for (const char *extension : {".hive", ".hivec", ".lock"})
        writeFile(store() + "/permissionmodel" + extension, "old");
    // A box file of another name shows that the deletion goes by name and does not sweep the
    // folder.
    writeFile(store() + "/other.hive", "");
    HiveDatabaseManager::initialize(*m_local);
    for (const char *extension : {".hive", ".hivec", ".lock"})
        QVERIFY(!QFile::exists(store() + "/permissionmodel" + extension));
    QVERIFY(QFile::exists(store() + "/other.hive"));
    QVERIFY(m_reports.isEmpty());
}

void TstHiveDatabaseManager::badBoxesDoNotStopTheOthers()
{
    // Box 2 cannot be opened at all; box 3 holds an entry of a record type
    // without an adapter beside one that reads.
    {
        // The inner block destroys this store before initialize() opens the same files through
        // m_local.
        LocalStore writer;
        QVERIFY(QDir().mkpath(store()));
        writer.init(store());
        testrecords::registerAll(writer.adapters());
        Box *tables = writer.openBox("offlineTableListDatabase").value();
        QVERIFY(
            tables
                ->put(1, Value(RecordValue(testrecords::kSampleId, typeid(testrecords::Sample),
                                           std::make_shared<testrecords::Sample>(testrecords::Sample{"t", 1, true}))))
                .ok());
        QVERIFY(tables->put(2, Value(QStringLiteral("readable"))).ok());
    }
    // A folder under the box file's name makes the open fail whatever rights the test runs with.
    QVERIFY(QDir(store()).mkdir("offlinestaffdatabase.hive"));

    // This start knows no adapter of type id 2.
    HiveDatabaseManager::initialize(*m_local);
    for (const auto &box : HiveDatabaseManager::startBoxes())
        QVERIFY2(m_local->isBoxOpen(box.name), box.name);
    // The box that failed is open all the same, but empty, so code that asks for it later still
    // finds a box.
    QVERIFY(m_local->box("OfflineStaffDatabase")->isEmpty());
    const Box *tables = m_local->box("offlineTableListDatabase");
    // Key 1 holds the record nobody can decode and is dropped; key 2 in the same file survives.
    QCOMPARE(tables->keys(), QList<BoxKey>{2});

    // One report for each damaged box, in the order the boxes are opened, so the staff box comes
    // before the table list.
    QCOMPARE(m_reports.size(), 2);
    for (const Report &report : m_reports) {
        QCOMPARE(report.tag, QStringLiteral("HiveDatabaseManager 42"));
        QVERIFY(report.message.startsWith("Error opening Hive: "));
        QVERIFY(report.message.contains(":::"));
    }
    QVERIFY(m_reports[0].message.contains("OfflineStaffDatabase") && m_reports[0].message.contains("opened empty"));
    QVERIFY(m_reports[1].message.contains("key 1"));
    // The old data is kept under a new name in both cases. What stood in the staff box's place was
    // a folder, hence the Dirs filter; the table list leaves an ordinary file.
    QCOMPARE(QDir(store()).entryList({"offlinestaffdatabase.hive.unopenable-*"}, QDir::Dirs).size(), 1);
    QCOMPARE(QDir(store()).entryList({"offlinetablelistdatabase.hive.unreadable-*"}, QDir::Files).size(), 1);
    // The counter can take orders.
    QVERIFY(m_local->box<QString>("ActiveOrdersDatabase").isOpen());
}

void TstHiveDatabaseManager::refusedRegistrationIsReportedAndBoxesOpen()
{
    HiveDatabaseManager::initialize(*m_local, [](AdapterRegistry &adapters) {
        // The second call repeats type id 2 and is refused. The Line adapter after it must still
        // be registered, so one refusal does not end the registration.
        adapters.registerAdapter<testrecords::SampleAdapter>();
        adapters.registerAdapter<testrecords::SampleAdapter>();
        adapters.registerAdapter<testrecords::LineAdapter>();
    });
    QCOMPARE(m_reports.size(), 1);
    QVERIFY(m_reports[0].message.startsWith("Error initializing Hive: type id 2 already has an adapter"));
    QCOMPARE(m_reports[0].tag, QStringLiteral("HiveDatabaseManager 42"));
    QVERIFY(m_local->adapters().isRegistered(testrecords::kLineId));
    for (const auto &box : HiveDatabaseManager::startBoxes())
        QVERIFY(m_local->isBoxOpen(box.name));
}

void TstHiveDatabaseManager::folderThatCannotBeMade()
{
    // A plain file stands where the documents folder should be, so no folder can be created below
    // it.
    writeFile(m_documents->path() + "/file", "not a folder");
    HiveDatabaseManager::setDocumentsFolderOverride(m_documents->path() + "/file");
    HiveDatabaseManager::initialize(*m_local);
    QCOMPARE(m_reports.size(), 1);
    QVERIFY(m_reports[0].message.startsWith("Error initializing Hive: cannot create the folder"));
    QVERIFY(!m_local->isBoxOpen("ActiveOrdersDatabase"));
    // Without a folder the box stays closed, and a write to it comes back as a failed status
    // instead of ending the program.
    QVERIFY(!m_local->box<QString>("ActiveOrdersDatabase").put(1, "x").ok());
}

void TstHiveDatabaseManager::orderBoxesSyncEveryWrite()
{
    HiveDatabaseManager::initialize(*m_local);
    const LocalStore &store = *m_local;
    QCOMPARE(store.durability(), Durability::Normal);
    // The boxes of the active, held and settled orders, by their records' box names.
    QStringList orderBoxes;
    // The names come from the record type table, so the test follows the table if a box is renamed
    // there.
    for (const int type : {TypeIds::ActiveOrderModel, TypeIds::HoldOrderModel, TypeIds::PastOrderModel})
        orderBoxes.append(QString::fromLatin1(recordTypeInfo(type)->box));
    for (const auto &box : HiveDatabaseManager::startBoxes()) {
        const QString name = QString::fromLatin1(box.name);
        // Checks both directions: an order box must sync fully, and a box that holds no orders
        // must stay at the store's normal level.
        QCOMPARE(store.durabilityOf(name), orderBoxes.contains(name) ? Durability::Full : Durability::Normal);
    }
    for (const QString &name : orderBoxes) {
        QVERIFY(store.isBoxOpen(name));
        // The lookup ignores case, so a name in capitals still finds the full level.
        QCOMPARE(store.durabilityOf(name.toUpper()), Durability::Full);
    }
}

QTEST_GUILESS_MAIN(TstHiveDatabaseManager)
#include "tst_hive_database_manager.moc"
