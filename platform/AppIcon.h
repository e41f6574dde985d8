#pragma once
#include <QIcon>

namespace platform {

// The program's icon, the picture of packaging/kxt-generator.svg drawn in the usual sizes:
// Debian's Qt renders no SVG without an extra module, and docks and task switchers take
// the window's icon when the desktop's theme has none.
QIcon applicationIcon();

} // namespace platform
