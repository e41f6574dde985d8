#include "Settings.h"
#include "Paths.h"

namespace settings {

QString file(const QString &name) { return host::joinPath(settingsDir, name); }
QString picture(const QString &name) { return host::joinPath(picturesDir, name); }

int radioIndexFromSetting(int stored, int count) {
    if (stored < 0 || count <= 0) return -1;
    return stored >= count ? count - 1 : stored;
}

} // namespace settings
