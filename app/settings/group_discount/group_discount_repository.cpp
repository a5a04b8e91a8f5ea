/*
 * Turns the group discount calls into requests for the shared client: two reads that name the shop
 * in the query, and one post that carries a single category's items.
 */
#include "settings/group_discount/group_discount_repository.h"

#include "core/network/api_client.h"

namespace settings {

namespace {

const QString kDiscountRoutes = QStringLiteral("/api/UserMaster/");

}   // namespace

QCoro::Task<ApiResult> GroupDiscountRepository::getMenu(const QString &shopId)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/GetRestaurantMenuForPOSWithSoldOut2026"));
    request.query.addQueryItem(QStringLiteral("shop_id"), shopId);
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> GroupDiscountRepository::getDiscounts(const QString &shopId)
{
    ApiRequest request =
        ApiRequest::get(ApiEndpoint::Main, kDiscountRoutes + QStringLiteral("GetFoodItemDiscountByShopId"));
    request.query.addQueryItem(QStringLiteral("shop_id"), shopId);
    // The caller judges the "success" and "Status" flags in the body itself.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> GroupDiscountRepository::sendDiscount(bool adding, const QString &shopId,
                                                             const QString &categoryId, const QString &itemIds)
{
    // The texts are copied into the body before this function returns, and it is no coroutine, so
    // the references need not outlive the call. "item_ids" is one comma-joined text, empty for a
    // clear.
    const nlohmann::ordered_json body = {
        {"shop_id", shopId.toStdString()}, {"cate_id", categoryId.toStdString()}, {"item_ids", itemIds.toStdString()}};
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main,
        kDiscountRoutes + (adding ? QStringLiteral("AddFoodItemDiscount") : QStringLiteral("UpdateFoodItemDiscount")),
        body);
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

}   // namespace settings
