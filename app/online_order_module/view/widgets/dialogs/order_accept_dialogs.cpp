#include "online_order_module/view/widgets/dialogs/order_accept_dialogs.h"

#include "core/prefs/app_pref.h"
#include "online_order_module/view/widgets/dialogs/accept_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/accept_settle_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"
#include "shared/dialogs/dialog_waiter.h"

namespace onlineorder {

bool acceptSettlesPayment(const OrderDetailsModel &order)
{
    return order.paymentMethod == QLatin1String("Pay At Counter") && !AppPref::getIsConvertToPOS();
}

QCoro::Task<bool> askAcceptOrder(QWidget *parent, OrderDetailsModel order)
{
    auto *dialog = new AcceptOrderDialog(std::move(order), OrderDialogServices::fromRegistry(), parent);
    auto asking = askDialog(
        dialog, [](const AcceptOrderDialog &closed) { return closed.outcome() != AcceptOrderDialog::Outcome::none; });
    co_return co_await std::move(asking);
}

QCoro::Task<bool> askAcceptSettleOrder(QWidget *parent, QString orderId, OrderDetailsModel order)
{
    auto *dialog =
        new AcceptSettleOrderDialog(std::move(orderId), std::move(order), OrderDialogServices::fromRegistry(), parent);
    auto asking = askDialog(dialog, [](const AcceptSettleOrderDialog &closed) { return closed.settled(); });
    co_return co_await std::move(asking);
}

QCoro::Task<bool> askAcceptFor(QWidget *parent, OrderDetailsModel order)
{
    if (acceptSettlesPayment(order)) {
        const QString orderId = order.orderId;
        auto asking = askAcceptSettleOrder(parent, orderId, std::move(order));
        co_return co_await std::move(asking);
    }
    auto asking = askAcceptOrder(parent, std::move(order));
    co_return co_await std::move(asking);
}

}   // namespace onlineorder
