#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

class ApiClient;

namespace managetable {

// The table-management calls of the main API ("/api/TableMaster/") that the
// dining-area downloads need. Each returns the decoded reply object and
// throws OperationFailure on a transport failure, a status other than 2xx
// or a body that is no JSON object.
class ApiRepository {
public:
    explicit ApiRepository(ApiClient &client);

    // GET GetAllSeviceChildList?shopId=... (the server's spelling).
    QCoro::Task<nlohmann::ordered_json> getAllServiceWithChildList(QString shopId);
    // GET GetFloorForService?shop_id=...
    QCoro::Task<nlohmann::ordered_json> getFloorsForService(QString shopId);

private:
    ApiClient &m_client;
};

} // namespace managetable
