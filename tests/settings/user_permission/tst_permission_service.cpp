// The permission checks of the logins, the stored snapshots and their
// refresh, against a fake back end and a real local store.
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/app_clock.h"
#include "core/utils/text_form.h"
#include "settings/user_permission/permission_service.h"
#include "settings/user_permission/user_permission_local_data_source.h"
#include "settings/user_permission/user_permission_repository.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace settings;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using Json = jsonutil::Json;

namespace {

// Used both to register the canned reply and to look up the recorded requests, so the two cannot
// drift apart.
const QString kGet = QStringLiteral("/api/UserPermission/GetPermissions");

// A cashier who may settle but not give discounts; "discount" appears twice
// and the later row wins. Reports: view without export, export without view.
const char kCashierTable[] = R"({"success":true,"data":{"shop_id":1001,"user_id":99,
 "order_permissions":{"permissions":[
   {"permission_master_id":1,"permission_key":"settle_order","can_view":true},
   {"permission_master_id":2,"permission_key":"discount","can_view":true},
   {"permission_master_id":3,"permission_key":"void_order","can_view":false},
   {"permission_master_id":2,"permission_key":"discount","can_view":false}]},
 "report_permissions":{"permissions":[
   {"permission_master_id":10,"permission_key":"total_sales","can_view":true,"can_export":false},
   {"permission_master_id":11,"permission_key":"tax_summary","can_view":false,"can_export":true}]}}})";

// The stored form of a waiter (user 8) who may only delete items.
const char kWaiterEntry[] = R"({"shop_id":"1001","user_id":8,"fetched_at":"2026-03-04T05:06:07.089",)"
                            R"("order_access":{"delete_item_active_order":true,"delete_kot_active_order":false},)"
                            R"("report_access":{"customer_list":{"can_view":true,"can_export":true}}})";

}   // namespace

// Runs the service with its repository and local data source over a canned HTTP server and a store
// in a temporary folder. The preferences are shared by the whole process: login flags and user id
// survive from one test to the next, and init() sets only the shop id again. A test that asks for
// a decision must therefore set its login first.
class TestPermissionService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Waits for outstanding preference writes while the temporary folder still exists; it is
    // removed with the test object.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void snapshotStoredForm();
    void unreadableEntries_data();
    void unreadableEntries();
    void lenientEntries();
    void hugeNumbersDoNotWrap_data();
    void hugeNumbersDoNotWrap();

    void decisions_data();
    void decisions();
    void staffLoginReadsItsStoredRules();
    void refreshStoresAndAppliesTheFetchedRules();
    void refreshWithoutShopOrUsableIdDoesNothing();
    void failedRefreshFallsBackToStoredRules();
    void closedBoxKeepsOnlyTheFetchedRules();
    void backgroundRefreshOfTheLoggedInUser();

private:
    void loginAsStaff(const QString &userId);
    void storeEntry(const QString &key, const QByteArray &json);
    // Fetches the box from the current store on each call, because init() replaces the store and
    // an older handle would belong to the previous one.
    localdb::TypedBox<QString> box() { return m_store->box<QString>(QString::fromLatin1(kUserPermissionBox)); }

    // The order of these members counts. Destruction runs backwards, so the service goes before
    // the sources it was built on, those before the store and the client, and the folder goes
    // last.
    QTemporaryDir m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<UserPermissionRepository> m_repository;
    std::unique_ptr<UserPermissionLocalDataSource> m_local;
    std::unique_ptr<PermissionService> m_service;
    // Numbers the store folders: boxes1, boxes2 and so on. init() runs for every data row too, so
    // rows do not see each other's entries.
    int m_run = 0;
};

