#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QWidget>

namespace onlineorder {

// One online order in full: customer, items with totals, action buttons.
// As a page (isPage) its actions close it; as the desk's pane it prints only.
class ViewDetailsScreen : public QWidget {
    Q_OBJECT

public:
    ViewDetailsScreen(const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage, QWidget *parent = nullptr);
};

}   // namespace onlineorder
