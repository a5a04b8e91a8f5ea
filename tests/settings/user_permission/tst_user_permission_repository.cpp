// The permission table's wire form and the two calls, against hand-written
// replies of a fake back end.
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "settings/user_permission/user_permission_repository.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using namespace settings;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;

namespace {

// The paths are repeated here as plain text, so this test also checks that the repository calls
// exactly these routes.
const QString kGet = QStringLiteral("/api/UserPermission/GetPermissions");
const QString kSave = QStringLiteral("/api/UserPermission/SavePermissions");

// Numbers as texts, flags as 1 and "1", a non-object row, a row without a
// key, a real id: the server's looser habits.
const char kTableReply[] = R"({"success":true,"message":"ok","data":{
 "shop_id":"1001","user_id":17,"user_name":"cashier","user_type":"1","user_type_name":"Cashier",
 "is_customized":1,
 "order_permissions":{"all_access":false,"permissions":[
   {"permission_master_id":"12","permission_key":"settle_order","permission_name":"Settle","module_name":"Order",
    "display_order":1,"can_view":1,"can_export":false},
   7,
   {"permission_master_id":"12.0","permission_key":"discount","can_view":"yes"},
   {"permission_master_id":14,"can_view":"1"}]},
 "report_permissions":{"all_access_view":true,"permissions":[
   {"permission_master_id":30,"permission_key":"total_sales","can_view":"true","can_export":true}]}}})";

// What a call ended with. (QCoro's waitFor does not pass exceptions on.)
template<typename T>
struct Outcome {
    // Holds a value only if the call succeeded. After a failure it is empty and message holds the
    // text; kind is filled in only when the failure carries an API error.
    std::optional<T> value;
    QString message;
    std::optional<ApiErrorKind> kind;
};

// Wraps a call so that its failure comes back as data a test can compare. The task is taken by
// value and moved into co_await, so it lives in this coroutine while it runs. Only
// OperationFailure is caught; no other exception is turned into an outcome.
template<typename T>
QCoro::Task<Outcome<T>> outcomeOf(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const OperationFailure &failure) {
        outcome.message = failure.message();
        if (failure.apiError())
            outcome.kind = failure.apiError()->kind;
    }
    co_return outcome;
}

}   // namespace

// One server, client and repository serve all tests here. Canned replies and the timeout carry
// over from one test to the next, so each test sets its own reply and puts back a timeout it has
// changed.
class TestUserPermissionRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Clears only the recorded requests, so that the counts and the first() lookups refer to the
    // running test.
    void init() { m_server->clearRequests(); }

    void fetchReadsTheTableLeniently();
    void fetchFailures_data();
    void fetchFailures();
    void fetchTimesOutAndLosesConnection();
    void saveSendsOrderThenReportRows();
    void saveResults_data();
    void saveResults();
    // Waits for the preferences to be flushed while the temporary directory that holds prefs.json
    // still exists.
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

private:
    // Declared in the order they depend on each other, so destruction runs backwards: the
    // repository goes first, then the client, then the server.
    std::unique_ptr<FakeHttpServer> m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<UserPermissionRepository> m_repository;
    QTemporaryDir m_dir;
};

