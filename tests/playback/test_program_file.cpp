/*
 * Checks how lines of program text turn into numbers, records, list entries and table rows, along
 * with some smaller rules on paths, a generator frequency, picture numbers and column positions.
 * Most tests are pairs: a slot ending in _data fills a table, and the slot it is named after runs
 * once for each row. Reading is tested as a process with memory: one ParsedLine passes from line
 * to line, and a field left empty may keep what an earlier line put there. The table rows carry
 * the last known unit along in the same way, so lines have to be handled in file order. Bad fields
 * are expected to throw platform::IoError.
 */
#include "platform/Errors.h"
#include "playback/ProgramFile.h"

#include <QTest>

using playback::ParsedLine;

namespace {

// A data line from its eight fields, with the trailing TAB the editor writes.
QString dataLine(const QStringList &fields) {
    // Joining eight fields gives seven TABs, and the eighth closes the last field. Lines without
    // that closing TAB are written out by hand in the rows.
    return fields.join(QLatin1Char('\t')) + QLatin1Char('\t');
}

} // namespace

class ProgramFileTest : public QObject {
    Q_OBJECT

private slots:
    void numberRule_data();
    void numberRule();
    void parseLine_data();
    void parseLine();
    void badLineStopsHalfway_data();
    void badLineStopsHalfway();
    void programList_data();
    void programList();
    void blockOutsideTheList();
    void tableRows_data();
    void tableRows();
    void unitRepeatsLastKnown();
    void headingRow_data();
    void headingRow();
    void baseName_data();
    void baseName();
    void dataRoot_data();
    void dataRoot();
    void generatorFrequency_data();
    void generatorFrequency();
    void stripPicture_data();
    void stripPicture();
    void tableColumnsLineUp_data();
    void tableColumnsLineUp();
};

// A number is its integer part plus its second part over 1000, with no regard to how many digits
// the second part has.
void ProgramFileTest::numberRule_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("integer");
    QTest::addColumn<int>("thousandths");
    QTest::addColumn<double>("value");

    QTest::newRow("three decimals") << "10.500" << true << 10 << 500 << 10.5;
    QTest::newRow("decimal comma") << "10,500" << true << 10 << 500 << 10.5;
    // 10 + 5/1000, not ten and a half.
    QTest::newRow("one decimal is thousandths") << "10.5" << true << 10 << 5 << 10.005;
    // The same digits are used twice: 10 + 10/1000.
    QTest::newRow("no point: both parts whole") << "10" << true << 10 << 10 << 10.01;
    // Either part may be empty and then counts as 0, but not both, as the row with a point alone
    // shows.
    QTest::newRow("empty decimals") << "10." << true << 10 << 0 << 10.0;
    QTest::newRow("empty integer part") << ".500" << true << 0 << 500 << 0.5;
    // 1 + 2500/1000 = 3.5; the second part is not limited to 999.
    QTest::newRow("more than three decimals") << "1.2500" << true << 1 << 2500 << 3.5;
    QTest::newRow("letters") << "abc" << false << 0 << 0 << 0.0;
    QTest::newRow("letter in decimals") << "10.5x0" << false << 0 << 0 << 0.0;
    // Comma and point both separate, so this field has two separators and is refused.
    QTest::newRow("second point") << "1,2.3" << false << 0 << 0 << 0.0;
    QTest::newRow("point alone") << "." << false << 0 << 0 << 0.0;
    QTest::newRow("blank") << " " << false << 0 << 0 << 0.0;
    // The integer part has to fit a signed 32-bit integer, which ends at 2147483647.
    QTest::newRow("beyond 32 bits") << "3000000000.000" << false << 0 << 0 << 0.0;
}

