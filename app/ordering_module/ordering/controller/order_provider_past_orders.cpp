// The order store's past orders as the settlement needs them: the stored
// copy by id, its write, and the upload of one settled order.
#include "ordering_module/ordering/controller/order_provider.h"

#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace ordering {

std::optional<orders::PastOrderModel> OrderProvider::getPastOrderById(const QString &posOrderId) const
{
    return m_repository->local().getPastOrderById(posOrderId);
}

void OrderProvider::insertIntoPastOrder(const QString &posOrderId, const orders::PastOrderModel &pastOrder)
{
    OrderStoreError::check(m_repository->local().insertIntoPastOrder(posOrderId, pastOrder));
}

void OrderProvider::loadPastOrdersByDate(const QDateTime &date)
{
    m_pastOrders = m_repository->local().getPastOrdersByDate(date);
    applyPastFilter();
    emit changed();
}

// False when an upload of the id is already running or the stored copy is
// already synced; a failed upload comes back as its failure.
QCoro::Task<bool> OrderProvider::guardedSyncPosOrder(orders::PastOrderModel pastOrder)
{
    const QString id = pastOrder.posOrderId;
    if (m_syncingOrderIds.contains(id))
        co_return false;
    m_syncingOrderIds.insert(id);
    const std::optional<orders::PastOrderModel> stored = getPastOrderById(id);
    if (stored && stored->isSync) {
        m_syncingOrderIds.remove(id);
        co_return false;
    }
    const OrderResult<Done> uploaded = co_await m_repository->syncPosOrder(stored.value_or(pastOrder));
    m_syncingOrderIds.remove(id);
    if (!uploaded)
        throw uploaded.failure();
    co_return true;
}

QCoro::Task<> OrderProvider::syncPosOrder(orders::PastOrderModel pastOrder)
{
    setLoading(true);
    try {
        if (co_await guardedSyncPosOrder(pastOrder)) {
            CustomToast::showCustomToast(QStringLiteral("Order synced successfully!"));
            loadPastOrdersByDate(m_selectedDate);
        }
    } catch (const OrderFailure &failure) {
        switch (failure.kind) {
        case OrderFailure::Kind::NoConnection:
            CustomToast::showFailedCustomToast(QStringLiteral("No Internet Connection. Please check your network."));
            break;
        case OrderFailure::Kind::Timeout:
            CustomToast::showFailedCustomToast(QStringLiteral("Request Timed Out. Please try again."));
            break;
        default:
            qWarning().noquote() << "Error in syncPosOrder: " + failure.message;
            CustomToast::showDetailedFailedCustomToast(QString(failure.message).remove(QStringLiteral("Exception: ")));
            break;
        }
    }
    setLoading(false);
}

} // namespace ordering
