#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// The translated-string lookup: one table per language, merged from the JSON
// files "assets/lang/<code>/<module>.json" in a fixed module order.
namespace l10n {

// A language and country pair ("de", "DE"). Kept as plain codes so that a
// language outside the supported list keeps its own value.
struct Locale {
    QString languageCode;
    QString countryCode;

    // "de_DE", or "de" without a country.
    QString name() const;
    bool operator==(const Locale &other) const = default;
};

// The current code of a deprecated language subtag ("in" -> "id", "iw" -> "he",
// ...); any other code unchanged.
QString canonicalLanguageCode(const QString &code);

// The 37 translation modules in load order; a later module wins a duplicate key.
const QStringList &translationModules();
// The 37 language codes that have translations.
const QStringList &supportedLanguageCodes();

// One loaded language.
class AppLocalizations {
public:
    explicit AppLocalizations(Locale locale) : m_locale(std::move(locale)) {}

    const Locale &locale() const { return m_locale; }
    // The text under `key`; else the English text (a language whose
    // translation has not landed stays usable); else the key itself.
    QString translate(const QString &key) const;
    // True when the key has a text in this language or in English.
    bool hasText(const QString &key) const;

    // Merges every module of the language and makes the result the current
    // translations, unless a load requested later has already finished or
    // is still under way (only the newest request's result is kept). True
    // when this load became current. The object must outlive the task.
    QCoro::Task<bool> load();

    // The translations that `tr` answers from; null before the first load.
    static std::shared_ptr<const AppLocalizations> current();
    // Back to "nothing loaded" (tests).
    static void resetCurrent();

private:
    struct Fallback;

    Locale m_locale;
    QHash<QString, QString> m_localizedStrings;
    // English, for keys the language lacks; empty when the language is English.
    std::shared_ptr<Fallback> m_fallback;
};

// Hands translations to the root: which languages exist and how to load one.
class AppLocalizationsDelegate {
public:
    // True when the language code (after canonicalisation) is supported; the
    // country is ignored.
    static bool isSupported(const Locale &locale);
    static QCoro::Task<std::shared_ptr<AppLocalizations>> load(Locale locale);
    // Each rebuild of the root reloads: the language may have changed.
    static bool shouldReload() { return true; }
};

// The translation of `key` in the current language; the key itself when
// nothing is loaded yet or the key is unknown. Never fails, never waits.
QString tr(const QString &key);
QString tr(const char *key);

// True when the current translations are those of `locale`.
bool textsAreFor(const Locale &locale);

// The keys asked for since the start (or the last clear) that had no text in
// the loaded language nor in English, and so were shown as they are.
QStringList missingKeys();
void clearMissingKeys();

}   // namespace l10n
