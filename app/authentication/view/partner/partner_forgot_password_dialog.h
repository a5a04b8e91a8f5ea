#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class PartnerAuthProvider;
class QToolButton;
class BusyButton;

namespace loginview {
class LabeledField;
}

// The partner's new password: the e-mail and the password twice, checked
// together on submit and sent through PartnerAuthProvider, which shows the
// toasts. Closes itself once the back end accepted.
class PartnerForgotPasswordDialog : public QDialog {
    Q_OBJECT

public:
    // The shared holder when `provider` is null.
    explicit PartnerForgotPasswordDialog(const QString &initialEmail, QWidget *parent = nullptr,
                                         PartnerAuthProvider *provider = nullptr);

    loginview::LabeledField *emailField() const { return m_email; }
    loginview::LabeledField *newPasswordField() const { return m_newPassword; }
    loginview::LabeledField *confirmField() const { return m_confirm; }
    BusyButton *resetButton() const { return m_reset; }
    QToolButton *closeButton() const { return m_close; }

    // Every field's message, empty where it passes; true when all pass.
    bool validate();
    QCoro::Task<> submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    PartnerAuthProvider &m_provider;
    loginview::LabeledField *m_email;
    loginview::LabeledField *m_newPassword;
    loginview::LabeledField *m_confirm;
    BusyButton *m_reset;
    QToolButton *m_close;
    bool m_opened = false;
};
