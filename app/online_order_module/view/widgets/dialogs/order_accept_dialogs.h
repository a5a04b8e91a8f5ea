#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace onlineorder {

// True when an accept is to take payment at once: an order paid at the
// counter while accepted orders stay web-store orders.
bool acceptSettlesPayment(const OrderDetailsModel &order);

// The accept dialog (a ready time, then a move to In progress or a
// conversion into a counter order): true when it closed after a successful
// accept, false when closed without one. A tap outside does not close it.
QCoro::Task<bool> askAcceptOrder(QWidget *parent, OrderDetailsModel order);
// The accept-and-settle dialog: true after a successful accept and settle.
QCoro::Task<bool> askAcceptSettleOrder(QWidget *parent, QString orderId, OrderDetailsModel order);
// The one of the two that acceptSettlesPayment() chooses.
QCoro::Task<bool> askAcceptFor(QWidget *parent, OrderDetailsModel order);

}   // namespace onlineorder
