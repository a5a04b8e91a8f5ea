// The dining-area state: the downloads of services and floors, the explicit
// sync, floors added, renamed and deleted, and the editor's selection with
// the geometry it sends.
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "table_test_world.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace tabletest;
using managetable::MainPageProvider;

namespace {

// The fixed rectangle, 20/20 with 100 by 100, lets a test tell geometry taken from the server from
// geometry already stored, such as a positionX of 300.
Json tableEntry(int id, const char *number)
{
    return Json{{"section_name", ""}, {"child_id", id}, {"child_number", number}, {"positionX", 20},
                {"positionY", 20},    {"width", 100},   {"height", 100}};
}

// The two arguments are the service lists of floors 1 and 2. Passing an empty array for the first
// gives a reply that still names the Hall but has no table on either floor.
Json hallReply(Json floorOne, Json floorTwo = Json::array())
{
    return ok(Json::array({Json{{"service_id", 1},
                                {"service_type", "Resturant"},
                                {"child_name", "Hall"},
                                {"service_icon", "table icon"},
                                {"floor_list", Json::array({Json{{"floor_id", 1}, {"service_list", floorOne}},
                                                            Json{{"floor_id", 2}, {"service_list", floorTwo}}})}}}));
}

// The entries keep the order of the argument, which matters because the tests compare whole lists
// and check which floor ends up selected.
Json floorsReply(std::initializer_list<std::pair<int, const char *>> floors)
{
    Json data = Json::array();
    for (const auto &[id, name] : floors)
        data.push_back(Json{{"floor_id", id}, {"floor_name", name}, {"shop_id", 42}});
    return ok(data);
}

// Joins id and name as in "1:Default Layout", so that one comparison covers ids, names, order and
// count. It serves both the provider's list and the values of the store's box.
QStringList floorNames(const QList<shop::OfflineFloorModel> &floors)
{
    QStringList names;
    for (const shop::OfflineFloorModel &floor : floors)
        names.append(QString::number(floor.floorId) + QLatin1Char(':') + floor.floorName);
    return names;
}

// Takes the first entry of the toasts on show, or an empty optional when there is none.
std::optional<CustomToast::Shown> lastToast()
{
    const QList<CustomToast::Shown> shown = CustomToast::shown();
    return shown.isEmpty() ? std::nullopt : std::optional<CustomToast::Shown>(shown.first());
}

}   // namespace

// The window and its role as toast host last for the whole run, while the world and the provider
// are built anew for each test function and each data row. A test can therefore store services or
// register replies without undoing them afterwards.
class TstTableEditorState : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these by name: initTestCase runs once before the tests, init and cleanup run
    // around every test function and every row of its data. A slot ending in _data supplies the
    // rows for the slot of the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();

    void withoutShopNothingIsAsked();
    void startUpKeepsGeometrySyncTakesTheServers();
    void syncOfAnEmptyListKeepsTheTables();
    void failedDownloadsKeepTheStore();
    void floorsLoadCachedThenServer();
    void olderMapFloorsAreRepaired();
    void addingAFloor();
    void renamingAFloor_data();
    void renamingAFloor();
    void refusedRenameChangesNothing();
    void deletingAFloor_data();
    void deletingAFloor();
    void deletedFloorTakesItsTables();
    void selectionKeepsOneServiceType();
    void deselectingSendsTheGeometry();
    void everyWayOutSendsTheMoves_data();
    void everyWayOutSendsTheMoves();
    void clearingSendsOneUpdatePerService();
    void failedCommitKeepsTheSelection();

private:
    // Fills the floors through the provider's own download, so the provider's list, the store and
    // the selected floor agree before a test begins. The reply stays registered until another one
    // for the same request takes its place.
    void seedFloors(std::initializer_list<std::pair<int, const char *>> floors);

    QWidget m_window;
    // The provider is built on the world's api and store, so the world is declared first: members
    // are destroyed in reverse order, and the provider has to go before what it works on.
    std::unique_ptr<TableWorld> m_world;
    std::unique_ptr<MainPageProvider> m_tables;
};

// The English texts must be loaded first, because the tests compare error and toast messages with
// literal English sentences.
void TstTableEditorState::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TstTableEditorState::init()
{
    // The host window outlives each test, so toasts left by the previous one are closed here;
    // otherwise lastToast() could report a message from another test.
    CustomToast::closeAll();
    m_world = std::make_unique<TableWorld>();
    QVERIFY(m_world->start());
    m_tables = std::make_unique<MainPageProvider>(*m_world->api, *m_world->store);
}

