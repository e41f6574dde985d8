// Programs from what other tools keep: each row an input, the program lines it becomes and
// what the import tells about it.
#include "playback/ProgramCheck.h"
#include "playback/ProgramImport.h"

#include <QTest>

using playback::ImportNoteId;
using NoteIds = QList<ImportNoteId>;
// Lets QVariant carry a list of note ids. QTest::addColumn and QFETCH pass table cells through
// QVariant, so the notes column of imports_data() rests on this.
Q_DECLARE_METATYPE(NoteIds)

namespace {

// The notes a result tells, without the ones every import gives (separator, count).
NoteIds telling(const playback::ImportResult &result) {
    // Order and repeats are kept, so a caller compares the exact sequence: two rows without a unit
    // give UnitAssumed twice.
    NoteIds ids;
    for (const playback::ImportNote &note : result.notes)
        if (note.id != ImportNoteId::StepsRead && note.id != ImportNoteId::Separator)
            ids.append(note.id);
    return ids;
}

// Joins the notes as text, one a line, including the two kinds telling() drops. It serves as the
// failure message, where the full picture helps more than bare ids.
QString notesText(const playback::ImportResult &result) {
    QStringList text;
    for (const playback::ImportNote &note : result.notes)
        text.append(playback::importNoteText(note, 1));
    return text.join(QLatin1Char('\n'));
}

} // namespace

// QTest runs a slot once for each row of the slot with the same name and _data at its end. The
// remaining two slots build their input themselves: one goes out to CSV and back, the other hands
// imported lines to the checker.
class ProgramImportTest : public QObject {
    Q_OBJECT

private slots:
    void imports_data();
    void imports();
    void kindOfInput_data();
    void kindOfInput();
    void exportedCsvComesBackTheSame();
    void importedProgramsCheckClean();
};

