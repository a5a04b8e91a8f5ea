#include "ordering_module/ordering/controller/order_bulk_sync.h"

#include "ordering_module/ordering/controller/order_provider.h"

namespace ordering {

OrderBulkSync::OrderBulkSync(OrderProvider &orders, QObject *parent) : BulkOrderSync(parent), m_orders(orders)
{
    connect(&m_orders, &OrderProvider::changed, this, &BulkOrderSync::countersChanged);
}

int OrderBulkSync::totalToSync() const
{
    return m_orders.syncTotalCount();
}

int OrderBulkSync::handledCount() const
{
    return m_orders.syncDoneCount();
}

QCoro::Task<nav::StepResult> OrderBulkSync::syncAllUnsyncedOrders()
{
    // The store reports its outcome in toasts and never throws.
    co_await m_orders.syncAllUnsyncedOrders();
    co_return nav::StepResult::success();
}

}   // namespace ordering
