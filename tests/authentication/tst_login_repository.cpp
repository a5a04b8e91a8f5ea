// The login calls against hand-written replies of a fake back end: what each
// request carries and how each reply shape is read.
#include "authentication/data/login_repository.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/operation/run_operation.h"
#include "support/fake_http_server.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using json = nlohmann::ordered_json;

namespace {

const QString kUser = QStringLiteral("/api/UserMaster");
const QString kStatus = QStringLiteral("/api/FoodUserMaster");
const QString kDeviceId = QStringLiteral("/api/tablorixWD/GetSetPosDeviceId");

// Blocks in a nested event loop until the task has finished, so the tests can stay ordinary
// functions and read results in sequence. Calls that are expected to throw go through failureOf
// instead.
template<typename T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// What a call failed with: the error's message, "kind:<n>" for an error of
// the client, or "none" when it did not fail. (QCoro::waitFor does not carry
// an exception out of a task, so the task catches its own.)
template<typename T>
QCoro::Task<QString> failureOfTask(QCoro::Task<T> task)
{
    // The task was taken by value, so it lives in this coroutine's frame until the await is over.
    // Its result is dropped, since only the way it ends matters here.
    try {
        co_await std::move(task);
    } catch (const OperationFailure &e) {
        // The kind is given as a number so that a test can build the same text from an
        // ApiErrorKind value. The suffix appears only when the error message contains "secret",
        // the password noConnectionThrows logs in with, so a message that repeats the password
        // breaks that comparison.
        if (e.apiError())
            co_return QString::fromLatin1("kind:%1").arg(int(e.apiError()->kind))
                + (e.apiError()->message.contains(QLatin1String("secret")) ? QString::fromLatin1(" (names the secret)")
                                                                           : QString());
        // Without a client error behind it, the failure comes from the repository's own reading of
        // a reply, and its message is compared word for word, as in "GetSetPosDeviceId failed:
        // 503".
        co_return e.message();
    }
    // A call that wrongly succeeds shows up as a plain text mismatch against the expected failure.
    co_return QString::fromLatin1("none");
}

// The blocking side of failureOfTask: the exception is turned into text inside the coroutine, so
// waitFor only ever has a QString to hand over.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    return QCoro::waitFor(failureOfTask(std::move(task)));
}

}   // namespace

// Qt Test runs the private slots in the order declared here: initTestCase once, init before each
// test function and each data row, and a slot ending in _data supplies the rows for its namesake.
// All tests but noConnectionThrows share one server, client and repository. A typical test sets a
// canned reply for a method and path, runs one repository call, then checks the result and what
// the server recorded.
class TestLoginRepository : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void restaurantLoginRequest();
    void restaurantLoginReplies_data();
    void restaurantLoginReplies();
    void userLoginReplies();
    void partnerPathAndStatus();
    void demoLoginUsesTheSettings();
    void deviceRegistration_data();
    void deviceRegistration();
    void deviceRegistrationRefusedStatusThrows();
    void staffList_data();
    void staffList();
    void deviceStatus();
    void adminUserAndForgottenPassword();
    void noConnectionThrows();

private:
    // Members are destroyed in reverse order, so the repository goes before the client it was
    // built from, and the client before the server. Keep this order when adding members.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<LoginRepository> m_repository;
    QTemporaryDir m_dir;
};

// Builds the shared fixture. When a check fails here, Qt Test skips the test functions altogether.
void TestLoginRepository::initTestCase()
{
    // The server has to be running before its base URL goes into the settings below.
    QVERIFY(m_server.start());
    ApiSettings settings;
    // Both endpoints lead to the same fake server, so the tests tell calls apart by method and
    // path and not by endpoint.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    m_client = std::make_unique<ApiClient>(settings);
    LoginSettings login;
    login.demoUserName = QStringLiteral("demo-user");
    login.demoPassword = QStringLiteral("4321");
    m_repository = std::make_unique<LoginRepository>(*m_client, login);
    // A fixed clock makes the login time predictable. The 89 milliseconds are there to show zero
    // padding: the request must carry ".089".
    m_repository->setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89)); });
    // The store is moved into the temporary directory before AppPref::init runs, and the values
    // are set only after that. Shop 77 and device dev-1 are what deviceRegistration later expects
    // in its query.
    AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("77")));
    QCoro::waitFor(AppPref::setDeviceId(QStringLiteral("dev-1")));
}

