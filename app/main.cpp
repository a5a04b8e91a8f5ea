// The app's entry point: binds the host's channels, puts the root of the
// user interface in the engine's view and runs the start.
#include "core/di/service_registry.h"
#include "core/platform/method_channel.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "localization/language_provider.h"
#include "process_start.h"
#include "root_shell.h"
#include "shared/theme/app_style.h"
#include "shared/toast/custom_toast.h"

#include "engine/platform_channels.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// The translations follow the language state from the start on.
void followLanguage()
{
    auto &language = getIt().get<LanguageProvider>();
    auto reload = [&language] { l10n::AppLocalizationsDelegate::load(language.locale()); };
    QObject::connect(&language, &LanguageProvider::changed, &language, reload);
    reload();
}

QCoro::Task<> start(QStringList arguments)
{
    co_await process_start::run(std::move(arguments));
    followLanguage();
}

} // namespace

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

    start(settings.arguments);
    return 0;
}
