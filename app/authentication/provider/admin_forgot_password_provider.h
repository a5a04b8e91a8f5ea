#pragma once

#include "core/utils/interval_timer.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AdminForgotPasswordRepository;

enum class AdminForgotPasswordStep { verifyOtp, setPassword };

// One opening of the administrator's password reset: the one-time code sent
// to the restaurant's e-mail, its resend countdown and the new six-digit
// password. The code lives only here, in memory; it is never stored, logged
// or shown. Five wrong entries void it. Emits changed() on every change but
// the countdown, which has resendSecondsChanged() of its own.
class AdminForgotPasswordProvider : public QObject {
    Q_OBJECT

public:
    static constexpr int kResendSeconds = 120;
    static constexpr int kMaxAttempts = 5;
    // 32 random bits, from a cryptographically secure source.
    using RandomSource = std::function<quint32()>;

    AdminForgotPasswordProvider(QString userId, QString email, QString name, QString defaultAdminPassword,
                                AdminForgotPasswordRepository &repository,
                                IntervalTimerFactory timers = makeIntervalTimer, RandomSource random = {},
                                QObject *parent = nullptr);
    ~AdminForgotPasswordProvider() override;

    const QString &userId() const { return m_userId; }
    const QString &email() const { return m_email; }
    AdminForgotPasswordStep step() const { return m_step; }
    bool isSendingOtp() const { return m_isSendingOtp; }
    const std::optional<QString> &otpError() const { return m_otpError; }
    bool isOtpSendError() const { return m_isOtpSendError; }
    int resendSeconds() const { return m_resendSeconds; }
    const QString &newPassword() const { return m_newPassword; }
    const QString &confirmPassword() const { return m_confirmPassword; }
    bool obscureNewPassword() const { return m_obscureNewPassword; }
    bool obscureConfirmPassword() const { return m_obscureConfirmPassword; }
    bool isUpdatingPassword() const { return m_isUpdatingPassword; }
    const std::optional<QString> &updateError() const { return m_updateError; }

    QCoro::Task<> sendOtp();
    // Only once the countdown has ended and no send runs; voids the old code.
    QCoro::Task<> resendOtp();
    bool verifyOtp(const QString &code);
    void clearOtpError();

    QString maskedEmail() const { return maskEmail(m_email); }
    static QString maskEmail(const QString &email);
    // "02:00" for 120.
    static QString formatCountdown(int seconds);
    // 100000 plus a number drawn uniformly below 900000 from `random`.
    static QString makeCode(const RandomSource &random);

    void setNewPassword(const QString &text);
    void setConfirmPassword(const QString &text);
    void toggleObscureNewPassword();
    void toggleObscureConfirmPassword();
    bool isDefaultPasswordChosen() const { return m_newPassword == m_defaultAdminPassword; }
    bool isNewPasswordValid() const { return m_newPassword.size() == 6 && !isDefaultPasswordChosen(); }
    bool isConfirmPasswordValid() const { return m_confirmPassword.size() == 6 && m_confirmPassword == m_newPassword; }
    bool canSubmitPassword() const { return isNewPasswordValid() && isConfirmPasswordValid() && !m_isUpdatingPassword; }
    // True when the back end stored the new password.
    QCoro::Task<bool> updatePassword();

    // Stops the countdown; replies still in flight change nothing after it.
    void dispose();

signals:
    void changed();
    void resendSecondsChanged(int seconds);

private:
    void notify();
    void setResendSeconds(int seconds);
    void startResendCountdown();

    QString m_userId;
    QString m_email;
    QString m_name;
    QString m_defaultAdminPassword;
    AdminForgotPasswordRepository &m_repository;
    std::unique_ptr<IntervalTimer> m_resendTimer;
    RandomSource m_random;

    AdminForgotPasswordStep m_step = AdminForgotPasswordStep::verifyOtp;
    std::optional<QString> m_otp;
    int m_failedAttempts = 0;
    bool m_isSendingOtp = false;
    std::optional<QString> m_otpError;
    bool m_isOtpSendError = false;
    int m_resendSeconds = 0;
    QString m_newPassword;
    QString m_confirmPassword;
    bool m_obscureNewPassword = true;
    bool m_obscureConfirmPassword = true;
    bool m_isUpdatingPassword = false;
    std::optional<QString> m_updateError;
    bool m_disposed = false;
};
