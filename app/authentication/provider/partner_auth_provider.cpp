/*
 * Signs a partner in and out and resets the partner's password. Login and reset each give
 * runOperation an Operation and a work coroutine, and return a local flag that the work sets to
 * true only on acceptance, so a failure on the way leaves it false. A refusal is an ordinary
 * reply, shown by the work itself, while a thrown failure is left to the operation's texts and
 * report. Login and logout share state through the preferences, whose writes are started together
 * and then awaited in turn.
 */
#include "authentication/provider/partner_auth_provider.h"

#include "authentication/data/partner_auth_repository.h"
#include "core/analytics/analytics_service.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/navigation/app_registry.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <vector>

namespace {

// Awaits writes that were all started before the first is awaited.
QCoro::Task<> awaitPrefWrites(std::vector<QCoro::Task<bool>> writes)
{
    // The vector is taken by value, so the tasks live in this coroutine's frame until the loop
    // ends. If one write throws, the later ones have been started but are not awaited here.
    for (auto &write : writes)
        co_await std::move(write);
}

QString partnerFallbackText()
{
    return l10n::tr("something_went_wrong_please_try_again");
}

// A partner call: the server's refusals are shown by the caller; a lost
// connection shows its toast, any other failure is reported as "<prefix>
// <cause> StackTrace: " under `tag` and shows the generic text.
Operation partnerOperation(PartnerAuthProvider *owner, bool *busy, const QString &prefix, const QString &tag)
{
    Operation operation;
    operation.name = tag;
    operation.owner = owner;
    // The flag is the one the calling method tests on entry, so login and reset each block a
    // second run of themselves but not each other.
    operation.busy = busy;
    operation.notify = [owner] { emit owner->changed(); };
    operation.texts = OperationTexts::failingWith(partnerFallbackText());
    // `tag` is captured by copy because the lambda outlives this call, and a reference to the
    // parameter would dangle.
    operation.reportAs = stackTraceReport(prefix, [tag] { return tag; });
    return operation;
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
    // Tests for null, not empty: the default QString() leaves error_message out, while an empty
    // but non-null reason would still be sent.
    if (!reason.isNull())
        parameters.insert(QStringLiteral("error_message"), reason);
    m_analytics->logEvent(name, parameters);
}

QCoro::Task<bool> PartnerAuthProvider::login(QString email, QString password)
{
    if (m_isLoggingIn)
        co_return false;
    // The provider may be destroyed while a reply is awaited; the pointer then turns null, and
    // code that logs after an await tests it first.
    QPointer<PartnerAuthProvider> self(this);
    Operation operation = partnerOperation(this, &m_isLoggingIn, QStringLiteral("Partner login failed: "),
                                           QStringLiteral("partnerLogin"));
    operation.onFailure = [self](const std::exception_ptr &failure) {
        const bool offline = outcomeOf(failure) == OperationOutcome::NoConnection;
        if (self)
            self->logEvent(QStringLiteral("login_failed"),
                           offline ? QStringLiteral("network_error") : failureText(failure));
    };
    bool signedIn = false;
    // The captured references point at login's parameters and locals, which stay alive in its
    // frame because it awaits the operation before returning.
    auto work = [this, self, &email, &password, &signedIn]() -> QCoro::Task<> {
        auto sending = m_repository.login(email, password);
        const PartnerLoginResult result = co_await std::move(sending);
        // Success without a user id counts as a refusal, since there would be no id to store. With
        // an empty message as well, "unknown_error" is logged and the generic text is shown.
        if (result.success && result.userId) {
            std::vector<QCoro::Task<bool>> writes;
            writes.push_back(AppPref::setIsPartnerLogin(true));
            writes.push_back(AppPref::setPartnerUserId(*result.userId));
            auto writing = awaitPrefWrites(std::move(writes));
            co_await std::move(writing);
            // Set only after both writes were awaited, so a write that throws leaves the result
            // false. It does not depend on `self`: the sign-in is stored even if the provider is
            // gone.
            signedIn = true;
            if (self)
                self->logEvent(QStringLiteral("login"));
        } else {
            if (self)
                self->logEvent(QStringLiteral("login_failed"),
                               result.message.isEmpty() ? QStringLiteral("unknown_error") : result.message);
            CustomToast::showFailedCustomToast(result.message.isEmpty() ? partnerFallbackText() : result.message);
        }
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return signedIn;
}

QCoro::Task<bool> PartnerAuthProvider::resetPassword(QString confirmPassword, QString email, QString newPassword)
{
    if (m_isResettingPassword)
        co_return false;
    Operation operation =
        partnerOperation(this, &m_isResettingPassword, QStringLiteral("Partner reset password failed: "),
                         QStringLiteral("partnerResetPassword"));
    bool accepted = false;
    // The work needs no QPointer: it reads the provider only before its await, and afterwards
    // touches just the locals of resetPassword and static calls.
    auto work = [this, &confirmPassword, &email, &newPassword, &accepted]() -> QCoro::Task<> {
        auto sending = m_repository.resetPassword(confirmPassword, email, newPassword);
        const PartnerResetPasswordResult result = co_await std::move(sending);
        accepted = result.success;
        if (accepted)
            CustomToast::showCustomToast(result.message.isEmpty() ? l10n::tr("password_reset_successfully")
                                                                  : result.message);
        else
            CustomToast::showFailedCustomToast(result.message.isEmpty() ? partnerFallbackText() : result.message);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    co_return accepted;
}

QCoro::Task<> PartnerAuthProvider::logout()
{
    QPointer<PartnerAuthProvider> self(this);
    // Runs before the first write starts, while the shop and user ids are still stored.
    nav::registry().callIfOffered<nav::Id::DisconnectPushChannels>();
    std::vector<QCoro::Task<bool>> writes;
    // Clears more than login sets: besides the partner flag and partner id, nine further entries
    // go, among them the admin, user and outlet flags. A new preference that marks a login needs
    // its reset here, or it survives the logout.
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
    // Emitted after the last write was awaited, so a listener that reads the preferences finds
    // them cleared.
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
    // Sets both fields directly and emits once; going through the two setters would emit twice
    // when both are shown, the first time with one field still visible.
    m_isNewPasswordVisible = false;
    m_isConfirmPasswordVisible = false;
    emit changed();
}
