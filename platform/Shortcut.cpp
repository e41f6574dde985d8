/*
 * Turns small INI-style shortcut texts into entries a desktop can open. The text writer and the
 * parser share one set of key names, and readShortcut adds file access and an exception on top of
 * the parser. On Windows, placing a shortcut works on the binary link instead: it is copied, or
 * replaced by an Internet shortcut when its program is absent and a page was given. Elsewhere the
 * text is read, its paths are mapped to host paths and a .desktop launcher is written under a name
 * derived from the desktop path. Removal derives the same names again, so a change to the naming
 * has to be made on both sides.
 */
#include "platform/Shortcut.h"
#include "platform/Codepage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/ShellLink.h"
#include "platform/Texts.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace platform {

namespace {

const QString header = QStringLiteral("[Shortcut]");
const QString targetKey = QStringLiteral("Target");
const QString workingDirectoryKey = QStringLiteral("WorkingDirectory");
const QString iconKey = QStringLiteral("Icon");

// A string value of a desktop entry: backslash and the control characters it may hold are
// escaped, and so is a leading space, which a reader would otherwise drop.
QString stringValue(const QString &text) {
    QString value;
    for (const QChar c : text) {
        if (c == u'\\')
            value += QLatin1String("\\\\");
        else if (c == u'\n')
            value += QLatin1String("\\n");
        else if (c == u'\t')
            value += QLatin1String("\\t");
        else if (c == u'\r')
            value += QLatin1String("\\r");
        else
            value += c;
    }
    // Done after the loop, because a backslash put in earlier would itself be doubled. Only the
    // first space counts: two leading spaces become "\s" and a plain space.
    if (value.startsWith(u' ')) value.replace(0, 1, QLatin1String("\\s"));
    return value;
}

// One argument of Exec, before the value is escaped as a string: always in double quotes,
// inside which '"', '`', '$' and '\' are escaped with a backslash; a literal '%' is written
// "%%" anywhere in Exec, or it would be taken for a field code.
QString execArgument(const QString &argument) {
    // Exec is escaped twice: here for its quoting, then by stringValue for the entry file. The
    // argument a$5% becomes "a\$5%%" here and "a\\$5%%" in the file; one literal backslash ends up
    // as four.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

#ifndef Q_OS_WIN

const QString shortcutSuffix = QStringLiteral(".lnk");

bool endsWithShortcutSuffix(const QString &path) {
    return path.endsWith(shortcutSuffix, Qt::CaseInsensitive);
}

// "...\KXT GENER.lnk" -> "...\KXT GENER.desktop".
QString launcherPath(const QString &desktopPath) {
    // A path without the suffix keeps its whole name and just gains ".desktop".
    const QString base = endsWithShortcutSuffix(desktopPath)
                             ? desktopPath.chopped(shortcutSuffix.size())
                             : desktopPath;
    return base + QLatin1String(".desktop");
}

QString fileName(const QString &windowsPath) {
    // lastIndexOf gives -1 for a missing separator, so a bare name yields cut -1 and comes back
    // whole from mid(0). For "C:\Desktop\A.lnk" cut is 10 and the name starts at 11.
    const qsizetype cut = std::max(windowsPath.lastIndexOf(u'\\'), windowsPath.lastIndexOf(u'/'));
    return windowsPath.mid(cut + 1);
}

#endif

} // namespace

// The Target line is written even when empty, though parseShortcut rejects such a text; the other
// two keys are left out when empty.
QByteArray shortcutFileText(const Shortcut &shortcut) {
    QString text = header + QLatin1String("\r\n");
    text += targetKey + u'=' + shortcut.target + QLatin1String("\r\n");
    if (!shortcut.workingDirectory.isEmpty())
        text += workingDirectoryKey + u'=' + shortcut.workingDirectory + QLatin1String("\r\n");
    if (!shortcut.icon.isEmpty()) text += iconKey + u'=' + shortcut.icon + QLatin1String("\r\n");
    return toCodePage(text);
}

std::optional<Shortcut> parseShortcut(const QByteArray &bytes) {
    QString text = decodeText(bytes);
    // After both replacements, files with CRLF, lone CR or LF line ends split the same way.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    Shortcut shortcut;
    bool inSection = false;
    for (const QString &rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty()) continue;
        if (!inSection) {
            // The first thing in the file names the format; a binary shortcut never does.
            if (line.compare(header, Qt::CaseInsensitive) != 0) return std::nullopt;
            inSection = true;
            continue;
        }
        if (line.startsWith(u'[')) break; // a later section is not ours to read
        if (line.startsWith(u';')) continue;
        // Only the first '=' separates, so a value may contain more of them.
        const qsizetype equals = line.indexOf(u'=');
        // Covers both a line without '=' (-1) and one with nothing before it (0). A single such
        // line rejects the whole file.
        if (equals <= 0) return std::nullopt;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Unknown keys are skipped without an error, and when a key is repeated the last value
        // wins.
        if (key.compare(targetKey, Qt::CaseInsensitive) == 0)
            shortcut.target = value;
        else if (key.compare(workingDirectoryKey, Qt::CaseInsensitive) == 0)
            shortcut.workingDirectory = value;
        else if (key.compare(iconKey, Qt::CaseInsensitive) == 0)
            shortcut.icon = value;
    }
    // Also the way out for empty input, where the loop never finds a header.
    if (shortcut.target.isEmpty()) return std::nullopt;
    return shortcut;
}

