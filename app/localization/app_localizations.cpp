/*
 * Builds one flat key-to-text table per language from its JSON modules and answers lookups from
 * it, then from English, then with the key itself. A load can suspend at each file read, so
 * several loads may overlap; a ticket taken at the start decides which one may publish. Publishing
 * copies the loaded object into a global pointer, and the free lookup functions read only that.
 * The copy shares the English table and its log state with the original. Keys found in neither
 * language collect in a list under its own mutex.
 */
#include "localization/app_localizations.h"

#include "localization/asset_loader.h"

#include "core/utils/json_utils.h"

#include <QDebug>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

namespace l10n {

namespace {

// Null until a load publishes. It is replaced as a whole and its target is const, so whoever still
// holds an older pointer keeps a complete older table.
std::shared_ptr<const AppLocalizations> g_current;
// Every load takes a ticket; only the newest ticket may become current.
quint64 g_lastRequest = 0;

QString textForm(const nlohmann::ordered_json &value)
{
    // Asking a number or an object for a std::string would throw, so other values are shown as
    // their JSON text: 5 becomes "5" and true becomes "true".
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

bool isPlainLanguageCode(const QString &code)
{
    // "en" and "aam" pass; an empty code, "e", "pt_BR" and "../x" do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{2,8}$"));
    return pattern.match(code).hasMatch();
}

QString modulePath(const QString &code, const QString &module)
{
    // Both arguments go in with one call, so a percent sign inside the code is not expanded again.
    // "de" and "tax" give "assets/lang/de/tax.json".
    return QStringLiteral("assets/lang/%1/%2.json").arg(code, module);
}

void logLoadError(const QString &module, const QString &code)
{
    qWarning().noquote()
        << QStringLiteral("❌ Localization Error: Could not load '%1.json' for language '%2'.").arg(module, code);
}

// Adds the members of one module file in file order; false when the text is
// not a JSON object. Members merged before a failure stay.
bool mergeModule(const QByteArray &text, const QString &module, QHash<QString, QString> &strings)
{
    // A JSON exception from a conversion becomes the same false as unusable text, so one bad
    // module cannot end the whole load.
    try {
        const std::optional<nlohmann::ordered_json> parsed = jsonutil::parse(text);
        if (!parsed || !parsed->is_object())
            return false;
        const nlohmann::ordered_json &json = *parsed;
        for (const auto &[name, value] : json.items()) {
            const QString key = QString::fromStdString(name);
            // The table already holds the earlier modules, so a repeat across files shows up here.
            // If "auth" and "common" both define a key, the text from "common" stays because it is
            // merged later.
            if (strings.contains(key))
                qWarning().noquote()
                    << QStringLiteral(" Localization Warning: Duplicate Key '%1' found in %2.json").arg(key, module);
            strings.insert(key, textForm(value));
        }
        return true;
    } catch (const nlohmann::json::exception &) {
        return false;
    }
}

// Also compared with the requested code, so that loading English builds no second English table.
const QString kFallbackCode = QStringLiteral("en");

QMutex g_missingMutex;
QStringList g_missing;

void noteMissing(const QString &key)
{
    if (key.isEmpty())
        return;
    QMutexLocker lock(&g_missingMutex);
    // The linear search keeps the keys unique and in the order in which they were first missed.
    if (g_missing.contains(key))
        return;
    g_missing.append(key);
}

}   // namespace

// Held through a shared pointer because a mutex cannot be copied while AppLocalizations is. The
// two hashes are filled before the object is attached and only read afterwards; the set of logged
// modules keeps changing, and the mutex guards it.
struct AppLocalizations::Fallback {
    QHash<QString, QString> strings;
    // The module each English key comes from, for the miss log.
    QHash<QString, int> moduleOf;
    QMutex mutex;
    QSet<int> loggedModules;
};

QString Locale::name() const
{
    return countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
}

QString canonicalLanguageCode(const QString &code)
{
    // The deprecated language subtags and their replacements.
    static const QHash<QString, QString> replacements = {
        {"in", "id"},   {"iw", "he"},   {"ji", "yi"},   {"jw", "jv"},   {"mo", "ro"},   {"aam", "aas"}, {"adp", "dz"},
        {"aue", "ktz"}, {"ayx", "nun"}, {"bgm", "bcg"}, {"bjd", "drl"}, {"ccq", "rki"}, {"cjr", "mom"}, {"cka", "cmr"},
        {"cmk", "xch"}, {"coy", "pij"}, {"cqu", "quh"}, {"drh", "khk"}, {"drw", "prs"}, {"gav", "dev"}, {"gfx", "vaj"},
        {"ggn", "gvr"}, {"gti", "nyc"}, {"guv", "duz"}, {"hrr", "jal"}, {"ibi", "opa"}, {"ilw", "gal"}, {"jeg", "oyb"},
        {"kgc", "tdf"}, {"kgh", "kml"}, {"koj", "kwv"}, {"krm", "bmf"}, {"ktr", "dtp"}, {"kvs", "gdj"}, {"kwq", "yam"},
        {"kxe", "tvd"}, {"kzj", "dtp"}, {"kzt", "dtp"}, {"lii", "raq"}, {"lmm", "rmx"}, {"meg", "cir"}, {"mst", "mry"},
        {"mwj", "vaj"}, {"myt", "mry"}, {"nad", "xny"}, {"ncp", "kdz"}, {"nnx", "ngv"}, {"nts", "pij"}, {"oun", "vaj"},
        {"pcr", "adx"}, {"pmc", "huw"}, {"pmu", "phr"}, {"ppa", "bfy"}, {"ppr", "lcq"}, {"pry", "prt"}, {"puz", "pub"},
        {"sca", "hle"}, {"skk", "oyb"}, {"tdu", "dtp"}, {"thc", "tpo"}, {"thx", "oyb"}, {"tie", "ras"}, {"tkk", "twm"},
        {"tlw", "weo"}, {"tmp", "tyj"}, {"tne", "kak"}, {"tnf", "prs"}, {"tsf", "taj"}, {"uok", "ema"}, {"xba", "cax"},
        {"xia", "acn"}, {"xkh", "waw"}, {"xsj", "suj"}, {"ybd", "rki"}, {"yma", "lrr"}, {"ymt", "mtm"}, {"yos", "zom"},
        {"yuu", "yug"},
    };
    // The second argument is the default, so an unknown code comes back as it was. The match is
    // case-sensitive: "iw" becomes "he", but "IW" stays.
    return replacements.value(code, code);
}

const QStringList &translationModules()
{
    // The entries are file names, so their spelling must match the files exactly. The position
    // matters twice: it settles duplicate keys, and Fallback::moduleOf stores it as the index from
    // which the log line gets the module name.
    static const QStringList modules = {
        "additional_menu",
        "admin_dashboard",
        "auth",
        "common",
        "coupon_code",
        "expense",
        "manage_staff",
        "online_order",
        "report",
        "settings",
        "tax",
        "video",
        "restaurant_profile",
        "manage_table",
        "website_builder",
        "manage_inventory",
        "managemenu",
        "end_of_day_settlement",
        "customization_settings",
        "printer_setting",
        "real_time_offer",
        "menu_screen",
        "order_detail",
        "settel_print",
        "downlode_qr",
        "customer_management",
        "dashboard_overview",
        "local_server",
        "free_offer",
        "credit_customer",
        "whatsapp_marketing",
        "cfd",
        "refer_and_earn",
        "restaurant_refer",
        "weight_scale",
        "item_deal",
        "manage_delivery_zone",
        "bio_link",
    };
    return modules;
}

const QStringList &supportedLanguageCodes()
{
    static const QStringList codes = {
        "sq", "ar", "bn", "zh", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr",
        "gu", "hi", "id", "it", "ja", "kn", "ko", "lt", "ml", "mr", "ms", "nl", "no",
        "pl", "pt", "ro", "ru", "sl", "sv", "ta", "te", "th", "tr", "vi",
    };
    return codes;
}

QString AppLocalizations::translate(const QString &key) const
{
    // A key that is present counts as translated even when its text is empty; English is consulted
    // only when the key is absent.
    const auto it = m_localizedStrings.constFind(key);
    if (it != m_localizedStrings.constEnd())
        return *it;
    // There is no fallback when this language is English itself, or before a load has completed
    // the English table.
    if (!m_fallback) {
        noteMissing(key);
        return key;
    }
    const auto english = m_fallback->strings.constFind(key);
    if (english == m_fallback->strings.constEnd()) {
        noteMissing(key);
        return key;
    }
    // One line per module is enough to see which translation is missing.
    const int module = m_fallback->moduleOf.value(key);
    bool first = false;
    {
        // Check and insert share one lock, so two callers cannot both see the module as new. The
        // log line is written after the lock is released.
        QMutexLocker lock(&m_fallback->mutex);
        first = !m_fallback->loggedModules.contains(module);
        if (first)
            m_fallback->loggedModules.insert(module);
    }
    if (first)
        qWarning().noquote() << QStringLiteral("Localization: '%1' has no text for '%2' (%3.json); showing English.")
                                    .arg(m_locale.languageCode, key, translationModules().value(module));
    return *english;
}

QCoro::Task<bool> AppLocalizations::load()
{
    // Taken before the first suspension, so the order of requests counts and not the order of
    // finishing. If load 1 ends after load 2 has started, it finds 2 here and returns false.
    const quint64 ticket = ++g_lastRequest;
    // A repeated load starts from an empty table. Lookups through tr are not disturbed, because
    // they read the published copy.
    m_localizedStrings = QHash<QString, QString>();
    // Only the folder uses the current code. A locale of "iw" reads the "he" files, while locale()
    // still reports "iw".
    const QString code = canonicalLanguageCode(m_locale.languageCode);
    // The code names a folder: anything but letters would reach outside it.
    const bool usableCode = isPlainLanguageCode(code);

    // A module that fails is logged and skipped, so a language with some or all files absent still
    // loads and leans on English.
    for (const QString &module : translationModules()) {
        bool loaded = false;
        if (usableCode) {
            const QString path = modulePath(code, module);
            const std::optional<QByteArray> text = co_await assets::loadText(path);
            loaded = text && mergeModule(*text, module, m_localizedStrings);
        }
        if (!loaded)
            logLoadError(module, code);
    }

    m_fallback.reset();
    if (code != kFallbackCode) {
        // Filled as a local and attached only when complete, so a translate call during the reads
        // never meets a half-built English table.
        auto fallback = std::make_shared<Fallback>();
        const QStringList &modules = translationModules();
        for (int index = 0; index < modules.size(); ++index) {
            const std::optional<QByteArray> text = co_await assets::loadText(modulePath(kFallbackCode, modules[index]));
            if (!text)
                continue;
            // English's own duplicates are reported when English is loaded.
            QHash<QString, QString> strings;
            // Each English module is merged into its own table first, so one that fails midway
            // adds nothing, unlike the loop above, where the members already merged stay.
            if (mergeModule(*text, modules[index], strings)) {
                for (auto it = strings.constBegin(); it != strings.constEnd(); ++it) {
                    // Both hashes are overwritten together, so the stored index names the module
                    // whose text won.
                    fallback->strings.insert(it.key(), it.value());
                    fallback->moduleOf.insert(it.key(), index);
                }
            }
        }
        m_fallback = std::move(fallback);
    }

    // Nothing suspends between this check and the assignment, so no other load on this thread can
    // take a ticket in between.
    if (ticket != g_lastRequest)
        co_return false;
    g_current = std::make_shared<const AppLocalizations>(*this);
    co_return true;
}

bool AppLocalizations::hasText(const QString &key) const
{
    // Only asks: unlike translate, it neither logs nor records a miss.
    return m_localizedStrings.contains(key) || (m_fallback && m_fallback->strings.contains(key));
}

std::shared_ptr<const AppLocalizations> AppLocalizations::current()
{
    return g_current;
}

void AppLocalizations::resetCurrent()
{
    // The ticket counter is left alone, so a load already under way can still publish afterwards.
    g_current.reset();
}

bool AppLocalizationsDelegate::isSupported(const Locale &locale)
{
    // "in" is accepted because it becomes "id", which is listed; "iw" becomes "he", which is not.
    return supportedLanguageCodes().contains(canonicalLanguageCode(locale.languageCode));
}

QCoro::Task<std::shared_ptr<AppLocalizations>> AppLocalizationsDelegate::load(Locale locale)
{
    // The coroutine holds this pointer until the load ends, which keeps the object alive as load()
    // requires. The caller gets the object even if a newer request kept it from becoming current.
    auto localizations = std::make_shared<AppLocalizations>(std::move(locale));
    co_await localizations->load();
    co_return localizations;
}

QString tr(const QString &key)
{
    // With nothing loaded the key is returned without being recorded as missing.
    const AppLocalizations *current = g_current.get();
    return current ? current->translate(key) : key;
}

QString tr(const char *key)
{
    return tr(QString::fromUtf8(key));
}

bool textsAreFor(const Locale &locale)
{
    // Language and country must both match as they were given: "de" is not "de_DE".
    const AppLocalizations *current = g_current.get();
    return current && current->locale() == locale;
}

QStringList missingKeys()
{
    QMutexLocker lock(&g_missingMutex);
    return g_missing;
}

void clearMissingKeys()
{
    QMutexLocker lock(&g_missingMutex);
    g_missing.clear();
}

}   // namespace l10n
