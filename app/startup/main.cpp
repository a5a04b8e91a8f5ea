// The app's entry point: binds the host's channels, puts the background in
// the engine's view and runs the start, which ends with the root of the user
// interface in its place.
#include "core/di/service_registry.h"
#include "authentication/view/landing/landing_page.h"
#include "core/platform/method_channel.h"
#include "core/update_checker/update_provider.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "localization/layout_direction.h"
#include "startup/network_sync_wiring.h"
#include "startup/process_start.h"
#include "startup/root_shell.h"
#include "shared/language/screens_follow_language.h"
#include "shared/navigation/navigator.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include "engine/platform_channels.h"

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The translations and the layout's direction follow the language state from
// the start on; the first load completes before the root's screens read their
// texts.
QCoro::Task<> followLanguage()
{
    if (!getIt().isRegistered<LanguageProvider>())
        co_return;
    auto &language = getIt().get<LanguageProvider>();
    l10n::followLanguageOnScreens(language, navigatorKey());
    l10n::followLayoutDirection(language);
    auto first = l10n::AppLocalizationsDelegate::load(language.locale());
    co_await std::move(first);
}

MyAppOptions rootOptions()
{
    MyAppOptions options;
    options.home = [] { return new StartApp; };
    options.updateCheck = [](QWidget *context) { return getIt().get<UpdateProvider>().checkForWindowsUpdate(context); };
    options.initNetworkSync = &startup::initNetworkSync;
    options.promptLanRole = &startup::promptLanRoleOnUpgrade;
    return options;
}

QCoro::Task<> start(QStringList arguments, QPointer<QWidget> view)
{
    co_await process_start::run(std::move(arguments));
    try {
        co_await followLanguage();
    } catch (const std::exception &error) {
        qWarning() << "Translations not loaded:" << error.what();
    }
    if (view)
        process_start::mountRootReported(*view, rootOptions());
}

}   // namespace

TABLORIX_APP_EXPORT int tablorix_app_main(const engine::EngineStartSettings &settings,
                                          engine::PlatformChannels &channels, QWidget &view)
{
    platform::bindChannels(&channels);
    assets::setRoot(settings.assetsPath);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        AppStyle::apply(*application);

    auto *layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RootShell(&view));
    CustomToast::setHost(&view);

    start(settings.arguments, QPointer<QWidget>(&view));
    return 0;
}
