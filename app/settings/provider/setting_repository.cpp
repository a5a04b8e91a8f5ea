/*
 * Builds the HTTP requests for a shop's settings and returns the client's task for each. The
 * reads, and the mode, date-format and decimal changes, start from one GET helper that adds the
 * shop id; the charge writes share a body builder and a reply rule. No method here is a coroutine,
 * so the request, stored shop id included, is complete before the caller awaits anything. The
 * client is held by reference and must outlive the repository.
 */
#include "settings/provider/setting_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"

#include <nlohmann/json.hpp>

namespace settings {

namespace {

using json = nlohmann::ordered_json;

// With no shop id stored, the query still carries the item, as the text "null" (shop_id=null),
// rather than leaving it out.
QString storedShopIdOrNull()
{
    return AppPref::getShopId().value_or(QString::fromLatin1("null"));
}

// A GET of the shop's settings, the shop id its first query item, that
// takes any JSON reply.
ApiRequest shopGet(ApiEndpoint endpoint, const char *path)
{
    ApiRequest request = ApiRequest::get(endpoint, QString::fromLatin1(path));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopIdOrNull());
    // This is a default: a caller that needs another rule has to assign it after shopGet returns,
    // as updatePosMode does.
    request.successRule = SuccessRule::AnyJson;
    return request;
}

// Builds the fields that adding and updating a charge have in common. Without a stored shop id,
// shop_id is an empty string here, not the "null" text of the queries.
json chargeBody(const QString &name, int orderMethodId, const QString &percentage)
{
    // A braced list whose entries are all pairs starting with a string becomes a JSON object, not
    // an array. The percentage stays text, so 12.5 is sent as "12.5", while order_method_id is a
    // number.
    return json{{"name", name.toStdString()},
                {"order_method_id", orderMethodId},
                {"shop_id", AppPref::getShopId().value_or(QString()).toStdString()},
                {"charge_type", 1},
                {"percentage", percentage.toStdString()}};
}

// A change of a service charge: a reply that is not JSON is no answer.
ApiRequest chargeChange(ApiRequest request)
{
    request.successRule = SuccessRule::AnyJson;
    return request;
}

}   // namespace

QCoro::Task<ApiResult> SettingRepository::getPaymentMethods()
{
    return m_client.send(shopGet(ApiEndpoint::Main, "/api/PaymentConfiguration/GetPosPaymentMethodConfiguration"));
}

// The body goes out as given: no shop id is added here, so the caller has to supply every field.
QCoro::Task<ApiResult> SettingRepository::sendPaymentMethod(QString path, json body)
{
    ApiRequest request = ApiRequest::post(ApiEndpoint::Main, path, std::move(body));
    // A reply that is not JSON at all is no answer of the server's, and one
    // that says "success" false is a refusal whatever its status.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> SettingRepository::getAddressConfiguration()
{
    return m_client.send(shopGet(ApiEndpoint::Web, "/api/TablorixWD/GetAddressConfigurationForShop"));
}

QCoro::Task<ApiResult> SettingRepository::updateAddressConfiguration(json body)
{
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Web, QString::fromLatin1("/api/TablorixWD/UpdateAddressConfigurationForShop"), std::move(body));
    // Only the status counts, but a reply that is not JSON at all is no
    // answer of the server's: the download after it is not run.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> SettingRepository::getPosMode()
{
    return m_client.send(shopGet(ApiEndpoint::Main, "/api/FoodUserMaster/GetShopModSetting"));
}

QCoro::Task<ApiResult> SettingRepository::updatePosMode(int mode)
{
    ApiRequest request = shopGet(ApiEndpoint::Main, "/api/FoodUserMaster/UpdateShopModSetting");
    request.query.addQueryItem(QString::fromLatin1("mod"), QString::number(mode));
    // Only the status counts.
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> SettingRepository::getDateFormat()
{
    return m_client.send(shopGet(ApiEndpoint::Main, "/api/ShopSettings/GetDateFormat"));
}

QCoro::Task<ApiResult> SettingRepository::updateDateFormat(QString pattern)
{
    ApiRequest request = shopGet(ApiEndpoint::Main, "/api/ShopSettings/UpdateDateFormat");
    // The pattern is free text with characters such as the slashes of DD/MM/YYYY, so it passes
    // through queryLiteral; the other query values added here are plain numbers.
    request.query.addQueryItem(QString::fromLatin1("dateformat"), queryLiteral(pattern));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> SettingRepository::updateDecimalPoint(int places)
{
    ApiRequest request = shopGet(ApiEndpoint::Main, "/api/DashboardMaster/UpdateDecimalPoint");
    request.query.addQueryItem(QString::fromLatin1("decimal_point"), QString::number(places));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> SettingRepository::getServiceCharges()
{
    return m_client.send(shopGet(ApiEndpoint::Admin, "/api/tablorixwd/getServiceCharge"));
}

QCoro::Task<ApiResult> SettingRepository::addServiceCharge(QString name, int orderMethodId, QString percentage)
{
    return m_client.send(
        chargeChange(ApiRequest::post(ApiEndpoint::Admin, QString::fromLatin1("/api/tablorixwd/addServiceCharge"),
                                      chargeBody(name, orderMethodId, percentage))));
}

QCoro::Task<ApiResult> SettingRepository::updateServiceCharge(int chargeId, QString name, int orderMethodId,
                                                              QString percentage)
{
    json body = chargeBody(name, orderMethodId, percentage);
    // Added after the shared fields; ordered_json keeps insertion order, so charge_id comes last
    // in the body.
    body["charge_id"] = chargeId;
    return m_client.send(chargeChange(ApiRequest::post(
        ApiEndpoint::Admin, QString::fromLatin1("/api/tablorixwd/updateServiceCharge"), std::move(body))));
}

QCoro::Task<ApiResult> SettingRepository::deleteServiceCharge(int chargeId)
{
    // Built without shopGet, which would put shop_id first: here id leads, so charge 7 gives id=7
    // followed by shop_id.
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Admin, QString::fromLatin1("/api/tablorixwd/deleteServiceCharge"));
    request.query.addQueryItem(QString::fromLatin1("id"), QString::number(chargeId));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), storedShopIdOrNull());
    return m_client.send(chargeChange(std::move(request)));
}

}   // namespace settings