void TestUserPermissionRepository::initTestCase()
{
    // The file is chosen before init(), which keeps the test away from real preferences.
    // getPermissions() takes only a user id, so the shop id in its query has to come from the
    // value stored here.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    m_server = std::make_unique<FakeHttpServer>();
    QVERIFY(m_server->start());
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(m_server->baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    m_repository = std::make_unique<UserPermissionRepository>(*m_client);
}

void TestUserPermissionRepository::fetchReadsTheTableLeniently()
{
    m_server->reply("GET", kGet, CannedReply::json(kTableReply));
    const UserPermissionModel table = QCoro::waitFor(m_repository->getPermissions(17));

    const auto requests = m_server->requestsTo(kGet);
    QCOMPARE(requests.size(), 1);
    // Both ids travel in the query, shop first, and the GET carries no body.
    QCOMPARE(requests.first().query.toString(), QStringLiteral("shop_id=1001&user_id=17"));
    QVERIFY(requests.first().body.isEmpty());

    // The reply had "1001" and "1" as texts and the customized flag as the number 1; each has to
    // arrive in its proper type.
    QCOMPARE(table.shopId, 1001);
    QCOMPARE(table.userType, 1);
    QVERIFY(table.isCustomized);
    QCOMPARE(table.orderPermissions.permissions.size(), 3);   // the number is dropped
    const PermissionItemModel &settle = table.orderPermissions.permissions.at(0);
    QCOMPARE(settle.permissionMasterId, 12);
    QCOMPARE(settle.permissionName, QStringLiteral("Settle"));
    QCOMPARE(settle.moduleName, QStringLiteral("Order"));
    QVERIFY(settle.canView);
    const PermissionItemModel &discount = table.orderPermissions.permissions.at(1);
    QCOMPARE(discount.permissionMasterId, 0);   // "12.0" is not an integer
    QVERIFY(!discount.canView);                 // "yes" is not a flag
    // Four entries were sent and the bare 7 was dropped, so the row with id 14 moves up to index
    // 2. A missing key doesn't remove a row; it leaves the key empty, and the flag "1" still
    // counts as true.
    const PermissionItemModel &unnamed = table.orderPermissions.permissions.at(2);
    QCOMPARE(unnamed.permissionKey, QString());
    QVERIFY(unnamed.canView);
    QCOMPARE(table.reportPermissions.permissions.size(), 1);
    // The text "true" is accepted for a permission flag, though not for the reply's success field,
    // as fetchFailures_data() shows.
    QVERIFY(table.reportPermissions.permissions.first().canView);
    QVERIFY(table.reportPermissions.permissions.first().canExport);
}

// The repository passes the server's message on when there is one and falls back to a general text
// otherwise. In the last row the status decides: a 500 fails even though its body claims success.
void TestUserPermissionRepository::fetchFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("data is a list") << 200 << QByteArray(R"({"success":true,"data":[]})")
                                    << QStringLiteral("Unable to load permissions");
    QTest::newRow("success in quotes") << 200 << QByteArray(R"({"success":"true","data":{}})")
                                       << QStringLiteral("Unable to load permissions");
    QTest::newRow("server's message") << 200 << QByteArray(R"({"success":false,"message":"No such user"})")
                                      << QStringLiteral("No such user");
    QTest::newRow("bare list") << 200 << QByteArray("[1,2]") << QStringLiteral("Unable to load permissions");
    QTest::newRow("status 500") << 500 << QByteArray(R"({"success":true,"data":{}})")
                                << QStringLiteral("Request failed (500)");
}

void TestUserPermissionRepository::fetchFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    m_server->reply("GET", kGet, CannedReply::json(body, status));
    const auto outcome = QCoro::waitFor(outcomeOf(m_repository->getPermissions(17)));
    QVERIFY(!outcome.value);
    QCOMPARE(outcome.message, error);
    // None of these failures has a kind, not even the 500. Callers can recognise a time-out or a
    // lost connection by the kind, but not a refusal.
    QVERIFY(!outcome.kind);
}

void TestUserPermissionRepository::fetchTimesOutAndLosesConnection()
{
    CannedReply never;
    never.never = true;
    m_server->reply("GET", kGet, never);
    // Short enough that the test doesn't wait for long. It is put back to 30 seconds right after
    // the call, because later tests use the same repository and could otherwise time out on a slow
    // machine.
    m_repository->setTimeout(std::chrono::milliseconds(50));
    const auto late = QCoro::waitFor(outcomeOf(m_repository->getPermissions(17)));
    m_repository->setTimeout(std::chrono::seconds(30));
    QVERIFY(!late.value);
    QCOMPARE(late.kind, std::optional<ApiErrorKind>(ApiErrorKind::Timeout));

    // An unreadable body with a normal status still has to give a message, but it must not be
    // taken for a network failure, so its kind stays empty.
    m_server->reply("GET", kGet, CannedReply::json("not json"));
    const auto garbled = QCoro::waitFor(outcomeOf(m_repository->getPermissions(17)));
    QVERIFY(!garbled.value);
    QVERIFY(!garbled.message.isEmpty());
    QVERIFY(!garbled.kind);

    // Nothing listens on the port of a server that is gone.
    quint16 port = 0;
    {
        // A server is started just to be given a port; when the block ends it is destroyed and the
        // port is closed. Connecting there is then refused at once, instead of running into the
        // timeout.
        FakeHttpServer gone;
        QVERIFY(gone.start());
        port = gone.port();
    }
    // The lost connection gets its own client and repository, so the shared ones keep pointing at
    // the running server.
    ApiSettings settings;
    settings.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    ApiClient offline(settings);
    UserPermissionRepository repository(offline);
    const auto lost = QCoro::waitFor(outcomeOf(repository.getPermissions(17)));
    QVERIFY(!lost.value);
    QCOMPARE(lost.kind, std::optional<ApiErrorKind>(ApiErrorKind::NoConnection));
}

