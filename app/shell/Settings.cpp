/*
 * Builds settings paths and turns stored text into usable values. The light and port readers pass
 * a lambda to readSetting, which turns an exception into an empty optional and reports it through
 * reportIgnoredSetting. serviceCode reads its file directly, so a read error there reaches its
 * caller.
 */
#include "shell/Settings.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QMutex>
#include <QSet>

#include <cstdio>

namespace shell {

QString settingsFile(const QString &name) {
    return platform::joinPath(settingsDir, name);
}
QString picture(const QString &name) {
    return platform::joinPath(picturesDir, name);
}

QString serviceCode() {
    const QString path = settingsFile(QStringLiteral("ServiceCode.dat"));
    const QString stored =
        platform::fileExists(path) ? platform::readLines(path).value(0).trimmed() : QString();
    // A line of blanks is trimmed to nothing and gives the default too.
    return stored.isEmpty() ? QStringLiteral("7316") : stored;
}

QString onDriveC(const QString &path) {
    if (path.isEmpty()) return path;
    const bool hasDrive =
        path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter();
    if (hasDrive) return path;
    // A leading separator is kept as the root, so only the drive is added.
    if (path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('/')))
        return QStringLiteral("C:") + path;
    return QStringLiteral("C:\\") + path;
}

void reportIgnoredSetting(const QString &path, const std::exception &error) {
    static QMutex guard;
    static QSet<QString> reported;
    // One lock spans check and insert, so two threads cannot both report the same path.
    const QMutexLocker lock(&guard);
    if (reported.contains(path)) return;
    reported.insert(path);
    std::fprintf(stderr, "ignored setting %s, its default applies: %s\n", qPrintable(path),
                 error.what());
}

int radioIndexFromSetting(int stored, int count) {
    if (stored < 0 || count <= 0) return -1;
    // With three choices, 5 becomes 2.
    return stored >= count ? count - 1 : stored;
}

std::optional<std::array<int, 3>> storedLightSettings() {
    const QString path = settingsFile(lightSettingsFile);
    return readSetting(path, [&path] {
        const QStringList lines = platform::readLines(path);
        // An exception at one line abandons all three, so callers never get a partial set.
        return std::array{platform::parseInt(lines.value(0), path),
                          platform::parseInt(lines.value(1), path),
                          platform::parseInt(lines.value(2), path)};
    });
}

int storedPortNumber() {
    const QString path = settingsFile(portNumberFile);
    return readSetting(path, [&path] { return platform::readFirstInt(path); })
        .value_or(defaultPortNumber);
}

} // namespace shell
