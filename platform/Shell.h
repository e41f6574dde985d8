#pragma once
#include <QString>

#include <functional>

namespace platform {

// The shell's "Open" verb on a Windows path: a program is started detached in its own
// folder, a shortcut of ours (Shortcut.h) is followed to its target and opened the same way
// (a program in the shortcut's working directory), anything else (a document, a folder, a
// web address) goes to the desktop's default handler. False when nothing could be started.
bool shellOpen(const QString &target);
// What shellOpen does without a handler installed.
bool shellOpenDefault(const QString &target);
// Installs a handler for every shellOpen (tests record what would be opened); an empty
// handler restores the default.
void setShellOpenHandler(std::function<bool(const QString &)> handler);

// The user's desktop folder as a Windows path.
QString desktopFolder();

} // namespace platform
