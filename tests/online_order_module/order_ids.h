#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QStringList>

// The order ids of a desk list, in its order: what the desk tests compare.
inline QStringList orderIdsOf(const QList<onlineorder::OrderDetailsModel> &orders)
{
    QStringList ids;
    for (const onlineorder::OrderDetailsModel &order : orders)
        ids.append(order.orderId);
    return ids;
}
