#include "online_order_module/view/widgets/dialogs/change_order_status_dropdown.h"

namespace onlineorder {

ChangeOrderStatusDropdown::ChangeOrderStatusDropdown(const OrderDetailsModel &, bool, QWidget *parent) : QWidget(parent)
{
}

}   // namespace onlineorder
