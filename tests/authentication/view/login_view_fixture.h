/*
 * Runs the login screens against a local fake HTTP server, so that a test controls the replies,
 * the stored preferences, the reachability and the window width. start() builds the long-lived
 * objects and hands several of them to process-wide registries. reset() then puts their state back
 * before each test, and cleanup() takes down the screens and dialogs the test left. The order is
 * fixed: reset() uses the pointers that start() fills. A test changes replies or registry entries
 * after reset(), which would otherwise overwrite them.
 */
#pragma once

// The process-wide pieces the login screens read: one LoginProvider in the
// service registry over a fake back end, a fresh preference store and box
// folder per test, a navigator on a window of a chosen size, and hooks that
// record what they were asked to do.
#include "support/fixed_machine_id.h"
#include "authentication/data/login_repository.h"
#include "authentication/provider/login_provider.h"
#include "authentication/provider/login_steps.h"
#include "authentication/view/login_view_support.h"
#include "shared/navigation/app_registry.h"
#include "authentication/view/shared/login_loading_dialog.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_provider.h"
#include "core/network/network_service.h"
#include "localization/asset_loader.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/data_protector.h"
#include "core/prefs/secret_store.h"
#include "local_database_source/models/shop/table_models.h"
#include "local_database_source/models/shop/user_models.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace loginviewtest {

// Reachability the test sets by hand.
class FakeReachability final : public ReachabilityChecker {
public:
    bool online = true;
    QCoro::Task<bool> hasInternetAccess() override { co_return online; }
    // Changes the stored answer as well as reporting it, so that a later hasInternetAccess()
    // agrees with the status that listeners were given.
    void set(bool value)
    {
        online = value;
        report(value ? ReachabilityStatus::Connected : ReachabilityStatus::Disconnected);
    }
};

// These paths serve both as keys for canned replies and as keys for looking up recorded requests,
// so a reply and its check cannot drift apart.
inline const QString kUser = QStringLiteral("/api/UserMaster");
inline const QString kRestaurant = kUser + QStringLiteral("/AdminUserPOSLogin");
inline const QString kUserLogin = kUser + QStringLiteral("/LoginPOSUserWithTokenFromAdmin");
inline const QString kStaff = kUser + QStringLiteral("/GetAllPOSUserforShop");
inline const QString kAdminUser = kUser + QStringLiteral("/GetAdminPOSUserforShop");
inline const QString kDeviceId = QStringLiteral("/api/tablorixWD/GetSetPosDeviceId");
inline const QString kForgot = QStringLiteral("/api/TablorixRMS/ForgetPasswordWD");
inline const QString kStatusGet = QStringLiteral("/api/FoodUserMaster/GetPosUserDeviceRealtimeStatus");
inline const QString kStatusAdd = QStringLiteral("/api/FoodUserMaster/AddPosUserDeviceRealtimeStatus");
inline const QString kStatusUpdate = QStringLiteral("/api/FoodUserMaster/UpdatePosUserDeviceRealtimeStatus");
inline const QString kReport = QStringLiteral("/api/TablorixWD/LogErrorPOS");
inline const QString kDefaultAdmin = QStringLiteral("654321");
// The rows of guard_data() spell this id out as "term-1". If only this value changed, their
// "logged in here" row would describe a foreign device.
inline const QString kThisDevice = QStringLiteral("term-1");

// Both texts are pasted into the JSON without escaping, so they must not hold quotes or
// backslashes. The shop_id of 42 matches the shop id that reset() stores.
inline QByteArray userReply(const char *message, const char *userName, int status = 1)
{
    return QByteArray("{\"message\":\"") + message + "\",\"data\":[{\"user_name\":\"" + userName
           + "\",\"user_type\":3,\"status\":" + QByteArray::number(status)
           + ",\"id\":5,\"shop_id\":42,\"first_name\":\"john\",\"last_name\":\"doe\"}]}";
}

