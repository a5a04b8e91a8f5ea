#include "online_order_module/view/screens/reservation_screen.h"

namespace onlineorder {

ReservationScreen::ReservationScreen(bool, QWidget *parent) : QWidget(parent) {}

}   // namespace onlineorder
