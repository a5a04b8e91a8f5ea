/*
 * Connects the settle screen and the settlement flow to the running program. The registry entry
 * collects the services, builds a screen and pushes it, while the hooks let the flow print, free
 * tables and navigate without knowing those parts. Services come from the shared service registry:
 * get() supplies those held by reference, and find() those that may be absent, which are tested
 * before use or passed on as pointers.
 */
#include "ordering_module/checkout/view/settle_view_entries.h"

#include "admin_module/manage_staff/manage_staff_provider.h"
#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "core/prefs/app_pref.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/view/screens/settle_screen.h"
#include "ordering_module/checkout/view/widgets/order_complete_dialog.h"
#include "ordering_module/network_sync/pos_network_provider.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/ordering/controller/table_groups.h"
#include "print_module/controller/order_printer.h"
#include "print_module/controller/printing_obj.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

#include <QDebug>
#include <QPointer>

#include <stdexcept>

namespace settle {

namespace {

// Replaces the whole navigation stack, so the settle screen goes too. Nothing happens if the
// registry has no ordering screen to offer.
void openOrderingScreen()
{
    if (nav::registry().offers(nav::Id::OrderingScreen))
        navigatorKey().pushAndRemoveAll(nav::registry().call<nav::Id::OrderingScreen>());
}

// Prints the bill in every mode; the mode decides whether a ticket goes before it, after it or not
// at all. The order is taken by value because the coroutine outlives the caller's statement and
// reads it after each wait.
QCoro::Task<> printAtOnce(orders::ActiveOrderModel order, AutoPrint what)
{
    QPointer<print::OrderPrinter> printer(getIt().find<print::OrderPrinter>());
    if (!printer)
        co_return;
    if (what == AutoPrint::kitchenTicketThenBill)
        co_await printer->printKotNew(order.kotId, PrintingObj::fromActiveOrder(order));
    // The printer is tested again because it may have been destroyed during the wait above.
    if (printer)
        co_await printer->printBillNew(order.orderId, PrintingObj::fromActiveOrder(order), order.isOrderSettled);
    if (what != AutoPrint::billThenCurrentTicket || !printer)
        co_return;
    // Building the ticket throws when the order has none with this id. Catching that leaves the
    // optional empty, so only the ticket is skipped and the bill stands.
    std::optional<PrintingObj> ticket;
    try {
        ticket = PrintingObj::fromActiveOrder(order, order.kotId);
    } catch (const std::invalid_argument &) {
        qWarning().noquote() << "settled order " + order.orderId + " has no ticket " + order.kotId + " to print";
    }
    if (ticket)
        co_await printer->printKotNew(order.orderId, *ticket);
}

void showOrderComplete(const orders::ActiveOrderModel &order)
{
    // The callback clears the checkout's order before the ordering screen opens, so the new screen
    // does not start with the settled one.
    auto *dialog = new OrderCompleteDialog(
        order, getIt().find<print::OrderPrinter>(),
        [] {
            getIt().get<CheckOutProvider>().updateOrder(std::nullopt);
            openOrderingScreen();
        },
        navigatorKey().context());
    // open() returns at once, so the dialog has to delete itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

}   // namespace

// The hooks look up their services and settings when called, not here, so a changed printing mode
// counts from the next settlement on.
SettleHooks programHooks()
{
    SettleHooks hooks;
    hooks.splitMergedGroup = [](const QString &firstTable) {
        if (auto *tables = getIt().find<ordering::TableGroups>())
            tables->splitMergedGroup(firstTable);
    };
    hooks.openOrderingScreen = openOrderingScreen;
    hooks.printAtOnce = printAtOnce;
    hooks.showOrderComplete = showOrderComplete;
    hooks.automaticPrinting = [] { return AppPref::getPrintingMode() == 2; };
    return hooks;
}

void provideSettleEntries(nav::Registry &entries)
{
    entries.provide<nav::Id::OpenSettleScreen>([](const orders::ActiveOrderModel &order, bool isPlacedOrder) {
        // The first four members are filled by position and three of them are references, which
        // cannot be bound later; a new order of members in Services must be matched here.
        SettleScreen::Services services{getIt().get<CartProvider>(), ordering::OrderParts::fromRegistry(),
                                        getIt().get<CheckOutProvider>(), getIt().get<CustomerOfferProvider>()};
        services.printer = getIt().find<print::OrderPrinter>();
        services.connectivity = getIt().find<ConnectivityProvider>();
        services.staff = getIt().find<managestaff::ManageStaffProvider>();
        services.network = getIt().find<netsync::PosNetworkProvider>();
        services.hooks = programHooks();
        const ordering::OrderPermissions &permissions = getIt().get<ordering::OrderPermissions>();
        // Holds a reference to the permissions, which must outlive the screen, and asks anew on
        // each call.
        services.canDiscount = [&permissions] { return permissions.allows(settings::OrderPermission::discount); };
        services.close = [](QWidget *screen) {
            // Pops only if the screen is on top; otherwise another screen would be removed in its
            // place.
            if (navigatorKey().current() == screen)
                navigatorKey().pop();
        };
        const ChromeContext *chrome = getIt().find<ChromeContext>();
        navigatorKey().push(new SettleScreen(std::move(services), order, isPlacedOrder, chrome));
    });
}

}   // namespace settle