void TestLoginRepository::init()
{
    // The server outlives the single test, so without this the size checks and first() would also
    // see requests of earlier tests and rows.
    m_server.clearRequests();
}

void TestLoginRepository::restaurantLoginRequest()
{
    m_server.reply("GET", kUser + QStringLiteral("/AdminUserPOSLogin"),
                   CannedReply::json("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}"));
    // The password is chosen to break under careless encoding: a bare '&' would end the value
    // after "p a", and "%41" sent unescaped would be decoded to "A".
    const RestaurantLoginResult result =
        run(m_repository->restaurantLogin(QStringLiteral("Owner@Example.test"), QStringLiteral("p a&s+s%41%")));
    QCOMPARE(result.shopId, std::optional<QString>(QStringLiteral("42")));
    const auto requests = m_server.requestsTo(kUser + QStringLiteral("/AdminUserPOSLogin"));
    // Checked before first() is called, because first() on an empty list is not allowed.
    QCOMPARE(requests.size(), 1);
    const QUrlQuery &query = requests.first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("email_id"), QUrl::FullyDecoded),
             QStringLiteral("Owner@Example.test"));
    // Blanks, '&', '+' and '%' arrive as typed.
    QCOMPARE(query.queryItemValue(QStringLiteral("pwd"), QUrl::FullyDecoded), QStringLiteral("p a&s+s%41%"));
    QCOMPARE(query.queryItemValue(QStringLiteral("device_type")), QStringLiteral("0"));
    // This is not the stored device id: the preferences hold "dev-1", yet this call is expected to
    // send "1234".
    QCOMPARE(query.queryItemValue(QStringLiteral("device_id")), QStringLiteral("1234"));
    QCOMPARE(query.queryItemValue(QStringLiteral("login_datetime"), QUrl::FullyDecoded),
             QStringLiteral("2026-03-04 05:06:07.089"));
}

// The shop id counts only when the message is "Success" and the first entry holds a usable text or
// number; otherwise the result carries the message alone.
void TestLoginRepository::restaurantLoginReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shopId");   // "-": none
    QTest::newRow("success") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":\"9\"}]}")
                             << "Success"
                             << "9";
    QTest::newRow("success, empty data") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[]}") << "Success"
                                         << "-";
    QTest::newRow("success, numeric shop")
        << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}") << "Success"
        << "42";
    // A shop the reply does not name is no shop, never the text "null".
    QTest::newRow("success, empty entry") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{}]}") << "Success"
                                          << "-";
    QTest::newRow("success, null shop") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":null}]}")
                                        << "Success"
                                        << "-";
    QTest::newRow("success, blank shop") << 200
                                         << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":\" \"}]}")
                                         << "Success"
                                         << "-";
    QTest::newRow("success, shop as a list")
        << 200 << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":[4]}]}") << "Success"
        << "-";
    // The entry does name shop 9, but the message is not "Success", so the shop must be dropped.
    QTest::newRow("refused") << 200 << QByteArray("{\"message\":\"Invalid credentials\",\"data\":[{\"shop_id\":9}]}")
                             << "Invalid credentials"
                             << "-";
    QTest::newRow("no message") << 200 << QByteArray("{}") << ""
                                << "-";
    // A 401 neither throws nor empties the result: the message in the body is still handed on.
    QTest::newRow("status not looked at") << 401 << QByteArray("{\"message\":\"Wrong password\"}") << "Wrong password"
                                          << "-";
}

void TestLoginRepository::restaurantLoginReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(QString, shopId);
    m_server.reply("GET", kUser + QStringLiteral("/AdminUserPOSLogin"), CannedReply::json(body, status));
    const RestaurantLoginResult result =
        run(m_repository->restaurantLogin(QStringLiteral("a@b.c"), QStringLiteral("x")));
    QCOMPARE(result.message, message);
    // "-" becomes nullopt, which differs from an optional holding an empty string, so a blank id
    // passed through as a shop would fail here.
    QCOMPARE(result.shopId, shopId == QLatin1String("-") ? std::nullopt : std::optional<QString>(shopId));
}

