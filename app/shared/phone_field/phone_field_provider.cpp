/*
 * Holds one control's chosen country and its filtered country list, and delays searching until
 * typing pauses. Query text waits in m_pendingQuery while the timer runs; applySearch() then makes
 * it the current query, filters again and emits changed(). A country or query equal to the current
 * one causes no signal, and dispose() ends both timer and notifications.
 */
#include "shared/phone_field/phone_field_provider.h"

#include "shared/country/country_data.h"
#include "shared/phone_field/phone_validator_service.h"

PhoneFieldProvider::PhoneFieldProvider(const std::optional<QString> &initialCountryCode, bool isRequired,
                                       std::chrono::milliseconds searchDebounce, QObject *parent)
    : QObject(parent), m_selectedCountry(CountryData::byIso(initialCountryCode)),
      m_filteredCountries(CountryData::countries()), m_isRequired(isRequired)
{
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDebounce);
    connect(&m_searchTimer, &QTimer::timeout, this, &PhoneFieldProvider::applySearch);
}

PhoneFieldProvider::~PhoneFieldProvider()
{
    dispose();
}

void PhoneFieldProvider::onCountrySelected(const CountryModel &country)
{
    if (m_disposed || country == m_selectedCountry)
        return;
    m_selectedCountry = country;
    emit changed();
}

void PhoneFieldProvider::onSearchChanged(const QString &query)
{
    if (m_disposed)
        return;
    m_pendingQuery = query;
    // start() restarts a running timer: at 300 ms, edits at 0 and 200 lead to one search at 500.
    m_searchTimer.start();
}

void PhoneFieldProvider::applySearch()
{
    if (m_disposed || m_pendingQuery == m_searchQuery)
        return;
    m_searchQuery = m_pendingQuery;
    m_filteredCountries = filterCountries(m_searchQuery);
    emit changed();
}

void PhoneFieldProvider::clearSearch()
{
    if (m_disposed || m_searchQuery.isEmpty())
        return;
    // Stopped so that a later edit still waiting cannot filter the list again after this reset.
    m_searchTimer.stop();
    m_searchQuery.clear();
    m_pendingQuery.clear();
    m_filteredCountries = CountryData::countries();
    emit changed();
}

std::optional<QString> PhoneFieldProvider::validate(const std::optional<QString> &value) const
{
    return PhoneValidatorService::validate(value, m_selectedCountry, m_isRequired);
}

void PhoneFieldProvider::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_searchTimer.stop();
    // Cuts every receiver off, so widgets being torn down get no more changed() calls.
    disconnect(this, &PhoneFieldProvider::changed, nullptr, nullptr);
}

QList<CountryModel> PhoneFieldProvider::filterCountries(const QString &query)
{
    const QString text = query.trimmed().toLower();
    if (text.isEmpty())
        return CountryData::countries();
    // Calling codes carry a "+", so "91" is tried as "+91"; a word such as "in" becomes "+in" and
    // can match only by name or ISO code.
    const QString dial = text.startsWith(QLatin1Char('+')) ? text : QLatin1Char('+') + text;
    QList<CountryModel> rows;
    for (const CountryModel &country : CountryData::countries()) {
        if (country.name().toLower().contains(text) || country.isoCode().toLower().startsWith(text)
            || country.dialCode().startsWith(dial))
            rows.append(country);
    }
    return rows;
}
