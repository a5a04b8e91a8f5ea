#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class OtpCodeField;
class BusyButton;
class QLabel;
class QPushButton;

namespace onboarding {

class OnboardingSignupProvider;

// The six-digit code sent to the owner: the target it went to, the boxes,
// the resend countdown and the verify button. Entering the page sends the
// code (the state holder does); leaving it stops the countdown.
class OtpEntryStep : public QWidget {
    Q_OBJECT

public:
    OtpEntryStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);
    ~OtpEntryStep() override;

    OtpCodeField *codeField() const { return m_code; }
    QLabel *targetLine() const { return m_target; }
    QLabel *countdown() const { return m_countdown; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *editLink() const { return m_edit; }
    BusyButton *verifyButton() const { return m_verify; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void handleVerify(const QString &code);
    void handleResend();

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QLabel *m_target;
    QPushButton *m_edit;
    OtpCodeField *m_code;
    QLabel *m_error;
    QLabel *m_countdown;
    QPushButton *m_resend;
    BusyButton *m_verify;
};

}   // namespace onboarding
