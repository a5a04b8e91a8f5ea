#pragma once

class LanguageProvider;
class Navigator;

namespace l10n {

// The application root's part of a change of language: every notification of
// the holder loads the translations of its locale, and once a newly chosen
// language's texts are the current ones, the navigator makes its screens
// again so that the screens under the language screen read them too.
void followLanguageOnScreens(LanguageProvider &language, Navigator &navigator);

}   // namespace l10n
