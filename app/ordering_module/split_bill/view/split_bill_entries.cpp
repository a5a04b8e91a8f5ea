/*
 * Registers the action that opens the split-bill screen for a given order. Registration stores
 * only a lambda; the services are looked up anew at each opening, packed into one struct and moved
 * into a screen that is pushed on the navigator.
 */
#include "ordering_module/split_bill/view/split_bill_entries.h"

#include "core/di/service_registry.h"
#include "core/network/connectivity_provider.h"
#include "ordering_module/cart/cart_provider.h"
#include "ordering_module/checkout/controller/check_out_provider.h"
#include "ordering_module/checkout/controller/customer_offer_provider.h"
#include "ordering_module/checkout/view/settle_view_entries.h"
#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/controller/order_permissions.h"
#include "ordering_module/split_bill/controller/split_bill_provider.h"
#include "ordering_module/split_bill/view/split_bill_screen.h"
#include "print_module/controller/order_printer.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"

namespace splitbill {

void provideSplitBillEntries(nav::Registry &entries)
{
    entries.provide<nav::Id::OpenSplitBill>([](const orders::ActiveOrderModel &order) {
        di::ServiceRegistry &services = getIt();
        const ordering::OrderParts orders = ordering::OrderParts::fromRegistry();
        const ordering::OrderPermissions &permissions = services.get<ordering::OrderPermissions>();
        // The split, checkout, cart and offers are bound as references, so the registry's objects
        // must outlive the pushed screen.
        SplitByPersonSection::Services section{services.get<SplitBillProvider>(), services.get<CheckOutProvider>(),
                                               services.get<CartProvider>(), orders,
                                               services.get<CustomerOfferProvider>()};
        // The lookups through find give pointers that may be null; the section and the screen
        // check the printer and the chrome before using them.
        section.printer = services.find<print::OrderPrinter>();
        section.connectivity = services.find<ConnectivityProvider>();
        section.hooks = settle::programHooks();
        // Asks the permissions at each call, so the answer is not frozen when the screen opens.
        section.canDiscount = [&permissions] { return permissions.allows(settings::OrderPermission::discount); };
        const ChromeContext *chrome = services.find<ChromeContext>();
        navigatorKey().push(new SplitBillScreen(std::move(section), order, chrome));
    });
}

}   // namespace splitbill
