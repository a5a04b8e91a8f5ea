#pragma once

#include "ordering_module/ordering/controller/order_parts.h"
#include "ordering_module/ordering/view/widgets/active_orders/kot_card_widget.h"
#include "ordering_module/ordering/view/widgets/past_orders/past_order_screen.h"

#include <QWidget>

#include <memory>

class CartProvider;
namespace print {
class OrderPrinter;
}
class QStackedWidget;
struct CartScrollPosition;

namespace ordering {

class ActiveOrderScreen;
class HoldOrderScreen;
class OrderBoardState;

// What the orders page and its boards are built from.
struct OrderBoardServices {
    OrderBoardServices(OrderBoardState &board, const OrderParts &orders, CartProvider &cart)
        : board(board), orders(orders), cart(cart)
    {
    }

    OrderBoardState &board;
    OrderParts orders;
    CartProvider &cart;
    print::OrderPrinter *printer = nullptr;
    KotCardHooks kotHooks;
    PastBoardServices past;
    // The cart page's scroll position, which a ticket card hands on when it
    // opens its order on a phone; the page keeps it alive.
    std::shared_ptr<CartScrollPosition> cartScroll;
};

// The three boards in one stack, active, past and held, all kept built so
// each keeps its search text and scroll position; the boards' selected tab
// picks the one shown.
class OrderTabContent : public QWidget {
    Q_OBJECT

public:
    OrderTabContent(const OrderBoardServices &services, bool phone, QWidget *parent = nullptr);

    ActiveOrderScreen *activeBoard() const { return m_active; }
    PastOrderScreen *pastBoard() const { return m_past; }
    HoldOrderScreen *holdBoard() const { return m_hold; }
    QWidget *shownBoard() const;

private:
    OrderBoardState &m_board;
    QStackedWidget *m_stack = nullptr;
    ActiveOrderScreen *m_active = nullptr;
    PastOrderScreen *m_past = nullptr;
    HoldOrderScreen *m_hold = nullptr;
};

}   // namespace ordering
