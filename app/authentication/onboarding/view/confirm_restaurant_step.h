#pragma once

#include "authentication/onboarding/view/onboarding_step_parts.h"

#include <QTimer>
#include <QWidget>

class CountryPhoneField;
class QLabel;
class QLineEdit;
class QPushButton;

namespace onboarding {

class OnboardingSignupProvider;

// The restaurant entered so far, and the owner's name, login e-mail (checked
// with the server as it is typed), mobile number and promo code.
class ConfirmRestaurantStep : public QWidget {
    Q_OBJECT

public:
    // How long typing must pause before the e-mail is checked.
    static constexpr int kEmailCheckDelayMs = 600;

    ConfirmRestaurantStep(OnboardingSignupProvider &signup, StepCallbacks callbacks, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    CountryPhoneField *phoneField() const { return m_phone; }
    QLineEdit *promoField() const { return m_promo; }
    QLabel *emailError() const { return m_emailError; }
    QLabel *nameError() const { return m_nameError; }
    QLabel *summaryName() const { return m_summaryName; }
    QLabel *summaryPlace() const { return m_summaryPlace; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *promoLink() const { return m_promoLink; }
    QPushButton *editButton() const { return m_edit; }
    const QString &dialCode() const { return m_dialCode; }

private:
    void onSignupChanged();
    void fillFromOwner();
    void showSummary();
    void onEmailEdited(const QString &text);
    // The e-mail field's one rule: the format, then what the server said.
    std::optional<QString> emailMessage() const;
    void showEmailMessage(bool validating);
    bool validateForm();
    void handleContinue();

    OnboardingSignupProvider &m_signup;
    StepCallbacks m_callbacks;
    QLabel *m_summaryName;
    QLabel *m_summaryPlace;
    QPushButton *m_edit;
    QLineEdit *m_name;
    QLabel *m_nameError;
    QLineEdit *m_email;
    QLabel *m_emailError;
    QWidget *m_emailSpinner;
    CountryPhoneField *m_phone;
    QPushButton *m_promoLink;
    QWidget *m_promoRow;
    QLineEdit *m_promo;
    QPushButton *m_continue;
    QString m_dialCode;
    QString m_shownIso;
    QTimer m_emailCheck;
    bool m_continuing = false;
    bool m_isCurrent = false;
};

}   // namespace onboarding