void TestPermissionService::initTestCase()
{
    // The file is named before init() is called, so the preferences of this run live in the
    // temporary folder.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    m_server = std::make_unique<FakeHttpServer>();
    // The server is started before its address is taken for the client's settings. One server and
    // one client then serve the whole run.
    QVERIFY(m_server->start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server->baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
}

void TestPermissionService::init()
{
    const QString folder = m_dir.filePath(QStringLiteral("boxes%1").arg(++m_run));
    QVERIFY(QDir().mkpath(folder));
    m_store = std::make_unique<localdb::LocalStore>();
    m_store->init(folder);
    // The checks and refreshes below rely on this box being open;
    // closedBoxKeepsOnlyTheFetchedRules closes it again on purpose.
    QVERIFY(m_store->openBox(QString::fromLatin1(kUserPermissionBox)).ok());
    m_repository = std::make_unique<UserPermissionRepository>(*m_client);
    m_local = std::make_unique<UserPermissionLocalDataSource>(*m_store);
    // Built last, since it is handed the two objects made just above. A new service also starts
    // without a kept snapshot from the test before.
    m_service = std::make_unique<PermissionService>(*m_repository, *m_local);
    // The server outlives the single test, so its recorded requests are dropped here; otherwise
    // the checks for no requests would count those of earlier tests.
    m_server->clearRequests();
    // Puts the cashier table back as the answer, since failedRefreshFallsBackToStoredRules
    // replaces it with failures.
    m_server->reply("GET", kGet, CannedReply::json(kCashierTable));
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
}

void TestPermissionService::cleanup()
{
    // The service goes before the store, because it reaches the stored snapshots through it.
    m_service.reset();
    m_store.reset();
}

// Clears the administrator flag as well, because that flag outranks the staff flag and may still
// be set from an earlier test. With it left on, every check would be allowed.
void TestPermissionService::loginAsStaff(const QString &userId)
{
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setUserId(userId));
}

// Writes the raw text past the snapshot's own writer, so that entries it would never produce can
// be stored. The key is shop id, colon, user id, as in "1001:8". A failed check here is recorded
// but does not stop the calling test.
void TestPermissionService::storeEntry(const QString &key, const QByteArray &json)
{
    QVERIFY(box().put(key, QString::fromUtf8(json)).ok());
}

// Pins the exact text and key under which a snapshot is stored. Entries already saved on a
// terminal depend on this form, so a changed field name or number format shows up here.
void TestPermissionService::snapshotStoredForm()
{
    UserPermissionSnapshot snapshot;
    snapshot.shopId = QStringLiteral("1042");
    snapshot.userId = 17;
    // The 89 milliseconds must be written with three digits, as ".089"; ".89" would read back as
    // 890.
    snapshot.fetchedAt = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // Set in an order that is not alphabetical: the stored text must keep "void_order" ahead of
    // "discount", the order of insertion.
    snapshot.setOrderAccess(QStringLiteral("void_order"), false);
    snapshot.setOrderAccess(QStringLiteral("discount"), true);
    snapshot.setReportAccess(QStringLiteral("total_sales"), ReportAccess{true, false});
    QVERIFY(m_local->write(snapshot).ok());
    QCOMPARE(box().keys(), QList<localdb::BoxKey>{localdb::BoxKey(QStringLiteral("1042:17"))});
    QCOMPARE(box().get(QStringLiteral("1042:17")).value_or(QString()),
             QStringLiteral(R"({"shop_id":"1042","user_id":17,"fetched_at":"2026-03-04T05:06:07.089",)"
                            R"("order_access":{"void_order":false,"discount":true},)"
                            R"("report_access":{"total_sales":{"can_view":true,"can_export":false}}})"));
    // The round trip must give back an equal snapshot.
    QCOMPARE(m_local->read(QStringLiteral("1042"), 17), std::optional<UserPermissionSnapshot>(snapshot));
}

void TestPermissionService::unreadableEntries_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("user id in quotes") << QByteArray(R"({"shop_id":"1001","user_id":"8","order_access":{}})");
    // 8.0 equals 8 in value, but JSON parses it as a real number, and the stored id must be an
    // integer.
    QTest::newRow("user id real") << QByteArray(R"({"shop_id":"1001","user_id":8.0})");
    QTest::newRow("order access a list") << QByteArray(R"({"user_id":8,"order_access":[]})");
    QTest::newRow("report access a text") << QByteArray(R"({"user_id":8,"report_access":"all"})");
    // A single report entry of the wrong shape makes the whole snapshot unreadable, unlike a wrong
    // flag in order_access, which only reads as false.
    QTest::newRow("report entry a flag") << QByteArray(R"({"user_id":8,"report_access":{"tax_summary":true}})");
    QTest::newRow("not an object") << QByteArray(R"([1])");
    QTest::newRow("not JSON") << QByteArray("{broken");
}

