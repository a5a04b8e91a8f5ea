// The partner account against a fake back end: how its login reply reads,
// what a login, a reset and a log-out store and show, and that the typed
// password reaches no file and no log line.
#include "authentication/data/partner_auth_repository.h"
#include "authentication/data/partner_login_result.h"
#include "authentication/provider/partner_auth_provider.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/navigation/app_registry.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/log_capture.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using json = nlohmann::ordered_json;

namespace {

const QString kLogin = QStringLiteral("/api/UserMaster/PerformUserLoginWithEmailFromPOS");
const QString kReset = QStringLiteral("/api/UserMaster/ResetPassword");
const QString kReport = QStringLiteral("/api/TablorixWD/LogErrorPOS");
// cleanup() looks for these exact bytes in files, log lines and error reports. The text has no
// quote or backslash, so JSON writes it unchanged and a plain byte search finds it inside JSON
// too. A password that JSON has to escape would slip past that search.
const QString kPassword = QStringLiteral("Partn3r-Secret!");

}   // namespace

// Runs one provider per test row against a local fake server. init() rebuilds the preferences,
// repository and provider, and cleanup() applies the password checks to every test, so a new test
// gets them by using kPassword. The members are declared client, repository, provider, because
// each is built on the one before and destruction runs in reverse.
class TestPartnerAuth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginReply_data();
    void loginReply();
    void loginStoresOnlyTheUserId();
    void refusedLogin_data();
    void refusedLogin();
    void failedLoginIsReportedUnlessOffline();
    void secondLoginWhileOneRuns();
    void resetPassword_data();
    void resetPassword();
    void logoutClearsTheElevenPreferences();
    void visibilityNotifiesOnChangesOnly();

private:
    bool toastShown(const QString &text) const;

    // One server serves the whole run. init() empties its request list and sets the standard
    // replies again, so a reply that one test replaces does not carry over to the next.
    FakeHttpServer m_server;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ApiClient> m_offlineClient;
    std::unique_ptr<PartnerAuthRepository> m_repository;
    std::unique_ptr<PartnerAuthProvider> m_provider;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the DisconnectPushChannels hook from init(), one entry per call, so a test can
    // count how often the hook ran.
    QStringList m_events;
    QWidget m_window;
    std::unique_ptr<testsupport::LogCapture> m_log;
};

// Runs once, before any init(). It sets up what all tests share: the server, the two clients and
// the window that hosts the toasts.
void TestPartnerAuth::initTestCase()
{
    QVERIFY(m_server.start());
    ApiSettings settings;
    // Both endpoints lead to the same fake server, so a request shows up there whichever of the
    // two it is sent to.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    testsupport::serverClient().setSettings(settings);   // the error reports'
    m_client = std::make_unique<ApiClient>(settings);
    ApiSettings offline;
    // Nothing listens at the closed address, so a request through this client fails without a
    // status. That is the offline case, as opposed to a server that answers 500.
    offline.setBaseUrl(ApiEndpoint::Main, QUrl(FakeHttpServer::closedBaseUrl()));
    m_offlineClient = std::make_unique<ApiClient>(offline);
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Qt Test calls this before each test function and before each data row, so a row starts with no
// toasts, no recorded requests, an empty preference directory and a new provider.
void TestPartnerAuth::init()
{
    // The list of shown toasts is static and outlives a test. Leftovers would break the checks
    // that exactly one toast, or none, was shown.
    CustomToast::closeAll();
    m_server.clearRequests();
    m_events.clear();
    m_log = std::make_unique<testsupport::LogCapture>();
    // Standard replies for the success case. A test that needs another answer calls reply() again
    // for the same path before it sends anything.
    m_server.reply("POST", kReport, CannedReply::json("{}"));
    m_server.reply("POST", kLogin,
                   CannedReply::json(
                       R"({"responseCode":1,"message":"Login successful","data":{"user_id":77,"first_name":"Pat"}})"));
    m_server.reply("POST", kReset, CannedReply::json(R"({"responseCode":1,"message":"Password changed"})"));
    // Assigning the new directory deletes the previous one with its files. The store is pointed at
    // the new path before AppPref::init() runs, so that each row works on its own file.
    m_dir = std::make_unique<QTemporaryDir>();
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    // The login body is expected to carry this id, and a log-out is expected to leave it alone.
    QCoro::waitFor(AppPref::setDeviceId(QStringLiteral("term-1")));
    m_repository = std::make_unique<PartnerAuthRepository>(*m_client);
    m_provider = std::make_unique<PartnerAuthProvider>(*m_repository);
    // The hook captures this test object and stays registered until cleanup() clears the registry.
    nav::registry().provide<nav::Id::DisconnectPushChannels>([this] { m_events << QStringLiteral("disconnect"); });
}

// Runs after every row, a failed one included. A failing QVERIFY returns at once and skips the
// rest of the function, which is why the registry is cleared first.
void TestPartnerAuth::cleanup()
{
    nav::registry().clear();
    // Both busy flags must have dropped on every path a test took: success, refusal, error or a
    // rejected second call.
    QVERIFY(!m_provider->isLoggingIn() && !m_provider->isResettingPassword());
    // Writes still pending must reach the disk before the scan, or a stored password could be
    // missed.
    QCoro::waitFor(AppPref::flush());
    // Walks every file below the directory and not just prefs.json, so a password in any side file
    // is found as well.
    QDirIterator files(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(kPassword.toUtf8()),
                 qPrintable(file.fileName() + QLatin1String(" holds the password")));
    }
    // The lines are searched while the capture still exists. The check itself waits until after
    // the reset, because a failing QVERIFY2 would return and leave the capture in place.
    const QString leaked = testsupport::LogCapture::lineWithAnyOf({kPassword});
    m_log.reset();
    QVERIFY2(leaked.isEmpty(), qPrintable(QLatin1String("log line holds the password: ") + leaked));
    // Only the error reports are searched. The login and reset requests have to carry the
    // password, so they are left out.
    for (const auto &report : m_server.requestsTo(kReport))
        QVERIFY(!report.body.contains(kPassword.toUtf8()));
}

