#include "platform/Files.h"
#include "platform/Codepage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace platform {

namespace {

[[noreturn]] void fail(const QString &text) {
    throw IoError(text.toStdString());
}

[[noreturn]] void fail(TextId what, const QString &path, const QString &reason) {
    fail(text(what).arg(shownPath(path), reason));
}

#ifdef Q_OS_WIN
// Qt takes a .lnk file for a link to its target: a save of one would be judged by, or even
// written to, what it points at. It is saved under a plain name beside it and moved over it.
bool isShellLinkName(const QString &path) {
    return path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive);
}

#endif

// Writes through a file beside the target that is renamed over it; `fill` writes the
// content (and cancels the writing before it raises). Either the new content is whole in the
// target or the old target is untouched; a temporary file never stays behind.
template <typename Fill> void writeAtomically(const QString &path, Fill fill) {
#ifdef Q_OS_WIN
    if (isShellLinkName(path)) {
        const QString plain = path + QLatin1String(".part");
        writeAtomically(plain, fill);
        const QString from = QDir::toNativeSeparators(hostPath(plain));
        const QString to = QDir::toNativeSeparators(hostPath(path));
        if (!MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                         reinterpret_cast<const wchar_t *>(to.utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const QString reason = qt_error_string(int(GetLastError()));
            QFile::remove(hostPath(plain));
            fail(TextId::CannotWrite, path, reason);
        }
        return;
    }
#endif
    const QString target = hostPath(path);
    QSaveFile file(target);
#ifndef Q_OS_WIN
    // Never fall back to writing into the target itself: a failed write must leave the old
    // content whole.
    file.setDirectWriteFallback(false);
#endif
    if (!file.open(QIODevice::WriteOnly)) fail(TextId::CannotWrite, path, file.errorString());
    fill(file);
    // commit() does not look at its own final flush: on a full disk it renames a short (often
    // empty) file over the target and still reports success. What is still buffered goes
    // out here, where a failure can yet cancel everything.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(TextId::CannotWrite, path, reason);
    }
    const qint64 size = file.size();
    if (!file.commit()) fail(TextId::CannotWrite, path, file.errorString());
    if (QFileInfo(target).size() != size)
        fail(TextId::CannotWrite, path, text(TextId::NotWrittenWhole));
}

void writeAll(QSaveFile &file, const QByteArray &bytes, const QString &path) {
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(TextId::CannotWrite, path, reason);
    }
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads an optional sign and decimal digits from `text` at `pos`; false when there is no
// digit or the value does not fit in 32 bits. `pos` ends after the last digit.
bool scanInt(const QString &text, qsizetype &pos, int &value) {
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+')))
        negative = text.at(pos++) == QLatin1Char('-');
    const qsizetype first = pos;
    qint64 magnitude = 0;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    for (; pos < text.size() && isDigit(text.at(pos)); ++pos) {
        magnitude = magnitude * 10 + (text.at(pos).unicode() - '0');
        if (magnitude > limit) return false;
    }
    if (pos == first) return false;
    value = int(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

#ifdef Q_OS_WIN
namespace {
// The entry itself: Qt takes a .lnk file for a link to its target, and judges a shortcut by
// what it points at.
DWORD attributesOf(const QString &path) {
    return GetFileAttributesW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(hostPath(path)).utf16()));
}
} // namespace

