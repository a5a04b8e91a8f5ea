/*
 * Sends the two requests of the administrator's password reset and reduces each reply to a bool.
 * Both public calls only build a path and a query, then hand the request to answeredWith200, which
 * sets the success rule and the time limit, awaits the client and logs a failure.
 */
#include "authentication/data/admin_forgot_password_repository.h"

#include "core/network/api_client.h"

#include <QDebug>

AdminForgotPasswordRepository::AdminForgotPasswordRepository(ApiClient &client, QString adminBase, QString userBase)
    : m_client(client), m_adminBase(std::move(adminBase)), m_userBase(std::move(userBase))
{
}

QCoro::Task<bool> AdminForgotPasswordRepository::sendResetOtp(QString email, QString name, QString otp)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Admin, m_adminBase + QStringLiteral("/sendOTP_Email"));
    request.query.addQueryItem(QStringLiteral("email"), queryLiteral(email));
    request.query.addQueryItem(QStringLiteral("otp"), otp);
    request.query.addQueryItem(QStringLiteral("name"), queryLiteral(name));
    return answeredWith200(std::move(request), "Error sending admin reset OTP: ");
}

QCoro::Task<bool> AdminForgotPasswordRepository::updateAdminPassword(QString password, QString id)
{
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, m_userBase + QStringLiteral("/UpdatePOSUserPassword"));
    request.query.addQueryItem(QStringLiteral("id"), queryLiteral(id));
    request.query.addQueryItem(QStringLiteral("password"), queryLiteral(password));
    return answeredWith200(std::move(request), "Error updating admin password: ");
}

// The request is taken by value so that it lives in the coroutine across the wait. `failurePrefix`
// is a bare pointer read after the wait, so it must outlive the call, as the string literals
// passed here do.
QCoro::Task<bool> AdminForgotPasswordRepository::answeredWith200(ApiRequest request, const char *failurePrefix)
{
    // Only the outcome is used, so the reply's body need not be JSON.
    request.successRule = SuccessRule::AnyBody;
    request.timeout = m_timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!result.ok())
        qDebug().noquote() << QLatin1String(failurePrefix) + apiFailureKind(result.error());
    co_return result.ok();
}
