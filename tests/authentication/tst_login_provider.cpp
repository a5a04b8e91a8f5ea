// LoginProvider driven against a fake back end: what each login writes,
// shows and downloads, that every path clears its busy flag and closes the
// loading card, and that no typed or received password or PIN reaches a
// file or a log line.
#include "support/english_texts.h"
#include "support/fixed_machine_id.h"
#include "authentication/data/login_repository.h"
#include "authentication/provider/login_provider.h"
#include "authentication/provider/login_steps.h"
#include "core/utils/app_clock.h"
#include "shared/navigation/phase_steps.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/data_protector.h"
#include "core/prefs/secret_store.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/api_at.h"

#include <QCoro/QCoroTask>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace std::chrono_literals;
using testsupport::CannedReply;
using testsupport::FakeHttpServer;
using json = nlohmann::ordered_json;

namespace {

// The fake server is programmed and questioned through these same paths: a reply registered under
// one answers the request, and requestsTo with it gives back what was sent. The four user paths
// are built on kUser, and the partner test adds a suffix to kUserLogin.
const QString kUser = QStringLiteral("/api/UserMaster");
const QString kRestaurant = kUser + QStringLiteral("/AdminUserPOSLogin");
const QString kUserLogin = kUser + QStringLiteral("/LoginPOSUserWithTokenFromAdmin");
const QString kDemo = kUser + QStringLiteral("/LoginPOSUser");
const QString kStaff = kUser + QStringLiteral("/GetAllPOSUserforShop");
const QString kDeviceId = QStringLiteral("/api/tablorixWD/GetSetPosDeviceId");
const QString kStatusGet = QStringLiteral("/api/FoodUserMaster/GetPosUserDeviceRealtimeStatus");
const QString kStatusAdd = QStringLiteral("/api/FoodUserMaster/AddPosUserDeviceRealtimeStatus");
const QString kReport = QStringLiteral("/api/TablorixWD/LogErrorPOS");

// Cleanup searches files, log lines and error reports for these values as plain substrings. A new
// value must therefore not occur in other test data such as ids, counters or names, or the search
// reports a leak where there is none.
const QString kRestaurantPassword = QStringLiteral("R3st-Pass!word");
const QString kAdminPassword = QStringLiteral("Adm1n-Secret");
const QString kPin = QStringLiteral("9371");
const QString kDemoPassword = QStringLiteral("D3mo-Pw-77");
const QString kDefaultAdmin = QStringLiteral("654321");
const QString kServerPin = QStringLiteral("5088");   // a PIN the staff list carries

// Global because a Qt message handler is a plain function and cannot carry the test object. Filled
// by captureLog, emptied by init and searched by expectSecretsAbsent.
QStringList g_log;
// Does not pass the message on to the handler it replaced, so while it is installed Qt messages
// collect here and do not show up in the test output.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_log.append(message);
}

// Builds a login reply with one user. The status goes into the JSON as the state of the account
// and is not the HTTP status: 1 signs in, 0 is the inactive user of userLogin_data. Id 5, shop 42
// and the name john doe are what later checks expect as "5", "42" and the code "JD". The texts are
// pasted in without escaping, so they must hold no quotes or backslashes.
QByteArray userReply(const char *message, const char *userName, int status)
{
    return QByteArray("{\"message\":\"") + message + "\",\"data\":[{\"user_name\":\"" + userName
           + "\",\"user_type\":3,\"status\":" + QByteArray::number(status)
           + ",\"id\":5,\"shop_id\":42,\"first_name\":\"john\",\"last_name\":\"doe\"}]}";
}

}   // namespace

// One object serves the whole run: Qt Test calls initTestCase once, then init and cleanup around
// every test and every data row. Server, clients and window last for the run, while preferences,
// store, repository and provider are built anew by init. The provider is declared after the
// repository and store it is built on, so it is destroyed before them.
class TestLoginProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restaurantLoginWritesAndDownloads();
    void restaurantLoginRefusalWritesNothing();
    // A slot whose name ends in _data is not a test of its own. Qt Test calls it to fill the
    // table, then runs the slot of the same name without the ending once per row.
    void restaurantLoginWithoutAShopWritesNothing_data();
    void restaurantLoginWithoutAShopWritesNothing();
    void restaurantLoginWithoutNetwork();
    void rememberedOnceWhateverTheCase();
    void registrationNotUpperCaseKeepsTheCounter();
    void signInNeverLowersTheInvoiceCounter_data();
    void signInNeverLowersTheInvoiceCounter();

    void userLogin_data();
    void userLogin();
    void userLoginBadReplyWritesNothing_data();
    void userLoginBadReplyWritesNothing();
    void userLoginSendsTheTerminal();
    void userLoginTimeOutOrOffline();
    void failedDownloadFailsTheLoginAndReconnects();
    void pinEntry();
    void staffListKeepsNoPin();

    void deviceStatus_data();
    void deviceStatus();
    void recordingTheDeviceLogin();

    void demoLogin_data();
    void demoLogin();
    void onboardingRefusedStopsBeforeTheAdmin();
    void onboardingSignsInTheAdminWithTheOwnersPassword();
    void partnerAdminFailureKeepsTheRestaurant();
    void settingsFromTheEnvironment();

private:
    // These helpers stay outside the private slots section, because Qt Test would run a slot
    // without parameters as a test.
    void provideScreens();
    void addDownloads();
    void useOfflineClient();
    QList<CustomToast::Shown> toasts() const { return CustomToast::shown(); }
    bool toastShown(const QString &text) const;
    void expectSecretsAbsent();

    FakeHttpServer m_server;
    ApiSettings m_settings;
    std::unique_ptr<ApiClient> m_client;
    // Talks to a port on which nothing listens any more, so a request fails with a real connection
    // error and not with a canned reply.
    std::unique_ptr<ApiClient> m_offlineClient;
    std::unique_ptr<LoginRepository> m_repository;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<LoginProvider> m_provider;
    // One trace for screens, push channels and downloads together. Comparing the whole list checks
    // the order across all three and also that nothing else was called.
    QStringList m_events;
    // One entry per changed signal, true if either of the provider's two busy flags was up at that
    // moment.
    QList<bool> m_loadingSeen;
    QWidget m_window;
    QtMessageHandler m_previousHandler = nullptr;
    int m_prefsFile = 0;
};

void TestLoginProvider::initTestCase()
{
    // The toast checks compare complete English sentences, so the texts have to be loaded before
    // any test runs.
    QVERIFY(tablorix_test::loadEnglishTexts());
    QVERIFY(m_server.start());
    // Both endpoints lead to the same fake server, so a request is told apart by its method and
    // path alone.
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        m_settings.setBaseUrl(endpoint, QUrl(m_server.baseUrl()));
    testsupport::serverClient().setSettings(m_settings);   // the error reports'
    m_client = std::make_unique<ApiClient>(m_settings);

    // The inner block starts a server only to learn a port number, then destroys it. The port is
    // used after the block, when nobody answers there, so the offline client is refused quickly
    // and the tests need no long timeout.
    quint16 closedPort = 0;
    {
        FakeHttpServer gone;
        QVERIFY(gone.start());
        closedPort = gone.port();
    }
    ApiSettings offline;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin})
        offline.setBaseUrl(endpoint, QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)));
    m_offlineClient = std::make_unique<ApiClient>(offline);

    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

