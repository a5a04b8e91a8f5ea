#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QWidget>

namespace onlineorder {

class OrderActionButtons;
struct DetailsActionServices;

// One online order in full: customer, items with totals, action buttons.
// As a page (isPage) its actions close it; as the desk's pane it prints only.
class ViewDetailsScreen : public QWidget {
    Q_OBJECT

public:
    ViewDetailsScreen(const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage, QWidget *parent = nullptr);
    // The same over given services; their `close` is replaced by the page's own.
    ViewDetailsScreen(DetailsActionServices services, const OrderDetailsModel &order, OnlineOrderTab tab, bool isPage,
                      QWidget *parent = nullptr);

    OrderActionButtons *actionButtons() const { return m_actions; }

private:
    // Pops the page when it is the navigator's top screen.
    void closePage();

    OrderActionButtons *m_actions = nullptr;
};

}   // namespace onlineorder
