/*
 * Holds the state behind an administrator's password reset: sending a one-time code, checking it,
 * and storing the new password. A code is made here, passed to the repository for sending and kept
 * in memory only after the send succeeds; verifyOtp() compares entries with that copy and opens
 * the password step. General changes are told through changed(), while countdown ticks have a
 * signal of their own. The asynchronous methods check after each wait that the object still exists
 * and is not disposed before touching its state.
 */
#include "authentication/provider/admin_forgot_password_provider.h"

#include "authentication/data/admin_forgot_password_repository.h"
#include "localization/app_localizations.h"

#include <QPointer>
#include <QRandomGenerator>

namespace {

quint32 systemRandom()
{
    // The operating system's cryptographically secure generator.
    return QRandomGenerator::system()->generate();
}

}   // namespace

// An empty random source is replaced by the system generator, so makeCode() has something to call;
// passing one in makes the codes predictable for a test.
AdminForgotPasswordProvider::AdminForgotPasswordProvider(QString userId, QString email, QString name,
                                                         QString defaultAdminPassword,
                                                         AdminForgotPasswordRepository &repository,
                                                         IntervalTimerFactory timers, RandomSource random,
                                                         QObject *parent)
    : QObject(parent), m_userId(std::move(userId)), m_email(std::move(email)), m_name(std::move(name)),
      m_defaultAdminPassword(std::move(defaultAdminPassword)), m_repository(repository), m_resendTimer(timers()),
      m_random(random ? std::move(random) : RandomSource(&systemRandom))
{
    connect(m_resendTimer.get(), &IntervalTimer::fired, this, [this] {
        // A tick at 2 leaves 1 and keeps the timer running. A tick at 1 stops it and then reports
        // 0, the value at which resendOtp() is allowed again.
        if (m_resendSeconds > 1) {
            setResendSeconds(m_resendSeconds - 1);
            return;
        }
        m_resendTimer->stop();
        setResendSeconds(0);
    });
}

AdminForgotPasswordProvider::~AdminForgotPasswordProvider()
{
    dispose();
}

void AdminForgotPasswordProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

void AdminForgotPasswordProvider::setResendSeconds(int seconds)
{
    if (m_resendSeconds == seconds)
        return;
    m_resendSeconds = seconds;
    if (!m_disposed)
        emit resendSecondsChanged(seconds);
}

void AdminForgotPasswordProvider::startResendCountdown()
{
    // Stopping first means a new code gets a full countdown instead of the rest of an old one.
    m_resendTimer->stop();
    setResendSeconds(kResendSeconds);
    m_resendTimer->start(std::chrono::seconds(1), true);
}

// Returns six digits from 100000 to 999999, with no leading zero. The limit works out as
// 4294800000, so a draw of 1234567 is accepted, leaves 334567 after the division and becomes
// 434567.
QString AdminForgotPasswordProvider::makeCode(const RandomSource &random)
{
    constexpr quint64 kRange = 900000;
    // Draws above the last whole multiple of the range would favour the
    // low numbers: they are drawn again.
    constexpr quint64 kLimit = (quint64(1) << 32) - ((quint64(1) << 32) % kRange);
    quint64 draw = random();
    while (draw >= kLimit)
        draw = random();
    return QString::number(100000 + draw % kRange);
}

QCoro::Task<> AdminForgotPasswordProvider::sendOtp()
{
    QPointer<AdminForgotPasswordProvider> self(this);
    m_isSendingOtp = true;
    m_otpError.reset();
    m_isOtpSendError = false;
    notify();

    // The code stays local until the send has succeeded, so one that failed to go out cannot be
    // verified.
    const QString code = makeCode(m_random);
    auto sending = m_repository.sendResetOtp(m_email, m_name, code);
    const bool sent = co_await std::move(sending);
    // The pointer must be tested before m_disposed, since reading that member of a deleted object
    // would be invalid.
    if (!self || m_disposed)
        co_return;
    m_isSendingOtp = false;
    if (sent) {
        m_otp = code;
        // A new code brings a fresh set of attempts.
        m_failedAttempts = 0;
        startResendCountdown();
    } else {
        m_otpError = l10n::tr("signup_failed_to_send_otp");
        m_isOtpSendError = true;
    }
    notify();
}

