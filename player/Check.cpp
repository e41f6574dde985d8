#include "player/Check.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "playback/ProgramCheck.h"
#include "playback/ProgramFile.h"

#include <QFileInfo>

namespace player {

int checkFiles(const QStringList &paths, int language, QStringList &out) {
    int code = 0;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        QStringList lines;
        QString windows;
        try {
            if (!info.exists()) throw platform::IoError("no such file");
            if (!info.isFile()) throw platform::IoError("not a file");
            windows = platform::windowsPath(info.absoluteFilePath());
            lines = platform::readLines(windows);
        } catch (const platform::IoError &error) {
            out.append(QStringLiteral("%1: error: %2").arg(path, QString::fromUtf8(error.what())));
            code = 1;
            continue;
        }
        const QList<playback::CheckFinding> findings =
            playback::checkProgramLines(lines, playback::baseName(windows));
        for (const playback::CheckFinding &finding : findings)
            out.append(QStringLiteral("%1:%2:%3: %4: %5")
                           .arg(path)
                           .arg(finding.line)
                           .arg(finding.column)
                           .arg(finding.kind == playback::CheckKind::Error
                                    ? QStringLiteral("error")
                                    : QStringLiteral("warning"),
                                playback::checkText(finding, language)));
        if (playback::hasErrors(findings)) code = 1;
    }
    return code;
}

} // namespace player