// The provider goes first because it works on the world's api and store. Pending preference
// writes, such as a changed shop id, are then waited for before the world itself is dropped.
void TstTableEditorState::cleanup()
{
    m_tables.reset();
    QCoro::waitFor(AppPref::flush());
    m_world.reset();
}

void TstTableEditorState::seedFloors(std::initializer_list<std::pair<int, const char *>> floors)
{
    m_world->reply("GET", "GetFloorForService", floorsReply(floors));
    QCoro::waitFor(m_tables->initFloors());
}

void TstTableEditorState::withoutShopNothingIsAsked()
{
    // Replaces the shop that init() left in place with an empty id. It has to happen before the
    // two downloads, which are expected to return without sending a request and without touching
    // the stored Hall.
    QCoro::waitFor(AppPref::setShopId(QString()));
    m_world->put(service("Resturant", "Hall", "", {table("1", "1")}));
    QCoro::waitFor(m_tables->initObjects());
    QCoro::waitFor(m_tables->initFloors());
    QVERIFY(m_world->server.requests().isEmpty());
    QCOMPARE(m_world->services().size(), 1);
}

// Start-up and explicit sync get the same service reply but treat the rectangle differently:
// initObjects() keeps the stored positionX of 300, while syncWithAPI() replaces it with the
// server's 20. In both cases the status of a busy table survives.
void TstTableEditorState::startUpKeepsGeometrySyncTakesTheServers()
{
    shop::TableChild placed = table("11", "1");
    placed.positionX = 300;
    placed.positionY = 40;
    // A table in use under another id: its order follows the number.
    shop::TableChild busy = table("old", "2");
    busy.status = QStringLiteral("Cooking");
    busy.activeOrderId = localdb::Value(QStringLiteral("T1-001"));
    m_world->put(service("Resturant", "Hall", "", {placed, busy}));
    m_world->reply("GET", "GetAllSeviceChildList", hallReply(Json::array({tableEntry(11, "1"), tableEntry(12, "2")})));

    QCoro::waitFor(m_tables->initObjects());
    shop::ServiceModel hall = m_world->stored(QStringLiteral("Hall"));
    QCOMPARE(hall.tables.at(0).positionX, std::optional<double>(300));
    // The server has no table "old", but its entry with number "2" carries the id 12. The stored
    // table is matched by that number, takes over the new id and stays "Cooking".
    QCOMPARE(hall.tables.at(1).id, QStringLiteral("12"));
    QCOMPARE(hall.tables.at(1).status, QStringLiteral("Cooking"));

    m_world->reply("GET", "GetFloorForService", floorsReply({{1, "Default Layout"}}));
    QCoro::waitFor(m_tables->syncWithAPI());
    hall = m_world->stored(QStringLiteral("Hall"));
    QCOMPARE(hall.tables.at(0).positionX, std::optional<double>(20));
    QCOMPARE(hall.tables.at(1).status, QStringLiteral("Cooking"));
    QCOMPARE(lastToast()->kind, CustomToast::Kind::Success);
    QVERIFY(lastToast()->message.endsWith(QLatin1Char('!')));
    QVERIFY(!m_tables->errorMessage());
    QVERIFY(!m_tables->isLoading());
}

// A reply that reports success but brings no tables must count as a failed sync, because taking it
// literally would wipe the Hall and the table in use. The second reply names the Hall with two
// empty floors, and the third has no data field at all.
void TstTableEditorState::syncOfAnEmptyListKeepsTheTables()
{
    shop::TableChild busy = table("11", "1");
    busy.status = QStringLiteral("Cooking");
    m_world->put(service("Resturant", "Hall", "", {busy}));
    for (const Json &reply : {ok(), hallReply(Json::array()), Json{{"success", true}}}) {
        // Closing the toasts in each round makes sure that the failure toast checked below was
        // raised by this reply and not by the one before.
        CustomToast::closeAll();
        m_world->reply("GET", "GetAllSeviceChildList", reply);
        // Turns the exception that syncWithAPI() passes on into false, so the test can check for
        // it. The coroutine reaches the captured pointer through the lambda object, which
        // therefore has to live until waitFor() returns; the named local provides that.
        const auto syncing = [this]() -> QCoro::Task<bool> {
            try {
                auto running = m_tables->syncWithAPI();
                co_await std::move(running);
            } catch (const std::exception &) {
                co_return false;
            }
            co_return true;
        };
        QVERIFY(!QCoro::waitFor(syncing()));
        // The whole table is compared, so a lost "Cooking" status would fail here just as a
        // missing table would.
        QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables, QList<shop::TableChild>{busy});
        QCOMPARE(lastToast()->kind, CustomToast::Kind::Failure);
        QCOMPARE(lastToast()->message, QStringLiteral("Sync failed - using cached data"));
        QVERIFY(m_tables->errorMessage());
        QVERIFY(!m_tables->isLoading());
    }
}

