#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class ApiClient;

namespace deleteaccount {

// The admin endpoint's code e-mail, which mails an account deletion's
// confirmation code to the restaurant.
class DeleteAccountRepository {
public:
    enum class Sent { Sent, Refused, Unreachable };

    explicit DeleteAccountRepository(ApiClient &client) : m_client(client) {}

    // GET .../sendOTP_Email with `email`, `otp` and `name` in the query, as
    // the back end takes them; the address is never logged, for the code is
    // in it. Sent on status 200; a time-out is Unreachable.
    QCoro::Task<Sent> sendEmailOtp(QString email, QString otp, QString name);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_timeout{15000};
};

}   // namespace deleteaccount
