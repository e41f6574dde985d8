#pragma once
#include <QString>
#include <QStringList>

// The installer's own message catalogue: one text per message id and language (0 Czech,
// 1 English, 2 German, 3 Swedish, 4 Russian).
namespace setup {

// An id or language the table does not define gives an empty text.
QString FATisk(int id, int languagem);

// What the installer says when it cannot install at all. These are ours, not the catalogue's:
// its numbered texts stay as the users know them.
enum class SetupText {
    NotAMedium,       // started from a folder that is not an installation medium
    NoSettingsFolder, // a folder the installation needs (the settings folder, the desktop) cannot
                      // be made
    Incomplete,       // files or folders could not be written to drive C (given as the folder)
};

// The text in the installer's language (English for a language it does not have), naming
// `folder` as the host shows it.
QString setupText(SetupText text, int languagem, const QString &folder);

// What a Linux user does so that the program may open the device's USB serial adapter, in the
// installer's language (English for a language it does not have): the completion message's
// details.
QString adapterNote(int languagem);

// The same for Windows, as the note the desktop's "KXT Driver" opens (CR LF lines): where the
// adapter's driver comes from, where Device Manager shows its COM number and what to do when
// none appears.
QString windowsAdapterNote(int languagem);

// The report of an installation that could not write everything to drive C (`driveC` as the
// host shows it): SetupText::Incomplete, then the first few of `failures` (each the system's
// own text, naming the file and the reason) and how many more there were.
QString incompleteText(int languagem, const QString &driveC, const QStringList &failures);
constexpr int failuresListed = 5;

} // namespace setup
