/*
 * Keeps the selected interface language, saves a choice and loads its texts, and can derive a
 * language from an IP lookup. Construction restores the saved language; a change updates the
 * selection first, then saves, then loads. Detection runs lookup, matching and the normal change
 * in that order, and gives way to an existing choice. The demo variant selects and saves a
 * language and a currency but loads no texts itself. Views follow through the changed signal.
 */
#include "localization/language_provider.h"

#include <QPointer>

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/json_utils.h"
#include "core/utils/log_text.h"
#include "localization/simple_currency.h"

#include <QDebug>

#include <chrono>

namespace {

l10n::Locale defaultLocale()
{
    return l10n::Locale{QStringLiteral("en"), QStringLiteral("US")};
}

// The first table row whose (canonical) language code equals `code`.
std::optional<l10n::Locale> rowForLanguage(const QString &code)
{
    // Only the table's side is made canonical; the code passed in is compared as it is, so "id"
    // finds a row and "in" does not.
    for (const LanguageRow &row : LanguageProvider::languageTable()) {
        if (l10n::canonicalLanguageCode(row.locale->languageCode) == code)
            return row.locale;
    }
    return std::nullopt;
}

// Whether a language was saved by a choice. The preferences answer "en"
// both for a saved English and for nothing saved, so only another code
// counts as a choice read back.
bool savedLanguageIsAChoice()
{
    return AppPref::getSavedLanguageCode().has_value();
}

QString textOr(const nlohmann::ordered_json &object, const char *key, const QString &fallback)
{
    // A field that is absent, null or a number keeps the fallback, because converting a non-string
    // would throw and lose the whole reply.
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get<std::string>());
}

void logLookupFailure(const QString &why)
{
    qWarning().noquote() << "IP country lookup failed:" << why;
}

}   // namespace

LanguageProvider::LanguageProvider(ApiClient *client, QObject *parent) : QObject(parent), m_lookups(client)
{
    // Nothing outside can be connected to changed() this early, so a view has to read the initial
    // state itself.
    loadSavedLanguage();
}

const QList<LanguageRow> &LanguageProvider::languageTable()
{
    static const QList<LanguageRow> rows = [] {
        const std::pair<const char *, const char *> table[] = {
            {"en_US", "English - Default"},
            {"sq_AL", "Albanian - Shqip"},
            {"ar_AE", "Arabic - عربي"},
            {"bn_IN", "Bangla - বাংলা"},
            {"zh_CN", "Chinese - 中文"},
            {"cs_CZ", "Czech - Čeština"},
            {"da_DK", "Danish - Dansk"},
            {"nl_NL", "Dutch - Nederlands"},
            {"et_EE", "Estonian - Eesti"},
            {"fi_FI", "Finnish - Suomi"},
            {"fr_FR", "French - Français"},
            {"de_DE", "German - Deutsch"},
            {"el_GR", "Greek - Ελληνικά"},
            {"gu_IN", "Gujarati - ગુજરાતી"},
            {"hi_IN", "Hindi - हिंदी"},
            {"id_ID", "Indonesian - Bahasa Indonesia"},
            {"it_IT", "Italian - Italiano"},
            {"ja_JP", "Japanese - 日本語"},
            {"kn_IN", "Kannada - ಕನ್ನಡ"},
            {"ko_KR", "Korean - 한국어"},
            {"lt_LT", "Lithuanian - Lietuvių"},
            {"ms_MY", "Malay - Bahasa Melayu"},
            {"ml_IN", "Malayalam - മലയാളം"},
            {"mr_IN", "Marathi - मराठी"},
            {"no_NO", "Norwegian - Norsk"},
            {"pl_PL", "Polish - Polski"},
            {"pt_PT", "Portuguese - Português"},
            {"ro_RO", "Romanian - Română"},
            {"ru_RU", "Russian - Русский"},
            {"sl_SI", "Slovenian - Slovenščina"},
            {"es_ES", "Spanish - Español"},
            {"sv_SE", "Swedish - Svenska"},
            {"ta_IN", "Tamil - தமிழ்"},
            {"te_IN", "Telugu - తెలుగు"},
            {"th_TH", "Thai - ไทย"},
            {"tr_TR", "Turkish - Türkçe"},
            {"vi_VN", "Vietnamese - Tiếng Việt"},
        };
        QList<LanguageRow> list;
        for (const auto &[code, title] : table) {
            const QString name = QString::fromLatin1(code);
            // The split relies on two-letter language codes: "pt_PT" gives "pt" from the first two
            // characters and "PT" from position 3 on.
            list.append(LanguageRow{l10n::Locale{name.left(2), name.mid(3)}, QString::fromUtf8(title)});
        }
        return list;
    }();
    return rows;
}

