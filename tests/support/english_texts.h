#pragma once

// Makes the shipped English texts the current translations, so that a test
// reads the texts a user sees rather than their keys.
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"

#include <QCoro/QCoroTask>

namespace tablorix_test {

inline bool loadEnglishTexts()
{
    assets::setRoot(QStringLiteral(TABLORIX_TEST_ASSETS_DIR));
    const auto english =
        QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()}));
    return english && english->hasText(QStringLiteral("save"));
}

}   // namespace tablorix_test
