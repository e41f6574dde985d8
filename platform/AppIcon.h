#pragma once
#include <QIcon>

namespace platform {

// The program's icon: packaging/kxt-generator.svg as the build rendered it in the usual sizes.
// Debian's Qt renders no SVG without an extra module, and docks and task switchers take the
// window's icon when the desktop's theme has none.
QIcon applicationIcon();

} // namespace platform
