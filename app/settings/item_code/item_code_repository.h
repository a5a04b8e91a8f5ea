#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The admin routes of the item codes and the shop's code type. Each call
// gives the client's result as it came; the state holder reads it.
class ItemCodeRepository {
public:
    explicit ItemCodeRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getCodeType(const QString &shopId);
    QCoro::Task<ApiResult> getItemNames(const QString &shopId);
    QCoro::Task<ApiResult> updateItemCode(const QString &shopId, const QString &itemId, const QString &code);
    QCoro::Task<ApiResult> setCodeType(const QString &shopId, bool alphaNumeric);

private:
    ApiClient &m_client;
};

}   // namespace settings
