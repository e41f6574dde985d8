// The program checker on lines: each row a small file, the findings it must give (line,
// field, kind, what) and no others.
#include "playback/ProgramCheck.h"

#include <QSet>
#include <QTest>

using playback::CheckFinding;
using playback::CheckId;
using playback::CheckKind;

// One finding a row demands. Lines and fields count from 1, and field 0 stands for the line as a
// whole. Column and arguments are left out, because findings() fills them in before comparing.
struct Expected {
    int line;
    int field;
    CheckKind kind;
    CheckId id;
};
using ExpectedList = QList<Expected>;
// Test data columns hold their values as QVariant, so the list type has to be known to the
// meta-type system.
Q_DECLARE_METATYPE(ExpectedList)

namespace {

// One-letter names keep the rows below short; describe() prints the same letters in a failure
// message.
constexpr CheckKind E = CheckKind::Error;
constexpr CheckKind W = CheckKind::Warning;

// A file of one program: its heading, the given data lines, the closing heading.
QStringList program(const QStringList &data) {
    return QStringList{QStringLiteral("[Test]")} + data + QStringList{QStringLiteral("[STOP]")};
}

// Gives the failure message, one finding to a line: line.field, kind, the number of the id, then
// the text in language 1. It needs the findings with their arguments still in place, or the texts
// would lack their values.
QString describe(const QList<CheckFinding> &findings) {
    QStringList text;
    for (const CheckFinding &f : findings)
        text.append(QStringLiteral("%1.%2 %3 %4: %5")
                        .arg(f.line)
                        .arg(f.field)
                        .arg(f.kind == E ? QStringLiteral("E") : QStringLiteral("W"))
                        .arg(int(f.id))
                        .arg(playback::checkText(f, 1)));
    return text.join(QStringLiteral("\n"));
}

} // namespace

// findings() runs over the table and compares findings without column and arguments. The other
// slots cover what that comparison leaves out: columns, texts in the five languages, and what a
// hidden program may tell.
class ProgramCheckTest : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void columnsPointAtTheField();
    void textsNameTheFieldAndWhatIsSent();
    void hiddenProgramsNameNoValue();
};

