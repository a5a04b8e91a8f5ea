#pragma once

#include "local_database_source/models/order_deal_model.h"

struct CartDealModel;

namespace ordering {

// The workflow that turns the cart into stored orders.
class OrderService {
public:
    // The stored deal line of a cart deal: prices with the extras of its
    // items, and its taxes by the item tax rule on the deal's own price.
    static orders::OrderDealModel mapCartDealToOrderDeal(const CartDealModel &deal);
};

} // namespace ordering
