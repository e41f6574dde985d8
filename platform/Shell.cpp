#include "platform/Shell.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/Shortcut.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

std::function<bool(const QString &)> &openHandler() {
    static std::function<bool(const QString &)> handler;
    return handler;
}

enum class Follow { Shortcuts, Nothing };

// Opens a Windows path: a program is started in `workingDirectory` (its own folder when
// empty), anything else goes to the desktop's handler for it.
bool openLocal(const QString &target, const QString &workingDirectory, Follow follow) {
    const QString local = hostPath(target);
    const QFileInfo info(local);
    if (!info.exists()) return false;
#ifdef Q_OS_WIN
    Q_UNUSED(workingDirectory);
    Q_UNUSED(follow);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local));
#else
    // Windows opens what a shortcut points at, whatever the shortcut file's own mode; no
    // desktop here knows our shortcuts. One level only, so shortcuts that point at each other
    // cannot send this round in circles.
    if (follow == Follow::Shortcuts && info.isFile() &&
        local.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)) {
        try {
            const Shortcut shortcut = readShortcut(target);
            return openLocal(shortcut.target, shortcut.workingDirectory, Follow::Nothing);
        } catch (const IoError &) {
            // Not one of ours: the desktop may still know what to do with it.
        }
    }
    if (info.isFile() && info.isExecutable()) {
        const QString folder =
            workingDirectory.isEmpty() ? info.absolutePath() : hostPath(workingDirectory);
        return QProcess::startDetached(local, {}, folder);
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local));
#endif
}

} // namespace

void setShellOpenHandler(std::function<bool(const QString &)> handler) {
    openHandler() = std::move(handler);
}

bool shellOpen(const QString &target) {
    if (openHandler()) return openHandler()(target);
    return shellOpenDefault(target);
}

bool shellOpenDefault(const QString &target) {
    const QUrl asUrl(target);
    const QString scheme = asUrl.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        return QDesktopServices::openUrl(asUrl);
    return openLocal(target, QString(), Follow::Shortcuts);
}

QString desktopFolder() {
    return windowsPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace platform
