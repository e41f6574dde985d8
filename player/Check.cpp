#include "player/Check.h"

#include "player/Player.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "playback/ProgramCheck.h"
#include "playback/ProgramDocument.h"
#include "playback/ProgramFile.h"
#include "playback/ProgramImport.h"

#include <QFileInfo>

namespace player {

namespace {

// A file's lines as the window reads them (byte-order mark or code page); throws
// platform::IoError saying why not.
QStringList linesOf(const QString &path, QString *windows = nullptr) {
    // The path forms the player takes everywhere: the host's, and the window's C:\ and Z:\.
    const QFileInfo info(hostPathOf(path));
    if (!info.exists()) throw platform::IoError("no such file");
    if (!info.isFile()) throw platform::IoError("not a file");
    const QString windowsPath = platform::windowsPath(info.absoluteFilePath());
    if (windows) *windows = windowsPath;
    return platform::readLines(windowsPath);
}

QString findingLine(const QString &path, const playback::CheckFinding &finding, int language) {
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(path)
        .arg(finding.line)
        .arg(finding.column)
        .arg(finding.kind == playback::CheckKind::Error ? QStringLiteral("error")
                                                        : QStringLiteral("warning"),
             playback::checkText(finding, language));
}

} // namespace

int checkFiles(const QStringList &paths, int language, QStringList &out) {
    int code = 0;
    for (const QString &path : paths) {
        QStringList lines;
        QString windows;
        try {
            lines = linesOf(path, &windows);
        } catch (const platform::IoError &error) {
            out.append(QStringLiteral("%1: error: %2").arg(path, QString::fromUtf8(error.what())));
            code = 1;
            continue;
        }
        const QList<playback::CheckFinding> findings =
            playback::checkProgramLines(lines, playback::baseName(windows));
        for (const playback::CheckFinding &finding : findings)
            out.append(findingLine(path, finding, language));
        if (playback::hasErrors(findings)) code = 1;
    }
    return code;
}

int importFile(const QString &path, const QString &output, int language, QStringList &out) {
    // A new file only: what is there may be someone's programs.
    if (QFileInfo::exists(hostPathOf(output))) {
        out.append(QStringLiteral("%1: error: exists already; name a new file").arg(output));
        return 1;
    }
    QStringList lines;
    try {
        lines = linesOf(path);
    } catch (const platform::IoError &error) {
        out.append(QStringLiteral("%1: error: %2").arg(path, QString::fromUtf8(error.what())));
        return 1;
    }
    const playback::ImportResult result = playback::importAny(path, lines, {});
    for (const playback::ImportNote &note : result.notes)
        out.append(path + (note.line > 0 ? QStringLiteral(":") : QStringLiteral(": ")) +
                   playback::importNoteText(note, language));
    if (result.programs.isEmpty()) return 1;
    playback::ProgramDocument document(QStringList{});
    document.appendPrograms(result.programs);
    if (const QString lost = document.unwritableCharacters(); !lost.isEmpty())
        out.append(QStringLiteral("%1: %2").arg(
            output, playback::importNoteText(
                        {0, playback::ImportNoteId::CharactersLost, {lost}, true}, language)));
    const QList<playback::CheckFinding> findings =
        playback::checkProgramLines(document.lines(), playback::baseName(output));
    for (const playback::CheckFinding &finding : findings)
        out.append(findingLine(output, finding, language));
    if (playback::hasErrors(findings)) {
        out.append(QStringLiteral("%1: error: not written: the programs have errors").arg(output));
        return 1;
    }
    try {
        platform::writeLines(platform::windowsPath(hostPathOf(output)), document.lines());
    } catch (const platform::IoError &error) {
        out.append(QStringLiteral("%1: error: %2").arg(output, QString::fromUtf8(error.what())));
        return 1;
    }
    return 0;
}

} // namespace player
