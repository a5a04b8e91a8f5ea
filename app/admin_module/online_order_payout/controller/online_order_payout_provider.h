#pragma once

#include "admin_module/online_order_payout/model/payout_models.h"
#include "admin_module/online_order_payout/repository/online_order_payout_repository.h"
#include "admin_module/profile/model/profile_infomation_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace profile {
class ProfileRepository;
}

namespace payout {

// The payout onboarding form's and the account list's state: the profile
// the form fills itself from, the shop's payout accounts and which of them
// is being connected. One instance for the process; failures are toasts.
class OnlineOrderPayoutProvider : public QObject {
    Q_OBJECT

public:
    OnlineOrderPayoutProvider(profile::ProfileRepository &profiles, OnlineOrderPayoutRepository &payouts,
                              QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isSubmitting() const { return m_isSubmitting; }
    const std::optional<profile::ProfileInfomationModel> &restaurantInformation() const
    {
        return m_restaurantInformation;
    }
    const std::optional<profile::ProfileAddressModel> &restaurantAddress() const { return m_restaurantAddress; }
    const std::optional<QList<RazorpayBankDetailModel>> &bankList() const { return m_bankList; }
    bool isBankListLoading() const { return m_isBankListLoading; }
    bool isConnecting() const { return m_isConnecting; }
    std::optional<qint64> connectingAccountId() const { return m_connectingAccountId; }
    const QString &selectedBusinessType() const { return m_selectedBusinessType; }
    bool isTermsAccepted() const { return m_isTermsAccepted; }

    // The profile's information and address, together.
    QCoro::Task<> fetchAllPayoutData();
    QCoro::Task<> fetchRestaurantInformation();
    QCoro::Task<> fetchRestaurantAddress();
    // The accounts; an empty list when the server gave none.
    QCoro::Task<> fetchBankList();
    // True when the server took the onboarding; its words are toasted.
    QCoro::Task<bool> postPayoutDetail(PayoutOnboardingModel model);
    QCoro::Task<> razorpayConnectAccount(QString id);
    // The account `id` becomes the connected one in the list, the one
    // connected before "disconnected"; no request, no notice.
    void localBankStatus(const QString &id);
    void setIsTermsAccepted(bool value);
    void setSelectedBusinessType(const std::optional<QString> &value);

signals:
    void changed();

private:
    static void toastFailure(CallFailure failure);

    profile::ProfileRepository &m_profiles;
    OnlineOrderPayoutRepository &m_payouts;
    bool m_isLoading = false;
    bool m_isSubmitting = false;
    std::optional<profile::ProfileInfomationModel> m_restaurantInformation;
    std::optional<profile::ProfileAddressModel> m_restaurantAddress;
    std::optional<QList<RazorpayBankDetailModel>> m_bankList;
    bool m_isBankListLoading = false;
    bool m_isConnecting = false;
    std::optional<qint64> m_connectingAccountId;
    QString m_selectedBusinessType = QStringLiteral("Individual");
    bool m_isTermsAccepted = false;
};

}   // namespace payout
