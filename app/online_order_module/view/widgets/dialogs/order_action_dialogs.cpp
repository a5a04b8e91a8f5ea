#include "online_order_module/view/widgets/dialogs/order_action_dialogs.h"

#include "online_order_module/view/widgets/dialogs/decline_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/delete_porter_order_dialog.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"
#include "shared/dialogs/dialog_waiter.h"

namespace onlineorder {

QCoro::Task<std::optional<bool>> askDeclineOrder(QWidget *parent, QString orderId)
{
    auto *dialog = new DeclineOrderDialog(std::move(orderId), OrderDialogServices::fromRegistry(), parent);
    auto asking = askDismissible(dialog, parent, [](const DeclineOrderDialog &closed) { return closed.answer(); });
    co_return co_await std::move(asking);
}

QCoro::Task<bool> askDeleteCourierOrder(QWidget *parent, QString courierOrderId, QString deliveryPartner)
{
    auto *dialog = new DeletePorterOrderDialog(std::move(courierOrderId), std::move(deliveryPartner),
                                               OrderDialogServices::fromRegistry(), parent);
    auto asking = askDialog(dialog, [](const DeletePorterOrderDialog &closed) { return closed.confirmed(); });
    co_return co_await std::move(asking);
}

}   // namespace onlineorder