// Unlike the explicit sync, the two start-up downloads are awaited without a try block: they must
// deal with a bad reply themselves and leave everything as it was. The bodies are an empty list,
// an object without fields, an array where an object belongs, and an entry that has only its
// service_id.
void TstTableEditorState::failedDownloadsKeepTheStore()
{
    m_world->put(service("Resturant", "Hall", "", {table("11", "1")}));
    seedFloors({{1, "Default Layout"}});
    for (const QByteArray &body : {QByteArray(R"({"success":true,"data":[]})"), QByteArray("{}"), QByteArray("[]"),
                                   QByteArray(R"({"success":true,"data":[{"service_id":1}]})")}) {
        // The same body answers both requests, replacing the good floor reply that seedFloors()
        // had registered.
        m_world->server.reply("GET", kPrefix + QStringLiteral("GetAllSeviceChildList"),
                              testsupport::CannedReply::json(body));
        m_world->server.reply("GET", kPrefix + QStringLiteral("GetFloorForService"),
                              testsupport::CannedReply::json(body));
        QCoro::waitFor(m_tables->initObjects());
        QCoro::waitFor(m_tables->initFloors());
        QCOMPARE(m_world->services().size(), 1);
        QCOMPARE(floorNames(m_world->floors().values()), QStringList{QStringLiteral("1:Default Layout")});
        QCOMPARE(floorNames(m_tables->floors()), QStringList{QStringLiteral("1:Default Layout")});
    }
}

// Covers three steps in a row: the cached floors while the server fails, a download that replaces
// them, and a second download in which the selected floor no longer appears.
void TstTableEditorState::floorsLoadCachedThenServer()
{
    shop::OfflineFloorModel cached;
    cached.floorId = 9;
    cached.floorName = QStringLiteral("Old");
    m_world->floors().add(cached);
    // The server is unreachable: the cached floors serve.
    m_world->server.reply("GET", kPrefix + QStringLiteral("GetFloorForService"),
                          testsupport::CannedReply::json("x", 500));
    QCoro::waitFor(m_tables->initFloors());
    QCOMPARE(floorNames(m_tables->floors()), QStringList{QStringLiteral("9:Old")});
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("9"));

    // Floor 9 disappears from the store because the download replaces the cached list. The
    // selection goes to 4, the first floor called "Default Layout", and neither to 3, which is
    // first in the list, nor to 5, which has the same name.
    seedFloors({{3, "Terrace"}, {4, "Default Layout"}, {5, "Default Layout"}});
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("4"));
    QCOMPARE(floorNames(m_world->floors().values()),
             (QStringList{QStringLiteral("3:Terrace"), QStringLiteral("4:Default Layout"),
                          QStringLiteral("5:Default Layout")}));
    // The selected floor 4 is gone and no floor is called "Default Layout", so the first one
    // listed, 3, is selected.
    seedFloors({{3, "Terrace"}, {6, "Roof"}});
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("3"));
}

void TstTableEditorState::olderMapFloorsAreRepaired()
{
    // The untyped box accepts raw values, which allows a floor stored as a plain map, and a string
    // that is no floor at all, to be planted next to each other.
    localdb::Box *box = m_world->floors().untyped();
    localdb::Map older{{localdb::Value(QStringLiteral("floorId")), localdb::Value(qint64(7))},
                       {localdb::Value(QStringLiteral("floorName")), localdb::Value(QStringLiteral("Patio"))},
                       {localdb::Value(QStringLiteral("shopId")), localdb::Value(qint64(42))}};
    QVERIFY(box->add(localdb::Value(older)).ok());
    QVERIFY(box->add(localdb::Value(QStringLiteral("junk"))).ok());
    // With the download failing, the floors seen below can only come from the store. A good reply
    // would replace the records and hide whether they had been repaired.
    m_world->server.reply("GET", kPrefix + QStringLiteral("GetFloorForService"),
                          testsupport::CannedReply::json("x", 500));
    QCoro::waitFor(m_tables->initFloors());
    QCOMPARE(floorNames(m_tables->floors()), QStringList{QStringLiteral("7:Patio")});
    QCOMPARE(floorNames(m_world->floors().values()), QStringList{QStringLiteral("7:Patio")});
    // Two records went in and one is left: the map became a floor, and the string was removed from
    // the box as well.
    QCOMPARE(m_world->floors().size(), 1);
}

