// The stand-in's store: what the routes changed is answered the same by the
// next stand-in on the file (also after a kill), a new or --fresh store
// answers the seed, and a file that is not a sound store is refused and left
// as it is.
#include "backend_stub.h"
#include "core/socket/socket_io_client.h"
#include "core/utils/app_clock.h"
#include "push_channel.h"
#include "support/program_process.h"
#include "stub_requests.h"
#include "stub_store.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using json = nlohmann::ordered_json;
using stubtest::Reply;
using namespace std::chrono_literals;

// One request: a POST when it has a body.
struct Call {
    // Holds the query string as well as the route, as in
    // `/api/TaxMaster/GetAllStoreTax?shop_id=1001`.
    QString path;
    // Empty marks a GET: `send()` picks the method from this alone, so a POST needs at least one
    // byte here.
    QByteArray body;
};
// Both types are columns of the data tables, and `addColumn` and `QFETCH` need them known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(QList<Call>)

Call get(const QString &path)
{
    return {path, {}};
}

Call post(const QString &path, const json &body)
{
    // `dump()` gives some text even for an empty object (`{}`), so a call made here is sent as a
    // POST.
    return {path, QByteArray::fromStdString(body.dump())};
}

Reply send(quint16 port, const Call &call)
{
    // The body is passed by address, so the `Call` has to outlive the request. Both callees get
    // the path unchanged.
    return call.body.isEmpty() ? stubtest::send(port, call.path) : stubtest::send(port, call.path, &call.body);
}

json shippedSeed()
{
    // A seed that can't be loaded is only logged here. The caller gets whatever `seed` holds then,
    // and the failure shows up in the test that uses it.
    json seed;
    QString error;
    if (!BackendStub::loadSeed(BackendStub::defaultSeedPath(), &seed, &error))
        qWarning("%s", qPrintable(error));
    return seed;
}

// Returns null when the store is refused, and logs the reason, since a failed `QVERIFY` on the
// pointer would not show it.
std::unique_ptr<StubStore> openStore(const QString &path)
{
    QString error;
    std::unique_ptr<StubStore> store = StubStore::open(path, &error);
    if (!store)
        qWarning("%s", qPrintable(error));
    return store;
}

// A stand-in in this process on the store at `path`, its first state written.
std::unique_ptr<BackendStub> stubOn(const QString &path)
{
    std::unique_ptr<StubStore> store = openStore(path);
    if (!store)
        return nullptr;
    // The stub takes over the store, so the file stays in use until the stub is destroyed. Tests
    // that reopen a path therefore end the first stub's scope before that.
    auto stub = std::make_unique<BackendStub>(shippedSeed(), std::move(store));
    // `std::move` is needed because a conditional expression gets no implicit move on return, and
    // a `unique_ptr` can't be copied. When the state can't be written, the stub is dropped and the
    // caller sees null.
    return stub->keepState() ? std::move(stub) : nullptr;
}

// Digest of the whole file, taken before and after a refused open to show that not one byte
// changed. Empty when the file can't be opened.
QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The stand-in's executable on a store, until the test ends or kills it.
class StandIn {
public:
    // Starts the process and returns once it has printed its address, so that the port is known
    // before a test sends anything. False means the line did not come or held no usable port.
    bool start(const QStringList &arguments)
    {
        // The executable is looked up in the directory named by the environment variable, which
        // has to be set for the tests that start a process.
        m_process.setProgram(QDir(qEnvironmentVariable("TABLORIX_BUILD_DIR")).filePath(QStringLiteral("backend_stub")));
        // Port 0 lets the system pick free ports for both listeners, so parallel runs don't
        // collide. The test's own arguments follow these.
        m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--push-port"),
                                           QStringLiteral("0")}
                               + arguments);
        m_process.start();
        QByteArray line;
        if (!testsupport::waitForLine(m_process, "backend_stub listening on http://127.0.0.1:", &line))
            return false;
        m_port = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
        return m_port != 0;
    }
    // As a crash or a power switch would end it: no clean-up of its own.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(30000);
    }
    ~StandIn()
    {
        // A test may have killed the process already, or it may have ended by itself; waiting for
        // it again would only report failure.
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }
    quint16 port() const { return m_port; }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    // Stays 0 until `start()` has read the printed address.
    quint16 m_port = 0;
};

