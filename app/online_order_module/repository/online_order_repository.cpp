#include "online_order_module/repository/online_order_repository.h"
#include "core/utils/app_clock.h"

#include "core/network/api_client.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"

#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <stdexcept>

using Json = nlohmann::ordered_json;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderCountModel;
using onlineorder::OrderDetailsModel;
using onlineorder::OrderStatusAction;

namespace {

QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

QString dateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// One query item. A value is encoded here, so that "&", "#", "%" or blanks
// in it reach the server as that one value; a value already encoded by its
// caller goes as it is.
struct Item {
    QString name;
    QString value;
    bool encoded = false;
};

ApiRequest request(ApiEndpoint endpoint, const QString &path, const QList<Item> &items,
                   const QByteArray &method = "GET")
{
    ApiRequest built = ApiRequest::get(endpoint, path);
    built.method = method;
    for (const Item &item : items)
        built.query.addQueryItem(item.name,
                                 item.encoded ? item.value : QString::fromLatin1(QUrl::toPercentEncoding(item.value)));
    return built;
}

bool successIsTrue(const Json &reply)
{
    if (!reply.is_object())
        return false;
    const auto found = reply.find("success");
    return found != reply.end() && found->is_boolean() && found->get<bool>();
}

ApiFailure refusal(std::optional<QString> message = std::nullopt)
{
    return ApiFailure{ApiFailure::Kind::Server, std::move(message), std::nullopt};
}

// An approval that its reply refuses, whatever its status: a success flag
// that is not true or a response code that is not 1. A reply with neither
// (a bare message) is the server's answer as it stands.
std::optional<ApiFailure> approvalRefusal(const OnlineResult<Json> &reply)
{
    if (!reply.ok())
        return reply.failure;
    const Json &body = reply.value;
    if (!body.is_object())
        return std::nullopt;
    bool answers = body.contains("success");
    for (const char *key : {"responseCode", "response_code", "ResponseCode"})
        answers = answers || body.contains(key);
    if (!answers || ApiClient::meetsSuccessRule(body))
        return std::nullopt;
    return refusal(ApiClient::messageText(body));
}

// What is left of an order row for the log: its id, never the customer.
QString rowName(const Json &row)
{
    if (row.is_object()) {
        const auto id = row.find("orderId");
        if (id != row.end() && !id->is_null())
            return QStringLiteral("order ") + textform::textOr(*id).left(64);
    }
    return QStringLiteral("a row");
}

}   // namespace

ApiRequest OnlineOrderEndpoints::ordersCount(const QDate &today, const QString &shopId)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/tablorixrms/OrdersCountForPos"),
                   {{QStringLiteral("shopId"), shopId}, {QStringLiteral("order_date"), dateText(today)}});
}

ApiRequest OnlineOrderEndpoints::ordersForTab(OnlineOrderTab tab, int limit, const QString &shopId, int start,
                                              const QDate &today)
{
    const Item startItem{QStringLiteral("start"), QString::number(start)};
    const Item limitItem{QStringLiteral("limit"), QString::number(limit)};
    const Item day{QStringLiteral("order_date"), dateText(today)};
    switch (tab) {
    case OnlineOrderTab::newOrders:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"),
                       {{QStringLiteral("shopId"), shopId}, startItem, limitItem});
    case OnlineOrderTab::inProgress:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized"),
                       {{QStringLiteral("shopId"), shopId}, startItem, limitItem});
    case OnlineOrderTab::completed:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/DeliveredOrdersForPosOnlineOrderWD_optimized"),
                       {{QStringLiteral("shopId"), shopId}, day, startItem, limitItem});
    case OnlineOrderTab::missedOrders:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/MissedOrdersForPosOnlineOrderWD_optimized"),
                       {{QStringLiteral("ShopId"), shopId}, day, startItem, limitItem});
    case OnlineOrderTab::reservation:
        break;
    }
    throw std::invalid_argument("Reservation tab has no order-list endpoint");
}

ApiRequest OnlineOrderEndpoints::markOrderAsMissing(const QString &orderId, const QString &shopId)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/MarkOrderAsMissing"),
                   {{QStringLiteral("order_id"), orderId},
                    {QStringLiteral("shop_id"), shopId},
                    {QStringLiteral("status"), QStringLiteral("203")}});
}

ApiRequest OnlineOrderEndpoints::acceptOrderWithDelivery(const QString &shopId, const QString &orderId,
                                                         const QString &readyTime, const QString &orderType)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi"),
                   {{QStringLiteral("shop_id"), shopId},
                    {QStringLiteral("order_id"), orderId},
                    {QStringLiteral("ready_time"), readyTime, true},
                    {QStringLiteral("order_type"), orderType}});
}

