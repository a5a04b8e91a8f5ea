#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

class AnalyticsService;
class PartnerAuthRepository;

// The partner account's sign-in, sign-out and password reset, with the
// visibility of the reset dialog's two password fields. Only the partner's
// user id is kept (in the preferences); the e-mail, the password and the
// name are not. Emits changed() when a field below changes. No operation
// throws towards a screen: failures end as toasts and a false result.
class PartnerAuthProvider : public QObject {
    Q_OBJECT

public:
    // `analytics` may be null.
    explicit PartnerAuthProvider(PartnerAuthRepository &repository, AnalyticsService *analytics = nullptr,
                                 QObject *parent = nullptr);

    bool isLoggingIn() const { return m_isLoggingIn; }
    bool isResettingPassword() const { return m_isResettingPassword; }
    bool isNewPasswordVisible() const { return m_isNewPasswordVisible; }
    bool isConfirmPasswordVisible() const { return m_isConfirmPasswordVisible; }

    // True when the partner is signed in; a second call while one runs
    // returns false at once.
    QCoro::Task<bool> login(QString email, QString password);
    // True when the back end accepted the new password.
    QCoro::Task<bool> resetPassword(QString confirmPassword, QString email, QString newPassword);
    // Disconnects the push channels and clears every login preference.
    QCoro::Task<> logout();

    void setIsNewPasswordVisible(bool value);
    void setIsConfirmPasswordVisible(bool value);
    // Hides both fields, notifying once when either was shown.
    void resetPasswordFieldVisibility();

signals:
    void changed();

private:
    void logEvent(const QString &name, const QString &reason = QString());

    PartnerAuthRepository &m_repository;
    AnalyticsService *m_analytics;
    bool m_isLoggingIn = false;
    bool m_isResettingPassword = false;
    bool m_isNewPasswordVisible = false;
    bool m_isConfirmPasswordVisible = false;
};