// Gives each test a fresh terminal: empty trace and log, default replies, new preferences, store,
// repository and provider. The replies are registered again every time because tests replace them,
// and together they let a restaurant login followed by an admin login succeed. A test overrides
// only the reply it is about.
void TestLoginProvider::init()
{
    CustomToast::closeAll();
    m_server.clearRequests();
    m_events.clear();
    m_loadingSeen.clear();
    g_log.clear();
    // Installed before the preferences, the store and the provider are created, so that messages
    // from their setup are searched for secrets too. The old handler is kept for cleanup to put
    // back.
    m_previousHandler = qInstallMessageHandler(captureLog);

    m_server.reply("GET", kRestaurant, CannedReply::json("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}"));
    // The registration data is one string of name:value pairs, not a JSON object. From this one
    // the login stores the short id "7" and, on a fresh terminal, the invoice count "0". The
    // upper-case SUCCESS matters: registrationNotUpperCaseKeepsTheCounter shows that "Success"
    // stores neither.
    m_server.reply("GET", kDeviceId,
                   CannedReply::json("{\"message\":\"SUCCESS\",\"data\":\"small_id:7,pos_order_id:0\"}"));
    m_server.reply("POST", kUserLogin, CannedReply::json(userReply("Success", "admin", 1)));
    m_server.reply("POST", kReport, CannedReply::json("{}"));
    // Reports a login on the device id that init gives this terminal. recordingTheDeviceLogin
    // relies on it when it checks the stored device id afterwards.
    m_server.reply("GET", kStatusGet, CannedReply::json("{\"data\":[{\"login_status\":1,\"device_id\":\"term-1\"}]}"));
    m_server.reply("POST", kStatusAdd, CannedReply::json("{}"));

    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its files. Cleanup
    // has already dropped the old store by then, and it leaves the directory in place until here
    // because it still has to search it.
    m_dir = std::make_unique<QTemporaryDir>();
    // The preferences are reached through static functions and would carry values from one test to
    // the next. A new file name for each test, set before AppPref::init, makes every preference
    // start unset.
    AppPref::setStoreFile(m_dir->filePath(QStringLiteral("prefs-%1.json").arg(++m_prefsFile)));
    QCoro::waitFor(AppPref::init());
    // This terminal is the same one whichever test first reads the device id.
    testsupport::fixMachineId(QStringLiteral("term-1"));
    QCoro::waitFor(AppPref::setDeviceId(QStringLiteral("term-1")));

    QDir(m_dir->path()).mkpath(QStringLiteral("boxes"));
    m_store = std::make_unique<localdb::LocalStore>();
    m_store->init(m_dir->filePath(QStringLiteral("boxes")));
    // The adapters are registered before the provider exists, so they are in place before a login
    // or a test opens a typed box.
    shop::registerUserAdapters(m_store->adapters());
    shop::registerTableAdapters(m_store->adapters());

    // Filled in by hand and not through LoginSettings::fromEnvironment, so that variables set on
    // the developer's machine cannot change a result.
    LoginSettings settings;
    settings.demoUserName = QStringLiteral("demo-user");
    settings.demoPassword = kDemoPassword;
    settings.defaultAdminPassword = kDefaultAdmin;
    m_repository = std::make_unique<LoginRepository>(*m_client, settings);

    // Seals saved logins with files inside the test directory, so the tests do not depend on the
    // platform's own store. It also puts the sealed data where expectSecretsAbsent looks, which
    // then proves that a remembered password is not on disk in readable form.
    auto protector = std::make_shared<SecretStoreDataProtector>(std::make_unique<SealedFileSecretStore>(
        m_dir->filePath(QStringLiteral("sealed.bin")), m_dir->filePath(QStringLiteral("sealed.key"))));
    m_provider = std::make_unique<LoginProvider>(*m_repository, *m_store, protector);
    connect(m_provider.get(), &LoginProvider::changed, this,
            [this] { m_loadingSeen.append(m_provider->isLoading() || m_provider->isStaffLoginLoading()); });

    provideScreens();
    addDownloads();
}

// Stands in for the real screens and push channels: each entry only adds a word to m_events, so no
// window opens and no channel connects. Connecting also records the shop id it was given, as in
// "connect:42".
void TestLoginProvider::provideScreens()
{
    nav::Registry &registry = nav::registry();
    registry.provide<nav::Id::ShowLoginLoading>([this] { m_events << QStringLiteral("show"); });
    registry.provide<nav::Id::CloseLoginLoading>([this] { m_events << QStringLiteral("close"); });
    registry.provide<nav::Id::OpenRestaurantLoginOptions>([this] { m_events << QStringLiteral("options"); });
    registry.provide<nav::Id::OpenStartApp>([this] { m_events << QStringLiteral("start"); });
    registry.provide<nav::Id::OpenLanguageSelectionAfterDemo>([this] { m_events << QStringLiteral("language"); });
    registry.provide<nav::Id::DisconnectPushChannels>([this] { m_events << QStringLiteral("disconnect"); });
    registry.provide<nav::Id::ReconnectPushChannels>([this] { m_events << QStringLiteral("reconnect"); });
    registry.provide<nav::Id::ConnectPushChannels>(
        [this](const QString &shopId) { m_events << QStringLiteral("connect:") + shopId; });
}

void TestLoginProvider::addDownloads()
{
    // Each download records that it ran and which shop it saw.
    const auto step = [this](int number, const char *name) {
        // The lambda captures the name as a pointer, which is valid whenever the step runs because
        // the callers pass string literals. The co_return is needed although it returns nothing:
        // it is what makes the lambda a coroutine that yields a Task.
        return nav::reportingStep(number, QString::fromLatin1(name), [this, name](nav::StepInput) -> QCoro::Task<> {
            m_events << QString::fromLatin1(name) + QLatin1Char('@') + AppPref::getShopId().value_or(QString());
            co_return;
        });
    };
    // Records the user id from the step's input where the other downloads record the stored shop.
    // "permissions:5" therefore shows that the id in the login reply reached the step.
    const auto permissions = [this](int number) {
        return nav::reportingStep(number, QStringLiteral("permissions"), [this](nav::StepInput input) -> QCoro::Task<> {
            m_events << QStringLiteral("permissions:") + input.userId;
            co_return;
        });
    };
    nav::Registry &registry = nav::registry();
    using namespace nav::steps;
    registry.addStep(nav::Phase::RestaurantLogin, step(restaurant::Menus, "menus"));
    registry.addStep(nav::Phase::RestaurantLogin, step(restaurant::PosPaymentMethods, "payments"));
    registry.addStep(nav::Phase::RestaurantLogin, step(restaurant::Services, "tables"));
    registry.addStep(nav::Phase::RestaurantLogin, step(restaurant::VoidReasons, "voids"));
    registry.addStep(nav::Phase::UserLogin, permissions(user::Permissions));
    registry.addStep(nav::Phase::UserLogin, step(user::Coupons, "coupons"));
    registry.addStep(nav::Phase::DemoLogin, permissions(demo::Permissions));
    registry.addStep(nav::Phase::DemoLogin, step(demo::Menus, "menus"));
    registry.addStep(nav::Phase::DemoLogin, step(demo::PosPaymentMethods, "payments"));
    registry.addStep(nav::Phase::DemoLogin, step(demo::Services, "tables"));
    registry.addStep(nav::Phase::DemoLogin, step(demo::Language, "ip-language"));
    // Takes a function that looks up the provider, not the provider itself. useOfflineClient
    // replaces m_provider after the steps are registered, and a stored reference would then point
    // to the destroyed one.
    authentication::addLoginSteps(registry, [this]() -> LoginProvider & { return *m_provider; });
}