void TestUserPermissionRepository::saveSendsOrderThenReportRows()
{
    m_server->reply("GET", kGet, CannedReply::json(kTableReply));
    const UserPermissionModel table = QCoro::waitFor(m_repository->getPermissions(17));
    PermissionGroupModel orders = table.orderPermissions;
    // Takes view away from row 12, whose export was already false, so it is sent as (false,
    // false). The copy is edited and the fetched table stays as it was for the comparison below.
    orders.permissions[0] = orders.permissions[0].copyWith(false);
    // Replaces only the order group; the report rows have to come through the copy unchanged.
    const UserPermissionModel edited = table.copyWith(orders);
    QCOMPARE(edited.reportPermissions, table.reportPermissions);

    m_server->reply("POST", kSave, CannedReply::json(R"({"success":true,"message":"Saved"})"));
    const QString message = QCoro::waitFor(
        m_repository->savePermissions(SaveUserPermissionRequest::fromTable(edited, QStringLiteral("1001"))));
    QCOMPARE(message, QStringLiteral("Saved"));
    const auto requests = m_server->requestsTo(kSave);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().headers.value("content-type"), QByteArray("application/json"));
    // Compares the raw bytes, so key order and the lack of white space count too. Order rows 12, 0
    // and 14 come before report row 30. The row whose id "12.0" couldn't be read is still sent,
    // with id 0, and so is the row without a key.
    QCOMPARE(requests.first().body, QByteArray(R"({"shop_id":"1001","user_id":17,"permissions":[)"
                                               R"({"permission_master_id":12,"can_view":false,"can_export":false},)"
                                               R"({"permission_master_id":0,"can_view":false,"can_export":false},)"
                                               R"({"permission_master_id":14,"can_view":true,"can_export":false},)"
                                               R"({"permission_master_id":30,"can_view":true,"can_export":true}]})"));
}

// A success without a message gives an empty text, leaving the wording to the caller. A refusal
// without a message gets the general text, and 404 is reported by its status even with an empty
// body.
void TestUserPermissionRepository::saveResults_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("text");
    QTest::newRow("no message") << 200 << QByteArray(R"({"success":true})") << true << QString();
    QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"Locked"})") << false
                             << QStringLiteral("Locked");
    QTest::newRow("refused silently") << 200 << QByteArray(R"({"success":0})") << false
                                      << QStringLiteral("Unable to save permissions");
    QTest::newRow("status 404") << 404 << QByteArray() << false << QStringLiteral("Request failed (404)");
}

void TestUserPermissionRepository::saveResults()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, succeeds);
    QFETCH(QString, text);
    m_server->reply("POST", kSave, CannedReply::json(body, status));
    // The request is filled by hand and has no permission rows, because only the handling of the
    // reply is tested here.
    SaveUserPermissionRequest request;
    request.shopId = QStringLiteral("1001");
    request.userId = 17;
    const auto outcome = QCoro::waitFor(outcomeOf(m_repository->savePermissions(request)));
    QCOMPARE(outcome.value.has_value(), succeeds);
    // On success the returned text is compared, otherwise the failure's message. The check above
    // has already made sure that the value exists before it is read.
    QCOMPARE(succeeds ? *outcome.value : outcome.message, text);
}

// Nothing here shows a window, so a core application with an event loop is enough and no display
// is needed.
QTEST_GUILESS_MAIN(TestUserPermissionRepository)
#include "tst_user_permission_repository.moc"
