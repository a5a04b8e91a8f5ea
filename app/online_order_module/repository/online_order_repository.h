#pragma once

#include "online_order_module/api/online_order_api_client.h"
#include "online_order_module/model/online_order_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The requests of the desk's calls. Values are sent as their text; a ready
// time comes already encoded as a query component and is sent as it is.
namespace OnlineOrderEndpoints {
ApiRequest ordersCount(const QDate &today, const QString &shopId);
// Throws std::invalid_argument for the Reservation tab, which lists no orders.
ApiRequest ordersForTab(onlineorder::OnlineOrderTab tab, int limit, const QString &shopId, int start,
                        const QDate &today);
ApiRequest markOrderAsMissing(const QString &orderId, const QString &shopId);
ApiRequest acceptOrderWithDelivery(const QString &shopId, const QString &orderId, const QString &readyTime,
                                   const QString &orderType);
ApiRequest approveAndConvertOrderToPOS(const QString &shopId, const QString &orderId, const QString &readyTime);
ApiRequest approveOrderWithSettlement(const QString &orderId, const QString &readyTime, const QString &paymentMethod);
ApiRequest changeOrderStatusForDriver(const QString &orderId, int status);
ApiRequest dispatchOrder(const QString &orderId);
ApiRequest deliverOrderPaid(const QString &orderId, const QString &paidFlag);
ApiRequest declineOrder(const QString &orderId, const QString &reason);
ApiRequest voidOrder(const QString &orderId);
ApiRequest refundOrder(const QString &orderId, const QString &reason);
ApiRequest markOrderStatusAsPaid(const QString &orderId, const QString &shopId);
ApiRequest updateRazorpayOrderPaidStatus(const QString &orderId);
ApiRequest cancelPorterOrder(const QString &porterOrderId, const QString &shopId);
ApiRequest trackPorterOrder(const QString &porterOrderId, const QString &shopId);
ApiRequest cancelLalamoveOrder(const QString &lalamoveOrderId, const QString &shopId);
ApiRequest reservationListWithAllStatus(const QString &shopId);
ApiRequest reservationRequestList(const QString &shopId);
}   // namespace OnlineOrderEndpoints

// The online-order calls of the desk, over the shared OnlineOrderApiClient
// (the shop id is the stored one). Each gives its value or the failure;
// nothing is shown here.
class OnlineOrderRepository {
public:
    explicit OnlineOrderRepository(OnlineOrderApiClient *client);
    virtual ~OnlineOrderRepository() = default;

    // `data` as the count text; absent, or a reply that is no map, gives zeros.
    virtual QCoro::Task<OnlineResult<onlineorder::OrderCountModel>> fetchOrderCount();
    virtual QCoro::Task<OnlineResult<QList<onlineorder::OrderDetailsModel>>>
    fetchOrders(int limit, int start, onlineorder::OnlineOrderTab tab);
    // Reports an unanswered New order as missed.
    virtual QCoro::Task<OnlineResult<bool>> markOrderAsMissing(QString orderId);
    // Moves the order to In progress with its ready time and order type.
    virtual QCoro::Task<OnlineResult<bool>> acceptOrder(QString orderId, QString orderType, QString readyTime);
    // The server's `message` ("" when none).
    virtual QCoro::Task<OnlineResult<QString>> approveAndConvertOrderToPOS(QString orderId, QString readyTime);
    virtual QCoro::Task<OnlineResult<bool>> acceptSettleOrder(QString orderId, QString paymentMethodName,
                                                              QString readyTime);
    // The server's `message`, when it sent one.
    virtual QCoro::Task<OnlineResult<std::optional<QString>>> changeOrderStatus(onlineorder::OrderStatusAction status,
                                                                                QString orderId, QString paidFlag);
    virtual QCoro::Task<OnlineResult<bool>> declineOrder(QString orderId, QString reason);
    // A reply whose `message` is "Fail" is a refusal.
    virtual QCoro::Task<OnlineResult<bool>> voidOrder(QString orderId);
    // (accepted, the reply's text): accepted when `response_code` is 1 or
    // `message` is "Success"; the text is `data`, else `message`.
    virtual QCoro::Task<OnlineResult<std::pair<bool, QString>>> refundOrder(QString orderId, QString reason);
    // Refused unless `success` is true.
    virtual QCoro::Task<OnlineResult<bool>> markOrderAsPaid(QString orderId);
    // Asks the payment service for the order's state; refused unless
    // `success` is true. The server's `message`, when it sent one.
    virtual QCoro::Task<OnlineResult<std::optional<QString>>> syncUnpaidOrders(QString orderId);
    // Cancels the courier booking, then asks for its state (a failure of
    // that second request is ignored).
    virtual QCoro::Task<OnlineResult<bool>> cancelPorterOrder(QString porterOrderId);
    virtual QCoro::Task<OnlineResult<bool>> cancelLalamoveOrder(QString lalamoveOrderId);

    // The orders of a list reply (`data` as a list or a JSON text of one,
    // response code 1 or success true). A row that does not read is left
    // out and described in `skipped` (its order id and why), so one bad
    // order does not hide the others; none when `data` is a text that is
    // not a JSON list.
    static std::optional<QList<onlineorder::OrderDetailsModel>> parseOrderList(const nlohmann::ordered_json &reply,
                                                                               QStringList *skipped = nullptr);

private:
    OnlineOrderApiClient *m_client = nullptr;
};
