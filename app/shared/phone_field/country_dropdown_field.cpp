/*
 * Shows a chosen country as a button and lets the user replace it through a picker dialog. The
 * provider owns the country and the search; button and dialog both read from it and listen to its
 * changed() signal. A pick goes from the dialog's callback to the provider, whose signal redraws
 * the button, and is then reported outward.
 */
#include "shared/phone_field/country_dropdown_field.h"

#include "shared/country/country_data.h"
#include "shared/phone_field/country_flag.h"
#include "shared/phone_field/country_picker_dialog.h"
#include "shared/phone_field/phone_field_provider.h"
#include "shared/theme/app_theme.h"

CountryDropdownField::CountryDropdownField(const std::optional<QString> &initialCountryCode, QWidget *parent,
                                           std::chrono::milliseconds searchDebounce)
    : QPushButton(parent), m_initialCountryCode(initialCountryCode),
      m_provider(new PhoneFieldProvider(initialCountryCode, false, searchDebounce, this))
{
    setCursor(Qt::PointingHandCursor);
    setProperty("variant", "dropdownField");
    connect(this, &QPushButton::clicked, this, [this] { openPicker(); });
    connect(m_provider, &PhoneFieldProvider::changed, this, &CountryDropdownField::showCountry);
    showCountry();
}

CountryDropdownField::~CountryDropdownField()
{
    // The dialog holds a reference to the provider, so it is closed while the provider still
    // exists.
    if (m_picker)
        m_picker->close();
    m_provider->dispose();
}

const CountryModel &CountryDropdownField::selectedCountry() const
{
    return m_provider->selectedCountry();
}

void CountryDropdownField::showCountry()
{
    const CountryModel &country = m_provider->selectedCountry();
    setIcon(QIcon(countryFlag(country.isoCode())));
    setText(country.name() + QStringLiteral("  ▾"));
}

void CountryDropdownField::setInitialCountryCode(const std::optional<QString> &code)
{
    // Compares with the last code passed in, not with the shown country: after "IN" and a user's
    // pick of another country, a second "IN" keeps that pick.
    if (code == m_initialCountryCode)
        return;
    m_initialCountryCode = code;
    m_provider->onCountrySelected(CountryData::byIso(code));
}

CountryPickerDialog *CountryDropdownField::openPicker()
{
    m_provider->clearSearch();
    auto *dialog = new CountryPickerDialog(
        *m_provider,
        [this](const CountryModel &country) {
            // Stored first, so a countryChosen handler that reads selectedCountry() gets the new
            // country.
            m_provider->onCountrySelected(country);
            emit countryChosen(country);
        },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_picker = dialog;
    dialog->open();
    return dialog;
}
