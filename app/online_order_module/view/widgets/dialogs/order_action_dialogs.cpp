#include "online_order_module/view/widgets/dialogs/order_action_dialogs.h"

namespace onlineorder {

QCoro::Task<std::optional<bool>> askDeclineOrder(QWidget *, QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> askDeleteCourierOrder(QWidget *, QString, QString)
{
    co_return false;
}

}   // namespace onlineorder