// Tests with a stub in this process cover orderly ends and the clock; those with `StandIn` cover
// kills, arguments and exit codes. Each test puts its store in a temporary directory of its own,
// so no row sees the state of another.
class TestBackendStubStore : public QObject {
    Q_OBJECT

private slots:
    void changesAreAnsweredByTheNextStandIn_data();
    void changesAreAnsweredByTheNextStandIn();
    void aKilledStandInLosesNothingItAnswered_data();
    void aKilledStandInLosesNothingItAnswered();
    void freshStartsAgainFromTheSeed();
    void unsoundStoresAreRefusedAndKept_data();
    void unsoundStoresAreRefusedAndKept();
    void theExecutableRefusesAnUnsoundStore();
    void theExecutableDrawsItsPictures_data();
    void theExecutableDrawsItsPictures();
    void oneStoreServesOneStandInAtATime();
    void aPushedOrderIsKept();
    void theReportHistoryStaysAcrossRestarts();

private:
    // Not a slot, so the test runner doesn't take it for a test. Two `_data` slots call it and so
    // run the same rows against an orderly end and a kill.
    void changeCases();
};

// Changes through routes of every kind, and a request whose answer shows them.
void TestBackendStubStore::changeCases()
{
    // The column names have to match the variable names in the `QFETCH` lines of both tests.
    QTest::addColumn<QList<Call>>("changes");
    QTest::addColumn<Call>("probe");
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\nstand-in picture").toBase64();
    const json item = {{"shop_id", 1001}, {"cate_id", 1}, {"item_name", "Calzone"}, {"price", 9}};
    const QString save = QStringLiteral("/api/ItemInventory/SaveStoreItemWithInventory");
    const QString upload = QStringLiteral("/api/TablorixWD/SyncPosOrder");
    // The two ids serve different calls: the void row names its order by `order_id` (742), while
    // the probe asks by `pos_order_id` (T7-42). `pos_order_object` is JSON text inside a string,
    // not a nested object.
    const auto order = [](const char *posId, const char *orderId) {
        return json{{"pos_order_id", posId}, {"order_id", orderId}, {"pos_order_object", R"({"total":12.5})"}};
    };
    const QString byIds = QStringLiteral("/api/PosOrder/GetPosOrdersByIds");

    QTest::newRow("a menu item saved") << QList<Call>{
        post(save, item)} << get(QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026?shop_id=1001"));
    // A copy, as the row without a picture uses `item` too. Here the probe fetches the picture
    // itself, under the name given in `item_image`, rather than the menu.
    json withPicture = item;
    withPicture["item_image"] = "calzone.png";
    withPicture["base64_image"] = picture.toStdString();
    QTest::newRow("an item's picture") << QList<Call>{post(save, withPicture)}
                                       << get(QStringLiteral("/FoodItemImages/calzone.png"));
    QTest::newRow("a category's picture") << QList<Call>{post(QStringLiteral("/api/MenuMaster/CategoryImageUpload"),
                                                              {{"id", 1}, {"base64Image", picture.toStdString()}})}
                                          << get(QStringLiteral("/CategoryImages/category_1_1.png"));
    QTest::newRow("a tax") << QList<Call>{post(QStringLiteral("/api/TaxMaster/SaveStoreTax"),
                                               {{"shop_Id", 1001},
                                                {"tax_Name", "City tax"},
                                                {"tax_Percentage", 2.5},
                                                {"tax_type", 0},
                                                {"food_Shop_Tax_Id", 0}})}
                           << get(QStringLiteral("/api/TaxMaster/GetAllStoreTax?shop_id=1001"));
    QTest::newRow("a staff member") << QList<Call>{post(QStringLiteral("/api/UserMaster/InsertPOSUser"),
                                                        {{"shop_id", "1001"},
                                                         {"user_name", "nightshift"},
                                                         {"first_name", "Noor"},
                                                         {"password", "4321"},
                                                         {"userTypeId", 2},
                                                         {"status", 1}})}
                                    << get(QStringLiteral("/api/UserMaster/GetAllPOSUserforShop?shop_id=1001"));
    QTest::newRow("an order uploaded") << QList<Call>{post(upload, order("T7-41", "741"))}
                                       << post(byIds, {{"pos_order_ids", {"T7-41"}}});
    // A GET changes state too.
    QTest::newRow("an order voided") << QList<Call>{post(upload, order("T7-42", "742")),
                                                    post(upload, order("T7-43", "743")),
                                                    get(QStringLiteral("/api/TablorixWD/OrderVoid?OrderID=742"))}
                                     << post(byIds, {{"pos_order_ids", {"T7-42", "T7-43"}}});
    // Listed in the order they came, which is not the order of their ids.
    QTest::newRow("orders of the day in their order")
        << QList<Call>{post(upload, order("T9-2", "902")), post(upload, order("T1-1", "101"))}
        << get(QStringLiteral("/api/TablorixWD/GetPosPastOrder?date=")
               + appclock::today().toString(QStringLiteral("yyyy-MM-dd")));
    QTest::newRow("a cash session opened")
        << QList<Call>{post(QStringLiteral("/api/TablorixWD/SavePosDeviceOpenSession"), {{"opening_balance", 150}})}
        << get(QStringLiteral("/api/TablorixWD/GetPosUserOpeningBalanceData"));
    QTest::newRow("a user's device login")
        << QList<Call>{post(QStringLiteral("/api/FoodUserMaster/AddPosUserDeviceRealtimeStatus"),
                            {{"shop_id", "1001"}, {"user_id", "7"}, {"login_status", 1}, {"device_id", "till-a"}})}
        << get(QStringLiteral("/api/FoodUserMaster/GetPosUserDeviceRealtimeStatus?shop_id=1001&user_id=7"));
    QTest::newRow("an online order accepted")
        << QList<Call>{get(
               QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOS?order_id=WEB-5101&ready_time=15"))}
        << get(QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized?start=0&limit=50"));
    QTest::newRow("a booking answered") << QList<Call>{get(
        QStringLiteral("/api/TablorixWD/ChangeTableReservationRequest_RMS?tr_id=101&status_id=1"))}
                                        << get(QStringLiteral("/api/admin/GetReservationRequestList/?Shop_id=1001"));
}

void TestBackendStubStore::changesAreAnsweredByTheNextStandIn_data()
{
    changeCases();
}

// Asks the same probe three times: of an untouched stub, of the stub that took the changes, and of
// a second stub on the same file. The second answer must differ from the first and equal the
// third.
void TestBackendStubStore::changesAreAnsweredByTheNextStandIn()
{
    QFETCH(QList<Call>, changes);
    QFETCH(Call, probe);
    QByteArray seeded;
    {
        // Built without a store, so this baseline comes from the seed alone and leaves no file
        // behind.
        BackendStub memory(shippedSeed());
        seeded = send(memory.listen(0), probe).raw;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    QByteArray changed;
    {
        // The inner scope ends this stub before `again` opens the path; a store still held would
        // be refused as in use.
        const std::unique_ptr<BackendStub> stub = stubOn(path);
        QVERIFY(stub);
        const quint16 port = stub->listen(0);
        for (const Call &change : changes)
            QCOMPARE(send(port, change).status, 200);
        changed = send(port, probe).raw;
        // Without this check a change that had no visible effect would pass, because the last
        // comparison would then hold even if nothing was stored.
        QVERIFY2(changed != seeded, changed.constData());
    }
    const std::unique_ptr<BackendStub> again = stubOn(path);
    QVERIFY(again);
    // Compares raw bytes, so a different order of entries or keys fails as well as a lost value.
    QCOMPARE(send(again->listen(0), probe).raw, changed);
}

void TestBackendStubStore::aKilledStandInLosesNothingItAnswered_data()
{
    changeCases();
}

// Same rows as the in-process test, but with a real process that gets no chance to save on exit.
// That the changes alter the answer is checked there, not here.
void TestBackendStubStore::aKilledStandInLosesNothingItAnswered()
{
    QFETCH(QList<Call>, changes);
    QFETCH(Call, probe);
    QTemporaryDir dir;
    const QStringList onStore{QStringLiteral("--store"), dir.filePath(QStringLiteral("store.sqlite"))};
    QByteArray changed;
    {
        StandIn first;
        QVERIFY(first.start(onStore));
        for (const Call &change : changes)
            QCOMPARE(send(first.port(), change).status, 200);
        changed = send(first.port(), probe).raw;
        // Comes straight after the last answer, so whatever was answered has to be in the file by
        // then; nothing may wait for a later write.
        QVERIFY(first.kill());
    }
    StandIn next;
    // The second process starts on exactly what the killed one left on disk.
    QVERIFY(next.start(onStore));
    QCOMPARE(send(next.port(), probe).raw, changed);
}

void TestBackendStubStore::freshStartsAgainFromTheSeed()
{
    const Call taxes = get(QStringLiteral("/api/TaxMaster/GetAllStoreTax?shop_id=1001"));
    QByteArray seeded;
    {
        BackendStub memory(shippedSeed());
        seeded = send(memory.listen(0), taxes).raw;
    }
    QTemporaryDir dir;
    // The test doesn't create the folder `kept`, so the first start also covers a store path whose
    // folder is missing.
    const QString path = dir.filePath(QStringLiteral("kept/store.sqlite"));
    {
        StandIn first;
        QVERIFY(first.start({QStringLiteral("--store"), path}));
        // A new store has to answer just as the stub without a store does.
        QCOMPARE(send(first.port(), taxes).raw, seeded);
        QCOMPARE(send(first.port(), post(QStringLiteral("/api/TaxMaster/SaveStoreTax"), {{"shop_Id", 1001},
                                                                                         {"tax_Name", "City tax"},
                                                                                         {"tax_Percentage", 2.5},
                                                                                         {"tax_type", 0},
                                                                                         {"food_Shop_Tax_Id", 0}}))
                     .status,
                 200);
        // Shows that the tax arrived. Otherwise the seed's answer at the end would prove nothing
        // about `--fresh`.
        QVERIFY(send(first.port(), taxes).raw != seeded);
        QVERIFY(first.kill());
    }
    StandIn fresh;
    QVERIFY(fresh.start({QStringLiteral("--store"), path, QStringLiteral("--fresh")}));
    QCOMPARE(send(fresh.port(), taxes).raw, seeded);
}

void TestBackendStubStore::unsoundStoresAreRefusedAndKept_data()
{
    // `fault` selects how the test damages the file, and `says` is the part of the error text that
    // must come back for it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("says");
    QTest::newRow("not a database") << "garbage"
                                    << "damaged or not a store";
    QTest::newRow("another program's database") << "foreign"
                                                << "is not a store of the stand-in";
    QTest::newRow("an entry that is not JSON") << "entry"
                                               << "the entry \"taxes\" of \"seed\" is not JSON";
    QTest::newRow("written by a newer stand-in") << "newer"
                                                 << "newer stand-in";
}

void TestBackendStubStore::unsoundStoresAreRefusedAndKept()
{
    QFETCH(QString, fault);
    QFETCH(QString, says);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    if (fault == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // `file` goes out of scope at the end of this branch, which flushes and closes it before
        // the hash is taken.
        file.write(QByteArray(8192, 'x'));
    } else {
        // The `entry` and `newer` faults need a sound store to damage. The stub is a temporary,
        // destroyed within this statement, so the file is free again when SQLite opens it below.
        // For `foreign` the path doesn't exist yet and `sqlite3_open` creates it.
        if (fault != QLatin1String("foreign"))
            QVERIFY(stubOn(path));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        // `entry` leaves a JSON text that is cut off inside a string; a fault that is neither
        // `foreign` nor `entry` sets the version number in the database header to 99.
        const char *sql = fault == QLatin1String("foreign")
                              ? "CREATE TABLE things(id INTEGER); INSERT INTO things VALUES(1);"
                          : fault == QLatin1String("entry")
                              ? "UPDATE entries SET value = '{\"broken' WHERE section = 'seed' AND key = 'taxes';"
                              : "PRAGMA user_version = 99;";
        // SQLite also reports success for an UPDATE that matches no row. That the entry was really
        // damaged shows only in the check of the error text.
        QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_close(db), SQLITE_OK);
    }
    // Taken after the connection is closed, so that the test's own writes are in the file and only
    // the refused open lies between the two hashes.
    const QByteArray before = hashOf(path);
    QString error;
    QVERIFY(!StubStore::open(path, &error));
    // The message must name the file as well as the reason, so that a user with several stores
    // knows which one is meant.
    QVERIFY2(error.contains(path) && error.contains(says), qPrintable(error));
    QCOMPARE(hashOf(path), before);
}

void TestBackendStubStore::theExecutableRefusesAnUnsoundStore()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    // Closed by hand because `file` lives to the end of the test, and buffered bytes would be
    // missing from the hash.
    file.close();
    const QByteArray before = hashOf(path);
    StandIn standIn;
    QVERIFY(!standIn.start({QStringLiteral("--store"), path}));
    // `start()` can return before the process has ended. The state is checked first because
    // `waitForFinished` returns false for a process that is no longer running.
    QVERIFY(standIn.process().state() == QProcess::NotRunning || standIn.process().waitForFinished(30000));
    QVERIFY(standIn.process().exitCode() != 0);
    const QByteArray said = standIn.process().readAllStandardError();
    // The refusal has to point to `--fresh`, the option that starts over from the seed, besides
    // naming the file.
    QVERIFY2(said.contains(path.toUtf8()) && said.contains("--fresh"), said.constData());
    QCOMPARE(hashOf(path), before);
}

// The executable runs without a GUI: every picture it draws is served, and
// the stand-in is still there after it.
void TestBackendStubStore::theExecutableDrawsItsPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("shop logo") << QStringLiteral("/LogoImages/demo-kitchen-logo.png") << 200;
    QTest::newRow("other logo") << QStringLiteral("/LogoImages/other.png") << 404;
    QTest::newRow("item picture") << QStringLiteral("/FoodItemImages/pizza.png") << 200;
}

void TestBackendStubStore::theExecutableDrawsItsPictures()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    StandIn standIn;
    QVERIFY(standIn.start({QStringLiteral("--store"), dir.filePath(QStringLiteral("store.sqlite"))}));
    const Reply picture = stubtest::send(standIn.port(), path);
    QTEST(picture.status, "status");
    // Checks only the first bytes of the PNG signature, not the drawing. The 404 row has no
    // picture to check.
    if (picture.status == 200)
        QVERIFY(picture.raw.startsWith("\x89PNG"));
    // A second request after the drawing: a process that broke down while drawing could not answer
    // it, even if the picture had still gone out.
    QCOMPARE(stubtest::send(standIn.port(), QStringLiteral("/LogoImages/none.png")).status, 404);
    QCOMPARE(standIn.process().state(), QProcess::Running);
}

void TestBackendStubStore::oneStoreServesOneStandInAtATime()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    // Opens the bare store without a stub around it, so the refusal below comes from `StubStore`
    // itself.
    std::unique_ptr<StubStore> first = openStore(path);
    QVERIFY(first);
    QString error;
    // Lets a caller tell a store that is merely busy from one that is damaged; both make `open`
    // return null.
    bool inUse = false;
    QVERIFY(!StubStore::open(path, &error, &inUse));
    QVERIFY(inUse);
    QVERIFY2(error.contains(QLatin1String("in use")), qPrintable(error));
    // Releasing the store must be enough to free the path, with no file left behind that blocks
    // the next open.
    first.reset();
    QVERIFY(openStore(path));
}

