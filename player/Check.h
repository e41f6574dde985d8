#pragma once
// kxt-play check: program files judged before anyone plays them, in the form editors jump to.
#include "playback/ProgramCheck.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace player {

// What check found in one file: why it could not be read, or the checker's findings.
struct FileCheck {
    QString path; // as given
    QString unreadable;
    QList<playback::CheckFinding> findings;
};
QList<FileCheck> checkedFiles(const QStringList &paths);
// 1 when any file has an error or cannot be read, else 0.
int checkExitCode(const QList<FileCheck> &checked);

// Every finding of each file as "FILE:LINE:COLUMN: error|warning: text" (the kinds in English,
// as editors read them; the text in `language`), and a file that cannot be read as
// "FILE: error: why".
QStringList checkText(const QList<FileCheck> &checked, int language);
// The same as one JSON object: "files", each with its file, errors, warnings, the reason it
// could not be read (when it could not) and its findings (line, column, field, kind, text);
// the errors and warnings of all of them.
QJsonObject checkJson(const QList<FileCheck> &checked, int language);

// kxt-play import: `path` (CSV, a list of steps or a program file) as a new program file
// `output`. Tells in `out` what it understood, what it could not keep and the checker's
// findings of the result; writes nothing when nothing could be imported, the result has an
// error, or `output` exists. Gives the exit code: 0 written, 1 not.
int importFile(const QString &path, const QString &output, int language, QStringList &out);

} // namespace player
