#pragma once

#include "admin_module/online_order_payout/model/payout_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

class ApiClient;

namespace payout {

// Why a payout call gave no answer of the server.
enum class CallFailure { None, Timeout, NoConnection, Other };

// The payout routes of the admin endpoint. Neither a body nor a reply is
// ever written to a log: they carry account numbers and tax ids.
class OnlineOrderPayoutRepository {
public:
    struct Accounts {
        std::optional<QList<RazorpayBankDetailModel>> list;
        CallFailure failure = CallFailure::None;
    };
    struct Posted {
        bool success = false;
        QString message;
        CallFailure failure = CallFailure::None;
    };
    struct Connected {
        bool success = false;
        CallFailure failure = CallFailure::None;
    };

    explicit OnlineOrderPayoutRepository(ApiClient &client) : m_client(client) {}

    // GET /api/Stripe/GetRazorpayBankDetails (10 s): the list when the reply
    // has `status` true and a `result` list, else none.
    QCoro::Task<Accounts> getPayoutDetails();
    // POST /api/Stripe/OnboardRazorpay (25 s): the reply's `status` and its
    // message, four known server phrases put in the user's words.
    QCoro::Task<Posted> postPayoutData(PayoutOnboardingModel model);
    // GET /api/Stripe/ConnectRazorpay (15 s): makes the account the
    // connected one, in spite of the name the product gave it.
    QCoro::Task<Connected> razorpayDisable(QString id);

    // The user's words for a server's onboarding message.
    static QString shownMessage(const QString &serverMessage);

    void setTimeouts(std::chrono::milliseconds list, std::chrono::milliseconds post, std::chrono::milliseconds connect);

private:
    ApiClient &m_client;
    std::chrono::milliseconds m_listTimeout{10000};
    std::chrono::milliseconds m_postTimeout{25000};
    std::chrono::milliseconds m_connectTimeout{15000};
};

}   // namespace payout
