/*
 * Turns CSV rows, plain lists and other program files into programs, each a heading line followed
 * by data lines, and writes a program out as CSV. importAny asks importKindOf for the kind and
 * passes the lines to importCsv, importList or importProgramFile. The first two read each row into
 * frequencies and a duration, build a Step with stepOf and append its line; a row they cannot read
 * is left out with a note instead of ending the import. Notes gather in the ImportResult as ids
 * and arguments, and importNoteText makes the words. exportCsv goes through parseLine, so it gives
 * the values the run uses.
 */
#include "playback/ProgramImport.h"

#include "platform/TextTable.h"
#include "playback/ProgramDocument.h"
#include "playback/ProgramFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace playback {

namespace {

using enum ImportNoteId;

// Counts whole thousandths, so no binary fraction comes between the text read and the three
// decimals written. rounded is set only when a dropped digit was not zero: "1.5000" is not
// rounded.
struct Decimal {
    qint64 thousandths = 0;
    bool rounded = false;
};

// "10.5", "10,5" (where a comma is no separator), "728": exact to the thousandth, more
// decimals rounded half to even.
std::optional<Decimal> decimalOf(const QString &text, bool commaIsDecimal) {
    static const QRegularExpression number(QStringLiteral("^([0-9]+)(?:[.,]([0-9]*))?$"));
    const QString trimmed = text.trimmed();
    // When the comma parts the cells, one can get here only out of a quoted cell, and "10,5" is
    // then refused.
    if (!commaIsDecimal && trimmed.contains(QLatin1Char(','))) return std::nullopt;
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 whole = match.captured(1).toLongLong(&ok);
    // The same upper bound as in wholeNumber, which reads the written number back. It also keeps
    // the multiplication by 1000 well within 64 bits.
    if (!ok || whole > std::numeric_limits<qint32>::max()) return std::nullopt;
    const QString digits = match.captured(2);
    Decimal decimal;
    // The zeros make "5" into 500 thousandths and a missing fraction into 0; left(3) drops the
    // digits that only matter for rounding.
    qint64 fraction = (digits + QStringLiteral("000")).left(3).toLongLong();
    if (digits.size() > 3) {
        const QString rest = digits.mid(3);
        const int first = rest.at(0).digitValue();
        const bool beyondHalf = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // 1.0025 stays at 1.002 because 2 is even, 1.0035 goes to 1.004, and 1.00251 goes to 1.003
        // because a digit follows the 5. 0.9996 makes the fraction 1000, which the sum below
        // carries into the whole part.
        if (first > 5 || (first == 5 && (beyondHalf || fraction % 2 == 1))) ++fraction;
        decimal.rounded = rest.contains(QRegularExpression(QStringLiteral("[1-9]")));
    }
    decimal.thousandths = whole * 1000 + fraction;
    return decimal;
}

// All three decimals are needed, since parseNumber takes the digits after the point as a count of
// thousandths: 10500 is written "10.500", while "10.5" would be read back as 10.005.
QString fileForm(qint64 thousandths) {
    return QStringLiteral("%1.%2")
        .arg(thousandths / 1000)
        .arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

// Accepts any mix of cases but returns the spelling parseLine compares with; another spelling in
// the file would leave the unit of the line before in force.
std::optional<QString> unitOf(const QString &text) {
    for (const char *unit : {"Hz", "kHz", "MHz", "GHz"})
        if (text.compare(QLatin1String(unit), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(unit);
    return std::nullopt;
}

struct Seconds {
    qint64 seconds = 0;
    bool rounded = false;
};

// "180", "180.4" (rounded), "1:02:03", "3:00", "3 min", "12 s", "1 h 30 min", "2.5 min".
std::optional<Seconds> secondsOf(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Minutes and seconds above 59 are accepted and added up: "1:75" is 60 + 75 = 135 seconds,
    // which stepOf divides anew. A missing hour group counts as 0.
    static const QRegularExpression clock(QStringLiteral("^(?:([0-9]+):)?([0-9]+):([0-9]{1,2})$"));
    if (const auto match = clock.match(trimmed); match.hasMatch())
        return Seconds{match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 +
                           match.captured(3).toLongLong(),
                       false};
    // \G ties each match to the end of the one before, so nothing between two parts can be
    // skipped. The \b refuses a unit that runs on into other letters, as in "5mx".
    static const QRegularExpression part(
        QStringLiteral("\\G\\s*([0-9]+(?:[.,][0-9]+)?)\\s*(h|hr|hrs|hours?|min|mins|minutes?|m|"
                       "s|sec|secs|seconds?)?\\b\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    double total = 0;
    qsizetype at = 0;
    int parts = 0;
    while (at < trimmed.size()) {
        const QRegularExpressionMatch match = part.match(trimmed, at);
        if (!match.hasMatch() || match.capturedLength() == 0) return std::nullopt;
        QString number = match.captured(1);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = number.toDouble();
        const QString unit = match.captured(2).toLower();
        // A bare number is seconds, and only alone.
        if (unit.isEmpty() && (parts > 0 || match.capturedEnd() < trimmed.size()))
            return std::nullopt;
        // The first letter is enough, as the pattern lets only hours, minutes and seconds through.
        // "1 h 30 min" adds 3600 and 1800; a lone "m" is minutes.
        const double factor = unit.startsWith(QLatin1Char('h'))   ? 3600
                              : unit.startsWith(QLatin1Char('m')) ? 60
                                                                  : 1;
        total += value * factor;
        at = match.capturedEnd();
        ++parts;
    }
    if (total > std::numeric_limits<qint32>::max()) return std::nullopt;
    const qint64 whole = qint64(std::llround(total));
    // The tolerance keeps the tiny error of binary fractions from being noted as a rounding, while
    // 180.4 is off by 0.4 and is noted.
    return Seconds{whole, std::abs(total - double(whole)) > 1e-9};
}

// Frequencies and step come in thousandths. Without a lower bound the second field stays empty,
// which parseLine reads as a single frequency. The unit has to be in unitOf's spelling.
Step stepOf(const QString &name, std::optional<qint64> lower, qint64 upper,
            std::optional<qint64> step, const QString &unit, qint64 seconds) {
    Step s;
    // A TAB would shift the fields, a "[" make the line a heading.
    s.fields[NameField] = name.trimmed();
    s.fields[NameField].remove(QLatin1Char('\t'));
    s.fields[NameField].remove(QLatin1Char('['));
    s.fields[LowerField] = lower ? fileForm(*lower) : QString();
    s.fields[FrequencyField] = fileForm(upper);
    s.fields[StepSizeField] = step ? fileForm(*step) : QString();
    s.fields[UnitField] = unit;
    // 3723 seconds become 1, 2 and 3. Hours take whatever is left, with no upper limit here.
    s.fields[HoursField] = QString::number(seconds / 3600);
    s.fields[MinutesField] = QString::number(seconds / 60 % 60);
    s.fields[SecondsField] = QString::number(seconds % 60);
    return s;
}

QString headingFor(const QString &name) {
    // Cleaning can leave nothing, for instance of a name made of brackets alone; the program is
    // then called "Imported".
    const QString clean = cleanProgramName(name);
    return QLatin1Char('[') + (clean.isEmpty() ? QStringLiteral("Imported") : clean) +
           QLatin1Char(']');
}

// A frequency with an optional unit behind it: "728", "728 Hz", "2.5kHz".
struct Frequency {
    // unit is the file's spelling, "Hz" when none was written. unitWritten keeps the text as it
    // stood, which lets noteUnit tell an assumed unit from a given one.
    Decimal value;
    QString unit;
    QString unitWritten;
};
std::optional<Frequency> frequencyOf(const QString &text, bool commaIsDecimal) {
    static const QRegularExpression withUnit(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)\\s*([A-Za-z]*)\\s*$"));
    const QRegularExpressionMatch match = withUnit.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // The pattern above takes a point or a comma; whether a comma is allowed is settled in
    // decimalOf.
    const std::optional<Decimal> value = decimalOf(match.captured(1), commaIsDecimal);
    if (!value) return std::nullopt;
    Frequency f{*value, QStringLiteral("Hz"), match.captured(2)};
    if (!f.unitWritten.isEmpty()) {
        const std::optional<QString> unit = unitOf(f.unitWritten);
        // An unknown unit fails the whole cell, so "728 rpm" is not read as 728 Hz.
        if (!unit) return std::nullopt;
        f.unit = *unit;
    }
    return f;
}

// Lines count from 1, and 0 marks a note on the input as a whole. The closing flag is true in the
// notes made here about input that was rounded, left out or gave no program, and false in the
// others.
void noteValue(ImportResult &result, int line, const QString &written, const Decimal &value) {
    if (value.rounded)
        result.notes.append(
            {line, Rounded, {written.trimmed(), fileForm(value.thousandths)}, true});
}

// A difference in case alone is worth a note: "khz" is reported as taken for "kHz". An exact
// spelling gives none.
void noteUnit(ImportResult &result, int line, const QString &written, const QString &unit) {
    if (written.isEmpty())
        result.notes.append({line, UnitAssumed, {}, false});
    else if (written != unit)
        result.notes.append({line, UnitTaken, {written, unit}, false});
}

void noteSeconds(ImportResult &result, int line, const QString &written, const Seconds &s) {
    if (s.rounded)
        result.notes.append(
            {line, SecondsRounded, {written.trimmed(), QString::number(s.seconds)}, true});
}

// CSV cells: a cell in double quotes may hold the separator and doubled quotes.
QStringList cellsOf(const QString &line, QChar separator) {
    QStringList cells;
    QString cell;
    // A quote opens a quoted cell only where nothing but blanks came before it; elsewhere it is an
    // ordinary character. Each line is cut on its own, so a quote left open takes the rest of its
    // line into one cell.
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line.at(k);
        if (quoted) {
            // Looks one character ahead to tell a doubled quote from the closing one, and ++k
            // passes over the second. The text "a;""b""" becomes the cell a;"b".
            if (c == QLatin1Char('"') && k + 1 < line.size() &&
                line.at(k + 1) == QLatin1Char('"')) {
                cell += c;
                ++k;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no separator after it, so even an empty line gives one cell.
    cells.append(cell);
    return cells;
}

QString separatorName(QChar separator) {
    return separator == QLatin1Char('\t') ? QStringLiteral("TAB") : QString(separator);
}

// The first line with any text decides for the whole input. A candidate has to occur strictly more
// often to replace an earlier one, so a tie goes to TAB, then to ";". "10,5;180" has one comma and
// one ";" and is cut at the ";", which leaves the comma as a decimal mark.
QChar separatorOf(const QStringList &lines) {
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) continue;
        QChar best = QLatin1Char(',');
        qsizetype most = 0;
        for (const QChar c : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')})
            if (line.count(c) > most) {
                most = line.count(c);
                best = c;
            }
        return best;
    }
    return QLatin1Char(',');
}

// The program read, or that nothing could be played, with how much of the input was read.
ImportResult finished(ImportResult result, const QStringList &program, int steps, int lines) {
    // The line count includes blank lines and the header. The program list starts out holding its
    // heading, so the step count, not an empty list, tells whether there is anything to add.
    result.notes.append({0, StepsRead, {QString::number(steps), QString::number(lines)}, false});
    if (steps > 0)
        result.programs.append(program);
    else
        result.notes.append({0, NoPrograms, {}, true});
    return result;
}

} // namespace

ImportResult importCsv(const QStringList &lines, const QString &programName) {
    ImportResult result;
    const QChar separator = separatorOf(lines);
    const bool commaIsDecimal = separator != QLatin1Char(',');
    result.notes.append({0, Separator, {separatorName(separator)}, false});
    // Columns by their header's names; without a header, frequency then time then name.
    int name = 2, lower = -1, upper = 0, step = -1, unit = -1, time = 1;
    bool first = true;
    QStringList data{headingFor(programName)};
    int rows = 0;
    for (int k = 0; k < lines.size(); ++k) {
        const QString &line = lines.at(k);
        if (line.trimmed().isEmpty()) continue;
        const QStringList cells = cellsOf(line, separator);
        if (first) {
            first = false;
            // A first cell that is no frequency marks a header, so rows without one have to begin
            // with the frequency.
            if (!frequencyOf(cells.value(0), commaIsDecimal)) {
                // A header: its cells name the columns.
                name = lower = step = unit = -1;
                // -1 means that the header names no such column.
                upper = time = -1;
                for (int c = 0; c < cells.size(); ++c) {
                    // The first test that fits wins, so "frequency step" is the step and not the
                    // frequency. The header that exportCsv writes fills all six columns; its
                    // optional "program" column fits no test and is passed over.
                    const QString h = cells.at(c).trimmed().toLower();
                    if (h.contains(QLatin1String("name")) || h.contains(QLatin1String("label")))
                        name = c;
                    else if (h == QLatin1String("from") || h.contains(QLatin1String("lower")) ||
                             h.contains(QLatin1String("start")))
                        lower = c;
                    else if (h.contains(QLatin1String("step")))
                        step = c;
                    else if (h == QLatin1String("unit"))
                        unit = c;
                    else if (h == QLatin1String("to") || h.contains(QLatin1String("freq")) ||
                             h == QLatin1String("hz") || h.contains(QLatin1String("upper")))
                        upper = c;
                    else if (h.contains(QLatin1String("time")) ||
                             h.contains(QLatin1String("dur")) || h.contains(QLatin1String("sec")) ||
                             h.contains(QLatin1String("len")))
                        time = c;
                }
                // Without a named frequency column the one after the lower bound is used, or else
                // the first; an unnamed time is looked for right after the frequency.
                if (upper < 0) upper = lower >= 0 ? lower + 1 : 0;
                if (time < 0) time = upper + 1;
                result.notes.append({k + 1, HeaderSkipped, {line.trimmed()}, false});
                continue;
            }
        }
        // value() gives an empty text for a cell the row does not have, so a short row ends up as
        // not understood.
        const QString frequencyText = cells.value(upper);
        const QString timeText = cells.value(time);
        std::optional<Frequency> f = frequencyOf(frequencyText, commaIsDecimal);
        std::optional<Frequency> from;
        if (lower >= 0 && !cells.value(lower).trimmed().isEmpty())
            from = frequencyOf(cells.value(lower), commaIsDecimal);
        std::optional<Frequency> by;
        if (step >= 0 && !cells.value(step).trimmed().isEmpty())
            by = frequencyOf(cells.value(step), commaIsDecimal);
        const std::optional<Seconds> seconds = secondsOf(timeText);
        QString unitText = f ? f->unit : QString();
        QString unitWritten = f ? f->unitWritten : QString();
        if (unit >= 0 && f) {
            const std::optional<QString> named = unitOf(cells.value(unit).trimmed());
            // A unit cell takes precedence over a unit written behind the number. One that names
            // no known unit drops f and thereby the whole row; a blank one changes nothing.
            if (!named && !cells.value(unit).trimmed().isEmpty()) f.reset();
            if (named) {
                unitText = *named;
                unitWritten = cells.value(unit).trimmed();
            }
        }
        // A blank bound or step is allowed, but one that is written and cannot be read rejects the
        // row. Otherwise a range would come in as a single frequency.
        const bool badLower = lower >= 0 && !cells.value(lower).trimmed().isEmpty() && !from;
        const bool badStep = step >= 0 && !cells.value(step).trimmed().isEmpty() && !by;
        if (!f || !seconds || badLower || badStep) {
            result.notes.append({k + 1, NotUnderstood, {line}, true});
            continue;
        }
        // Only kept rows count, named ones included, so the number in "Step %1" is the step's
        // place in the program.
        ++rows;
        noteValue(result, k + 1, frequencyText, f->value);
        if (from) noteValue(result, k + 1, cells.value(lower), from->value);
        if (by) noteValue(result, k + 1, cells.value(step), by->value);
        noteUnit(result, k + 1, unitWritten, unitText);
        noteSeconds(result, k + 1, timeText, *seconds);
        const QString stepName = name >= 0 && !cells.value(name).trimmed().isEmpty()
                                     ? cells.value(name)
                                     : QStringLiteral("Step %1").arg(rows);
        data.append(lineOfStep(stepOf(
            stepName, from ? std::optional<qint64>(from->value.thousandths) : std::nullopt,
            f->value.thousandths, by ? std::optional<qint64>(by->value.thousandths) : std::nullopt,
            unitText, seconds->seconds)));
    }
    return finished(std::move(result), data, rows, int(lines.size()));
}

ImportResult importList(const QStringList &lines, const QString &programName) {
    ImportResult result;
    // A name cannot begin with a digit, which keeps the colon of "728 Hz 3:00" from ending a name.
    // "Alpha: 728 Hz 3:00" splits into "Alpha" and the rest.
    static const QRegularExpression named(QStringLiteral("^\\s*([^:0-9\\s][^:]*?)\\s*:\\s*(.+)$"));
    // Groups: first number, second number of a range, unit, step, the step's unit, and the rest,
    // which has to be the duration. "100-200 Hz step 5 Hz 3 min" gives 100, 200, Hz, 5, Hz and "3
    // min". The unit after the frequency is required here, unlike in CSV.
    static const QRegularExpression frequency(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)(?:\\s*-\\s*([0-9]+(?:[.,][0-9]+)?))?\\s*"
                       "(hz|khz|mhz|ghz)\\b\\s*(?:step\\s+([0-9]+(?:[.,][0-9]+)?)\\s*(?:(hz|khz|"
                       "mhz|ghz)\\b)?)?\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList data{headingFor(programName)};
    int rows = 0;
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines.at(k);
        // Blank lines and lines starting with "#" are passed over without a note.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
        QString name;
        if (const auto match = named.match(line); match.hasMatch()) {
            name = match.captured(1);
            line = match.captured(2);
        }
        const QRegularExpressionMatch match = frequency.match(line);
        std::optional<Decimal> upper, lower, step;
        std::optional<Seconds> seconds;
        if (match.hasMatch()) {
            // "100-200 Hz": the lower bound first, as people write a range.
            const bool range = !match.captured(2).isEmpty();
            upper = decimalOf(match.captured(range ? 2 : 1), true);
            if (range) lower = decimalOf(match.captured(1), true);
            if (!match.captured(4).isEmpty()) step = decimalOf(match.captured(4), true);
            seconds = secondsOf(match.captured(6));
        }
        // A line without a duration also ends here, because secondsOf gives nothing for an empty
        // text. The note quotes lines.at(k), since line may already have lost its name.
        if (!upper || !seconds) {
            result.notes.append({k + 1, NotUnderstood, {lines.at(k)}, true});
            continue;
        }
        ++rows;
        // Can be dereferenced untested: the pattern admits only the four units that unitOf knows.
        const QString unit = *unitOf(match.captured(3));
        noteValue(result, k + 1, match.captured(lower ? 2 : 1), *upper);
        if (lower) noteValue(result, k + 1, match.captured(1), *lower);
        if (step) noteValue(result, k + 1, match.captured(4), *step);
        noteUnit(result, k + 1, match.captured(3), unit);
        noteSeconds(result, k + 1, match.captured(6), *seconds);
        data.append(lineOfStep(stepOf(
            name.isEmpty() ? QStringLiteral("Step %1").arg(rows) : name,
            lower ? std::optional<qint64>(lower->thousandths) : std::nullopt, upper->thousandths,
            step ? std::optional<qint64>(step->thousandths) : std::nullopt, unit,
            seconds->seconds)));
    }
    return finished(std::move(result), data, rows, int(lines.size()));
}

ImportResult importProgramFile(const QStringList &lines, const QStringList &existingNames) {
    ImportResult result;
    const ProgramDocument document(lines);
    QSet<QString> taken(existingNames.begin(), existingNames.end());
    int steps = 0;
    for (int p = 0; p < document.programCount(); ++p) {
        // Each program gets a document of its own, so renameProgram can rewrite its heading in the
        // heading's own form while the indexes of the source document stay as they are.
        ProgramDocument one(document.programLines(p));
        const QString asked = one.programName(0);
        QString name = asked;
        // Counts up until a name is free: with "KXT" and "KXT (2)" taken, the next one is "KXT
        // (3)".
        for (int n = 2; taken.contains(name.trimmed()); ++n)
            name = QStringLiteral("%1 (%2)").arg(asked.trimmed()).arg(n);
        if (name != asked) {
            one.renameProgram(0, name);
            result.notes.append(
                {document.headingLine(p) + 1, NameTaken, {asked.trimmed(), name}, false});
        }
        // Names given here are taken too, so a second program of the same name within the imported
        // file is numbered as well.
        taken.insert(name.trimmed());
        result.programs.append(one.programLines(0));
        steps += document.stepCount(p);
    }
    // The total is known only after the loop but goes first, ahead of the notes on renamed
    // programs.
    result.notes.prepend(
        {0, StepsRead, {QString::number(steps), QString::number(lines.size())}, false});
    if (result.programs.isEmpty()) result.notes.append({0, NoPrograms, {}, true});
    return result;
}

ImportKind importKindOf(const QString &fileName, const QStringList &lines) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The suffix settles it before the content is looked at, so a .csv file with brackets in its
    // cells is still read as rows.
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("tsv")) return ImportKind::Csv;
    // Both signs are needed. Seven TABs are the fewest with which cutFields finds eight separate
    // fields.
    bool heading = false, tabbed = false;
    for (const QString &line : lines) {
        if (isHeading(line))
            heading = true;
        else if (line.count(QLatin1Char('\t')) >= 7)
            tabbed = true;
    }
    if (heading && tabbed) return ImportKind::ProgramFile;
    // Rows with the same number of ";" or TABs, at least one each.
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char('\t')}) {
        // Stays -1 when no line has text and becomes 0 when the first such line lacks the
        // separator; neither counts as rows. Commas are not tried, so comma-separated text without
        // a csv or tsv suffix is read as a list.
        qsizetype count = -1;
        bool same = true;
        for (const QString &line : lines) {
            if (line.trimmed().isEmpty()) continue;
            const qsizetype n = line.count(separator);
            if (count < 0) count = n;
            same = same && n == count;
        }
        if (same && count > 0) return ImportKind::Csv;
    }
    return ImportKind::List;
}

ImportResult importAny(const QString &fileName, const QStringList &lines,
                       const QStringList &existingNames) {
    // Only the last suffix goes: "a.b.csv" gives a program named "a.b". Program files bring their
    // own names and do not use this one.
    const QString name = QFileInfo(fileName).completeBaseName();
    switch (importKindOf(fileName, lines)) {
    case ImportKind::ProgramFile:
        return importProgramFile(lines, existingNames);
    case ImportKind::Csv:
        return importCsv(lines, name);
    case ImportKind::List:
        break;
    }
    return importList(lines, name);
}

QStringList exportCsv(const QStringList &program, bool withProgram) {
    const auto cell = [](QString text) {
        if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
            text.contains(QLatin1Char('\n'))) {
            // Doubling has to come before the outer quotes are added, or those would be doubled
            // too. The text 5" is written as "5""" and cellsOf turns it back.
            text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            text = QLatin1Char('"') + text + QLatin1Char('"');
        }
        return text;
    };
    QStringList rows;
    rows.append((withProgram ? QStringLiteral("program;") : QString()) +
                QStringLiteral("name;from;to;step;unit;seconds"));
    if (program.isEmpty()) return rows;
    const ProgramDocument document(program);
    const QString programName = document.programName(0).trimmed();
    // Shared by all rows, because parseLine leaves the values of empty fields standing. It starts
    // fresh, so the unit cell stays empty until a line has named a unit.
    ParsedLine record;
    for (int row = 0; row < document.stepCount(0); ++row) {
        // As the run reads the line: a field it leaves empty keeps the line before's.
        parseLine(document.programLines(0).at(row + 1), record);
        // The values are those of the parsed record, not the text of the line: a field "10.5" goes
        // out as "10.005". A bad number makes parseLine throw, and no rows are returned.
        const bool range = record.InfoMEZ == 2;
        QStringList cells;
        if (withProgram) cells.append(cell(programName));
        cells << cell(record.FrJm) << (range ? threeDecimals(record.FrDwF) : QString())
              << threeDecimals(record.FrUpF) << (range ? threeDecimals(record.SunF) : QString())
              << unitText(record.HzkHz) << QString::number(record.seconds());
        rows.append(cells.join(QLatin1Char(';')));
    }
    return rows;
}