// Each row holds a whole file and its complete list of findings in the order the checker gives
// them. The order matters, since findings() compares the lists as they stand. Most rows break one
// rule alone, so that a change in one rule shows up in few rows.
void ProgramCheckTest::findings_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ExpectedList>("expected");

    // Lets the rows be written as plain literals with \t for the TABs.
    const auto line = [](const char *text) { return QString::fromUtf8(text); };
    // A good file first: a single frequency, a sweep, kHz, a heading of each kind.
    QTest::newRow("good file") << QStringList{line("[Alpha]"),
                                              line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"),
                                              line(
                                                  "Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t30\t"),
                                              line("[QQHidden]"),
                                              line("High\t\t2.500\t\tkHz\t0\t0\t10\t"),
                                              line("[STOP]")}
                               << ExpectedList{};
    // Seven TABs separate eight fields; an eighth TAB closes the last one and may be absent.
    QTest::newRow("eight fields without the last TAB are whole")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3\t0")}) << ExpectedList{};

    // Errors.
    QTest::newRow("no heading") << QStringList{line("Tone\t\t728.000\t\tHz\t0\t3\t0\t")}
                                << ExpectedList{{1, 0, W, CheckId::DataBeforeHeading},
                                                {1, 0, E, CheckId::NoHeading}};
    QTest::newRow("empty file") << QStringList{} << ExpectedList{{1, 0, E, CheckId::NoHeading}};
    // The unclosed heading is the one thing told: the data line under it is not reported as
    // standing before a heading.
    QTest::newRow("heading without ]")
        << QStringList{line("[Alpha"), line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("[STOP]")}
        << ExpectedList{{1, 0, E, CheckId::HeadingUnclosed}};
    QTest::newRow("no [STOP]") << QStringList{line("[Alpha]"),
                                              line("Tone\t\t728.000\t\tHz\t0\t3\t0\t")}
                               << ExpectedList{{2, 0, E, CheckId::NoStop}};
    QTest::newRow("data after [STOP], told once, blank lines harmless")
        << QStringList{line("[Alpha]"), line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"),
                       line("[STOP]"),  line(""),
                       line("[Beta]"),  line("Tone\t\t728.000\t\tHz\t0\t3\t0\t")}
        << ExpectedList{{5, 0, E, CheckId::DataAfterStop}};
    // This line has seven TABs, as many as the whole line without a closing TAB accepted above, so
    // counting TABs cannot tell the two apart. All later fields are shifted by one, yet only the
    // missing field is told, not the "0" that now stands where the unit belongs.
    QTest::newRow("a missing TAB") << program({line("Tone\t728.000\t\tHz\t0\t3\t0\t")})
                                   << ExpectedList{{2, 0, E, CheckId::FieldsMissing}};
    // Here six TABs are left, which make seven fields however they are read.
    QTest::newRow("a missing TAB and no closing one")
        << program({line("Tone\t728.000\t\tHz\t0\t3\t0")})
        << ExpectedList{{2, 0, E, CheckId::FieldsMissing}};
    // Units are compared with their letter case, so "hz" is not "Hz".
    QTest::newRow("unit in other letter case")
        << program({line("Tone\t\t728.000\t\thz\t0\t3\t0\t")})
        << ExpectedList{{2, 5, E, CheckId::UnknownUnit}};
    // An empty unit is an error, unlike an empty frequency or time field, which takes the value of
    // the line before with a warning.
    QTest::newRow("no unit") << program({line("Tone\t\t728.000\t\t\t0\t3\t0\t")})
                             << ExpectedList{{2, 5, E, CheckId::UnknownUnit}};
    // The letter inside the digits spoils the whole field; the 72 before it is not used.
    QTest::newRow("frequency not a number") << program({line("Tone\t\t72a.000\t\tHz\t0\t3\t0\t")})
                                            << ExpectedList{{2, 3, E, CheckId::NotANumber}};
    // Both bad fields of a line are reported in one pass. A checker that stopped at the first, as
    // parseLine() does when it throws, would hide the second from the user.
    QTest::newRow("lower bound and step not numbers")
        << program({line("Sweep\tx.000\t200.000\t1.0.0\tHz\t0\t0\t30\t")})
        << ExpectedList{{2, 2, E, CheckId::NotANumber}, {2, 4, E, CheckId::NotANumber}};
    // Time fields take whole numbers, so 3.5 is refused although it would pass as a frequency.
    QTest::newRow("minutes not a whole number")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3.5\t0\t")})
        << ExpectedList{{2, 7, E, CheckId::NotAWholeNumber}};
    // A minus sign gets its own finding instead of being told as not a whole number.
    QTest::newRow("negative seconds") << program({line("Tone\t\t728.000\t\tHz\t0\t3\t-5\t")})
                                      << ExpectedList{{2, 8, E, CheckId::NegativeTime}};
    // 21474836.47 Hz is the largest command; a hundredth more has no encoding. In GHz the
    // square root is sent, so only above 461168.6 GHz is there no encoding.
    QTest::newRow("largest frequency")
        << program({line("Top\t\t21474836.470\t\tHz\t0\t1\t0\t")}) << ExpectedList{};
    // In hundredths of a hertz this is 2147483648, one more than a signed 32-bit integer can hold.
    QTest::newRow("a hundredth beyond") << program({line("Top\t\t21474836.480\t\tHz\t0\t1\t0\t")})
                                        << ExpectedList{{2, 3, E, CheckId::NoEncoding}};
    // 461169 GHz is 4.61169e14 Hz, with a square root of about 21474845.7, just over the limit of
    // 21474836.47. The error stands alone: the warning that the square root is sent does not come
    // with it.
    QTest::newRow("GHz beyond") << program({line("Top\t\t461169.000\t\tGHz\t0\t1\t0\t")})
                                << ExpectedList{{2, 3, E, CheckId::NoEncoding}};
    // Reported at the empty step field, where the value has to be typed, not at the bounds.
    QTest::newRow("range without a step")
        << program({line("Sweep\t100.000\t200.000\t\tHz\t0\t0\t30\t")})
        << ExpectedList{{2, 4, E, CheckId::RangeWithoutStep}};
    // A step that is written but zero has its own id, apart from the empty one.
    QTest::newRow("range with a zero step")
        << program({line("Sweep\t100.000\t200.000\t0.000\tHz\t0\t0\t30\t")})
        << ExpectedList{{2, 4, E, CheckId::RangeZeroStep}};

    // Warnings: the file plays, but otherwise than it reads.
    QTest::newRow("10.5 reads as 10.005") << program({line("Tone\t\t10.5\t\tHz\t0\t3\t0\t")})
                                          << ExpectedList{{2, 3, W, CheckId::ShortDecimals}};
    // The digits after the point count as thousandths however many there are: 5000 thousandths are
    // 5, so "10.5000" reads as 15.
    QTest::newRow("four decimals") << program({line("Tone\t\t10.5000\t\tHz\t0\t3\t0\t")})
                                   << ExpectedList{{2, 3, W, CheckId::ShortDecimals}};
    // Without a point the digits serve as both parts, so "10" reads as 10 + 10/1000 = 10.010.
    QTest::newRow("no decimal point") << program({line("Tone\t\t10\t\tHz\t0\t3\t0\t")})
                                      << ExpectedList{{2, 3, W, CheckId::NoDecimals}};
    // A comma is read like a point and the value is right; the warning concerns the spelling
    // alone.
    QTest::newRow("decimal comma") << program({line("Tone\t\t10,500\t\tHz\t0\t3\t0\t")})
                                   << ExpectedList{{2, 3, W, CheckId::DecimalComma}};
    // Two warnings would fit "10,5", but only the one about the changed value, 10.005, is given.
    QTest::newRow("decimal comma and short decimals tell the reading")
        << program({line("Tone\t\t10,5\t\tHz\t0\t3\t0\t")})
        << ExpectedList{{2, 3, W, CheckId::ShortDecimals}};
    // Told at the lower bound, and as a warning: the file still counts as one without errors.
    QTest::newRow("range upside down")
        << program({line("Sweep\t200.000\t100.000\t1.000\tHz\t0\t0\t30\t")})
        << ExpectedList{{2, 2, W, CheckId::RangeNotRising}};
    // With equal bounds the step has no meaning, so neither the range nor the step rules may
    // report anything.
    QTest::newRow("range of equal bounds is a single frequency")
        << program({line("Tone\t100.000\t100.000\t1.000\tHz\t0\t0\t30\t")}) << ExpectedList{};
    // Two lines that differ only in their seconds fix the limit: 9 is reported at the seconds
    // field, 10 is not.
    QTest::newRow("9 s do not sweep, 10 s do")
        << program({line("Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t9\t"),
                    line("Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t10\t")})
        << ExpectedList{{2, 8, W, CheckId::TooShortToSweep}};
    // The width here equals the step, 1.000, and that already warns; a range has to be wider than
    // its step.
    QTest::newRow("range no wider than a step")
        << program({line("Sweep\t100.000\t101.000\t1.000\tHz\t0\t1\t0\t")})
        << ExpectedList{{2, 4, W, CheckId::NarrowerThanStep}};
    QTest::newRow("below 1 Hz is sent as 10 Hz") << program({line("Low\t\t0.500\t\tHz\t0\t1\t0\t")})
                                                 << ExpectedList{{2, 3, W, CheckId::BelowOneHertz}};
    // The limit is strict: exactly 1.000 Hz gives no warning.
    QTest::newRow("1 Hz itself is sent")
        << program({line("Low\t\t1.000\t\tHz\t0\t1\t0\t")}) << ExpectedList{};
    // In a range the low value is the lower bound, so the finding is at field 2 and has another id
    // than a single frequency below 1 Hz.
    QTest::newRow("a sweep's floor at 1 Hz")
        << program({line("Sweep\t0.500\t20.000\t1.000\tHz\t0\t1\t0\t")})
        << ExpectedList{{2, 2, W, CheckId::SweepFloor}};
    // Told at the unit on each such line, not once for the program.
    QTest::newRow("MHz and GHz send the square root")
        << program({line("M\t\t1.000\t\tMHz\t0\t1\t0\t"), line("G\t\t1.000\t\tGHz\t0\t1\t0\t")})
        << ExpectedList{{2, 5, W, CheckId::SquareRootSent}, {3, 5, W, CheckId::SquareRootSent}};
    // Inside a program a blank line is a data line and is warned of, whereas after [STOP] it is
    // harmless.
    QTest::newRow("blank data line")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("")})
        << ExpectedList{{3, 0, W, CheckId::BlankLine}};
    // The frequency and the three time fields are told one by one. The empty lower bound and step
    // are not, since a single frequency has neither.
    QTest::newRow("empty fields take the line before's")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("Again\t\t\t\tHz\t\t\t\t")})
        << ExpectedList{{3, 3, W, CheckId::TakesPreviousValue},
                        {3, 6, W, CheckId::TakesPreviousValue},
                        {3, 7, W, CheckId::TakesPreviousValue},
                        {3, 8, W, CheckId::TakesPreviousValue}};
    // The three time fields are judged together, and the finding points at the first of them, the
    // hours.
    QTest::newRow("zero duration") << program({line("Tone\t\t728.000\t\tHz\t0\t0\t0\t")})
                                   << ExpectedList{{2, 6, W, CheckId::ZeroDuration}};
    // The bracket alone turns the line into a heading. Its TABs bring no further HeadingWithTab
    // warning, and the data line below it simply belongs to the new heading.
    QTest::newRow("a name with [ makes a heading")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"),
                    line("Tone [a]\t\t728.000\t\tHz\t0\t3\t0\t"),
                    line("Tone\t\t728.000\t\tHz\t0\t3\t0\t")})
        << ExpectedList{{3, 0, W, CheckId::DataLineAsHeading}};
    QTest::newRow("heading with a TAB")
        << QStringList{line("[Alpha]\tx"), line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("[STOP]")}
        << ExpectedList{{1, 0, W, CheckId::HeadingWithTab}};
    QTest::newRow("text after the eighth field")
        << program({line("Tone\t\t728.000\t\tHz\t0\t3\t0\tnote")})
        << ExpectedList{{2, 0, W, CheckId::TextAfterLastField}};
    // The same finding as in the row without a heading, but with a heading further down no error
    // joins it.
    QTest::newRow("data before the first heading")
        << QStringList{line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("[Alpha]"),
                       line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("[STOP]")}
        << ExpectedList{{1, 0, W, CheckId::DataBeforeHeading}};
    // Each program is parsed afresh: an empty frequency at a program's start has no value
    // from the program before.
    QTest::newRow("a program's first line takes nothing from the program before")
        << QStringList{line("[A]"), line("Tone\t\t728.000\t\tHz\t0\t3\t0\t"), line("[B]"),
                       line("Tone\t\t\t\tHz\t0\t3\t0\t"), line("[STOP]")}
        << ExpectedList{{4, 3, W, CheckId::TakesPreviousValue}, {4, 3, W, CheckId::BelowOneHertz}};
}

