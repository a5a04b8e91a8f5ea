/*
 * Adapts the past-order upload to the bulk-sync interface: both counts are read straight from the
 * upload object, and each change signal of that object is passed on as a change of the counters.
 */
#include "ordering_module/ordering/controller/order_bulk_sync.h"

#include "ordering_module/ordering/controller/past_order_sync.h"

namespace ordering {

OrderBulkSync::OrderBulkSync(PastOrderSync &uploads, QObject *parent) : BulkOrderSync(parent), m_uploads(uploads)
{
    connect(&m_uploads, &PastOrderSync::changed, this, &BulkOrderSync::countersChanged);
}

int OrderBulkSync::totalToSync() const
{
    return m_uploads.syncTotalCount();
}

int OrderBulkSync::handledCount() const
{
    return m_uploads.syncDoneCount();
}

QCoro::Task<nav::StepResult> OrderBulkSync::syncAllUnsyncedOrders()
{
    // The upload reports its outcome in toasts and never throws.
    co_await m_uploads.syncAllUnsyncedOrders();
    // Means that the upload ran to its end, not that each order was synced.
    co_return nav::StepResult::success();
}

}   // namespace ordering
