/*
 * Derives the text direction from the language code alone and applies it application-wide, once
 * immediately and again after each changed(), with the provider as the connection's context.
 */
#include "localization/layout_direction.h"

#include "localization/language_provider.h"

#include <QGuiApplication>
#include <QLocale>

namespace l10n {

Qt::LayoutDirection layoutDirectionOf(const Locale &locale)
{
    return QLocale(canonicalLanguageCode(locale.languageCode)).textDirection();
}

void followLayoutDirection(LanguageProvider &language)
{
    auto apply = [&language] { QGuiApplication::setLayoutDirection(layoutDirectionOf(language.locale())); };
    QObject::connect(&language, &LanguageProvider::changed, &language, apply);
    apply();
}

}   // namespace l10n
