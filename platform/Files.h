#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

// File operations on Windows paths (see Paths.h). Files are read and written whole;
// every write goes through QSaveFile, so a crash or a full disk never leaves a
// half-written file behind. Failures raise platform::IoError with the path in its text.
namespace platform {

bool fileExists(const QString &path);
bool dirExists(const QString &path);

// What lies at `path`, symbolic links followed: what a program that was given a path tells its
// user when it cannot take it.
enum class EntryKind {
    Missing,
    File, // a regular file
    Folder,
    LinkLoop, // symbolic links that lead to each other and never to an entry
    Other,    // a device, a pipe, a socket
};
EntryKind entryKind(const QString &path);

// Creates one directory level; false when it could not be created (callers that may
// ignore the failure do so).
bool makeDir(const QString &path);

// Deleting a file that does not exist is no error; one that exists and cannot be
// deleted raises IoError.
void removeFile(const QString &path);

// Copies with overwrite; raises IoError on failure.
void copyFile(const QString &from, const QString &to);

// Installs the program `from` as `to`. Where `from` is a symbolic link (the medium the
// system's package installed links its programs to the installed ones, which the package
// manager replaces on an upgrade), `to` becomes a symbolic link to the program it leads to,
// so that it always starts the version installed now; otherwise `to` is a copy, as copyFile
// makes it. A link that `to` already is gets replaced, never written through. Raises
// IoError on failure. Symbolic links are never made on Windows, where the medium's programs
// are files.
void installProgram(const QString &from, const QString &to);

// Whether the entry at `path` is a symbolic link (not what it leads to).
bool isLink(const QString &path);

// With `maxBytes`, a larger file raises IoError before anything of it is read: a file that
// should hold a few hundred bytes may be a huge or sparse one given by mistake.
QByteArray readBytes(const QString &path, qint64 maxBytes = -1);
void writeBytes(const QString &path, const QByteArray &bytes);

// Text files: decoded as platform::decodeText, split at CR LF, LF or CR; a final line end
// does not make an extra empty line.
QString readText(const QString &path);
QStringList readLines(const QString &path, qint64 maxBytes = -1);

// Writes each line followed by CR LF, encoded with platform::toCodePage.
void writeLines(const QString &path, const QStringList &lines);

// Flag files: present means on. Created empty (replacing any file), switched off by
// deleting.
void createFlag(const QString &path);

// The first whole number of a text file: leading blanks and line breaks are skipped,
// then an optional sign and decimal digits. Anything else raises IoError.
int readFirstInt(const QString &path);

// What a person is told when a save failed: the file and the reason from `error`, what became
// of the file (it keeps its old content, or none was made), and what to do, in the language of
// the added texts. With `windowsPath`, the file that was to be written, it says what is true of
// it: a folder that does not exist is told as that.
QString failedSaveText(const std::exception &error, const QString &windowsPath = {});

// Parses a whole line as a decimal integer (blanks around it allowed); raises IoError
// naming `what` when it is not one.
int parseInt(const QString &text, const QString &what);

} // namespace platform
