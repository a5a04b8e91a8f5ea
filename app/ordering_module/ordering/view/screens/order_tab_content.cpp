/*
 * Builds the three order boards up front and shows the one whose position in the stack equals the
 * selected tab index. The board state drives it: its change signal runs a check, and the stack
 * switches when the index differs from the page on view.
 */
#include "ordering_module/ordering/view/screens/order_tab_content.h"

#include "ordering_module/ordering/controller/order_board_state.h"
#include "ordering_module/ordering/view/widgets/active_orders/active_order_screen.h"
#include "ordering_module/ordering/view/widgets/hold_orders/hold_order_screen.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace ordering {

OrderTabContent::OrderTabContent(const OrderBoardServices &services, bool phone, QWidget *parent)
    : QWidget(parent), m_board(services.board)
{
    setObjectName(QStringLiteral("orderTabContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_active = new ActiveOrderScreen(services.orders.active, services.printer, services.kotHooks, phone, m_stack);
    m_past = new PastOrderScreen(services.orders.past, services.past, phone, m_stack);
    m_hold = new HoldOrderScreen(services.orders, services.cart, phone, m_stack);
    m_stack->addWidget(m_active);
    m_stack->addWidget(m_past);
    m_stack->addWidget(m_hold);
    column->addWidget(m_stack);
    // An index outside the pages, such as 3 or -1, leaves the shown board in place.
    const auto follow = [this] {
        const int tab = m_board.selectedTabIndex();
        if (tab >= 0 && tab < m_stack->count() && tab != m_stack->currentIndex())
            m_stack->setCurrentIndex(tab);
    };
    connect(&m_board, &OrderBoardState::changed, this, follow);
    // The signal reports later changes, so the tab already selected is applied by hand.
    follow();
}

QWidget *OrderTabContent::shownBoard() const
{
    return m_stack->currentWidget();
}

}   // namespace ordering
