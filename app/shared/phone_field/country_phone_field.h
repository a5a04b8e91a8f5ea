#pragma once

#include "shared/country/country_model.h"
#include "shared/phone_field/app_phone_number.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class CountryPickerDialog;
class PhoneFieldProvider;
class QLabel;
class QPushButton;

// The number part of the phone field: only the digits 0-9 can be typed or
// pasted (everything else is dropped); text the form sets is kept as given,
// so the validator can still reject it.
class PhoneInputField : public QLineEdit {
    Q_OBJECT

public:
    explicit PhoneInputField(QWidget *parent = nullptr);

signals:
    // A user edit, after the filter: the field's whole text.
    void digitsEdited(const QString &text);
};

// A phone-number field with the flag and calling code of the chosen country
// in front; a tap on that prefix opens the country picker (unless changing
// the country is off). Validation runs when the form asks for it.
class CountryPhoneField : public QWidget {
    Q_OBJECT

public:
    struct Settings {
        std::optional<QString> initialCountryCode;   // an ISO or a calling code
        QString hintText;                            // as a rule translated by the form
        bool isRequired = false;
        bool canChangeCountry = true;
        std::chrono::milliseconds searchDebounce = std::chrono::milliseconds(300);   // of the picker's search
    };

    explicit CountryPhoneField(Settings settings, QWidget *parent = nullptr);
    ~CountryPhoneField() override;

    QString text() const;
    void setText(const QString &text);
    const CountryModel &selectedCountry() const;
    AppPhoneNumber phoneNumber() const;

    // The form rebuilt the field with other settings: a new initial code
    // (compared as text) changes the country without calling back.
    void setInitialCountryCode(const std::optional<QString> &code);
    void setRequired(bool required);

    // Runs the validator and shows its message under the field (red outline).
    std::optional<QString> validate();

    // Opens the picker (nothing when changing the country is off); the
    // dialog deletes itself when closed.
    CountryPickerDialog *openPicker();

    PhoneInputField *input() const { return m_input; }
    QPushButton *prefix() const { return m_prefix; }
    QLabel *errorLabel() const { return m_error; }
    PhoneFieldProvider &provider() const { return *m_provider; }

signals:
    // Every edit of the number by the user.
    void changed(const QString &text);
    // A country chosen in the picker, also when it is the one shown.
    void countryChanged(const CountryModel &country);

private:
    void showCountry();

    Settings m_settings;
    PhoneFieldProvider *m_provider;
    PhoneInputField *m_input;
    QPushButton *m_prefix;
    QLabel *m_error;
    QPointer<CountryPickerDialog> m_picker;
};
