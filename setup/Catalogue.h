#pragma once
#include <QString>

// The installer's own message catalogue: one text per message id and language (0 Czech,
// 1 English, 2 German, 3 Swedish, 4 Russian).
namespace setup {

// An id or language the table does not define gives an empty text.
QString FATisk(int id, int languagem);

// What the installer says when it cannot install at all. These are ours, not the catalogue's:
// its numbered texts stay as the users know them.
enum class SetupText {
    NotAMedium,       // started from a folder that is not an installation medium
    NoSettingsFolder, // the settings folder on drive C cannot be made
};

// The text in the installer's language (English for a language it does not have), naming
// `folder` as the host shows it.
QString setupText(SetupText text, int languagem, const QString &folder);

} // namespace setup
