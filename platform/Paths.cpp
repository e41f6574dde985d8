#include "platform/Paths.h"

#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace platform {

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

#ifndef Q_OS_WIN

bool hasDriveLetter(const QString &path) {
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter() &&
           path.at(0).unicode() < 0x80;
}

QStringList splitComponents(const QString &path) {
    QStringList components;
    QString current;
    for (const QChar c : path) {
        if (isSeparator(c)) {
            if (!current.isEmpty()) components.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) components.append(current);
    return components;
}

QString joinHost(const QString &folder, const QString &name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool entryExists(const QString &hostPath) {
    const QFileInfo info(hostPath);
    return info.exists() || info.isSymLink(); // a dangling link still occupies the name
}

// The entry of `folder` to use for `name`: the exact one when it exists, else the only one
// (or the first in code-point order) that differs in letter case; empty when none.
QString matchEntry(const QString &folder, const QString &name) {
    if (entryExists(joinHost(folder, name))) return name;
    QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Sorted here rather than by QDir, whose name order may follow the locale.
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : std::as_const(entries))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    return {};
}

// The host path of a host folder taken as a drive root, followed by Windows components.
// ".." never climbs above the drive root, as on Windows.
QString resolveBelow(const QString &root, const QStringList &components) {
    QStringList resolved;
    bool existing = true; // once a component is missing, nothing below it can exist
    for (const QString &component : components) {
        if (component.isEmpty() || component == QLatin1String(".")) continue;
        if (component == QLatin1String("..")) {
            if (!resolved.isEmpty()) resolved.removeLast();
            existing = true;
            continue;
        }
        QString name = component;
        if (existing) {
            const QString folder =
                resolved.isEmpty() ? root : joinHost(root, resolved.join(QLatin1Char('/')));
            const QString match = matchEntry(folder, component);
            if (match.isEmpty())
                existing = false;
            else
                name = match;
        }
        resolved.append(name);
    }
    return resolved.isEmpty() ? root : joinHost(root, resolved.join(QLatin1Char('/')));
}

// `path` with symbolic links resolved in the part that exists; the rest kept as it is.
QString canonicalized(const QString &path) {
    QString head = path;
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty()) return QDir::cleanPath(canonical + tail);
        const qsizetype cut = head.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0) break;
        tail.prepend(head.mid(cut));
        head.truncate(cut);
    }
    return path;
}

// The rest of `path` below `root` ("" for the root itself, "a/b" below it); nothing when
// `path` lies elsewhere.
std::optional<QString> below(const QString &path, const QString &root) {
    if (path == root) return QString();
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (path.startsWith(prefix)) return path.mid(prefix.size());
    return std::nullopt;
}

QString dosdevicesRoot() {
    return QDir::cleanPath(driveCRoot() + QLatin1String("/../dosdevices"));
}

// Drive C and the dosdevices folder beside it exist before the first file operation on a
// fresh account, as drive C always does on Windows; otherwise every folder made and file
// copied below it would fail. Only the last root made sure of is remembered: a path is
// mapped for every file operation, and one comparison is all that costs.
void makeSureOfDriveC(const QString &root) {
    static std::mutex guard;
    static QString madeSure;
    const std::lock_guard lock(guard);
    if (root == madeSure) return;
    const bool made = QDir().mkpath(root) &&
                      QDir().mkpath(QDir::cleanPath(root + QLatin1String("/../dosdevices")));
    // A root that cannot be made now is tried again at the next operation; the operation
    // itself fails and says where.
    if (made) madeSure = root;
}

QString toWindows(QChar drive, const QString &rest) {
    QString out = QString(drive.toUpper()) + QLatin1String(":\\") + rest;
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return out;
}

// The Windows form of an absolute, clean host path; nothing when it lies neither on drive C
// nor on a drive of the dosdevices folder.
std::optional<QString> mappedDrive(const QString &path, const QString &driveC,
                                   const QString &dosdevices) {
    if (const auto onC = below(path, driveC)) return toWindows(QLatin1Char('C'), *onC);
    if (const auto onDevice = below(path, dosdevices)) {
        const QString device = onDevice->section(QLatin1Char('/'), 0, 0);
        if (device.size() == 2 && hasDriveLetter(device))
            return toWindows(device.at(0), onDevice->section(QLatin1Char('/'), 1));
    }
    return std::nullopt;
}

#endif

} // namespace

#ifdef Q_OS_WIN

namespace {
// A drive C moved into a folder ($ZRT_DRIVE_C), as on Linux; empty for the real drive.
QString movedDriveC() {
    const QString root = qEnvironmentVariable("ZRT_DRIVE_C");
    if (root.isEmpty()) return {};
    return QDir::cleanPath(QDir::current().absoluteFilePath(root));
}

// "C:", "C:\..." or "c:/...": the path's part after the drive, with '/' separators; nothing
// for a path on another drive.
std::optional<QString> onDriveC(const QString &path) {
    if (path.size() < 2 || path.at(1) != QLatin1Char(':') ||
        path.at(0).toLower() != QLatin1Char('c'))
        return std::nullopt;
    if (path.size() > 2 && !isSeparator(path.at(2))) return std::nullopt;
    return QDir::fromNativeSeparators(path.mid(2));
}
} // namespace

// Drive C is the real one unless $ZRT_DRIVE_C moves it into a folder, as the tests do with
// a drive of their own.
QString driveCRoot() {
    const QString moved = movedDriveC();
    return moved.isEmpty() ? QStringLiteral("C:") : moved;
}

