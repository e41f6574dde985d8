#pragma once
#include <QString>

// Every path the programs store, show, join or compare is Windows text
// ("C:\WooKxDaz9\COM_Nr.dat"); it becomes a host path only here, at the moment of a
// file operation. On Windows the mapping is the identity, unless $ZRT_DRIVE_C moves
// drive C into a folder (a drive of its own for a test). Elsewhere drive C: is a
// folder ($ZRT_DRIVE_C, else $XDG_DATA_HOME/zrtherapy/drive_c, else
// ~/.local/share/zrtherapy/drive_c) and drive Z: is the host's root.
namespace platform {

// Host folder that stands for drive C: (no trailing slash). Read from the environment
// at every call, so a test can point it at a fresh temporary folder.
QString driveCRoot();

// Windows path -> host path. Both '\' and '/' separate. Where a component does not exist
// under its exact name but one entry differs only in letter case, that entry is used.
// A path without a drive letter is taken relative to the current directory.
// Mapping a C: path creates the drive C folder and the dosdevices folder beside it when
// they are missing (elsewhere than on Windows), so they exist at the first file operation.
QString hostPath(const QString &windowsPath);

// A Windows path as the person at this computer knows it in messages: drive C's as the
// program names them ("C:\ZRTherapy\…"), anything else by the host's own name (on Linux
// "/home/jana/…", never "Z:\home\jana\…").
QString shownPath(const QString &windowsPath);

// Host path -> Windows path: below the drive C folder it is "C:\...", anything else is
// "Z:\..." (Z: is the host's root). On Windows the identity (with '\' separators).
QString windowsPath(const QString &hostPath);

// The bytes the host's own file functions take for `hostPath`: its UTF-8, except that a
// component found on disk only under its Windows-1250 bytes (a name made on Windows and copied
// over as it was, which UTF-8 cannot spell) is taken in those. On Windows the path's UTF-8.
QByteArray nativePath(const QString &hostPath);

// Joins a Windows folder path and a name with exactly one '\' between them.
QString joinPath(const QString &folder, const QString &name);

// The programs run on Windows: for what the host decides beyond paths and devices (what a
// message advises, which note Setup leaves), one answer instead of a branch at each place.
constexpr bool onWindows() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

// Whether the host takes a file named `name` (up to its first dot) for a device: CON, PRN,
// AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any letter case on Windows, which opens the port
// for "COM3.checkpoint"; no name elsewhere.
bool isDeviceName(const QString &name);

} // namespace platform
