#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

#include <QList>

class CountryPhoneField;
class QBoxLayout;

namespace profile {

class ProfileCustomButton;
class ProfileCustomInputField;

// The owner's first and last name, phone, e-mail and promo code; filled
// once per showing from the restaurant's record, sent on Save.
class ProfilePersonInformationWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfilePersonInformationWidget(ProfileProvider &provider, QWidget *parent = nullptr);

    ProfileCustomInputField *firstName() const { return m_firstName; }
    ProfileCustomInputField *lastName() const { return m_lastName; }
    CountryPhoneField *mobile() const { return m_mobile; }
    ProfileCustomInputField *email() const { return m_email; }
    ProfileCustomInputField *promoCode() const { return m_promoCode; }
    ProfileCustomButton *saveButton() const { return m_save; }

    // "^[\w-\.]+@([\w-]+\.)+[\w-]{2,4}$" on the text as typed.
    static std::optional<QString> checkEmail(const QString &text);

protected:
    void narrowChanged(bool narrow) override;

private:
    void fill();
    void onSave();

    ProfileCustomInputField *m_firstName;
    ProfileCustomInputField *m_lastName;
    CountryPhoneField *m_mobile;
    ProfileCustomInputField *m_email;
    ProfileCustomInputField *m_promoCode;
    ProfileCustomButton *m_save;
    QList<QBoxLayout *> m_rows;
};

}   // namespace profile