// The order counts. The registry goes first, since its entries refer to this object and the
// provider. Box and preference writes are flushed next, so that the search reads what really ends
// up on disk, and only then is the directory searched. Provider and store are released last.
void TestLoginProvider::cleanup()
{
    nav::registry().clear();
    if (m_provider)
        QVERIFY(!m_provider->isLoading() && !m_provider->isStaffLoginLoading());
    if (m_store) {
        // The staff list and the saved logins both come from data that held a password, so these
        // two boxes are flushed by name. The pointer is tested because not every test opens them.
        for (const QString &name : {QString::fromLatin1(shop::kUserBox), QString::fromLatin1(shop::kSavedLoginBox)})
            if (localdb::Box *box = m_store->box(name))
                box->flush();
    }
    QCoro::waitFor(AppPref::flush());
    // Put back after the flushes, so that their messages are still captured, and before the
    // search, so that g_log no longer grows while it is read and a failure is reported through the
    // normal handler.
    qInstallMessageHandler(m_previousHandler);
    expectSecretsAbsent();
    m_provider.reset();
    m_store.reset();
}

// Looks for every secret in three places: all files below the test directory, the captured log
// lines and the bodies of the error reports. Login requests are left out because the password has
// to be in them. A failed check returns from here only, but Qt Test still marks the running test
// as failed.
void TestLoginProvider::expectSecretsAbsent()
{
    const QStringList secrets{kRestaurantPassword, kAdminPassword, kPin, kDemoPassword, kDefaultAdmin, kServerPin};
    QDirIterator files(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QString &secret : secrets) {
            // Qt strings are UTF-16 in memory, and a box or file that writes them raw would slip
            // past a UTF-8 search. Each code unit takes two bytes, so a PIN of four digits is
            // searched as eight bytes.
            const QByteArray utf16(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2);
            QVERIFY2(!bytes.contains(secret.toUtf8()) && !bytes.contains(utf16),
                     qPrintable(file.fileName() + QLatin1String(" holds a secret")));
        }
    }
    for (const QString &line : std::as_const(g_log))
        for (const QString &secret : secrets)
            QVERIFY2(!line.contains(secret), qPrintable(QLatin1String("log line holds a secret: ") + line));
    for (const auto &request : m_server.requestsTo(kReport))
        for (const QString &secret : secrets)
            QVERIFY(!request.body.contains(secret.toUtf8()));
}

// Swaps in a repository on the dead port and a new provider on the same store; call it only while
// no login is running. The new provider starts from its defaults, so an earlier setIsRememberMe or
// timeout is lost. Its changed signal is not connected, so m_loadingSeen gets no further entries.
// It also uses the platform's protector in place of the sealed files.
void TestLoginProvider::useOfflineClient()
{
    // The right-hand side is worked out in full before the assignment destroys the old repository,
    // which is why its settings can still be read here.
    m_repository = std::make_unique<LoginRepository>(*m_offlineClient, m_repository->settings());
    auto protector = std::shared_ptr<DataProtector>(DataProtector::createPlatformProtector());
    m_provider = std::make_unique<LoginProvider>(*m_repository, *m_store, protector);
}

// Compares the whole text, so a toast that merely contains the sentence does not count.
bool TestLoginProvider::toastShown(const QString &text) const
{
    for (const CustomToast::Shown &shown : CustomToast::shown())
        if (shown.message == text)
            return true;
    return false;
}

// ---- restaurant login ----

void TestLoginProvider::restaurantLoginWritesAndDownloads()
{
    // A table service left by an earlier shop. The login has to empty this box, which is checked
    // below, or the new shop would show the old shop's tables.
    shop::ServiceModel stale;
    stale.serviceType = QStringLiteral("Resturant");
    stale.childName = QStringLiteral("Old hall");
    QVERIFY(m_store->openBox(QString::fromLatin1(shop::kServiceBox)).ok());
    QVERIFY(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox))
                .put(localdb::BoxKey(QStringLiteral("Old hall")), stale)
                .ok());
    // Preset so that the later check proves the login clears the flag. On fresh preferences it
    // would hold even if the login never touched it.
    QCoro::waitFor(AppPref::setIsAdminLogin(true));

    m_provider->setIsRememberMe(true);
    // Changing remember-me can signal as well. Clearing here makes the first recorded entry belong
    // to the login, so that first true and last false describe its busy phase.
    m_loadingSeen.clear();
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));

    // The reply carries the shop as the number 42 and the preference holds it as text.
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("42")));
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(true));
    QCOMPARE(AppPref::getIsSignUpDone(), std::optional<bool>(true));
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(false));
    QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
    QVERIFY(!AppPref::getIsAdminLogin() && !AppPref::getIsUserLogin());
    QVERIFY(AppPref::getIsDiscountGroupMenuSync());
    QCOMPARE(AppPref::getDeviceSmallId(), QStringLiteral("7"));
    QCOMPARE(AppPref::getInvoiceCount(), std::optional<QString>(QStringLiteral("0")));
    QVERIFY(m_store->box<shop::ServiceModel>(QString::fromLatin1(shop::kServiceBox)).isEmpty());

    // Downloads run after the writes (they see the new shop), then the card
    // closes and the options screen replaces the stack.
    QCOMPARE(m_events, (QStringList{"show", "menus@42", "payments@42", "tables@42", "voids@42", "close", "options"}));
    QCOMPARE(m_loadingSeen.first(), true);
    QCOMPARE(m_loadingSeen.last(), false);
    QCOMPARE(m_provider->adminDataList().size(), 1);
    // The list in memory holds the password in readable form so that it can be filled in again.
    // Cleanup checks that the same password is not readable in any file.
    QCOMPARE(m_provider->adminDataList().first().value(QStringLiteral("loginPassword")), kRestaurantPassword);
    QVERIFY(CustomToast::shown().isEmpty());
}