// An expected line has tab-separated fields: name, from, to, step, unit, hours, minutes, seconds,
// and a closing tab. A single tone leaves from and step empty and puts its frequency in the "to"
// field, so 728 Hz for 180 s is "Step 1\t\t728.000\t\tHz\t0\t3\t0\t".
void ProgramImportTest::imports_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("existing"); // names already in the file
    QTest::addColumn<QStringList>("lines");    // the programs' lines, one after the other
    QTest::addColumn<NoteIds>("notes");

    // The header takes no step number, so the first data row is Step 1. Neither data row names a
    // unit: both become Hz and UnitAssumed is told twice.
    QTest::newRow("csv with a header, comma-separated, seconds")
        << "Morning.csv" << QStringList{"frequency,time", "728,180", "10.5,30"} << QStringList{}
        << QStringList{"[Morning]", "Step 1\t\t728.000\t\tHz\t0\t3\t0\t",
                       "Step 2\t\t10.500\t\tHz\t0\t0\t30\t"}
        << NoteIds{ImportNoteId::HeaderSkipped, ImportNoteId::UnitAssumed,
                   ImportNoteId::UnitAssumed};
    // Once semicolons part the columns, a comma can be a decimal sign: 10,5 becomes 10.500. The
    // quotes keep the semicolon inside the name "Theta; deep", and 1:00:00 fills the hours field.
    QTest::newRow("csv with semicolons, decimal commas, h:m:s, names, units")
        << "Evening.csv"
        << QStringList{"Name;Frequency;Duration", "Alpha;10,5 kHz;0:02:30",
                       "\"Theta; deep\";7,83 Hz;1:00:00"}
        << QStringList{}
        << QStringList{"[Evening]", "Alpha\t\t10.500\t\tkHz\t0\t2\t30\t",
                       "Theta; deep\t\t7.830\t\tHz\t1\t0\t0\t"}
        << NoteIds{ImportNoteId::HeaderSkipped};
    // The fourth decimal is dropped, so 728.0005 becomes 728.000, and 90.4 s becomes 90 s, written
    // as 1 minute 30. The row that cannot be read gives a note but no step, and the good row
    // before it survives.
    QTest::newRow("tab-separated without a header, more decimals than the file keeps")
        << "Tabs.tsv" << QStringList{"728.0005\t90.4", "oops\t1"} << QStringList{}
        << QStringList{"[Tabs]", "Step 1\t\t728.000\t\tHz\t0\t1\t30\t"}
        << NoteIds{ImportNoteId::Rounded, ImportNoteId::UnitAssumed, ImportNoteId::SecondsRounded,
                   ImportNoteId::NotUnderstood};
    // Has the six columns exportCsv() writes. The unit stands in its own column, so no UnitAssumed
    // note may appear.
    QTest::newRow("our own export read back")
        << "Export.csv"
        << QStringList{"name;from;to;step;unit;seconds", "Tone;;728.000;;Hz;180",
                       "Sweep;100.000;200.000;1.000;Hz;30"}
        << QStringList{}
        << QStringList{"[Export]", "Tone\t\t728.000\t\tHz\t0\t3\t0\t",
                       "Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t30\t"}
        << NoteIds{ImportNoteId::HeaderSkipped};
    // The comment and the empty line pass without a note, while "sometime maybe" gets one. Unnamed
    // lines are numbered Step 1 to Step 3; the text before the colon names the last one, and its
    // "hz" is written as Hz.
    QTest::newRow("a plain list") << "Steps.txt"
                                  << QStringList{"728 Hz 3 min",
                                                 "10.5 kHz 0:02:30",
                                                 "100-200 Hz step 1 12 s",
                                                 "# a comment",
                                                 "",
                                                 "Calm: 528 hz 1 h 30 min",
                                                 "sometime maybe"}
                                  << QStringList{}
                                  << QStringList{"[Steps]", "Step 1\t\t728.000\t\tHz\t0\t3\t0\t",
                                                 "Step 2\t\t10.500\t\tkHz\t0\t2\t30\t",
                                                 "Step 3\t100.000\t200.000\t1.000\tHz\t0\t0\t12\t",
                                                 "Calm\t\t528.000\t\tHz\t1\t30\t0\t"}
                                  << NoteIds{ImportNoteId::UnitTaken, ImportNoteId::NotUnderstood};
    // "Alpha" exists already, so the first incoming one becomes "Alpha (2)". The second must avoid
    // that new name as well and becomes "Alpha (3)". The closing [STOP] does not turn into a
    // program.
    QTest::newRow("programs of another file, names kept, taken ones numbered")
        << "Other.txt" << QStringList{"[Alpha]",  "Tone\t\t728.000\t\tHz\t0\t3\t0\t",
                                      "[QQBeta]", "Calm\t\t528.000\t\tHz\t0\t0\t15\t",
                                      "[Alpha]",  "Again\t\t728.000\t\tHz\t0\t1\t0\t",
                                      "[STOP]"}
        << QStringList{"Alpha"} << QStringList{"[Alpha (2)]", "Tone\t\t728.000\t\tHz\t0\t3\t0\t",
                                               "[QQBeta]",    "Calm\t\t528.000\t\tHz\t0\t0\t15\t",
                                               "[Alpha (3)]", "Again\t\t728.000\t\tHz\t0\t1\t0\t"}
        << NoteIds{ImportNoteId::NameTaken, ImportNoteId::NameTaken};
    // The first row passes for a header and the second cannot be read, so no step is left. The
    // result is then an empty list with NoPrograms, not a heading without lines.
    QTest::newRow("nothing to play")
        << "Empty.csv" << QStringList{"a;b", "c;d"} << QStringList{} << QStringList{}
        << NoteIds{ImportNoteId::HeaderSkipped, ImportNoteId::NotUnderstood,
                   ImportNoteId::NoPrograms};
}

void ProgramImportTest::imports() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, input);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, lines);
    QFETCH(NoteIds, notes);
    const playback::ImportResult result = playback::importAny(fileName, input, existing);
    // Each program is a list of its own, heading first. Laid end to end they match the lines
    // column, which also fixes the order of the programs.
    QStringList got;
    for (const QStringList &program : result.programs)
        got += program;
    QCOMPARE(got, lines);
    QVERIFY2(telling(result) == notes, qPrintable(notesText(result)));
    // What loses meaning is marked so: it must be shown before anything is written.
    for (const playback::ImportNote &note : result.notes)
        QCOMPARE(note.loss, note.id == ImportNoteId::Rounded ||
                                note.id == ImportNoteId::SecondsRounded ||
                                note.id == ImportNoteId::NotUnderstood ||
                                note.id == ImportNoteId::NoPrograms ||
                                note.id == ImportNoteId::CharactersLost);
}

