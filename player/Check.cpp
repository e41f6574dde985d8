/*
 * Reads program files, runs the playback checker over their lines and gives the outcome as
 * editor-style text, JSON or an exit code. checkedFiles gathers one FileCheck for each path, and
 * checkExitCode, checkText and checkJson work from that list without reading the files again, so
 * one check can feed several outputs. importFile is a path of its own: it converts the input in
 * memory, checks the converted lines and writes them only when the checker finds no error. Read
 * failures travel as platform::IoError from linesOf to both callers, which turn them into text
 * instead of passing them on.
 */
#include "player/Check.h"

#include "player/Player.h"
#include "player/PlayerTexts.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "playback/ProgramCheck.h"
#include "playback/ProgramDocument.h"
#include "playback/ProgramFile.h"
#include "playback/ProgramImport.h"

#include <QFileInfo>
#include <QJsonArray>

namespace player {

namespace {

// A file's lines as the window reads them (byte-order mark or code page); throws
// platform::IoError saying why not.
QStringList linesOf(const QString &path, QString *windows = nullptr) {
    // The path forms the player takes everywhere: the host's, and the window's C:\ and Z:\.
    const QFileInfo info(hostPathOf(path));
    // Tested before isFile, which is false for a missing path too and would give the wrong reason.
    if (!info.exists()) throw platform::IoError(text(PlayerText::ReasonNoSuchFile).toStdString());
    if (!info.isFile()) throw platform::IoError(text(PlayerText::ReasonNotAFile).toStdString());
    const QString windowsPath = platform::windowsPath(info.absoluteFilePath());
    if (windows) *windows = windowsPath;
    return platform::readLines(windowsPath);
}

QString kindWord(playback::CheckKind kind) {
    return kind == playback::CheckKind::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QString findingLine(const QString &path, const playback::CheckFinding &finding, int language) {
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(path)
        .arg(finding.line)
        .arg(finding.column)
        .arg(kindWord(finding.kind), playback::checkText(finding, language));
}

// "FILE: error: why", the kind as editors read it.
QString fileError(const QString &path, const QString &why) {
    return path + QStringLiteral(": error: ") + why;
}

} // namespace

QList<FileCheck> checkedFiles(const QStringList &paths) {
    QList<FileCheck> checked;
    for (const QString &path : paths) {
        FileCheck file{path, {}, {}};
        QString windows;
        try {
            // linesOf also fills `windows`, so it has to run before the next line takes the base
            // name from it.
            const QStringList lines = linesOf(path, &windows);
            file.findings = playback::checkProgramLines(lines, playback::baseName(windows));
        } catch (const platform::IoError &error) {
            // A failure stays with its own file: findings remains empty, the entry is still
            // appended and the loop goes on to the next path. A non-empty `unreadable` is what the
            // functions below take as the mark of a file that was not read.
            file.unreadable = QString::fromUtf8(error.what());
        }
        checked.append(file);
    }
    return checked;
}

int checkExitCode(const QList<FileCheck> &checked) {
    // The first failing file decides. Warnings alone leave the code at 0, and so does an empty
    // list.
    for (const FileCheck &file : checked)
        if (!file.unreadable.isEmpty() || playback::hasErrors(file.findings)) return 1;
    return 0;
}

QStringList checkText(const QList<FileCheck> &checked, int language) {
    QStringList out;
    for (const FileCheck &file : checked) {
        if (!file.unreadable.isEmpty()) out.append(fileError(file.path, file.unreadable));
        for (const playback::CheckFinding &finding : file.findings)
            out.append(findingLine(file.path, finding, language));
    }
    return out;
}

QJsonObject checkJson(const QList<FileCheck> &checked, int language) {
    QJsonArray files;
    int allErrors = 0, allWarnings = 0;
    for (const FileCheck &file : checked) {
        QJsonArray findings;
        // An unreadable file counts as one error, so the totals agree with checkExitCode. One
        // unreadable file beside one with two errors and a warning gives errors 3 and warnings 1
        // in all.
        int errors = file.unreadable.isEmpty() ? 0 : 1, warnings = 0;
        for (const playback::CheckFinding &finding : file.findings) {
            // The conditional yields the counter itself, not a copy, so the increment lands in
            // `errors` or `warnings`. A kind other than Error counts as a warning, the same split
            // kindWord makes.
            ++(finding.kind == playback::CheckKind::Error ? errors : warnings);
            // The text only: the finding's values would name a hidden program's frequencies,
            // which its text leaves out.
            findings.append(
                QJsonObject{{QStringLiteral("line"), finding.line},
                            {QStringLiteral("column"), finding.column},
                            {QStringLiteral("field"), finding.field},
                            {QStringLiteral("kind"), kindWord(finding.kind)},
                            {QStringLiteral("text"), playback::checkText(finding, language)}});
        }
        QJsonObject item{{QStringLiteral("file"), file.path},
                         {QStringLiteral("errors"), errors},
                         {QStringLiteral("warnings"), warnings},
                         {QStringLiteral("findings"), findings}};
        // The key is left out for a file that was read, so a reader of the JSON tests for its
        // presence, not for an empty string.
        if (!file.unreadable.isEmpty()) item.insert(QStringLiteral("unreadable"), file.unreadable);
        files.append(item);
        allErrors += errors;
        allWarnings += warnings;
    }
    return {{QStringLiteral("files"), files},
            {QStringLiteral("errors"), allErrors},
            {QStringLiteral("warnings"), allWarnings}};
}

// Each way out before the write returns 1 and leaves the disk as it was; `out` is only appended
// to, so lines the caller already holds stay.
int importFile(const QString &path, const QString &output, int language, QStringList &out) {
    // A new file only: what is there may be someone's programs.
    if (QFileInfo::exists(hostPathOf(output))) {
        out.append(fileError(output, text(PlayerText::ExistsAlready)));
        return 1;
    }
    QStringList lines;
    try {
        lines = linesOf(path);
    } catch (const platform::IoError &error) {
        out.append(fileError(path, QString::fromUtf8(error.what())));
        return 1;
    }
    const playback::ImportResult result = playback::importAny(path, lines, {});
    for (const playback::ImportNote &note : result.notes)
        out.append(path + (note.line > 0 ? QStringLiteral(":") : QStringLiteral(": ")) +
                   playback::importNoteText(note, language));
    // Comes after the notes are appended, so the user still learns why nothing could be imported.
    if (result.programs.isEmpty()) return 1;
    // Starts from a document without lines, so that what is checked and written below is only the
    // imported programs as the document lays them out.
    playback::ProgramDocument document(QStringList{});
    document.appendPrograms(result.programs);
    if (const QString lost = document.unwritableCharacters(); !lost.isEmpty())
        out.append(QStringLiteral("%1: %2").arg(
            output, playback::importNoteText(
                        {0, playback::ImportNoteId::CharactersLost, {lost}, true}, language)));
    // Checks the document's own lines, the same ones writeLines gets, so the findings' line
    // numbers fit the file that is written.
    const QList<playback::CheckFinding> findings =
        playback::checkProgramLines(document.lines(), playback::baseName(output));
    for (const playback::CheckFinding &finding : findings)
        out.append(findingLine(output, finding, language));
    // Only errors stop the import. With warnings alone the file is written, and the warnings are
    // already in `out`.
    if (playback::hasErrors(findings)) {
        out.append(fileError(output, text(PlayerText::NotWrittenErrors)));
        return 1;
    }
    try {
        platform::writeLines(platform::windowsPath(hostPathOf(output)), document.lines());
    } catch (const platform::IoError &error) {
        out.append(fileError(output, QString::fromUtf8(error.what())));
        return 1;
    }
    return 0;
}

} // namespace player