// The refusal text of the back end is shown as it came. Remember-me is on, so the empty list at
// the end shows that refused credentials are not kept, and the missing registration request shows
// that the terminal registers only after an accepted login.
void TestLoginProvider::restaurantLoginRefusalWritesNothing()
{
    m_server.reply("GET", kRestaurant, CannedReply::json("{\"message\":\"Invalid email or password\"}"));
    m_provider->setIsRememberMe(true);
    QVERIFY(!QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    QVERIFY(toastShown(QStringLiteral("Invalid email or password")));
    QVERIFY(!AppPref::getShopId());
    QVERIFY(!AppPref::getIsOutletLogin());
    QCOMPARE(m_events, (QStringList{"show", "close"}));
    QVERIFY(m_server.requestsTo(kDeviceId).isEmpty());
    QCOMPARE(m_provider->adminDataList().size(), 0);
}

void TestLoginProvider::restaurantLoginWithoutAShopWritesNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("empty entry") << QByteArray("{\"message\":\"Success\",\"data\":[{}]}");
    QTest::newRow("null shop") << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":null}]}");
    QTest::newRow("blank shop") << QByteArray("{\"message\":\"Success\",\"data\":[{\"shop_id\":\"\"}]}");
    QTest::newRow("no entry") << QByteArray("{\"message\":\"Success\",\"data\":[]}");
}

// "Success" without a shop is an unexpected reply: the terminal is not
// signed in to shop "null", and the failure is shown and reported.
void TestLoginProvider::restaurantLoginWithoutAShopWritesNothing()
{
    QFETCH(QByteArray, reply);
    m_server.reply("GET", kRestaurant, CannedReply::json(reply));
    m_provider->setIsRememberMe(true);
    QVERIFY(!QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    QVERIFY(!AppPref::getShopId());
    QVERIFY(!AppPref::getIsOutletLogin());
    QVERIFY(!AppPref::getIsSignUpDone());
    QCOMPARE(m_events, (QStringList{"show", "close"}));
    QVERIFY(m_server.requestsTo(kDeviceId).isEmpty());
    QVERIFY(toastShown(QStringLiteral("Something went wrong! Please try again.")));
    QCOMPARE(m_provider->adminDataList().size(), 0);
    // The report can arrive after the login has already returned, so the check retries for up to
    // ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kReport).size(), 1, 10000);
}

void TestLoginProvider::restaurantLoginWithoutNetwork()
{
    useOfflineClient();
    QVERIFY(!QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    QCOMPARE(m_events, (QStringList{"show", "close"}));
    // Exactly one toast: a lost connection must not be announced a second time by another layer
    // that handles the same failure.
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(QStringLiteral("Please check your internet connection.")));
    QVERIFY(!AppPref::getShopId());
}

// The second and third logins use the same account, spelled with different capitals and with
// different passwords. They must end up as one entry that keeps the first spelling and the first
// password, so a later login does not overwrite what was remembered. The list is loaded again
// before each check, so the result does not rest on what the logins left in memory.
void TestLoginProvider::rememberedOnceWhateverTheCase()
{
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), QStringLiteral("not-kept"))));
    QCoro::waitFor(m_provider->loadSavedAdminLogins());
    QVERIFY(m_provider->adminDataList().isEmpty());   // without remember-me nothing is kept

    m_provider->setIsRememberMe(true);
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("Owner@X.test"), kRestaurantPassword)));
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.TEST"), kAdminPassword)));
    QCoro::waitFor(m_provider->loadSavedAdminLogins());
    const auto logins = m_provider->adminDataList();
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.first().value(QStringLiteral("loginId")), QStringLiteral("Owner@X.test"));
    QCOMPARE(logins.first().value(QStringLiteral("loginPassword")), kRestaurantPassword);
}

void TestLoginProvider::registrationNotUpperCaseKeepsTheCounter()
{
    QCoro::waitFor(AppPref::setDeviceSmallId(QStringLiteral("old")));
    QCoro::waitFor(AppPref::setInvoiceCount(QStringLiteral("12")));
    // Same data as the default reply, but "Success" in place of "SUCCESS". The comparison is
    // exact, so the stored id and the count of 12 stay, although the reply offers 7 and 0, and the
    // login itself still succeeds.
    m_server.reply("GET", kDeviceId,
                   CannedReply::json("{\"message\":\"Success\",\"data\":\"small_id:7,pos_order_id:0\"}"));
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    QCOMPARE(AppPref::getDeviceSmallId(), QStringLiteral("old"));
    QCOMPARE(AppPref::getInvoiceCount(), std::optional<QString>(QStringLiteral("12")));

    // A refused registration does not fail the login either.
    m_server.reply("GET", kDeviceId, CannedReply::json("{}", 500));
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    QVERIFY(toastShown(QStringLiteral("Something went wrong!")));

    // Without a connection the registration says so, not "Something went wrong!".
    CustomToast::closeAll();
    useOfflineClient();
    // Called directly, because a restaurant login over the dead port would fail before it got as
    // far as the registration.
    QCoro::waitFor(m_provider->getDeviceIdFromAPI());
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(QStringLiteral("Please check your internet connection.")));
}

// The expected counter is the larger of the stored number and the one the back end knows. With 3
// stored and T1-009 uploaded the result is 9, with 15 stored it stays 15, and with nothing stored
// it is 9, or 0 when the back end has no sale either.
void TestLoginProvider::signInNeverLowersTheInvoiceCounter_data()
{
    QTest::addColumn<QString>("stored");   // empty: a fresh home
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("counter");
    // The second shape the data can take: a JSON array packed into a JSON string, hence the
    // escaped quotes. The order number is the part after the dash, so T1-009 counts as 9. The
    // outer quotes belong to the value, because the test pastes it into the reply as it stands.
    const QByteArray uploaded = R"("[{\"small_id\":\"T1\",\"pos_order_id\":\"T1-009\"}]")";
    QTest::newRow("new device, own sales") << "12" << QByteArray(R"("small_id:T1,pos_order_id:0")") << "12";
    QTest::newRow("new device, fresh home") << "" << QByteArray(R"("small_id:T1,pos_order_id:0")") << "0";
    QTest::newRow("reinstalled") << "" << uploaded << "9";
    QTest::newRow("behind the back end") << "3" << uploaded << "9";
    QTest::newRow("sales not uploaded yet") << "15" << uploaded << "15";
}

// A second sign-in (a shift change, a restart) or a reinstall never gives
// the device a number it has issued before.
void TestLoginProvider::signInNeverLowersTheInvoiceCounter()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, data);
    QFETCH(QString, counter);
    // An empty cell leaves the preference unset, which is the state of a new installation and not
    // the same as a stored "0".
    if (!stored.isEmpty())
        QVERIFY(QCoro::waitFor(AppPref::setInvoiceCount(stored)));
    m_server.reply("GET", kDeviceId, CannedReply::json("{\"message\":\"SUCCESS\",\"data\":" + data + "}"));
    QVERIFY(QCoro::waitFor(m_provider->restaurantLogin(QStringLiteral("owner@x.test"), kRestaurantPassword)));
    // The short id is taken over in every row, also where the counter from the back end is
    // ignored.
    QCOMPARE(AppPref::getDeviceSmallId(), QStringLiteral("T1"));
    QCOMPARE(AppPref::getInvoiceCount(), std::optional<QString>(counter));
}

