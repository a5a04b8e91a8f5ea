#include "online_order_module/provider/online_order_provider.h"

#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "online_order_module/repository/online_order_repository.h"
#include "print_module/controller/order_printer.h"

#include <QDebug>

#include <stdexcept>

using onlineorder::OnlineOrderTab;
using onlineorder::OrderCountModel;
using onlineorder::OrderDetailsModel;

OnlineOrderProvider::OnlineOrderProvider(OnlineOrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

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

void OnlineOrderProvider::selectTab(OnlineOrderTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    emit changed();
}

QCoro::Task<> OnlineOrderProvider::fetchOrderCount()
{
    if (!m_repository)
        co_return;
    auto fetching = m_repository->fetchOrderCount();
    const OnlineResult<OrderCountModel> result = co_await std::move(fetching);
    if (result.ok()) {
        m_orderCount = result.value;
    } else {
        m_orderCount = OrderCountModel();
        const QString message = QStringLiteral("Error fetching order count: ") + result.failure->toString()
                                + QStringLiteral(" StackTrace: ");
        const QString tag = QStringLiteral("fetchOrderCount-") + AppPref::getShopId().value_or(QString());
        ErrorLogger::logError(message, tag);
    }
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
    const int seq = ++m_newRequestSeq;
    const int limit = int(m_newOrders.size()) + 10;
    auto fetching = m_repository->fetchOrders(limit, 0, OnlineOrderTab::newOrders);
    const OnlineResult<QList<OrderDetailsModel>> result = co_await std::move(fetching);
    if (!result.ok()) {
        qDebug().noquote() << "Error merging socket-pushed orders: " + result.failure->toString() + QLatin1Char('\n');
    } else if (seq == m_newRequestSeq) {
        QSet<QString> shown;
        for (const OrderDetailsModel &order : std::as_const(m_newOrders))
            shown.insert(order.orderId);
        QSet<QString> fetched;
        QList<OrderDetailsModel> merged;
        for (const OrderDetailsModel &order : result.value) {
            fetched.insert(order.orderId);
            if (!shown.contains(order.orderId))
                merged.append(order);
        }
        for (const OrderDetailsModel &order : std::as_const(m_newOrders))
            if (fetched.contains(order.orderId))
                merged.append(order);
        m_newOrders = merged;
        if (result.value.size() < limit)
            m_newHasMore = false;
        auto counting = fetchOrderCount();
        co_await std::move(counting);
    }
    emit changed();
}

QCoro::Task<std::optional<OrderDetailsModel>> OnlineOrderProvider::fetchNewOrderById(QString orderId)
{
    for (const OrderDetailsModel &order : std::as_const(m_newOrders))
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

QCoro::Task<> OnlineOrderProvider::autoPrintNewOrder(print::OrderPrinter *printProvider, QString orderId,
                                                     std::optional<OrderDetailsModel> order)
{
    if (!order) {
        auto finding = fetchNewOrderById(orderId);
        order = co_await std::move(finding);
        if (!order)
            throw std::runtime_error(("Order not found: " + orderId).toStdString());
    }
    if (!printProvider)
        co_return;
    const bool settled = order->orderPaidStatus == 1 && order->paymentMethod == QLatin1String("Online");
    const PrintingObj printData = PrintingObj::fromOnlineOrder(order->source);
    if (AppPref::getOnlineAutoBillPrint()) {
        auto printing = printProvider->printBillNew(orderId, printData, settled);
        co_await std::move(printing);
    }
    if (AppPref::getOnlineAutoKOTPrint()) {
        auto printing = printProvider->printKotNew(orderId, printData, true);
        co_await std::move(printing);
    }
}

QCoro::Task<bool> OnlineOrderProvider::acceptOrder(QString orderId, QString readyTime, QString orderType)
{
    if (!m_repository)
        co_return false;
    auto accepting = m_repository->acceptOrder(orderId, orderType, readyTime);
    const OnlineResult<bool> result = co_await std::move(accepting);
    if (!result.ok()) {
        OnlineOrderFeedback::showFailure(result.failure, l10n::tr("online_order_accept_order"));
        co_return false;
    }
    const qsizetype before = m_newOrders.size();
    m_newOrders.removeIf([&](const OrderDetailsModel &order) { return order.orderId == orderId; });
    if (m_newOrders.size() < before) {
        m_orderCount.newOrdersCount = std::max(0, m_orderCount.newOrdersCount - 1);
        ++m_orderCount.pendingOrdersCount;
    }
    emit changed();
    co_return true;
}

QMetaObject::Connection OnlineOrderProvider::onOnlineOrdersChanged(QObject *receiver, std::function<void()> slot)
{
    return connect(this, &OnlineOrderProvider::changed, receiver, std::move(slot));
}