// An empty deviceId still writes the key, as "device_id":"". A record with the key missing or null
// has to be written by hand, as guard_data() does.
inline QByteArray statusReply(int loginStatus, const char *deviceId)
{
    return QByteArray("{\"data\":[{\"login_status\":") + QByteArray::number(loginStatus) + ",\"device_id\":\""
           + deviceId + "\"}]}";
}

// Holds a widget, so a QApplication must exist before an instance is made. Members are destroyed
// in reverse order, which takes the repository down before the client it was built from.
class Fixture {
public:
    testsupport::FakeHttpServer server;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<LoginRepository> repository;
    std::unique_ptr<localdb::LocalStore> store;
    // Not owned: the service registry holds the provider, and start() keeps only its address.
    LoginProvider *provider = nullptr;
    QTemporaryDir dir;
    QStackedWidget window;
    // Hook calls in the order they came. Tests compare the whole list, so an extra call fails them
    // as surely as a missing one.
    QStringList events;
    // Raised before each use, so the first reset() writes to prefs-1.json and no file name comes
    // back within a run.
    int prefsFile = 0;
    // Not owned: NetworkService receives the checker, so this pointer is good only while that
    // checker stays installed.
    FakeReachability *reachability = nullptr;

    // Once per test executable.
    void start()
    {
        QVERIFY(server.start());
        ApiSettings settings;
        // All three endpoints lead to the one server, so a request is told apart by its method and
        // path, not by its host.
        for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
            settings.setBaseUrl(endpoint, QUrl(server.baseUrl()));
        testsupport::serverClient().setSettings(settings);
        client = std::make_unique<ApiClient>(settings);
        LoginSettings login;
        login.defaultAdminPassword = kDefaultAdmin;
        repository = std::make_unique<LoginRepository>(*client, login);

        // The folder is made first, so that it exists when the store is initialised on it.
        QDir(dir.path()).mkpath(QStringLiteral("boxes"));
        store = std::make_unique<localdb::LocalStore>();
        store->init(dir.filePath(QStringLiteral("boxes")));
        shop::registerUserAdapters(store->adapters());
        shop::registerTableAdapters(store->adapters());
        // Both sealed files lie in the temporary folder and vanish with it.
        auto protector = std::make_shared<SecretStoreDataProtector>(std::make_unique<SealedFileSecretStore>(
            dir.filePath(QStringLiteral("sealed.bin")), dir.filePath(QStringLiteral("sealed.key"))));
        provider = &getIt().registerInstance(std::make_unique<LoginProvider>(*repository, *store, protector));
        // A second repository, because the registry takes ownership of what it is given and the
        // provider was built on the fixture's own one.
        getIt().registerInstance(std::make_unique<LoginRepository>(*client, login));
        // Short, so the tests never wait for a real 20 s.
        provider->setUserLoginTimeout(std::chrono::milliseconds(5000));

        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        auto checker = std::make_unique<FakeReachability>();
        // The address is taken before the move, since the unique_ptr is null afterwards.
        reachability = checker.get();
        NetworkService::setChecker(std::move(checker));
        getIt().registerInstance(std::make_unique<ConnectivityProvider>());
        navigatorKey().attach(&window);
        CustomToast::setHost(&window);
    }

