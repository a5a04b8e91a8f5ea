#pragma once

#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

// The requests of the desk's calls (the shop id is the stored one).
namespace OnlineOrderEndpoints {
ApiRequest ordersCount(const QDate &today, const QString &shopId);
ApiRequest ordersForTab(onlineorder::OnlineOrderTab tab, int limit, const QString &shopId, int start,
                        const QDate &today);
ApiRequest acceptOrderWithDelivery(const QString &shopId, const QString &orderId, const QString &readyTime,
                                   const QString &orderType);
ApiRequest reservationListWithAllStatus(const QString &shopId);
ApiRequest reservationRequestList(const QString &shopId);
}   // namespace OnlineOrderEndpoints

// The online-order calls of the desk, over the shared OnlineOrderApiClient.
class OnlineOrderRepository {
public:
    explicit OnlineOrderRepository(OnlineOrderApiClient *client);
    virtual ~OnlineOrderRepository() = default;

    virtual QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount();
    virtual QCoro::Task<OnlineResult<QList<onlineorder::OrderDetailsModel>>>
    fetchOrders(int limit, int start, onlineorder::OnlineOrderTab tab);
    // Moves the order to In progress with its ready time and order type.
    virtual QCoro::Task<OnlineResult<bool>> acceptOrder(QString orderId, QString orderType, QString readyTime);

    // The orders of a list reply (`data` as a list or a JSON text of one,
    // response code 1 or success true); a row that is not an object fails the page.
    static std::optional<QList<onlineorder::OrderDetailsModel>> parseOrderList(const nlohmann::ordered_json &reply);

private:
    OnlineOrderApiClient *m_client = nullptr;
};
