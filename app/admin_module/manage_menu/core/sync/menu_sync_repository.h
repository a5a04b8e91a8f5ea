#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;

namespace menusync {

// Sends the menu-change notice to the kitchen-display service. Keeps no state.
class MenuSyncRepository {
public:
    explicit MenuSyncRepository(ApiClient &client) : m_client(client) {}
    virtual ~MenuSyncRepository() = default;

    // POST {"shopId": "<shop id>"} to the kitchen-display endpoint. The reply
    // body on status 200, "" on any other status; throws OperationFailure
    // when the server cannot be reached.
    virtual QCoro::Task<QString> socketAPIUpdateMenu();

private:
    ApiClient &m_client;
};

}   // namespace menusync