ApiRequest OnlineOrderEndpoints::approveAndConvertOrderToPOS(const QString &shopId, const QString &orderId,
                                                             const QString &readyTime)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOS"),
                   {{QStringLiteral("shop_id"), shopId},
                    {QStringLiteral("order_id"), orderId},
                    {QStringLiteral("ready_time"), readyTime, true}});
}

ApiRequest OnlineOrderEndpoints::approveOrderWithSettlement(const QString &orderId, const QString &readyTime,
                                                            const QString &paymentMethod)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/Order_ApproveWDWithSettlement"),
                   {{QStringLiteral("OrderId"), orderId},
                    {QStringLiteral("ready_time"), readyTime, true},
                    {QStringLiteral("payment_method"), paymentMethod}});
}

ApiRequest OnlineOrderEndpoints::changeOrderStatusForDriver(const QString &orderId, int status)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/ChangeOrderStatusForDriver"),
                   {{QStringLiteral("OrderID"), orderId}, {QStringLiteral("status"), QString::number(status)}});
}

ApiRequest OnlineOrderEndpoints::dispatchOrder(const QString &orderId)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/Order_DispatchWD"),
                   {{QStringLiteral("OrderID"), orderId}, {QStringLiteral("ready_time"), QString()}});
}

ApiRequest OnlineOrderEndpoints::deliverOrderPaid(const QString &orderId, const QString &paidFlag)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/Order_DeliverWDPaid"),
                   {{QStringLiteral("OrderID"), orderId}, {QStringLiteral("status"), paidFlag}});
}

ApiRequest OnlineOrderEndpoints::declineOrder(const QString &orderId, const QString &reason)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixRMS/Order_DeclineWD"),
                   {{QStringLiteral("OrderID"), orderId}, {QStringLiteral("Reason"), reason}});
}

ApiRequest OnlineOrderEndpoints::voidOrder(const QString &orderId)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/OrderVoid"),
                   {{QStringLiteral("OrderID"), orderId}});
}

ApiRequest OnlineOrderEndpoints::refundOrder(const QString &orderId, const QString &reason)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/OrderRefund"),
                   {{QStringLiteral("OrderID"), orderId}, {QStringLiteral("Reason"), reason}});
}

ApiRequest OnlineOrderEndpoints::markOrderStatusAsPaid(const QString &orderId, const QString &shopId)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/MarkOrderStatusAsPaid"),
                   {{QStringLiteral("order_id"), orderId},
                    {QStringLiteral("shop_id"), shopId},
                    {QStringLiteral("status"), QStringLiteral("1")}});
}

ApiRequest OnlineOrderEndpoints::updateRazorpayOrderPaidStatus(const QString &orderId)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/RazorPaySync/UpdateRazorpayOrderPaidStatus"),
                   {{QStringLiteral("order_id"), orderId}});
}

ApiRequest OnlineOrderEndpoints::cancelPorterOrder(const QString &porterOrderId, const QString &shopId)
{
    return request(ApiEndpoint::Main,
                   QStringLiteral("/api/Porter/cancel-order/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(porterOrderId)),
                   {{QStringLiteral("shopId"), shopId}}, "POST");
}

ApiRequest OnlineOrderEndpoints::trackPorterOrder(const QString &porterOrderId, const QString &shopId)
{
    return request(ApiEndpoint::Main,
                   QStringLiteral("/api/Porter/track-order/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(porterOrderId)),
                   {{QStringLiteral("shopId"), shopId}});
}

ApiRequest OnlineOrderEndpoints::cancelLalamoveOrder(const QString &lalamoveOrderId, const QString &shopId)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/LalaMove/CancelOrder"),
                   {{QStringLiteral("orderId"), lalamoveOrderId}, {QStringLiteral("shop_id"), shopId}}, "DELETE");
}

ApiRequest OnlineOrderEndpoints::reservationListWithAllStatus(const QString &shopId)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/GetReservationList_withAllstatus"),
                   {{QStringLiteral("shop_id"), shopId}});
}

ApiRequest OnlineOrderEndpoints::reservationRequestList(const QString &shopId)
{
    return request(ApiEndpoint::Admin, QStringLiteral("/api/admin/GetReservationRequestList/"),
                   {{QStringLiteral("Shop_id"), shopId}});
}

OnlineOrderRepository::OnlineOrderRepository(OnlineOrderApiClient *client) : m_client(client) {}

QCoro::Task<OnlineResult<OrderCountModel>> OnlineOrderRepository::fetchOrderCount()
{
    ApiRequest built = OnlineOrderEndpoints::ordersCount(appclock::today(), storedShopId());
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<OrderCountModel> result;
    result.failure = reply.failure;
    if (reply.ok() && reply.value.is_object()) {
        const auto data = reply.value.find("data");
        if (data != reply.value.end() && data->is_string())
            result.value = OrderCountModel::fromString(QString::fromStdString(data->get<std::string>()));
        else if (data != reply.value.end() && !data->is_null())
            result.failure = refusal(QStringLiteral("order count data is not text"));
    }
    co_return result;
}

