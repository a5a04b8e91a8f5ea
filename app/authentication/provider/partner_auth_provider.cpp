#include "authentication/provider/partner_auth_provider.h"

#include "authentication/data/partner_auth_repository.h"
#include "core/analytics/analytics_service.h"
#include "core/network/error_logger.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <exception>
#include <vector>

namespace {

// Awaits writes that were all started before the first is awaited.
QCoro::Task<> awaitPrefWrites(std::vector<QCoro::Task<bool>> writes)
{
    for (auto &write : writes)
        co_await std::move(write);
}

QString partnerFallbackText()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

// The toast of a failed partner call: no connection, or the generic text
// after the unexpected failure was logged and reported under `tag`.
void answerPartnerFailure(const std::exception_ptr &failure, const QString &prefix, const QString &tag)
{
    if (outcomeOf(failure) == OperationOutcome::NoConnection) {
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        return;
    }
    const QString cause = failureText(failure);
    qDebug().noquote() << prefix + cause;
    auto reporting = ErrorLogger::logError(prefix + cause + QStringLiteral(" StackTrace: "), tag);
    Q_UNUSED(reporting);   // nobody waits for a report
    CustomToast::showFailedCustomToast(partnerFallbackText());
}

}   // namespace

PartnerAuthProvider::PartnerAuthProvider(PartnerAuthRepository &repository, AnalyticsService *analytics,
                                         QObject *parent)
    : QObject(parent), m_repository(repository), m_analytics(analytics)
{
}

void PartnerAuthProvider::logEvent(const QString &name, const QString &reason)
{
    if (!m_analytics)
        return;
    QVariantMap parameters{{QStringLiteral("login_type"), QStringLiteral("partner")}};
    if (!reason.isNull())
        parameters.insert(QStringLiteral("error_message"), reason);
    m_analytics->logEvent(name, parameters);
}

QCoro::Task<bool> PartnerAuthProvider::login(QString email, QString password)
{
    if (m_isLoggingIn)
        co_return false;
    QPointer<PartnerAuthProvider> self(this);
    m_isLoggingIn = true;
    emit changed();

    bool signedIn = false;
    std::exception_ptr failure;
    try {
        auto sending = m_repository.login(email, password);
        const PartnerLoginResult result = co_await std::move(sending);
        if (result.success && result.userId) {
            std::vector<QCoro::Task<bool>> writes;
            writes.push_back(AppPref::setIsPartnerLogin(true));
            writes.push_back(AppPref::setPartnerUserId(*result.userId));
            auto writing = awaitPrefWrites(std::move(writes));
            co_await std::move(writing);
            signedIn = true;
        } else {
            if (self)
                self->logEvent(QStringLiteral("login_failed"),
                               result.message.isEmpty() ? QStringLiteral("unknown_error") : result.message);
            CustomToast::showFailedCustomToast(result.message.isEmpty() ? partnerFallbackText() : result.message);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const bool offline = outcomeOf(failure) == OperationOutcome::NoConnection;
        if (self)
            self->logEvent(QStringLiteral("login_failed"),
                           offline ? QStringLiteral("network_error") : failureText(failure));
        answerPartnerFailure(failure, QStringLiteral("Partner login failed: "), QStringLiteral("partnerLogin"));
    }
    if (!self)
        co_return signedIn;
    if (signedIn)
        logEvent(QStringLiteral("login"));
    m_isLoggingIn = false;
    emit changed();
    co_return signedIn;
}

QCoro::Task<bool> PartnerAuthProvider::resetPassword(QString confirmPassword, QString email, QString newPassword)
{
    if (m_isResettingPassword)
        co_return false;
    QPointer<PartnerAuthProvider> self(this);
    m_isResettingPassword = true;
    emit changed();

    bool accepted = false;
    try {
        auto sending = m_repository.resetPassword(confirmPassword, email, newPassword);
        const PartnerResetPasswordResult result = co_await std::move(sending);
        accepted = result.success;
        if (accepted)
            CustomToast::showCustomToast(result.message.isEmpty() ? l10n::tr("password_reset_successfully")
                                                                  : result.message);
        else
            CustomToast::showFailedCustomToast(result.message.isEmpty() ? partnerFallbackText() : result.message);
    } catch (...) {
        answerPartnerFailure(std::current_exception(), QStringLiteral("Partner reset password failed: "),
                             QStringLiteral("partnerResetPassword"));
    }
    if (self) {
        m_isResettingPassword = false;
        emit changed();
    }
    co_return accepted;
}

QCoro::Task<> PartnerAuthProvider::logout()
{
    QPointer<PartnerAuthProvider> self(this);
    nav::registry().callIfOffered<nav::Id::DisconnectPushChannels>();
    std::vector<QCoro::Task<bool>> writes;
    writes.push_back(AppPref::setIsPartnerLogin(false));
    writes.push_back(AppPref::setIsAdminLogin(false));
    writes.push_back(AppPref::setIsUserLogin(false));
    writes.push_back(AppPref::setIsOutletLogin(false));
    writes.push_back(AppPref::setIsSignUpDone(false));
    writes.push_back(AppPref::setIsDemoMode(false));
    writes.push_back(AppPref::setIsUserAlreadyLoggedIn(false));
    writes.push_back(AppPref::setPartnerUserId(QString()));
    writes.push_back(AppPref::setLoggedInDeviceId(QString()));
    writes.push_back(AppPref::setShopId(QString()));
    writes.push_back(AppPref::setUserId(QString()));
    auto writing = awaitPrefWrites(std::move(writes));
    co_await std::move(writing);
    if (self)
        emit self->changed();
}

void PartnerAuthProvider::setIsNewPasswordVisible(bool value)
{
    if (m_isNewPasswordVisible == value)
        return;
    m_isNewPasswordVisible = value;
    emit changed();
}

void PartnerAuthProvider::setIsConfirmPasswordVisible(bool value)
{
    if (m_isConfirmPasswordVisible == value)
        return;
    m_isConfirmPasswordVisible = value;
    emit changed();
}

void PartnerAuthProvider::resetPasswordFieldVisibility()
{
    if (!m_isNewPasswordVisible && !m_isConfirmPasswordVisible)
        return;
    m_isNewPasswordVisible = false;
    m_isConfirmPasswordVisible = false;
    emit changed();
}
