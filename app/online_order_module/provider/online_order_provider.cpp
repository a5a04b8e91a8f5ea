#include "online_order_module/provider/online_order_provider.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/provider/order_countdown.h"
#include "online_order_module/repository/online_order_repository.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

using onlineorder::OnlineOrderTab;
using onlineorder::OrderCountModel;
using onlineorder::OrderDetailsModel;

void OrderTabState::reset()
{
    orders.clear();
    isLoading = false;
    isRefreshing = false;
    isLoadingMore = false;
    hasMore = true;
    loadedCount = 0;
    error.reset();
    selectedOrder.reset();
    requestSeq.dropAll();
}

OnlineOrderProvider::OnlineOrderProvider(OnlineOrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
    for (OnlineOrderTab tab : onlineorder::kOrderTabs)
        m_tabStates[tab];
    m_tabStates[OnlineOrderTab::reservation];
    if (AppPref::isOpen())
        m_orderMinuteCount = int(std::max<qint64>(1, AppPref::getDefaultPrepTimeMinutes()));
}

OnlineOrderProvider::~OnlineOrderProvider() = default;

void OnlineOrderProvider::setNewOrderAlert(bool on)
{
    m_newOrderAlert = on;
    emit changed();
}

void OnlineOrderProvider::setPushChannelOff(bool off)
{
    if (off == m_pushChannelOff)
        return;
    m_pushChannelOff = off;
    emit changed();
}

QMetaObject::Connection OnlineOrderProvider::onOnlineOrdersChanged(QObject *receiver, std::function<void()> slot)
{
    return connect(this, &OnlineOrderProvider::changed, receiver, std::move(slot));
}

OrderTabState &OnlineOrderProvider::state(OnlineOrderTab tab)
{
    return m_tabStates[tab];
}

const OrderTabState &OnlineOrderProvider::tabState(OnlineOrderTab tab) const
{
    return m_tabStates.at(tab);
}

const std::optional<OrderDetailsModel> &OnlineOrderProvider::selectedOrder() const
{
    return tabState(m_selectedTab).selectedOrder;
}

QList<OrderDetailsModel> OnlineOrderProvider::newOrders() const
{
    return tabState(OnlineOrderTab::newOrders).orders;
}

void OnlineOrderProvider::selectTab(OnlineOrderTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    OrderTabState &shown = state(tab);
    shown.selectedOrder = shown.orders.isEmpty() ? std::nullopt : std::optional(shown.orders.first());
    emit changed();
}

void OnlineOrderProvider::selectOrder(std::optional<OrderDetailsModel> order)
{
    state(m_selectedTab).selectedOrder = std::move(order);
    emit changed();
}

void OnlineOrderProvider::settleSelection(OrderTabState &tab, bool selectFirst)
{
    const std::optional<OrderDetailsModel> &selected = tab.selectedOrder;
    const bool stillListed = selected && std::any_of(tab.orders.cbegin(), tab.orders.cend(), [&](const auto &order) {
                                 return order.orderId == selected->orderId;
                             });
    if (selectFirst || !stillListed)
        tab.selectedOrder = tab.orders.isEmpty() ? std::nullopt : std::optional(tab.orders.first());
}

QCoro::Task<QList<OrderDetailsModel>> OnlineOrderProvider::getNewOrderData(OnlineOrderTab tab, bool isLoadMore,
                                                                           bool selectFirst)
{
    // Each result is a copy: QCoro moves from a returned lvalue.
    if (tab == OnlineOrderTab::reservation)
        co_return QList<OrderDetailsModel>();
    OrderTabState &shown = state(tab);
    if (AppPref::getDeviceFlag() == QLatin1String("0")) {
        shown.reset();
        shown.hasLoaded = true;
        // Nothing of this tab may count down to a missed report either.
        if (tab == OnlineOrderTab::newOrders)
            setupTimersForCurrentOrders();
        emit changed();
        co_return QList<OrderDetailsModel>(shown.orders);
    }
    if (isLoadMore) {
        if (shown.isLoadingMore || shown.isLoading || !shown.hasMore)
            co_return QList<OrderDetailsModel>(shown.orders);
        shown.isLoadingMore = true;
    } else {
        const bool refresh = shown.hasLoaded && !shown.error && !shown.orders.isEmpty();
        shown.isRefreshing = refresh;
        shown.isLoading = !refresh;
        shown.error.reset();
    }
    const int number = shown.requestSeq.start();
    const int start = isLoadMore ? shown.loadedCount : 0;
    emit changed();
    if (!m_repository)
        co_return QList<OrderDetailsModel>(shown.orders);

    QPointer<OnlineOrderProvider> self(this);
    auto fetching = m_repository->fetchOrders(kPageSize, start, tab);
    OnlineResult<QList<OrderDetailsModel>> result = co_await std::move(fetching);
    if (!self)
        co_return QList<OrderDetailsModel>();
    OrderTabState &loaded = state(tab);
    const bool current = loaded.requestSeq.isCurrent(number);
    if (current) {
        if (result.ok()) {
            const bool fullPage = result.value.size() >= kPageSize;
            if (isLoadMore)
                loaded.orders.append(std::move(result.value));
            else
                loaded.orders = std::move(result.value);
            loaded.loadedCount = int(loaded.orders.size());
            loaded.hasMore = fullPage;
        } else if (isLoadMore) {
            OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_load_more_orders"));
        } else if (!loaded.orders.isEmpty()) {
            OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_refresh_orders"));
        } else {
            loaded.error = OnlineOrderFeedback::failureMessage(result.failure, l10n::tr("online_order_load_orders"));
        }
        if (!isLoadMore)
            settleSelection(loaded, selectFirst);
        // This is the latest load of the tab: whatever it overtook is dropped,
        // so no busy flag of those may stay set.
        loaded.isLoading = false;
        loaded.isRefreshing = false;
        loaded.isLoadingMore = false;
        loaded.hasLoaded = true;
    }
    if (tab == OnlineOrderTab::newOrders)
        setupTimersForCurrentOrders();
    emit changed();
    if (current && !isLoadMore) {
        startCountFetch();
        if (tab == OnlineOrderTab::newOrders && result.ok())
            retryRefusedMissingReports();
    }
    co_return QList<OrderDetailsModel>(loaded.orders);
}

