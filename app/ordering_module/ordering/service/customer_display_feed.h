#pragma once

#include "local_database_source/models/active_order_model.h"

#include <QString>

#include <optional>

namespace ordering {

// What the order workflow tells the customer display itself, beyond what the
// display follows of the cart and the checkout: the quick-settle dialog's
// payment and its closing, and the success of an order placed settled. The
// display module implements it and registers it; callers ask the registry
// whether it is there.
class CustomerDisplayFeed {
public:
    // Method and total: the order store's selected method ("Cash" without
    // one) and the cart's total when not given.
    virtual void pushPaymentForCart(std::optional<QString> paymentMethod, std::optional<double> total) = 0;
    virtual void closeQuickSettleDialog() = 0;
    virtual void pushSuccessForOrder(const orders::ActiveOrderModel &order) = 0;

protected:
    ~CustomerDisplayFeed() = default;
};

}   // namespace ordering
