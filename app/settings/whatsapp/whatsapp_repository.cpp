/*
 * Builds the requests of the WhatsApp settings and hands them to the API client, returning the
 * client's task as it is. Any JSON is accepted as a reply, so a refusal written in the body is
 * found only through succeeded(), which callers must ask. The request methods are plain functions,
 * not coroutines: their reference arguments are read while the request is built, before they
 * return, so callers may pass temporaries.
 */
#include "settings/whatsapp/whatsapp_repository.h"

#include "core/network/api_client.h"
#include "settings/whatsapp/notification_item.h"

#include <chrono>

namespace settings {

namespace {

using namespace std::chrono_literals;

ApiRequest read(const QString &path, const QString &shopId, std::chrono::milliseconds timeout)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, path);
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = timeout;
    return request;
}

// The calls without a time-out of their own wait as long as the client's
// longest.
constexpr std::chrono::milliseconds kNoTimeout = 120s;

}   // namespace

// The match is exact and case-sensitive, so "SUCCESS" counts as failure here. answered() is tested
// first because a body is read only from a reply.
bool WhatsappRepository::succeeded(const ApiResult &result)
{
    return result.answered() && ApiClient::messageText(result.answerBody()) == QStringLiteral("Success");
}

QCoro::Task<ApiResult> WhatsappRepository::getApiKey(const QString &shopId)
{
    return m_client.send(read(QStringLiteral("/api/WhatsappMaster/GetWhatsappApiKey"), shopId, 15s));
}

QCoro::Task<ApiResult> WhatsappRepository::addApiKey(const QString &shopId, const QString &token)
{
    // Storing is a GET too, with the token added to the query that read() began. It may take 120
    // seconds, where the reads of token and count give up after 15.
    ApiRequest request = read(QStringLiteral("/api/WhatsappMaster/AddWhatsappApiKey"), shopId, kNoTimeout);
    request.query.addQueryItem(QStringLiteral("api_key"), queryLiteral(token));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> WhatsappRepository::getAllNotificationSetting(const QString &shopId)
{
    return m_client.send(read(QStringLiteral("/api/UserMaster/GetWhatsappNotificationCampaign"), shopId, kNoTimeout));
}

QCoro::Task<ApiResult> WhatsappRepository::getNotificationCount(const QString &shopId)
{
    return m_client.send(read(QStringLiteral("/api/UserMaster/GetShopWhatsAppNotificationCount"), shopId, 15s));
}

QCoro::Task<ApiResult> WhatsappRepository::addWhatsappNotificationSetting(const NotificationItem &item)
{
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main, QStringLiteral("/api/UserMaster/AddWhatsappNotificationCampaign"), item.toJson());
    request.successRule = SuccessRule::AnyJson;
    request.timeout = 15s;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> WhatsappRepository::updateWhatsappNotificationStatus(const QString &shopId,
                                                                            const NotificationItem &item)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/UpdateWhatsappNotificationCampaignStatus"));
    // saveSettings() sends only items with an id here, so 0 is a mere fallback. The status sent is
    // the item's present switch, so it must be flipped before the call.
    request.query.addQueryItem(QStringLiteral("id"), QString::number(item.id.value_or(0)));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.query.addQueryItem(QStringLiteral("status"), item.isEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = 15s;
    return m_client.send(std::move(request));
}

}   // namespace settings
