// The entry of the process that drives the second, customer-facing screen:
// the display state fed by the counter's messages on "pos/customer_display"
// and the display's screens in the window's view.
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "cfd/providers/customer_display_provider.h"
#include "cfd/services/secondary_display_service.h"
#include "cfd/views/screens/customer_display_app.h"
#include "core/core_setup.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/local_db/local_store.h"
#include "core/platform/method_channel.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_variant.h"
#include "local_database_source/models/shop/customer_display_settings_model.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "shared/theme/app_text_styles.h"

#include "engine/platform_channels.h"

#include <QDebug>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The preferences hold the application language; until they are read the
// screens show in English.
QCoro::Task<> prepareDisplay(QPointer<cfd::CustomerDisplayApp> app)
{
    // Every failure here is ignored: a display without settings still shows.
    try {
        co_await AppPref::init();
    } catch (const std::exception &error) {
        qDebug() << "Customer display: preferences not available:" << error.what();
    }
    if (!app)
        co_return;
    auto *language = new LanguageProvider(nullptr, app);
    app->followLanguage(*language);
}

}   // namespace

TABLORIX_APP_EXPORT int customerDisplayMain(const engine::EngineStartSettings &settings,
                                            engine::PlatformChannels &channels, QWidget &view)
{
    platform::bindChannels(&channels);
    assets::setRoot(settings.assetsPath);
    AppTextStyles::loadBundledFonts();
    core::registerStartServices();
    // The display's store lives in the documents folder itself.
    localdb::LocalStore &store = getIt().get<localdb::LocalStore>();
    store.init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    shop::registerCustomerDisplayAdapters(store.adapters());
    const QString settingsBox = QString::fromLatin1(shop::kCustomerDisplaySettingsBox);
    const bool settingsOpen = bool(store.openBox(settingsBox));
    if (!getIt().isRegistered<NetworkImageCache>()) {
        getIt().registerLazySingleton<NetworkImageCache>([] {
            return std::make_unique<NetworkImageCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                                       + QStringLiteral("/display_pictures"));
        });
    }

    auto *display = new cfd::CustomerDisplayProvider();
    auto *app =
        new cfd::CustomerDisplayApp(*display, cfd::CfdLinks{shop::defaultOrderOnlineUrl(), shop::defaultReviewUrl()});
    // The state goes last, after the screens that read it.
    display->setParent(app);
    auto *layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(app);

    // The display starts from its own store's settings; the counter sends
    // its own as soon as the display is connected.
    if (settingsOpen) {
        try {
            const cfd::CustomerDisplaySettingsLocalDataSource source(
                store.box<shop::CustomerDisplaySettingsModel>(settingsBox));
            display->apply(source.loadSettings().buildStartConfig());
        } catch (const std::exception &error) {
            qDebug() << "Customer display: stored settings not applied:" << error.what();
        }
    }

    // Installed before the entry returns: the host says "ready" then.
    QPointer<cfd::CustomerDisplayProvider> state(display);
    platform::MethodChannel(QString::fromLatin1(cfd::kCustomerDisplayChannel))
        .setMethodCallHandler([state](const engine::MethodCall &call) {
            if (state)
                state->handleCall(call.method, jsonutil::fromVariant(call.arguments));
            return engine::MethodResult::success();
        });

    prepareDisplay(QPointer<cfd::CustomerDisplayApp>(app));
    return 0;
}
