#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <chrono>

class ApiClient;
class ApiResult;

namespace customization {

// The notification-device routes of the user-master service on the API
// endpoint, and the kitchen display's online-status call. Each call gives
// the client's result as it came; the state holder reads it.
class PosNotificationRepository {
public:
    explicit PosNotificationRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getPosNotificationFlag(const QString &shopId, const QString &deviceId,
                                                  std::chrono::milliseconds timeout);
    QCoro::Task<ApiResult> addPosNotificationSetting(const nlohmann::ordered_json &body);
    QCoro::Task<ApiResult> updatePosNotificationStatus(const QString &shopId, const QString &deviceId, int status);
    QCoro::Task<ApiResult> getPosNotificationSetting(const QString &shopId, std::chrono::milliseconds timeout);
    QCoro::Task<ApiResult> updatePosNotificationSetting(const QString &shopId, const QString &deviceId,
                                                        const QString &flag);
    QCoro::Task<ApiResult> deletePosNotificationSetting(const QString &shopId, const QString &deviceId,
                                                        const QString &userId, std::chrono::milliseconds timeout);
    QCoro::Task<ApiResult> getOnlineStatus(const QString &shopId);

private:
    ApiClient &m_client;
};

}   // namespace customization
