/*
 * Keeps the process-wide hooks of the login screens, finds the state holders they share in the
 * service registry, and gives the login provider the callbacks through which it shows a loading
 * card or changes screens. The lookups ask the registry on each call and cache nothing.
 * installLoginUiHooks fills a LoginUiHooks value and moves it into the provider.
 */
#include "authentication/view/login_view_hooks.h"

#include "authentication/provider/login_provider.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/shared/login_loading_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "shared/navigation/navigator.h"

#include <QPointer>

LoginViewHooks &loginViewHooks()
{
    // Built on the first call and returned by reference, so a hook assigned by one caller is seen
    // by later ones.
    static LoginViewHooks hooks;
    return hooks;
}

namespace loginview {

LoginProvider &loginProvider()
{
    return getIt().get<LoginProvider>();
}

bool isOnline()
{
    if (!getIt().isRegistered<ConnectivityProvider>())
        return true;
    return getIt().get<ConnectivityProvider>().isOnline();
}

LanguageProvider *languageProvider()
{
    return getIt().isRegistered<LanguageProvider>() ? &getIt().get<LanguageProvider>() : nullptr;
}

void installLoginUiHooks(LoginProvider &provider)
{
    // One card at a time: a second opening while one is shown keeps that one.
    static QPointer<LoginLoadingDialog> card;
    LoginUiHooks hooks;
    hooks.showLoadingDialog = [] {
        if (!card)
            card = LoginLoadingDialog::showOver();
    };
    hooks.closeLoadingDialog = [] { LoginLoadingDialog::dismiss(card); };
    hooks.openRestaurantLoginOptions = [] { navigatorKey().pushAndRemoveAll(new RestaurantLoginOptionScreen); };
    hooks.openStartApp = [] { navigatorKey().pushAndRemoveAll(new StartApp); };
    hooks.openLanguageSelectionAfterDemo = [] {
        // Read when the callback runs, so a factory set after installLoginUiHooks still counts. An
        // empty factory and one that returns null both lead to StartApp.
        const auto &factory = loginViewHooks().languageSelectionAfterDemoScreen;
        QWidget *screen = factory ? factory() : nullptr;
        navigatorKey().pushAndRemoveAll(screen ? screen : new StartApp);
    };
    provider.setUiHooks(std::move(hooks));
}

} // namespace loginview
