/*
 * Builds the admin requests for item codes and the shop's code type and hands them to the shared
 * client. All four routes, the two that change something included, are GET requests with their
 * arguments in the query string. The client's result goes back unread, so the caller has to judge
 * it.
 */
#include "settings/item_code/item_code_repository.h"

#include "core/network/api_client.h"

namespace settings {

namespace {

// Common base of the routes: shop_id goes in first and successRule is set to AnyJson, so a route
// needing another rule must overwrite it on the returned request.
ApiRequest adminGet(const char *path, const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QString::fromLatin1(path));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    return request;
}

}   // namespace

QCoro::Task<ApiResult> ItemCodeRepository::getCodeType(const QString &shopId)
{
    return m_client.send(adminGet("/api/TablorixWD/GetItemCodeTypeSetting", shopId));
}

QCoro::Task<ApiResult> ItemCodeRepository::getItemNames(const QString &shopId)
{
    return m_client.send(adminGet("/api/TablorixRMS/GetItemName", shopId));
}

QCoro::Task<ApiResult> ItemCodeRepository::updateItemCode(const QString &shopId, const QString &itemId,
                                                          const QString &code)
{
    ApiRequest request = adminGet("/api/TablorixRMS/UpdateItemCode", shopId);
    request.query.addQueryItem(QStringLiteral("item_id"), queryLiteral(itemId));
    request.query.addQueryItem(QStringLiteral("quantity"), queryLiteral(code));
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> ItemCodeRepository::setCodeType(const QString &shopId, bool alphaNumeric)
{
    ApiRequest request = adminGet("/api/TablorixRMS/ItemCodeTypeSetting", shopId);
    // The flag travels as text: true gives item_code=1, false gives item_code=0.
    request.query.addQueryItem(QStringLiteral("item_code"), alphaNumeric ? QStringLiteral("1") : QStringLiteral("0"));
    return m_client.send(std::move(request));
}

}   // namespace settings