void ProgramFileTest::numberRule() {
    QFETCH(QString, field);
    QFETCH(bool, valid);
    // For a refused field the other columns hold zeros that are not looked at.
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(platform::IoError, playback::parseNumber(field));
        return;
    }
    QFETCH(int, integer);
    QFETCH(int, thousandths);
    QFETCH(double, value);
    const playback::Number number = playback::parseNumber(field);
    QCOMPARE(number.integer, integer);
    QCOMPARE(number.thousandths, thousandths);
    // QCOMPARE allows a tiny relative difference between doubles, so 10 + 5/1000 need not match
    // 10.005 to the last bit.
    QCOMPARE(number.value, value);
}

// The lines are parsed in turn into one record; the record after the last is checked.
void ProgramFileTest::parseLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("FrJm");
    QTest::addColumn<int>("InfoMEZ");
    QTest::addColumn<double>("FrDwF");
    QTest::addColumn<double>("FrUpF");
    QTest::addColumn<double>("SunF");
    QTest::addColumn<int>("HzkHz");
    QTest::addColumn<QList<int>>("hms");

    // Shared by several rows, alone or as the first line that leaves values behind for the second.
    const QString single = dataLine({"S", "", "10.000", "0", "Hz", "0", "12", "0"});
    const QString range = dataLine({"R", "100.000", "200.000", "1.500", "kHz", "1", "2", "3"});

    // A single frequency gives InfoMEZ 1 and goes into FrUpF, while FrDwF is 0. The step "0" reads
    // as 0 + 0/1000.
    QTest::newRow("wish line: single frequency")
        << QStringList{single} << "S" << 1 << 0.0 << 10.0 << 0.0 << 1 << QList<int>{0, 12, 0};
    // A range gives InfoMEZ 2. The unit is kept apart as a factor, 1000 for kHz, and the
    // frequencies stay as written.
    QTest::newRow("range") << QStringList{range} << "R" << 2 << 100.0 << 200.0 << 1.5 << 1000
                           << QList<int>{1, 2, 3};
    // Equal bounds clear FrDwF, but the step is still stored.
    QTest::newRow("equal bounds are a single frequency")
        << QStringList{dataLine({"E", "50.000", "50.000", "1.000", "MHz", "0", "1", "0"})} << "E"
        << 1 << 0.0 << 50.0 << 1.0 << 1000000 << QList<int>{0, 1, 0};
    // "hz" matches no unit, so the factor 1000 of the line before stays. The empty lower bound and
    // step do not carry: both become 0.
    QTest::newRow("unit in other case keeps the previous")
        << QStringList{range, dataLine({"L", "", "5.000", "", "hz", "0", "0", "9"})} << "L" << 1
        << 0.0 << 5.0 << 0.0 << 1000 << QList<int>{0, 0, 9};
    // With no earlier line to carry from, the factor stays at its initial 0.
    QTest::newRow("no known unit yet")
        << QStringList{dataLine({"L", "", "5.000", "", "khz", "0", "0", "9"})} << "L" << 1 << 0.0
        << 5.0 << 0.0 << 0 << QList<int>{0, 0, 9};
    // Empty hours, minutes and seconds keep 1, 2 and 3 from the line before.
    QTest::newRow("empty duration fields carry")
        << QStringList{range, dataLine({"C", "", "7.000", "", "GHz", "", "", ""})} << "C" << 1
        << 0.0 << 7.0 << 0.0 << 1000000000 << QList<int>{1, 2, 3};
    // The upper bound 200 comes from the line before and forms a range with the new lower bound
    // 150.
    QTest::newRow("empty frequency keeps the previous")
        << QStringList{range, dataLine({"K", "150.000", "", "2.000", "Hz", "0", "0", "30"})} << "K"
        << 2 << 150.0 << 200.0 << 2.0 << 1 << QList<int>{0, 0, 30};
    // The shared line already ends in its eighth TAB, so what is added lies beyond the last field.
    QTest::newRow("text after the eighth TAB ignored")
        << QStringList{single + "junk\t99"} << "S" << 1 << 0.0 << 10.0 << 0.0 << 1
        << QList<int>{0, 12, 0};
    QTest::newRow("no TAB after the eighth field")
        << QStringList{"N\t\t3.000\t\tHz\t0\t0\t45"} << "N" << 1 << 0.0 << 3.0 << 0.0 << 1
        << QList<int>{0, 0, 45};
    // Frequency, unit and duration all carry over, but the name becomes empty.
    QTest::newRow("blank line repeats the previous duration")
        << QStringList{single, ""} << "" << 1 << 0.0 << 10.0 << 0.0 << 1 << QList<int>{0, 12, 0};
}

