/*
 * Supplies the editor's fixed path, the path of the program copy made for it, and the message for
 * a failed hand-over, which ends with the general failed-save text.
 */
#include "tools/EditorLaunch.h"

#include "platform/Files.h"
#include "platform/Texts.h"

namespace tools {

QString editorProgram() {
    return QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe");
}

QString handOverCopy(bool fromDataRoot) {
    return fromDataRoot ? QStringLiteral("C:\\ZRTherapy\\KXT_G_Up.txt")
                        : QStringLiteral("C:\\DI_Zuru\\KXT_G_Up.txt");
}

QString handOverFailedText(const std::exception &error) {
    return platform::text(platform::TextId::EditorNotStarted) + QStringLiteral("\n\n") +
           platform::failedSaveText(error);
}

} // namespace tools
