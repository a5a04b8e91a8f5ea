#include "end_day_report_module/controller/order_store_settled_sender.h"

#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "ordering_module/ordering/data_source/order_local_data_source.h"
#include "ordering_module/ordering/repository/order_repository.h"
#include "ordering_module/ordering/service/order_service.h"

#include <QDebug>

namespace endday {

QCoro::Task<QStringList> OrderStoreSettledSender::sendUnsent()
{
    QList<orders::PastOrderModel> unsent;
    QStringList failed;
    try {
        const QString shopId = AppPref::getShopId().value_or(QString());
        ordering::OrderLocalDataSource &local = m_orders.local();
        for (const orders::PastOrderModel &order : local.getUnsyncedPastOrders())
            if (shopId.isEmpty() || order.orderObject.shopId == shopId)
                unsent.append(order);
        for (const orders::ActiveOrderModel &order : local.getAllActiveOrders()) {
            if (!order.isOrderSettled || (!shopId.isEmpty() && order.shopId != shopId))
                continue;
            // Already moved on: its past copy is the one above, or uploaded.
            if (local.getPastOrderById(order.orderId))
                continue;
            // The form it takes when it leaves the boards: that later upload
            // finds the same sale already there.
            unsent.append(ordering::OrderService::pastOrderOf(order));
        }
    } catch (...) {
        qWarning().noquote() << "End day: the settled orders could not be read: "
                                    + failureText(std::current_exception());
        co_return QStringList{QStringLiteral("(the order store could not be read)")};
    }

    bool unreachable = false;
    for (const orders::PastOrderModel &order : unsent) {
        if (unreachable) {
            failed.append(order.posOrderId);
            continue;
        }
        auto sending = m_orders.syncPosOrder(order);
        const ordering::OrderResult<ordering::Done> sent = co_await std::move(sending);
        if (sent || sent.failure().kind == ordering::OrderFailure::Kind::AlreadyExists)
            continue;
        failed.append(order.posOrderId);
        // The rest would wait for the same dead line one by one.
        const ordering::OrderFailure::Kind kind = sent.failure().kind;
        unreachable =
            kind == ordering::OrderFailure::Kind::NoConnection || kind == ordering::OrderFailure::Kind::Timeout;
    }
    co_return failed;
}

}   // namespace endday