bool fileExists(const QString &path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool dirExists(const QString &path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

EntryKind entryKind(const QString &path) {
    const QFileInfo info(hostPath(path));
    if (info.isDir()) return EntryKind::Folder;
    if (info.isFile()) return EntryKind::File;
    return info.exists() ? EntryKind::Other : EntryKind::Missing;
}
#else
namespace {
// stat() of the host path, in the bytes a name copied from Windows may have on disk.
int statOf(const QString &path, struct stat &status) {
    return ::stat(nativePath(hostPath(path)).constData(), &status) == 0 ? 0 : errno;
}
} // namespace

bool fileExists(const QString &path) {
    struct stat status {};
    return statOf(path, status) == 0 && !S_ISDIR(status.st_mode);
}

bool dirExists(const QString &path) {
    struct stat status {};
    return statOf(path, status) == 0 && S_ISDIR(status.st_mode);
}

EntryKind entryKind(const QString &path) {
    struct stat status {};
    switch (statOf(path, status)) {
    case 0:
        break;
    case ELOOP:
        return EntryKind::LinkLoop;
    default:
        return EntryKind::Missing;
    }
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    if (S_ISREG(status.st_mode)) return EntryKind::File;
    return EntryKind::Other;
}
#endif

bool makeDir(const QString &path) {
    return QDir().mkdir(hostPath(path));
}

void removeFile(const QString &path) {
    const QString host = hostPath(path);
#ifdef Q_OS_WIN
    if (attributesOf(path) == INVALID_FILE_ATTRIBUTES) return;
#else
    const QFileInfo info(host);
    if (!info.exists() && !info.isSymLink()) return;
#endif
    QFile file(host);
    if (!file.remove()) fail(TextId::CannotDelete, path, file.errorString());
}

void copyFile(const QString &from, const QString &to) {
    const QString source = hostPath(from);
    if (dirExists(from)) fail(TextId::CannotRead, from, text(TextId::IsAFolder));
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) fail(TextId::CannotRead, from, in.errorString());
    writeAtomically(to, [&](QSaveFile &out) {
        // In pieces: the installer copies programs and manuals, not only small text files.
        constexpr qint64 chunk = 1 << 20;
        while (!in.atEnd()) {
            const QByteArray piece = in.read(chunk);
            if (piece.isEmpty() && in.error() != QFileDevice::NoError) {
                const QString reason = in.errorString();
                out.cancelWriting();
                fail(TextId::CannotRead, from, reason);
            }
            writeAll(out, piece, to);
        }
    });
#ifndef Q_OS_WIN
    // A copied program must stay executable. (Windows has no such mode, and Qt would apply
    // a shortcut's to what it points at.)
    QFile::setPermissions(hostPath(to), in.permissions());
#endif
}

bool isLink(const QString &path) {
    return QFileInfo(hostPath(path)).isSymLink();
}

void installProgram(const QString &from, const QString &to) {
#ifdef Q_OS_WIN
    copyFile(from, to);
#else
    const QString target = hostPath(to);
    const QFileInfo source(hostPath(from));
    if (!source.isSymLink()) {
        // Writing through a link an earlier installation made would change the package's
        // own program.
        if (QFileInfo(target).isSymLink()) removeFile(to);
        copyFile(from, to);
        return;
    }
    const QString program = source.canonicalFilePath();
    if (program.isEmpty()) fail(TextId::CannotRead, from, text(TextId::LinkLeadsNowhere));
    // Made beside the target and renamed over it, so the old program stays until the new
    // link is whole.
    const QString fresh = target + QLatin1String(".link");
    QFile::remove(fresh);
    if (!QFile::link(program, fresh)) fail(TextId::CannotWrite, to, text(TextId::CannotMakeLink));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(fresh);
        fail(TextId::CannotWrite, to, reason);
    }
#endif
}

QByteArray readBytes(const QString &path, qint64 maxBytes) {
    const QString host = hostPath(path);
    if (dirExists(path)) fail(TextId::CannotRead, path, text(TextId::IsAFolder));
    QFile file(host);
#ifndef Q_OS_WIN
    // A name copied from Windows in its code page is opened by its bytes.
    const QByteArray native = nativePath(host);
    if (native != QFile::encodeName(host)) {
        const int descriptor = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            fail(TextId::CannotRead, path, QString::fromLocal8Bit(std::strerror(errno)));
        file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    }
#endif
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
        fail(TextId::CannotRead, path, file.errorString());
    if (maxBytes >= 0 && file.size() > maxBytes)
        fail(TextId::CannotRead, path, text(TextId::FileTooLarge).arg(file.size()).arg(maxBytes));
    QByteArray bytes = maxBytes >= 0 ? file.read(maxBytes) : file.readAll();
    if (file.error() != QFileDevice::NoError) fail(TextId::CannotRead, path, file.errorString());
    return bytes;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    writeAtomically(path, [&](QSaveFile &file) { writeAll(file, bytes, path); });
}

QString readText(const QString &path) {
    return decodeText(readBytes(path));
}

QStringList readLines(const QString &path, qint64 maxBytes) {
    const QString text = decodeText(readBytes(path, maxBytes));
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

void writeLines(const QString &path, const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    writeBytes(path, toCodePage(text));
}

void createFlag(const QString &path) {
    writeBytes(path, QByteArray());
}

int readFirstInt(const QString &path) {
    const QString text = readText(path);
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    int value = 0;
    if (!scanInt(text, pos, value))
        fail(QStringLiteral("%1 does not begin with a whole number").arg(path));
    return value;
}

QString failedSaveText(const std::exception &error, const QString &windowsPath) {
    const QString what = QString::fromUtf8(error.what());
    if (windowsPath.isEmpty()) return text(TextId::NothingSaved).arg(what);
    // A save is whole or not at all: the file is there now exactly when it was before.
    const QFileInfo file(hostPath(windowsPath));
    if (!file.absoluteDir().exists())
        return text(TextId::NothingSavedNoFolder)
            .arg(what, shownPath(windowsPath.left(windowsPath.lastIndexOf(QLatin1Char('\\')))));
    return text(file.exists() ? TextId::NothingSaved : TextId::NothingSavedNoFile).arg(what);
}

int parseInt(const QString &text, const QString &what) {
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    int value = 0;
    if (!scanInt(trimmed, pos, value) || pos != trimmed.size())
        fail(QStringLiteral("%1: \"%2\" is not a whole number").arg(what, text));
    return value;
}

} // namespace platform