// ---- user login ----

void TestLoginProvider::userLogin_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("isStaff");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("toast");   // empty: none
    QTest::addColumn<QStringList>("events");
    const QByteArray admin = userReply("Success", "admin", 1);
    QTest::newRow("admin") << 200 << admin << false << true << "" << QStringList{"disconnect", "coupons@42", "start"};
    QTest::newRow("staff") << 200 << userReply("Success", "ADMIN", 1) << true << true << ""
                           << QStringList{"disconnect", "permissions:5", "coupons@42", "start"};
    QTest::newRow("disabled") << 200 << userReply("User Account is Disabled", "admin", 1) << true << false
                              << "Your Account is Disable..!!" << QStringList{};
    QTest::newRow("wrong PIN") << 200 << userReply("Wrong", "admin", 1) << true << false << "Invalid Password...!"
                               << QStringList{};
    QTest::newRow("no user") << 200 << QByteArray("{\"message\":\"Success\",\"data\":[]}") << true << false
                             << "Invalid response: missing user data" << QStringList{};
    QTest::newRow("inactive user") << 200 << userReply("Success", "admin", 0) << true << false
                                   << "Your Account is Disable..!!" << QStringList{"disconnect", "reconnect"};
    // The body alone would sign the user in, so this row shows that the HTTP status is checked as
    // well. The login fails without a toast.
    QTest::newRow("refused status") << 500 << admin << true << false << "" << QStringList{};
}

void TestLoginProvider::userLogin()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, isStaff);
    QFETCH(bool, ok);
    QFETCH(QString, toast);
    QFETCH(QStringList, events);
    // Stands for an earlier restaurant login, which is what normally stores the shop before a user
    // signs in.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    m_server.reply("POST", kUserLogin, CannedReply::json(reply, status));

    AdminStaffLoginOptions options;
    // A staff login names the selected user and sends the PIN. The admin login leaves selectedUser
    // unset.
    options.isStaff = isStaff;
    if (isStaff)
        options.selectedUser = QStringLiteral("kim");
    m_loadingSeen.clear();
    QCOMPARE(QCoro::waitFor(m_provider->adminStaffLogin(isStaff ? kPin : kAdminPassword, options)), ok);
    QCOMPARE(m_events, events);
    QCOMPARE(m_loadingSeen.first(), true);
    QCOMPARE(m_loadingSeen.last(), false);
    if (toast.isEmpty())
        QVERIFY(CustomToast::shown().isEmpty());
    else
        QVERIFY(toastShown(toast));
    if (ok) {
        // The two flags exclude each other: a staff login sets the first and an admin login the
        // second.
        QCOMPARE(AppPref::getIsUserLogin(), isStaff);
        QCOMPARE(AppPref::getIsAdminLogin(), !isStaff);
        QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("5")));
        // Exactly "admin" becomes "Admin"; other spellings stay.
        QCOMPARE(AppPref::getUserName(),
                 std::optional<QString>(isStaff ? QStringLiteral("ADMIN") : QStringLiteral("Admin")));
        // The code is made of the initials of first and last name in capitals, so john doe gives
        // JD.
        QCOMPARE(AppPref::getUserCode(), std::optional<QString>(QStringLiteral("JD")));
        QCOMPARE(AppPref::getIsSignUpDone(), std::optional<bool>(true));
    } else {
        QVERIFY(!AppPref::getUserId());
        QVERIFY(!AppPref::getIsUserLogin() && !AppPref::getIsAdminLogin());
    }
}

void TestLoginProvider::userLoginBadReplyWritesNothing_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");
    const QString failed = QStringLiteral("Something went wrong! Please try again.");
    // The given fields follow a valid name, type and status, so each row is broken only in its
    // ids. The text must start with a comma.
    const auto user = [](const char *fields) {
        return QByteArray("{\"message\":\"Success\",\"data\":[{\"user_name\":\"kim\",\"user_type\":3,\"status\":1")
               + fields + "}]}";
    };
    QTest::newRow("no shop id") << user(",\"id\":5") << failed;
    QTest::newRow("null shop id") << user(",\"id\":5,\"shop_id\":null") << failed;
    QTest::newRow("shop id not a number") << user(",\"id\":5,\"shop_id\":\"abc\"") << failed;
    QTest::newRow("no user id") << user(",\"shop_id\":42") << failed;
    QTest::newRow("null user id") << user(",\"id\":null,\"shop_id\":42") << failed;
    QTest::newRow("empty user") << QByteArray("{\"message\":\"Success\",\"data\":[{}]}") << failed;
    QTest::newRow("data an object") << QByteArray("{\"message\":\"Success\",\"data\":{\"id\":5,\"shop_id\":42}}")
                                    << failed;
    QTest::newRow("data holds no object") << QByteArray("{\"message\":\"Success\",\"data\":[5]}") << failed;
    QTest::newRow("no data") << QByteArray("{\"message\":\"Success\"}")
                             << QStringLiteral("Invalid response: missing user data");
    // Keeps valid ids and puts the given text where the user type belongs. The last row passes a
    // first name there, which leaves the reply without any type.
    const auto typed = [](const char *type) {
        return QByteArray("{\"message\":\"Success\",\"data\":[{\"user_name\":\"kim\",") + type
               + ",\"status\":1,\"id\":5,\"shop_id\":42}]}";
    };
    QTest::newRow("user type with markup") << typed("\"user_type\":\"<b>3</b>\"") << failed;
    QTest::newRow("unknown user type") << typed("\"user_type\":7") << failed;
    QTest::newRow("user type a list") << typed("\"user_type\":[3]") << failed;
    QTest::newRow("user type null") << typed("\"user_type\":null") << failed;
    QTest::newRow("no user type") << typed("\"first_name\":\"kim\"") << failed;
}

// A reply that cannot sign a user in leaves the signed-in state as it was:
// no preference of the login is written, and the login reports failure.
void TestLoginProvider::userLoginBadReplyWritesNothing()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    // The stored user differs from the replies in id, name and type, and the login flags are the
    // reverse of what a successful admin login stores. A single value written too early therefore
    // shows up in the comparisons below.
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("3")));
    QCoro::waitFor(AppPref::setUserName(QStringLiteral("lee")));
    QCoro::waitFor(AppPref::setUserType(QStringLiteral("2")));
    QCoro::waitFor(AppPref::setUserCode(QStringLiteral("L")));
    QCoro::waitFor(AppPref::setIsSignUpDone(false));
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setIsAdminLogin(false));
    m_server.reply("POST", kUserLogin, CannedReply::json(reply));

    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(kAdminPassword)));
    QVERIFY(toastShown(toast));
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("42")));
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("3")));
    QCOMPARE(AppPref::getUserName(), std::optional<QString>(QStringLiteral("lee")));
    QCOMPARE(AppPref::getUserType(), std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(AppPref::getUserCode(), std::optional<QString>(QStringLiteral("L")));
    QCOMPARE(AppPref::getIsSignUpDone(), std::optional<bool>(false));
    QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(true));
    QCOMPARE(AppPref::getIsUserLogin(), true);
    QCOMPARE(AppPref::getIsAdminLogin(), false);
    QVERIFY(!m_events.contains(QStringLiteral("start")));
    QVERIFY(!m_events.contains(QStringLiteral("coupons@42")));
    // Channels dropped for the login are back.
    QCOMPARE(m_events.count(QStringLiteral("disconnect")), m_events.count(QStringLiteral("reconnect")));
}

