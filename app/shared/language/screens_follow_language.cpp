#include "shared/language/screens_follow_language.h"

#include "localization/app_localizations.h"
#include "localization/language_provider.h"
#include "shared/navigation/navigator.h"

#include <QCoro/QCoroTask>
#include <QDebug>
#include <QPointer>

#include <memory>

namespace l10n {

namespace {

// `built` is the language the screens were last made in.
QCoro::Task<> reloadThenRebuild(QPointer<LanguageProvider> language, QPointer<Navigator> navigator,
                                std::shared_ptr<Locale> built)
{
    const Locale wanted = language->locale();
    // Most notifications (a search letter, the holder's own load finishing)
    // find the texts already loaded; only a language not loaded yet is read.
    if (!textsAreFor(wanted)) {
        try {
            auto loading = AppLocalizationsDelegate::load(wanted);
            co_await std::move(loading);
        } catch (const std::exception &error) {
            qWarning() << "Translations not loaded:" << error.what();
        }
    }
    // Only once the chosen language's texts are the current ones: a load that
    // lost the race to a later one leaves the rebuild to that one.
    if (!navigator || !language || !textsAreFor(wanted) || !(language->locale() == wanted) || wanted == *built)
        co_return;
    *built = wanted;
    navigator->rebuildForLanguage();
}

}   // namespace

void followLanguageOnScreens(LanguageProvider &language, Navigator &navigator)
{
    auto built = std::make_shared<Locale>(language.locale());
    QObject::connect(&language, &LanguageProvider::changed, &language,
                     [holder = QPointer<LanguageProvider>(&language), nav = QPointer<Navigator>(&navigator), built] {
                         auto reloading = reloadThenRebuild(holder, nav, built);
                         Q_UNUSED(reloading);   // runs on by itself
                     });
}

}   // namespace l10n
