#include "tools/EditorLaunch.h"

#include "platform/Files.h"
#include "shell/Settings.h"

namespace tools {

QString editorProgram() {
    return QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe");
}

QString editorPageAddress() {
    return QStringLiteral("https://%1/kx-tool/").arg(shell::makerWebHost());
}

QString handOverCopy(bool fromDataRoot) {
    return fromDataRoot ? QStringLiteral("C:\\ZRTherapy\\KXT_G_Up.txt")
                        : QStringLiteral("C:\\DI_Zuru\\KXT_G_Up.txt");
}

QString handOverFailedText(const std::exception &error) {
    return QStringLiteral("The program editor was not started: what it needs could not be "
                          "handed over to it.\n\n") +
           platform::failedSaveText(error);
}

} // namespace tools