void ProgramFileTest::parseLine() {
    QFETCH(QStringList, lines);
    QFETCH(QString, FrJm);
    QFETCH(int, InfoMEZ);
    QFETCH(double, FrDwF);
    QFETCH(double, FrUpF);
    QFETCH(double, SunF);
    QFETCH(int, HzkHz);
    QFETCH(QList<int>, hms);

    // One record for all lines of the row; a fresh one for each line would lose the values that
    // carry over.
    ParsedLine r;
    for (const QString &line : lines)
        playback::parseLine(line, r);
    QCOMPARE(r.FrJm, FrJm);
    QCOMPARE(r.InfoMEZ, InfoMEZ);
    QCOMPARE(r.FrDwF, FrDwF);
    QCOMPARE(r.FrUpF, FrUpF);
    QCOMPARE(r.SunF, SunF);
    QCOMPARE(r.HzkHz, HzkHz);
    QCOMPARE((QList<int>{r.CasH, r.CasM, r.CasS}), hms);
}

// A bad field ends the parse; what came before it is already in the record, what comes after
// keeps the previous line's value.
void ProgramFileTest::badLineStopsHalfway_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("FrUpF");
    QTest::addColumn<int>("HzkHz");
    QTest::addColumn<QList<int>>("hms");

    // Without further TABs the unit text repeats into the time fields.
    QTest::newRow("stops after the unit")
        << "U\t\t20.000\t\tHz" << 20.0 << 1 << QList<int>{4, 5, 6};
    // The unit and the hours come before the minutes, so both are already new, while minutes and
    // seconds are still 5 and 6.
    QTest::newRow("bad minutes") << dataLine({"M", "", "30.000", "", "MHz", "0", "x", "0"}) << 30.0
                                 << 1000000 << QList<int>{0, 5, 6};
    // The lower bound is read before the upper one, so the bad bound leaves even the frequency at
    // 9.
    QTest::newRow("bad lower bound") << dataLine({"B", "1.0.0", "30.000", "", "Hz", "0", "0", "0"})
                                     << 9.0 << 1000 << QList<int>{4, 5, 6};
}

void ProgramFileTest::badLineStopsHalfway() {
    QFETCH(QString, line);
    QFETCH(double, FrUpF);
    QFETCH(int, HzkHz);
    QFETCH(QList<int>, hms);

    ParsedLine r;
    // Fills the record with values unlike those in the rows, so that a field left untouched can be
    // told from one that was set.
    playback::parseLine(dataLine({"Before", "", "9.000", "", "kHz", "4", "5", "6"}), r);
    QVERIFY_THROWS_EXCEPTION(platform::IoError, playback::parseLine(line, r));
    QCOMPARE(r.FrUpF, FrUpF);
    QCOMPARE(r.HzkHz, HzkHz);
    QCOMPARE((QList<int>{r.CasH, r.CasM, r.CasS}), hms);
}

