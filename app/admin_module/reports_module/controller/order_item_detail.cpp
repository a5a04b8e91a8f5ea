/*
 * Loads the items of one order and counts the requests under way per order id. A fetch raises its
 * order's count, awaits the repository and lowers the count again whatever the outcome. Only the
 * latest request, across all orders, may replace the items; a failure keeps those held.
 */
#include "admin_module/reports_module/controller/order_item_detail.h"

#include "admin_module/reports_module/controller/report_fetch.h"

#include <QPointer>

#include <memory>

namespace reports {

OrderItemDetail::OrderItemDetail(ReportRepository &repository, QObject *parent)
    : ReportHolder(parent), m_repository(repository)
{
}

QCoro::Task<> OrderItemDetail::fetch(QString orderId)
{
    // Each order keeps its own spinner; the rows are those of the latest request.
    const int number = m_requests.start();
    // A count, not a flag: with two fetches of one order it goes to 2, and the first reply leaves
    // 1, so the order still shows as loading.
    ++m_loads[orderId];
    emit changed();
    const QPointer<OrderItemDetail> self(this);
    auto items = std::make_shared<QList<Json>>();
    std::function<QCoro::Task<>()> work = [this, items, orderId] {
        return reportfetch::storeInto(m_repository.fetchOrderItemDetail(orderId), items);
    };
    Operation operation{QStringLiteral("fetchOrderItemDetail"), nullptr, nullptr, {}, false, std::nullopt};
    auto running = runOperation(std::move(operation), std::move(work));
    const OperationOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    if (outcome == OperationOutcome::Succeeded && m_requests.isCurrent(number))
        m_items = *items;
    if (--m_loads[orderId] <= 0)
        m_loads.remove(orderId);
    emit changed();
}

bool OrderItemDetail::isLoading(const QString &orderId) const
{
    return m_loads.value(orderId) > 0;
}

}   // namespace reports
