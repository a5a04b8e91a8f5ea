/*
 * Turns each courier operation into one request to the web endpoint and hands back the client's
 * task unread. Reading a shop's details is a GET with the shop id in the query, saving is a POST
 * with a JSON body, and the market list is a GET without a shop. All of them share the same
 * success rule and time-out, and nothing is kept between calls.
 */
#include "settings/courier/courier_repository.h"

#include "core/network/api_client.h"

#include <chrono>

namespace settings {

namespace {

using namespace std::chrono_literals;

// The courier routes set no time-out of their own; a reply that never
// comes is given up after this, so that the screen is not left waiting.
constexpr std::chrono::milliseconds kPatience = 120s;

ApiRequest detailsRequest(const char *path, const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Web, QString::fromLatin1(path));
    request.query.addQueryItem(QStringLiteral("ShopId"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = kPatience;
    return request;
}

ApiRequest saveRequest(const char *path, nlohmann::ordered_json body)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Web, QString::fromLatin1(path), std::move(body));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = kPatience;
    return request;
}

}   // namespace

// Not a coroutine itself: the id is put into the request before the task is returned, so the
// caller's string need not outlive the call. The route must stay spelled as it is, since the
// server matches it as text.
QCoro::Task<ApiResult> CourierRepository::getPorterDetails(const QString &shopId)
{
    return m_client.send(detailsRequest("/api/Delivery/GetPorterdetaildsWD", shopId));
}

QCoro::Task<ApiResult> CourierRepository::getLalamoveDetails(const QString &shopId)
{
    return m_client.send(detailsRequest("/api/Delivery/GetlalamoveWD", shopId));
}

QCoro::Task<ApiResult> CourierRepository::savePorter(nlohmann::ordered_json body)
{
    return m_client.send(saveRequest("/api/Delivery/SavePorterData", std::move(body)));
}

QCoro::Task<ApiResult> CourierRepository::saveLalamove(nlohmann::ordered_json body)
{
    return m_client.send(saveRequest("/api/Delivery/SaveLalaMoveData", std::move(body)));
}

QCoro::Task<ApiResult> CourierRepository::getMarkets()
{
    // Built by hand because detailsRequest would add a ShopId.
    ApiRequest request = ApiRequest::get(ApiEndpoint::Web, QStringLiteral("/api/Delivery/GetLalaMoveMarket"));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = kPatience;
    return m_client.send(std::move(request));
}

}   // namespace settings
