#include "online_order_module/view/widgets/details/view_details_screen.h"

namespace onlineorder {

ViewDetailsScreen::ViewDetailsScreen(const OrderDetailsModel &, OnlineOrderTab, bool, QWidget *parent) : QWidget(parent)
{
}

}   // namespace onlineorder
