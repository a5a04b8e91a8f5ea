/*
 * Builds the requests for the notification-device routes and the online-status call, and hands
 * each to the client without looking at the reply. The user-master reads and changes share one
 * helper that sets the path, the shop and the JSON rule; each method then adds its own query items
 * and, where it takes one, a time-out. Adding a device and asking for the online status are posts
 * with a JSON body instead.
 */
#include "customization/notification/pos_notification_repository.h"

#include "core/network/api_client.h"

namespace customization {

namespace {

const QString kBase = QStringLiteral("/api/UserMaster");

// Starts a GET that has "shop_id" as its first query item and expects JSON in reply. The updates
// and the deletion use it too, so their arguments travel in the query, not in a body. The path
// needs its leading slash, as it is appended directly to kBase.
ApiRequest read(const char *path, const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QString::fromLatin1(path));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    return request;
}

}   // namespace

// These methods are not coroutines: the request is filled from the reference parameters before the
// task is returned, so callers may pass temporaries.
QCoro::Task<ApiResult> PosNotificationRepository::getPosNotificationFlag(const QString &shopId, const QString &deviceId,
                                                                         std::chrono::milliseconds timeout)
{
    ApiRequest request = read("/GetPosNotificationSettingByDeviceId", shopId);
    request.query.addQueryItem(QStringLiteral("device_id"), queryLiteral(deviceId));
    request.timeout = timeout;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> PosNotificationRepository::addPosNotificationSetting(const nlohmann::ordered_json &body)
{
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, kBase + QStringLiteral("/AddPosNotificationSetting"), body);
    // Only the status counts: the reply's body is not read.
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

// Takes no time-out, so the request keeps the one it was created with. For status 1 the query
// carries shop_id, device_id and status=1, in that order.
QCoro::Task<ApiResult> PosNotificationRepository::updatePosNotificationStatus(const QString &shopId,
                                                                              const QString &deviceId, int status)
{
    ApiRequest request = read("/UpdatePosNotificationStatus", shopId);
    request.query.addQueryItem(QStringLiteral("device_id"), queryLiteral(deviceId));
    request.query.addQueryItem(QStringLiteral("status"), QString::number(status));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> PosNotificationRepository::getPosNotificationSetting(const QString &shopId,
                                                                            std::chrono::milliseconds timeout)
{
    ApiRequest request = read("/GetPosNotificationSetting", shopId);
    // The back end lists every device of the shop under this fixed user.
    request.query.addQueryItem(QStringLiteral("user_id"), QStringLiteral("123"));
    request.timeout = timeout;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> PosNotificationRepository::updatePosNotificationSetting(const QString &shopId,
                                                                               const QString &deviceId,
                                                                               const QString &flag)
{
    // The flag is passed on as text, unchecked; the provider's callers choose its value.
    ApiRequest request = read("/UpdatePosNotificationSetting", shopId);
    request.query.addQueryItem(QStringLiteral("device_id"), queryLiteral(deviceId));
    request.query.addQueryItem(QStringLiteral("flag"), queryLiteral(flag));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> PosNotificationRepository::deletePosNotificationSetting(const QString &shopId,
                                                                               const QString &deviceId,
                                                                               const QString &userId,
                                                                               std::chrono::milliseconds timeout)
{
    ApiRequest request = read("/DeletePosNotificationSettingWithDeviceId", shopId);
    request.query.addQueryItem(QStringLiteral("user_id"), queryLiteral(userId));
    request.query.addQueryItem(QStringLiteral("device_id"), queryLiteral(deviceId));
    // Replaces the JSON rule set by read(), so a reply without a JSON body, such as an empty one,
    // is not turned down for its form.
    request.successRule = SuccessRule::AnyBody;
    request.timeout = timeout;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> PosNotificationRepository::getOnlineStatus(const QString &shopId)
{
    // Goes to the kitchen display endpoint, not the main one, so kBase does not apply. The key is
    // "shopId" here, not "shop_id", and the id is sent as a JSON string.
    ApiRequest request = ApiRequest::post(ApiEndpoint::KitchenDisplay, QStringLiteral("/api/v1/order/onlinestatus"),
                                          nlohmann::ordered_json{{"shopId", shopId.toStdString()}});
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

}   // namespace customization
