#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace onboarding {

class OnboardingSignupProvider;

// How the one-time code goes out: text message (in India) or e-mail
// (elsewhere), or WhatsApp. The choice is pending until the send button.
class VerificationMethodStep : public QWidget {
    Q_OBJECT

public:
    VerificationMethodStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QToolButton *firstCard() const { return m_first; }
    QToolButton *whatsappCard() const { return m_whatsapp; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *editButton() const { return m_edit; }
    QLabel *emailLine() const { return m_email; }
    QLabel *phoneLine() const { return m_phone; }

private:
    void refresh();

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QLabel *m_email;
    QLabel *m_phone;
    QPushButton *m_edit;
    QToolButton *m_first;
    QToolButton *m_whatsapp;
    QPushButton *m_send;
};

}   // namespace onboarding
