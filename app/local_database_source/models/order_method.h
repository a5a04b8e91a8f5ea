#pragma once

#include <QString>

#include <optional>

namespace orders {

// How an order reaches the guest; the values are the ids the back end, the
// stored charges and the coupons use.
enum class OrderMethod { TakeAway = 1, DineIn = 2, HomeDelivery = 5 };

constexpr int orderMethodId(OrderMethod method)
{
    return static_cast<int>(method);
}

// The method behind a stored or received id; none for any other id.
constexpr std::optional<OrderMethod> orderMethodFromId(int id)
{
    switch (id) {
    case orderMethodId(OrderMethod::TakeAway):
        return OrderMethod::TakeAway;
    case orderMethodId(OrderMethod::DineIn):
        return OrderMethod::DineIn;
    case orderMethodId(OrderMethod::HomeDelivery):
        return OrderMethod::HomeDelivery;
    default:
        return std::nullopt;
    }
}

// The delivery-method text that orders of the method store and print.
inline QString deliveryMethodName(OrderMethod method)
{
    switch (method) {
    case OrderMethod::TakeAway:
        return QStringLiteral("Take Away");
    case OrderMethod::DineIn:
        return QStringLiteral("Dine In");
    case OrderMethod::HomeDelivery:
        return QStringLiteral("Home Delivery");
    }
    return QString();
}

}   // namespace orders