// Headings are given as line indexes counted from 0, and data counts exclude the heading itself.
void ProgramFileTest::programList_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("headings");
    QTest::addColumn<QList<int>>("dataCounts");

    // Brackets turn into blanks in an entry. The "QQ" is dropped and a mark put in front instead.
    // The empty line after "s1" counts as data, which makes two for the second program.
    QTest::newRow("two programs and the closing heading")
        << QStringList{"[QQKXT W]", "w1", "w2", "w3", "[Sleep]", "s1", "", "[STOP]", ""}
        << QStringList{"\u25D8 KXT W ", " Sleep "} << QList<int>{0, 4} << QList<int>{3, 2};
    QTest::newRow("heading not at the start; lines before the first heading")
        << QStringList{"intro", "Name [x] more", "d", "[QQ[STOP]]", "[A=B;C]"}
        << QStringList{"Name  x  more", " A=B;C "} << QList<int>{1, 3} << QList<int>{1, 0};
    // Entries after an early "[STOP]" map one heading earlier.
    QTest::newRow("early STOP") << QStringList{"[A]", "a1", "[STOP]", "x",
                                               "[B]", "b1", "b2",     "[STOP]"}
                                << QStringList{" A ", " B "} << QList<int>{0, 2}
                                << QList<int>{1, 1};
    // Without a next heading the block runs to the end of the lines: "b1" and "b2" make 2.
    QTest::newRow("no closing heading: the last block ends with the file")
        << QStringList{"[A]", "a1", "[B]", "b1", "b2"} << QStringList{" A ", " B "}
        << QList<int>{0, 2} << QList<int>{1, 2};
    // A file with nothing but the end gives an empty list, not an entry for it.
    QTest::newRow("only a closing heading")
        << QStringList{"[STOP]", "x"} << QStringList{} << QList<int>{} << QList<int>{};
}

void ProgramFileTest::programList() {
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, headings);
    QFETCH(QList<int>, dataCounts);

    const playback::ProgramList list = playback::buildList(lines);
    QCOMPARE(list.entries, entries);
    QCOMPARE(list.headingLineOf, headings);
    // Each entry is looked up on its own. The first data line is given as the one after the
    // heading even where the count is 0.
    for (int e = 0; e < entries.size(); ++e) {
        const playback::Block block = playback::blockOf(list, lines, e);
        QCOMPARE(block.heading, headings.at(e));
        QCOMPARE(block.firstData, headings.at(e) + 1);
        QCOMPARE(block.dataCount, dataCounts.at(e));
    }
}

void ProgramFileTest::blockOutsideTheList() {
    const QStringList lines{"[A]", "a1", "[STOP]"};
    const playback::ProgramList list = playback::buildList(lines);
    // The list has one entry, so 0 is the valid index; one below it, one past it and one far
    // beyond all give heading -1.
    for (int entry : {-1, 1, 7})
        QCOMPARE(playback::blockOf(list, lines, entry).heading, -1);
    // A list kept from a longer file maps past the end of the lines it is used with.
    playback::ProgramList stale;
    stale.entries = QStringList{" A ", " B "};
    stale.headingLineOf = QList<int>{0, 5};
    const playback::Block block = playback::blockOf(stale, lines, 1);
    QCOMPARE(block.heading, -1);
    QCOMPARE(block.dataCount, 0);
}

void ProgramFileTest::tableRows_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("rows");

    // The third line depends on the second: "khz" is no known unit and its time fields are empty,
    // so kHz and 1:0:5 carry over.
    const QStringList lines{
        dataLine({"Single", "", "10.000", "0", "Hz", "0", "12", "0"}),
        dataLine({"Range", "100.000", "200.5", "1.000", "kHz", "1", "0", "5"}),
        dataLine({"Carry", "", "7,250", "", "khz", "", "", ""}),
    };
    // The cells are name, lower bound, upper bound, step, unit and duration. A bound or step of 0
    // shows as a single blank, and numbers get three decimals: "200.5" was read as 200.005 and is
    // shown so.
    QTest::newRow("frequencies") << lines << false
                                 << QStringList{"Single\t \t10.000\t \tHz\t0:12:0",
                                                "Range\t100.000\t200.005\t1.000\tkHz\t1:0:5",
                                                "Carry\t \t7.250\t \tkHz\t1:0:5"};
    // Asterisks take the place of the frequencies and the unit cell is empty, while name and
    // duration stay visible. These rows have four cells instead of six.
    QTest::newRow("hidden") << lines << true
                            << QStringList{"Single\t********************\t\t0:12:0",
                                           "Range\t********************\t\t1:0:5",
                                           "Carry\t********************\t\t1:0:5"};
}

