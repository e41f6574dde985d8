#include "Settings.h"
#include "Files.h"
#include "Paths.h"

namespace settings {

QString file(const QString &name) { return host::joinPath(settingsDir, name); }
QString picture(const QString &name) { return host::joinPath(picturesDir, name); }

QString serviceCode() {
    const QString path = file(QStringLiteral("ServiceCode.dat"));
    const QString stored = host::fileExists(path) ? host::readLines(path).value(0).trimmed() : QString();
    return stored.isEmpty() ? QStringLiteral("7316") : stored;
}

int radioIndexFromSetting(int stored, int count) {
    if (stored < 0 || count <= 0) return -1;
    return stored >= count ? count - 1 : stored;
}

} // namespace settings
