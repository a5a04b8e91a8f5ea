#include "online_order_module/view/widgets/dialogs/order_accept_dialogs.h"

namespace onlineorder {

bool acceptSettlesPayment(const OrderDetailsModel &)
{
    return false;
}

QCoro::Task<bool> askAcceptOrder(QWidget *, OrderDetailsModel)
{
    co_return false;
}

QCoro::Task<bool> askAcceptSettleOrder(QWidget *, QString, OrderDetailsModel)
{
    co_return false;
}

QCoro::Task<bool> askAcceptFor(QWidget *parent, OrderDetailsModel order)
{
    if (acceptSettlesPayment(order))
        co_return co_await askAcceptSettleOrder(parent, order.orderId, order);
    co_return co_await askAcceptOrder(parent, order);
}

}   // namespace onlineorder