void TestLoginProvider::userLoginSendsTheTerminal()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    AdminStaffLoginOptions options;
    // The login still succeeds but must not open the start screen; composite logins need this
    // because they navigate themselves.
    options.navigateOnSuccess = false;
    QVERIFY(QCoro::waitFor(m_provider->adminStaffLogin(kAdminPassword, options)));
    QVERIFY(!m_events.contains(QStringLiteral("start")));
    const auto sent = m_server.requestsTo(kUserLogin);
    QCOMPARE(sent.size(), 1);
    // The json alias is ordered_json, which keeps the keys in the order they were sent. The list
    // comparison below therefore checks the order of the body and not just which keys it has.
    const json body = json::parse(sent.first().body.toStdString());
    QStringList keys;
    for (auto it = body.begin(); it != body.end(); ++it)
        keys << QString::fromStdString(it.key());
    QCOMPARE(keys, (QStringList{"user_name", "password", "device_type", "device_id", "device_token", "device_model",
                                "shop_id"}));
    // Comparing the dumped text keeps the JSON type in view: the shop has to be the string "42"
    // with its quotes, and the device type the bare number 0.
    QCOMPARE(QString::fromStdString((body["user_name"]).dump()), QString::fromStdString(json("Admin").dump()));
    QCOMPARE(QString::fromStdString((body["password"]).dump()),
             QString::fromStdString(json(kAdminPassword.toStdString()).dump()));
    QCOMPARE(QString::fromStdString((body["device_type"]).dump()), QString::fromStdString(json(0).dump()));
    QCOMPARE(QString::fromStdString((body["shop_id"]).dump()), QString::fromStdString(json("42").dump()));
}

void TestLoginProvider::userLoginTimeOutOrOffline()
{
    CannedReply never;
    // The server accepts the request but never answers, so only the provider's own timeout can end
    // the login. It is cut to 300 milliseconds to keep the test short. The empty trace shows that
    // the push channels stay connected until a reply has come.
    never.never = true;
    m_server.reply("POST", kUserLogin, never);
    m_provider->setUserLoginTimeout(300ms);
    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(kAdminPassword)));
    QVERIFY(toastShown(QStringLiteral("Please check your internet connection.")));
    QVERIFY(m_events.isEmpty());

    CustomToast::closeAll();
    useOfflineClient();
    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(kPin)));
    QCOMPARE(CustomToast::shown().size(), 1);
    QVERIFY(toastShown(QStringLiteral("Please check your internet connection.")));
    QVERIFY(!AppPref::getIsAdminLogin());
}

void TestLoginProvider::failedDownloadFailsTheLoginAndReconnects()
{
    // Only the customer sync, which fails the login when it throws.
    nav::registry().clear();
    provideScreens();
    nav::registry().addStep(nav::Phase::UserLogin,
                            nav::reportingStep(
                                nav::steps::user::CustomerSync, QStringLiteral("customer sync"),
                                [](nav::StepInput) -> QCoro::Task<> {
                                    // The co_return after the throw is never reached, but it makes
                                    // the lambda a coroutine. Without it the exception would leave
                                    // the call itself and would not travel through the awaited
                                    // task.
                                    throw OperationFailure(QStringLiteral("Failed to sync customers: boom"));
                                    co_return;
                                },
                                0, true));
    QVERIFY(!QCoro::waitFor(m_provider->adminStaffLogin(kAdminPassword)));
    QCOMPARE(m_events, (QStringList{"disconnect", "reconnect"}));
    QVERIFY(toastShown(QStringLiteral("Something went wrong! Please try again.")));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestsTo(kReport).size(), 1, 10000);
    const json report = json::parse(m_server.requestsTo(kReport).first().body.toStdString());
    // The function name in the report ends with the shop id. This test stores no shop beforehand,
    // so the 42 must come from the login reply, which shows that the failure happened after the
    // reply was taken in.
    QCOMPARE(QString::fromStdString((report["function_name"]).dump()),
             QString::fromStdString(json("adminStaffLogin-42").dump()));
    QVERIFY(QString::fromStdString(report["error_log"].get<std::string>())
                .startsWith(QLatin1String("Error logging in admin/staff: Failed to sync customers: boom")));
}

// Five digits are typed but only four fit, and the fifth is ignored. The index then stands at 4,
// one past the last place, and deleting empties the fourth place without shortening the list.
void TestLoginProvider::pinEntry()
{
    for (const char *digit : {"9", "3", "7", "1", "5"})
        m_provider->addPinDigit(QString::fromLatin1(digit));
    QCOMPARE(m_provider->getPinValue(), kPin);
    QCOMPARE(m_provider->currentPinIndex(), 4);
    m_provider->deletePinDigit();
    QCOMPARE(m_provider->pinDigits(), (QStringList{"9", "3", "7", ""}));
    m_provider->clearPin();
    // Created after clearPin, so the signals of the typing above are not counted.
    QSignalSpy spy(m_provider.get(), &LoginProvider::changed);
    m_provider->deletePinDigit();   // nothing to delete
    QCOMPARE(spy.size(), 0);
    QCOMPARE(m_provider->getPinValue(), QString());

    m_provider->setSelectedStaff(QStringLiteral("kim"));
    m_provider->setSelectedUserId(QStringLiteral("8"));
    // The selected user id goes straight into the preferences and can be read as soon as the
    // setter returns.
    QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("8")));
    m_provider->addPinDigit(QStringLiteral("1"));
    m_provider->resetStaffLoginState();
    QVERIFY(!m_provider->selectedStaff() && !m_provider->selectedUserId());
    QCOMPARE(m_provider->currentPinIndex(), 0);

    m_provider->setLoginMode(LoginMode::restaurant);
    // The four are one signal each for choosing the staff member, choosing the user id, typing a
    // digit and resetting.
    QCOMPARE(spy.size(), 4);   // setting the current mode does not notify
    // A blank name and the literal text "null" both count as no name. With no usable name at all
    // the code is "U"; with only the user name admin it is "A".
    QCOMPARE(LoginProvider::userCodeFor(QStringLiteral(" "), QStringLiteral("null"), QString()), QStringLiteral("U"));
    QCOMPARE(LoginProvider::userCodeFor(QString(), QString(), QStringLiteral("admin")), QStringLiteral("A"));
}

