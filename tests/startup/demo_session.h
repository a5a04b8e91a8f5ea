#pragma once

// The program as a demo user finds it: the back end's stand-in on free ports
// of 127.0.0.1 with the program pointed at it, the real module setups, a
// window to show screens in, and the demo login with its menu downloaded.
// Called from initTestCase; a failure returns early and fails the case.
#include "authentication/provider/login_provider.h"
#include "backend_stub.h"
#include "push_channel.h"
#include "core/core_setup.h"
#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/local_db/hive_database_manager.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"
#include "startup/composition_root.h"
#include "startup/hive_registrar.h"
#include "startup/process_start.h"
#include "support/api_at.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct DemoSession {
    nlohmann::ordered_json seed;
    std::unique_ptr<BackendStub> stub;
};

// The program on the stand-in, before anyone signs in: the welcome
// screen's state, with an empty screen on the stack.
inline void startProgramOnStandIn(DemoSession &session, const QTemporaryDir &dir, QStackedWidget &host)
{
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(BackendStub::loadSeed(BackendStub::defaultSeedPath(), &session.seed, &error), qPrintable(error));
    session.stub = std::make_unique<BackendStub>(session.seed);
    // The seeded order only: a new one every minute would land anywhere in a long run.
    session.stub->pushChannel().setPushInterval(std::chrono::milliseconds(0));
    const quint16 port = session.stub->listen(0);
    const quint16 pushPort = session.stub->listenPush(0);
    QVERIFY(port != 0 && pushPort != 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    for (const char *name : {"TABLORIX_API_URL", "TABLORIX_ADMIN_URL", "TABLORIX_WEB_URL"})
        qputenv(name, base.toUtf8());
    for (const char *name : {"TABLORIX_PUSH_ORDER_URL", "TABLORIX_PUSH_KDS_URL"})
        qputenv(name, QStringLiteral("ws://127.0.0.1:%1").arg(pushPort).toUtf8());
    ApiSettings settings;
    for (ApiEndpoint endpoint : {ApiEndpoint::Main, ApiEndpoint::Admin, ApiEndpoint::Web})
        settings.setBaseUrl(endpoint, QUrl(base));
    // As the start does before its steps.
    core::registerStartServices();
    testsupport::serverClient().setSettings(settings);

    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    HiveDatabaseManager::setDocumentsFolderOverride(dir.path());
    HiveDatabaseManager::initialize(getIt().get<localdb::LocalStore>(), &HiveRegistrar::registerAdapters);

    assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
    auto english = QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()}));
    QVERIFY(english && l10n::AppLocalizations::current());
    AppStyle::apply(*qApp);

    setupDependencyInjection();
    QCOMPARE(failedSetups(), QStringList());

    host.resize(1280, 800);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    navigatorKey().attach(&host);
    CustomToast::setHost(&host);
    navigatorKey().pushAndRemoveAll(new QWidget);
}

inline void startDemoSession(DemoSession &session, const QTemporaryDir &dir, QStackedWidget &host)
{
    startProgramOnStandIn(session, dir, host);
    if (QTest::currentTestFailed())
        return;

    // The demo session: its menu, tables, staff and settings in the store.
    QCoro::waitFor(getIt().get<LoginProvider>().demoLogin());
    QVERIFY(AppPref::getIsUserLogin());
    auto &menu = getIt().get<menu::MenuProvider>();
    menu.loadLocalMenu();
    QTRY_VERIFY_WITH_TIMEOUT(!menu.allItems().isEmpty(), 20000);
}
