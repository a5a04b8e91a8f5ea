#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;
class UpdateProvider;
namespace settings {
class SettingProvider;
}

// What the back-office home opens in modules built elsewhere, beyond the
// shared openers of the screen chrome (ScreenOpeners). Each screen opener
// builds a new screen with no arguments; the home screen decides whether it
// goes on top or replaces the whole stack. An empty opener hides its card.
struct AdminDashboardOpeners {
    using ScreenFactory = std::function<QWidget *()>;

    // The ordering workspace and the cart reset that comes before it; the
    // "start order" card is offered only with both.
    ScreenFactory orderingScreen;          // OrderingScreen
    std::function<void()> resetCart;       // CartProvider::resetCart
    // The online-order desk in its stand-alone form (own app bar and drawer).
    ScreenFactory onlineOrdersStandalone;  // OnlineOrderScreen

    ScreenFactory manageMenu;              // ManageMenuScreen
    ScreenFactory additionalMenu;          // AdditionalMenuScreen
    ScreenFactory taxSettings;             // TaxHomePage
    ScreenFactory settings;                // SettingScreen (online only)
    ScreenFactory aiGlintfold;             // AiGlintfoldScreen
    ScreenFactory downloadQrCode;          // DownloadQrCodeScreen
    ScreenFactory manageTables;            // MainPage
    ScreenFactory manageStaff;             // ManageStaffScreen
    ScreenFactory itemDeals;               // ItemDealScreen
    ScreenFactory manageDeliveryZone;      // ManageDeliveryZoneView
    ScreenFactory salesDashboard;          // DashboardOverviewScreen
    ScreenFactory customerManagement;      // CustomerDetailsScreen
    ScreenFactory creditManagement;        // CreditScreen on the credit-customer tab
    ScreenFactory restaurantProfile;       // ProfileHomeScreen
    ScreenFactory languages;               // LanguageSelectionScreen, back-office form (online only)
    ScreenFactory videoTutorial;           // VideoTutorialScreen
    ScreenFactory coupons;                 // CouponScreen
    ScreenFactory restaurantRefer;         // RestaurantReferScreen
    ScreenFactory referAndEarn;            // ReferAndEarnScreen
    ScreenFactory whatsapp;                // WhatsappScreen (online only)
    ScreenFactory bioLink;                 // BioLinkHomeScreen (online only)
    // Reports, expenses, happy-hour offers, the support form and the log-out
    // dialog are the shared ScreenOpeners of the chrome.
};

// The openers in use (process-wide), filled when the modules are wired.
AdminDashboardOpeners &adminDashboardOpeners();

// The shared state the back-office home reads and the openers it uses. The
// screen made with no arguments takes them from the service registry and
// adminDashboardOpeners(); tests build their own.
struct AdminDashboardContext {
    ChromeContext chrome;
    AdminDashboardOpeners openers;
    UpdateProvider *update = nullptr;
    // Notifies when the store settings change; the shop mode is read anew then.
    settings::SettingProvider *settings = nullptr;
    // The shop mode: 0 counter only, 1 online only, 2 both (empty: the stored
    // mode of the preferences).
    std::function<qint64()> shopMode;

    // The checks run after the first frame (empty: the update state's check
    // and the device login guard).
    std::function<QCoro::Task<>(QWidget *screen)> checkForUpdate;
    std::function<QCoro::Task<>(QWidget *screen)> checkLoginStatus;

    qint64 currentShopMode() const;
    // Counter sales only, or both.
    bool isPosOrHybridMode() const;

    static AdminDashboardContext fromRegistry();
};
