/*
 * Keeps the selected tab and turns requests that depend on it into calls on the active, past or
 * held orders. It holds references only, so those three must outlive it; lists and filters stay
 * with them, and their change signals are passed on as its own. The tab numbers 0 active, 1 past
 * and 2 held are repeated in each switch and must stay in step.
 */
#include "ordering_module/ordering/controller/order_board_state.h"

#include "core/utils/app_clock.h"
#include "ordering_module/ordering/controller/active_order_provider.h"
#include "ordering_module/ordering/controller/hold_order_provider.h"
#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/past_order_provider.h"

#include <QDebug>

namespace ordering {

OrderBoardState::OrderBoardState(ActiveOrderProvider &active, PastOrderProvider &past, HoldOrderProvider &held,
                                 QObject *parent)
    : QObject(parent), m_active(active), m_past(past), m_held(held)
{
    connect(&active, &ActiveOrderProvider::changed, this, &OrderBoardState::changed);
    connect(&past, &PastOrderProvider::changed, this, &OrderBoardState::changed);
    connect(&held, &HoldOrderProvider::changed, this, &OrderBoardState::changed);
}

void OrderBoardState::setSelectedTabIndex(int index)
{
    // Worked out before the index is stored, or the old tab would be lost and the switch never
    // seen. Selecting tab 1 while already on it fetches nothing.
    const bool toPastOrders = index == 1 && m_selectedTabIndex != 1;
    m_selectedTabIndex = index;
    emit changed();
    if (toPastOrders && !m_past.isPastOrdersLoading())
        m_past.getPastOrdersFromAPI(m_past.selectedDate());
}

OrderType OrderBoardState::currentOrderTypeFilter() const
{
    switch (m_selectedTabIndex) {
    case 0:
        return m_active.activeOrderTypeFilter();
    case 1:
        return m_past.pastOrderTypeFilter();
    case 2:
        return m_held.holdOrderTypeFilter();
    default:
        return OrderType::all;
    }
}

void OrderBoardState::setOrderTypeFilter(OrderType type)
{
    if (type == currentOrderTypeFilter())
        return;
    // No signal is sent here: the part's own change signal comes back through the connections made
    // in the constructor.
    switch (m_selectedTabIndex) {
    case 0:
        m_active.setActiveOrderTypeFilter(type);
        break;
    case 1:
        m_past.setPastOrderTypeFilter(type);
        break;
    case 2:
        m_held.setHoldOrderTypeFilter(type);
        break;
    default:
        // No list of its own: the tab's filter is `all` already.
        break;
    }
}

int OrderBoardState::getOrderCount(int tab) const
{
    switch (tab) {
    case 0:
        return m_active.getActiveOrderCount();
    case 1:
        return m_past.getPastOrderCount();
    case 2:
        // Counts the unfiltered list, so the held filter does not change the number on the tab.
        return int(m_held.holdOrders().size());
    default:
        return 0;
    }
}

QCoro::Task<> OrderBoardState::refreshOrderDetailsData()
{
    m_selectedTabIndex = 0;
    m_active.clearSearchAndFilter();
    m_past.resetView();
    m_held.clearFilter();
    // Tells the views of the reset before the first await, so they need not wait for the loads.
    emit changed();
    co_await m_active.loadAllActiveOrders();
    try {
        m_held.loadHoldOrders();
    } catch (const OrderStoreError &error) {
        // The held board keeps what it showed; the other boards still start.
        qWarning().noquote() << "loadHoldOrders:" << error.what();
    }
    m_past.cleanupOldSyncedOrders();
    co_await m_past.getPastOrdersFromAPI(appclock::now());
}

}   // namespace ordering
