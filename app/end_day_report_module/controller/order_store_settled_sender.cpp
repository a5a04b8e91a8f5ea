/*
 * Uploads this device's unsent sales, then reports what is still left here and on the terminals.
 */
#include "end_day_report_module/controller/order_store_settled_sender.h"

#include "ordering_module/ordering/controller/past_order_sync.h"

#include <QPointer>

namespace endday {

QCoro::Task<UnsentSales> OrderStoreSettledSender::sendUnsent()
{
    // The uploads object may be gone when the coroutine resumes; the amount then stays 0 while the
    // ids are kept.
    QPointer<ordering::PastOrderSync> uploads(&m_uploads);
    auto sending = m_uploads.uploadUnsent();
    UnsentSales left;
    left.ids = co_await std::move(sending);
    if (!left.ids.isEmpty() && uploads)
        left.amount = uploads->unsentAmount();
    if (m_terminalsHolding)
        left.terminals = m_terminalsHolding();
    co_return left;
}

}   // namespace endday
