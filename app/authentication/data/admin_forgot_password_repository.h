#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class ApiClient;
struct ApiRequest;

// The administrator's password reset: the e-mailed one-time code and the
// new password. Both answer true exactly on status 200 and false on any
// failure, with a debug line naming only the kind of failure (never the
// address, the code or the password).
class AdminForgotPasswordRepository {
public:
    // `adminBase` lies on the admin endpoint, `userBase` on the main API.
    explicit AdminForgotPasswordRepository(ApiClient &client, QString adminBase = QStringLiteral("/api/TablorixWD"),
                                           QString userBase = QStringLiteral("/api/UserMaster"));

    // GET <admin base>/sendOTP_Email: the back end e-mails `otp` to `email`.
    QCoro::Task<bool> sendResetOtp(QString email, QString name, QString otp);
    // GET <user base>/UpdatePOSUserPassword.
    QCoro::Task<bool> updateAdminPassword(QString password, QString id);

    // 15 s unless a test shortens it.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    // True exactly on status 200; otherwise the kind of failure after `failurePrefix`.
    QCoro::Task<bool> answeredWith200(ApiRequest request, const char *failurePrefix);

    ApiClient &m_client;
    QString m_adminBase;
    QString m_userBase;
    std::chrono::milliseconds m_timeout{15000};
};
