#pragma once

#include "authentication/provider/admin_forgot_password_provider.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <memory>

class AdminForgotPasswordRepository;
class OtpCodeField;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class BusyButton;

namespace loginview {
}

// A six-digit password field of the reset: digits only, a tick while the
// field is valid, an eye that shows or hides the digits, an error line.
class AdminPasswordField : public QWidget {
    Q_OBJECT

public:
    AdminPasswordField(const QString &label, const QString &hint, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *eyeButton() const { return m_eye; }
    QLabel *tick() const { return m_tick; }
    QLabel *errorLabel() const { return m_error; }
    void setState(bool hidden, bool valid, const QString &error);

signals:
    void eyeClicked();

private:
    QLineEdit *m_edit;
    QLabel *m_tick;
    QToolButton *m_eye;
    QLabel *m_error;
};

// The administrator's password reset: proves the restaurant's e-mail with a
// one-time code, then takes the new password twice.
class AdminForgotPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // Sends the first code as it opens.
    AdminForgotPasswordDialog(std::unique_ptr<AdminForgotPasswordProvider> provider, QWidget *parent = nullptr);
    ~AdminForgotPasswordDialog() override;

    // Opens the dialog over `parent` for the stored administrator; true when
    // the password was changed, false when the dialog was closed.
    static QCoro::Task<bool> show(QWidget *parent, QString userId, QString email, QString name);

    AdminForgotPasswordProvider &provider() const { return *m_provider; }
    QToolButton *closeButton() const { return m_close; }
    OtpCodeField *codeField() const { return m_code; }
    QWidget *codeSpinner() const { return m_codeSpinner; }
    QLabel *otpErrorLabel() const { return m_otpError; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *resendLabel() const { return m_resendLabel; }
    QPushButton *resendButton() const { return m_resend; }
    AdminPasswordField *newPasswordField() const { return m_newPassword; }
    AdminPasswordField *confirmField() const { return m_confirm; }
    QLabel *updateErrorLabel() const { return m_updateError; }
    BusyButton *updateButton() const { return m_update; }

    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildVerifyStep();
    QWidget *buildPasswordStep();
    void refresh();
    void refreshResendLine(int seconds);
    void onCompleted(const QString &code);

    std::unique_ptr<AdminForgotPasswordProvider> m_provider;
    QStackedWidget *m_steps;
    QToolButton *m_close;
    QLabel *m_maskedEmail;
    QStackedWidget *m_codeSlot;
    OtpCodeField *m_code;
    QWidget *m_codeSpinner;
    QLabel *m_otpError;
    QPushButton *m_retry;
    QStackedWidget *m_resendSlot;
    QLabel *m_resendLabel;
    QPushButton *m_resend;
    AdminPasswordField *m_newPassword;
    AdminPasswordField *m_confirm;
    QLabel *m_updateError;
    BusyButton *m_update;
    AdminForgotPasswordStep m_shownStep = AdminForgotPasswordStep::verifyOtp;
};
