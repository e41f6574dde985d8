#pragma once
#include <QString>

namespace host {

// The shell's "Open" verb on a Windows path: a program is started detached, anything
// else (a document, a shortcut, a web address) goes to the desktop's default handler.
// False when nothing could be started.
bool shellOpen(const QString &target);

// The user's desktop folder as a Windows path.
QString desktopFolder();

} // namespace host
