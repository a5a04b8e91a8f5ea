/*
 * Keeps one day of past orders in two lists: the day as read from the local store, and the part of
 * it that passes the search text and type filter. Server calls run as coroutines through the
 * repository and report their outcome as toasts. The view is then refreshed by reading the local
 * store again, not from the call's result. Busy state is set before the await and cleared just
 * before that last reload, whose signal makes the change visible.
 */
#include "ordering_module/ordering/controller/past_order_provider.h"

#include "core/utils/app_clock.h"
#include "ordering_module/ordering/controller/order_store_error.h"
#include "ordering_module/ordering/controller/past_action_failure.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>

namespace ordering {

PastOrderProvider::PastOrderProvider(OrderRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_selectedDate(appclock::now())
{
}

void PastOrderProvider::setPastOrderTypeFilter(OrderType type)
{
    m_pastOrderTypeFilter = type;
    applyPastFilter();
    emit changed();
}

// Leaves both order lists as they were, so the board needs a load afterwards to match the reset
// date and filters.
void PastOrderProvider::resetView()
{
    m_selectedDate = appclock::now();
    m_pastSearchQuery.clear();
    m_pastOrderTypeFilter = OrderType::all;
}

// Asks the store, not the loaded list, so the shop, date and search filters play no part.
std::optional<orders::PastOrderModel> PastOrderProvider::getPastOrderById(const QString &posOrderId) const
{
    return m_repository->local().getPastOrderById(posOrderId);
}

// Writes to the store only; the loaded lists stay unchanged and no signal goes out until the next
// load.
void PastOrderProvider::insertIntoPastOrder(const QString &posOrderId, const orders::PastOrderModel &pastOrder)
{
    OrderStoreError::check(m_repository->local().insertIntoPastOrder(posOrderId, pastOrder));
}

void PastOrderProvider::loadPastOrdersByDate(const QDateTime &date)
{
    try {
        const QString shopId = AppPref::getShopId().value_or(QString());
        QList<orders::PastOrderModel> day = m_repository->local().getPastOrdersByDate(date);
        // With no stored shop id this step is skipped, and orders of all shops stay in the day.
        if (!shopId.isEmpty())
            day.removeIf([&](const orders::PastOrderModel &order) { return order.orderObject.shopId != shopId; });
        m_pastOrders = std::move(day);
        applyPastFilter();
    } catch (...) {
        qWarning().noquote() << "Error in loadPastOrdersByDate: " + failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("order_detail_failed_to_load_past_orders"));
    }
    // Sent after a failed load too, because callers clear their busy state before reload() and
    // rely on this signal to announce it.
    emit changed();
}

void PastOrderProvider::applyPastFilter()
{
    m_filteredPastOrders.clear();
    const QString query = m_pastSearchQuery.toLower();
    const QString wanted = orderTypeMatchValue(m_pastOrderTypeFilter);
    for (const orders::PastOrderModel &order : m_pastOrders) {
        // Either field may match, ignoring case: the query "AN" keeps a user named "Dana" whatever
        // the order id is.
        if (!query.isEmpty() && !order.orderObject.orderId.toLower().contains(query)
            && !order.orderObject.userName.toLower().contains(query))
            continue;
        // Unlike the search, this compares the whole value and respects case.
        if (m_pastOrderTypeFilter != OrderType::all && order.orderObject.deliveryMethod != wanted)
            continue;
        m_filteredPastOrders.append(order);
    }
}

QCoro::Task<> PastOrderProvider::getPastOrdersFromAPI(QDateTime date)
{
    const int requestId = m_pastOrdersRequests.start();
    m_isPastOrdersLoading = true;
    // Its signal also announces the loading flag set above, before the server has answered.
    loadPastOrdersByDate(date);
    auto fetching = m_repository->getPastOrdersFromAPI(date);
    const OrderResult<QList<orders::PastOrderModel>> result = co_await std::move(fetching);
    if (!result)
        showPastActionFailure(result.failure(), QStringLiteral("Error fetching past orders from API: "),
                              QStringLiteral("Failed to sync past orders."));
    // A refresh that a later one overtook changes nothing.
    if (!m_pastOrdersRequests.isCurrent(requestId))
        co_return;
    m_isPastOrdersLoading = false;
    reload();
}

QCoro::Task<> PastOrderProvider::updateSelectedDate(QDateTime date)
{
    // Must be set before the request, since the reload that ends it reads m_selectedDate, not the
    // date passed along.
    m_selectedDate = date;
    emit changed();
    co_await getPastOrdersFromAPI(date);
}

void PastOrderProvider::searchPastOrders(const QString &text)
{
    m_pastSearchQuery = text;
    applyPastFilter();
    emit changed();
}

void PastOrderProvider::cleanupOldSyncedOrders()
{
    // A failure is only logged, and the day is read again either way.
    if (const localdb::Status cleaned = m_repository->local().cleanupOldSyncedOrders(); !cleaned)
        qWarning().noquote() << "cleanupOldSyncedOrders:" << cleaned.error();
    reload();
}

QCoro::Task<> PastOrderProvider::refundPastOrder(QString orderId, QString posOrderId, QString reason)
{
    m_isRefunding = true;
    emit changed();
    auto refunding = m_repository->refundPastOrder(orderId, posOrderId, reason);
    const OrderResult<Done> result = co_await std::move(refunding);
    if (result) {
        CustomToast::showCustomToast(l10n::tr("order_detail_order_refunded_successfully"));
        // Awaited while the flag is still set, so isRefunding() stays true until the callback has
        // finished. The check matters because calling an empty std::function throws.
        if (m_onSaleEnded)
            co_await m_onSaleEnded(posOrderId);
    } else
        showPastActionFailure(result.failure(), QStringLiteral("Error refunding past order: "));
    m_isRefunding = false;
    reload();
}

// Follows the same steps as refundPastOrder(), with a busy flag of its own.
QCoro::Task<> PastOrderProvider::voidPastOrder(QString orderId, QString posOrderId)
{
    m_isVoiding = true;
    emit changed();
    auto voiding = m_repository->voidPastOrder(orderId, posOrderId);
    const OrderResult<Done> result = co_await std::move(voiding);
    if (result) {
        CustomToast::showCustomToast(l10n::tr("order_detail_order_voided_successfully"));
        if (m_onSaleEnded)
            co_await m_onSaleEnded(posOrderId);
    } else
        showPastActionFailure(result.failure(), QStringLiteral("Error voiding past order: "));
    m_isVoiding = false;
    reload();
}

QCoro::Task<> PastOrderProvider::updatePaymentMethod(orders::PastOrderModel pastOrder, QString orderId,
                                                     QString posOrderId, QString methodName, qint64 methodId)
{
    // Holds the id instead of a plain flag, so isUpdatingPaymentMethod() is true for this order
    // alone.
    m_updatingPaymentOrderId = orderId;
    emit changed();
    auto updating = m_repository->updatePaymentMethod(orderId, posOrderId, methodName, methodId, pastOrder);
    const OrderResult<Done> result = co_await std::move(updating);
    if (result)
        CustomToast::showCustomToast(l10n::tr("order_detail_payment_method_updated"));
    else
        showPastActionFailure(result.failure(), QStringLiteral("Error updating payment method: "),
                              QStringLiteral("Failed to update payment method."));
    // An empty optional equals no string, so isUpdatingPaymentMethod() is false for any id once
    // the reload signals.
    m_updatingPaymentOrderId.reset();
    reload();
}

}   // namespace ordering
