#pragma once
#include <QByteArray>

namespace i18n {

// The language index stored in a binary language file: its first four bytes as a
// signed little-endian integer; further bytes are ignored. Fewer than four bytes raise
// platform::IoError. No range check: an index outside 0-4 selects no language.
int languageFromBytes(const QByteArray &bytes);

// The main window's language at start-up: C:\WooKxDaz9\dLangv.dat (binary), else the
// companion editor's C:\DI_Zuru\dLangv.dat read as text (its first whole number), else
// the desktop's language (English when it is none of the five).
int readStartupLanguage();

// Writes C:\WooKxDaz9\dLangv.dat as exactly four bytes: the index, little-endian.
void writeLanguage(int index);

} // namespace i18n
