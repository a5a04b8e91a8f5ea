/*
 * Joins modules by filling their hook structures with functions and by registering adapters
 * between their interfaces. wireModules() runs the whole wiring: push handler, caller-id ports,
 * login downloads and push hooks, then screen openers and sync steps. Most hooks ask the service
 * registry when they run, not when they are stored, so a service used only there can be built
 * later. Both the login provider's hooks and the login screens' hooks reach the one socket
 * manager.
 */
#include "module_wiring.h"

#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "authentication/provider/login_downloads.h"
#include "authentication/provider/login_provider.h"
#include "admin_module/admin_dashboard/admin_dashboard_context.h"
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
#include "shared/sync_dialogs/sync_dialog.h"
#include "shared/sync_dialogs/sync_step.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/socket/socket_manager.h"
#include "online_order_module/provider/online_order_provider.h"
#include "online_order_module/service/online_order_push_handler.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/cart_view_hooks.h"
#include "ordering_module/menu/controller/menu_provider.h"
#include "ordering_module/menu/menu_loader_provider.h"
#include "ordering_module/menu/view/menu_hooks.h"
#include "shared/navigation/navigator.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/widgets/clear_cart_dialog.h"
#include "ordering_module/view/widgets/ordering_view_hooks.h"
#include "print_module/controller/printer_provider.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "settings/user_permission/permission_service.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/customer_details/data_source/customer_local_data_source.h"
#include "core/caller_id/caller_id_ports.h"
#include "ordering_module/cart/caller_order_taker.h"
#include "ordering_module/checkout/controller/check_out_customer_provider.h"