void ProgramFileTest::tableRows() {
    QFETCH(QStringList, lines);
    QFETCH(bool, hidden);
    QFETCH(QStringList, rows);

    ParsedLine r;
    QString lastUnit;
    QStringList shown;
    for (const QString &line : lines) {
        playback::parseLine(line, r);
        // Each row is made before the next line is parsed, because the record is overwritten by
        // it.
        shown << playback::tableRow(r, hidden, lastUnit);
    }
    QCOMPARE(shown, rows);
}

// Sets the record by hand, so that the unit remembered between rows is tested apart from the
// factor the parser carries.
void ProgramFileTest::unitRepeatsLastKnown() {
    ParsedLine r;
    r.FrJm = QStringLiteral("X");
    r.FrUpF = 1.0;
    QString lastUnit;
    // No unit has been seen yet, so the unit cell is empty.
    QCOMPARE(playback::tableRow(r, false, lastUnit), QStringLiteral("X\t \t1.000\t \t\t0:0:0"));
    r.HzkHz = 1000000000;
    // The row itself does not matter here; the call is made for the unit it stores in lastUnit.
    playback::tableRow(r, false, lastUnit);
    QCOMPARE(lastUnit, QStringLiteral("GHz"));
    // A factor of 0 matches no unit, so the next row has to fall back on the GHz stored before.
    r.HzkHz = 0;
    QCOMPARE(playback::tableRow(r, false, lastUnit), QStringLiteral("X\t \t1.000\t \tGHz\t0:0:0"));
}

// The text shown and the zrtrin flag are decided separately: by the heading, by the name of the
// file, and by the generator mode.
void ProgramFileTest::headingRow_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("soborJm");
    QTest::addColumn<bool>("generator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("zrtrin");

    QTest::newRow("plain") << "[Sleep]"
                           << "Basics" << false << " Sleep " << false;
    QTest::newRow("QQ heading") << "[QQKXT W]"
                                << "Basics" << false << " KXT W " << true;
    // In this file the "QQ" is not stripped from the text, unlike in the row above.
    QTest::newRow("Zrtrin file keeps the heading") << "[QQKXT W]"
                                                   << "Zrtrin" << false << " QQKXT W " << true;
    // Two spellings of the file name count, "Zrtrin" and "zrtrin"; the row below shows that
    // capitals throughout do not.
    QTest::newRow("zrtrin file") << "[Sleep]"
                                 << "zrtrin" << false << " Sleep " << true;
    QTest::newRow("other case is no Zrtrin file") << "[Sleep]"
                                                  << "ZRTRIN" << false << " Sleep " << false;
    // The generator mode alone sets the flag, for an ordinary heading in an ordinary file, and
    // leaves the text as it is.
    QTest::newRow("generator mode") << "[Sleep]"
                                    << "Basics" << true << " Sleep " << true;
}

void ProgramFileTest::headingRow() {
    QFETCH(QString, heading);
    QFETCH(QString, soborJm);
    QFETCH(bool, generator);
    QFETCH(QString, text);
    QFETCH(bool, zrtrin);

    const playback::HeadingRow row = playback::headingRow(heading, soborJm, generator);
    QCOMPARE(row.text, text);
    QCOMPARE(row.zrtrin, zrtrin);
}

void ProgramFileTest::baseName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "C:\\ZRTherapy\\Basics.txt"
                           << "Basics";
    // Dots in the folders do not matter. In the file name the first dot ends the result, so
    // "Sleep.well.txt" gives "Sleep", not "Sleep.well".
    QTest::newRow("dotted folders") << "C:\\My.Data\\v1.2\\Sleep.well.txt"
                                    << "Sleep";
    // Forward slashes separate folders as backslashes do.
    QTest::newRow("slashes") << "Z:/home/a.b/Zrtrin.txt"
                             << "Zrtrin";
    QTest::newRow("no extension") << "C:\\Programs\\List"
                                  << "List";
}

void ProgramFileTest::baseName() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(playback::baseName(path), name);
}