void TestPermissionService::unreadableEntries()
{
    QFETCH(QByteArray, entry);
    storeEntry(QStringLiteral("1001:8"), entry);
    QVERIFY(!m_local->read(QStringLiteral("1001"), 8));
    // An unreadable entry counts as none: the staff login is denied.
    loginAsStaff(QStringLiteral("8"));
    QVERIFY(!m_service->can(OrderPermission::deleteItem));
    // Nor does an unreadable entry set off a download to replace it: a check answers from what is
    // stored.
    QVERIFY(m_server->requests().isEmpty());
}

void TestPermissionService::hugeNumbersDoNotWrap_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("read");
    QTest::newRow("in range") << QByteArray("12") << 12;
    QTest::newRow("text in range") << QByteArray(R"("12")") << 12;
    // This is 2^64 - 1, which has all 64 bits set and would turn into -1 in a signed 64-bit
    // integer.
    QTest::newRow("wraps to -1 as 64 bits") << QByteArray("18446744073709551615") << 0;
    // This is 2^32 + 12. It fits in 64 bits, but cutting it down to 32 leaves 12, the id of the
    // first row.
    QTest::newRow("wraps to 12 as 32 bits") << QByteArray("4294967308") << 0;
    // The same number in quotes goes through the conversion from text, which has to respect the
    // same limit.
    QTest::newRow("text past int") << QByteArray(R"("4294967308")") << 0;
}

// A permission row's numbers are read leniently, but a number past int's
// range is unreadable (0), never wrapped into another id.
void TestPermissionService::hugeNumbersDoNotWrap()
{
    QFETCH(QByteArray, value);
    QFETCH(int, read);
    // The value is pasted in as written, quotes included, so that the parser sees either a JSON
    // number or a JSON text.
    const std::optional<jsonutil::Json> row = jsonutil::parse(QByteArray(R"({"permission_master_id":)") + value + "}");
    QVERIFY(row);
    QCOMPARE(PermissionItemModel::fromJson(*row).permissionMasterId, read);
    // The stored snapshot's user id is strict: out of range is unreadable.
    if (read == 0)
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, UserPermissionSnapshot::fromJson(*jsonutil::parse(
                                                             QByteArray(R"({"user_id":)") + value + "}")));
}

// Covers what a stored entry may get wrong or leave out and still be read. The defaults never
// grant anything: only a JSON true allows, while the number 1 and the text "true" count as false.
void TestPermissionService::lenientEntries()
{
    storeEntry(QStringLiteral("1001:8"),
               R"({"shop_id":1001,"order_access":{"discount":1,"void_order":"true","refund_order":true},)"
               R"("report_access":null})");
    const std::optional<UserPermissionSnapshot> read = m_local->read(QStringLiteral("1001"), 8);
    QVERIFY(read);
    QCOMPARE(read->shopId, QStringLiteral("1001"));
    // The entry has no user_id, so it reads as 0. The 8 in the key it was stored under is not used
    // to fill the gap.
    QCOMPARE(read->userId, 0);
    // A missing time becomes the start of the epoch, so the snapshot looks very old and not
    // freshly fetched.
    QCOMPARE(read->fetchedAt, QDateTime::fromMSecsSinceEpoch(0).toLocalTime());
    // Expects a present false, not an empty optional: the key is kept although its value had the
    // wrong type.
    QCOMPARE(read->orderAccessOf(QStringLiteral("discount")), std::optional<bool>(false));
    QCOMPARE(read->orderAccessOf(QStringLiteral("void_order")), std::optional<bool>(false));
    QCOMPARE(read->orderAccessOf(QStringLiteral("refund_order")), std::optional<bool>(true));
    // A null section reads as an empty one, whereas a text or a list in that place makes the entry
    // unreadable.
    QVERIFY(read->reportAccess.isEmpty());
}