// The kind is stored as an int, which QTest can already carry and print, and is cast the same way
// on both sides of the comparison.
void ProgramImportTest::kindOfInput_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<int>("kind");
    // The name outweighs the content here: the same text in the plain list of imports_data() is
    // read as a list.
    QTest::newRow("named csv") << "a.csv" << QStringList{"728 Hz 3 min"}
                               << int(playback::ImportKind::Csv);
    // From here on the name is a.txt throughout, yet three different kinds are expected, so the
    // content has to decide.
    QTest::newRow("a program file")
        << "a.txt" << QStringList{"[A]", "T\t\t1.000\t\tHz\t0\t0\t1\t", "[STOP]"}
        << int(playback::ImportKind::ProgramFile);
    QTest::newRow("semicolon rows")
        << "a.txt" << QStringList{"728;180", "10;30"} << int(playback::ImportKind::Csv);
    // A decimal comma is no column.
    QTest::newRow("a list with decimal commas")
        << "a.txt" << QStringList{"10,5 kHz 3 min", "728 Hz 1 min"}
        << int(playback::ImportKind::List);
}

void ProgramImportTest::kindOfInput() {
    QFETCH(QString, fileName);
    QFETCH(QStringList, input);
    QFETCH(int, kind);
    QCOMPARE(int(playback::importKindOf(fileName, input)), kind);
}

void ProgramImportTest::exportedCsvComesBackTheSame() {
    // A line that leaves its frequency and unit empty plays the line before's: the export
    // says what plays.
    const QStringList program{"[Mixed]", "Tone; one\t\t728.000\t\tHz\t0\t3\t0\t",
                              "Sweep\t100.000\t200.000\t1.000\tkHz\t0\t0\t30\t",
                              "Again\t\t\t\t\t0\t0\t5\t"};
    const QStringList csv = playback::exportCsv(program);
    // 0:3:0 is written as 180 seconds. "Again" takes 200.000 and kHz from the sweep before it,
    // that is the sweep's upper end. A name holding the separator is put in quotes.
    QCOMPARE(csv, (QStringList{"name;from;to;step;unit;seconds", "\"Tone; one\";;728.000;;Hz;180",
                               "Sweep;100.000;200.000;1.000;kHz;30", "Again;;200.000;;kHz;5"}));
    const playback::ImportResult back = playback::importCsv(csv, QStringLiteral("Mixed"));
    QCOMPARE(back.programs.size(), 1);
    // The heading and the first two lines must return unchanged. The fourth is compared apart,
    // since it comes back with the frequency and unit it had left empty.
    QCOMPARE(back.programs.first().mid(0, 3), program.mid(0, 3));
    QCOMPARE(back.programs.first().at(3), QStringLiteral("Again\t\t200.000\t\tkHz\t0\t0\t5\t"));
    // With true as second argument the program's name leads the row as an extra column. Index 1 is
    // the first step, as index 0 holds the column names.
    QCOMPARE(playback::exportCsv(program, true).at(1),
             QStringLiteral("Mixed;\"Tone; one\";;728.000;;Hz;180"));
}

void ProgramImportTest::importedProgramsCheckClean() {
    // What an import writes is the file's own form: the checker finds nothing in it.
    const playback::ImportResult result = playback::importList(
        {"728 Hz 3 min", "10.5 kHz 0:02:30", "100-200 Hz step 1 12 s"}, QStringLiteral("A"));
    QStringList file = result.programs.first();
    // The imported lines end with the last step, as the rows of imports_data() show, so the
    // closing heading is added to give the checker a whole file.
    file.append(QStringLiteral("[STOP]"));
    QCOMPARE(playback::checkProgramLines(file).size(), 0);
}

// Starts without a GUI application, as nothing here opens a window. The class is declared in a
// .cpp, so its moc output has to be included below.
QTEST_GUILESS_MAIN(ProgramImportTest)
#include "test_program_import.moc"