void ProgramFileTest::dataRoot_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("redirected");
    QTest::addColumn<bool>("inRoot");

    // Passed without a final backslash, which by the Therapy rows below matches nothing as a
    // redirected root. The rows that are true with it hold because of the ZRTherapy folder itself.
    const QString root = QStringLiteral("C:\\ZRTherapy");
    QTest::newRow("data root") << "C:\\ZRTherapy\\Anna\\p.txt" << root << true;
    // The drive letter is not compared for this folder.
    QTest::newRow("any drive counts as C") << "D:\\ZRTherapy\\p.txt" << root << true;
    QTest::newRow("redirected root") << "C:\\Therapy\\Anna\\p.txt"
                                     << "C:\\Therapy\\" << true;
    // The redirected root has to end in a backslash to match; without it the same kind of path is
    // refused.
    QTest::newRow("redirected root without final backslash") << "C:\\Therapy\\p.txt"
                                                             << "C:\\Therapy" << false;
    QTest::newRow("elsewhere") << "C:\\DI_Zuru Data\\Program\\p.txt" << root << false;
    // Folder names are compared with their letter case, even though Windows itself would treat the
    // two as one folder.
    QTest::newRow("letter case") << "C:\\zrtherapy\\p.txt" << root << false;
    // The whole folder name has to match, not just its beginning.
    QTest::newRow("longer folder name") << "C:\\ZRTherapy2\\p.txt" << root << false;
    QTest::newRow("file in the drive's root") << "C:\\p.txt" << root << false;
}

void ProgramFileTest::dataRoot() {
    QFETCH(QString, path);
    QFETCH(QString, redirected);
    QFETCH(bool, inRoot);
    QCOMPARE(playback::isInDataRoot(path, redirected), inRoot);
}

void ProgramFileTest::generatorFrequency_data() {
    QTest::addColumn<QList<int>>("digits");
    QTest::addColumn<qint64>("frqCOMHM");

    // Even at x = 0 the logarithm is not zero: ln(1.001) times 9472000 is 9467.27.
    QTest::newRow("all zeros") << QList<int>{0, 0, 0, 0, 0} << qint64(9467);
    // x = 9.9999: ln(11.0009) times 9472000 is 22713638.97, rounded to the nearest whole number.
    QTest::newRow("all nines") << QList<int>{9, 9, 9, 9, 9} << qint64(22713639);
    // ln(2.001) = 0.6936474..., times 9472000 is 6570224.91.
    QTest::newRow("x = 1") << QList<int>{1, 0, 0, 0, 0} << qint64(6570225);
    // x = 2.7183: ln(3.7193) times 9472000 is 12441808.05.
    QTest::newRow("x = 2.7183") << QList<int>{2, 7, 1, 8, 3} << qint64(12441808);
}

void ProgramFileTest::generatorFrequency() {
    QFETCH(QList<int>, digits);
    QFETCH(qint64, frqCOMHM);
    // The first digit is the ones, the following four are the decimals.
    QCOMPARE(playback::generatorFrequency(digits[0], digits[1], digits[2], digits[3], digits[4]),
             frqCOMHM);
}

void ProgramFileTest::stripPicture_data() {
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("picture");
    // The rows fix both ends of two runs: 1 and 17 give t + 11, while 18 and 28 give t - 17, so
    // the numbering starts again at 1.
    QTest::newRow("1") << 1 << 12;
    QTest::newRow("17") << 17 << 28;
    QTest::newRow("18") << 18 << 1;
    QTest::newRow("28") << 28 << 11;
    // Zero and below give the same picture as 1.
    QTest::newRow("0") << 0 << 12;
    QTest::newRow("negative") << -5 << 12;
}

void ProgramFileTest::stripPicture() {
    QFETCH(int, t);
    QFETCH(int, picture);
    QCOMPARE(playback::stripPicture(t), picture);
}