    // Before each test: fresh preferences, canned replies, empty records.
    void reset(QSize size = QSize(1280, 720))
    {
        CustomToast::closeAll();
        server.clearRequests();
        events.clear();
        // The new file has to be set before init() runs, so that nothing an earlier test stored is
        // loaded.
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs-%1.json").arg(++prefsFile)));
        QCoro::waitFor(AppPref::init());
        // This terminal is the same one whichever test first reads the device id.
        testsupport::fixMachineId(kThisDevice);
        QCoro::waitFor(AppPref::setDeviceId(kThisDevice));
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("42")));
        // The replies are set again for each test because some tests replace them, as guard() does
        // for kStatusGet.
        server.reply("GET", kRestaurant,
                     testsupport::CannedReply::json("{\"message\":\"Success\",\"data\":[{\"shop_id\":42}]}"));
        server.reply(
            "GET", kDeviceId,
            testsupport::CannedReply::json("{\"message\":\"SUCCESS\",\"data\":\"small_id:7,pos_order_id:0\"}"));
        server.reply("POST", kUserLogin, testsupport::CannedReply::json(userReply("Success", "admin")));
        server.reply("POST", kReport, testsupport::CannedReply::json("{}"));
        server.reply("GET", kStatusGet, testsupport::CannedReply::json("{}"));
        server.reply("POST", kStatusAdd, testsupport::CannedReply::json("{}"));
        server.reply("POST", kStatusUpdate, testsupport::CannedReply::json("{}"));
        server.reply("GET", kAdminUser,
                     testsupport::CannedReply::json("{\"data\":[{\"id\":9,\"is_default_password\":0}]}"));
        // The provider lives as long as the registry, so what one test switched on would otherwise
        // show in the next.
        provider->resetStaffLoginState();
        provider->setLoginMode(LoginMode::restaurant);
        provider->setIsPasswordVisible(false);
        provider->setIsRememberMe(false);

        // The login screens' own entries, and fakes of what other modules do.
        nav::Registry &registry = nav::registry();
        // Emptied before the entries go in, so that a screen or hook provided by one test cannot
        // answer in another.
        registry.clear();
        loginview::provideLoginUi(registry);
        authentication::addLoginSteps(registry, [this]() -> LoginProvider & { return *provider; });
        registry.provide<nav::Id::ConnectPushChannels>(
            [this](const QString &shop) { events << QStringLiteral("connect:") + shop; });
        registry.provide<nav::Id::DisconnectPushChannels>([this] { events << QStringLiteral("disconnect"); });
        registry.provide<nav::Id::ClearCart>([this] { events << QStringLiteral("clearCart"); });
        // QCoro tasks start at once and this one never suspends, so the event is recorded by the
        // time the caller holds the task.
        registry.provide<nav::Id::UpdateDeviceStatus>([this](int status) -> QCoro::Task<> {
            events << QStringLiteral("deviceStatus:%1").arg(status);
            co_return;
        });

        reachability->set(true);
        // Runs the event loop until the screens' own view of the connection agrees, rather than
        // assuming the report arrives at once.
        QTRY_VERIFY(loginview::isOnline());
        navigatorKey().pushAndRemoveAll(new QWidget);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }

    void cleanup()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        // Replacing the stack with a blank widget lets go of the test's screens.
        navigatorKey().pushAndRemoveAll(new QWidget);
        QCoreApplication::processEvents();
        // processEvents() does not deliver deferred deletions, so they are sent by hand. Otherwise
        // old widgets could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        nav::registry().clear();
    }

    // Shows a screen as the whole stack.
    template<typename Screen>
    Screen *showScreen(Screen *screen)
    {
        navigatorKey().pushAndRemoveAll(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    // The visible top-level dialog of a type, or null.
    template<typename Dialog>
    static Dialog *openDialog()
    {
        // Hidden dialogs are passed over, so one that is closed but not yet deleted counts as
        // gone.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    static bool toastShown(const QString &text)
    {
        for (const auto &toast : CustomToast::shown())
            if (toast.message == text)
                return true;
        return false;
    }

    // Counts since the last reset(), which clears the recorded requests.
    int requestsTo(const QString &path) const { return int(server.requestsTo(path).size()); }

    // A stored preference as the store file holds it (for keys without a getter).
    static nlohmann::ordered_json storedPref(const char *key)
    {
        // Pending writes must reach the file before it is read back.
        QCoro::waitFor(AppPref::flush());
        QFile file(AppPref::storeFile());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // Parsing runs without exceptions: broken text gives a discarded value, which is not an
        // object. A file that cannot be opened, broken JSON and an absent key therefore all come
        // back as a JSON null.
        const auto root = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
        return root.is_object() && root.contains(key) ? root[key] : nlohmann::ordered_json();
    }
};

}   // namespace loginviewtest