void TestPermissionService::decisions_data()
{
    // A check is "everything", or "order:", "view:" or "export:" and a key.
    QTest::addColumn<bool>("admin");
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("check");
    QTest::addColumn<bool>("allowed");
    const QString all = QStringLiteral("everything");
    QTest::newRow("administrator") << true << false << "8" << false << all << true;
    // With both flags set the administrator wins; a staff login without a snapshot would be denied
    // here.
    QTest::newRow("administrator and staff flags, no snapshot") << true << true << "8" << false << all << true;
    // Without a staff login nothing is restricted, even though no snapshot exists.
    QTest::newRow("no login") << false << false << "8" << false << all << true;
    QTest::newRow("no login, no user id") << false << false << "" << false << all << true;
    QTest::newRow("staff without a snapshot: order")
        << false << true << "8" << false << "order:delete_item_active_order" << false;
    QTest::newRow("staff without a snapshot: report") << false << true << "8" << false << "view:customer_list" << false;
    QTest::newRow("staff without a user id") << false << true << "" << true << all << false;
    // Qt's toInt turns "eight" into 0, and this row also stores an entry under "1001:0" that would
    // allow deleting items. Denying everything shows that the failed conversion is noticed and
    // that entry is not read.
    QTest::newRow("staff with a user id of letters") << false << true << "eight" << true << all << false;
    QTest::newRow("stored true") << false << true << "8" << true << "order:delete_item_active_order" << true;
    QTest::newRow("stored false") << false << true << "8" << true << "order:delete_kot_active_order" << false;
    QTest::newRow("missing order key") << false << true << "8" << true << "order:discount" << false;
    QTest::newRow("view without export: view") << false << true << "8" << true << "view:customer_list" << true;
    QTest::newRow("view without export: export") << false << true << "8" << true << "export:customer_list" << false;
    // View and export are decided separately. Export may be allowed while view is not, and neither
    // answer is derived from the other.
    QTest::newRow("export without view: view") << false << true << "8" << true << "view:tax_summary" << false;
    QTest::newRow("export without view: export") << false << true << "8" << true << "export:tax_summary" << true;
    QTest::newRow("missing report key: view") << false << true << "8" << true << "view:fiscal_report" << false;
    QTest::newRow("missing report key: export") << false << true << "8" << true << "export:fiscal_report" << false;
}

// Who may do what: the logins that are always allowed, and a staff login
// answered from its stored snapshot, where anything missing denies.
void TestPermissionService::decisions()
{
    QFETCH(bool, admin);
    QFETCH(bool, user);
    QFETCH(QString, userId);
    QFETCH(bool, stored);
    QFETCH(QString, check);
    QFETCH(bool, allowed);
    // Stored under user 8 and under 0, which an unusable id must not reach.
    const QByteArray entry = R"({"shop_id":"1001","user_id":8,)"
                             R"("order_access":{"delete_item_active_order":true,"delete_kot_active_order":false},)"
                             R"("report_access":{"customer_list":{"can_view":true,"can_export":false},)"
                             R"("tax_summary":{"can_view":false,"can_export":true}}})";
    // Both keys hold the same rules, so a wrong lookup under 0 would show as an allowed check and
    // not go unnoticed.
    if (stored) {
        storeEntry(QStringLiteral("1001:8"), entry);
        storeEntry(QStringLiteral("1001:0"), entry);
    }
    QCoro::waitFor(AppPref::setIsAdminLogin(admin));
    QCoro::waitFor(AppPref::setIsUserLogin(user));
    QCoro::waitFor(AppPref::setUserId(userId));

    if (check == QLatin1String("everything")) {
        // Goes through the complete lists, so a permission added later is covered by the rows that
        // allow or deny everything.
        for (OrderPermission permission : allOrderPermissions())
            QCOMPARE(m_service->can(permission), allowed);
        for (ReportPermission permission : allReportPermissions()) {
            QCOMPARE(m_service->canViewReport(permission), allowed);
            QCOMPARE(m_service->canExportReport(permission), allowed);
        }
    } else {
        // "view:customer_list" splits into the kind "view" and the key "customer_list". The second
        // call takes everything after the first colon.
        const QString kind = check.section(QLatin1Char(':'), 0, 0);
        const QString key = check.section(QLatin1Char(':'), 1);
        // Stays empty until a permission with this key is found. A mistyped key or kind in the
        // data then fails at the check below and does not pass as a denial.
        std::optional<bool> answer;
        for (OrderPermission permission : allOrderPermissions())
            if (kind == QLatin1String("order") && permissionKey(permission) == key)
                answer = m_service->can(permission);
        for (ReportPermission permission : allReportPermissions()) {
            if (permissionKey(permission) != key)
                continue;
            if (kind == QLatin1String("view"))
                answer = m_service->canViewReport(permission);
            else if (kind == QLatin1String("export"))
                answer = m_service->canExportReport(permission);
        }
        QVERIFY2(answer, qPrintable(check));
        QCOMPARE(*answer, allowed);
    }
    QVERIFY(m_server->requests().isEmpty());   // a check never downloads
}

