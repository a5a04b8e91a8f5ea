#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QWidget>

class CountryDropdownField;
class QLineEdit;
class QPushButton;

namespace onboarding {

class OnboardingSignupProvider;

// The restaurant's name and place typed by hand: a fresh entry, or a
// correction of what was entered, filled again at each arrival.
class ManualRegistrationStep : public QWidget {
    Q_OBJECT

public:
    ManualRegistrationStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *stateField() const { return m_state; }
    QLineEdit *cityField() const { return m_city; }
    QLineEdit *areaField() const { return m_area; }
    CountryDropdownField *countryField() const { return m_country; }
    QPushButton *continueButton() const { return m_continue; }

private:
    void onSignupChanged();
    void prefillForEntry();
    bool isComplete() const;

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QLineEdit *m_name;
    QLineEdit *m_state;
    QLineEdit *m_city;
    QLineEdit *m_area;
    CountryDropdownField *m_country;
    QPushButton *m_continue;
    bool m_isCurrent = false;
    QString m_shownIso;
};

}   // namespace onboarding
