#include "tools/EditorLaunch.h"

#include "shell/Settings.h"

namespace tools {

QString editorProgram() { return QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe"); }

QString editorPageAddress() { return QStringLiteral("https://%1/kx-tool/").arg(settings::makerWebHost()); }

QString handOverCopy(bool fromDataRoot) {
    return fromDataRoot ? QStringLiteral("C:\\ZRTherapy\\KXT_G_Up.txt") : QStringLiteral("C:\\DI_Zuru\\KXT_G_Up.txt");
}

} // namespace tools
