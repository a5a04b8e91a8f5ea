#pragma once

#include "core/caller_id/caller_id_ports.h"

#include <QPointer>

class CartProvider;
class CheckOutCustomerProvider;

// "Take Order" of the caller-id popup: the caller becomes the checkout's
// customer and the active seat's pending customer.
class CartCallerOrderTaker final : public CallerOrderSink {
public:
    CartCallerOrderTaker(CartProvider *cart, CheckOutCustomerProvider *checkout);

    void takeOrderFor(const CallerIdCall &call, const std::optional<shop::OfflineCustomerDataModel> &customer) override;

private:
    QPointer<CartProvider> m_cart;
    QPointer<CheckOutCustomerProvider> m_checkout;
};
