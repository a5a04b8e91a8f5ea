#pragma once

#include "core/utils/online_settled.h"
#include "online_order_module/model/online_order_models.h"

#include <QLatin1String>
#include <QString>

namespace onlineorder {

// Whether an online order's bill prints as settled (`onlinepay::isSettled`).
inline bool isSettledOnline(int orderPaidStatus, const QString &paymentMethod)
{
    return onlinepay::isSettled(orderPaidStatus, paymentMethod);
}

inline bool isSettledOnline(const OrderDetailsModel &order)
{
    return isSettledOnline(order.orderPaidStatus, order.paymentMethod);
}

}   // namespace onlineorder
