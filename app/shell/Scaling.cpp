/*
 * Turns two small files into font sizes: the first byte of one is the base size, and the mere
 * presence of another selects the compact pair.
 */
#include "shell/Scaling.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/Settings.h"

#include <algorithm>

namespace shell {

namespace {
const QString fontScaleFile = QStringLiteral("datFontScale.dat");

int firstByte(const QString &path) {
    const QByteArray bytes = platform::readBytes(path);
    if (bytes.isEmpty())
        throw platform::IoError((path + QStringLiteral(" is empty")).toStdString());
    // Without the cast, a byte above 127 would turn negative where char is signed.
    return static_cast<unsigned char>(bytes.at(0));
}
} // namespace

FontSizes fontSizes(int base, bool compact) {
    // Base 14 gives {10, 8} here and {14, 10} below.
    if (compact) return {std::min(base, 10), 8};
    return {base, std::min(base, 10)};
}

int readBaseFontSize() {
    const QString own = shell::settingsFile(fontScaleFile);
    const QString companion = platform::joinPath(shell::editorDir, fontScaleFile);
    // A stored 0 still counts as found, so the companion is not consulted.
    if (const auto size = shell::readSetting(own, [&own] { return firstByte(own); })) return *size;
    return shell::readSetting(companion, [&companion] { return firstByte(companion); })
        .value_or(10);
}

bool compactFonts() {
    return platform::fileExists(shell::settingsFile(QStringLiteral("ScaleWindows.dat")));
}

} // namespace shell
