#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace onboarding {

class OnboardingSignupProvider;

// The first page: the business's name as a place search would list it (the
// search finds none), and the way on to typing the details by hand.
class GoogleBusinessSearchStep : public QWidget {
    Q_OBJECT

public:
    GoogleBusinessSearchStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *notListedButton() const { return m_notListed; }
    OnboardingStepTitle *title() const { return m_title; }

private:
    OnboardingSignupProvider &m_signup;
    OnboardingStepTitle *m_title;
    QLineEdit *m_search;
    QPushButton *m_continue;
    QPushButton *m_notListed;
};

}   // namespace onboarding
