#pragma once

#include "authentication/data/partner_login_result.h"

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

// The partner account's two calls on the main API. Holds no state.
//
// Failures: another status than 200 throws OperationFailure "<call> failed:
// <status>"; a lost connection, a time-out or a body that is no JSON object
// throws OperationFailure with the client's error.
class PartnerAuthRepository {
public:
    explicit PartnerAuthRepository(ApiClient &client);

    // POST /api/UserMaster/PerformUserLoginWithEmailFromPOS.
    QCoro::Task<PartnerLoginResult> login(QString email, QString password);
    // POST /api/UserMaster/ResetPassword; the texts go as typed.
    QCoro::Task<PartnerResetPasswordResult> resetPassword(QString confirmPassword, QString email, QString newPassword);

private:
    ApiClient &m_client;
};

namespace partnerjson {

// The reply's JSON object on status 200; thrown as described above.
nlohmann::ordered_json objectOn200(const ApiResult &result, const char *call);

}   // namespace partnerjson