// Made by a timer, not asked for by a request: kept all the same.
void TestBackendStubStore::aPushedOrderIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    const Call desk =
        get(QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized?shopId=1001&start=0&limit=1000"));
    QByteArray served;
    {
        const std::unique_ptr<BackendStub> stub = stubOn(path);
        QVERIFY(stub);
        // Both times are set before the client connects. With no delay and 20 ms between pushes,
        // the wait for two orders is short.
        stub->pushChannel().setAnnounceDelay(0ms);
        stub->pushChannel().setPushInterval(20ms);
        socketio::SocketIoClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(stub->listenPush(0))));
        QList<json> announced;
        client.on(QStringLiteral("sendOrderId"), [&](const json &args) { announced.append(args); });
        // Made before `open()`, so that the signal can't come before anyone counts it.
        QSignalSpy connected(&client, &socketio::SocketIoClient::connected);
        client.open();
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, 15000);
        // Names the shop whose orders the client wants, and is sent only once the connection
        // stands.
        QVERIFY(client.emitEvent(QStringLiteral("shopId"), json::array({"1001"})));
        // The wait runs the event loop, which drives the stub's timer and the client alike, as
        // both live in this thread.
        QTRY_VERIFY_WITH_TIMEOUT(announced.size() >= 2, 15000);
        // Set to zero before the desk is read: an order pushed after that answer would be stored
        // but missing from `served`, and the final comparison would fail.
        stub->pushChannel().setPushInterval(0ms);
        served = send(stub->listen(0), desk).raw;
        // The second argument of the event is the order's id. Finding the newest announced id
        // shows that pushed orders reach the desk at all, so the comparison after the restart
        // covers them.
        QVERIFY2(served.contains(announced.back().at(1).get<std::string>().c_str()), served.constData());
    }
    const std::unique_ptr<BackendStub> again = stubOn(path);
    QVERIFY(again);
    QCOMPARE(send(again->listen(0), desk).raw, served);
}