// Goes through the three outcomes of addNewFloor(), which reads the name set by setFloorName() and
// returns the new floor's id, or an empty optional on failure. A name of blanks is turned down
// before any request is sent.
void TstTableEditorState::addingAFloor()
{
    seedFloors({{1, "Default Layout"}});
    m_tables->setFloorName(QStringLiteral("   "));
    QVERIFY(!QCoro::waitFor(m_tables->addNewFloor()));
    QCOMPARE(m_tables->errorText(), std::optional<QString>(QStringLiteral("Name can't be empty")));
    QVERIFY(m_world->requestsTo("AddFloorForService").isEmpty());

    m_world->reply("GET", "AddFloorForService", refused("Duplicate"));
    m_tables->setFloorName(QStringLiteral(" Roof "));
    QVERIFY(!QCoro::waitFor(m_tables->addNewFloor()));
    QCOMPARE(m_tables->errorText(),
             std::optional<QString>(QStringLiteral("Failed to create floor: Exception: Failed to create floor")));
    QCOMPARE(m_tables->floors().size(), 1);

    // The name is not set again: it has survived the refused attempt, so a second try sends it
    // once more. The id 8 that is returned comes from this reply.
    m_world->reply("GET", "AddFloorForService", ok(Json::array({Json{{"floor_id", 8}, {"floor_name", "Roof"}}})));
    QCOMPARE(QCoro::waitFor(m_tables->addNewFloor()), std::optional<QString>(QStringLiteral("8")));
    // last() is needed because the refused attempt was recorded too. The blanks around " Roof "
    // are gone from the query.
    QCOMPARE(m_world->requestsTo("AddFloorForService").last().query.queryItemValue(QStringLiteral("name")),
             QStringLiteral("Roof"));
    const QStringList expected{QStringLiteral("1:Default Layout"), QStringLiteral("8:Roof")};
    QCOMPARE(floorNames(m_tables->floors()), expected);
    QCOMPARE(floorNames(m_world->floors().values()), expected);
    // Adding a floor does not move the selection to it.
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("1"));
}

void TstTableEditorState::renamingAFloor_data()
{
    QTest::addColumn<QString>("floorId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");   // empty: renamed
    QTest::newRow("blanks only") << QStringLiteral("2") << QStringLiteral("  ")
                                 << QStringLiteral("Name can't be empty");
    // Names are compared without regard to case, so "default layout" collides with floor 1. The
    // next row shows that the floor being renamed is left out of that comparison; otherwise
    // "TERRACE" could not replace "Terrace".
    QTest::newRow("another floor's name in other case")
        << QStringLiteral("2") << QStringLiteral("default layout") << QStringLiteral("Name already exists");
    QTest::newRow("its own name in other case") << QStringLiteral("2") << QStringLiteral("TERRACE") << QString();
    // Renaming keeps the blanks around a name, whereas adding a floor trims them.
    QTest::newRow("kept with its blanks") << QStringLiteral("2") << QStringLiteral(" Roof ") << QString();
    QTest::newRow("a floor no longer listed")
        << QStringLiteral("5") << QStringLiteral("Roof") << QStringLiteral("Floor not found");
}

