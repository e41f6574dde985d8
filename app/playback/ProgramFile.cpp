/*
 * Reads the lines of a program file: buildList finds the headings, blockOf gives the data lines
 * behind one list entry, and parseLine turns such a line into numbers that tableRow prints and
 * tableStops lines up. The parser cuts a line with cutFields and reads the parts through
 * parseNumber and wholeNumber, which throw platform::IoError on bad text. What carries over is
 * held by the caller: a ParsedLine from line to line and the last unit from row to row, so the
 * lines of a program have to be taken in file order.
 */
#include "playback/ProgramFile.h"

#include "device/Commands.h"
#include "platform/Errors.h"
#include "platform/Texts.h"
#include "playback/Timing.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace playback {

namespace {

const QChar kTab = QLatin1Char('\t');
const QString kStop = QStringLiteral("[STOP]");

// Callers rely on this not returning: the code after a call in wholeNumber goes on as if the text
// were good.
[[noreturn]] void notANumber(QStringView text) {
    throw platform::IoError(
        platform::text(platform::TextId::NotAWholeNumber).arg(text.toString()).toStdString());
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == kTab;
}

// Position 0 is not looked at, so the answer is the same before and after blankBrackets has
// replaced the "["; headingRow depends on that.
bool secondAndThirdAreQ(QStringView text) {
    return text.size() >= 3 && text.at(1) == QLatin1Char('Q') && text.at(2) == QLatin1Char('Q');
}

// The first '[' and then the first ']' become spaces.
void blankBrackets(QString &text) {
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open >= 0) text[open] = QLatin1Char(' ');
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close >= 0) text[close] = QLatin1Char(' ');
}

} // namespace

QString threeDecimals(double value) {
    return QString::number(value, 'f', 3);
}

bool isHeading(const QString &line) {
    return line.contains(QLatin1Char('['));
}

QString entryText(const QString &headingLine) {
    QString text = secondAndThirdAreQ(headingLine) ? QStringLiteral("\u25D8 ") + headingLine.mid(3)
                                                   : headingLine;
    blankBrackets(text);
    return text;
}

ProgramList buildList(const QStringList &lines) {
    ProgramList list;
    QList<int> headings;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (!isHeading(line)) continue;
        headings.append(i);
        if (!line.contains(kStop)) list.entries.append(entryText(line));
    }
    list.headingLineOf.reserve(list.entries.size());
    for (int e = 0; e < list.entries.size(); ++e)
        list.headingLineOf.append(e < headings.size() ? headings.at(e) : -1);
    return list;
}

Block blockOf(const ProgramList &list, const QStringList &lines, int entry) {
    Block block;
    if (entry < 0 || entry >= list.headingLineOf.size()) return block;
    const int heading = list.headingLineOf.at(entry);
    if (heading < 0 || heading >= lines.size()) return block;
    block.heading = heading;
    block.firstData = heading + 1;
    int end = block.firstData;
    // Any heading ends the block, "[STOP]" included, so two headings in a row give a dataCount of
    // 0.
    while (end < lines.size() && !isHeading(lines.at(end)))
        ++end;
    block.dataCount = end - block.firstData;
    return block;
}

bool isZrtrinHeading(const QString &line) {
    return secondAndThirdAreQ(line);
}

bool isZrtrinFile(const QString &soborJm) {
    return soborJm == QLatin1String("Zrtrin") || soborJm == QLatin1String("zrtrin");
}

QString programFileNotOpenedText(const QString &windowsPath, const QString &reason) {
    // One call with both arguments fills the places in a single pass, so a "%2" inside a path is
    // not taken for the place of the reason.
    return platform::text(platform::TextId::ProgramFileNotOpened).arg(windowsPath, reason);
}

QString baseName(const QString &windowsPath) {
    // Without any slash both searches give -1 and the name starts at 0. "C:\a.b\KXT.v2.txt" gives
    // "KXT".
    const qsizetype slash = std::max(windowsPath.lastIndexOf(QLatin1Char('\\')),
                                     windowsPath.lastIndexOf(QLatin1Char('/')));
    const QStringView name = QStringView(windowsPath).mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)).toString();
}

bool isInDataRoot(const QString &windowsPath, const QString &redirectedRoot) {
    const auto isSeparator = [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('/');
    };
    // For "D:/ZRTherapy/x.txt" the separators are found at 2 and 12 and the folder is "ZRTherapy".
    // The drive letter is replaced by "C:" before the comparison, so this path counts as inside.
    qsizetype first = 0;
    while (first < windowsPath.size() && !isSeparator(windowsPath.at(first)))
        ++first;
    if (first >= windowsPath.size()) return false;
    qsizetype second = first + 1;
    while (second < windowsPath.size() && !isSeparator(windowsPath.at(second)))
        ++second;
    const QString folder = QStringLiteral("C:\\") + windowsPath.mid(first + 1, second - first - 1);
    return folder == QLatin1String("C:\\ZRTherapy") || folder + QLatin1Char('\\') == redirectedRoot;
}

