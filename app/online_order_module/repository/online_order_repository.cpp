#include "online_order_module/repository/online_order_repository.h"

#include "core/utils/text_form.h"

#include "core/prefs/app_pref.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using Json = nlohmann::ordered_json;
using onlineorder::OnlineOrderTab;
using onlineorder::OrderCountModel;
using onlineorder::OrderDetailsModel;

namespace {

QString storedShopId()
{
    return AppPref::getShopId().value_or(QString());
}

QString dateText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

ApiRequest request(ApiEndpoint endpoint, const QString &path, const QList<std::pair<QString, QString>> &items)
{
    ApiRequest built = ApiRequest::get(endpoint, path);
    for (const auto &[name, value] : items)
        built.query.addQueryItem(name, value);
    return built;
}

QString textOf(const Json &value)
{
    return textform::textOf(value).value_or(QString());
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
    const QString startText = QString::number(start);
    const QString limitText = QString::number(limit);
    switch (tab) {
    case OnlineOrderTab::newOrders:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/GetDashboardNewOrdersWD_optimized"),
                       {{QStringLiteral("shopId"), shopId},
                        {QStringLiteral("start"), startText},
                        {QStringLiteral("limit"), limitText}});
    case OnlineOrderTab::inProgress:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/PendingOrdersWDDriver_optimized"),
                       {{QStringLiteral("shopId"), shopId},
                        {QStringLiteral("start"), startText},
                        {QStringLiteral("limit"), limitText}});
    case OnlineOrderTab::completed:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/DeliveredOrdersForPosOnlineOrderWD_optimized"),
                       {{QStringLiteral("shopId"), shopId},
                        {QStringLiteral("order_date"), dateText(today)},
                        {QStringLiteral("start"), startText},
                        {QStringLiteral("limit"), limitText}});
    case OnlineOrderTab::missedOrders:
        return request(ApiEndpoint::Main, QStringLiteral("/api/Order/MissedOrdersForPosOnlineOrderWD_optimized"),
                       {{QStringLiteral("ShopId"), shopId},
                        {QStringLiteral("order_date"), dateText(today)},
                        {QStringLiteral("start"), startText},
                        {QStringLiteral("limit"), limitText}});
    case OnlineOrderTab::reservation:
        break;
    }
    throw std::invalid_argument("Reservation tab has no order-list endpoint");
}

ApiRequest OnlineOrderEndpoints::acceptOrderWithDelivery(const QString &shopId, const QString &orderId,
                                                         const QString &readyTime, const QString &orderType)
{
    return request(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/ApproveAndConvertOrderToPOSWithDeliveryCallapi"),
                   {{QStringLiteral("shop_id"), shopId},
                    {QStringLiteral("order_id"), orderId},
                    {QStringLiteral("ready_time"), readyTime},
                    {QStringLiteral("order_type"), orderType}});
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
    ApiRequest built = OnlineOrderEndpoints::ordersCount(QDate::currentDate(), storedShopId());
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<OrderCountModel> result;
    result.failure = reply.failure;
    if (reply.ok() && reply.value.is_object()) {
        const auto data = reply.value.find("data");
        if (data != reply.value.end() && data->is_string())
            result.value = OrderCountModel::fromString(QString::fromStdString(data->get<std::string>()));
        else if (data != reply.value.end() && !data->is_null())
            result.failure = ApiFailure{ApiFailure::Kind::Server, QStringLiteral("order count data is not text"), {}};
    }
    co_return result;
}

std::optional<QList<OrderDetailsModel>> OnlineOrderRepository::parseOrderList(const Json &reply)
{
    QList<OrderDetailsModel> orders;
    if (!reply.is_object())
        return orders;
    QString code;
    for (const char *key : {"response_code", "responseCode", "responsecode"}) {
        const auto found = reply.find(key);
        if (found != reply.end()) {
            code = textOf(*found);
            break;
        }
    }
    const auto success = reply.find("success");
    const bool succeeded =
        code == QLatin1String("1") || (success != reply.end() && success->is_boolean() && success->get<bool>());
    Json rows = Json::array();
    const auto data = reply.find("data");
    if (data != reply.end() && data->is_string() && !data->get<std::string>().empty()) {
        rows = jsonutil::parseOrDiscarded(data->get<std::string>());
        if (!rows.is_array())
            return std::nullopt;
    } else if (data != reply.end() && data->is_array()) {
        rows = *data;
    }
    if (!succeeded)
        return orders;
    for (const Json &row : rows) {
        if (!row.is_object())
            return std::nullopt;
        orders.append(OrderDetailsModel::fromJson(row));
    }
    return orders;
}

QCoro::Task<OnlineResult<QList<OrderDetailsModel>>> OnlineOrderRepository::fetchOrders(int limit, int start,
                                                                                       OnlineOrderTab tab)
{
    OnlineResult<QList<OrderDetailsModel>> result;
    if (tab == OnlineOrderTab::reservation) {
        result.failure =
            ApiFailure{ApiFailure::Kind::Server, QStringLiteral("Reservation tab has no order-list endpoint"), {}};
        co_return result;
    }
    ApiRequest built = OnlineOrderEndpoints::ordersForTab(tab, limit, storedShopId(), start, QDate::currentDate());
    auto sending = m_client->get(std::move(built));
    OnlineResult<Json> reply = co_await std::move(sending);
    result.failure = reply.failure;
    if (!reply.ok())
        co_return result;
    // A list can carry a pushed order of any size, its rows often as one JSON
    // text: read off the GUI thread, which must go on answering the push
    // channel's pings.
    auto reading = QtConcurrent::run([rows = std::move(reply.value)] { return parseOrderList(rows); });
    std::optional<QList<OrderDetailsModel>> orders = co_await std::move(reading);
    if (!orders)
        result.failure = ApiFailure{ApiFailure::Kind::Server, QStringLiteral("unreadable order list"), {}};
    else
        result.value = std::move(*orders);
    co_return result;
}

QCoro::Task<OnlineResult<bool>> OnlineOrderRepository::acceptOrder(QString orderId, QString orderType,
                                                                   QString readyTime)
{
    ApiRequest built = OnlineOrderEndpoints::acceptOrderWithDelivery(storedShopId(), orderId, readyTime, orderType);
    auto sending = m_client->get(std::move(built));
    const OnlineResult<Json> reply = co_await std::move(sending);
    OnlineResult<bool> result;
    result.failure = reply.failure;
    result.value = reply.ok();
    co_return result;
}
