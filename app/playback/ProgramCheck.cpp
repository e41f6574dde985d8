/*
 * Checks the lines of a program file without playing them and puts what it finds into words in one
 * of five languages. One pass over the lines follows the headings and hands the data lines between
 * them to a checker that uses the run's own parser and line plan, so a warning tells what the
 * device would receive. The parsed record and the plan pass from one data line to the next,
 * because a line may lean on the one before; a new heading clears both. Findings carry an id and
 * arguments instead of sentences, and the message table at the end turns them into text when it is
 * asked for.
 */
#include "playback/ProgramCheck.h"

#include "device/Commands.h"
#include "platform/Errors.h"
#include "platform/TextTable.h"
#include "platform/Texts.h"
#include "playback/ProgramFile.h"
#include "playback/Run.h"

#include <limits>
#include <optional>

namespace playback {

namespace {

using enum CheckId;

// The encoded values are held in 64 bits, so one too large for a 32-bit command can still be
// compared with this limit. It is 2147483647, which hertzText would show as 21474836.47 Hz.
constexpr qint64 largestCommand = std::numeric_limits<qint32>::max();

// Gathers the findings of one line. It refers to the caller's list, so it must not outlive that
// list, and it is filled by position, so the order of these members matters to checkProgramLines.
struct LineChecker {
    int lineNumber = 0;
    QString line;
    // Set after construction, once the line is known to be a data line; add() reads it at the
    // moment of each finding.
    bool hideValues = false;
    QList<CheckFinding> &findings;

