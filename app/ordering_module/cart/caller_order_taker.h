#pragma once

#include "core/caller_id/caller_id_ports.h"

#include <QPointer>

class CartProvider;
class OrderCustomerSlot;

// "Take Order" of the caller-id popup: the caller becomes the checkout's
// customer (the order's customer slot in the service registry, asked at each
// call) and the active seat's pending customer.
class CartCallerOrderTaker final : public CallerOrderSink {
public:
    explicit CartCallerOrderTaker(CartProvider *cart);

    void takeOrderFor(const CallerIdCall &call, const std::optional<shop::OfflineCustomerDataModel> &customer) override;

private:
    QPointer<CartProvider> m_cart;
};
