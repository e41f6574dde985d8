#include "setup/Desktop.h"
#include "setup/Installation.h"

#include "platform/Files.h"
#include "platform/Shell.h"

#include <stdexcept>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace setup {

QString GetDesktopDir() {
#ifdef Q_OS_WIN
    const QSettings shellFolders(
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                       "Explorer\\Shell Folders"),
        QSettings::NativeFormat);
    const QString folder = shellFolders.value(QStringLiteral("Desktop")).toString();
    if (folder.isEmpty()) throw std::runtime_error(noDesktopText.toStdString());
    return folder;
#else
    // Nothing stands for the registry here; a desktop that is not there is the same
    // failure, and the installer must not make one up.
    const QString folder = platform::desktopFolder();
    if (!platform::dirExists(folder)) throw std::runtime_error(noDesktopText.toStdString());
    return folder;
#endif
}

} // namespace setup
