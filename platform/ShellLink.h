#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Windows shell links (.lnk) in the shell's own binary format, Microsoft's public [MS-SHLLINK].
// The installer writes them for Windows, where the shell opens them; they hold no ID list, so
// the shell finds the target through the local path alone:
//
//   - the header: no times, no file size, shown in a normal window;
//   - the target's local path on a fixed drive, in the ANSI code page (Windows-1250) and, when
//     the path is not plain ASCII, in UTF-16 too, so a Windows with another ANSI code page still
//     finds "Návod.pdf";
//   - the description, working directory, arguments and icon location that are given, in
//     UTF-16.
//
// A target path ending in a backslash is a folder: the link says so in its file attributes
// (the shell then opens it as a folder rather than looking for a program) and stores the path
// without the backslash, but for a drive's root ("C:\"). Any other path is a file.
namespace platform {

struct ShellLinkTarget {
    QString path;             // Windows path on a drive letter: C:\WinZRT\KXT GENER.exe
    QString workingDirectory; // Windows path; empty when not given
    QString iconLocation;     // Windows path of a .exe, .dll or .ico; empty when not given
    int iconIndex = 0;        // the icon in iconLocation's file
    QString description;      // the shell's tooltip; empty when not given
    QString arguments;        // the command line after the program; empty when not given

    bool operator==(const ShellLinkTarget &) const = default;
};

// The .lnk file's bytes. Empty when the link cannot be written: the path is not an absolute
// path on a drive letter, or a string is longer than a link can count (65535 UTF-16 units).
QByteArray shellLinkBytes(const ShellLinkTarget &target);

// A .lnk file's bytes read back: the target's local path (a folder's with its trailing
// backslash) and the strings the link holds. Nothing when the bytes are not a shell link, are
// cut short, or name no local path (a link to a network share, or one that holds only an ID
// list).
std::optional<ShellLinkTarget> parseShellLink(const QByteArray &bytes);

} // namespace platform
