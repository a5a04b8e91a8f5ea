#pragma once

#include "settings/user_permission/user_permission_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class ApiClient;

namespace settings {

// Reads and writes the permission table of one staff user. Keeps no state.
//
// Every failure is thrown as OperationFailure: a lost connection and the
// time-out carry the client's ApiError (so callers can tell them apart);
// a refused or unusable reply carries only its message ("Request failed
// (500)", the server's `message`, "Unable to load permissions", ...).
class UserPermissionRepository {
public:
    explicit UserPermissionRepository(ApiClient &client) : m_client(client) {}
    virtual ~UserPermissionRepository() = default;

    // GET <main>/api/UserPermission/GetPermissions?shop_id=&user_id=
    virtual QCoro::Task<UserPermissionModel> getPermissions(int userId);
    // POST <main>/api/UserPermission/SavePermissions; the reply's message.
    virtual QCoro::Task<QString> savePermissions(SaveUserPermissionRequest request);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{30000};
};

}   // namespace settings