// Compares the whole text of each shown toast. Callers also check the number of toasts where a
// second one would be wrong.
bool TestPartnerAuth::toastShown(const QString &text) const
{
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.message == text)
            return true;
    return false;
}

// Each row is a raw reply and the fields it should give. The "-" marks an optional that has no
// value, which differs from an empty text; message is a plain text and is empty when missing.
void TestPartnerAuth::loginReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("userId");   // "-": none
    QTest::addColumn<QString>("name");     // "-": none
    QTest::addColumn<QString>("message");
    // A code of "1" counts like the number 1, a list stands for its first object, and the number
    // 42 becomes the text "42".
    QTest::newRow("code as text, list with a numeric id")
        << QByteArray(R"({"responseCode":"1","message":"ok","data":[{"id":42,"name":"Pat"}]})") << true << "42"
        << "Pat"
        << "ok";
    QTest::newRow("user id with blanks around it")
        << QByteArray(R"({"responseCode":1,"data":{"user_id":"  91 ","first_name":" Ann "}})") << true << "91"
        << "Ann"
        << "";
    // The id is looked for in turn: user_id is only blanks, userId is the text "null", so id gives
    // "7". The name goes the same way, from the null first_name on to user_name.
    QTest::newRow("blank and null ids fall through to the next key") << QByteArray(
        R"({"responseCode":1,"data":{"user_id":"   ","userId":"null","id":"7","first_name":null,"user_name":"pat"}})")
                                                                     << true << "7"
                                                                     << "pat"
                                                                     << "";
    // The reply still reads as a success although it has no id. Refusing the sign-in is the
    // provider's part, which the last row of refusedLogin_data() covers.
    QTest::newRow("no usable id at all") << QByteArray(
        R"({"responseCode":1,"message":"Login successful","data":{"user_id":" ","userId":"null"}})")
                                         << true << "-"
                                         << "-"
                                         << "Login successful";
    // Code 1 is not enough: without an object in data the result is no success. The message is
    // kept so that it can be shown.
    QTest::newRow("empty data list") << QByteArray(R"({"responseCode":1,"message":"No user","data":[]})") << false
                                     << "-"
                                     << "-"
                                     << "No user";
    QTest::newRow("list of a number") << QByteArray(R"({"responseCode":1,"data":[5]})") << false << "-"
                                      << "-"
                                      << "";
    QTest::newRow("data a text") << QByteArray(R"({"responseCode":1,"data":"77"})") << false << "-"
                                 << "-"
                                 << "";
    // The id is read even when the code refuses, so a set userId does not mean a successful login.
    // Callers have to look at success as well.
    QTest::newRow("code 0") << QByteArray(R"({"responseCode":0,"message":"Wrong password","data":{"id":3}})") << false
                            << "3"
                            << "-"
                            << "Wrong password";
    // The parser reads 1.0 as a floating-point number. Only the integer 1 and the text "1" count
    // as success in these rows.
    QTest::newRow("code 1.0 is no whole 1") << QByteArray(R"({"responseCode":1.0,"data":{"id":3}})") << false << "3"
                                            << "-"
                                            << "";
    QTest::newRow("message null") << QByteArray(R"({"responseCode":2,"message":null})") << false << "-"
                                  << "-"
                                  << "";
}

