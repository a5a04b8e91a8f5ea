#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The meal-slot routes of the API endpoint's user master. Each call gives
// the client's result as it came; the state holder reads it.
class MealSlotRepository {
public:
    explicit MealSlotRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getSlots(const QString &shopId);
    // The body as built: every value a text, in the wire's order.
    QCoro::Task<ApiResult> addSlot(nlohmann::ordered_json body);
    QCoro::Task<ApiResult> updateSlot(nlohmann::ordered_json body);
    QCoro::Task<ApiResult> deleteSlot(const QString &shopId, const QString &id);

private:
    ApiClient &m_client;
};

}   // namespace settings
