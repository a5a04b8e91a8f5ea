#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The back end's record of the shop's manual delivery charges: the amounts
// as the text of a JSON array and the switch. Each call gives the client's
// result as it came; the state holder reads it.
class ManualDeliveryChargeRepository {
public:
    explicit ManualDeliveryChargeRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> fetch(QString shopId);
    QCoro::Task<ApiResult> save(QString shopId, QString amountsText, bool enabled);

private:
    ApiClient &m_client;
};

}   // namespace settings
