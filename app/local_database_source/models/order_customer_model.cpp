/*
 * Converts an order's customer to and from its map form, with keys and members paired by the table
 * in order_fields.h.
 */
#include "local_database_source/models/order_customer_model.h"

#include "local_database_source/models/order_fields.h"

namespace orders {

Json OrderCustomerModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderCustomerModel OrderCustomerModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderCustomerModel, recordfields::MapForm>(map);
}

}   // namespace orders