// Two users share the terminal: 8 has a stored entry, 99 gets one by refresh. Switching the login
// must switch the rules, with no answer carried over from the other user.
void TestPermissionService::staffLoginReadsItsStoredRules()
{
    storeEntry(QStringLiteral("1001:8"), kWaiterEntry);
    // refresh() gets the id as an argument, so the rules can be fetched before the preferences
    // name this user as logged in.
    QCoro::waitFor(m_service->refresh(QStringLiteral("99")));
    loginAsStaff(QStringLiteral("99"));
    QVERIFY(m_service->can(OrderPermission::settleOrder));
    QVERIFY(!m_service->can(OrderPermission::discount));   // the later row
    QVERIFY(!m_service->can(OrderPermission::voidOrder));
    QVERIFY(!m_service->can(OrderPermission::refundOrder));   // no row
    QVERIFY(m_service->canViewReport(ReportPermission::totalSales));
    QVERIFY(!m_service->canExportReport(ReportPermission::totalSales));
    QVERIFY(!m_service->canViewReport(ReportPermission::taxSummary));
    QVERIFY(m_service->canExportReport(ReportPermission::taxSummary));
    QVERIFY(!m_service->canViewReport(ReportPermission::fiscalReport));
    QVERIFY(!m_service->canExportReport(ReportPermission::fiscalReport));

    // Another staff user on this terminal: their stored rules, no download.
    m_server->clearRequests();
    loginAsStaff(QStringLiteral("8"));
    QVERIFY(m_service->can(OrderPermission::deleteItem));
    QVERIFY(!m_service->can(OrderPermission::deleteKot));
    // User 99 was just allowed to settle, and the waiter's entry has no such key. An allowed
    // answer here would come from the snapshot kept for 99.
    QVERIFY(!m_service->can(OrderPermission::settleOrder));
    QVERIFY(m_service->canExportReport(ReportPermission::customerList));
    QVERIFY(m_server->requests().isEmpty());
    // The checks themselves replaced the kept snapshot with the one of the user now logged in.
    QCOMPARE(m_service->keptSnapshot()->userId, 8);
}

void TestPermissionService::refreshStoresAndAppliesTheFetchedRules()
{
    QCoro::waitFor(m_service->refresh(QStringLiteral("99")));
    QCOMPARE(m_server->requestsTo(kGet).size(), 1);
    QCOMPARE(m_server->requestsTo(kGet).first().query.queryItemValue(QStringLiteral("user_id")), QStringLiteral("99"));
    const std::optional<UserPermissionSnapshot> stored = m_local->read(QStringLiteral("1001"), 99);
    QVERIFY(stored);
    // What is kept in memory must equal what was stored, so a later read from the box gives the
    // same decisions.
    QCOMPARE(m_service->keptSnapshot(), stored);
    const Json json = stored->toJson();
    // "discount" appears twice in the reply, first true and later false. It keeps the second
    // place, where it first appeared, and takes the value of the later row.
    QCOMPARE(json["order_access"].dump(), std::string(R"({"settle_order":true,"discount":false,"void_order":false})"));
    // Allows for a slow run, but a time stored with a shift of an hour or more in either direction
    // fails.
    QVERIFY(std::abs(stored->fetchedAt.secsTo(appclock::now())) < 3600);
}

