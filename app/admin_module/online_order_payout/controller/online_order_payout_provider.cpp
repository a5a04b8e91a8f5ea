/*
 * Holds the payout screens' state and drives the repositories with coroutines. An operation with a
 * busy flag raises it and emits changed(), awaits the repository, turns the outcome into stored
 * data or a toast, then lowers the flag and emits again, so views only listen to one signal and
 * read the getters. The provider may be destroyed while a call is pending, so each coroutine
 * checks a QPointer to it after the await and before touching a member.
 */
#include "admin_module/online_order_payout/controller/online_order_payout_provider.h"

#include "admin_module/profile/repository/profile_repository.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>

namespace payout {

namespace {

// Maps the profile repository's failures onto the payout ones so that a single toastFailure serves
// both. Other leaves the switch and shares the final return with any value outside the listed
// cases.
CallFailure failureOf(profile::ProfileRepository::Failure failure)
{
    switch (failure) {
    case profile::ProfileRepository::Failure::None:
        return CallFailure::None;
    case profile::ProfileRepository::Failure::Timeout:
        return CallFailure::Timeout;
    case profile::ProfileRepository::Failure::NoConnection:
        return CallFailure::NoConnection;
    case profile::ProfileRepository::Failure::Other:
        break;
    }
    return CallFailure::Other;
}

}   // namespace

// Both repositories are kept by reference and have to outlive the provider.
OnlineOrderPayoutProvider::OnlineOrderPayoutProvider(profile::ProfileRepository &profiles,
                                                     OnlineOrderPayoutRepository &payouts, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_payouts(payouts)
{
}

// None returns without a toast, so callers can pass any outcome on without testing it first.
void OnlineOrderPayoutProvider::toastFailure(CallFailure failure)
{
    switch (failure) {
    case CallFailure::None:
        return;
    case CallFailure::Timeout:
        CustomToast::showFailedCustomToast(
            l10n::tr("setting_time_out_please_retry_again_or_check_your_internet_connection"));
        return;
    case CallFailure::NoConnection:
        CustomToast::showFailedCustomToast(l10n::tr("setting_no_internet_available"));
        return;
    case CallFailure::Other:
        CustomToast::showFailedCustomToast(l10n::tr("something_went_wrong_please_try_again"));
        return;
    }
}

QCoro::Task<> OnlineOrderPayoutProvider::fetchAllPayoutData()
{
    m_isLoading = true;
    emit changed();
    const QPointer<OnlineOrderPayoutProvider> self(this);
    // QCoro tasks start running when called, so both reads are under way before the first await
    // and the wait is about as long as the slower one. Each read toasts its own failure, which can
    // give two toasts.
    auto information = fetchRestaurantInformation();
    auto address = fetchRestaurantAddress();
    co_await std::move(information);
    co_await std::move(address);
    if (!self)
        co_return;
    m_isLoading = false;
    emit changed();
}

QCoro::Task<> OnlineOrderPayoutProvider::fetchRestaurantInformation()
{
    const QPointer<OnlineOrderPayoutProvider> self(this);
    auto reading = m_profiles.getRestaurantInformation();
    const auto read = co_await std::move(reading);
    if (!self)
        co_return;
    toastFailure(failureOf(read.failure));
    // A read without a record leaves the one from an earlier read in place. No signal is emitted
    // here; fetchAllPayoutData emits once both reads are done.
    if (read.record)
        m_restaurantInformation = read.record;
}

QCoro::Task<> OnlineOrderPayoutProvider::fetchRestaurantAddress()
{
    const QPointer<OnlineOrderPayoutProvider> self(this);
    auto reading = m_profiles.getRestaurantAddress();
    const auto read = co_await std::move(reading);
    if (!self)
        co_return;
    toastFailure(failureOf(read.failure));
    if (read.record)
        m_restaurantAddress = read.record;
}

QCoro::Task<> OnlineOrderPayoutProvider::fetchBankList()
{
    m_isBankListLoading = true;
    emit changed();
    const QPointer<OnlineOrderPayoutProvider> self(this);
    auto reading = m_payouts.getPayoutDetails();
    const OnlineOrderPayoutRepository::Accounts accounts = co_await std::move(reading);
    if (!self)
        co_return;
    // A failure keeps the previous list. A reply without a list counts as no accounts and stores
    // an empty list, which also tells "loaded, none found" from "not loaded yet". The repository
    // reports a server error as no failure, so that ends as an empty list too.
    if (accounts.failure != CallFailure::None)
        toastFailure(accounts.failure);
    else
        m_bankList = accounts.list.value_or(QList<RazorpayBankDetailModel>());
    m_isBankListLoading = false;
    emit changed();
}

QCoro::Task<bool> OnlineOrderPayoutProvider::postPayoutDetail(PayoutOnboardingModel model)
{
    m_isSubmitting = true;
    emit changed();
    const QPointer<OnlineOrderPayoutProvider> self(this);
    auto posting = m_payouts.postPayoutData(std::move(model));
    const OnlineOrderPayoutRepository::Posted posted = co_await std::move(posting);
    // With the provider gone there is no state to update and no toast; the awaiting caller still
    // learns what the server said.
    if (!self)
        co_return posted.success;
    bool accepted = false;
    if (posted.failure != CallFailure::None) {
        toastFailure(posted.failure);
    } else if (posted.success) {
        CustomToast::showCustomToast(
            posted.message.isEmpty() ? l10n::tr("setting_onboarding_details_submitted_successfully") : posted.message);
        accepted = true;
    } else {
        CustomToast::showFailedCustomToast(
            posted.message.isEmpty() ? l10n::tr("setting_failed_to_submit_onboarding_details") : posted.message);
    }
    m_isSubmitting = false;
    emit changed();
    co_return accepted;
}

QCoro::Task<> OnlineOrderPayoutProvider::razorpayConnectAccount(QString id)
{
    bool parsed = false;
    const qint64 number = id.toLongLong(&parsed);
    // Views compare this number with their own account ids to find the busy one. An id that is no
    // whole number leaves it unset, so no account is marked although isConnecting() is true.
    m_connectingAccountId = parsed ? std::optional<qint64>(number) : std::nullopt;
    m_isConnecting = true;
    emit changed();
    const QPointer<OnlineOrderPayoutProvider> self(this);
    // The id is passed as a copy because localBankStatus needs it again after the await.
    auto connecting = m_payouts.razorpayDisable(id);
    const OnlineOrderPayoutRepository::Connected connected = co_await std::move(connecting);
    if (!self)
        co_return;
    if (connected.failure != CallFailure::None) {
        toastFailure(connected.failure);
    } else if (connected.success) {
        CustomToast::showCustomToast(l10n::tr("setting_razorpay_connect_successfully"));
        localBankStatus(id);
    } else {
        CustomToast::showFailedCustomToast(l10n::tr("setting_failed_to_connect_razorpay"));
    }
    m_connectingAccountId.reset();
    m_isConnecting = false;
    emit changed();
}

// Builds a new list and swaps it in at the end. With account 1 "created" and account 3
// "disconnected", the id "2" makes 1 "disconnected" and 2 "created", and leaves 3 as it was. Ids
// are compared as text. Nothing is emitted here; razorpayConnectAccount emits afterwards, so
// listeners see the new statuses and the cleared busy flag together.
void OnlineOrderPayoutProvider::localBankStatus(const QString &id)
{
    if (!m_bankList)
        return;
    QList<RazorpayBankDetailModel> updated;
    for (const RazorpayBankDetailModel &account : std::as_const(*m_bankList)) {
        if (QString::number(account.id) == id)
            updated.append(account.copyWith(QStringLiteral("created")));
        else if (account.isConnected())
            updated.append(account.copyWith(QStringLiteral("disconnected")));
        else
            updated.append(account);
    }
    m_bankList = updated;
}

void OnlineOrderPayoutProvider::setIsTermsAccepted(bool value)
{
    m_isTermsAccepted = value;
    emit changed();
}

void OnlineOrderPayoutProvider::setSelectedBusinessType(const std::optional<QString> &value)
{
    // An absent value or the current one changes nothing and emits nothing.
    if (!value || *value == m_selectedBusinessType)
        return;
    m_selectedBusinessType = *value;
    emit changed();
}

}   // namespace payout
