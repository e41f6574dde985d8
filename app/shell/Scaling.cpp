#include "Scaling.h"

#include "Errors.h"
#include "Files.h"
#include "Paths.h"
#include "shell/Settings.h"

#include <algorithm>

namespace scaling {

namespace {
const QString fontScaleFile = QStringLiteral("datFontScale.dat");

int firstByte(const QString &path) {
    const QByteArray bytes = host::readBytes(path);
    if (bytes.isEmpty()) throw host::IoError((path + QStringLiteral(" is empty")).toStdString());
    return static_cast<unsigned char>(bytes.at(0));
}
} // namespace

FontSizes fontSizes(int base, bool compact) {
    if (compact) return {std::min(base, 10), 8};
    return {base, std::min(base, 10)};
}

int readBaseFontSize() {
    const QString own = settings::file(fontScaleFile);
    const QString companion = host::joinPath(settings::editorDir, fontScaleFile);
    if (const auto size = settings::readSetting(own, [&own] { return firstByte(own); }))
        return *size;
    return settings::readSetting(companion, [&companion] { return firstByte(companion); })
        .value_or(10);
}

bool compactFonts() {
    return host::fileExists(settings::file(QStringLiteral("ScaleWindows.dat")));
}

} // namespace scaling
