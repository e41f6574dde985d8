#include "setup/Desktop.h"
#include "setup/Installation.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Translations.h"
#include "setup/Catalogue.h"

#include <QDir>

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
    // The desktop folder the desktop's user-dirs settings name, else ~/Desktop. An account
    // that never had a desktop session has none yet: it is made there, as the desktop's own
    // first start would make it. Only one that cannot be made stops the installation.
    const QString folder = platform::desktopFolder();
    if (!platform::dirExists(folder)) {
        const QString onHost = platform::hostPath(folder);
        QDir().mkpath(onHost);
        // The same words as for a settings folder that cannot be made: which folder, and what
        // to check.
        if (!platform::dirExists(folder))
            throw std::runtime_error(setupText(SetupText::NoSettingsFolder,
                                               platform::textLanguage(),
                                               QDir::toNativeSeparators(onHost))
                                         .toStdString());
    }
    return folder;
#endif
}

} // namespace setup
