#pragma once

#include "admin_module/profile/view/widget/page_frame.h"

#include <QList>

class CountryPhoneField;
class QBoxLayout;
class QLabel;
class QPushButton;
class WrapLayout;

namespace profile {

class ProfileCustomButton;
class ProfileCustomInputField;

// The logo box: the picked file, else the stored logo, else a placeholder;
// a click picks another (JPG/JPEG/PNG, at least 170 x 130, at most 2 MiB).
class ProfileStoreLogoWidget : public QPushButton {
    Q_OBJECT

public:
    ProfileStoreLogoWidget(ProfileProvider &provider, QWidget *parent = nullptr);
    void refresh();
    // Checks a picked logo and keeps it; the failure toast otherwise.
    static bool acceptLogo(ProfileProvider &provider, const QString &path);

private:
    void pickImage();

    ProfileProvider &m_provider;
    QLabel *m_picture;
    QWidget *m_placeholder;
    QString m_shown;
};

// The store's name, e-mail, phone and country, time zone, types, cuisines,
// business type, Instagram address, currency, web-store address and logo.
class ProfileStoreInfoMationWidget : public ProfilePageFrame {
    Q_OBJECT

public:
    ProfileStoreInfoMationWidget(ProfileProvider &provider, QWidget *parent = nullptr);

    ProfileCustomInputField *storeName() const { return m_name; }
    ProfileCustomInputField *storeEmail() const { return m_email; }
    CountryPhoneField *phone() const { return m_phone; }
    QPushButton *timezoneTrigger() const { return m_timezone; }
    QPushButton *cuisineTrigger() const { return m_cuisines; }
    QPushButton *businessTrigger() const { return m_business; }
    QPushButton *currencyTrigger() const { return m_currency; }
    ProfileCustomButton *saveButton() const { return m_save; }
    void openTimezoneDialog();
    void openBusinessTypeDialog();
    void openCuisineDialog();
    void openCurrencyDialog();
    void save();

protected:
    void narrowChanged(bool narrow) override;

private:
    void initializeData();
    void refreshChoices();

    ProfileCustomInputField *m_name;
    ProfileCustomInputField *m_email;
    CountryPhoneField *m_phone;
    QPushButton *m_timezone;
    QWidget *m_shopTypes;
    WrapLayout *m_shopTypeFlow;
    QPushButton *m_cuisines;
    QWidget *m_cuisineChips;
    WrapLayout *m_cuisineFlow;
    QPushButton *m_business;
    ProfileCustomInputField *m_instagram;
    QPushButton *m_currency;
    ProfileCustomInputField *m_subdomain;
    ProfileStoreLogoWidget *m_logo;
    ProfileCustomButton *m_save;
    QList<QBoxLayout *> m_rows;
};

}   // namespace profile