void OnlineOrderProvider::startCountFetch()
{
    // Not awaited: the counts arrive on their own.
    fetchOrderCount();
}

QCoro::Task<> OnlineOrderProvider::fetchOrderCount()
{
    auto loading = loadCounts(false);
    co_await std::move(loading);
}

QCoro::Task<> OnlineOrderProvider::refreshCountsSilently()
{
    auto loading = loadCounts(true);
    co_await std::move(loading);
}

QCoro::Task<> OnlineOrderProvider::loadCounts(bool silently)
{
    if (!m_repository)
        co_return;
    QPointer<OnlineOrderProvider> self(this);
    auto fetching = m_repository->fetchOrderCount();
    const OnlineResult<OrderCountModel> result = co_await std::move(fetching);
    if (!self)
        co_return;
    if (result.ok()) {
        m_orderCount = result.value;
    } else if (silently) {
        // The local counts stay until the next refresh.
        qDebug().noquote() << "Silent order-count refresh failed: " + result.failure->toString();
        co_return;
    } else {
        m_orderCount = OrderCountModel();
        const QString message = QStringLiteral("Error fetching order count: ") + result.failure->toString()
                                + QStringLiteral(" StackTrace: ");
        const QString tag = QStringLiteral("fetchOrderCount-") + AppPref::getShopId().value_or(QString());
        ErrorLogger::logError(message, tag);
    }
    emit changed();
}

std::optional<OnlineOrderTab> OnlineOrderProvider::tabHolding(const QString &orderId) const
{
    for (OnlineOrderTab tab : onlineorder::kOrderTabs) {
        const QList<OrderDetailsModel> &orders = tabState(tab).orders;
        if (std::any_of(orders.cbegin(), orders.cend(), [&](const auto &order) { return order.orderId == orderId; }))
            return tab;
    }
    return std::nullopt;
}

OrderCountModel OnlineOrderProvider::countWithoutOneFrom(OnlineOrderTab tab, const Removal &deltas) const
{
    const auto own = [tab](OnlineOrderTab which) { return tab == which ? 1 : 0; };
    return m_orderCount.adjusted(deltas.delivered - own(OnlineOrderTab::completed),
                                 deltas.missed - own(OnlineOrderTab::missedOrders), -own(OnlineOrderTab::newOrders),
                                 deltas.pending - own(OnlineOrderTab::inProgress));
}

void OnlineOrderProvider::scheduleCountRefresh()
{
    if (!m_countRefreshTimer) {
        m_countRefreshTimer = m_timers();
        connect(m_countRefreshTimer.get(), &IntervalTimer::fired, this, [this] { refreshCountsSilently(); });
    }
    m_countRefreshTimer->stop();
    m_countRefreshTimer->start(kCountRefreshDelay, false);
}

void OnlineOrderProvider::removeOrderLocally(const QString &orderId, Removal deltas)
{
    const std::optional<OnlineOrderTab> tab = tabHolding(orderId);
    if (!tab) {
        scheduleCountRefresh();
        return;
    }
    OrderTabState &holding = state(*tab);
    holding.orders.removeIf([&](const OrderDetailsModel &order) { return order.orderId == orderId; });
    holding.loadedCount = int(holding.orders.size());
    if (holding.selectedOrder && holding.selectedOrder->orderId == orderId)
        holding.selectedOrder = holding.orders.isEmpty() ? std::nullopt : std::optional(holding.orders.first());
    m_orderCount = countWithoutOneFrom(*tab, deltas);
    if (*tab == OnlineOrderTab::newOrders)
        setupTimersForCurrentOrders();
    scheduleCountRefresh();
    emit changed();
}

