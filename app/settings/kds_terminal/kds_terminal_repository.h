#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The kitchen-display terminal routes of the API endpoint. Each call gives
// the client's result as it came; the state holder reads it. The writes
// carry their data in the query and an empty JSON object as the body.
class KdsTerminalRepository {
public:
    explicit KdsTerminalRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getTerminals(const QString &shopId);
    QCoro::Task<ApiResult> getCategories(const QString &shopId);
    QCoro::Task<ApiResult> insertTerminal(const QString &shopId, const QString &name, const QString &categoryIds);
    QCoro::Task<ApiResult> updateTerminal(const QString &shopId, int terminalId, const QString &name,
                                          const QString &categoryIds);
    QCoro::Task<ApiResult> deleteTerminal(const QString &shopId, int terminalId);

private:
    ApiClient &m_client;
};

}   // namespace settings
