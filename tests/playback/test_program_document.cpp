// A program file open for editing: edits as lines, every one undone and redone, what no edit
// touched left as written.
#include "playback/ProgramDocument.h"

#include <QTest>

#include <functional>

using playback::ProgramDocument;
using playback::Step;
using Edit = std::function<void(ProgramDocument &)>;
// Lets a test row carry its edit as a value. The lambdas are wrapped in Edit(...) in the rows,
// because the type given to a row must be exactly that of its column.
Q_DECLARE_METATYPE(Edit)

namespace {

// A file as users' files are: a Zrtrin heading, a client heading, text after "]", a line in
// the editor's odd old form ("10.5", no closing TAB), and what follows the closing heading.
const QStringList file{
    QStringLiteral("[Alpha]"),
    QStringLiteral("Tone\t\t10.5\t\tHz\t0\t3\t0"),
    QStringLiteral("Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t30\tnote"),
    QStringLiteral("[QQHidden]"),
    QStringLiteral("Calm\t\t528.000\t\tHz\t0\t0\t15\t"),
    QStringLiteral("[Jana=Novak;Jana;;5.3.1980;;;;;;] for Jana"),
    QStringLiteral("Beta\t\t14.000\t\tHz\t0\t0\t20\t"),
    QStringLiteral("[STOP]"),
    QStringLiteral("kept after the end"),
};

// A step with a single frequency in Hz: lower bound and step stay empty, hours and minutes are 0.
// A test that needs other values sets them on the result.
Step tone(const char *name, const char *hertz, const char *seconds) {
    Step step;
    step.fields = {QString::fromUtf8(name),  QString(),
                   QString::fromUtf8(hertz), QString(),
                   QStringLiteral("Hz"),     QStringLiteral("0"),
                   QStringLiteral("0"),      QString::fromUtf8(seconds)};
    return step;
}

} // namespace

// edits() is the core: it puts every edit of its table through the same round of undo and redo.
// The other slots cover reading, the added end, and the values a user types.
class ProgramDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void readsProgramsAndSteps();
    void edits_data();
    void edits();
    void aFileWithoutItsEndGetsOne();
    void typedValuesInTheFilesForm_data();
    void typedValuesInTheFilesForm();
    void charactersTheCodePageCannotHold();
};

// Programs, rows and lines are all counted from 0 here, unlike the checker's findings, which count
// lines from 1.
void ProgramDocumentTest::readsProgramsAndSteps() {
    const ProgramDocument document(file);
    QVERIFY(!document.isModified());
    QCOMPARE(document.programCount(), 3);
    QCOMPARE(document.programName(0), QStringLiteral("Alpha"));
    // The "QQ" marks a hidden program and is no part of its name.
    QCOMPARE(document.programName(1), QStringLiteral("Hidden"));
    // Of a client heading, the name is what stands before the "=".
    QCOMPARE(document.programName(2), QStringLiteral("Jana"));
    QCOMPARE(document.stepCount(0), 2);
    // Fields keep their text as written; reading does not turn "10.5" into another spelling.
    QCOMPARE(document.step(0, 0).fields[playback::FrequencyField], QStringLiteral("10.5"));
    QCOMPARE(document.step(0, 1).tail, QStringLiteral("note"));
    QCOMPARE(document.programLines(2), file.mid(5, 2));
    QCOMPARE(document.programOfLine(4), 1);
    QCOMPARE(document.rowOfLine(4), 0);
    QCOMPARE(document.programOfLine(8), -1);
    QCOMPARE(document.lines(), file);
}