QList<l10n::Locale> LanguageProvider::supportedLocales()
{
    QList<l10n::Locale> locales;
    for (const LanguageRow &row : languageTable())
        locales.append(*row.locale);
    return locales;
}

LanguageRow LanguageProvider::selectedLanguage() const
{
    // Language and country must both match. The selection can be a locale outside the table, and
    // then the default row below is returned.
    for (const LanguageRow &row : languageTable()) {
        if (*row.locale == m_locale)
            return row;
    }
    return {};
}

QList<LanguageRow> LanguageProvider::filteredLanguages() const
{
    if (m_searchQuery.isEmpty())
        return languageTable();
    // Titles carry the English and the native name, so both "german" and "deutsch" find "German -
    // Deutsch".
    const QString wanted = m_searchQuery.toLower();
    QList<LanguageRow> rows;
    for (const LanguageRow &row : languageTable()) {
        if (row.title.toLower().contains(wanted))
            rows.append(row);
    }
    return rows;
}

void LanguageProvider::setSearchQuery(const QString &query)
{
    m_searchQuery = query;
    emit changed();
}

void LanguageProvider::loadSavedLanguage()
{
    // Only the language code is stored; the country comes from the table, so "de" restores de_DE.
    // An empty code or one without a row gives en_US.
    const QString code = AppPref::getLanguageCode();
    m_locale = code.isEmpty() ? defaultLocale() : rowForLanguage(code).value_or(defaultLocale());
    emit changed();
}

bool LanguageProvider::languageChosen() const
{
    return m_choiceMade || savedLanguageIsAChoice();
}

QCoro::Task<> LanguageProvider::changeLanguage(l10n::Locale locale)
{
    // The load may outlive a screen's own holder; nothing is touched after it went.
    const QPointer<LanguageProvider> self(this);
    // Set before the first suspension, so a detection still waiting for its lookup sees the choice
    // when it checks again.
    m_choiceMade = true;
    emit changed();
    try {
        // The country asked for gives way to the table's: de_AT becomes de_DE. A language without
        // a row keeps its locale unchanged.
        const l10n::Locale chosen = rowForLanguage(locale.languageCode).value_or(locale);
        m_locale = chosen;
        const QString code = chosen.languageCode;
        // From here on only locals of the coroutine are used, since the provider may be destroyed
        // during either wait. If saving throws, the load is skipped.
        auto saving = AppPref::setLanguageCode(code);
        co_await std::move(saving);
        auto loading = l10n::AppLocalizationsDelegate::load(chosen);
        co_await std::move(loading);
    } catch (const std::exception &error) {
        qWarning() << "changing the language failed:" << error.what();
    }
    // Sent after a failure too, because the selection has changed by then; after a success it
    // tells views that the load has finished.
    if (self)
        emit self->changed();
}

