#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <utility>

class ApiClient;
class ApiResult;

namespace settings {

// The void reason routes: the reason types, the shop's reasons and the
// changes to them. Each call gives the client's result as it came; the state
// holder reads it.
class VoidReasonRepository {
public:
    explicit VoidReasonRepository(ApiClient &client) : m_client(client) {}

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    QCoro::Task<ApiResult> getMasterReasons();
    QCoro::Task<ApiResult> getShopReasons(const QString &shopId);
    QCoro::Task<ApiResult> insertReason(const QString &shopId, const QString &reason, int reasonId);
    QCoro::Task<ApiResult> updateReason(const QString &shopId, const QString &reason, int id, int reasonId);
    QCoro::Task<ApiResult> setReasonStatus(const QString &shopId, int id, int status);
    QCoro::Task<ApiResult> deleteReason(const QString &shopId, int id);

private:
    // A change goes as a GET with its query; any body answers it.
    QCoro::Task<ApiResult> change(const QString &path, const QList<std::pair<QString, QString>> &query);

    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{20000};
};

}   // namespace settings
