#pragma once
#include <QString>
#include <QStringList>

#include "platform/Files.h"

#include <functional>

namespace setup {

// The general error report's text when the desktop folder cannot be found.
inline const QString noDesktopText =
    QString::fromUtf8(u8"Nemůžu v registrech najít cestu k pracovní ploše.");

// Present in the settings directory once an installation has run: every later run is an
// upgrade and keeps the user's settings.
inline const QString installationMarker = QStringLiteral("C:\\WooKxDaz9\\InstalKXT.dat");

// What an installation needs from the desktop it runs on.
struct SetupHost {
    // The desktop folder as a Windows path; raises when there is none (GetDesktopDir).
    std::function<QString()> desktopDir;
    // The shell's "Open" verb; the installation does not wait for what it starts.
    std::function<void(const QString &)> shellOpen;
    // A plain message box, with `details` as its detailed text when not empty.
    std::function<void(const QString &text, const QString &details)> message;
    // Why the installation stopped before it could install (an error box).
    std::function<void(const QString &)> failure;
};

// One run of the installer: from the medium in the working directory onto drive C. It asks
// nothing; a medium file that is missing is passed over, and so is an old version that cannot
// be deleted. A copy, shortcut or folder that cannot be written does not stop the others, but
// the installation then ends with a report of what is missing instead of the completion
// message. Shortcuts reach the desktop in the host's form (platform::placeShortcut).
class Installation {
public:
    explicit Installation(SetupHost host);

    // The installation from the language to the medium clean-up; true when it ran to its end
    // and everything it found on the medium arrived. False when it stopped or ended
    // incomplete, after telling failure() why in the installer's language: the working
    // directory is not an installation medium (nothing has been written), the settings folder
    // cannot be made on drive C, or files or folders could not be written (the medium is then
    // left as it was; for a first installation no installation marker has been written in
    // either case, so the next run is a first installation again).
    // Raises platform::IoError for a language file shorter than four bytes (before anything is
    // installed), and whatever desktopDir raises at the first desktop operation (the steps
    // before it stay done).
    bool run();

    int Languagem = 0;
    bool instal = false;
    bool upgrade = false;

private:
    void readLanguage();
    bool isMedium() const;
    void chooseMode();
    void makeDirectories();
    void copyInitialData();
    void copyPictureSet();
    void copyProgramLists();
    void removeOldVersions();
    void copyPrograms();
    void copyRuntime(const QStringList &programs);
    void copyDriver();
    void copySettingsDocuments();
    void installEditorFiles();
    void placeShortcuts();
    void copyManuals();
    void markInstallation();
    void reportCompletion();
    void cleanUpMedium();

    // Each records what failed on drive C's or the desktop's side; a missing source is no
    // failure.
    void makeDir(const QString &path);
    using Copier = void (*)(const QString &from, const QString &to);
    void copy(const QString &from, const QString &to, Copier how = platform::copyFile);
    void copyAll(const QString &fromFolder, const QStringList &names, const QString &toFolder);
    void place(const QString &shortcut, const QString &onDesktop,
               const QString &missingProgramPage = {});

    // A file on the desktop; asks for the desktop folder the first time.
    QString onDesktop(const QString &name);

    SetupHost m_host;
    QString m_desktop;
    QStringList m_failures; // the system's texts, in the order they happened
};

} // namespace setup