IpCountry LanguageProvider::readCountry(const QByteArray &body)
{
    IpCountry country;
    qDebug().noquote() << "IP country lookup:" << logtext::bounded(body);
    try {
        QString parseError;
        const std::optional<nlohmann::ordered_json> parsed = jsonutil::parse(body, &parseError);
        if (!parsed) {
            logLookupFailure(parseError);
            return country;
        }
        const nlohmann::ordered_json &json = *parsed;
        if (!json.is_object()) {
            logLookupFailure(QStringLiteral("the reply is not a JSON object"));
            return country;
        }
        // Passing the current value as fallback leaves the default in place for a field the reply
        // lacks.
        country.countryCode = textOr(json, "country_code", country.countryCode);
        country.countryName = textOr(json, "country_name", country.countryName);
        country.currency = textOr(json, "currency", country.currency);
        country.languages = textOr(json, "languages", country.languages);
        // Any JSON object gets here, even an empty one. The early returns leave the flag as it
        // was, which lets callers tell a real reply from plain defaults.
        country.answered = true;
        qDebug().noquote() << "IP country code:" << country.countryCode;
    } catch (const nlohmann::json::exception &error) {
        logLookupFailure(QString::fromUtf8(error.what()));
    }
    return country;
}

QCoro::Task<IpCountry> LanguageProvider::getCountryFromIP()
{
    auto sending = m_lookups.lookup();
    const ApiResult result = co_await std::move(sending);
    if (!result) {
        // An error status counts as a failed lookup even when its body is JSON.
        logLookupFailure(result.error().message);
        co_return IpCountry{};
    }
    co_return readCountry(result.value().raw);
}

std::optional<l10n::Locale> LanguageProvider::matchLanguage(const IpCountry &country)
{
    // The reply's order decides: "de-CH,fr-CH" tries "de" first and yields de_DE, although the
    // country is CH.
    const QStringList parts = country.languages.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString code = part.section(QLatin1Char('-'), 0, 0);
        if (const auto locale = rowForLanguage(code))
            return locale;
    }
    // Reached when no listed language has a row. The first row of the country wins, so "IN" gives
    // bn_IN, which stands before the other Indian languages.
    for (const LanguageRow &row : languageTable()) {
        if (row.locale->countryCode == country.countryCode)
            return row.locale;
    }
    return std::nullopt;
}

QCoro::Task<> LanguageProvider::autoDetectLanguageFromIP()
{
    // The flag also stays set after a failed lookup, so each provider tries detection once.
    if (m_detectionDone)
        co_return;
    // Set before the lookup: a second call while it runs returns at once.
    m_detectionDone = true;
    // A language the user chose (or a demo start saved) is never replaced.
    if (languageChosen())
        co_return;
    auto lookup = getCountryFromIP();
    // The user may pick a language during this wait, which is why languageChosen() is asked again
    // afterwards.
    const IpCountry country = co_await std::move(lookup);
    // A failed lookup only knows the defaults: it must not switch to English.
    if (!country.answered || languageChosen())
        co_return;
    const std::optional<l10n::Locale> match = matchLanguage(country);
    if (!match)
        co_return;
    m_countryName = country.countryName;
    const l10n::Locale locale = *match;
    // This takes the same path as a manual choice, so the detected language is saved and counts as
    // chosen from then on.
    auto changing = changeLanguage(locale);
    co_await std::move(changing);
}

QCoro::Task<> LanguageProvider::autoSelectDefaultFromIPForDemo()
{
    auto lookup = getCountryFromIP();
    const IpCountry country = co_await std::move(lookup);
    // Neither an earlier choice nor the answered flag is checked here: a failed lookup goes on
    // with the default country values, and en_US is used if they match no row.
    m_locale = matchLanguage(country).value_or(defaultLocale());
    // Makes a later autoDetectLanguageFromIP return without a lookup.
    m_choiceMade = true;
    const QString code = m_locale.languageCode;
    auto savingCode = AppPref::setLanguageCode(code);
    co_await std::move(savingCode);
    const QString symbol = l10n::simpleCurrencySymbol(country.currency);
    auto savingCurrency = AppPref::setShopCurrency(symbol);
    co_await std::move(savingCurrency);
    m_countryName = country.countryName;
    // Sent once, after both values are saved and the country name is set, so views see them
    // together.
    emit changed();
}
