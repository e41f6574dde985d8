#pragma once
// The language of everything the programs show beyond their catalogues: the texts they added
// (platform/Texts.h) and Qt's own (message box buttons, the file dialog). Languages are the
// catalogues' indexes: 0 Czech, 1 English, 2 German, 3 Swedish, 4 Russian.
#include <QString>

namespace platform {

inline constexpr int czech = 0;
inline constexpr int english = 1;
inline constexpr int languageCount = 5;

// The desktop's language as an index, for a first start that has no language file yet:
// English when the desktop speaks none of the five.
int desktopLanguage();

// The locale name of a language index ("cs", "en", "de", "sv", "ru"); English's for an index
// outside 0 to 4.
QString localeNameOf(int language);

// Makes `language` the language of the added texts and of Qt's own texts, from now on. Qt's
// translations come from Qt's translations folder (Debian: qt6-translations-l10n); where one
// is missing, Qt's texts stay English and nothing else changes.
void useLanguage(int language);

// The language of the added texts: the last one used, English until then.
int textLanguage();

} // namespace platform
