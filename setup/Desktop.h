#pragma once
#include <QString>

namespace setup {

// The current user's desktop folder as a Windows path: on Windows the "Desktop" value of
// the user's shell folders in the registry; elsewhere the desktop of the XDG user folders
// (user-dirs.dirs, else ~/Desktop). Raises std::runtime_error with the installer's text
// when there is none, or when that folder does not exist.
QString GetDesktopDir();

} // namespace setup