namespace {

// Fixes the enum type once, so the rows below can be written with the bare ids. Each row holds its
// text in Czech, English, German, Swedish and Russian, in that order, and the rows have to follow
// the order of the ids.
constexpr auto row = &platform::textRow<ImportNoteId>;

// clang-format off
constexpr platform::TextRow notes[] = {
    row(StepsRead,
        u8"načteno kroků: %1 (z %2 řádků)",
        u8"%1 steps read (from %2 lines)",
        u8"%1 Schritte gelesen (aus %2 Zeilen)",
        u8"%1 steg lästa (av %2 rader)",
        u8"прочитано шагов: %1 (из %2 строк)"),
    row(HeaderSkipped,
        u8"první řádek je záhlaví: %1",
        u8"the first row is a header: %1",
        u8"die erste Zeile ist eine Kopfzeile: %1",
        u8"första raden är en rubrikrad: %1",
        u8"первая строка — заголовок: %1"),
    row(Separator,
        u8"sloupce oddělené znakem %1",
        u8"columns separated by %1",
        u8"Spalten getrennt durch %1",
        u8"kolumner åtskilda av %1",
        u8"столбцы разделены символом %1"),
    row(NotUnderstood,
        u8"nesrozumitelné, vynecháno: %1",
        u8"not understood, left out: %1",
        u8"nicht verstanden, ausgelassen: %1",
        u8"inte förstått, utelämnat: %1",
        u8"не понято, пропущено: %1"),
    row(Rounded,
        u8"%1 zaokrouhleno na %2 (soubor drží tři desetinná místa)",
        u8"%1 rounded to %2 (the file keeps three decimals)",
        u8"%1 gerundet auf %2 (die Datei hält drei Nachkommastellen)",
        u8"%1 avrundat till %2 (filen håller tre decimaler)",
        u8"%1 округлено до %2 (файл хранит три знака после точки)"),
    row(UnitAssumed,
        u8"bez jednotky: bráno jako Hz",
        u8"no unit: taken as Hz",
        u8"keine Einheit: als Hz genommen",
        u8"ingen enhet: tolkad som Hz",
        u8"без единицы: принято как Hz"),
    row(UnitTaken,
        u8"„%1“ bráno jako %2",
        u8"\"%1\" taken as %2",
        u8"„%1“ als %2 genommen",
        u8"”%1” tolkad som %2",
        u8"«%1» принято как %2"),
    row(SecondsRounded,
        u8"%1 zaokrouhleno na %2 s",
        u8"%1 rounded to %2 s",
        u8"%1 gerundet auf %2 s",
        u8"%1 avrundat till %2 s",
        u8"%1 округлено до %2 с"),
    row(NameTaken,
        u8"program „%1“ už v souboru je: přidán jako „%2“",
        u8"a program \"%1\" is in the file already: added as \"%2\"",
        u8"ein Programm „%1“ ist schon in der Datei: hinzugefügt als „%2“",
        u8"ett program ”%1” finns redan i filen: tillagt som ”%2”",
        u8"программа «%1» уже есть в файле: добавлена как «%2»"),
    row(NoPrograms,
        u8"nebylo nalezeno nic, co by se dalo přehrát",
        u8"nothing that could be played was found",
        u8"nichts Abspielbares gefunden",
        u8"inget som kan spelas hittades",
        u8"не найдено ничего, что можно сыграть"),
    row(CharactersLost,
        u8"tyto znaky soubor neudrží a zapíše místo nich jiné: %1",
        u8"the file cannot hold these characters and writes others instead: %1",
        u8"diese Zeichen kann die Datei nicht halten und schreibt andere: %1",
        u8"filen kan inte hålla dessa tecken och skriver andra i stället: %1",
        u8"файл не может хранить эти символы и запишет вместо них другие: %1"),
};
// clang-format on

static_assert(platform::rowsInIdOrder(notes, std::size_t(CharactersLost) + 1));

} // namespace

QString importNoteText(const ImportNote &note, int language) {
    // A language number out of range falls back to 1 and is not used for the lookup.
    if (language < 0 || language >= platform::textLanguages) language = 1;
    const QString out = platform::filledText(
        platform::lookUpText(notes, int(note.id), language, QString()), note.args);
    // The text goes in last, so a "%1" that came from a user's line is not replaced by a later
    // argument.
    return note.line > 0 ? QStringLiteral("%1: %2").arg(note.line).arg(out) : out;
}

} // namespace playback
