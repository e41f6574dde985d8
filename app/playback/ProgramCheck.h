#pragma once
// What is wrong with a program file, and where it will play otherwise than it reads: every
// finding with its line and field, judged by the same line parser and line plan the run uses.
// A text editor makes these slips silent (10.5 plays 10.005 Hz, "hz" is no unit, a missing TAB
// shifts every field); the checker names them before a client sits through them.
#include <QList>
#include <QString>
#include <QStringList>

namespace playback {

enum class CheckKind { Error, Warning };

enum class CheckId {
    // Errors: the file cannot play as written.
    NoHeading,        // the file has no program heading at all
    HeadingUnclosed,  // a heading without "]"
    NoStop,           // no "[STOP]" after the last program
    DataAfterStop,    // a heading or data line after "[STOP]"
    FieldsMissing,    // %1 how many fields the line has
    UnknownUnit,      // %1 the unit as written
    NotANumber,       // %1 the field as written
    NotAWholeNumber,  // %1 the field as written (hours, minutes, seconds)
    NegativeTime,     // %1 the field as written
    NoEncoding,       // %1 the value as written, %2 its unit: beyond what a command carries
    RangeWithoutStep, // a range whose step is empty
    RangeZeroStep,    // a range whose step is 0
    // Warnings: the file plays, but otherwise than it reads.
    DataBeforeHeading,  // a data line that belongs to no program
    HeadingWithTab,     // a heading that holds a TAB
    DataLineAsHeading,  // a line with the fields of a data line holds "[": it is a heading
    ShortDecimals,      // %1 as written, %2 as read ("10.5" reads 10.005)
    NoDecimals,         // %1 as written, %2 as read ("10" reads 10.010)
    DecimalComma,       // %1 as written, %2 as read
    RangeNotRising,     // %1 lower, %2 upper, %3 what plays
    TooShortToSweep,    // %1 what plays (the range's upper bound)
    NarrowerThanStep,   // %1 what plays
    BelowOneHertz,      // %1 as written with unit: sent as 10 Hz
    SweepFloor,         // %1 the lower bound with unit: the sweep turns at 1 Hz
    SquareRootSent,     // %1 as written with unit, %2 what the device receives in Hz
    BlankLine,          // a blank data line plays the line before it again
    TakesPreviousValue, // %1 what the line before left in force
    ZeroDuration,       // a line of no length
    TextAfterLastField, // %1 the text that is ignored
};

struct CheckFinding {
    int line = 0;   // from 1
    int column = 0; // from 1: where the field starts
    int field = 0;  // 1 to 8; 0 for the line as a whole
    CheckKind kind = CheckKind::Error;
    CheckId id = CheckId::NoHeading;
    QStringList args;
    friend bool operator==(const CheckFinding &, const CheckFinding &) = default;
};

// Every finding of a program file's lines (as read, without line ends), in line order.
// `soborJm` is the file's base name: in a program whose frequencies are hidden (a Zrtrin
// heading or file), the findings name no value.
QList<CheckFinding> checkProgramLines(const QStringList &lines, const QString &soborJm = {});

// Whether any finding is an error.
bool hasErrors(const QList<CheckFinding> &findings);

// The finding as its reader is told it in `language` (a catalogue index; English outside 0 to
// 4): the field by its name, what is wrong, and what the device will receive.
QString checkText(const CheckFinding &finding, int language);
// "error" or "warning" in `language`.
QString checkKindText(CheckKind kind, int language);

} // namespace playback
