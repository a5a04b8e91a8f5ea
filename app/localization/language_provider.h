#pragma once

#include "localization/app_localizations.h"
#include "localization/ip_country_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class ApiClient;

// One row of the supported-language table; the row of a locale outside the
// table has neither locale nor title.
struct LanguageRow {
    std::optional<l10n::Locale> locale;
    QString title;   // "German - Deutsch": the English name, " - ", the native name
};

// What the IP geolocation service said about this machine's public address.
// `answered` is false when the lookup failed and the texts are the defaults.
struct IpCountry {
    QString countryCode = QStringLiteral("US");
    QString countryName = QStringLiteral("United States");
    QString currency = QStringLiteral("USD");   // ISO 4217
    QString languages = QStringLiteral("en");   // "hi-IN,en": language tags, a region after "-"
    bool answered = false;
};

// The application language: the supported-language table, the current
// locale (restored from the preferences when created), the language
// screens' search text and the country found by the IP lookup. Notifies
// through changed(); the root reloads the translations for locale() then.
class LanguageProvider : public QObject {
    Q_OBJECT

public:
    // `client`: the HTTP client for the IP lookup; the shared one when null.
    explicit LanguageProvider(ApiClient *client = nullptr, QObject *parent = nullptr);

    static const QList<LanguageRow> &languageTable();
    static QList<l10n::Locale> supportedLocales();
    // The outside service of the IP lookup, as named in the endpoint settings.
    static QString ipServiceName() { return IpCountryRepository::serviceName(); }

    const l10n::Locale &locale() const { return m_locale; }
    // The table row of the current locale (language and country equal).
    LanguageRow selectedLanguage() const;
    // The rows whose title contains the search text, case ignored.
    QList<LanguageRow> filteredLanguages() const;
    const QString &searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    const QString &countryName() const { return m_countryName; }

    // Makes the table's locale of that language current (a locale outside
    // the table is kept as given), saves its code and loads its translations.
    QCoro::Task<> changeLanguage(l10n::Locale locale);
    // Never fails: a failed lookup gives the defaults with `answered` false.
    QCoro::Task<IpCountry> getCountryFromIP();
    // Once per run, and only while the user has not chosen a language:
    // picks the language of this machine's country. A failed lookup changes
    // nothing.
    QCoro::Task<> autoDetectLanguageFromIP();
    // Demo start: language and shop currency from the country (English and
    // "$" when nothing matches or the lookup fails).
    QCoro::Task<> autoSelectDefaultFromIPForDemo();

    // The table row that a lookup's languages (first) or country select.
    static std::optional<l10n::Locale> matchLanguage(const IpCountry &country);

signals:
    void changed();

private:
    void loadSavedLanguage();
    // A language was chosen in this run or read back from the preferences.
    bool languageChosen() const;
    static IpCountry readCountry(const QByteArray &body);

    IpCountryRepository m_lookups;
    l10n::Locale m_locale{QStringLiteral("en"), QStringLiteral("US")};
    QString m_searchQuery;
    QString m_countryName;
    bool m_detectionDone = false;
    bool m_choiceMade = false;
};
