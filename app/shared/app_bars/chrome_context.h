#pragma once

#include <QString>

#include <functional>

class CartProvider;
class ConnectivityProvider;
class LanguageProvider;
class OnlineOrderProvider;
class PrinterProvider;
class QWidget;

// What the bars and the drawer open in other subsystems. A screen opener
// builds a new screen and the caller places it on the navigator (on top, or
// in place of the whole stack, as the entry asks); the other openers show
// their own dialog or screen. An empty opener means its entry is not offered.
struct ScreenOpeners {
    std::function<QWidget *()> landingPage;            // LandingPage
    std::function<QWidget *()> adminDashboard;         // AdminDashboardScreen (back-office home)
    std::function<QWidget *()> welcomeDashboard;       // DashboardScreen (welcome screen)
    std::function<QWidget *()> restaurantOnboarding;   // RestaurantOnboardingScreen
    std::function<QWidget *()> onlineOrders;           // OnlineOrderScreen, standard form
    std::function<QWidget *()> printerSettings;        // PrinterPageThermal
    std::function<QWidget *()> printerCustomization;   // PrinterCustomizationSettings
    std::function<QWidget *()> labelPrinterDesign;     // LabelPrinterDesignScreen
    std::function<QWidget *()> cashierLogin;           // CashierLoginScreen (switch user)
    std::function<QWidget *()> realTimeOfferHome;      // RealTimeOfferHomeScreen
    std::function<QWidget *()> weightScaleSettings;    // WeightScaleSetting
    std::function<QWidget *(bool reduced)> customization;   // CustomizationScreen
    std::function<QWidget *()> reports;                // ReportsScreen
    std::function<QWidget *()> expenses;               // ExpenseScreen
    std::function<QWidget *()> endDay;                 // EndDayScreen
    std::function<QWidget *()> supportTicket;          // SupportTicketScreen
    std::function<QWidget *()> posNetworkSettings;     // PosNetworkSettingsScreen, ordinary form

    std::function<void(QWidget *parent)> clearCartDialog;   // ClearCartDialog
    std::function<void(QWidget *parent)> syncDialog;        // SyncDialog, not dismissed by an outside tap
    std::function<void(QWidget *parent)> syncOrderDialog;   // SyncOrderDialog, the same
    // LogOutDialog with the log-out type "Admin" or "Staff".
    std::function<void(QWidget *parent, const QString &logoutType)> logOutDialog;
    std::function<void()> themeAndFontSettings;              // ThemeAndFontSettingsScreen.navigate
    std::function<void()> syncCustomers;                     // CustomerDetailsProvider.syncCustomers
    std::function<void(const QString &key)> videoHelp;       // VideoProvider.videoHelp
    std::function<void()> scanAndAddToCart;                  // BarcodeOrderingHelper.scanAndAddToCart
};

// The shared state holders and openers that the screen headers and the
// drawer work with; the widgets copy it. A missing holder leaves what
// depends on it out.
struct ChromeContext {
    CartProvider *cart = nullptr;
    PrinterProvider *printer = nullptr;
    OnlineOrderProvider *onlineOrders = nullptr;
    ConnectivityProvider *connectivity = nullptr;
    LanguageProvider *language = nullptr;
    ScreenOpeners openers;
};