// Runs one row: completes the expected findings to full CheckFinding values, then compares the
// lists as wholes.
void ProgramCheckTest::findings() {
    QFETCH(QStringList, lines);
    QFETCH(ExpectedList, expected);
    const QList<CheckFinding> found = playback::checkProgramLines(lines);
    QList<CheckFinding> wanted;
    bool anyError = false;
    for (const Expected &e : expected) {
        // The column is checked on its own below; here it is taken as found.
        int column = 0;
        // If no finding matches, the column stays 0; the lists then differ anyway, because the
        // wanted finding is missing from those found.
        for (const CheckFinding &f : found)
            if (f.line == e.line && f.field == e.field && f.id == e.id) column = f.column;
        // The last member, the arguments, is left empty to match the findings cleared below.
        wanted.append({e.line, column, e.field, e.kind, e.id, {}});
        anyError = anyError || e.kind == E;
    }
    // The arguments are cleared in a copy, since describe() needs the originals for its texts.
    QList<CheckFinding> foundWithoutArgs = found;
    for (CheckFinding &f : foundWithoutArgs)
        f.args.clear();
    // List equality covers order and number too, so an extra or repeated finding fails the row.
    QVERIFY2(foundWithoutArgs == wanted, qPrintable(QStringLiteral("found:\n") + describe(found)));
    // A file with warnings alone must not count as having errors.
    QCOMPARE(playback::hasErrors(found), anyError);
}