    // Where field `field` (1 to 8) starts in the line, from 1; past the end when the line has
    // fewer TABs.
    int columnOf(int field) const {
        // For "A", TAB, "B", TAB, "C" and field 3, `at` goes 0, 2, 4 and the answer is column 5.
        // Field 1 skips the loop and gives column 1. Field 9 works too: it is where text after the
        // eighth field begins.
        qsizetype at = 0;
        for (int n = 1; n < field; ++n) {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'), at);
            if (tab < 0) return int(line.size()) + 1;
            at = tab + 1;
        }
        return int(at) + 1;
    }
    // Field 0 stands for the line as a whole: the finding then points at column 1, and checkText
    // puts no field name before it.
    void add(CheckKind kind, CheckId id, int field, QStringList args = {}) {
        // While values are hidden, all arguments are replaced, not just the frequencies: a field
        // count or a time is masked as well. The arguments are this method's own copy, so the
        // caller's values stay as they are.
        if (hideValues)
            for (QString &arg : args)
                arg = hiddenFrequency;
        findings.append({lineNumber, field > 0 ? columnOf(field) : 1, field, kind, id, args});
    }
    void error(CheckId id, int field, QStringList args = {}) {
        add(CheckKind::Error, id, field, std::move(args));
    }
    void warning(CheckId id, int field, QStringList args = {}) {
        add(CheckKind::Warning, id, field, std::move(args));
    }
};

// A multiplier without a unit text gives the bare number, with no trailing blank.
QString withUnit(double value, qint32 hzkHz) {
    const QString unit = unitText(hzkHz);
    return unit.isEmpty() ? threeDecimals(value) : threeDecimals(value) + QLatin1Char(' ') + unit;
}

// Encoded frequencies count hundredths of a hertz: 12345 becomes "123.45 Hz".
QString hertzText(qint64 hundredths) {
    return QString::number(double(hundredths) / 100.0, 'f', 2) + QStringLiteral(" Hz");
}

// A number field read by the number rule: an error when it is not a number, a warning when it
// is read otherwise than written (the digits after the point are thousandths, however many).
// Nothing when the field is not a number.
std::optional<Number> checkNumber(LineChecker &c, int field, QStringView text) {
    Number number;
    try {
        number = parseNumber(text);
    } catch (const platform::IoError &) {
        c.error(NotANumber, field, {text.toString()});
        return std::nullopt;
    }
    // A copy for judging how the number is written; the value itself comes from the parser. Only
    // the first comma becomes a point, so that one search finds the separator of either kind.
    QString pointed = text.trimmed().toString();
    const bool comma = pointed.contains(QLatin1Char(','));
    if (comma) pointed.replace(pointed.indexOf(QLatin1Char(',')), 1, QLatin1Char('.'));
    const qsizetype point = pointed.indexOf(QLatin1Char('.'));
    const QString read = threeDecimals(number.value);
    // At most one of these warnings is given. The number of digits is asked before the comma, so
    // "1,5" is told as ShortDecimals and "1,234" as DecimalComma.
    if (point < 0) {
        c.warning(NoDecimals, field, {text.toString(), read, pointed + QStringLiteral(".000")});
    } else if (pointed.size() - point - 1 != 3) {
        // What the writer most likely meant: the decimal fraction as written.
        bool ok = false;
        const double meant = pointed.toDouble(&ok);
        c.warning(ShortDecimals, field,
                  {text.toString(), read, ok ? threeDecimals(meant) : QStringLiteral("?")});
    } else if (comma) {
        c.warning(DecimalComma, field, {text.toString(), read});
    }
    return number;
}

// Tells whether the time field can be used; a false result has already been recorded as an error.
// Negative numbers and text that is no whole number get different findings. The caller deals with
// empty fields itself, as they are allowed.
bool checkTime(LineChecker &c, int field, QStringView text) {
    try {
        if (wholeNumber(text) < 0) {
            c.error(NegativeTime, field, {text.toString()});
            return false;
        }
    } catch (const platform::IoError &) {
        c.error(NotAWholeNumber, field, {text.toString()});
        return false;
    }
    return true;
}

// The comparison is exact: "khz" or a unit with a blank beside it is refused. An empty unit is
// refused as well, so the unit has to be written on each data line, unlike the frequency and the
// times.
bool knownUnit(QStringView unit) {
    return unit == QLatin1String("Hz") || unit == QLatin1String("kHz") ||
           unit == QLatin1String("MHz") || unit == QLatin1String("GHz");
}

// One data line, parsed into `record` as the run parses it (values the line leaves empty keep
// the line before's), then judged by the run's own line plan.
void checkDataLine(LineChecker &c, ParsedLine &record, LinePlan &plan) {
    const QString &line = c.line;
    if (line.trimmed().isEmpty()) {
        c.warning(BlankLine, 0);
        // The blank line still goes through the parser, so that the record ends up as the run
        // would have it for the lines that follow. A parser error here adds nothing to the warning
        // already given.
        try {
            parseLine(line, record);
        } catch (const platform::IoError &) {
        }
        return;
    }
    const qsizetype tabs = line.count(QLatin1Char('\t'));
    // Seven TABs with the last one closing the line are seven fields and their closing TAB:
    // one is missing, and every field after it has moved.
    const bool closedEarly = tabs == 7 && line.endsWith(QLatin1Char('\t'));
    // Eight fields need seven TABs between them. Leaving here keeps record and plan as the last
    // parsed line left them.
    if (tabs < 7 || closedEarly) {
        // Two fields with one TAB between them are reported as 2; seven fields with a closing TAB
        // as 7, because the empty piece after that TAB is not counted.
        c.error(FieldsMissing, 0, {QString::number(closedEarly ? tabs : tabs + 1)});
        return;
    }
    const auto fields = cutFields(line);
    if (tabs >= 8) {
        // columnOf counts from 1 and mid() from 0, hence the subtraction. With eight TABs present,
        // the ninth field is sure to have a start. A rest of nothing but blanks or TABs is let
        // pass.
        const qsizetype afterEighth = c.columnOf(9) - 1;
        const QString rest = line.mid(afterEighth);
        if (!rest.trimmed().isEmpty()) c.add(CheckKind::Warning, TextAfterLastField, 0, {rest});
    }

    // Faults are collected here instead of ending the check at the first one, so a single line can
    // report several bad fields at once.
    bool readable = true;
    // A written second field is what makes the line a range. Left empty, it draws no warning about
    // a previous value, as fields 3 and 6 to 8 do.
    const bool range = !fields[1].isEmpty();
    if (range && !checkNumber(c, 2, fields[1])) readable = false;
    // The record still holds the line before, which is why the warning can name the value to be
    // taken over. These checks must therefore stay ahead of parseLine below.
    if (fields[2].isEmpty())
        c.warning(TakesPreviousValue, 3, {withUnit(record.FrUpF, record.HzkHz)});
    else if (!checkNumber(c, 3, fields[2]))
        readable = false;
    // Remembers whether a step was written on this very line, which the record cannot tell after
    // parsing. An empty step is no fault until the line proves to be a range.
    std::optional<Number> step;
    if (!fields[3].isEmpty()) {
        step = checkNumber(c, 4, fields[3]);
        if (!step) readable = false;
    }
    if (!knownUnit(fields[4])) {
        c.error(UnknownUnit, 5, {fields[4].toString()});
        readable = false;
    }
    // Fields 6, 7 and 8 match places 0, 1 and 2 here: for field 7 the text is fields[6] and the
    // inherited value is the previous line's minutes.
    const qint32 previousTime[] = {record.CasH, record.CasM, record.CasS};
    for (int field = 6; field <= 8; ++field) {
        const QStringView text = fields[std::size_t(field - 1)];
        if (text.isEmpty())
            c.warning(TakesPreviousValue, field, {QString::number(previousTime[field - 6])});
        else if (!checkTime(c, field, text))
            readable = false;
    }
    // With an error in any field the line is not parsed, so a later line's empty fields are
    // compared with the last line that could be read.
    if (!readable) return;

    try {
        parseLine(line, record);
    } catch (const platform::IoError &) {
        return; // every field was checked above; the parser agrees
    }
    // Encoded before the line is planned, so that a value no command can carry ends the check
    // first. The upper value comes from field 3 and the lower one from field 2, which is why their
    // errors name those fields.
    const qint64 upper = device::encodeFrequency(record.FrUpF, qint64(record.HzkHz));
    const qint64 lower = device::encodeFrequency(record.FrDwF, qint64(record.HzkHz));
    if (upper > largestCommand) {
        c.error(NoEncoding, 3, {threeDecimals(record.FrUpF), unitText(record.HzkHz)});
        return;
    }
    // Without a written second field the lower value has no part in the line and is not judged.
    if (range && lower > largestCommand) {
        c.error(NoEncoding, 2, {threeDecimals(record.FrDwF), unitText(record.HzkHz)});
        return;
    }
    // InfoMEZ 2 in the record is a line meant to sweep; the plan made further down may still
    // reduce it to 1, a line held at one frequency.
    if (range && record.InfoMEZ == 2) {
        // The written field is asked, not record.SunF: an empty field may leave an earlier line's
        // step standing there. Zero is tested after that, and last whether the step, which has an
        // encoding of its own, fits a command.
        if (!step) {
            c.error(RangeWithoutStep, 4);
            return;
        }
        if (record.SunF == 0) {
            c.error(RangeZeroStep, 4);
            return;
        }
        if (device::encodeStep(record.SunF, qint64(record.HzkHz)) > largestCommand) {
            c.error(NoEncoding, 4, {threeDecimals(record.SunF), unitText(record.HzkHz)});
            return;
        }
    }

    // The call playLine makes when the generator is off, with 0 for the generated frequency. Lines
    // with an error do not get this far, so the plan moves on only with lines that can play; from
    // here on there are only warnings.
    plan = planLine(record, plan, 0);
    // What the device gets for the upper frequency; the three warnings about ranges that do not
    // sweep all quote it.
    const QString plays = hertzText(device::mainValue(upper));
    if (range && record.InfoMEZ == 2) {
        // The order picks the cause, since a plan reduced to 1 does not tell it. Falling bounds
        // are named first; equal ones go on to the next tests. Of the reduced plans, one lasting 9
        // s counts as too short, while one of 10 s or more can only be too narrow for its step.
        if (record.FrDwF > record.FrUpF)
            c.warning(RangeNotRising, 2,
                      {withUnit(record.FrDwF, record.HzkHz), withUnit(record.FrUpF, record.HzkHz),
                       plays});
        else if (plan.InfoMEZ == 1 && durationMs(record) < 10000)
            c.warning(TooShortToSweep, 8, {plays});
        else if (plan.InfoMEZ == 1)
            c.warning(NarrowerThanStep, 4, {plays});
    }
    // 100 is one hertz in hundredths.
    if (upper < 100) c.warning(BelowOneHertz, 3, {withUnit(record.FrUpF, record.HzkHz)});
    // Asks the plan and not the record: the floor matters only when the line really sweeps.
    if (plan.InfoMEZ == 2 && lower < 100)
        c.warning(SweepFloor, 2, {withUnit(record.FrDwF, record.HzkHz)});
    // Units from a multiplier of 1000000 upwards, MHz and GHz, are sent as a square root. The
    // second condition keeps this warning and BelowOneHertz from both appearing for one line.
    if (record.HzkHz >= 1000000 && upper >= 100)
        c.warning(SquareRootSent, 5, {withUnit(record.FrUpF, record.HzkHz), hertzText(upper)});
    // The three time fields are judged together, and the finding points at the first of them. In
    // playLine such a line has no tick, as its loop runs only while the elapsed time is below the
    // duration.
    if (durationMs(record) == 0) c.warning(ZeroDuration, 6);
}

} // namespace

// Walks the lines through three states: before the first heading, inside a program, and after the
// closing heading. Findings come in line order, and those of one line in the order of the checks,
// not of their columns. The missing heading or closing heading is added last. The file name serves
// solely to decide whether values are hidden.
QList<CheckFinding> checkProgramLines(const QStringList &lines, const QString &soborJm) {
    QList<CheckFinding> findings;
    bool headingSeen = false;
    // Counted from 1, so 0 can mean that no closing heading has been met.
    int stopLine = 0;
    bool afterStopTold = false;
    bool beforeHeadingTold = false;
    bool hidden = false;
    // Both live outside the loop because a data line builds on the one before it.
    ParsedLine record;
    LinePlan plan;
    for (int k = 0; k < lines.size(); ++k) {
        LineChecker c{k + 1, lines.at(k), false, findings};
        const QString &line = c.line;
        if (stopLine > 0) {
            // Nothing after the closing heading is played; a blank line there harms nothing.
            if (!line.trimmed().isEmpty() && !std::exchange(afterStopTold, true))
                c.error(DataAfterStop, 0, {QString::number(stopLine)});
            continue;
        }
        if (isHeading(line)) {
            headingSeen = true;
            // The text may stand anywhere in the heading line, in exactly this spelling. The other
            // heading checks are skipped for it.
            if (line.contains(QLatin1String("[STOP]"))) {
                stopLine = k + 1;
                continue;
            }
            // The closing bracket is looked for after the opening one, so "]A[B" still counts as
            // unclosed.
            const qsizetype open = line.indexOf(QLatin1Char('['));
            if (line.indexOf(QLatin1Char(']'), open + 1) < 0) c.error(HeadingUnclosed, 0);
            // Seven TABs are the number checkDataLine asks of a data line; a heading with fewer
            // gets the milder remark about a TAB.
            if (line.count(QLatin1Char('\t')) >= 7)
                c.warning(DataLineAsHeading, 0);
            else if (line.contains(QLatin1Char('\t')))
                c.warning(HeadingWithTab, 0);
            // Each program's lines are parsed afresh, as its run parses them.
            record = {};
            // Without clearing both, the first line of this program could inherit values from the
            // program above it.
            plan = {};
            // Decided anew at each heading, so one hidden program does not hide the values of the
            // next, unless the file as a whole is of that kind.
            hidden = isZrtrinHeading(line) || isZrtrinFile(soborJm);
            continue;
        }
        if (!headingSeen) {
            // Once, at the first such line: what comes before the first heading is one piece.
            if (!line.trimmed().isEmpty() && !std::exchange(beforeHeadingTold, true))
                c.warning(DataBeforeHeading, 0);
            continue;
        }
        // Must be set before the check, as findings are masked when they are added and not when
        // they are shown.
        c.hideValues = hidden;
        checkDataLine(c, record, plan);
    }
    // A file without any heading gets this one error and not the missing "[STOP]" as well.
    if (!headingSeen) {
        findings.append({1, 1, 0, CheckKind::Error, NoHeading, {}});
    } else if (stopLine == 0) {
        // The missing closing heading is reported at the end of the file, where it belongs.
        const int last = int(std::max<qsizetype>(lines.size(), 1));
        findings.append({last, 1, 0, CheckKind::Error, NoStop, {}});
    }
    return findings;
}

// Warnings alone do not count, and an empty list has no errors.
bool hasErrors(const QList<CheckFinding> &findings) {
    for (const CheckFinding &finding : findings)
        if (finding.kind == CheckKind::Error) return true;
    return false;
}

namespace {

// Fixes the id type, so that the rows of the table below can be written with the bare ids.
constexpr auto row = &platform::textRow<CheckId>;

// In language order: Czech, English, German, Swedish, Russian.
// clang-format off
constexpr platform::TextRow messages[] = {
    row(NoHeading,
        u8"soubor nemá žádnou hlavičku programu (řádek s „[“), nemá tedy co přehrát",
        u8"the file has no program heading (a line with \"[\"), so it has nothing to play",
        u8"die Datei hat keine Programmüberschrift (eine Zeile mit „[“), also nichts abzuspielen",
        u8"filen har ingen programrubrik (en rad med ”[”), så den har inget att spela",
        u8"в файле нет заголовка программы (строки с «[»), играть нечего"),
    row(HeadingUnclosed,
        u8"hlavičce chybí „]“: do seznamu se dostane vše za „[“",
        u8"the heading has no \"]\": the list shows everything after the \"[\"",
        u8"der Überschrift fehlt „]“: die Liste zeigt alles nach dem „[“",
        u8"rubriken saknar ”]”: listan visar allt efter ”[”",
        u8"в заголовке нет «]»: в списке окажется всё после «[»"),
    row(NoStop,
        u8"za posledním programem chybí závěrečná hlavička „[STOP]“",
        u8"the closing heading \"[STOP]\" is missing after the last program",
        u8"die abschließende Überschrift „[STOP]“ fehlt nach dem letzten Programm",
        u8"avslutande rubriken ”[STOP]” saknas efter det sista programmet",
        u8"после последней программы нет завершающего заголовка «[STOP]»"),
    row(DataAfterStop,
        u8"za „[STOP]“ na řádku %1 už nic nehraje: tento řádek ani žádný další se nepřehraje",
        u8"nothing after \"[STOP]\" on line %1 plays: this line and those after it are never played",
        u8"nach „[STOP]“ in Zeile %1 wird nichts gespielt: diese Zeile und die folgenden nie",
        u8"inget efter ”[STOP]” på rad %1 spelas: den här raden och de efter den spelas aldrig",
        u8"после «[STOP]» в строке %1 ничего не играет: эта строка и следующие не будут сыграны"),
    row(FieldsMissing,
        u8"datový řádek má %1 polí místo osmi oddělených tabulátory: pole se posunou",
        u8"the data line has %1 fields instead of eight separated by TABs: the fields shift",
        u8"die Datenzeile hat %1 Felder statt acht durch Tabulatoren getrennte: die Felder verrutschen",
        u8"dataraden har %1 fält i stället för åtta åtskilda av tabbar: fälten förskjuts",
        u8"в строке данных %1 полей вместо восьми, разделённых табуляцией: поля сдвинутся"),
    row(UnknownUnit,
        u8"„%1“ není jednotka: platí jen přesně „Hz“, „kHz“, „MHz“ a „GHz“",
        u8"\"%1\" is no unit: only exactly \"Hz\", \"kHz\", \"MHz\" and \"GHz\" are",
        u8"„%1“ ist keine Einheit: nur genau „Hz“, „kHz“, „MHz“ und „GHz“ gelten",
        u8"”%1” är ingen enhet: bara exakt ”Hz”, ”kHz”, ”MHz” och ”GHz” gäller",
        u8"«%1» — не единица: допустимы только ровно «Hz», «kHz», «MHz» и «GHz»"),
    row(NotANumber,
        u8"„%1“ není číslo",
        u8"\"%1\" is not a number",
        u8"„%1“ ist keine Zahl",
        u8"”%1” är inget tal",
        u8"«%1» — не число"),
    // The program's own text, which the line parser gives for the same fault.
    row(NotAWholeNumber, nullptr, nullptr, nullptr, nullptr, nullptr),
    row(NegativeTime,
        u8"„%1“: doba nemůže být záporná",
        u8"\"%1\": a duration cannot be negative",
        u8"„%1“: eine Dauer kann nicht negativ sein",
        u8"”%1”: en tid kan inte vara negativ",
        u8"«%1»: длительность не может быть отрицательной"),
    row(NoEncoding,
        u8"%1 %2 je víc, než povel přístroji unese",
        u8"%1 %2 is more than a command to the device can carry",
        u8"%1 %2 ist mehr, als ein Befehl an das Gerät tragen kann",
        u8"%1 %2 är mer än ett kommando till apparaten kan bära",
        u8"%1 %2 — больше, чем может передать команда прибору"),
    row(RangeWithoutStep,
        u8"rozsah nemá krok",
        u8"the range has no step",
        u8"der Bereich hat keine Schrittweite",
        u8"intervallet har inget steg",
        u8"у диапазона нет шага"),
    row(RangeZeroStep,
        u8"krok rozsahu je 0",
        u8"the range's step is 0",
        u8"die Schrittweite des Bereichs ist 0",
        u8"intervallets steg är 0",
        u8"шаг диапазона равен 0"),
    row(DataBeforeHeading,
        u8"řádek před první hlavičkou nepatří k žádnému programu a nikdy se nepřehraje",
        u8"a line before the first heading belongs to no program and is never played",
        u8"eine Zeile vor der ersten Überschrift gehört zu keinem Programm und wird nie gespielt",
        u8"en rad före den första rubriken hör till inget program och spelas aldrig",
        u8"строка до первого заголовка не относится ни к одной программе и не играет"),
    row(HeadingWithTab,
        u8"hlavička obsahuje tabulátor; seznam programů ho ukáže",
        u8"the heading holds a TAB; the program list shows it",
        u8"die Überschrift enthält einen Tabulator; die Programmliste zeigt ihn",
        u8"rubriken innehåller en tabb; programlistan visar den",
        u8"в заголовке есть табуляция; список программ её покажет"),
    row(DataLineAsHeading,
        u8"řádek s poli datového řádku obsahuje „[“, takže je to hlavička nového programu, ne krok",
        u8"a line with the fields of a data line holds \"[\", so it starts a new program instead of playing a step",
        u8"eine Zeile mit den Feldern einer Datenzeile enthält „[“ und beginnt so ein neues Programm statt einen Schritt zu spielen",
        u8"en rad med fälten av en datarad innehåller ”[”, så den börjar ett nytt program i stället för att spela ett steg",
        u8"строка с полями строки данных содержит «[», поэтому начинает новую программу, а не играет шаг"),
    row(ShortDecimals,
        u8"„%1“ se čte jako %2: číslice za tečkou jsou tisíciny; pro %3 pište „%3“",
        u8"\"%1\" reads as %2: the digits after the point are thousandths; for %3 write \"%3\"",
        u8"„%1“ wird als %2 gelesen: die Ziffern nach dem Punkt sind Tausendstel; für %3 schreiben Sie „%3“",
        u8"”%1” läses som %2: siffrorna efter punkten är tusendelar; för %3 skriv ”%3”",
        u8"«%1» читается как %2: цифры после точки — тысячные; для %3 пишите «%3»"),
    row(NoDecimals,
        u8"„%1“ bez desetinné tečky se čte jako %2; pište „%3“",
        u8"\"%1\" without a decimal point reads as %2; write \"%3\"",
        u8"„%1“ ohne Dezimalpunkt wird als %2 gelesen; schreiben Sie „%3“",
        u8"”%1” utan decimalpunkt läses som %2; skriv ”%3”",
        u8"«%1» без десятичной точки читается как %2; пишите «%3»"),
    row(DecimalComma,
        u8"„%1“ má desetinnou čárku; čte se jako %2, soubor ale píše tečku",
        u8"\"%1\" has a decimal comma; it reads as %2, but the file's form is a point",
        u8"„%1“ hat ein Dezimalkomma; es wird als %2 gelesen, die Datei schreibt aber einen Punkt",
        u8"”%1” har decimalkomma; det läses som %2, men filen skriver punkt",
        u8"в «%1» десятичная запятая; читается как %2, но в файле принята точка"),
    row(RangeNotRising,
        u8"dolní mez %1 není pod horní %2: rozmítání nenastane, přístroj dostane jen %3",
        u8"the lower bound %1 is not below the upper %2: there is no sweep, the device receives %3 only",
        u8"die untere Grenze %1 liegt nicht unter der oberen %2: kein Wobbeln, das Gerät erhält nur %3",
        u8"nedre gränsen %1 ligger inte under den övre %2: inget svep, apparaten får bara %3",
        u8"нижняя граница %1 не ниже верхней %2: качания не будет, прибор получит только %3"),
    row(TooShortToSweep,
        u8"řádek kratší než 10 s nerozmítá: přístroj dostane jen horní mez %1",
        u8"a line shorter than 10 s does not sweep: the device receives its upper bound %1 only",
        u8"eine Zeile unter 10 s wobbelt nicht: das Gerät erhält nur die obere Grenze %1",
        u8"en rad kortare än 10 s sveper inte: apparaten får bara den övre gränsen %1",
        u8"строка короче 10 с не качается: прибор получит только верхнюю границу %1"),
    row(NarrowerThanStep,
        u8"rozsah není širší než jeden krok: přístroj dostane jen %1",
        u8"the range is no wider than one step: the device receives %1 only",
        u8"der Bereich ist nicht breiter als ein Schritt: das Gerät erhält nur %1",
        u8"intervallet är inte bredare än ett steg: apparaten får bara %1",
        u8"диапазон не шире одного шага: прибор получит только %1"),
    row(BelowOneHertz,
        u8"%1 je pod 1 Hz: přístroj dostane 10.00 Hz",
        u8"%1 is below 1 Hz: the device receives 10.00 Hz",
        u8"%1 liegt unter 1 Hz: das Gerät erhält 10.00 Hz",
        u8"%1 är under 1 Hz: apparaten får 10.00 Hz",
        u8"%1 ниже 1 Гц: прибор получит 10.00 Hz"),
    row(SweepFloor,
        u8"dolní mez %1 je pod 1 Hz: rozmítání se obrací už na 1.00 Hz",
        u8"the lower bound %1 is below 1 Hz: the sweep turns at 1.00 Hz",
        u8"die untere Grenze %1 liegt unter 1 Hz: das Wobbeln kehrt bei 1.00 Hz um",
        u8"nedre gränsen %1 är under 1 Hz: svepet vänder vid 1.00 Hz",
        u8"нижняя граница %1 ниже 1 Гц: качание поворачивает на 1.00 Hz"),
    row(SquareRootSent,
        u8"u MHz a GHz dostane přístroj druhou odmocninu: za %1 přijde %2",
        u8"with MHz and GHz the device receives the square root: %1 is sent as %2",
        u8"bei MHz und GHz erhält das Gerät die Quadratwurzel: %1 wird als %2 gesendet",
        u8"med MHz och GHz får apparaten kvadratroten: %1 skickas som %2",
        u8"для MHz и GHz прибор получает квадратный корень: %1 передаётся как %2"),
    row(BlankLine,
        u8"prázdný datový řádek přehraje znovu řádek před sebou",
        u8"a blank data line plays the line before it again",
        u8"eine leere Datenzeile spielt die Zeile davor noch einmal",
        u8"en tom datarad spelar raden före den en gång till",
        u8"пустая строка данных повторяет предыдущую строку"),
    row(TakesPreviousValue,
        u8"prázdné pole převezme hodnotu z řádku před ním: %1",
        u8"the empty field takes the value of the line before: %1",
        u8"das leere Feld übernimmt den Wert der Zeile davor: %1",
        u8"det tomma fältet tar värdet från raden före: %1",
        u8"пустое поле берёт значение предыдущей строки: %1"),
    row(ZeroDuration,
        u8"řádek trvá 0 s a nic nepřehraje",
        u8"the line lasts 0 s and plays nothing",
        u8"die Zeile dauert 0 s und spielt nichts",
        u8"raden varar 0 s och spelar ingenting",
        u8"строка длится 0 с и ничего не играет"),
    row(TextAfterLastField,
        u8"text za osmým polem se nečte: „%1“",
        u8"text after the eighth field is not read: \"%1\"",
        u8"Text nach dem achten Feld wird nicht gelesen: „%1“",
        u8"text efter det åttonde fältet läses inte: ”%1”",
        u8"текст после восьмого поля не читается: «%1»"),
};

// The fields by number, then "error" and "warning".
constexpr const char8_t *fieldNames[][platform::textLanguages] = {
    {u8"název", u8"name", u8"Name", u8"namn", u8"название"},
    {u8"dolní mez", u8"lower bound", u8"untere Grenze", u8"nedre gräns", u8"нижняя граница"},
    {u8"frekvence", u8"frequency", u8"Frequenz", u8"frekvens", u8"частота"},
    {u8"krok", u8"step", u8"Schrittweite", u8"steg", u8"шаг"},
    {u8"jednotka", u8"unit", u8"Einheit", u8"enhet", u8"единица"},
    {u8"hodiny", u8"hours", u8"Stunden", u8"timmar", u8"часы"},
    {u8"minuty", u8"minutes", u8"Minuten", u8"minuter", u8"минуты"},
    {u8"sekundy", u8"seconds", u8"Sekunden", u8"sekunder", u8"секунды"},
};
// Row 0 is the error and row 1 the warning; checkKindText relies on this order.
constexpr const char8_t *kindNames[][platform::textLanguages] = {
    {u8"chyba", u8"error", u8"Fehler", u8"fel", u8"ошибка"},
    {u8"varování", u8"warning", u8"Warnung", u8"varning", u8"предупреждение"},
};
// clang-format on

static_assert(platform::rowsInIdOrder(messages, std::size_t(TextAfterLastField) + 1));

// Guards the tables that are indexed directly by language: -1, or a number past the last language,
// becomes 1, which is English.
int knownLanguage(int language) {
    return language >= 0 && language < platform::textLanguages ? language : 1;
}

} // namespace

QString checkKindText(CheckKind kind, int language) {
    return QString::fromUtf8(kindNames[kind == CheckKind::Error ? 0 : 1][knownLanguage(language)]);
}

// Builds the sentence for one finding. Field 3 with NotANumber and the argument "abc" gives, in
// English, frequency: "abc" is not a number. Findings with field 0 come without a name in front.
QString checkText(const CheckFinding &finding, int language) {
    language = knownLanguage(language);
    // The table's row for NotAWholeNumber holds no texts, so this id has to take its pattern from
    // the program's general texts; looking it up in the table would find nothing to show.
    const QString pattern =
        finding.id == NotAWholeNumber
            ? platform::text(platform::TextId::NotAWholeNumber, language)
            : platform::lookUpText(messages, int(finding.id), language, QString());
    QString text = platform::filledText(pattern, finding.args);
    if (finding.field >= 1 && finding.field <= 8)
        text = QString::fromUtf8(fieldNames[finding.field - 1][language]) + QStringLiteral(": ") +
               text;
    return text;
}

} // namespace playback
