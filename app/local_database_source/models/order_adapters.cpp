/*
 * Registers one adapter for each order record that has a field table. The type list is kept by
 * hand, so a record with a new table also has to be named here before the store can handle it.
 */
#include "local_database_source/models/order_adapters.h"

#include "local_database_source/models/order_fields.h"

#include "core/local_db/adapter_registry.h"

namespace orders {

void registerAdapters(localdb::AdapterRegistry &r)
{
    recordfields::registerAdapters<ActiveOrderModel, OrderDetailsModel, OrderCustomerModel, OrderKotModel,
                                   HoldOrderModel, OrderItemModel, OrderCustomizationIdModel, OrderCustomDescModel,
                                   OrderDealModel, OrderDealItemModel, OrderTaxModel, OrderItemTaxModel,
                                   OrderDealTaxModel, SplitPaymentModel, SplitPersonAmountModel, PastOrderModel,
                                   PastOrderObjectModel>(r);
}

}   // namespace orders
