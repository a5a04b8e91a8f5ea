#pragma once

#include "local_database_source/models/past_order_model.h"
#include "ordering_module/ordering/view/widgets/past_orders/details/past_order_details_actions.h"

#include <QWidget>

class QScrollArea;

namespace ordering {

// One settled order in full: its lines, the shares of a split bill, the
// notes, how the bill was made up and its actions. Wide screens show it as a
// dialog with a title line, phones as a page with an app bar.
class PastOrderDetailsWidget : public QWidget {
    Q_OBJECT

public:
    PastOrderDetailsWidget(PastOrderActionServices services, bool phone, orders::PastOrderModel order,
                           QWidget *parent = nullptr);

    // Over `parent`, closed by its cross, a tap outside, a refund or a void.
    static void openAsDialog(PastOrderActionServices services, orders::PastOrderModel order, QWidget *parent);
    // A page on the navigator, closed by its back arrow, a refund or a void.
    static void openAsPage(PastOrderActionServices services, orders::PastOrderModel order);

    QScrollArea *itemList() const { return m_items; }
    PastOrderDetailsActions *actions() const { return m_actions; }

private:
    QScrollArea *m_items = nullptr;
    PastOrderDetailsActions *m_actions = nullptr;
};

// The block of subtotal, discounts, taxes, charges and total.
class PastOrderDetailsCalculation : public QWidget {
    Q_OBJECT

public:
    explicit PastOrderDetailsCalculation(const orders::PastOrderObjectModel &object, QWidget *parent = nullptr);
};

}   // namespace ordering
