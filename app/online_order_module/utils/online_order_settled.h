#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QLatin1String>
#include <QString>

namespace onlineorder {

// Whether an online order's bill prints as settled: the web store took its
// payment (paid status 1, paid "Online"). The paid status alone, which the
// desk colours by, is not enough.
inline bool isSettledOnline(int orderPaidStatus, const QString &paymentMethod)
{
    return orderPaidStatus == 1 && paymentMethod == QLatin1String("Online");
}

inline bool isSettledOnline(const OrderDetailsModel &order)
{
    return isSettledOnline(order.orderPaidStatus, order.paymentMethod);
}

}   // namespace onlineorder