std::array<QStringView, 8> cutFields(QStringView line) {
    std::array<QStringView, 8> fields;
    qsizetype start = 0;
    std::size_t n = 0;
    for (; n < fields.size(); ++n) {
        const qsizetype tab = line.indexOf(kTab, start);
        // Seven TABs are enough for eight fields: the loop then leaves at n = 7 and the rest of
        // the line becomes the last one.
        if (tab < 0) break;
        fields[n] = line.mid(start, tab - start);
        start = tab + 1;
    }
    for (; n < fields.size(); ++n)
        fields[n] = line.mid(start);
    return fields;
}

qint32 wholeNumber(QStringView text) {
    qsizetype pos = 0, end = text.size();
    while (pos < end && isBlank(text.at(pos)))
        ++pos;
    while (end > pos && isBlank(text.at(end - 1)))
        --end;
    bool negative = false;
    if (pos < end && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+')))
        negative = text.at(pos++) == QLatin1Char('-');
    if (pos == end) notANumber(text);
    // The 32-bit range reaches one further below zero than above, so the bound depends on the
    // sign. Testing it after each digit also keeps the 64-bit magnitude from overflowing on a long
    // run of digits.
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 magnitude = 0;
    for (; pos < end; ++pos) {
        const char16_t c = text.at(pos).unicode();
        if (c < u'0' || c > u'9') notANumber(text);
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) notANumber(text);
    }
    return qint32(negative ? -magnitude : magnitude);
}

Number parseNumber(QStringView field) {
    // A decimal comma counts as the point; only the first of either separates the parts.
    qsizetype point = -1;
    for (qsizetype i = 0; i < field.size() && point < 0; ++i)
        if (field.at(i) == QLatin1Char('.') || field.at(i) == QLatin1Char(',')) point = i;
    Number number;
    if (point < 0) {
        // The one number serves as both parts, so a text of four digits spills into the whole:
        // "1500" is 1500 + 1.5 = 1501.5.
        number.integer = number.thousandths = wholeNumber(field);
    } else {
        const QStringView before = field.left(point);
        const QStringView after = field.mid(point + 1);
        if (before.isEmpty() && after.isEmpty()) notANumber(field);
        number.integer = before.isEmpty() ? 0 : wholeNumber(before);
        number.thousandths = after.isEmpty() ? 0 : wholeNumber(after);
    }
    number.value = double(number.integer) + double(number.thousandths) / 1000.0;
    return number;
}

Number parseNumber(const QString &field) {
    return parseNumber(QStringView(field));
}

void parseLine(const QString &line, ParsedLine &r) {
    const auto f = cutFields(line);
    r.FrJm = f[0].toString();

    if (f[1].isEmpty()) {
        r.InfoMEZ = 1;
        // Only the value is cleared. FrDw and FrDwD keep the earlier line's numbers, so InfoMEZ
        // has to be asked before they are used.
        r.FrDwF = 0;
    } else {
        const Number low = parseNumber(f[1]);
        r.FrDw = low.integer;
        r.FrDwD = low.thousandths;
        r.FrDwF = low.value;
        r.InfoMEZ = 2;
    }
    if (!f[2].isEmpty()) {
        const Number up = parseNumber(f[2]);
        r.FrUp = up.integer;
        r.FrUpD = up.thousandths;
        r.FrUpF = up.value;
    }
    // Has to follow both bounds, since an empty third field leaves FrUpF at the earlier line's
    // value. Equal bounds are one frequency, not a range.
    if (r.FrDwF == r.FrUpF) {
        r.InfoMEZ = 1;
        r.FrDwF = 0;
    }
    if (f[3].isEmpty()) {
        r.SunF = 0;
    } else {
        const Number step = parseNumber(f[3]);
        r.Sun = step.integer;
        r.SunD = step.thousandths;
        r.SunF = step.value;
    }

    // Compared with case: "khz" or an empty field matches nothing and leaves the earlier
    // multiplier in force.
    if (f[4] == QLatin1String("Hz"))
        r.HzkHz = 1;
    else if (f[4] == QLatin1String("kHz"))
        r.HzkHz = 1000;
    else if (f[4] == QLatin1String("MHz"))
        r.HzkHz = 1000000;
    else if (f[4] == QLatin1String("GHz"))
        r.HzkHz = 1000000000;

    if (!f[5].isEmpty()) r.CasH = wholeNumber(f[5]);
    if (!f[6].isEmpty()) r.CasM = wholeNumber(f[6]);
    if (!f[7].isEmpty()) r.CasS = wholeNumber(f[7]);
}

