#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>
#include <QString>

class LoginRepository;
class QPushButton;
class QToolButton;
class BusyButton;

namespace loginview {
class LabeledField;
}

// The restaurant's forgotten-password e-mail: the request, its busy flag
// and its toasts.
class ForgotPasswordRequest : public QObject {
    Q_OBJECT

public:
    explicit ForgotPasswordRequest(LoginRepository &repository, QObject *parent = nullptr);

    bool isForgotPasswordLoading() const { return m_loading; }
    // True exactly when the back end confirms that the e-mail was sent.
    QCoro::Task<bool> forgetPassword(QString email);

signals:
    void changed();

private:
    LoginRepository &m_repository;
    bool m_loading = false;
};

// Asks for the restaurant's e-mail and requests the reset e-mail; on
// success gives way to ForgotPasswordSuccessDialog.
class ForgotPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // The shared login repository when `repository` is null.
    explicit ForgotPasswordDialog(QWidget *parent = nullptr, LoginRepository *repository = nullptr);

    loginview::LabeledField *emailField() const { return m_email; }
    BusyButton *sendButton() const { return m_send; }
    QToolButton *closeButton() const { return m_close; }
    ForgotPasswordRequest *request() const { return m_request; }

    QCoro::Task<> send();

public slots:
    void reject() override;

private:
    ForgotPasswordRequest *m_request;
    loginview::LabeledField *m_email;
    BusyButton *m_send;
    QToolButton *m_close;
};

// Says the e-mail is on its way; its button leads back to the login form.
class ForgotPasswordSuccessDialog : public QDialog {
    Q_OBJECT

public:
    explicit ForgotPasswordSuccessDialog(QWidget *parent = nullptr);

    QPushButton *backButton() const { return m_back; }

private:
    QPushButton *m_back;
};