void TestPartnerAuth::loginReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, success);
    QFETCH(QString, userId);
    QFETCH(QString, name);
    QFETCH(QString, message);
    const PartnerLoginResult result = PartnerLoginResult::fromJson(json::parse(reply.toStdString()));
    QCOMPARE(result.success, success);
    // Turns a missing value into the "-" of the table. This works as long as no row expects a real
    // id or name of "-".
    QCOMPARE(result.userId.value_or(QStringLiteral("-")), userId);
    QCOMPARE(result.name.value_or(QStringLiteral("-")), name);
    QCOMPARE(result.message, message);
}

// Follows one good login from the call to the request body and the stored preferences, using the
// standard reply with user_id 77 and first_name "Pat".
void TestPartnerAuth::loginStoresOnlyTheUserId()
{
    QSignalSpy notified(m_provider.get(), &PartnerAuthProvider::changed);
    QVERIFY(QCoro::waitFor(m_provider->login(QStringLiteral("pat@group.test"), kPassword)));
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(true));
    // The reply holds the number 77, the preference holds it as text.
    QCOMPARE(AppPref::getPartnerUserId(), std::optional<QString>(QStringLiteral("77")));
    QCOMPARE(notified.size(), 2);   // busy, then done
    QVERIFY(CustomToast::shown().isEmpty());

    const auto requests = m_server.requestsTo(kLogin);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().headers.value("content-type"), QByteArray("application/json"));
    const json body = json::parse(requests.first().body.toStdString());
    // The body is parsed and dumped again, which removes differences in blanks, while ordered_json
    // keeps the keys in the order sent. The comparison therefore covers names, order and types,
    // such as device_type being a number.
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral(R"({"user_email":"pat@group.test","password":"%1","device_type":0,"device_id":"term-1"})")
                 .arg(kPassword));
    // Neither the e-mail nor the name is kept.
    QCoro::waitFor(AppPref::flush());
    // Reads the file itself and not the getters, so a value stored under any key is noticed. The
    // search is case-sensitive: "Pat" can only come from the reply, not from the typed address.
    QFile prefs(AppPref::storeFile());
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    const QByteArray stored = prefs.readAll();
    QVERIFY(!stored.contains("pat@group.test") && !stored.contains("Pat"));
}

// Every reply here arrives with status 200 and still must not sign in. The toast is the reply's
// message, or the general text when there is none.
void TestPartnerAuth::refusedLogin_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    QTest::newRow("refused with a message")
        << QByteArray(R"({"responseCode":0,"message":"Invalid email or password"})") << "Invalid email or password";
    QTest::newRow("refused without one") << QByteArray(R"({"responseCode":0})")
                                         << "something_went_wrong_please_try_again";
    QTest::newRow("empty data list") << QByteArray(R"({"responseCode":1,"message":"No partner","data":[]})")
                                     << "No partner";
    // A success without an id is no sign-in, whatever the message says.
    QTest::newRow("success without an id")
        << QByteArray(R"({"responseCode":1,"message":"Login successful","data":{"userId":"null"}})")
        << "Login successful";
}

