#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;
class LoginProvider;
class ConnectivityProvider;
class LanguageProvider;

// What the login and landing screens need from modules that are wired at
// start-up (push channels, cart, order store, notification devices) and the
// screens of other modules they lead to. Every hook may be left empty: an
// empty action does nothing, and a screen without a factory is not offered.
struct LoginViewHooks {
    using ScreenFactory = std::function<QWidget *()>;

    // The start screen: connect the push channels for the stored shop (not
    // awaited) and load the print fonts.
    std::function<void(const QString &shopId)> connectPushChannels;
    std::function<QCoro::Task<>()> loadPrintFonts;

    // Log-outs.
    std::function<void()> disconnectPushChannels;
    std::function<void()> clearCart;
    // Tells the back end whether this device receives pushed orders (0 at a
    // log-out); shows its own toasts and never throws.
    std::function<QCoro::Task<>(int status)> updateDeviceStatus;
    // Whether a stored active order of the shop has this user, or nobody,
    // as its captain.
    std::function<bool(const QString &shopId, const QString &userId)> hasActiveOrdersForUser;

    // Landing destinations built elsewhere; without one the welcome
    // dashboard stands in.
    ScreenFactory mobileOnboardingScreen;
    ScreenFactory orderingScreen;
    ScreenFactory adminDashboardScreen;
    ScreenFactory partnerRestaurantListScreen;

    // Screens opened on top of a login screen.
    ScreenFactory supportTicketScreen;
    ScreenFactory restaurantOnboardingScreen;
    // The language list in its after-demo form; without it a demo login
    // goes straight to the start screen.
    ScreenFactory languageSelectionAfterDemoScreen;
    std::function<QWidget *(QWidget *parent)> languagePickerButton;

    // The partner login; the partner mode of the restaurant login form is
    // offered only when `partnerLogin` is set.
    std::function<QCoro::Task<bool>(const QString &email, const QString &password)> partnerLogin;
    std::function<bool()> partnerIsLoggingIn;
    std::function<void(const QString &email)> openPartnerForgotPassword;

    // The administrator's password reset (user id, e-mail, shop name); true
    // when the password was changed. The admin login offers its link only
    // when this is set.
    std::function<QCoro::Task<bool>(const QString &userId, const QString &email, const QString &shopName)>
        adminForgotPassword;
};

// The hooks in use (process-wide).
LoginViewHooks &loginViewHooks();

namespace loginview {

// The shared state holders the screens read, from the service registry.
LoginProvider &loginProvider();
// Online when no connectivity holder is registered.
bool isOnline();
// Null when none is registered.
LanguageProvider *languageProvider();

// Points the login holder's screen hooks at these screens: the loading
// card, the restaurant login options, the start screen and the after-demo
// language list.
void installLoginUiHooks(LoginProvider &provider);

} // namespace loginview