void TstTableEditorState::renamingAFloor()
{
    QFETCH(QString, floorId);
    QFETCH(QString, name);
    QFETCH(QString, error);
    seedFloors({{1, "Default Layout"}, {2, "Terrace"}, {3, "Bar"}});
    // Rename mode has to be on beforehand for the last check to mean anything. A name of blanks
    // ends the mode although nothing is saved, a successful rename ends it too, and a name already
    // taken or a missing floor leaves it on.
    m_tables->setEditingFloorId(floorId);
    m_world->reply("GET", "updateFloorForService", ok());
    const bool saved = QCoro::waitFor(m_tables->saveFloor(floorId, name));
    QCOMPARE(saved, error.isEmpty());
    QCOMPARE(m_tables->errorText().value_or(QString()), error);
    // For the row " Roof " this gives "2: Roof ", blanks included. In the rows that fail, floor 2
    // has to keep "Terrace", and floors 1 and 3 stay the same in every row.
    const QString second = QStringLiteral("2:") + (saved ? name : QStringLiteral("Terrace"));
    const QStringList expected{QStringLiteral("1:Default Layout"), second, QStringLiteral("3:Bar")};
    QCOMPARE(floorNames(m_tables->floors()), expected);
    QCOMPARE(floorNames(m_world->floors().values()), expected);
    // Only a refusal of the name keeps the row in rename mode.
    QCOMPARE(bool(m_tables->editingFloorId()), !saved && error != QLatin1String("Name can't be empty"));
}

// An outright refusal and an empty object are treated alike: without a confirmed success, neither
// the provider's list nor the store may take the new name. The floor also stays in rename mode,
// which is why the second round need not set it again.
void TstTableEditorState::refusedRenameChangesNothing()
{
    seedFloors({{1, "Default Layout"}, {2, "Terrace"}});
    m_tables->setEditingFloorId(QStringLiteral("2"));
    const QStringList before{QStringLiteral("1:Default Layout"), QStringLiteral("2:Terrace")};
    for (const Json &reply : {refused("Floor is locked"), Json::object()}) {
        m_world->reply("GET", "updateFloorForService", reply);
        QVERIFY(!QCoro::waitFor(m_tables->saveFloor(QStringLiteral("2"), QStringLiteral("Roof"))));
        QCOMPARE(floorNames(m_tables->floors()), before);
        QCOMPARE(floorNames(m_world->floors().values()), before);
        QCOMPARE(lastToast()->kind, CustomToast::Kind::Failure);
        QVERIFY(m_tables->errorText()->startsWith(QStringLiteral("Failed to save floor: ")));
        QCOMPARE(m_tables->editingFloorId(), std::optional<QString>(QStringLiteral("2")));
    }
    // This looks at the error left by the last round, the empty object, for which the text has to
    // be supplied on the client's side since the reply contains none.
    QVERIFY(m_tables->errorText()->contains(QStringLiteral("did not rename")));
}

void TstTableEditorState::deletingAFloor_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("afterwards");
    // When the selected floor is deleted, the first of the remaining ones takes its place:
    // deleting 1 leads to 2, and deleting 2 leads to 1. Deleting some other floor leaves the
    // selection alone.
    QTest::newRow("the selected first floor") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("2");
    QTest::newRow("the selected middle floor") << QStringLiteral("2") << QStringLiteral("2") << QStringLiteral("1");
    QTest::newRow("another floor") << QStringLiteral("3") << QStringLiteral("1") << QStringLiteral("3");
    QTest::newRow("a floor not listed") << QStringLiteral("2") << QStringLiteral("9") << QStringLiteral("2");
}

void TstTableEditorState::deletingAFloor()
{
    QFETCH(QString, selected);
    QFETCH(QString, deleted);
    QFETCH(QString, afterwards);
    seedFloors({{1, "Default Layout"}, {2, "Terrace"}, {3, "Bar"}});
    m_tables->selectFloor(selected);
    // Nothing is awaited here, so the list, the store and the selection must already be up to date
    // when deleteFloor() returns.
    m_tables->deleteFloor(deleted);
    QCOMPARE(m_tables->selectedFloorId(), afterwards);
    // The id 9 matches none of the three floors, so that row must leave all three in the store.
    QCOMPARE(m_world->floors().size(), deleted == QLatin1String("9") ? 3 : 2);
    QCOMPARE(floorNames(m_world->floors().values()), floorNames(m_tables->floors()));
}