// A TAB counts as one column, not as a jump to a tab stop: "Tone" takes 1 to 4 and the two TABs 5
// and 6.
void ProgramCheckTest::columnsPointAtTheField() {
    // Editors jump to FILE:LINE:COLUMN; the column is where the field starts, from 1.
    const QList<CheckFinding> found =
        playback::checkProgramLines(program({QStringLiteral("Tone\t\t10.5\t\thz\t0\t3\t0\t")}));
    // Checked first, since a failed comparison leaves the test before the lookups by index are
    // reached.
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).column, 7);  // "10.5" after "Tone", TAB, TAB
    QCOMPARE(found.at(1).column, 13); // "hz"
}

void ProgramCheckTest::textsNameTheFieldAndWhatIsSent() {
    const QList<CheckFinding> found = playback::checkProgramLines(
        program({QStringLiteral("M\t\t1.000\t\tMHz\t0\t1\t0\t"),
                 QStringLiteral("Tone\t\t10.5\t\tHz\t0\t1\t0\t"),
                 QStringLiteral("Low\t\t0.500\t\tHz\t0\t1\t0\t"),
                 QStringLiteral("Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t9\t")}));
    QCOMPARE(found.size(), 4);
    // 1 MHz is 1000000 Hz, and its square root is 1000.
    QCOMPARE(playback::checkText(found.at(0), 1),
             QStringLiteral("unit: with MHz and GHz the device receives the square root: 1.000 "
                            "MHz is sent as 1000.00 Hz"));
    // The text gives both the value as read, 10 + 5/1000, and the spelling that yields the likely
    // intended one.
    QCOMPARE(playback::checkText(found.at(1), 1),
             QStringLiteral("frequency: \"10.5\" reads as 10.005: the digits after the point are "
                            "thousandths; for 10.500 write \"10.500\""));
    QCOMPARE(playback::checkText(found.at(2), 1),
             QStringLiteral("frequency: 0.500 Hz is below 1 Hz: the device receives 10.00 Hz"));
    QVERIFY(playback::checkText(found.at(3), 1).contains(QStringLiteral("200.00 Hz")));
    // Every finding in every language: its own text, every placeholder filled.
    const QList<CheckFinding> many = playback::checkProgramLines(QStringList{
        QStringLiteral("x"), QStringLiteral("[A"), QStringLiteral("Tone\t%2\t1\t\tHz\t0\t1\t0\t")});
    // Needs enough findings for the loop to mean something, and at least one for first() below.
    QVERIFY(many.size() >= 4);
    // Languages are numbered 0 to 4; language 1 is the one whose exact wording is checked above.
    for (int language = 0; language < 5; ++language) {
        QSet<QString> texts;
        for (const CheckFinding &f : many) {
            const QString text = playback::checkText(f, language);
            // Only the percent signs the file itself held are left.
            QVERIFY2(!text.isEmpty() && text.count(QLatin1Char('%')) ==
                                            f.args.join(QString()).count(QLatin1Char('%')),
                     qPrintable(text));
            texts.insert(text);
        }
        // A set drops duplicates, so equal sizes mean that no two findings share a text in this
        // language.
        QCOMPARE(texts.size(), many.size());
        // A language that merely repeated the texts of language 1 would fail here.
        if (language != 1)
            QVERIFY(playback::checkText(many.first(), language) !=
                    playback::checkText(many.first(), 1));
    }
    // A field's own "%2" stays as written.
    bool kept = false;
    // Filling placeholders with one QString::arg() call after another would take the "%2" from the
    // field for a placeholder and replace it.
    for (const CheckFinding &f : many)
        kept = kept ||
               playback::checkText(f, 1) == QStringLiteral("lower bound: \"%2\" is not a number");
    QVERIFY(kept);
}

