#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class ApiClient;
class ApiResult;

namespace settings {

// The courier routes of the public web endpoint: a shop's saved credentials
// per courier, saving them, and Lalamove's markets. Each call gives the
// client's result as it came; the state holder reads it.
class CourierRepository {
public:
    explicit CourierRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getPorterDetails(const QString &shopId);
    QCoro::Task<ApiResult> getLalamoveDetails(const QString &shopId);
    QCoro::Task<ApiResult> savePorter(nlohmann::ordered_json body);
    QCoro::Task<ApiResult> saveLalamove(nlohmann::ordered_json body);
    QCoro::Task<ApiResult> getMarkets();

private:
    ApiClient &m_client;
};

}   // namespace settings