// The third argument of table() is the floor. Floor 2 holds table 21 of the Hall and table 22, the
// only one of the Roof, so deleting it shortens the first service and removes the second entirely.
void TstTableEditorState::deletedFloorTakesItsTables()
{
    seedFloors({{1, "Default Layout"}, {2, "Terrace"}});
    m_world->put(service("Resturant", "Hall", "", {table("11", "1", "1"), table("21", "5", "2")}));
    m_world->put(service("Resturant", "Roof", "", {table("22", "6", "2")}));
    m_tables->selectFloor(QStringLiteral("2"));
    m_tables->toggleTableSelection(QStringLiteral("21"));
    m_tables->toggleTableSelection(QStringLiteral("22"));
    m_tables->deleteFloor(QStringLiteral("2"));
    // Both selected tables went with the floor, and their ids must not stay behind in the
    // selection.
    QVERIFY(m_tables->selectedTableIds().isEmpty());
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("1"));
    QCOMPARE(m_world->stored(QStringLiteral("Hall")).tables, QList<shop::TableChild>{table("11", "1", "1")});
    QVERIFY(!m_world->services().containsKey(QStringLiteral("Roof")));

    // Deleting the last floor leaves the floor "1".
    m_tables->deleteFloor(QStringLiteral("1"));
    QCOMPARE(m_tables->selectedFloorId(), QStringLiteral("1"));
    // Table 11 was the last one of the Hall, so the service goes together with floor 1.
    QCOMPARE(m_world->services().size(), 0);
}

void TstTableEditorState::selectionKeepsOneServiceType()
{
    m_world->put(service("Resturant", "Hall", "", {table("11", "1"), table("12", "2")}));
    m_world->put(service("Resturant", "Patio", "", {table("31", "9")}));
    m_world->put(service("Hotel", "Rooms", "", {table("41", "R1")}));
    m_tables->toggleTableSelection(QStringLiteral("11"));
    // Table 31 belongs to another service than 11 but to the same type, "Resturant", so the two
    // can be selected together.
    m_tables->toggleTableSelection(QStringLiteral("31"));
    QCOMPARE(m_tables->selectedTableIds(), (QStringList{QStringLiteral("11"), QStringLiteral("31")}));
    // A table of type "Hotel" does not join the selection but replaces it: 11 and 31 drop out and
    // 41 remains alone.
    m_tables->toggleTableSelection(QStringLiteral("41"));
    QCOMPARE(m_tables->selectedTableIds(), QStringList{QStringLiteral("41")});
    // An id that belongs to no stored table is ignored, and the current selection stays.
    m_tables->toggleTableSelection(QStringLiteral("nope"));
    QCOMPARE(m_tables->selectedTableIds(), QStringList{QStringLiteral("41")});
    // A new floor starts without a selection.
    m_tables->selectFloor(QStringLiteral("2"));
    QVERIFY(m_tables->selectedTableIds().isEmpty());
}

// Each row names one way in which a selection can end; the test turns the word into the matching
// call.
void TstTableEditorState::everyWayOutSendsTheMoves_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a deselecting tap") << QStringLiteral("tap");
    QTest::newRow("another floor") << QStringLiteral("floor");
    QTest::newRow("a table of another service type") << QStringLiteral("type");
    QTest::newRow("the pickup counters") << QStringLiteral("pickup");
    QTest::newRow("leaving the editor") << QStringLiteral("leave");
}

// Table 11 was dragged while selected; however the selection ends, its new
// rectangle reaches the server.
void TstTableEditorState::everyWayOutSendsTheMoves()
{
    QFETCH(QString, way);
    // The drag is represented by its result: the table is stored with a positionX of 60 before it
    // is selected, and the provider has to send what the store holds.
    shop::TableChild moved = table("11", "1", "2");
    moved.positionX = 60;
    m_world->put(service("Resturant", "Hall", "", {moved, table("12", "2")}));
    m_world->put(service("Hotel", "Rooms", "", {table("41", "R1")}));
    m_world->reply("POST", "updateChildServiceInBulk", ok());
    m_tables->toggleTableSelection(QStringLiteral("11"));
    if (way == QLatin1String("tap"))
        m_tables->toggleTableSelection(QStringLiteral("11"));
    else if (way == QLatin1String("floor"))
        m_tables->selectFloor(QStringLiteral("2"));
    else if (way == QLatin1String("type"))
        m_tables->toggleTableSelection(QStringLiteral("41"));
    else if (way == QLatin1String("pickup"))
        m_tables->selectDeliveryMode(QStringLiteral("pickup"));
    else
        m_tables->leaveEditor();
    // The table is deselected at once, without waiting for the server; only the request needs the
    // event loop, hence the retrying comparison that follows.
    QVERIFY(!m_tables->isTableSelected(QStringLiteral("11")));
    QTRY_COMPARE(m_world->requestsTo("updateChildServiceInBulk").size(), 1);
    // The body is compared byte for byte, so field order and types count: the stored ids "11" and
    // "2" go out as numbers, the shop id as a string, and coordinates with a decimal point.
    QCOMPARE(
        m_world->requestsTo("updateChildServiceInBulk").at(0).body,
        QByteArray(
            R"({"child_list":[{"child_id":11,"floor_id":2,"positionX":60.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"}]})"));
}