std::optional<QList<OrderDetailsModel>> OnlineOrderRepository::parseOrderList(const Json &reply, QStringList *skipped)
{
    QList<OrderDetailsModel> orders;
    if (!reply.is_object())
        return orders;
    QString code;
    for (const char *key : {"response_code", "responseCode", "responsecode"}) {
        const auto found = reply.find(key);
        if (found != reply.end()) {
            code = textform::textOr(*found);
            break;
        }
    }
    const bool succeeded = code == QLatin1String("1") || successIsTrue(reply);
    Json decoded;
    const Json *rows = nullptr;
    const auto data = reply.find("data");
    if (data != reply.end() && data->is_string() && !data->get<std::string>().empty()) {
        decoded = jsonutil::parseOrDiscarded(data->get<std::string>());
        if (!decoded.is_array())
            return std::nullopt;
        rows = &decoded;
    } else if (data != reply.end() && data->is_array()) {
        rows = &*data;
    }
    if (!succeeded || !rows)
        return orders;
    orders.reserve(qsizetype(rows->size()));
    for (const Json &row : *rows) {
        try {
            orders.append(OrderDetailsModel::fromJson(row));
        } catch (const std::exception &error) {
            if (skipped)
                skipped->append(rowName(row) + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
    return orders;
}

QCoro::Task<OnlineResult<QList<OrderDetailsModel>>> OnlineOrderRepository::fetchOrders(int limit, int start,
                                                                                       OnlineOrderTab tab)
{
    OnlineResult<QList<OrderDetailsModel>> result;
    if (tab == OnlineOrderTab::reservation) {
        result.failure = refusal(QStringLiteral("Reservation tab has no order-list endpoint"));
        co_return result;
    }
    ApiRequest built = OnlineOrderEndpoints::ordersForTab(tab, limit, storedShopId(), start, appclock::today());
    auto sending = m_client->get(std::move(built));
    OnlineResult<Json> reply = co_await std::move(sending);
    result.failure = reply.failure;
    if (!reply.ok())
        co_return result;
    // A list can carry a pushed order of any size, its rows often as one JSON
    // text: read off the GUI thread, which must go on answering the push
    // channel's pings.
    struct Read {
        std::optional<QList<OrderDetailsModel>> orders;
        QStringList skipped;
    };
    auto reading = QtConcurrent::run([rows = std::move(reply.value)] {
        Read read;
        read.orders = parseOrderList(rows, &read.skipped);
        return read;
    });
    Read read = co_await std::move(reading);
    if (!read.skipped.isEmpty()) {
        const QString message = QStringLiteral("Unreadable online orders left out of the list: ")
                                + read.skipped.join(QStringLiteral("; ")) + QStringLiteral(":::");
        qWarning().noquote() << message;
        ErrorLogger::logError(message, QStringLiteral("parseOrderList-") + storedShopId());
    }
    if (!read.orders)
        result.failure = refusal(QStringLiteral("unreadable order list"));
    else
        result.value = std::move(*read.orders);
    co_return result;
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::markOrderAsMissing(QString orderId)
{
    auto sending = m_client->get(OnlineOrderEndpoints::markOrderAsMissing(orderId, storedShopId()));
    const OnlineResult<Json> reply = co_await std::move(sending);
    co_return OnlineResult<bool>{reply.failure, reply.ok()};
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::acceptOrder(QString orderId, QString orderType,
                                                                   QString readyTime)
{
    ApiRequest built = OnlineOrderEndpoints::acceptOrderWithDelivery(storedShopId(), orderId, readyTime, orderType);
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    const std::optional<ApiFailure> refused = approvalRefusal(reply);
    co_return OnlineResult<bool>{refused, !refused};
}

QCoro::Task<OnlineResult<QString>> OnlineOrderRepository::approveAndConvertOrderToPOS(QString orderId,
                                                                                      QString readyTime)
{
    ApiRequest built = OnlineOrderEndpoints::approveAndConvertOrderToPOS(storedShopId(), orderId, readyTime);
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    const std::optional<ApiFailure> refused = approvalRefusal(reply);
    co_return OnlineResult<QString>{refused,
                                    refused ? QString() : ApiClient::messageText(reply.value).value_or(QString())};
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::acceptSettleOrder(QString orderId, QString paymentMethodName,
                                                                         QString readyTime)
{
    ApiRequest built = OnlineOrderEndpoints::approveOrderWithSettlement(orderId, readyTime, paymentMethodName);
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    const std::optional<ApiFailure> refused = approvalRefusal(reply);
    co_return OnlineResult<bool>{refused, !refused};
}

QCoro::Task<OnlineResult<std::optional<QString>>>
OnlineOrderRepository::changeOrderStatus(OrderStatusAction status, QString orderId, QString paidFlag)
{
    ApiRequest built;
    switch (status) {
    case OrderStatusAction::preparing:
        built = OnlineOrderEndpoints::changeOrderStatusForDriver(orderId, 2);
        break;
    case OrderStatusAction::ready:
        built = OnlineOrderEndpoints::changeOrderStatusForDriver(orderId, 100);
        break;
    case OrderStatusAction::dispatched:
        built = OnlineOrderEndpoints::dispatchOrder(orderId);
        break;
    case OrderStatusAction::completed:
        built = OnlineOrderEndpoints::deliverOrderPaid(orderId, paidFlag);
        break;
    }
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    co_return OnlineResult<std::optional<QString>>{reply.failure, ApiClient::messageText(reply.value)};
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::declineOrder(QString orderId, QString reason)
{
    auto sending = m_client->get(OnlineOrderEndpoints::declineOrder(orderId, reason));
    const OnlineResult<Json> reply = co_await std::move(sending);
    co_return OnlineResult<bool>{reply.failure, reply.ok()};
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::voidOrder(QString orderId)
{
    auto sending = m_client->get(OnlineOrderEndpoints::voidOrder(orderId));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<bool> result{reply.failure, reply.ok()};
    if (reply.ok() && ApiClient::messageText(reply.value) == QLatin1String("Fail"))
        result = OnlineResult<bool>{refusal(), false};
    co_return result;
}

QCoro::Task<OnlineResult<std::pair<bool, QString>>> OnlineOrderRepository::refundOrder(QString orderId, QString reason)
{
    auto sending = m_client->get(OnlineOrderEndpoints::refundOrder(orderId, reason));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<std::pair<bool, QString>> result;
    result.failure = reply.failure;
    if (reply.ok() && !reply.value.is_object())
        result.failure = refusal();
    if (!result.ok()) {
        qDebug().noquote() << "refundOrder failed: " + result.failure->toString();
        co_return result;
    }
    qDebug().noquote() << "refundOrder: " + jsonutil::dump(reply.value).left(2000);
    const Json &body = reply.value;
    const auto code = body.find("response_code");
    const bool accepted = (code != body.end() && textform::textOr(*code) == QLatin1String("1"))
                          || ApiClient::messageText(body) == QLatin1String("Success");
    QString text;
    const auto data = body.find("data");
    if (data != body.end() && !data->is_null())
        text = textform::textOr(*data);
    if (text.isEmpty())
        text = ApiClient::messageText(body).value_or(QString());
    result.value = {accepted, text};
    co_return result;
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::markOrderAsPaid(QString orderId)
{
    auto sending = m_client->get(OnlineOrderEndpoints::markOrderStatusAsPaid(orderId, storedShopId()));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<bool> result{reply.failure, reply.ok()};
    if (reply.ok() && !successIsTrue(reply.value))
        result = OnlineResult<bool>{refusal(ApiClient::messageText(reply.value)), false};
    co_return result;
}

QCoro::Task<OnlineResult<std::optional<QString>>> OnlineOrderRepository::syncUnpaidOrders(QString orderId)
{
    auto sending = m_client->get(OnlineOrderEndpoints::updateRazorpayOrderPaidStatus(orderId));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<std::optional<QString>> result{reply.failure, std::nullopt};
    if (reply.ok() && successIsTrue(reply.value))
        result.value = ApiClient::messageText(reply.value);
    else if (reply.ok())
        result.failure = refusal(ApiClient::messageText(reply.value));
    co_return result;
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::cancelPorterOrder(QString porterOrderId)
{
    const QString shopId = storedShopId();
    auto cancelling = m_client->post(OnlineOrderEndpoints::cancelPorterOrder(porterOrderId, shopId));
    const OnlineResult<Json> reply = co_await std::move(cancelling);
    if (!reply.ok())
        co_return OnlineResult<bool>{reply.failure, false};
    // The booking's new state follows; the cancellation stands either way.
    auto tracking = m_client->get(OnlineOrderEndpoints::trackPorterOrder(porterOrderId, shopId));
    co_await std::move(tracking);
    co_return OnlineResult<bool>{std::nullopt, true};
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::cancelLalamoveOrder(QString lalamoveOrderId)
{
    auto sending = m_client->deleteRequest(OnlineOrderEndpoints::cancelLalamoveOrder(lalamoveOrderId, storedShopId()));
    const OnlineResult<Json> reply = co_await std::move(sending);
    co_return OnlineResult<bool>{reply.failure, reply.ok()};
}