void TestBackendStubStore::theReportHistoryStaysAcrossRestarts()
{
    // A failed check returns from the test early, so a scope guard puts the clock back on every
    // way out. Later tests would otherwise run three days ahead.
    const auto clockBack =
        qScopeGuard([] { appclock::startAt(appclock::parseStart(qEnvironmentVariable("TABLORIX_CLOCK_START"))); });
    const QDate firstDay = appclock::today();
    // The year is fixed from the first day. Should the clock go from 30 December to 2 January, the
    // second request still asks for the old year.
    const Call year =
        get(QStringLiteral("/api/SalesReports/TotalSalesByYear?shop_id=1001&year=%1&pageNumber=1&pageSize=50")
                .arg(firstDay.year()));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.sqlite"));
    QByteArray answered;
    {
        const std::unique_ptr<BackendStub> stub = stubOn(path);
        QVERIFY(stub);
        const quint16 port = stub->listen(0);
        // Read before the menu change, so the last comparison covers both the new item and the
        // later date.
        answered = send(port, year).raw;
        // A menu change after the start does not rewrite the past either.
        QCOMPARE(send(port, post(QStringLiteral("/api/ItemInventory/SaveStoreItemWithInventory"),
                                 {{"shop_id", 1001}, {"cate_id", 1}, {"item_name", "Calzone"}, {"price", 9}}))
                     .status,
                 200);
    }
    // Works for the next stub because it runs in this process and shares the clock. The first one
    // is gone by now.
    appclock::startAt(appclock::now().addDays(3));
    const std::unique_ptr<BackendStub> again = stubOn(path);
    QVERIFY(again);
    // The day has to come from the store, not the clock: a store begun on 10 March and reopened on
    // the 13th still says 10 March.
    QCOMPARE(again->storeFirstDay(), firstDay);
    QCOMPARE(send(again->listen(0), year).raw, answered);
}

// Gives the tests a `QCoreApplication`, whose event loop the sockets, timers and processes need,
// but no GUI.
QTEST_GUILESS_MAIN(TestBackendStubStore)
#include "tst_backend_stub_store.moc"
