#include "Settings.h"
#include "Files.h"
#include "Paths.h"

#include <QRegularExpression>

namespace settings {

QString file(const QString &name) { return host::joinPath(settingsDir, name); }
QString picture(const QString &name) { return host::joinPath(picturesDir, name); }

QString serviceCode() {
    const QString path = file(QStringLiteral("ServiceCode.dat"));
    const QString stored = host::fileExists(path) ? host::readLines(path).value(0).trimmed() : QString();
    return stored.isEmpty() ? QStringLiteral("7316") : stored;
}

QString makerWebHost() {
    const QString path = file(QStringLiteral("WebHost.txt"));
    const QString stored = host::fileExists(path) ? host::readLines(path).value(0).trimmed() : QString();
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                                                            "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return stored.size() <= 253 && hostName.match(stored).hasMatch() ? stored : defaultWebHost;
}

int radioIndexFromSetting(int stored, int count) {
    if (stored < 0 || count <= 0) return -1;
    return stored >= count ? count - 1 : stored;
}

} // namespace settings
