#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QString>

class OnlineOrderRepository;
class OnlineOrderProvider;
namespace ordering {
class ActiveOrderProvider;
class KitchenDisplayProvider;
}   // namespace ordering

// Automatic acceptance of pushed online orders, into the desk's In progress
// tab or into a counter order of the order store. Each order id is accepted
// at most once per run of the program, whichever instance sees it.
class AutoOrderService {
public:
    // `orders` makes the counter orders, `kitchen` tells the kitchen display
    // of them, and `approvals` asks the server to approve each conversion
    // first; without `orders` or `approvals` an order set to become a
    // counter order is left on the New tab.
    AutoOrderService(OnlineOrderProvider *onlineOrderProvider, ordering::ActiveOrderProvider *orders,
                     ordering::KitchenDisplayProvider *kitchen = nullptr, OnlineOrderRepository *approvals = nullptr);

    // Nothing for an empty or already taken id; never throws. Ends with all
    // sounds stopped and the desk's alert cleared.
    QCoro::Task<> autoAcceptOnlineOrder(onlineorder::OrderDetailsModel order, QString orderId);
    QCoro::Task<> acceptToInProgress(onlineorder::OrderDetailsModel order, QString orderId);
    QCoro::Task<> acceptToPOS(onlineorder::OrderDetailsModel order, QString orderId);

    // "5 Mar 2025 09:15" (In progress) and "5 Mar 2025 9:15" (counter order):
    // ten minutes after `now`.
    static QString inProgressReadyTime(const QDateTime &now);
    static QString counterOrderReadyTime(const QDateTime &now);

    // The process-wide set of ids whose acceptance has started.
    static const QSet<QString> &autoAcceptedOrderIds();

private:
    QCoro::Task<bool> approveConversion(QString orderId, QString readyTime);

    QPointer<OnlineOrderProvider> m_onlineOrderProvider;
    QPointer<ordering::ActiveOrderProvider> m_orders;
    QPointer<ordering::KitchenDisplayProvider> m_kitchen;
    OnlineOrderRepository *m_approvals = nullptr;
};
