#include "ordering_module/cart/view/screens/cart_screen.h"

CartScreen::CartScreen(QWidget *parent) : QWidget(parent) {}
