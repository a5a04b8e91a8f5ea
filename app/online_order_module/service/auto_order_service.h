#pragma once

#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>

class OnlineOrderProvider;

// Automatic acceptance of pushed online orders, bound to the desk. Each order id is accepted at most once per run of
// the program, whichever instance sees it.
class AutoOrderService {
public:
    explicit AutoOrderService(OnlineOrderProvider *onlineOrderProvider);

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
    OnlineOrderProvider *m_onlineOrderProvider = nullptr;
};
