#include "online_order_module/provider/order_countdown.h"

void OrderCountdown::setRemaining(std::chrono::milliseconds remaining)
{
    if (remaining == m_remaining)
        return;
    m_remaining = remaining;
    emit changed();
}