void TestPartnerAuth::refusedLogin()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    // An id from before is put in place to show that a refused login neither overwrites nor clears
    // it.
    QCoro::waitFor(AppPref::setPartnerUserId(QStringLiteral("earlier")));
    m_server.reply("POST", kLogin, CannedReply::json(reply));
    QVERIFY(!QCoro::waitFor(m_provider->login(QStringLiteral("pat@group.test"), kPassword)));
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(toast));
    // The getter returns an optional, so this holds only while nothing is stored. A stored false
    // would fail: a refused login must not write the flag at all.
    QVERIFY(!AppPref::getIsPartnerLogin());
    QCOMPARE(AppPref::getPartnerUserId(), std::optional<QString>(QStringLiteral("earlier")));
    // A refusal is a regular answer of the back end and not an error, so no report goes out.
    QVERIFY(m_server.requestsTo(kReport).isEmpty());
}

void TestPartnerAuth::failedLoginIsReportedUnlessOffline()
{
    m_server.reply("POST", kLogin, CannedReply::json("{}", 500));
    QVERIFY(!QCoro::waitFor(m_provider->login(QStringLiteral("pat@group.test"), kPassword)));
    QVERIFY(toastShown(QStringLiteral("something_went_wrong_please_try_again")));
    // The report may reach the server after login() has returned, so this polls instead of
    // checking once.
    QTRY_COMPARE(m_server.requestsTo(kReport).size(), 1);
    const QByteArray report = m_server.requestsTo(kReport).first().body;
    QVERIFY2(report.contains("partnerLogin") && report.contains("PerformUserLoginWithEmail failed: 500"),
             report.constData());

    CustomToast::closeAll();
    m_server.clearRequests();
    // A second provider on the offline client. The error reports still go through the shared
    // client, which reaches the live server, so a report sent by mistake would be recorded there.
    PartnerAuthRepository offline(*m_offlineClient);
    PartnerAuthProvider provider(offline);
    QVERIFY(!QCoro::waitFor(provider.login(QStringLiteral("pat@group.test"), kPassword)));
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(QStringLiteral("please_check_your_internet_connection")));
    // The absence of a request cannot be polled for. The short wait gives a stray report time to
    // arrive before the check.
    QTest::qWait(50);
    QVERIFY(m_server.requestsTo(kReport).isEmpty());
    // cleanup() looks at m_provider only, so the busy flag of this local provider is checked here.
    QVERIFY(!provider.isLoggingIn());
}

// A QCoro task starts running when it is called and returns at its first wait. The busy flag is
// therefore already set on the next line, and the second call gives false with no request and no
// toast while the first still succeeds.
void TestPartnerAuth::secondLoginWhileOneRuns()
{
    auto first = m_provider->login(QStringLiteral("pat@group.test"), kPassword);
    QVERIFY(m_provider->isLoggingIn());
    QVERIFY(!QCoro::waitFor(m_provider->login(QStringLiteral("pat@group.test"), kPassword)));
    QVERIFY(QCoro::waitFor(std::move(first)));
    QCOMPARE(m_server.requestsTo(kLogin).size(), 1);
    QVERIFY(CustomToast::shown().isEmpty());
}

// The reported column separates the two kinds of failure: a refusal with status 200 only shows a
// toast, while status 500 also sends an error report.
void TestPartnerAuth::resetPassword_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("reported");
    QTest::newRow("accepted") << 200 << QByteArray(R"({"responseCode":"1","message":"Password changed"})") << true
                              << "Password changed" << false;
    QTest::newRow("accepted silently") << 200 << QByteArray(R"({"responseCode":1})") << true
                                       << "password_reset_successfully" << false;
    QTest::newRow("refused") << 200 << QByteArray(R"({"responseCode":0,"message":"Email not registered"})") << false
                             << "Email not registered" << false;
    QTest::newRow("refused silently") << 200 << QByteArray(R"({"responseCode":0,"message":null})") << false
                                      << "something_went_wrong_please_try_again" << false;
    QTest::newRow("status 500") << 500 << QByteArray("{}") << false << "something_went_wrong_please_try_again" << true;
}