// Each row gives an edit and the whole file expected after it, built from the original by changing
// just the lines concerned. Any other line the edit disturbed would therefore fail the row.
void ProgramDocumentTest::edits_data() {
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QStringList>("expected");

    QStringList lines = file;
    // A changed step is written afresh with the closing TAB, which the original line lacked.
    lines[1] = QStringLiteral("Tone\t\t10.500\t\tHz\t0\t3\t0\t");
    QTest::newRow("a step edited is written in the file's form") << Edit([](ProgramDocument &d) {
        Step s = d.step(0, 0);
        s.fields[playback::FrequencyField] = QStringLiteral("10.500");
        d.setStep(0, 0, s);
    }) << lines;

    lines = file;
    lines.insert(2, QStringLiteral("New\t\t728.000\t\tHz\t0\t0\t60\t"));
    QTest::newRow("a step inserted")
        << Edit([](ProgramDocument &d) { d.insertSteps(0, 1, {tone("New", "728.000", "60")}); })
        << lines;

    lines = file;
    lines.remove(1, 2);
    // A count of 5 exceeds the two steps there are: removal stops at the end of the program, and
    // its heading stays.
    QTest::newRow("steps removed")
        << Edit([](ProgramDocument &d) { d.removeSteps(0, 0, 5); }) << lines;

    lines = file;
    lines.move(1, 2);
    // A move carries the line as written, so "10.5" and the absent closing TAB survive.
    QTest::newRow("a step moved down")
        << Edit([](ProgramDocument &d) { d.moveStep(0, 0, 1); }) << lines;

    lines = file;
    lines[0] = QStringLiteral("[Morning]");
    lines[3] = QStringLiteral("[QQQuiet]");
    lines[5] = QStringLiteral("[Evening=Novak;Jana;;5.3.1980;;;;;;] for Jana");
    // What surrounds a name stays: the "QQ", the client data after "=", and the text after "]".
    // Brackets and outer blanks are dropped from the new name, as a bracket would break the
    // heading: " Eve[ning] " becomes "Evening".
    QTest::newRow("renames keep each heading's form") << Edit([](ProgramDocument &d) {
        d.renameProgram(0, QStringLiteral("Morning"));
        d.renameProgram(1, QStringLiteral("Quiet"));
        d.renameProgram(2, QStringLiteral(" Eve[ning] "));
    }) << lines;

    lines = file;
    // The copy takes over the client data and the text after "]"; only the name differs.
    lines.insert(7, QStringLiteral("[Copy=Novak;Jana;;5.3.1980;;;;;;] for Jana"));
    lines.insert(8, file.at(6));
    QTest::newRow("a program duplicated after itself")
        << Edit([](ProgramDocument &d) { d.duplicateProgram(2, QStringLiteral("Copy")); }) << lines;

    lines = file;
    lines.remove(3, 2);
    QTest::newRow("a program removed")
        << Edit([](ProgramDocument &d) { d.removeProgram(1); }) << lines;

    lines = QStringList{file.at(3), file.at(4), file.at(0), file.at(1), file.at(2),
                        file.at(5), file.at(6), file.at(7), file.at(8)};
    QTest::newRow("a program moved up")
        << Edit([](ProgramDocument &d) { d.moveProgram(1, 0); }) << lines;
    lines = QStringList{file.at(3), file.at(4), file.at(0), file.at(1), file.at(2),
                        file.at(5), file.at(6), file.at(7), file.at(8)};
    // The same result as moving program 1 up, as the second argument is the index the program has
    // afterwards.
    QTest::newRow("a program moved one down")
        << Edit([](ProgramDocument &d) { d.moveProgram(0, 1); }) << lines;
    lines = QStringList{file.at(3), file.at(4), file.at(5), file.at(6), file.at(0),
                        file.at(1), file.at(2), file.at(7), file.at(8)};
    // Index 2 is the last place among three programs; [STOP] and the text after it stay at the
    // end.
    QTest::newRow("a program moved last")
        << Edit([](ProgramDocument &d) { d.moveProgram(0, 2); }) << lines;

    lines = file;
    lines.insert(7, QStringLiteral("[Night]"));
    lines.insert(8, QStringLiteral("Delta\t\t2.000\t\tHz\t0\t10\t0\t"));
    // Index 3 equals the number of programs, so the new one goes after the last and before [STOP].
    QTest::newRow("a program added before the end") << Edit([](ProgramDocument &d) {
        Step s = tone("Delta", "2.000", "0");
        s.fields[playback::MinutesField] = QStringLiteral("10");
        d.addProgram(3, QStringLiteral("Night"), s);
    }) << lines;

    lines = file;
    lines.insert(7, QStringLiteral("[Other]"));
    lines.insert(8, QStringLiteral("X\t\t1.000\t\tHz\t0\t0\t1\t"));
    // Each program is passed as its own list of lines, the heading first.
    QTest::newRow("programs of another file") << Edit([](ProgramDocument &d) {
        d.appendPrograms(
            {{QStringLiteral("[Other]"), QStringLiteral("X\t\t1.000\t\tHz\t0\t0\t1\t")}});
    }) << lines;
}

