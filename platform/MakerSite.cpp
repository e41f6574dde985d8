/*
 * Builds the editor page's address from a host name that a file on drive C may override.
 */
#include "platform/MakerSite.h"

#include "platform/Files.h"

#include <QRegularExpression>

namespace platform {

QString makerWebHost() {
    const QString path = QStringLiteral("C:\\WooKxDaz9\\WebHost.txt");
    // Without the check a missing file would raise IoError; an empty name fails the pattern below
    // and yields the default.
    const QString stored = fileExists(path) ? readLines(path).value(0).trimmed() : QString();
    static const QRegularExpression hostName(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return stored.size() <= 253 && hostName.match(stored).hasMatch() ? stored : defaultWebHost;
}

QString editorPageAddress() {
    return QStringLiteral("https://%1/kx-tool/").arg(makerWebHost());
}

} // namespace platform
