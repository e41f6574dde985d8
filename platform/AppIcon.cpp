#include "platform/AppIcon.h"

namespace platform {

// The renderings of the program's SVG that the build drew (cmake/Icons.cmake), decoded, not
// drawn. An X11 window carries every size, so that docks and task switchers pick theirs.
QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/kxt-generator.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace platform