// Sets three replies in turn on one path: a user in a list, an empty list, and data of the wrong
// shape.
void TestLoginRepository::userLoginReplies()
{
    const QString path = kUser + QStringLiteral("/LoginPOSUserWithTokenFromAdmin");
    // The user is read whatever the message; a missing first name is empty.
    m_server.reply("POST", path,
                   CannedReply::json("{\"message\":\"Nope\",\"data\":[{\"user_name\":\"kim\",\"user_type\":1,"
                                     "\"status\":1,\"id\":5,\"shop_id\":42,\"last_name\":\"Lee\"}]}"));
    json body = json::object();
    body["user_name"] = "kim";
    const auto result = run(m_repository->loginPosUserWithTokenFromAdmin(body, false));
    // Both levels are checked before use: there can be no result at all, or a result without user
    // data.
    QVERIFY(result && result->userData);
    QCOMPARE(result->message, QStringLiteral("Nope"));
    QCOMPARE(result->userData->userType, QStringLiteral("1"));
    QCOMPARE(result->userData->id, QStringLiteral("5"));
    QCOMPARE(result->userData->firstName, QString());
    QVERIFY(result->userData->isActive());
    const auto sent = m_server.requestsTo(path);
    // Must stay ahead of the further calls below, which add requests to the same path.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().headers.value("content-type"), QByteArray("application/json"));
    // Parsing and dumping the sent body again leaves spacing out of the comparison. The ordered
    // json type keeps key order, so a change of order would still count.
    QCOMPARE(QString::fromStdString(json::parse(sent.first().body.toStdString()).dump()),
             QString::fromStdString(body.dump()));

    // An empty list is a valid answer without a user, so the result exists and only userData is
    // absent.
    m_server.reply("POST", path, CannedReply::json("{\"message\":\"Success\",\"data\":[]}"));
    const auto empty = run(m_repository->loginPosUserWithTokenFromAdmin(body, false));
    QVERIFY(empty && !empty->userData);

    // Data that is an object and not a list is an error and throws, unlike the empty list above.
    m_server.reply("POST", path, CannedReply::json("{\"message\":\"Success\",\"data\":{\"id\":1}}"));
    QCOMPARE(failureOf(m_repository->loginPosUserWithTokenFromAdmin(body, false)),
             QStringLiteral("login: \"data\" is not a list"));
}

// The flag true selects the partner path. The 500 yields no result although the body says
// "Success", and the count of one shows that the request did go there, once.
void TestLoginRepository::partnerPathAndStatus()
{
    const QString partner = kUser + QStringLiteral("/LoginPOSUserWithTokenFromAdminPartner");
    m_server.reply("POST", partner, CannedReply::json("{\"message\":\"Success\"}", 500));
    QVERIFY(!run(m_repository->loginPosUserWithTokenFromAdmin(json::object(), true)).has_value());
    QCOMPARE(m_server.requestsTo(partner).size(), 1);
}

void TestLoginRepository::demoLoginUsesTheSettings()
{
    const QString path = kUser + QStringLiteral("/LoginPOSUser");
    // The reply names "admin" while the settings hold "demo-user", so the name in the result can
    // only come from the reply.
    m_server.reply("GET", path, CannedReply::json("{\"message\":\"Success\",\"data\":[{\"user_name\":\"admin\"}]}"));
    const PosUserLoginResult result = run(m_repository->loginPosUser());
    QCOMPARE(result.userData->userName, QStringLiteral("admin"));
    const QUrlQuery query = m_server.requestsTo(path).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("user_name")), QStringLiteral("demo-user"));
    QCOMPARE(query.queryItemValue(QStringLiteral("password")), QStringLiteral("4321"));
}

// The data field is itself text in one of two forms: comma-separated pairs, or a JSON list with
// escaped quotes that needs a second parse.
void TestLoginRepository::deviceRegistration_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("smallId");
    QTest::addColumn<QString>("counter");
    QTest::newRow("pairs") << QByteArray("{\"message\":\"SUCCESS\",\"data\":\"small_id:7,pos_order_id:0\"}") << true
                           << "7"
                           << "0";
    // From "POS-42" the counter is the part after the hyphen, "42".
    QTest::newRow("json list") << QByteArray("{\"message\":\"SUCCESS\",\"data\":\"[{\\\"small_id\\\":\\\"ab\\\","
                                             "\\\"pos_order_id\\\":\\\"POS-42\\\"}]\"}")
                               << true << "ab"
                               << "42";
    // With two hyphens the middle part counts: "X-17-b" gives "17", not "b" and not "17-b".
    QTest::newRow("two hyphens") << QByteArray("{\"message\":\"SUCCESS\",\"data\":\"[{\\\"small_id\\\":\\\"c\\\","
                                               "\\\"pos_order_id\\\":\\\"X-17-b\\\"}]\"}")
                                 << true << "c"
                                 << "17";
    // A number without a hyphen is taken whole, and the missing small_id gives an empty text
    // instead of a failure.
    QTest::newRow("plain number") << QByteArray("{\"message\":\"SUCCESS\",\"data\":\"[{\\\"pos_order_id\\\":5}]\"}")
                                  << true << ""
                                  << "5";
    // This call wants "SUCCESS" in capitals, whereas restaurantLogin accepts "Success"; the data
    // is well formed, so only the message makes the result absent.
    QTest::newRow("not upper case") << QByteArray("{\"message\":\"Success\",\"data\":\"small_id:7,pos_order_id:0\"}")
                                    << false << ""
                                    << "";
}

