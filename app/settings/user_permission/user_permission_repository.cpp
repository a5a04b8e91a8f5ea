/*
 * Loads and saves a permission table through the API client. Both calls build a request, wait for
 * the client, turn the result into a JSON object with decode and then require a true "success"
 * flag. Failures leave the coroutines as exceptions, so a caller meets them where it awaits the
 * task.
 */
#include "settings/user_permission/user_permission_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "shared/operation/run_operation.h"

namespace settings {

namespace {

using Json = jsonutil::Json;

// The reply as an object: a non-200 status and a body that is not JSON
// fail; any other JSON value is wrapped under "data", so that it fails the
// success test of the caller.
Json decode(const ApiResult &result)
{
    // A refusal is decoded too: the caller shows its message.
    if (!result.answered()) {
        const ApiError &error = result.error();
        // Status 500 becomes the plain text "Request failed (500)"; other kinds keep the ApiError,
        // so the caller can still see what went wrong.
        if (error.kind == ApiErrorKind::ServerError)
            throw OperationFailure(QStringLiteral("Request failed (%1)").arg(error.status));
        throw OperationFailure(error);
    }
    QString parseError;
    const std::optional<Json> body = jsonutil::parse(result.answerRaw(), &parseError);
    if (!body)
        throw OperationFailure(parseError);
    if (body->is_object())
        return *body;
    return Json{{"data", *body}};
}

// Stricter than the flags inside the table: 1, "true" or a missing entry all count as failure.
bool isSuccess(const Json &reply)
{
    const auto found = reply.find("success");
    return found != reply.end() && found->is_boolean() && found->get<bool>();
}

QString shopIdText()
{
    // A missing shop id does not stop the request; it goes out with an empty text.
    return AppPref::getShopId().value_or(QString());
}

}   // namespace

QCoro::Task<UserPermissionModel> UserPermissionRepository::getPermissions(int userId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString::fromLatin1("/api/UserPermission/GetPermissions"));
    request.query.addQueryItem(QString::fromLatin1("shop_id"), shopIdText());
    request.query.addQueryItem(QString::fromLatin1("user_id"), QString::number(userId));
    request.timeout = m_timeout;
    request.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    const Json reply = decode(result);
    const auto data = reply.find("data");
    // The end test must come before data is dereferenced. A reply with "success" true but no
    // object under "data" fails too, since there is no table to read.
    if (!isSuccess(reply) || data == reply.end() || !data->is_object())
        throw OperationFailure(
            ApiClient::messageText(reply).value_or(QString::fromLatin1("Unable to load permissions")));
    co_return UserPermissionModel::fromJson(*data);
}

// The request is taken by value so that the coroutine owns it, whatever the caller does with its
// own while the task is suspended.
QCoro::Task<QString> UserPermissionRepository::savePermissions(SaveUserPermissionRequest request)
{
    ApiRequest post = ApiRequest::post(ApiEndpoint::Main, QString::fromLatin1("/api/UserPermission/SavePermissions"),
                                       request.toJson());
    post.timeout = m_timeout;
    post.successRule = SuccessRule::AnyBody;
    auto sending = m_client.send(std::move(post));
    const ApiResult result = co_await std::move(sending);
    const Json reply = decode(result);
    if (!isSuccess(reply))
        throw OperationFailure(
            ApiClient::messageText(reply).value_or(QString::fromLatin1("Unable to save permissions")));
    // Empty when the reply has no message; the provider then shows its own success text.
    co_return ApiClient::messageText(reply).value_or(QString());
}

}   // namespace settings