HeadingRow headingRow(const QString &heading, const QString &soborJm, bool generatorMode) {
    QString text = heading;
    // "[QQKXT]" becomes " QQKXT " here and " KXT " below. Where isZrtrinFile holds, the two Q stay
    // in the text.
    blankBrackets(text);
    HeadingRow row{text, false};
    if (isZrtrinFile(soborJm)) {
        row.zrtrin = true;
    } else if (secondAndThirdAreQ(text)) {
        row.zrtrin = true;
        row.text = QLatin1Char(' ') + text.mid(3);
    }
    if (generatorMode) row.zrtrin = true;
    return row;
}

QString unitText(qint32 hzkHz) {
    switch (hzkHz) {
    case 1:
        return QStringLiteral("Hz");
    case 1000:
        return QStringLiteral("kHz");
    case 1000000:
        return QStringLiteral("MHz");
    case 1000000000:
        return QStringLiteral("GHz");
    default:
        return {};
    }
}

QString tableRow(const ParsedLine &line, bool hidden, QString &lastUnit) {
    const QString time = playback::CasPrevod(line.seconds());
    const QString tab(kTab);
    // A hidden row has four cells where the others have six, and it leaves lastUnit alone.
    if (hidden) return line.FrJm + tab + hiddenFrequency + tab + tab + time;

    const bool range = line.InfoMEZ == 2;
    const QString single(QLatin1Char(' '));
    const QString unit = unitText(line.HzkHz);
    if (!unit.isEmpty()) lastUnit = unit;
    return line.FrJm + tab + (range ? threeDecimals(line.FrDwF) : single) + tab +
           threeDecimals(line.FrUpF) + tab + (range ? threeDecimals(line.SunF) : single) + tab +
           lastUnit + tab + time;
}

QList<TableStop> tableStops(const QStringList &rows,
                            const std::function<double(const QString &)> &width, double gap,
                            double available) {
    // The widest cell of each column, over the rows that have TABs (the heading has none).
    QList<double> widest;
    QList<bool> numeric;
    for (const QString &row : rows) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        if (cells.size() < 2) continue;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (widest.size() <= k) {
                widest.append(0);
                numeric.append(true);
            }
            widest[k] = std::max(widest[k], width(cells.at(k)));
            // A column is of numbers when every cell is one (or blank): the unit and the
            // name are text; the time "0:10:00" and the hidden frequency line up right.
            const QString cell = cells.at(k).trimmed();
            static const QRegularExpression figures(QStringLiteral("^[0-9.:*]*$"));
            if (k == 0 || !figures.match(cell).hasMatch()) numeric[k] = false;
        }
    }
    QList<TableStop> stops;
    if (widest.size() < 2) return stops;
    double total = 0;
    for (qsizetype k = 0; k < widest.size(); ++k)
        total += widest.at(k) + (k > 0 ? gap : 0);
    // The name column shrinks first, to no less than a quarter of the room.
    double nameWidth = widest.first();
    // Widths of 300, 50 and 80 with a gap of 10 make 450; with 400 available the name gives up 50
    // and gets 250.
    if (total > available) nameWidth = std::max(available / 4, nameWidth - (total - available));
    double at = nameWidth;
    for (qsizetype k = 1; k < widest.size(); ++k) {
        at += gap;
        // A right-aligned stop is the column's far edge, so the width is added before it; a
        // left-aligned stop comes before the width. With the numbers above, figures of width 50
        // stop at 310 and a text column after them starts at 320 and ends at 400.
        if (numeric.at(k)) {
            at += widest.at(k);
            stops.append({at, true});
        } else {
            stops.append({at, false});
            at += widest.at(k);
        }
    }
    return stops;
}

qint64 generatorFrequency(int r1, int r2, int r3, int r4, int r5) {
    // With all digits 0 the logarithm is that of 1.001, still above zero, and the result is 9467.
    const long double x = r1 + r2 * 0.1L + r3 * 0.01L + r4 * 0.001L + r5 * 0.0001L;
    return device::roundHalfEven(std::log(x + 1.001L) * 256 * 0.37L * 1000 * 100);
}

int stripPicture(int t) {
    if (t < 1) return 12;
    // t = 1 gives 12, the same picture as below 1; 17 gives 28 and 18 starts again at 1.
    return (t + 10) % 28 + 1;
}

} // namespace playback