// The back end sends a PIN with every user. It has to be gone both from the list handed to the
// caller and from the stored users, and cleanup then searches the files for the same PIN.
void TestLoginProvider::staffListKeepsNoPin()
{
    m_server.reply("GET", kStaff,
                   CannedReply::json("{\"data\":[{\"id\":1,\"user_name\":\"kim\",\"password\":\"5088\",\"status\":1},"
                                     "{\"id\":2,\"user_name\":\"lee\",\"password\":\"5088\",\"status\":1}]}"));
    const json users = QCoro::waitFor(m_provider->getAllPOSUser());
    QCOMPARE(users.size(), std::size_t(2));
    QVERIFY(!users[0].contains("password"));
    auto box = m_store->box<shop::OfflineUserModel>(QString::fromLatin1(shop::kUserBox));
    QCOMPARE(box.size(), 2);
    QVERIFY(box.get(localdb::BoxKey(1))->password.isEmpty());

    m_server.reply("GET", kStaff, CannedReply::json("{\"data\":[]}"));
    QCOMPARE(QCoro::waitFor(m_provider->getAllPOSUser()).size(), std::size_t(0));
    QCOMPARE(box.size(), 2);   // an empty list leaves the stored users alone
    QVERIFY(!m_provider->isPosUserLoading());

    m_server.reply("GET", kStaff, CannedReply::json("{}", 500));
    // A failed request returns an empty list just as a shop without staff does, so the toast is
    // what tells the two apart.
    QCOMPARE(QCoro::waitFor(m_provider->getAllPOSUser()).size(), std::size_t(0));
    QVERIFY(toastShown(QStringLiteral("Something went wrong! Please try again.")));
}

// ---- device login status ----

void TestLoginProvider::deviceStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("deviceId");
    QTest::newRow("elsewhere") << 200 << QByteArray("{\"data\":[{\"login_status\":1,\"device_id\":\"T-2\"}]}") << true
                               << "T-2";
    QTest::newRow("logged out") << 200 << QByteArray("{\"data\":[{\"login_status\":0,\"device_id\":\"T-2\"}]}") << false
                                << "T-2";
    // A missing data key and an empty list give opposite answers: {} counts as logged in with no
    // known device, while [] in the last row counts as not logged in.
    QTest::newRow("no record") << 200 << QByteArray("{}") << true << "";
    QTest::newRow("no device id") << 200 << QByteArray("{\"data\":[{\"login_status\":1}]}") << true << "";
    QTest::newRow("null device id") << 200 << QByteArray("{\"data\":[{\"login_status\":1,\"device_id\":null}]}") << true
                                    << "";
    QTest::newRow("failure") << 200 << QByteArray("{\"data\":[]}") << false << "";
}

void TestLoginProvider::deviceStatus()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, loggedIn);
    QFETCH(QString, deviceId);
    // Both preferences start with the wrong value, the flag reversed and the device id stale, so
    // each row passes only if the call writes both. That includes the rows whose expected device
    // id is empty.
    QCoro::waitFor(AppPref::setIsUserAlreadyLoggedIn(!loggedIn));
    QCoro::waitFor(AppPref::setLoggedInDeviceId(QStringLiteral("stale")));
    m_server.reply("GET", kStatusGet, CannedReply::json(reply, status));
    QCoro::waitFor(m_provider->getIsUserLoggedIn(QStringLiteral("5")));
    QCOMPARE(AppPref::getIsUserAlreadyLoggedIn(), loggedIn);
    QCOMPARE(AppPref::getLoggedInDeviceId(), deviceId);
    QVERIFY(!m_provider->isCheckingLoginStatus());
}

void TestLoginProvider::recordingTheDeviceLogin()
{
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
    QCoro::waitFor(AppPref::setUserId(QStringLiteral("5")));
    // The flag stays true for both calls, so the device id alone decides. When it names this
    // terminal nothing is sent; when it is empty the login is recorded.
    QCoro::waitFor(AppPref::setIsUserAlreadyLoggedIn(true));
    QCoro::waitFor(AppPref::setLoggedInDeviceId(QStringLiteral("term-1")));
    QCoro::waitFor(m_provider->addUserLoginStatus());
    QVERIFY(m_server.requestsTo(kStatusAdd).isEmpty());   // already recorded here

    QCoro::waitFor(AppPref::setLoggedInDeviceId(QString()));
    QCoro::waitFor(m_provider->addUserLoginStatus());
    const auto sent = m_server.requestsTo(kStatusAdd);
    QCOMPARE(sent.size(), 1);
    const json body = json::parse(sent.first().body.toStdString());
    QCOMPARE(QString::fromStdString((body["shop_id"]).dump()), QString::fromStdString(json("42").dump()));
    QCOMPARE(QString::fromStdString((body["device_id"]).dump()), QString::fromStdString(json("term-1").dump()));
    QCOMPARE(QString::fromStdString((body["user_id"]).dump()), QString::fromStdString(json("5").dump()));
    QCOMPARE(QString::fromStdString((body["login_status"]).dump()), QString::fromStdString(json(1).dump()));
    // Only the type is checked, because the content describes the machine the test runs on.
    QVERIFY(body["device_object"].is_string());
    QCOMPARE(QString::fromStdString((body["first_login_date"]).dump()),
             QString::fromStdString(json(appclock::today().toString(Qt::ISODate).toStdString()).dump()));
    // Then the mirror follows the back end.
    QCOMPARE(AppPref::getLoggedInDeviceId(), QStringLiteral("term-1"));
}

// ---- composite logins ----

void TestLoginProvider::demoLogin_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("toast");   // empty: success
    QTest::newRow("success") << false << userReply("Success", "admin", 1) << "";
    QTest::newRow("no users") << false << QByteArray("{\"message\":\"Success\",\"data\":[]}")
                              << "Invalid response: missing user data";
    QTest::newRow("refused") << false << QByteArray("{\"message\":\"Nope\"}")
                             << "Something went wrong! Please try again.";
    QTest::newRow("unreadable") << false << QByteArray("<html>") << "Something went wrong! Please try again.";
    QTest::newRow("no shop id")
        << false << QByteArray("{\"message\":\"Success\",\"data\":[{\"user_name\":\"admin\",\"status\":1,\"id\":5}]}")
        << "Something went wrong! Please try again.";
    QTest::newRow("user type with markup")
        << false
        << QByteArray("{\"message\":\"Success\",\"data\":[{\"user_name\":\"admin\",\"user_type\":\"3<script>\","
                      "\"status\":1,\"id\":5,\"shop_id\":42}]}")
        << "Something went wrong! Please try again.";
    QTest::newRow("no network") << true << QByteArray() << "Please check your internet connection.";
}

