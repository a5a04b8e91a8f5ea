#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The shop's POS users and the change of one user's password or PIN.
class ChangePasswordRepository {
public:
    explicit ChangePasswordRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> fetchUsers(QString shopId);
    // The back end takes the new password in the query of a GET; the
    // client never writes a query into a log line or an error.
    QCoro::Task<ApiResult> updatePassword(QString userId, QString password);

private:
    ApiClient &m_client;
};

}   // namespace settings
