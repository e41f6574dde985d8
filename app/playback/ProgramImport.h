#pragma once
// Programs brought in from what other tools keep: CSV rows of a frequency and a time, a plain
// list of steps, or the programs of another program file; and programs given out as CSV.
// Every import says what it understood and what it could not keep before anything is
// written.
#include <QList>
#include <QString>
#include <QStringList>

namespace playback {

enum class ImportNoteId {
    StepsRead,      // %1 steps, %2 lines
    HeaderSkipped,  // %1 the header row
    Separator,      // %1 the separator's name
    NotUnderstood,  // %1 the line as written
    Rounded,        // %1 as written, %2 as kept
    UnitAssumed,    // the line has no unit: Hz
    UnitTaken,      // %1 as written, %2 the unit
    SecondsRounded, // %1 as written, %2 seconds kept
    NameTaken,      // %1 the name asked for, %2 the name given
    NoPrograms,     // the file has no programs
    CharactersLost, // %1 characters the file's code page cannot hold
};

struct ImportNote {
    int line = 0; // from 1; 0 for the whole input
    ImportNoteId id = ImportNoteId::StepsRead;
    QStringList args;
    bool loss = false; // the result means less than the input: it must be shown
    friend bool operator==(const ImportNote &, const ImportNote &) = default;
};

struct ImportResult {
    // Each program as the lines of a program file: its heading, then its data lines.
    QList<QStringList> programs;
    QList<ImportNote> notes;
};

// Rows of a frequency and a time, with an optional header row (which may name the columns:
// frequency/Hz, time/duration/seconds, name), separated by ",", ";" or TAB (whichever the
// first row has most of). Times are seconds or h:m:s; a frequency may carry its unit.
ImportResult importCsv(const QStringList &lines, const QString &programName);
// One step a line: "728 Hz 3 min", "10.5 kHz 0:02:30", "100-200 Hz step 1 12 s", with an
// optional "name:" before it.
ImportResult importList(const QStringList &lines, const QString &programName);
// The programs of another program file, to go after those of `existingNames`: names kept,
// a name already there gets " (2)", " (3)" ...
ImportResult importProgramFile(const QStringList &lines, const QStringList &existingNames);
// Which of the three an input is: a program file has a heading and TAB-separated data; CSV
// is named so or has a separator on each line; anything else is a list.
enum class ImportKind { ProgramFile, Csv, List };
ImportKind importKindOf(const QString &fileName, const QStringList &lines);
ImportResult importAny(const QString &fileName, const QStringList &lines,
                       const QStringList &existingNames);

// A program (its heading, then its data lines) as CSV rows: a header, then one row per step
// with its name, range, unit and seconds; `withProgram` adds the program's name as the first
// column (a whole file in one table).
QStringList exportCsv(const QStringList &program, bool withProgram = false);

// The note in `language` (a catalogue index; English outside 0 to 4).
QString importNoteText(const ImportNote &note, int language);

} // namespace playback
