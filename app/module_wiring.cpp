#include "module_wiring.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "authentication/provider/login_downloads.h"
#include "authentication/provider/login_provider.h"
#include "admin_module/admin_dashboard/view/screens/admin_dashboard_screen.h"
#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/landing/landing_page.h"
#include "authentication/view/login/session_dialogs.h"
#include "authentication/view/login/staff_login_screens.h"
#include "authentication/view/login_view_hooks.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/language/language_picker_button.h"
#include "shared/language/language_selection_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/sync_dialogs/sync_dialog.h"
#include "shared/sync_dialogs/sync_step.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_manager.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "settings/user_permission/permission_service.h"
#include "admin_module/manage_staff/manage_staff_provider.h"

namespace {

void connectPushChannels(const QString &shopId)
{
    // The order store cannot take pushed orders yet; the channels run without it.
    SocketManager::instance().connectSocket(&getIt().get<OnlineOrderProvider>(), nullptr, &getIt().get<PrinterProvider>(),
                                            shopId);
}

// The data sync runs the downloads that exist; the others join it with
// their modules.
QCoro::Task<SyncStepResult> refreshMenus()
{
    auto &menus = getIt().get<menu::MenuLoaderProvider>();
    co_await menus.refreshAllMenus();
    co_return menus.hasError() ? SyncStepResult::failure() : SyncStepResult::success();
}

QCoro::Task<SyncStepResult> downloadPaymentMethods()
{
    co_await getIt().get<settings::SettingProvider>().fetchPaymentMethods();
    co_return SyncStepResult::success();
}

QCoro::Task<SyncStepResult> downloadAddressFields()
{
    co_await getIt().get<settings::SettingProvider>().getAddressFromAPIAndStoreInHive();
    co_return SyncStepResult::success();
}

QCoro::Task<SyncStepResult> refreshPermissions()
{
    co_await getIt().get<settings::PermissionService>().refreshCurrentUser();
    co_return SyncStepResult::success();
}

void registerSyncSteps()
{
    DataSyncSteps::add({1, QStringLiteral("menus"), &refreshMenus, 0, true});
    DataSyncSteps::add({4, QStringLiteral("payment methods"), &downloadPaymentMethods, 0, false});
    DataSyncSteps::add({6, QStringLiteral("address fields"), &downloadAddressFields, 0, false});
    DataSyncSteps::add({9, QStringLiteral("permissions"), &refreshPermissions, 0, false});
}

// The ordering workspace and the back-office home as the login screens open them.
void wireOrderingScreens()
{
    LoginViewHooks &landing = loginViewHooks();
    landing.orderingScreen = [] { return new OrderingScreen; };
    landing.adminDashboardScreen = [] { return new AdminDashboardScreen; };
}

QCoro::Task<nav::StepResult> checkDeviceLogin(nav::StepInput input)
{
    auto check = CheckUserLoggedInStatus::checkUserLoggedInStatus(input.caller);
    co_await std::move(check);
    co_return nav::StepResult::success();
}

// What the bars, the drawer, the back-office home and the ordering screen
// open or run of the modules whose setups do not exist yet.
void provideOtherModulesEntries(nav::Registry &entries)
{
    using nav::Id;
    entries.provide<Id::LandingPage>([] { return new LandingPage; });
    entries.provide<Id::WelcomeDashboard>([] { return new DashboardScreen; });
    entries.provide<Id::AdminDashboard>([] { return new AdminDashboardScreen; });
    entries.provide<Id::CashierLogin>([] { return new CashierLoginScreen; });
    entries.provide<Id::SyncDialog>([](QWidget *parent) { SyncDialog::present(parent); });
    entries.provide<Id::LogOutDialog>([](QWidget *parent, const QString &kind) {
        auto *dialog = new LogOutDialog(kind, parent);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    entries.provide<Id::LanguageSelection>([] { return new LanguageSelectionScreen(false, getIt().get<ChromeContext>()); });
    entries.provide<Id::PrintEstimate>(
        [] { return getIt().get<PrinterProvider>().printEst(getIt().get<CartProvider>().cartItems()); });
    entries.provide<Id::ReloadPrinters>([] { getIt().get<PrinterProvider>().reloadSavedPrinters(); });
    entries.provide<Id::LoadDriverStaff>([] { getIt().get<managestaff::ManageStaffProvider>().loadDriverStaffFromHive(); });
    entries.addStep(nav::Phase::OrderingStart, {OrderingScreen::DeviceLoginCheck, QStringLiteral("device login check"),
                                                &checkDeviceLogin, OrderingScreen::BackgroundLoads, false});
}

} // namespace

ChromeContext makeChromeContext()
{
    di::ServiceRegistry &registry = getIt();
    ChromeContext context;
    context.cart = &registry.get<CartProvider>();
    context.printer = &registry.get<PrinterProvider>();
    context.onlineOrders = &registry.get<OnlineOrderProvider>();
    context.connectivity = &registry.get<ConnectivityProvider>();
    context.language = &registry.get<LanguageProvider>();
    return context;
}

void wireModules()
{
    di::ServiceRegistry &registry = getIt();
    LoginProvider &login = registry.get<LoginProvider>();
    login.setDownloads(makeLoginDownloads(&registry.get<menu::MenuLoaderProvider>(), &registry.get<settings::SettingProvider>(),
                                          &registry.get<managetable::MainPageProvider>(),
                                          &registry.get<settings::VoidReasonProvider>(),
                                          &registry.get<settings::PermissionService>(),
                                          &registry.get<managestaff::ManageStaffProvider>()));
    PushChannelHooks push;
    push.disconnect = [] { SocketManager::instance().disconnectSocket(); };
    push.reconnect = [] {
        if (const std::optional<QString> shopId = AppPref::getShopId(); shopId && !shopId->isEmpty())
            connectPushChannels(*shopId);
    };
    login.setPushChannelHooks(std::move(push));

    LoginViewHooks &screens = loginViewHooks();
    screens.connectPushChannels = &connectPushChannels;
    screens.disconnectPushChannels = [] { SocketManager::instance().disconnectSocket(); };
    screens.clearCart = [] { getIt().get<CartProvider>().clearCart(); };
    screens.languageSelectionAfterDemoScreen = [] { return new LanguageSelectionScreen(true, getIt().get<ChromeContext>()); };
    screens.languagePickerButton = [](QWidget *parent) {
        return new LanguagePickerButton(&getIt().get<LanguageProvider>(), [] { return new LandingPage; }, parent);
    };
    loginview::installLoginUiHooks(login);

    wireOrderingScreens();
    provideOtherModulesEntries(nav::registry());
    registerSyncSteps();
}
