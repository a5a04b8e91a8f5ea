/*
 * Sends one confirmation code by a GET request and reduces the outcome to three values, so that a
 * caller can tell a server it could not reach from one that refused.
 */
#include "delete_account/delete_account_repository.h"

#include "core/network/api_client.h"

#include <QDebug>

namespace deleteaccount {

QCoro::Task<DeleteAccountRepository::Sent> DeleteAccountRepository::sendEmailOtp(QString email, QString otp,
                                                                                 QString name)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, QStringLiteral("/api/TablorixWD/sendOTP_Email"));
    request.query.addQueryItem(QStringLiteral("email"), queryLiteral(email));
    request.query.addQueryItem(QStringLiteral("otp"), otp);
    // Free text needs queryLiteral, as for the e-mail; the code goes in as it is, being digits
    // only.
    request.query.addQueryItem(QStringLiteral("name"), queryLiteral(name));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = m_timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (result.ok())
        co_return Sent::Sent;
    // The failure's kind and status only: its address carries the code.
    qDebug().noquote() << "Error sending the account-deletion code: " + apiFailureKind(result.error());
    const ApiErrorKind kind = result.error().kind;
    // A lost connection or a time-out gives Unreachable; any other kind, such as ServerError,
    // gives Refused.
    co_return kind == ApiErrorKind::NoConnection || kind == ApiErrorKind::Timeout ? Sent::Unreachable : Sent::Refused;
}

}   // namespace deleteaccount
