#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QWidget>

namespace onlineorder {

// The totals at the foot of an order's items: the amounts that make up what
// is paid, and the paid total in the order's currency.
class OrderTotalsSection : public QWidget {
    Q_OBJECT

public:
    explicit OrderTotalsSection(const OrderDetailsModel &order, QWidget *parent = nullptr);
};

}   // namespace onlineorder