void TestPartnerAuth::resetPassword()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, accepted);
    QFETCH(QString, toast);
    QFETCH(bool, reported);
    m_server.reply("POST", kReset, CannedReply::json(reply, status));
    // The first argument ends up as confirmPassword and the third as newPassword. The added blank
    // tells the two apart in the body below, and shows that neither is trimmed and that the pair
    // is sent even when it differs.
    auto running = m_provider->resetPassword(kPassword + QLatin1Char(' '), QStringLiteral("pat@group.test"), kPassword);
    // A second reset while one runs sends nothing.
    QVERIFY(!QCoro::waitFor(m_provider->resetPassword(kPassword, QStringLiteral("pat@group.test"), kPassword)));
    QCOMPARE(QCoro::waitFor(std::move(running)), accepted);
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(toast));
    const auto requests = m_server.requestsTo(kReset);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QString::fromUtf8(requests.first().body),
             QStringLiteral(R"({"email":"pat@group.test","newPassword":"%1","confirmPassword":"%1 "})").arg(kPassword));
    if (reported) {
        QTRY_COMPARE(m_server.requestsTo(kReport).size(), 1);
        QVERIFY(m_server.requestsTo(kReport).first().body.contains("partnerResetPassword"));
    }
    // Even an accepted reset is no sign-in: the flag stays unset.
    QVERIFY(!AppPref::getIsPartnerLogin());
}

void TestPartnerAuth::logoutClearsTheElevenPreferences()
{
    // Eleven values are set to something a log-out has to undo. The onboarding flag set last is
    // the twelfth and must survive.
    QCoro::waitFor(AppPref::setIsPartnerLogin(true));
    QCoro::waitFor(AppPref::setPartnerUserId(QStringLiteral("77")));
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setIsOutletLogin(true));
    QCoro::waitFor(AppPref::setIsSignUpDone(true));
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    QCoro::waitFor(AppPref::setIsUserAlreadyLoggedIn(true));
    QCoro::waitFor(AppPref::setLoggedInDeviceId(QStringLiteral("other-terminal")));
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    QCoro::waitFor(AppPref::setIsOnboardingCompleted());

    // The second round logs out when everything is already cleared. It must give the same values,
    // one signal and another call of the disconnect hook.
    for (int round = 0; round < 2; ++round) {
        QSignalSpy notified(m_provider.get(), &PartnerAuthProvider::changed);
        QCoro::waitFor(m_provider->logout());
        // Eleven preferences change, but listeners are told once.
        QCOMPARE(notified.size(), 1);
        QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(false));
        QCOMPARE(AppPref::getIsAdminLogin(), std::optional<bool>(false));
        QCOMPARE(AppPref::getIsUserLogin(), std::optional<bool>(false));
        QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(false));
        QCOMPARE(AppPref::getIsSignUpDone(), std::optional<bool>(false));
        QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
        QVERIFY(!AppPref::getIsUserAlreadyLoggedIn());
        // The text values are stored as empty, not removed. A removed one would come back as
        // "unset" and fail, just as a removed flag would fail against optional false above.
        QCOMPARE(AppPref::getPartnerUserId().value_or(QStringLiteral("unset")), QString());
        QCOMPARE(AppPref::getLoggedInDeviceId(), QString());
        QCOMPARE(AppPref::getShopId().value_or(QStringLiteral("unset")), QString());
        QCOMPARE(AppPref::getUserId().value_or(QStringLiteral("unset")), QString());
        // The terminal stays what it is.
        QVERIFY(AppPref::getIsOnboardingCompleted());
        QCOMPARE(AppPref::getDeviceId(), QStringLiteral("term-1"));
    }
    QCOMPARE(m_events, (QStringList{"disconnect", "disconnect"}));
    // Logging out is purely local: neither a request nor an error report is sent.
    QVERIFY(m_server.requests().isEmpty());
}

void TestPartnerAuth::visibilityNotifiesOnChangesOnly()
{
    QSignalSpy notified(m_provider.get(), &PartnerAuthProvider::changed);
    // Both fields start hidden, so hiding them again changes nothing and sends no signal.
    m_provider->resetPasswordFieldVisibility();
    m_provider->setIsNewPasswordVisible(false);
    QCOMPARE(notified.size(), 0);
    m_provider->setIsNewPasswordVisible(true);
    m_provider->setIsConfirmPasswordVisible(true);
    m_provider->setIsConfirmPasswordVisible(true);
    // Three calls, two signals: showing the confirm field a second time is no change.
    QCOMPARE(notified.size(), 2);
    m_provider->resetPasswordFieldVisibility();
    // Hiding both fields in one call adds a single signal, from 2 to 3, not one per field.
    QCOMPARE(notified.size(), 3);
    QVERIFY(!m_provider->isNewPasswordVisible() && !m_provider->isConfirmPasswordVisible());
}

QTEST_MAIN(TestPartnerAuth)
#include "tst_partner_auth.moc"
