#pragma once

#include "shared/country/country_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

// The state of one country or phone control: the chosen country and the
// picker's search, applied once the text has stood still for the debounce
// time. Notifies through changed(). After dispose() only validate() acts.
class PhoneFieldProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchDebounce{300};

    PhoneFieldProvider(const std::optional<QString> &initialCountryCode, bool isRequired,
                       std::chrono::milliseconds searchDebounce = kSearchDebounce, QObject *parent = nullptr);
    ~PhoneFieldProvider() override;

    const CountryModel &selectedCountry() const { return m_selectedCountry; }
    const QString &searchQuery() const { return m_searchQuery; }
    const QList<CountryModel> &filteredCountries() const { return m_filteredCountries; }
    bool isRequired() const { return m_isRequired; }
    void setRequired(bool required) { m_isRequired = required; }
    bool isSearchPending() const { return m_searchTimer.isActive(); }
    bool isDisposed() const { return m_disposed; }

    void onCountrySelected(const CountryModel &country);
    void onSearchChanged(const QString &query);
    void clearSearch();
    std::optional<QString> validate(const std::optional<QString> &value) const;
    void dispose();

    // The rows a search text selects, in table order: name containing it,
    // ISO code or calling code starting with it.
    static QList<CountryModel> filterCountries(const QString &query);

signals:
    void changed();

private:
    void applySearch();

    CountryModel m_selectedCountry;
    QString m_searchQuery;
    QString m_pendingQuery;
    QList<CountryModel> m_filteredCountries;
    QTimer m_searchTimer;
    bool m_disposed = false;
    bool m_isRequired;
};
