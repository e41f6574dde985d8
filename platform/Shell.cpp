#include "Shell.h"
#include "Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace host {

namespace {
std::function<bool(const QString &)> &openHandler() {
    static std::function<bool(const QString &)> handler;
    return handler;
}
} // namespace

void setShellOpenHandler(std::function<bool(const QString &)> handler) { openHandler() = std::move(handler); }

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
    const QString local = hostPath(target);
    const QFileInfo info(local);
    if (!info.exists()) return false;
#ifdef Q_OS_WIN
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local));
#else
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(local, {}, info.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local));
#endif
}

QString desktopFolder() {
    return windowsPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

} // namespace host
