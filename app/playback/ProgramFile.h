#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

// Program files as values: headings and blocks, the program list, the line parser and the
// program table. Nothing here touches a window.
namespace playback {

// Lines that contain '[' are headings.
bool isHeading(const QString &line);

// The program list of a file: one entry per heading that does not contain "[STOP]", in file
// order, with the text the list shows ("[QQKXT W]" -> "◘ KXT W "; first '[' and first ']' -> ' ').
struct ProgramList {
    QStringList entries;
    // For each entry, the index in the file's lines of the heading it maps back to: entry i is
    // the (i+1)-th heading counting every heading, "[STOP]" ones included, so the entries after
    // an early "[STOP]" map one heading earlier. Kept so: that is how users' files have always
    // played.
    QList<int> headingLineOf; // -1 where the count runs past the end
};
ProgramList buildList(const QStringList &lines);

// The block of an entry: its heading line index and the data lines after it up to the next
// heading or the end of the file. Never runs past the end; heading -1 for an entry that maps
// to no heading.
struct Block {
    int heading = -1;
    int firstData = 0;
    int dataCount = 0;
};
Block blockOf(const ProgramList &list, const QStringList &lines, int entry);

// The list text of one heading.
QString entryText(const QString &headingLine);
// Second and third characters both 'Q' (the heading begins with "[QQ").
bool isZrtrinHeading(const QString &line);
// Every program of a file named so is a Zrtrin program.
bool isZrtrinFile(const QString &soborJm);
// `SoborJm`: the file name without folder, up to its first '.' (dots in folders don't count).
QString baseName(const QString &windowsPath);
// What the user is told when the program file handed back at start-up cannot be opened.
QString programFileNotOpenedText(const QString &windowsPath, const QString &reason);
// `Z_ZRT`: the first folder below the drive, prefixed with "C:\", is "C:\ZRTherapy", or that
// text followed by "\" is `redirectedRoot`. Compared as written, case included.
bool isInDataRoot(const QString &windowsPath, const QString &redirectedRoot);

// The eight fields of a data line: field n lies between the (n-1)-th and the n-th TAB; when
// the line has fewer TABs, every further field repeats the text after the last one. Text after
// the eighth TAB is ignored. The views point into `line`.
std::array<QStringView, 8> cutFields(QStringView line);

// A whole decimal number with an optional sign, blanks around it allowed, within 32 bits.
// Anything else (an empty text included) throws platform::IoError.
qint32 wholeNumber(QStringView text);

// Number rule of fields 2-4: the first ',' counts as '.'; the digits before the '.' are the
// integer part, the digits after it one whole number of thousandths ("10.5" is 10.005). Without
// a '.', both parts are the whole text ("10" is 10.010). An empty part counts as 0 ("10." is 10,
// ".500" is 0.5), but a field with neither part ("." alone, or empty) is not a number. Throws
// platform::IoError when a part is not a whole number.
struct Number {
    qint32 integer = 0;
    qint32 thousandths = 0;
    double value = 0;
};
Number parseNumber(const QString &field);
Number parseNumber(QStringView field);

// The parsed line record, named as the window names it. parseLine updates it in place; values a
// line does not set keep the previous line's.
struct ParsedLine {
    QString FrJm;
    qint32 FrDw = 0, FrDwD = 0;
    double FrDwF = 0;
    qint32 FrUp = 0, FrUpD = 0;
    double FrUpF = 0;
    qint32 Sun = 0, SunD = 0;
    double SunF = 0;
    qint32 InfoMEZ = 1;
    qint32 HzkHz = 0;
    qint32 CasH = 0, CasM = 0, CasS = 0;
    // Wraps like the 32-bit arithmetic it stands for instead of overflowing.
    int seconds() const { return int(quint32(CasH) * 3600u + quint32(CasM) * 60u + quint32(CasS)); }
};
// Throws platform::IoError on a bad number or time field, leaving the fields before it updated.
void parseLine(const QString &line, ParsedLine &record);

// The table in MemoPlayShow. `zrtrin` is what ZrtrinPower becomes for the program (generator
// mode sets it too).
struct HeadingRow {
    QString text;
    bool zrtrin;
};
HeadingRow headingRow(const QString &heading, const QString &soborJm, bool generatorMode);
// "Hz", "kHz", "MHz", "GHz"; empty for any other multiplier.
QString unitText(qint32 hzkHz);
// A frequency as the program table shows it.
QString threeDecimals(double value);
// What the program table shows for a frequency it hides.
inline const QString hiddenFrequency = QStringLiteral("********************");
// One data row. `lastUnit` carries the unit text of the last row that had one: a row whose
// multiplier has no unit text repeats it.
QString tableRow(const ParsedLine &line, bool hidden, QString &lastUnit);

// Where the program table's columns stand so that they line up whatever the values: a stop
// for each TAB of the rows, numbers right-aligned at their column's right edge, the unit and
// the name left-aligned. `width` measures a text in the table's type; `gap` is the room
// between two columns; the name column gives up room when the whole is wider than `available`
// (only a name longer than its column then pushes its row's cells on).
struct TableStop {
    double position = 0;
    bool right = false; // the text after the TAB ends at `position`
    friend bool operator==(const TableStop &, const TableStop &) = default;
};
QList<TableStop> tableStops(const QStringList &rows,
                            const std::function<double(const QString &)> &width, double gap,
                            double available);

// Generator mode: x = r1 + r2/10 + r3/100 + r4/1000 + r5/10000 from five digits, and
// FrqCOMHM = ln(x + 1.001) * 256 * 0.37 * 1000 * 100 rounded half to even.
qint64 generatorFrequency(int r1, int r2, int r3, int r4, int r5);

// Progress strip: the picture number (1..28) for the counter t; 12 below 1.
int stripPicture(int t);

} // namespace playback
