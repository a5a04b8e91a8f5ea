#include "local_database_source/models/order_adapters.h"

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/past_order_model.h"

#include "core/local_db/adapter_registry.h"

namespace orders {

void registerAdapters(localdb::AdapterRegistry &r)
{
    r.registerAdapter<ActiveOrderModelAdapter>();
    r.registerAdapter<OrderDetailsModelAdapter>();
    r.registerAdapter<OrderCustomerModelAdapter>();
    r.registerAdapter<OrderKotModelAdapter>();
    r.registerAdapter<HoldOrderModelAdapter>();
    r.registerAdapter<OrderItemModelAdapter>();
    r.registerAdapter<OrderCustomizationIdModelAdapter>();
    r.registerAdapter<OrderCustomDescModelAdapter>();
    r.registerAdapter<OrderDealModelAdapter>();
    r.registerAdapter<OrderDealItemModelAdapter>();
    r.registerAdapter<OrderTaxModelAdapter>();
    r.registerAdapter<OrderItemTaxModelAdapter>();
    r.registerAdapter<OrderDealTaxModelAdapter>();
    r.registerAdapter<SplitPaymentModelAdapter>();
    r.registerAdapter<SplitPersonAmountModelAdapter>();
    r.registerAdapter<PastOrderModelAdapter>();
    r.registerAdapter<PastOrderObjectModelAdapter>();
}

} // namespace orders
