#pragma once

#include "localization/app_localizations.h"

#include <Qt>

class LanguageProvider;

namespace l10n {

// Right to left for a language written that way (Arabic), else left to right.
Qt::LayoutDirection layoutDirectionOf(const Locale &locale);

// Turns the application's layout with the language: now, and at each change.
void followLayoutDirection(LanguageProvider &language);

}   // namespace l10n
