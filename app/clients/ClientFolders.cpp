/*
 * Builds folder and file paths for a client from names already derived, steered by whether two
 * settings files exist. clientDataFolder just looks and answers with an empty text when the folder
 * is missing, while prepareProtocolFile creates what is missing on the way to its path. Neither
 * checks the names, so they must have passed checkLoadedNames or a stricter check before.
 */
#include "clients/ClientFolders.h"

#include "clients/ClientFile.h"
#include "platform/Files.h"
#include "playback/ProtocolEntry.h"
#include "shell/Settings.h"

namespace clients {

namespace {

const QString defaultProtocolFolder = QStringLiteral("C:\\ZRTherapy\\Protocol");

void makeFolderIfMissing(const QString &folder) {
    if (!platform::dirExists(folder)) platform::makeDir(folder);
}

} // namespace

QString clientDataFolder(const QString &redirectedRoot, const QString &podadrJm) {
    QString folder;
    if (platform::fileExists(dataRootFile())) folder = redirectedRoot + podadrJm + u'\\';
    if (platform::fileExists(subfoldersFlagFile())) folder += QStringLiteral("Program\\");
    return !folder.isEmpty() && platform::dirExists(folder) ? folder : QString();
}

QString cleanDataRoot(QString root) {
    while (root.size() > 1 && root.endsWith(u' '))
        root.chop(1);
    // Added only where missing: "D:\Data  " becomes "D:\Data\", and "D:\Data\" stays as it is.
    if (!root.endsWith(u'\\')) root += u'\\';
    return root;
}

QString prepareProtocolFile(const QString &adresaAkt, const QString &podadrJm) {
    const QString fileName = adresaAkt + QStringLiteral(" SUMA.txt");
    // A blank first line names no root; "\" alone would put protocols at the top of a drive.
    const QString rootLine =
        platform::fileExists(dataRootFile()) ? readFirstLine(dataRootFile()) : QString();
    if (rootLine.trimmed().isEmpty()) {
        makeFolderIfMissing(defaultProtocolFolder);
        return defaultProtocolFolder + u'\\' + fileName;
    }
    const QString root = cleanDataRoot(shell::onDriveC(rootLine));
    // Parent before child, as each call makes one level; the client's folder could not be made
    // below a missing root.
    makeFolderIfMissing(root);
    const QString clientFolder = root + podadrJm;
    makeFolderIfMissing(clientFolder);
    if (platform::fileExists(subfoldersFlagFile())) {
        makeFolderIfMissing(clientFolder + QStringLiteral("\\Protocol"));
        return clientFolder + QStringLiteral("\\Protocol\\") + fileName;
    }
    return clientFolder + u'\\' + fileName;
}

QString summaryProtocolFile() {
    return playback::protocolWorkCopy;
}

} // namespace clients
