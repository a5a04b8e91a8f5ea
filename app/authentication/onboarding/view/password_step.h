/*
 * Declares the wizard page that collects and confirms a password and then completes the sign-up.
 * The sign-up state is held by reference, so it must outlive the page, while the step callbacks
 * are kept as the page's own copy. The accessors hand out child widgets that the page's widget
 * tree owns, so callers must not delete them.
 */
#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class BusyButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace onboarding {

class OnboardingSignupProvider;

// The new account's password, with its strength, and the Continue that
// creates the restaurant.
class PasswordStep : public QWidget {
    Q_OBJECT

public:
    PasswordStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmField() const { return m_confirm; }
    QToolButton *passwordEye() const { return m_passwordEye; }
    QLabel *passwordError() const { return m_passwordError; }
    QLabel *confirmError() const { return m_confirmError; }
    QWidget *strengthMeter() const { return m_meter; }
    QLabel *strengthLabel() const { return m_strengthLabel; }
    BusyButton *continueButton() const { return m_continue; }
    QLabel *emailLine() const { return m_email; }

private:
    void refresh();
    // Also updates the error lines and the invalid look, so calling it has a visible effect.
    bool validate();
    void handleContinue();

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QLabel *m_email;
    QLineEdit *m_password;
    QToolButton *m_passwordEye;
    QLabel *m_passwordError;
    QWidget *m_meter;
    QProgressBar *m_strengthBar;
    QLabel *m_strengthLabel;
    QLineEdit *m_confirm;
    QToolButton *m_confirmEye;
    QLabel *m_confirmError;
    BusyButton *m_continue;
    // Set when Continue starts the sign-up and cleared only on failure.
    bool m_busy = false;
};

}   // namespace onboarding