void TestPermissionService::refreshWithoutShopOrUsableIdDoesNothing()
{
    // The shop id is still set here, so the unusable user id alone must stop the refresh. The next
    // call turns this around: a usable id but no shop.
    QCoro::waitFor(m_service->refresh(QStringLiteral("abc")));
    QCoro::waitFor(AppPref::setShopId(QString()));
    QCoro::waitFor(m_service->refresh(QStringLiteral("99")));
    QVERIFY(m_server->requests().isEmpty());
    QVERIFY(box().isEmpty());
    QVERIFY(!m_service->keptSnapshot());
}

void TestPermissionService::failedRefreshFallsBackToStoredRules()
{
    storeEntry(QStringLiteral("1001:8"), kWaiterEntry);
    loginAsStaff(QStringLiteral("8"));
    // First kind of failure: readable JSON whose success flag is false. Further down the server
    // answers with status 500 instead, and both must lead back to the stored rules.
    m_server->reply("GET", kGet, CannedReply::json(R"({"success":false,"message":"down"})"));
    QCoro::waitFor(m_service->refresh(QStringLiteral("8")));
    QVERIFY(m_service->can(OrderPermission::deleteItem));
    QCOMPARE(m_service->keptSnapshot()->userId, 8);

    // Nothing stored for user 99: the kept snapshot becomes none.
    m_server->reply("GET", kGet, CannedReply::json("", 500));
    // Refreshes 99 while 8 is still logged in. The snapshot of 8 must not stay as if it belonged
    // to 99.
    QCoro::waitFor(m_service->refresh(QStringLiteral("99")));
    QVERIFY(!m_service->keptSnapshot());
    loginAsStaff(QStringLiteral("99"));
    QVERIFY(!m_service->can(OrderPermission::settleOrder));
}

// With the box closed the fetched rules cannot be stored, yet they must work for as long as the
// service keeps them in memory.
void TestPermissionService::closedBoxKeepsOnlyTheFetchedRules()
{
    m_store->closeBox(QString::fromLatin1(kUserPermissionBox));
    loginAsStaff(QStringLiteral("99"));
    QCoro::waitFor(m_service->refresh(QStringLiteral("99")));
    QVERIFY(m_service->can(OrderPermission::settleOrder));
    // Switching to 8 finds nothing to read and gives up the snapshot kept for 99. That is why
    // going back to 99 below is denied, though it was allowed a moment ago.
    loginAsStaff(QStringLiteral("8"));
    QVERIFY(!m_service->can(OrderPermission::deleteItem));
    loginAsStaff(QStringLiteral("99"));
    QVERIFY(!m_service->can(OrderPermission::settleOrder));   // nothing was stored
}

void TestPermissionService::backgroundRefreshOfTheLoggedInUser()
{
    // An administrator login fetches nothing.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    // The staff flag is set as well, with a usable id, so only the administrator flag can be what
    // prevents the download.
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("99")));
    QCoro::waitFor(m_service->refreshCurrentUser());
    QVERIFY(m_server->requests().isEmpty());

    loginAsStaff(QStringLiteral("99"));
    m_service->refreshCurrentUserInBackground();
    // Nothing has run the event loop since the call, so the reply cannot have been handled yet.
    QVERIFY(!m_service->keptSnapshot());   // returned before the reply
    // Runs the event loop while it waits, which lets the reply come in, and goes on as soon as the
    // snapshot is there.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->keptSnapshot().has_value(), 10000);
    // Read without further waiting: the entry must already be in the box once the kept snapshot is
    // visible.
    QVERIFY(m_local->read(QStringLiteral("1001"), 99));
    QVERIFY(m_service->can(OrderPermission::settleOrder));
}

// Creates a QCoreApplication: these tests need an event loop for the network and the coroutines,
// but no windows.
QTEST_GUILESS_MAIN(TestPermissionService)
#include "tst_permission_service.moc"