// The rows stretch different columns, so that stops suited to ordinary values would not do for
// them all.
void ProgramFileTest::tableColumnsLineUp_data() {
    QTest::addColumn<QStringList>("lines"); // data lines of one program
    QTest::addColumn<bool>("hidden");
    // The width the whole row may take, in the units of the width function in the test below.
    QTest::addColumn<double>("available");
    QTest::newRow("six-digit frequency and a wide sweep")
        << QStringList{"Alpha\t\t123456.789\t\tHz\t0\t1\t0\t",
                       "Sweep\t100.000\t20000.000\t1.000\tHz\t0\t12\t0\t",
                       "Theta\t\t7.830\t\tHz\t0\t0\t6\t"}
        << false << 420.0;
    // 596523:14:7 is 2147483647 seconds in all, the largest signed 32-bit value, and the bounds
    // and step go to the same limit. The rows get very wide, hence the larger available width.
    QTest::newRow("the largest numbers the parser takes")
        << QStringList{"A\t2147483646.999\t2147483647.999\t2147483647.999\tGHz\t596523\t14\t7\t",
                       "B\t\t1.000\t\tHz\t0\t0\t1\t"}
        << false << 2000.0;
    // Hidden rows have fewer cells, so there are fewer stops to line up.
    QTest::newRow("hidden frequencies")
        << QStringList{"Krok\t\t2.500\t\tkHz\t0\t10\t0\t", "Dlouhy krok\t\t1.000\t\tHz\t1\t0\t0\t"}
        << true << 420.0;
}

void ProgramFileTest::tableColumnsLineUp() {
    QFETCH(QStringList, lines);
    QFETCH(bool, hidden);
    QFETCH(double, available);
    // A heading row without TABs comes first, as it stands above the steps in the table; the
    // layout loop below skips it.
    QStringList rows{QStringLiteral(" Program")};
    playback::ParsedLine record;
    QString lastUnit;
    for (const QString &line : lines) {
        playback::parseLine(line, record);
        rows.append(playback::tableRow(record, hidden, lastUnit));
    }
    // A type of 7 units a character; two characters between columns.
    const auto width = [](const QString &text) { return 7.0 * double(text.size()); };
    // The width of text comes in as a function, so the stops can be tested without a font. The gap
    // asked for is 14, two characters.
    const QList<playback::TableStop> stops = playback::tableStops(rows, width, 14, available);
    // Laid out as a text layout lays out TABs: each cell of every row ends (numbers) or starts
    // (text) at its column's stop, at least a character clear of the cell before it (a blank
    // cell holds a blank), and the row fits.
    QList<double> ends;
    for (const QString &row : rows.mid(1)) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        // One stop for each TAB; the first cell needs none, as it starts at 0.
        QCOMPARE(cells.size(), stops.size() + 1);
        double x = width(cells.first());
        for (int k = 1; k < cells.size(); ++k) {
            const playback::TableStop &stop = stops.at(k - 1);
            // At a right stop the cell ends at the position, so a wider cell starts further left
            // and may run into the one before it.
            const double start = stop.right ? stop.position - width(cells.at(k)) : stop.position;
            const bool blank = cells.at(k).trimmed().isEmpty();
            // At least one character, 7 units, has to stay free even where the gap of 14 could not
            // be kept. Blank cells are excused, as nothing visible can collide.
            QVERIFY2(blank || start >= x + 7,
                     qPrintable(QStringLiteral("%1: cell %2 starts at %3, before %4")
                                    .arg(row)
                                    .arg(k)
                                    .arg(start)
                                    .arg(x)));
            // After a blank cell x stays at the end of the last visible one, so the next cell is
            // measured against text that can be seen.
            if (!blank) x = start + width(cells.at(k));
        }
        QVERIFY2(x <= available, qPrintable(QStringLiteral("%1 ends at %2").arg(row).arg(x)));
        ends.append(x);
    }
    // The duration is the last column, right-aligned: every row ends at the same place.
    QVERIFY(stops.last().right);
    // std::as_const keeps the range loop from detaching the list, which a loop over a non-const Qt
    // container may do.
    for (double end : std::as_const(ends))
        QCOMPARE(end, ends.first());
}

QTEST_GUILESS_MAIN(ProgramFileTest)
#include "test_program_file.moc"