void TestLoginProvider::demoLogin()
{
    QFETCH(bool, offline);
    QFETCH(QByteArray, reply);
    QFETCH(QString, toast);
    if (offline)
        useOfflineClient();
    else
        m_server.reply("GET", kDemo, CannedReply::json(reply));
    QCoro::waitFor(m_provider->demoLogin());
    if (toast.isEmpty()) {
        // The card closes after the last download, and only then do the push channels connect and
        // the language screen open.
        QCOMPARE(m_events, (QStringList{"show", "permissions:5", "menus@42", "payments@42", "tables@42",
                                        "ip-language@42", "close", "connect:42", "language"}));
        QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("42")));
        QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(true));
        // A demo session counts as a staff login and not as an admin login, although the user in
        // the reply is named admin.
        QVERIFY(AppPref::getIsUserLogin() && !AppPref::getIsAdminLogin());
        QCOMPARE(AppPref::getUserName(), std::optional<QString>(QStringLiteral("Admin")));
        QCOMPARE(AppPref::getUserId(), std::optional<QString>(QStringLiteral("5")));
        // The demo terminal registers as a restaurant login does and gets its short id.
        QCOMPARE(AppPref::getDeviceSmallId(), QStringLiteral("7"));
        const auto registrations = m_server.requestsTo(kDeviceId);
        QCOMPARE(registrations.size(), 1);
        QCOMPARE(registrations.first().query.queryItemValue(QStringLiteral("shop_id")), QStringLiteral("42"));
        QVERIFY(CustomToast::shown().isEmpty());
    } else {
        QCOMPARE(m_events, (QStringList{"show", "close"}));
        QVERIFY(toastShown(toast));
        // A failed demo login must leave no trace, or the next start would take the terminal for a
        // signed-in demo.
        QVERIFY(!AppPref::getShopId() && !AppPref::getIsDemoMode() && !AppPref::getUserId());
        QVERIFY(m_server.requestsTo(kDeviceId).isEmpty());
    }
}

void TestLoginProvider::onboardingRefusedStopsBeforeTheAdmin()
{
    // The restaurant login is the first half of the onboarding. Its refusal must end the run, so
    // neither the admin request nor the callback may follow.
    m_server.reply("GET", kRestaurant, CannedReply::json("{\"message\":\"Not yet\"}"));
    bool called = false;
    QVERIFY(!QCoro::waitFor(m_provider->runOnboardingAutoLogin(
        QStringLiteral("new@x.test"), [&called] { called = true; }, kRestaurantPassword)));
    QVERIFY(!called);
    QVERIFY(m_server.requestsTo(kUserLogin).isEmpty());
    QVERIFY(m_events.isEmpty());   // no card, no navigation
}

// The new shop's administrator has the owner's sign-up password, not the
// password every new shop would share.
void TestLoginProvider::onboardingSignsInTheAdminWithTheOwnersPassword()
{
    // Makes sure the terminal does not count as already recorded, since addUserLoginStatus would
    // then send nothing and the check for one status request would fail.
    QCoro::waitFor(AppPref::setIsUserAlreadyLoggedIn(false));
    bool called = false;
    QVERIFY(QCoro::waitFor(m_provider->runOnboardingAutoLogin(
        QStringLiteral("new@x.test"), [&called] { called = true; }, kRestaurantPassword)));
    QVERIFY(called);
    const json body = json::parse(m_server.requestsTo(kUserLogin).first().body.toStdString());
    QCOMPARE(QString::fromStdString((body["password"]).dump()),
             QString::fromStdString(json(kRestaurantPassword.toStdString()).dump()));
    // Guards the test data: if the two constants were equal, the password check above could not
    // tell which of them was sent.
    QVERIFY(kRestaurantPassword != kDefaultAdmin);
    QCOMPARE(QString::fromStdString((body["user_name"]).dump()), QString::fromStdString(json("Admin").dump()));
    QVERIFY(AppPref::getIsAdminLogin());
    QCOMPARE(m_server.requestsTo(kStatusAdd).size(), 1);
    // No options screen, start screen or loading card: what the user sees next is left to the
    // caller's callback.
    QVERIFY(!m_events.contains(QStringLiteral("options")) && !m_events.contains(QStringLiteral("start")));
    QVERIFY(!m_events.contains(QStringLiteral("show")));
}

void TestLoginProvider::partnerAdminFailureKeepsTheRestaurant()
{
    // Partner logins use a path of their own, so the default reply for the ordinary user login
    // does not answer them.
    m_server.reply("POST", kUserLogin + QStringLiteral("Partner"), CannedReply::json(userReply("Wrong", "admin", 1)));
    QWidget caller;
    caller.show();
    QVERIFY(!QCoro::waitFor(m_provider->partnerRestaurantAutoLogin(31, kAdminPassword, &caller)));
    // Only the ends of the trace are fixed here: the card opens first and closes last, whatever
    // runs in between.
    QCOMPARE(m_events.first(), QStringLiteral("show"));
    QCOMPARE(m_events.last(), QStringLiteral("close"));
    QVERIFY(!m_events.contains(QStringLiteral("start")));
    // The shop number passed in as 31 is stored as text and stays after the admin was refused, as
    // do the two login flags. The second attempt below then succeeds on the same provider.
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("31")));
    QCOMPARE(AppPref::getIsPartnerLogin(), std::optional<bool>(true));
    QCOMPARE(AppPref::getIsOutletLogin(), std::optional<bool>(true));
    QVERIFY(toastShown(QStringLiteral("Invalid Password...!")));

    m_events.clear();
    m_server.reply("POST", kUserLogin + QStringLiteral("Partner"), CannedReply::json(userReply("Success", "admin", 1)));
    QVERIFY(QCoro::waitFor(m_provider->partnerRestaurantAutoLogin(31, kAdminPassword, &caller)));
    QCOMPARE(m_events.last(), QStringLiteral("start"));
    QVERIFY(AppPref::getIsAdminLogin());
}

void TestLoginProvider::settingsFromTheEnvironment()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("endpoints.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"demo_user_name\":\"from-file\",\"default_admin_password\":\"111222\"}");
    // Closing writes the buffered content to disk, so the settings reader finds the complete file.
    file.close();
    qputenv("TABLORIX_SETTINGS_FILE", file.fileName().toLocal8Bit());
    qputenv("TABLORIX_DEFAULT_ADMIN_PASSWORD", "333444");
    const LoginSettings settings = LoginSettings::fromEnvironment();
    // Both variables are removed before the first comparison, because a failing QCOMPARE leaves
    // the function at once and would hand them on to whatever runs later in this process.
    qunsetenv("TABLORIX_SETTINGS_FILE");
    qunsetenv("TABLORIX_DEFAULT_ADMIN_PASSWORD");
    QCOMPARE(settings.demoUserName, QStringLiteral("from-file"));
    QCOMPARE(settings.defaultAdminPassword, QStringLiteral("333444"));   // the environment wins
    // Neither the file nor the environment names a demo password, so the built-in default has to
    // remain.
    QCOMPARE(settings.demoPassword, LoginSettings().demoPassword);
}

// Creates the application object before the test object, which the QWidget member needs. The moc
// file included below is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestLoginProvider)
#include "tst_login_provider.moc"
