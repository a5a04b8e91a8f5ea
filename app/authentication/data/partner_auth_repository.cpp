/*
 * Sends a partner's login and password reset to the main API and turns the replies into result
 * structs. Both calls build a JSON body, send it through the shared client and pass the outcome to
 * objectOn200, which hands back the reply's JSON or throws. The result struct's fromJson then
 * judges that JSON. An exception thrown on the way reaches the caller when it awaits the returned
 * task.
 */
#include "authentication/data/partner_auth_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "shared/operation/run_operation.h"

#include <nlohmann/json.hpp>

namespace partnerjson {

nlohmann::ordered_json objectOn200(const ApiResult &result, const char *call)
{
    // A refusal is an answer: the caller reads its flag and message.
    if (const ApiError *refused = result.refusal())
        return refused->body;
    if (!result.ok()) {
        // A server error becomes a short text of label and status, such as "ResetPassword failed:
        // 503"; the other kinds keep the client's own error.
        const ApiError &error = result.error();
        if (error.kind == ApiErrorKind::ServerError)
            throw OperationFailure(QStringLiteral("%1 failed: %2").arg(QLatin1String(call)).arg(error.status));
        throw OperationFailure(error);
    }
    if (!result.value().body.is_object())
        throw OperationFailure(QStringLiteral("%1: the reply is not a JSON object").arg(QLatin1String(call)));
    return result.value().body;
}

}   // namespace partnerjson

PartnerAuthRepository::PartnerAuthRepository(ApiClient &client) : m_client(client) {}

QCoro::Task<PartnerLoginResult> PartnerAuthRepository::login(QString email, QString password)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["user_email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["device_type"] = 0;
    body["device_id"] = AppPref::getDeviceId().toStdString();
    ApiRequest request = ApiRequest::post(
        ApiEndpoint::Main, QStringLiteral("/api/UserMaster/PerformUserLoginWithEmailFromPOS"), std::move(body));
    // Whether the login worked is decided later, from "responseCode" and "data" in
    // PartnerLoginResult::fromJson.
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return PartnerLoginResult::fromJson(partnerjson::objectOn200(result, "PerformUserLoginWithEmail"));
}

// All three parameters are QStrings, so swapped arguments still compile: the confirmation comes
// first, then the email. The two passwords are not compared here.
QCoro::Task<PartnerResetPasswordResult> PartnerAuthRepository::resetPassword(QString confirmPassword, QString email,
                                                                             QString newPassword)
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["email"] = email.toStdString();
    body["newPassword"] = newPassword.toStdString();
    body["confirmPassword"] = confirmPassword.toStdString();
    ApiRequest request =
        ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/UserMaster/ResetPassword"), std::move(body));
    request.successRule = SuccessRule::AnyJson;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    co_return PartnerResetPasswordResult::fromJson(partnerjson::objectOn200(result, "ResetPassword"));
}