void TestLoginRepository::deviceRegistration()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, present);
    QFETCH(QString, smallId);
    QFETCH(QString, counter);
    m_server.reply("GET", kDeviceId, CannedReply::json(body));
    const auto result = run(m_repository->getSetPosDeviceId());
    QCOMPARE(result.has_value(), present);
    if (present) {
        QCOMPARE(result->smallId, smallId);
        QCOMPARE(result->posOrderId, counter);
    }
    // Checked for the absent row too, since the request is the same whatever the reply says.
    const QUrlQuery query = m_server.requestsTo(kDeviceId).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("device_id")), QStringLiteral("dev-1"));
    QCOMPARE(query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("77"));
}

void TestLoginRepository::deviceRegistrationRefusedStatusThrows()
{
    // A refused status throws here, while loginPosUserWithTokenFromAdmin on the partner path
    // returns an empty optional for it.
    m_server.reply("GET", kDeviceId, CannedReply::json("{}", 503));
    QCOMPARE(failureOf(m_repository->getSetPosDeviceId()), QStringLiteral("GetSetPosDeviceId failed: 503"));
}

void TestLoginRepository::staffList_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");   // -1: absent
    QTest::newRow("two") << 200 << QByteArray("{\"data\":[{\"id\":1},{\"id\":2}]}") << 2;
    QTest::newRow("empty list") << 200 << QByteArray("{\"data\":[]}") << 0;
    // Missing data reads as an empty list, not as an absent one.
    QTest::newRow("no data") << 200 << QByteArray("{}") << 0;
    // The body lists a user, but the 500 makes the whole list absent.
    QTest::newRow("refused") << 500 << QByteArray("{\"data\":[{\"id\":1}]}") << -1;
}

void TestLoginRepository::staffList()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    m_server.reply("GET", kUser + QStringLiteral("/GetAllPOSUserforShop"), CannedReply::json(body, status));
    const auto users = run(m_repository->getAllPosUserForShop());
    // One column covers both outcomes: -1 expects no list, while 0 and above expect a list of that
    // size.
    QCOMPARE(users.has_value(), count >= 0);
    if (users)
        QCOMPARE(int(users->size()), count);
}

