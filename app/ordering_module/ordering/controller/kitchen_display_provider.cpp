/*
 * Forwards the kitchen display calls to the order repository, which does the work. The four task
 * methods each await one repository call, so a caller can wait for its end. The background send
 * chains two of them, ticket first and status second, in a coroutine that is not awaited.
 */
#include "ordering_module/ordering/controller/kitchen_display_provider.h"

#include "ordering_module/ordering/repository/order_repository.h"

#include <QPointer>

namespace ordering {

KitchenDisplayProvider::KitchenDisplayProvider(OrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> KitchenDisplayProvider::notifyKdsOrderStatus(QString orderId, QString status)
{
    co_await m_repository->notifyKdsOrderStatus(orderId, status);
}

QCoro::Task<QString> KitchenDisplayProvider::saveKotOrderForKds(orders::ActiveOrderModel order)
{
    co_return co_await m_repository->saveKotOrderForKds(order);
}

void KitchenDisplayProvider::sendNewKotToKdsInBackground(orders::ActiveOrderModel order, QString status)
{
    // The lambda captures nothing and takes its data by value: a coroutine keeps copies of its
    // parameters but not of its closure, which is gone once this method returns.
    const auto send = [](QPointer<KitchenDisplayProvider> self, orders::ActiveOrderModel order,
                         QString status) -> QCoro::Task<> {
        co_await self->saveKotOrderForKds(order);
        // The provider may be destroyed during the save; the QPointer is then null and no status
        // is sent.
        if (self)   // the status follows the ticket it is about
            co_await self->notifyKdsOrderStatus(order.orderId, status);
    };
    auto sending = send(QPointer<KitchenDisplayProvider>(this), std::move(order), std::move(status));
    Q_UNUSED(sending);   // runs on by itself
}

QCoro::Task<> KitchenDisplayProvider::updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId,
                                                             qint64 quantity)
{
    co_await m_repository->updateKotItemQtyForKds(itemId, kotId, orderId, quantity);
}

QCoro::Task<> KitchenDisplayProvider::voidKotAndItemForKDS(QString kotId, QString orderId)
{
    co_await m_repository->voidKotAndItemForKDS(kotId, orderId);
}

}   // namespace ordering
