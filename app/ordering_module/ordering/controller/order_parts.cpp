/*
 * Gathers the order parts from the service registry into one struct of references, so that a
 * workflow can be handed them together. The struct owns nothing: the registered objects must
 * outlive each copy of it, and a copy stays bound to the objects it was built from.
 */
#include "ordering_module/ordering/controller/order_parts.h"

#include "core/di/service_registry.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/customer_lookup.h"
#include "ordering_module/ordering/controller/dine_in_selection.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/kitchen_display_provider.h"
#include "ordering_module/ordering/controller/past_order_provider.h"
#include "ordering_module/ordering/controller/past_order_sync.h"
#include "ordering_module/ordering/controller/payment_methods_provider.h"
#include "ordering_module/ordering/controller/table_state_provider.h"

namespace ordering {

OrderParts OrderParts::fromRegistry()
{
    di::ServiceRegistry &services = getIt();
    // Aggregate initialisation goes by position, so this list must follow the order of the members
    // in the struct.
    return OrderParts{services.get<ActiveOrderProvider>(), services.get<PastOrderProvider>(),
                      services.get<PastOrderSync>(),       services.get<HoldOrderProvider>(),
                      services.get<TableStateProvider>(),  services.get<KitchenDisplayProvider>(),
                      services.get<DineInSelection>(),     services.get<PaymentMethodsProvider>(),
                      services.get<CustomerLookup>()};
}

}   // namespace ordering