void TestLoginRepository::deviceStatus()
{
    const QString path = kStatus + QStringLiteral("/GetPosUserDeviceRealtimeStatus");
    m_server.reply("GET", path, CannedReply::json("{\"data\":[{\"login_status\":1,\"device_id\":\"T-9\"}]}"));
    const auto status = run(m_repository->getPosUserDeviceRealtimeStatus(QStringLiteral("5")));
    QVERIFY(status && status->isLoggedIn);
    QCOMPARE(status->deviceId, QStringLiteral("T-9"));
    QCOMPARE(m_server.requestsTo(path).first().query.queryItemValue(QStringLiteral("user_id")), QStringLiteral("5"));

    // The types are swapped against the first reply: the status is now text and does not count as
    // logged in, while the numeric device id is still turned into "3".
    m_server.reply("GET", path, CannedReply::json("{\"data\":[{\"login_status\":\"1\",\"device_id\":3}]}"));
    const auto text = run(m_repository->getPosUserDeviceRealtimeStatus(QStringLiteral("5")));
    QVERIFY(text && !text->isLoggedIn);   // only the number 1 counts
    QCOMPARE(text->deviceId, QStringLiteral("3"));

    // A record that names no terminal gives an empty id, not the text "null".
    for (const char *body :
         {"{\"data\":[{\"login_status\":1}]}", "{\"data\":[{\"login_status\":1,\"device_id\":null}]}"}) {
        m_server.reply("GET", path, CannedReply::json(body));
        const auto unnamed = run(m_repository->getPosUserDeviceRealtimeStatus(QStringLiteral("5")));
        QVERIFY(unnamed && unnamed->isLoggedIn);
        QCOMPARE(unnamed->deviceId, QString());
    }

    // Two kinds of nothing are told apart: without a data field the status is absent, but an empty
    // data list throws.
    m_server.reply("GET", path, CannedReply::json("{\"message\":\"none\"}"));
    QVERIFY(!run(m_repository->getPosUserDeviceRealtimeStatus(QStringLiteral("5"))).has_value());
    m_server.reply("GET", path, CannedReply::json("{\"data\":[]}"));
    QCOMPARE(failureOf(m_repository->getPosUserDeviceRealtimeStatus(QStringLiteral("5"))),
             QStringLiteral("GetPosUserDeviceRealtimeStatus: \"data\" is empty"));

    const QString add = kStatus + QStringLiteral("/AddPosUserDeviceRealtimeStatus");
    const QString update = kStatus + QStringLiteral("/UpdatePosUserDeviceRealtimeStatus");
    // The flag picks the path, false for add and true for update. The add reply is not JSON and
    // still counts as success, and the update reply is valid JSON with status 400 and fails, so
    // the outcome follows the HTTP status and not the body.
    m_server.reply("POST", add, CannedReply::json("not json"));
    m_server.reply("POST", update, CannedReply::json("{}", 400));
    QVERIFY(run(m_repository->setUserDeviceRealtimeStatus(json::object(), false)));
    QVERIFY(!run(m_repository->setUserDeviceRealtimeStatus(json::object(), true)));
    QCOMPARE(m_server.requestsTo(update).first().headers.value("content-type"), QByteArray("application/json"));
}

void TestLoginRepository::adminUserAndForgottenPassword()
{
    // The numbers are converted on reading: is_default_password 1 becomes true and id 11 becomes
    // the text "11".
    m_server.reply("GET", kUser + QStringLiteral("/GetAdminPOSUserforShop"),
                   CannedReply::json("{\"data\":[{\"id\":11,\"is_default_password\":1}]}"));
    const auto admin = run(m_repository->getAdminPosUserForShop());
    QVERIFY(admin && admin->isDefaultPassword);
    QCOMPARE(admin->id, QStringLiteral("11"));

    const QString forgot = QStringLiteral("/api/TablorixRMS/ForgetPasswordWD");
    m_server.reply("GET", forgot, CannedReply::json("{\"message\":\"Mail sent\",\"response_code\":1}"));
    const auto answer = run(m_repository->forgetPassword(QStringLiteral("o@x.test")));
    QVERIFY(answer);
    QCOMPARE(answer->message, std::optional<QString>(QStringLiteral("Mail sent")));
    // The reply holds the number 1, and the result gives it as text.
    QCOMPARE(answer->responseCode, std::optional<QString>(QStringLiteral("1")));
    const QUrlQuery query = m_server.requestsTo(forgot).first().query;
    QCOMPARE(query.queryItemValue(QStringLiteral("emailId")), QStringLiteral("o@x.test"));
    // Only the presence of the parameter is checked, since this fixture configures no value to
    // compare it with.
    QVERIFY(query.hasQueryItem(QStringLiteral("subDomain")));
}

void TestLoginRepository::noConnectionThrows()
{
    // The port is borrowed from a server that is destroyed at the end of the inner block, which
    // leaves a local address where no listener is expected.
    quint16 closedPort = 0;
    {
        FakeHttpServer gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    // Uses its own settings, client and repository, so the shared ones keep pointing at the
    // running server.
    ApiSettings offline;
    offline.setBaseUrl(ApiEndpoint::Main, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    ApiClient client(offline);
    LoginRepository repository(client);
    // The password has to stay "secret", the word failureOfTask looks for. Expecting the bare
    // "kind:" text therefore checks two things: the kind of error, and that its message does not
    // repeat the password.
    QCOMPARE(failureOf(repository.restaurantLogin(QStringLiteral("a@b.c"), QStringLiteral("secret"))),
             QStringLiteral("kind:%1").arg(int(ApiErrorKind::NoConnection)));
}

// Supplies main with an application object, which the event loops in waitFor need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestLoginRepository)
#include "tst_login_repository.moc"