namespace {

// The caller-id popup matches calls against the customers kept on this terminal.
class StoredCallerCustomers final : public CallerCustomerSource {
public:
    // Keeps a bare pointer and does not own the data source, which must outlive this adapter.
    explicit StoredCallerCustomers(const CustomerLocalDataSource *customers) : m_customers(customers) {}
    QList<shop::OfflineCustomerDataModel> savedCustomers() const override { return m_customers->getCustomers(); }

private:
    const CustomerLocalDataSource *m_customers;
};

// Both ports are built on first request, and only then are the customer source, cart and checkout
// providers fetched. Registering them here therefore starts none of these.
void registerCallerIdPorts(di::ServiceRegistry &registry)
{
    registry.registerLazySingleton<CallerCustomerSource>(
        [] { return std::make_unique<StoredCallerCustomers>(&getIt().get<CustomerLocalDataSource>()); });
    registry.registerLazySingleton<CallerOrderSink>([] {
        return std::make_unique<CartCallerOrderTaker>(&getIt().get<CartProvider>(),
                                                      &getIt().get<CheckOutCustomerProvider>());
    });
}

// Shared by the login provider's reconnect hook and the login screens' connect hook, so both use
// the same push handler. It passes the shop id on unchecked; the reconnect hook filters out an
// empty one itself.
void connectPushChannels(const QString &shopId)
{
    SocketManager::instance().connectSocket(&getIt().get<OnlineOrderPushHandler>(), shopId);
}

// The data sync runs the downloads that exist; the others join it with
// their modules.
QCoro::Task<SyncStepResult> refreshMenus()
{
    // The reference is used again after the suspension, so the loader must stay alive while a sync
    // runs.
    auto &menus = getIt().get<menu::MenuLoaderProvider>();
    co_await menus.refreshAllMenus();
    // The loader keeps its outcome as state, so hasError() has to be read after the refresh has
    // finished; read earlier, it could describe a previous run.
    co_return menus.hasError() ? SyncStepResult::failure() : SyncStepResult::success();
}

QCoro::Task<SyncStepResult> downloadPaymentMethods()
{
    co_await getIt().get<settings::SettingProvider>().fetchPaymentMethods();
    // Success here means that the call came back; the provider's own outcome is not consulted,
    // unlike in the menu step.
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

// Each step is a plain function without captured state that finds its provider when it runs, so
// registering the steps builds no provider.
void registerSyncSteps()
{
    DataSyncSteps::add({1, QStringLiteral("menus"), &refreshMenus, 0, true});
    DataSyncSteps::add({4, QStringLiteral("payment methods"), &downloadPaymentMethods, 0, false});
    DataSyncSteps::add({6, QStringLiteral("address fields"), &downloadAddressFields, 0, false});
    DataSyncSteps::add({9, QStringLiteral("permissions"), &refreshPermissions, 0, false});
}

// The ordering workspace and the back-office home, and what they open.
void wireOrderingScreens()
{
    // The hook structures are taken by reference; a copy would be filled and then lost at the end
    // of this function.
    LoginViewHooks &landing = loginViewHooks();
    // Each call makes a new screen without a parent, so whoever calls the opener must give it a
    // parent or delete it.
    landing.orderingScreen = [] { return new OrderingScreen; };
    landing.adminDashboardScreen = [] { return new AdminDashboardScreen; };

    orderingViewHooks().newOrderingScreen = [] { return new OrderingScreen; };
    // The navigator's context is read when the dialog opens, so the dialog belongs to what is
    // current then, not to what was current during the wiring.
    menu::menuHooks().openClearCart = [] { ClearCartDialog::present(getIt().get<CartProvider>(), navigatorKey().context()); };
    cartViewHooks().showMenuTab = [] { getIt().get<menu::MenuProvider>().setSelectedMenuTab(0); };

    OrderingScreenSteps &steps = orderingScreenSteps();
    steps.loadDriverStaff = [] { getIt().get<managestaff::ManageStaffProvider>().loadDriverStaffFromHive(); };
    steps.checkUserLoggedInStatus = [](QWidget *caller) { return CheckUserLoggedInStatus::checkUserLoggedInStatus(caller); };

    AdminDashboardOpeners &home = adminDashboardOpeners();
    home.orderingScreen = [] { return new OrderingScreen; };
    home.resetCart = [] { getIt().get<CartProvider>().resetCart(); };
    // ChromeContext itself must be in the registry by the time this opener runs. The flag is false
    // here and true for the screen opened after the demo login.
    home.languages = [] { return new LanguageSelectionScreen(false, getIt().get<ChromeContext>()); };
}

} // namespace

// The five holders are fetched at once, so calling this builds any of them that is still unbuilt.
// The context stores plain pointers to them and must not outlive the registry's objects. The
// openers, by contrast, create their screens and dialogs only when called.
ChromeContext makeChromeContext()
{
    di::ServiceRegistry &registry = getIt();
    ChromeContext context;
    context.cart = &registry.get<CartProvider>();
    context.printer = &registry.get<PrinterProvider>();
    context.onlineOrders = &registry.get<OnlineOrderProvider>();
    context.connectivity = &registry.get<ConnectivityProvider>();
    context.language = &registry.get<LanguageProvider>();
    ScreenOpeners &open = context.openers;
    open.landingPage = [] { return new LandingPage; };
    open.welcomeDashboard = [] { return new DashboardScreen; };
    open.adminDashboard = [] { return new AdminDashboardScreen; };
    open.clearCartDialog = [](QWidget *parent) { ClearCartDialog::present(getIt().get<CartProvider>(), parent); };
    open.cashierLogin = [] { return new CashierLoginScreen; };
    open.syncDialog = [](QWidget *parent) { SyncDialog::present(parent); };
    open.logOutDialog = [](QWidget *parent, const QString &kind) {
        auto *dialog = new LogOutDialog(kind, parent);
        // open() returns at once and leaves the dialog on screen, so it can't live on the stack or
        // be deleted here. The attribute makes Qt delete it when it closes; otherwise closed
        // dialogs would pile up until the parent goes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    };
    return context;
}

void wireModules()
{
    di::ServiceRegistry &registry = getIt();
    // The order store cannot take pushed orders yet; the handler runs without it.
    registry.registerLazySingleton<OnlineOrderPushHandler>([] {
        // This must be registered before the first connectPushChannels() call, which asks the
        // registry for the handler.
        return std::make_unique<OnlineOrderPushHandler>(&getIt().get<OnlineOrderProvider>(), nullptr,
                                                        &getIt().get<PrinterProvider>());
    });
    registerCallerIdPorts(registry);
    // This get() and those in the next statement run immediately, so the login provider and the
    // providers behind its downloads must already be registered when wireModules() is called.
    LoginProvider &login = registry.get<LoginProvider>();
    login.setDownloads(makeLoginDownloads(&registry.get<menu::MenuLoaderProvider>(), &registry.get<settings::SettingProvider>(),
                                          &registry.get<managetable::MainPageProvider>(),
                                          &registry.get<settings::VoidReasonProvider>(),
                                          &registry.get<settings::PermissionService>(),
                                          &registry.get<managestaff::ManageStaffProvider>()));
    PushChannelHooks push;
    push.disconnect = [] { SocketManager::instance().disconnectSocket(); };
    push.reconnect = [] {
        // Without a stored shop id, or with an empty one, reconnecting does nothing. The id is
        // read on each call, so a login to another shop takes effect at the next reconnect.
        if (const std::optional<QString> shopId = AppPref::getShopId(); shopId && !shopId->isEmpty())
            connectPushChannels(*shopId);
    };
    login.setPushChannelHooks(std::move(push));

    LoginViewHooks &screens = loginViewHooks();
    screens.connectPushChannels = &connectPushChannels;
    screens.disconnectPushChannels = [] { SocketManager::instance().disconnectSocket(); };
    screens.clearCart = [] { getIt().get<CartProvider>().clearCart(); };
    screens.languageSelectionAfterDemoScreen = [] { return new LanguageSelectionScreen(true, getIt().get<ChromeContext>()); };
    // The button gets its parent from the caller and a function that makes the landing page, so
    // the picker needs no knowledge of that screen.
    screens.languagePickerButton = [](QWidget *parent) {
        return new LanguagePickerButton(&getIt().get<LanguageProvider>(), [] { return new LandingPage; }, parent);
    };
    loginview::installLoginUiHooks(login);

    wireOrderingScreens();
    registerSyncSteps();
}
