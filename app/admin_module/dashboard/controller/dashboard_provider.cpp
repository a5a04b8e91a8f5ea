/*
 * Loads the dashboard's figures through the repository and announces each change with changed().
 * Both fetches raise their busy flag, run the request inside runOperation(), then store what
 * arrived and lower the flag. The provider may be destroyed during the wait, so a QPointer is
 * checked before any member is touched again.
 */
#include "admin_module/dashboard/controller/dashboard_provider.h"

#include "admin_module/dashboard/repository/dashboard_repository.h"
#include "shared/operation/run_operation.h"

#include <QPointer>

#include <memory>

namespace dashboard {

DashboardProvider::DashboardProvider(DashboardRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

QCoro::Task<> DashboardProvider::fetchOrderOverview(QString filter)
{
    m_selectedFilter = filter;
    // Each request keeps its own number. If the week's load is 1 and the month's is 2, reply 1
    // finds the counter at 2 and leaves both list and flag to request 2.
    const quint64 request = ++m_overviewRequests;
    m_isOrderOverviewLoading = true;
    emit changed();
    // The flag is this holder's own: only the last request started clears it.
    const QPointer<DashboardProvider> self(this);
    // Shared between this coroutine and the work it hands over; it stays empty unless the fetch
    // delivers.
    auto points = std::make_shared<std::optional<QList<OrderOverviewItemModel>>>();
    Operation operation;
    operation.name = QStringLiteral("fetchOrderOverview");
    operation.owner = this;
    std::function<QCoro::Task<>()> work = [this, filter, points]() -> QCoro::Task<> {
        auto fetching = m_repository.fetchOrderOverview(filter);
        *points = co_await std::move(fetching);
    };
    auto running = runOperation(std::move(operation), std::move(work));
    co_await std::move(running);
    // A later choice of period has its own request under way.
    if (!self || request != m_overviewRequests)
        co_return;
    if (*points)
        m_orderOverviewList = std::move(**points);
    m_isOrderOverviewLoading = false;
    emit changed();
}

QCoro::Task<> DashboardProvider::fetchOrderSummary()
{
    m_isOrderSummaryLoading = true;
    emit changed();
    const QPointer<DashboardProvider> self(this);
    auto summary = std::make_shared<std::optional<OrderSummaryModel>>();
    Operation operation;
    operation.name = QStringLiteral("fetchOrderSummary");
    operation.owner = this;
    std::function<QCoro::Task<>()> work = [this, summary]() -> QCoro::Task<> {
        auto fetching = m_repository.fetchOrderSummary();
        *summary = co_await std::move(fetching);
    };
    auto running = runOperation(std::move(operation), std::move(work));
    co_await std::move(running);
    if (!self)
        co_return;
    // None (a failure) keeps the summary held.
    if (*summary)
        m_orderSummary = std::move(*summary);
    m_isOrderSummaryLoading = false;
    emit changed();
}

void DashboardProvider::setSelectedFilter(const QString &filter)
{
    // The period starts as kThisWeek, so choosing that on a new provider loads nothing; the first
    // load has to call fetchOrderOverview() directly.
    if (filter == m_selectedFilter)
        return;
    fetchOrderOverview(filter);   // runs on by itself; its task may go
}

}   // namespace dashboard