// Checks one edit in four states: done, undone, redone and saved.
void ProgramDocumentTest::edits() {
    QFETCH(Edit, edit);
    QFETCH(QStringList, expected);
    ProgramDocument document(file);
    edit(document);
    QCOMPARE(document.lines(), expected);
    QVERIFY(document.isModified());
    // Undone edit by edit back to the file as read, and redone to the end.
    int undone = 0;
    // Counted rather than assumed to be one, since a row may make several edits; the renames are
    // three.
    while (document.canUndo()) {
        document.undo();
        ++undone;
    }
    QCOMPARE(document.lines(), file);
    // Undoing back to the file as read also clears the modified mark.
    QVERIFY(!document.isModified());
    for (int k = 0; k < undone; ++k)
        document.redo();
    QVERIFY(!document.canRedo());
    QCOMPARE(document.lines(), expected);
    document.markSaved();
    QVERIFY(!document.isModified());
}

void ProgramDocumentTest::aFileWithoutItsEndGetsOne() {
    ProgramDocument document(
        QStringList{QStringLiteral("[A]"), QStringLiteral("T\t\t1.000\t\tHz\t0\t0\t1\t")});
    // The end is added on reading, and that counts as a change, so the document shows there is
    // something to save.
    QCOMPARE(document.lines().last(), QStringLiteral("[STOP]"));
    QVERIFY(document.isModified());
    // An edit that changes nothing is no edit.
    ProgramDocument same(file);
    // This step has text after its last field, which has to come through the round trip unchanged
    // for the lines to stay equal.
    same.setStep(0, 1, same.step(0, 1));
    same.renameProgram(0, QStringLiteral("Alpha"));
    QVERIFY(!same.canUndo());
    QCOMPARE(same.lines(), file);
    // A new edit after an undo drops what could be redone.
    same.removeProgram(0);
    same.undo();
    same.removeProgram(1);
    QVERIFY(!same.canRedo());
}

// The rule for typing differs from the one for reading a file: typed "10.5" means ten and a half
// and becomes "10.500", while the same text in a file reads as 10.005.
void ProgramDocumentTest::typedValuesInTheFilesForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number"); // empty: refused
    QTest::newRow("a half") << "10.5"
                            << "10.500";
    QTest::newRow("a comma") << "10,5"
                             << "10.500";
    QTest::newRow("whole") << " 728 "
                           << "728.000";
    QTest::newRow("three decimals") << "7.830"
                                    << "7.830";
    QTest::newRow("a trailing point") << "3."
                                      << "3.000";
    // A fourth decimal has no place in the file's form, so the value is refused, not rounded.
    QTest::newRow("four decimals") << "1.2345"
                                   << "";
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("a unit typed in") << "10 Hz"
                                     << "";
    QTest::newRow("empty") << ""
                           << "";
}

void ProgramDocumentTest::typedValuesInTheFilesForm() {
    QFETCH(QString, typed);
    QFETCH(QString, number);
    // A refusal comes back as an empty optional, which value_or() turns into the empty text the
    // table uses for it.
    const std::optional<QString> read = playback::fileNumber(typed);
    QCOMPARE(read.value_or(QString()), number);
}

void ProgramDocumentTest::charactersTheCodePageCannotHold() {
    ProgramDocument document(file);
    QCOMPARE(document.unwritableCharacters(), QString());
    document.renameProgram(0, QStringLiteral("Čaj řeřicha Ωmega ж"));
    // The Czech letters fit the code page; the Greek and the Cyrillic one do not, and are listed
    // in the order they appear.
    QCOMPARE(document.unwritableCharacters(), QStringLiteral("Ωж"));

    // The parts are hours, minutes and seconds, returned without leading zeros.
    QCOMPARE(playback::fileDuration(QStringLiteral("1:02:03")),
             (std::array<QString, 3>{"1", "2", "3"}));
    // A single number is seconds: 90 is 1 minute 30.
    QCOMPARE(playback::fileDuration(QStringLiteral("90")),
             (std::array<QString, 3>{"0", "1", "30"}));
    // Too large parts carry upwards: 90 minutes and 61 seconds are 5461 seconds, or 1:31:1.
    QCOMPARE(playback::fileDuration(QStringLiteral("0:90:61")),
             (std::array<QString, 3>{"1", "31", "1"}));
    // With two parts, the first is minutes.
    QCOMPARE(playback::fileDuration(QStringLiteral("3:00")),
             (std::array<QString, 3>{"0", "3", "0"}));
    QVERIFY(!playback::fileDuration(QStringLiteral("1:2:3:4")));
    QVERIFY(!playback::fileDuration(QStringLiteral("-5")));
    // 600000 hours are 2160000000 seconds, beyond the 2147483647 of a signed 32-bit integer.
    QVERIFY(!playback::fileDuration(QStringLiteral("600000:0:0")));
}

QTEST_GUILESS_MAIN(ProgramDocumentTest)
#include "test_program_document.moc"