QString hostPath(const QString &windowsPath) {
    const QString moved = movedDriveC();
    if (!moved.isEmpty()) {
        if (const auto rest = onDriveC(windowsPath)) {
            // Cleaned within the drive: "C:\..\x" is "C:\x" there, as on any drive.
            QString relative = *rest;
            while (relative.startsWith(u'/'))
                relative.remove(0, 1);
            QString inside = QDir::cleanPath(u'/' + relative);
            while (inside == QLatin1String("/..") || inside.startsWith(QLatin1String("/../")))
                inside.remove(0, 3);
            return inside.isEmpty() || inside == QLatin1String("/") ? moved : moved + inside;
        }
    }
    return QDir::fromNativeSeparators(windowsPath);
}

QString windowsPath(const QString &hostPath) {
    const QString clean = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
    const QString moved = movedDriveC();
    if (!moved.isEmpty()) {
        if (clean.compare(moved, Qt::CaseInsensitive) == 0) return QStringLiteral("C:\\");
        if (clean.startsWith(moved + QLatin1Char('/'), Qt::CaseInsensitive))
            return QStringLiteral("C:") + QDir::toNativeSeparators(clean.mid(moved.size()));
    }
    return QDir::toNativeSeparators(clean);
}

#else

QString driveCRoot() {
    QString root = qEnvironmentVariable("ZRT_DRIVE_C");
    if (root.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is to be ignored.
        if (data.isEmpty() || QDir::isRelativePath(data))
            data = QDir::homePath() + QLatin1String("/.local/share");
        root = data + QLatin1String("/zrtherapy/drive_c");
    }
    return QDir::cleanPath(QDir::current().absoluteFilePath(root));
}

QString hostPath(const QString &windowsPath) {
    if (hasDriveLetter(windowsPath)) {
        const QChar drive = windowsPath.at(0).toLower();
        QString root;
        if (drive == QLatin1Char('c')) {
            root = driveCRoot();
            makeSureOfDriveC(root);
        } else if (drive == QLatin1Char('z')) {
            root = QStringLiteral("/");
        } else {
            root = dosdevicesRoot() + QLatin1Char('/') + drive + QLatin1Char(':');
        }
        // There is no current folder per drive: "C:x" is taken from the drive's root.
        return resolveBelow(root, splitComponents(windowsPath.mid(2)));
    }
    // "\x" is rooted on the current drive, and the host's current folder lies on Z:.
    if (!windowsPath.isEmpty() && isSeparator(windowsPath.at(0)))
        return resolveBelow(QStringLiteral("/"), splitComponents(windowsPath));
    return resolveBelow(QStringLiteral("/"),
                        splitComponents(QDir::currentPath()) + splitComponents(windowsPath));
}

QString windowsPath(const QString &hostPath) {
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(hostPath));
    const QString driveC = driveCRoot();
    const QString dosdevices = dosdevicesRoot();
    auto mapped = mappedDrive(path, driveC, dosdevices);
    // The same place may be reached through a symbolic link (a linked temporary folder).
    if (!mapped)
        mapped = mappedDrive(canonicalized(path), canonicalized(driveC), canonicalized(dosdevices));
    if (mapped) return *mapped;
    return toWindows(QLatin1Char('Z'), path.mid(1));
}

#endif

#ifdef Q_OS_WIN
QByteArray nativePath(const QString &hostPath) {
    return hostPath.toUtf8();
}
#else
QByteArray nativePath(const QString &hostPath) {
    const QByteArray utf8 = QFile::encodeName(hostPath);
    struct stat status {};
    if (::lstat(utf8.constData(), &status) == 0) return utf8;
    // Component by component: only a name that is missing in UTF-8 is looked for in the code
    // page, and only while the folder above it exists.
    QByteArray path = hostPath.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
    bool existing = true;
    for (const QString &component : hostPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!path.isEmpty() && !path.endsWith('/')) path += '/';
        const QByteArray asUtf8 = path + QFile::encodeName(component);
        if (!existing || ::lstat(asUtf8.constData(), &status) == 0) {
            path = asUtf8;
            continue;
        }
        const QByteArray asCodePage = path + toCodePage(component);
        // A character the code page lacks would be folded: that name is not this one.
        if (fromCodePage(toCodePage(component)) == component &&
            ::lstat(asCodePage.constData(), &status) == 0) {
            path = asCodePage;
        } else {
            path = asUtf8;
            existing = false;
        }
    }
    return path;
}
#endif

bool isDeviceName(const QString &name) {
    if (!onWindows()) return false;
    static const QRegularExpression reserved(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])$"),
        QRegularExpression::CaseInsensitiveOption);
    return reserved.match(name.section(QLatin1Char('.'), 0, 0)).hasMatch();
}

QString joinPath(const QString &folder, const QString &name) {
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder.at(end - 1)))
        --end;
    qsizetype start = 0;
    while (start < name.size() && isSeparator(name.at(start)))
        ++start;
    return folder.left(end) + QLatin1Char('\\') + name.mid(start);
}

QString shownPath(const QString &windowsPath) {
    // Drive C is the program's own and its texts name it so; any other drive stands for the
    // host's own folders, which their user knows by their own names.
    if (onWindows() || windowsPath.startsWith(QLatin1String("C:"), Qt::CaseInsensitive))
        return windowsPath;
    return QDir::toNativeSeparators(hostPath(windowsPath));
}

} // namespace platform
