#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Shortcuts (.lnk files) as the installer places them and the shell opens them. On Windows a
// shortcut is the shell's own binary file and is copied as it is. Elsewhere a shortcut is a
// small text file of our own, like a Windows .url file, with CR LF lines:
//
//     [Shortcut]
//     Target=C:\WinZRT\KXT GENER.exe
//     WorkingDirectory=C:\WinZRT        (optional)
//     Icon=kxt-generator                (optional: an icon name of the desktop's theme)
//
// and a shortcut placed on the desktop becomes a freedesktop launcher, <name>.desktop,
// because that is what Linux file managers and desktops start.
namespace platform {

struct Shortcut {
    QString target;           // Windows path of a program, a folder or a document
    QString workingDirectory; // Windows path; empty when not given
    QString icon;             // icon name; empty when not given
};

// The shortcut file's bytes: 8-bit text in the code page of the program's users.
QByteArray shortcutFileText(const Shortcut &shortcut);
// A shortcut file's bytes read back; nothing when they are not in that format (a real
// Windows shortcut, an empty stand-in) or name no target.
std::optional<Shortcut> parseShortcut(const QByteArray &bytes);
// Reads the shortcut file at a Windows path; raises IoError when it cannot be read or is not
// in that format.
Shortcut readShortcut(const QString &path);

// A shortcut to a program (a .exe target, as Windows decides it) starts it; one to a folder
// or a document opens it.
bool startsProgram(const Shortcut &shortcut);

// The host paths a launcher names.
struct LauncherPaths {
    QString driveC;           // the drive C folder the installation went to
    QString target;           // the shortcut's target
    QString workingDirectory; // its working directory; empty for none
    // A web page to open instead when the program is not there when the launcher is started
    // (a companion program that was never installed); empty for none.
    QString missingProgramPage;
};

// The Desktop Entry of the launcher called `name` for `shortcut`. A program becomes
// Type=Application whose Exec runs it with $ZRT_DRIVE_C pinned to `paths.driveC` (every
// argument quoted, string values escaped and percent signs doubled, as launchers read them); a
// folder or document becomes Type=Link with a percent-encoded file:// URL. Lines end in LF; the
// text is meant to be written as UTF-8.
QString launcherText(const QString &name, const Shortcut &shortcut, const LauncherPaths &paths);

// Places the shortcut file `shortcut` on the desktop at `desktopPath`, the .lnk path it has on
// Windows (Windows paths both). On Windows a copy. Elsewhere <name>.desktop is written beside
// where <name>.lnk would go, mode 0755 (desktops start only executable launchers), and a
// <name>.lnk left there by an earlier installation is removed. Raises IoError when the
// shortcut cannot be read or is not one of ours, or the launcher cannot be written.
// `missingProgramPage`: see LauncherPaths; on Windows, a link whose program is not there is
// placed as an Internet shortcut to that page, <name>.url, instead.
void placeShortcut(const QString &shortcut, const QString &desktopPath,
                   const QString &missingProgramPage = {});

// Removes what placeShortcut placed at `desktopPath`, in any of its forms; a missing one is no
// error. Raises IoError when one exists and cannot be deleted.
void removeShortcut(const QString &desktopPath);

} // namespace platform