Shortcut readShortcut(const QString &path) {
    const std::optional<Shortcut> shortcut = parseShortcut(readBytes(path));
    // The exception type matters to callers: openLocal in Shell.cpp catches IoError to hand a
    // foreign .lnk to the desktop instead.
    if (!shortcut) throw IoError(text(TextId::NotAShortcut).arg(path).toStdString());
    return *shortcut;
}

// Judges by the target's name alone, without looking at the disk, so a program not installed yet
// still gets an application launcher.
bool startsProgram(const Shortcut &shortcut) {
    return shortcut.target.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

// Builds the text only and touches no file. With a page given, Exec runs a small shell script
// whose arguments follow the word "sh", which fills $0: $1 is the program, $2 the drive C folder
// and $3 the page. Passing them as arguments keeps paths out of the script itself, so their spaces
// and quotes need no shell escaping beyond execArgument. Without a page, env starts the program
// directly.
QString launcherText(const QString &name, const Shortcut &shortcut, const LauncherPaths &paths) {
    QStringList lines = {QStringLiteral("[Desktop Entry]")};
    if (startsProgram(shortcut)) {
        // Decided when the launcher starts, not when it is made: the program may come later,
        // or be removed.
        const QString exec =
            paths.missingProgramPage.isEmpty()
                ? QLatin1String("env ") +
                      execArgument(QLatin1String("ZRT_DRIVE_C=") + paths.driveC) + u' ' +
                      execArgument(paths.target)
                : QLatin1String("sh -c ") +
                      execArgument(QStringLiteral(
                          "if [ -x \"$1\" ]; then exec env \"ZRT_DRIVE_C=$2\" \"$1\"; "
                          "else exec xdg-open \"$3\"; fi")) +
                      QLatin1String(" sh ") + execArgument(paths.target) + u' ' +
                      execArgument(paths.driveC) + u' ' + execArgument(paths.missingProgramPage);
        lines += {QStringLiteral("Type=Application"), QLatin1String("Name=") + stringValue(name),
                  QLatin1String("Exec=") + stringValue(exec)};
        if (!paths.workingDirectory.isEmpty())
            lines += QLatin1String("Path=") + stringValue(paths.workingDirectory);
        if (!shortcut.icon.isEmpty()) lines += QLatin1String("Icon=") + stringValue(shortcut.icon);
        lines += QStringLiteral("Terminal=false");
    } else {
        // Full encoding turns a space in the path into %20. The working directory and the page
        // play no part in a link entry.
        const QString url = QUrl::fromLocalFile(paths.target).toString(QUrl::FullyEncoded);
        lines += {QStringLiteral("Type=Link"), QLatin1String("Name=") + stringValue(name),
                  QLatin1String("URL=") + stringValue(url)};
        if (!shortcut.icon.isEmpty()) lines += QLatin1String("Icon=") + stringValue(shortcut.icon);
    }
    return lines.join(u'\n') + u'\n';
}

void placeShortcut(const QString &shortcut, const QString &desktopPath,
                   const QString &missingProgramPage) {
#ifdef Q_OS_WIN
    // A link to a program that was never installed would do nothing when opened: the
    // desktop gets an Internet shortcut to the page instead, which the shell opens in the
    // browser.
    if (!missingProgramPage.isEmpty()) {
        const std::optional<ShellLinkTarget> link = parseShellLink(readBytes(shortcut));
        // A file that does not parse as a shell link falls through to the plain copy below.
        if (link && !fileExists(link->path)) {
            const QString base = desktopPath.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)
                                     ? desktopPath.chopped(4)
                                     : desktopPath;
            writeBytes(base + QLatin1String(".url"),
                       toCodePage(QLatin1String("[InternetShortcut]\r\nURL=") + missingProgramPage +
                                  QLatin1String("\r\n")));
            // Clears a .lnk from an earlier placement, after the .url is written, so the desktop
            // does not show both.
            removeFile(desktopPath);
            return;
        }
    }
    copyFile(shortcut, desktopPath);
#else
    // Throws on a bad shortcut before anything on the desktop has changed.
    const Shortcut values = readShortcut(shortcut);
    const LauncherPaths paths = {
        .driveC = driveCRoot(),
        .target = hostPath(values.target),
        .workingDirectory =
            values.workingDirectory.isEmpty() ? QString() : hostPath(values.workingDirectory),
        .missingProgramPage = missingProgramPage,
    };
    // The visible name comes from the desktop path, not from the source file: "KXT GENER.lnk"
    // shows as "KXT GENER".
    QString name = fileName(desktopPath);
    if (endsWithShortcutSuffix(name)) name.chop(shortcutSuffix.size());
    const QString launcher = launcherPath(desktopPath);
    writeBytes(launcher, launcherText(name, values, paths).toUtf8());
    // Mode 0755. QFile needs the host path, while writeBytes above is given the Windows one. On
    // failure the launcher is already written and the old .lnk is still in place.
    if (!QFile::setPermissions(hostPath(launcher),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                   QFileDevice::ExeOther))
        throw IoError(text(TextId::CannotMakeExecutable).arg(launcher).toStdString());
    if (endsWithShortcutSuffix(desktopPath)) removeFile(desktopPath);
#endif
}

// Both possible names are removed, since the path alone does not tell which form placeShortcut
// left there.
void removeShortcut(const QString &desktopPath) {
    removeFile(desktopPath);
#ifdef Q_OS_WIN
    if (desktopPath.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        removeFile(desktopPath.chopped(4) + QLatin1String(".url"));
#else
    if (endsWithShortcutSuffix(desktopPath)) removeFile(launcherPath(desktopPath));
#endif
}

} // namespace platform