QCoro::Task<> AdminForgotPasswordProvider::resendOtp()
{
    if (m_resendSeconds > 0 || m_isSendingOtp || m_disposed)
        co_return;
    // The old code stops working as soon as a resend begins, not when the new one arrives.
    m_otp.reset();
    auto sending = sendOtp();
    co_await std::move(sending);
}

// Returns true once per code: a match erases it and moves to the password step. Surrounding spaces
// in the entry are ignored.
bool AdminForgotPasswordProvider::verifyOtp(const QString &code)
{
    if (!m_otp) {
        m_otpError = l10n::tr("admin_forgot_password_too_many_attempts");
    } else if (code.trimmed() == *m_otp) {
        m_otp.reset();
        m_otpError.reset();
        m_step = AdminForgotPasswordStep::setPassword;
        m_resendTimer->stop();
        notify();
        return true;
    } else if (++m_failedAttempts < kMaxAttempts) {
        m_otpError = l10n::tr("signup_invalid_otp_try_again");
    } else {
        // The last permitted miss discards the code, so even the right digits are refused until
        // another one is sent.
        m_otp.reset();
        m_otpError = l10n::tr("admin_forgot_password_too_many_attempts");
    }
    m_isOtpSendError = false;
    notify();
    return false;
}

void AdminForgotPasswordProvider::clearOtpError()
{
    if (!m_otpError)
        return;
    m_otpError.reset();
    m_isOtpSendError = false;
    notify();
}

QString AdminForgotPasswordProvider::maskEmail(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Text with no @, or with one at the very start, has no local part to mask and is returned as
    // it is.
    if (at <= 0)
        return email;
    const QString local = email.left(at);
    // Two letters stay visible when the local part has more than two, otherwise one: owner becomes
    // ow*** and ab becomes a***.
    return local.left(local.size() > 2 ? 2 : 1) + QStringLiteral("***") + email.mid(at);
}

QString AdminForgotPasswordProvider::formatCountdown(int seconds)
{
    // Negative input counts as zero. 75 gives 01:15, and minutes are not folded into hours, so
    // 3600 gives 60:00.
    const int clamped = seconds < 0 ? 0 : seconds;
    return QStringLiteral("%1:%2")
        .arg(clamped / 60, 2, 10, QLatin1Char('0'))
        .arg(clamped % 60, 2, 10, QLatin1Char('0'));
}

void AdminForgotPasswordProvider::setNewPassword(const QString &text)
{
    // Unchanged text returns early, which keeps the last update error on display and sends no
    // needless signal.
    if (text == m_newPassword)
        return;
    m_newPassword = text;
    m_updateError.reset();
    notify();
}

void AdminForgotPasswordProvider::setConfirmPassword(const QString &text)
{
    if (text == m_confirmPassword)
        return;
    m_confirmPassword = text;
    m_updateError.reset();
    notify();
}

void AdminForgotPasswordProvider::toggleObscureNewPassword()
{
    m_obscureNewPassword = !m_obscureNewPassword;
    notify();
}

void AdminForgotPasswordProvider::toggleObscureConfirmPassword()
{
    m_obscureConfirmPassword = !m_obscureConfirmPassword;
    notify();
}

QCoro::Task<bool> AdminForgotPasswordProvider::updatePassword()
{
    if (!canSubmitPassword() || m_disposed)
        co_return false;
    QPointer<AdminForgotPasswordProvider> self(this);
    m_isUpdatingPassword = true;
    m_updateError.reset();
    notify();
    auto updating = m_repository.updateAdminPassword(m_newPassword, m_userId);
    const bool updated = co_await std::move(updating);
    // The result is a local value, so it can still be returned when the provider is gone.
    if (!self || m_disposed)
        co_return updated;
    m_isUpdatingPassword = false;
    if (!updated)
        m_updateError = l10n::tr("something_went_wrong_please_try_again");
    notify();
    co_return updated;
}

// Silences both signals and stops the countdown. It can be called before destruction, and the
// destructor calling it again does no harm.
void AdminForgotPasswordProvider::dispose()
{
    m_disposed = true;
    m_resendTimer->stop();
}
