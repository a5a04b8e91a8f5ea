#pragma once

#include "shared/country/country_model.h"

#include <QPointer>
#include <QPushButton>

#include <chrono>
#include <optional>

class CountryPickerDialog;
class PhoneFieldProvider;

// A country chooser: a bordered box with the flag and name of the chosen
// country; a tap opens the country picker.
class CountryDropdownField : public QPushButton {
    Q_OBJECT

public:
    explicit CountryDropdownField(const std::optional<QString> &initialCountryCode, QWidget *parent = nullptr,
                                  std::chrono::milliseconds searchDebounce = std::chrono::milliseconds(300));
    ~CountryDropdownField() override;

    const CountryModel &selectedCountry() const;
    // The form rebuilt the field with another code (compared as text).
    void setInitialCountryCode(const std::optional<QString> &code);
    CountryPickerDialog *openPicker();
    PhoneFieldProvider &provider() const { return *m_provider; }

signals:
    // Every country chosen in the picker, also the one already shown.
    void countryChosen(const CountryModel &country);

private:
    void showCountry();

    std::optional<QString> m_initialCountryCode;
    PhoneFieldProvider *m_provider;
    QPointer<CountryPickerDialog> m_picker;
};
