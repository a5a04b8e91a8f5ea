/*
 * Connects the login and partner screens to the navigation registry by storing a handler under
 * each nav::Id. The handlers run later, when something asks for their id, and build their screen
 * or dialog at that point. Shared state holders are looked up in the service registry on each
 * call. The loading card is the one piece of state kept here, shared by the handlers that show and
 * close it.
 */
#include "authentication/view/login_view_support.h"

#include "authentication/provider/login_provider.h"
#include "authentication/provider/partner_auth_provider.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/admin_forgot_password_dialog.h"
#include "authentication/view/login/restaurant_login_screens.h"
#include "authentication/view/partner/partner_forgot_password_dialog.h"
#include "authentication/view/partner/partner_restaurant_list_screen.h"
#include "authentication/view/shared/login_loading_dialog.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QPointer>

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
    return getIt().find<LanguageProvider>();
}

namespace {

// The show and close handlers both go through this one pointer. A QPointer turns null when its
// dialog is destroyed, so the next show finds it empty and opens a new card.
QPointer<LoginLoadingDialog> &loadingCard()
{
    static QPointer<LoginLoadingDialog> card;
    return card;
}

}   // namespace

void provideLoginUi(nav::Registry &registry)
{
    // One card at a time: a second opening while one is shown keeps that one.
    registry.provide<nav::Id::ShowLoginLoading>([] {
        if (!loadingCard())
            loadingCard() = LoginLoadingDialog::showOver();
    });
    registry.provide<nav::Id::CloseLoginLoading>([] { LoginLoadingDialog::dismiss(loadingCard()); });
    registry.provide<nav::Id::OpenRestaurantLoginOptions>(
        [] { navigatorKey().pushAndRemoveAll(new RestaurantLoginOptionScreen); });
    registry.provide<nav::Id::OpenStartApp>([] { navigatorKey().pushAndRemoveAll(new StartApp); });
    registry.provide<nav::Id::OpenLanguageSelectionAfterDemo>([] {
        // Asked for at call time, so the list may be provided after this handler. Neither an unset
        // entry nor a null screen leaves the navigator without a page, since both fall back to
        // StartApp.
        const auto screen = nav::registry().get<nav::Id::LanguageSelectionAfterDemo>();
        QWidget *next = screen ? screen() : nullptr;
        navigatorKey().pushAndRemoveAll(next ? next : new StartApp);
    });
}

void providePartnerUi(nav::Registry &registry)
{
    registry.provide<nav::Id::PartnerLogin>([](const QString &email, const QString &password) {
        return getIt().get<PartnerAuthProvider>().login(email, password);
    });
    registry.provide<nav::Id::PartnerIsLoggingIn>([] { return getIt().get<PartnerAuthProvider>().isLoggingIn(); });
    registry.provide<nav::Id::PartnerRestaurantList>([]() -> QWidget * { return new PartnerRestaurantListScreen; });
    registry.provide<nav::Id::OpenPartnerForgotPassword>([](const QString &email) {
        // open() returns at once instead of waiting for the dialog, so no caller is left to free
        // it. WA_DeleteOnClose makes it delete itself when it closes.
        auto *dialog = new PartnerForgotPasswordDialog(email, navigatorKey().context());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    registry.provide<nav::Id::AdminForgotPassword>(
        [](const QString &userId, const QString &email, const QString &shopName) {
            return AdminForgotPasswordDialog::show(navigatorKey().context(), userId, email, shopName);
        });
}

}   // namespace loginview
