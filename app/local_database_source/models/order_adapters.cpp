#include "local_database_source/models/order_adapters.h"

#include "local_database_source/models/active_order_model.h"
#include "local_database_source/models/hold_order_model.h"
#include "local_database_source/models/order_fields.h"
#include "local_database_source/models/past_order_model.h"

#include "core/local_db/adapter_registry.h"

namespace orders {

void registerAdapters(localdb::AdapterRegistry &r)
{
    recordfields::registerAdapters<ActiveOrderModel, OrderDetailsModel, OrderCustomerModel, OrderKotModel>(r);
    r.registerAdapter<HoldOrderModelAdapter>();
    r.registerAdapter<OrderItemModelAdapter>();
    r.registerAdapter<OrderCustomizationIdModelAdapter>();
    r.registerAdapter<OrderCustomDescModelAdapter>();
    r.registerAdapter<OrderDealModelAdapter>();
    r.registerAdapter<OrderDealItemModelAdapter>();
    recordfields::registerAdapters<OrderTaxModel, OrderItemTaxModel, OrderDealTaxModel, SplitPaymentModel,
                                   SplitPersonAmountModel>(r);
    r.registerAdapter<PastOrderModelAdapter>();
    r.registerAdapter<PastOrderObjectModelAdapter>();
}

} // namespace orders