// With two tables selected, tapping one of them again sends that one only. Table 12 remains
// selected and does not appear in the body.
void TstTableEditorState::deselectingSendsTheGeometry()
{
    shop::TableChild moved = table("11", "1", "2");
    moved.positionX = 60;
    m_world->put(service("Resturant", "Hall", "", {moved, table("12", "2")}));
    m_world->reply("POST", "updateChildServiceInBulk", ok());
    m_tables->toggleTableSelection(QStringLiteral("11"));
    m_tables->toggleTableSelection(QStringLiteral("12"));
    m_tables->toggleTableSelection(QStringLiteral("11"));
    QCOMPARE(m_tables->selectedTableIds(), QStringList{QStringLiteral("12")});
    QTRY_COMPARE(m_world->requestsTo("updateChildServiceInBulk").size(), 1);
    QCOMPARE(
        m_world->requestsTo("updateChildServiceInBulk").at(0).body,
        QByteArray(
            R"({"child_list":[{"child_id":11,"floor_id":2,"positionX":60.0,"positionY":0.0,"width":0.0,"height":0.0,"shop_id":"42"}]})"));
}

void TstTableEditorState::clearingSendsOneUpdatePerService()
{
    m_world->put(service("Resturant", "Hall", "", {table("11", "1"), table("12", "2")}));
    m_world->put(service("Resturant", "Patio", "", {table("31", "9")}));
    m_world->reply("POST", "updateChildServiceInBulk", ok());
    // Watches that clearing an empty selection does nothing: listeners are not told of a change
    // when there was none.
    QSignalSpy changed(m_tables.get(), &MainPageProvider::changed);
    QCoro::waitFor(m_tables->clearSelection());
    QCOMPARE(changed.size(), 0);

    // The order of selection is deliberate: 31 of the Patio comes before 11 and 12 of the Hall.
    // Three tables then produce two requests, the Patio's first, with 11 and 12 sharing the
    // second.
    for (const char *id : {"31", "11", "12"})
        m_tables->toggleTableSelection(QString::fromLatin1(id));
    QCoro::waitFor(m_tables->clearSelection());
    QVERIFY(m_tables->selectedTableIds().isEmpty());
    const QList<testsupport::RecordedRequest> sent = m_world->requestsTo("updateChildServiceInBulk");
    QCOMPARE(sent.size(), 2);
    QVERIFY(sent[0].body.contains("\"child_id\":31"));
    QVERIFY(sent[1].body.contains("\"child_id\":11") && sent[1].body.contains("\"child_id\":12"));

    // Deleting clears without sending.
    m_tables->toggleTableSelection(QStringLiteral("11"));
    QCoro::waitFor(m_tables->clearSelection(true));
    QVERIFY(m_tables->selectedTableIds().isEmpty());
    // The recorded requests add up over the test, so a count still at 2 means that this last call
    // sent nothing.
    QCOMPARE(m_world->requestsTo("updateChildServiceInBulk").size(), 2);
}

// When the server refuses the update, clearSelection() throws and table 11 stays selected, so the
// unsent geometry is still tied to a selection that can be cleared again.
void TstTableEditorState::failedCommitKeepsTheSelection()
{
    m_world->put(service("Resturant", "Hall", "", {table("11", "1")}));
    m_world->reply("POST", "updateChildServiceInBulk", refused("No"));
    m_tables->toggleTableSelection(QStringLiteral("11"));
    // Reports the exception as false. As in the sync test, the lambda is kept in a named local so
    // that it outlives the coroutine running from it.
    const auto clearing = [this]() -> QCoro::Task<bool> {
        try {
            auto running = m_tables->clearSelection();
            co_await std::move(running);
        } catch (const std::exception &) {
            co_return false;
        }
        co_return true;
    };
    QVERIFY(!QCoro::waitFor(clearing()));
    QCOMPARE(m_tables->selectedTableIds(), QStringList{QStringLiteral("11")});
}

// Creates the application object before the test object, which a QWidget member requires. The moc
// output is included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TstTableEditorState)
#include "tst_table_editor_state.moc"
