#include "ordering_module/cart/cart_deal_model.h"

double CartDealModel::extraPrice() const
{
    double total = 0;
    for (const CartDealItemModel &item : items)
        total += item.extraPrice;
    return total;
}

CartDealModel CartDealModel::copyWith(int newQuantity) const
{
    CartDealModel copy = *this;
    copy.quantity = newQuantity;
    return copy;
}
