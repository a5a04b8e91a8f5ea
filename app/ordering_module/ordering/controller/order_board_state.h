#pragma once

#include "ordering_module/ordering/models/order_type.h"

#include <QCoro/QCoroTask>

#include <QObject>

namespace ordering {

class ActiveOrderProvider;
class HoldOrderProvider;
class PastOrderProvider;

// The view state of the three order boards (active, past and held, in
// that order of tabs): the tab shown, the order-type filter of the tab, the
// counts on the tabs and the board start. The lists and their own search and
// filter are the parts'; a change of one of them is a change of the tabs'
// counts, so it notifies too.
class OrderBoardState : public QObject {
    Q_OBJECT

public:
    OrderBoardState(ActiveOrderProvider &active, PastOrderProvider &past, HoldOrderProvider &held,
                    QObject *parent = nullptr);

    int selectedTabIndex() const { return m_selectedTabIndex; }
    // A switch to the past orders from another tab fetches them, unless a
    // fetch is running.
    void setSelectedTabIndex(int index);
    // The filter of the current tab; `all` on any other tab.
    OrderType currentOrderTypeFilter() const;
    // Stores the filter of the current tab and re-filters that tab only.
    void setOrderTypeFilter(OrderType type);
    // Tickets on tab 0, past orders on 1, all held orders on 2.
    int getOrderCount(int tab) const;
    // Board start: first tab, today, no search, no filters; then the active
    // orders, the old synced past orders dropped, today's past orders.
    QCoro::Task<> refreshOrderDetailsData();

signals:
    void changed();

private:
    ActiveOrderProvider &m_active;
    PastOrderProvider &m_past;
    HoldOrderProvider &m_held;
    int m_selectedTabIndex = 0;
};

}   // namespace ordering