// Two things hide a program: "QQ" at the start of its heading, or a file named Zrtrin. Both are
// tried on the same MHz line.
void ProgramCheckTest::hiddenProgramsNameNoValue() {
    // A program whose frequencies are hidden everywhere keeps them hidden in its findings.
    for (const auto &[heading, file] :
         {std::pair{QStringLiteral("[QQSecret]"), QString()},
          std::pair{QStringLiteral("[Secret]"), QStringLiteral("Zrtrin")}}) {
        const QList<CheckFinding> found = playback::checkProgramLines(
            {heading, QStringLiteral("M\t\t1.000\t\tMHz\t0\t1\t0\t"), QStringLiteral("[STOP]")},
            file);
        // Hiding does not silence the check: the square-root warning is still given.
        QCOMPARE(found.size(), 1);
        const QString text = playback::checkText(found.first(), 1);
        // Neither the value typed, 1.000, nor the one sent, 1000.00, may show, as either gives the
        // frequency away.
        QVERIFY2(!text.contains(QStringLiteral("1.000")) && !text.contains(QStringLiteral("1000")),
                 qPrintable(text));
    }
}

// The test needs no window system, so it runs with a plain QCoreApplication. The .moc below is
// included because the Q_OBJECT class stands in this source file.
QTEST_GUILESS_MAIN(ProgramCheckTest)
#include "test_program_check.moc"
