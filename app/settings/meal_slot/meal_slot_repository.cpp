/*
 * Turns the meal-slot operations into API requests and hands them to the shared ApiClient. Reading
 * and deleting put their values in the query string, while adding and updating send a JSON body
 * built by the caller. write() sets up what the three changing calls have in common.
 */
#include "settings/meal_slot/meal_slot_repository.h"

#include "core/network/api_client.h"

namespace settings {

namespace {

const QString kBase = QStringLiteral("/api/UserMaster");

// A 200 is the answer; a JSON reply that refuses in so many words is a
// refusal all the same.
ApiRequest write(QByteArray method, const char *path, std::optional<nlohmann::ordered_json> body)
{
    ApiRequest request;
    request.method = std::move(method);
    request.endpoint = ApiEndpoint::Main;
    request.path = kBase + QString::fromLatin1(path);
    request.body = std::move(body);
    request.successRule = SuccessRule::AnyBody;
    return request;
}

}   // namespace

// A plain function, not a coroutine, so shopId is used up before it returns. A coroutine would
// keep only the reference, and the provider passes a temporary that is gone by the time it awaits
// the task.
QCoro::Task<ApiResult> MealSlotRepository::getSlots(const QString &shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QStringLiteral("/GetMealSlotSettings"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> MealSlotRepository::addSlot(nlohmann::ordered_json body)
{
    return m_client.send(write("POST", "/AddMealSlotSettings", std::move(body)));
}

QCoro::Task<ApiResult> MealSlotRepository::updateSlot(nlohmann::ordered_json body)
{
    return m_client.send(write("POST", "/UpdateMealSlotSettings", std::move(body)));
}

QCoro::Task<ApiResult> MealSlotRepository::deleteSlot(const QString &shopId, const QString &id)
{
    // Sent without a body; the two query items name the slot.
    ApiRequest request = write("DELETE", "/DeleteMealSlotSettings", std::nullopt);
    request.query.addQueryItem(QStringLiteral("id"), queryLiteral(id));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    return m_client.send(std::move(request));
}

}   // namespace settings
