#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_screen.h"

// Stand-in until the held board lands.
namespace ordering {

HoldOrderScreen::HoldOrderScreen(OrderProvider &, CartProvider &, bool, QWidget *parent) : QWidget(parent) {}

}   // namespace ordering
