#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QWidget>

namespace onlineorder {

// The statuses an accepted order can go through, by its order method; a
// pick changes the status through the desk.
class ChangeOrderStatusDropdown : public QWidget {
    Q_OBJECT

public:
    ChangeOrderStatusDropdown(const OrderDetailsModel &order, bool closeOnChange, QWidget *parent = nullptr);

signals:
    // With closeOnChange: the page holding the drop-down is to close.
    void closeRequested();
};

}   // namespace onlineorder
