#pragma once
// kxt-play check: program files judged before anyone plays them, in the form editors jump to.
#include <QString>
#include <QStringList>

namespace player {

// Every finding of each file as "FILE:LINE:COLUMN: error|warning: text" (the kinds in English,
// as editors read them; the text in `language`), and a file that cannot be read as
// "FILE: error: why". Gives the exit code: 1 when any file has an error, else 0.
int checkFiles(const QStringList &paths, int language, QStringList &out);

// kxt-play import: `path` (CSV, a list of steps or a program file) as a new program file
// `output`. Tells in `out` what it understood, what it could not keep and the checker's
// findings of the result; writes nothing when nothing could be imported, the result has an
// error, or `output` exists. Gives the exit code: 0 written, 1 not.
int importFile(const QString &path, const QString &output, int language, QStringList &out);

} // namespace player
