/*
 * Converts ordered deals and their chosen items to and from map form through the field tables, and
 * makes changed copies of a deal line.
 */
#include "local_database_source/models/order_deal_model.h"

#include "local_database_source/models/order_fields.h"

namespace orders {

Json OrderDealItemModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderDealItemModel OrderDealItemModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderDealItemModel, recordfields::MapForm>(map);
}

OrderDealModel OrderDealModel::copyWith(std::optional<qint64> newQty, std::optional<double> newSubTotal,
                                        std::optional<qint64> newCancelQuantity) const
{
    OrderDealModel copy = *this;
    // Only an absent argument keeps the old value; 0 replaces it. Nothing is recalculated:
    // copyWith(3) sets the quantity to 3 and leaves subTotal alone, so pass the new subtotal as
    // well.
    copy.orderDealQty = newQty.value_or(orderDealQty);
    copy.subTotal = newSubTotal.value_or(subTotal);
    copy.cancelQuantity = newCancelQuantity.value_or(cancelQuantity);
    return copy;
}

Json OrderDealModel::toMap() const
{
    return recordfields::toForm<recordfields::MapForm>(*this);
}

OrderDealModel OrderDealModel::fromMap(const Json &map)
{
    return recordfields::fromForm<OrderDealModel, recordfields::MapForm>(map);
}

}   // namespace orders
