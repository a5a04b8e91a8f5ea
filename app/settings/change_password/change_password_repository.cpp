/*
 * Builds the two GET requests for the shop's POS users and hands back the client's result without
 * judging it; the caller does that. Neither method is a coroutine itself: the request is complete
 * before send is called, and the returned task is the client's own.
 */
#include "settings/change_password/change_password_repository.h"

#include "core/network/api_client.h"

namespace settings {

namespace {

const QString kBase = QStringLiteral("/api/UserMaster");

}   // namespace

QCoro::Task<ApiResult> ChangePasswordRepository::fetchUsers(QString shopId)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QStringLiteral("/GetAllPOSUserforShop"));
    request.query.addQueryItem(QStringLiteral("shop_id"), queryLiteral(shopId));
    // The caller goes on to read "data" from this body, so it has to be JSON.
    request.successRule = SuccessRule::AnyJson;
    return m_client.send(std::move(request));
}

QCoro::Task<ApiResult> ChangePasswordRepository::updatePassword(QString userId, QString password)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, kBase + QStringLiteral("/UpdatePOSUserPassword"));
    request.query.addQueryItem(QStringLiteral("id"), queryLiteral(userId));
    request.query.addQueryItem(QStringLiteral("password"), queryLiteral(password));
    // The reply's body is not read; a refusal in so many words still counts.
    request.successRule = SuccessRule::AnyBody;
    return m_client.send(std::move(request));
}

}   // namespace settings
