#include "startup/composition_root.h"

#include "admin_module/admin_dashboard/admin_dashboard_context.h"
#include "admin_module/manage_staff/manage_staff_provider.h"
#include "authentication/view/landing/landing_page.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "localization/language_provider.h"
#include "online_order_module/provider/online_order_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/cart/view/cart_view_hooks.h"
#include "ordering_module/menu/view/menu_hooks.h"
#include "ordering_module/view/screens/ordering_screen.h"
#include "ordering_module/view/widgets/ordering_view_hooks.h"
#include "print_module/controller/printer_provider.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace {

// The openers the screens read until they look their entries up in the
// registry; each forwards to the entry its module provides.
void fillScreenHooks()
{
    const nav::Registry &registry = nav::registry();
    orderingViewHooks().newOrderingScreen = registry.get<nav::Id::OrderingScreen>();
    menu::menuHooks().openClearCart = [] { nav::registry().call<nav::Id::ClearCartDialog>(navigatorKey().context()); };
    cartViewHooks().showMenuTab = registry.get<nav::Id::ShowMenuTab>();

    OrderingScreenSteps &steps = orderingScreenSteps();
    steps.loadDriverStaff = [] { getIt().get<managestaff::ManageStaffProvider>().loadDriverStaffFromHive(); };
    steps.checkUserLoggedInStatus = [](QWidget *caller) { return CheckUserLoggedInStatus::checkUserLoggedInStatus(caller); };

    AdminDashboardOpeners &home = adminDashboardOpeners();
    home.orderingScreen = registry.get<nav::Id::OrderingScreen>();
    home.resetCart = registry.get<nav::Id::ResetCart>();
    home.languages = registry.get<nav::Id::LanguageSelection>();
}

} // namespace

ChromeContext makeChromeContext()
{
    di::ServiceRegistry &services = getIt();
    const nav::Registry &registry = nav::registry();
    ChromeContext context;
    context.cart = &services.get<CartProvider>();
    context.printer = &services.get<PrinterProvider>();
    context.onlineOrders = &services.get<OnlineOrderProvider>();
    context.connectivity = &services.get<ConnectivityProvider>();
    context.language = &services.get<LanguageProvider>();
    ScreenOpeners &open = context.openers;
    open.landingPage = registry.get<nav::Id::LandingPage>();
    open.welcomeDashboard = registry.get<nav::Id::WelcomeDashboard>();
    open.adminDashboard = registry.get<nav::Id::AdminDashboard>();
    open.clearCartDialog = registry.get<nav::Id::ClearCartDialog>();
    open.cashierLogin = registry.get<nav::Id::CashierLogin>();
    open.syncDialog = registry.get<nav::Id::SyncDialog>();
    open.logOutDialog = registry.get<nav::Id::LogOutDialog>();
    return context;
}

void wireChrome()
{
    getIt().registerLazySingleton<ChromeContext>([] { return std::make_unique<ChromeContext>(makeChromeContext()); });
    fillScreenHooks();
}
