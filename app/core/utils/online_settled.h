#pragma once

#include <QLatin1String>
#include <QString>

namespace onlinepay {

// Whether a web-store order counts as settled: the web store took its
// payment (paid status 1, paid "Online"). The paid status alone, which the
// desk colours by, is not enough: an order marked paid at the door is not.
inline bool isSettled(int orderPaidStatus, const QString &paymentMethod)
{
    return orderPaidStatus == 1 && paymentMethod == QLatin1String("Online");
}

}   // namespace onlinepay