void OnlineOrderProvider::patchOrderLocally(const QString &orderId, std::optional<int> orderStatus,
                                            std::optional<int> paidStatus)
{
    const std::optional<OnlineOrderTab> tab = tabHolding(orderId);
    if (!tab)
        return;
    OrderTabState &holding = state(*tab);
    std::optional<OrderDetailsModel> patched;
    for (OrderDetailsModel &order : holding.orders) {
        if (order.orderId != orderId)
            continue;
        if (orderStatus)
            order.orderStatus = *orderStatus;
        if (paidStatus)
            order.orderPaidStatus = *paidStatus;
        patched = order;
    }
    if (patched && holding.selectedOrder && holding.selectedOrder->orderId == orderId)
        holding.selectedOrder = patched;
    emit changed();
}

QCoro::Task<> OnlineOrderProvider::handleBackgroundOrderChange()
{
    if (AppPref::getDeviceFlag() == QLatin1String("0"))
        co_return;
    if (m_selectedTab == OnlineOrderTab::newOrders) {
        auto refreshing = refreshNewOrdersInPlace();
        co_await std::move(refreshing);
    } else {
        auto counting = fetchOrderCount();
        co_await std::move(counting);
    }
}

QCoro::Task<> OnlineOrderProvider::refreshNewOrdersInPlace()
{
    if (!m_repository)
        co_return;
    QPointer<OnlineOrderProvider> self(this);
    const int number = state(OnlineOrderTab::newOrders).requestSeq.start();
    const int limit = int(state(OnlineOrderTab::newOrders).orders.size()) + kPageSize;
    auto fetching = m_repository->fetchOrders(limit, 0, OnlineOrderTab::newOrders);
    OnlineResult<QList<OrderDetailsModel>> result = co_await std::move(fetching);
    if (!self)
        co_return;
    OrderTabState &shown = state(OnlineOrderTab::newOrders);
    const bool current = shown.requestSeq.isCurrent(number);
    if (!result.ok()) {
        qDebug().noquote() << "Error merging socket-pushed orders: " + result.failure->toString() + QLatin1Char('\n');
    } else if (current) {
        const qsizetype fetchedCount = result.value.size();
        QSet<QString> listed;
        listed.reserve(shown.orders.size());
        for (const OrderDetailsModel &order : std::as_const(shown.orders))
            listed.insert(order.orderId);
        QSet<QString> fetched;
        fetched.reserve(fetchedCount);
        QList<OrderDetailsModel> merged;
        merged.reserve(fetchedCount);
        for (OrderDetailsModel &order : result.value) {
            fetched.insert(order.orderId);
            if (!listed.contains(order.orderId))
                merged.append(std::move(order));
        }
        // Shown orders keep their records (and so their place and selection).
        for (OrderDetailsModel &order : shown.orders)
            if (fetched.contains(order.orderId))
                merged.append(std::move(order));
        shown.orders = std::move(merged);
        shown.loadedCount = int(shown.orders.size());
        shown.hasLoaded = true;
        if (fetchedCount < limit)
            shown.hasMore = false;
        if (shown.selectedOrder && !fetched.contains(shown.selectedOrder->orderId))
            shown.selectedOrder.reset();
    }
    if (current) {
        shown.isLoading = false;
        shown.isRefreshing = false;
        shown.isLoadingMore = false;
    }
    if (result.ok() && current) {
        auto counting = fetchOrderCount();
        co_await std::move(counting);
        if (!self)
            co_return;
        setupTimersForCurrentOrders();
        retryRefusedMissingReports();
    }
    emit changed();
}

QCoro::Task<std::optional<OrderDetailsModel>> OnlineOrderProvider::fetchNewOrderById(QString orderId)
{
    for (const OrderDetailsModel &order : tabState(OnlineOrderTab::newOrders).orders)
        if (order.orderId == orderId)
            co_return order;
    if (!m_repository)
        co_return std::nullopt;
    auto fetching = m_repository->fetchOrders(50, 0, OnlineOrderTab::newOrders);
    const OnlineResult<QList<OrderDetailsModel>> result = co_await std::move(fetching);
    if (!result.ok()) {
        qDebug().noquote() << "Error in fetchNewOrderById: " + result.failure->toString() + QLatin1Char('\n');
        co_return std::nullopt;
    }
    for (const OrderDetailsModel &order : result.value)
        if (order.orderId == orderId)
            co_return order;
    co_return std::nullopt;
}

void OnlineOrderProvider::dispose()
{
    if (m_countRefreshTimer)
        m_countRefreshTimer->stop();
    clearAllTimers();
}
