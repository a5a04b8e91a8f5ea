// The order store's calls to the kitchen display and its reads and writes of
// the live table state.
#include "ordering_module/ordering/controller/order_provider.h"

#include "ordering_module/ordering/helper/kot_status_constants.h"
#include "ordering_module/ordering/repository/order_repository.h"

#include <QPointer>

namespace ordering {

QCoro::Task<> OrderProvider::notifyKdsOrderStatus(QString orderId, QString status)
{
    co_await m_repository->notifyKdsOrderStatus(orderId, status);
}

QCoro::Task<QString> OrderProvider::saveKotOrderForKds(orders::ActiveOrderModel order)
{
    co_return co_await m_repository->saveKotOrderForKds(order);
}

// Returns without waiting for the kitchen display. The order and status are taken by value because
// the coroutine may still need them after the caller has gone on.
void OrderProvider::sendNewKotToKdsInBackground(orders::ActiveOrderModel order, QString status)
{
    // The lambda captures nothing on purpose: it is destroyed when this function returns, while
    // its coroutine may still be running. What the coroutine needs comes in as parameters, which
    // are copied into its frame.
    const auto send = [](QPointer<OrderProvider> self, orders::ActiveOrderModel order,
                         QString status) -> QCoro::Task<> {
        // If this throws, the status below is not sent.
        co_await self->saveKotOrderForKds(order);
        // The provider may be destroyed while the save is awaited; the QPointer is then null and
        // the status is skipped.
        if (self)   // the status follows the ticket it is about
            co_await self->notifyKdsOrderStatus(order.orderId, status);
    };
    auto sending = send(QPointer<OrderProvider>(this), std::move(order), std::move(status));
    Q_UNUSED(sending);   // runs on by itself
}

QCoro::Task<> OrderProvider::updateKotItemQtyForKds(QString itemId, QString kotId, QString orderId, qint64 quantity)
{
    co_await m_repository->updateKotItemQtyForKds(itemId, kotId, orderId, quantity);
}

QCoro::Task<> OrderProvider::voidKotAndItemForKDS(QString kotId, QString orderId)
{
    co_await m_repository->voidKotAndItemForKDS(kotId, orderId);
}

std::optional<shop::TableInfo> OrderProvider::getTableData(const QString &tableNo) const
{
    return m_repository->getTableData(tableNo);
}

// The store reports failure as a returned status; the check turns it into an exception, so callers
// have no result to look at.
void OrderProvider::updateTableData(const QString &tableNo, TableStatus status, const QString &orderId)
{
    OrderStoreError::check(m_repository->local().updateTableStatusByNumber(tableNo, status, orderId));
}

QStringList OrderProvider::splitTableNumbers(const QString &tableText)
{
    QStringList out;
    // Blank parts are dropped, so "7,, 8" gives "7" and "8" and a trailing comma adds no table.
    for (const QString &part : tableText.split(QLatin1Char(','))) {
        if (const QString no = part.trimmed(); !no.isEmpty())
            out.append(no);
    }
    return out;
}

// The least advanced ticket decides: cooking before ready, ready before served. A status that is
// neither cooking nor ready counts as served.
TableStatus OrderProvider::tableStatusFromKots(const orders::ActiveOrderModel &order)
{
    bool ready = false;
    for (const orders::OrderKotModel &kot : order.kotList) {
        const QString status = kot.kotStatus.trimmed();
        if (status == QLatin1String(KotStatusConstants::kCooking))
            return TableStatus::cooking;
        ready = ready || status == QLatin1String(KotStatusConstants::kReadyToServe);
    }
    // Without this an order with no tickets would fall through to served, as the loop found
    // nothing ready.
    if (order.kotList.isEmpty())
        return TableStatus::cooking;
    return ready ? TableStatus::readyToServe : TableStatus::served;
}

void OrderProvider::updateTablesOfText(const QString &tableText, TableStatus status, const QString &orderId)
{
    // The tables are written one after the other; if the second of three throws, the first stays
    // changed and the third is not reached.
    for (const QString &no : splitTableNumbers(tableText))
        updateTableData(no, status, orderId);
}

}   // namespace ordering
