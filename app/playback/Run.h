#pragma once
// The arithmetic of playing one program line: which frequency goes out, whether the line is a
// sweep, the sweep's step and its triangle, and the client data of a client heading.
#include "playback/ProgramFile.h"
#include "playback/Timing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace playback {

// What the device is sent for one line (values in hundredths of a hertz).
struct LinePlan {
    qint64 FrqCOMHM = 0; // the frequency sent first: the upper bound of a sweep
    qint64 FrqCOMDM = 0; // the lower bound of a sweep
    qint64 SunCOM = 0;   // the sweep's signed step
    qint32 InfoMEZ = 1;  // 1 single frequency, 2 sweep
};

// The line's duration in milliseconds.
qint64 durationMs(const playback::ParsedLine &line);

// Decides how a parsed line is played. `previous` carries the lower bound and step of the line
// before, which a single frequency leaves as they were. `generated`, when not 0, is generator
// mode's random frequency, which replaces the line's and makes it a single frequency.
LinePlan planLine(const playback::ParsedLine &line, const LinePlan &previous, qint64 generated);

// One sweep step every three ticks: moves `current` by the step within the bounds (never below
// 1.00 Hz) and turns the direction at the highest and the lowest value the sweep sends, so a
// lower bound below 1.00 Hz turns at 1.00 Hz. Returns the value to send.
qint64 sweepStep(qint64 &current, qint64 &step, qint64 high, qint64 low);

// What a tick of a line does besides counting down. A single frequency is sent again every 23
// ticks (ticks 22, 45, …, counted from 0 after the line's first send); a sweep moves one step
// every three ticks (ticks 2, 5, …).
enum class TickAction { Wait, Refresh, SweepStep };
TickAction tickAction(const LinePlan &plan, qint64 tick);

// A run as the device hears it, for a dry run or a player without the window: every command
// with the tick (second of the run) it goes out at, the line it belongs to (0: the run's start
// and end), and what it means.
struct PlannedCommand {
    qint64 tick = 0;
    int line = 0;
    QByteArray command;
    QString meaning;
    friend bool operator==(const PlannedCommand &, const PlannedCommand &) = default;
};
struct RunSettings {
    bool newFirmware = false;
    // The light code of the run (LightByRun's choice; the old firmware's blending or constant
    // code) and the stand-by code it ends with (LightByPause's choice; new firmware only).
    QString runLight;
    QString standby;
    // Night mode: the new firmware's light codes are not sent.
    bool lightingOn = true;
    // Generator mode: the frequency each line plays instead of its own (0: the line's own).
    std::function<qint64(int line)> generated;
};
struct RunPlan {
    QList<PlannedCommand> commands;
    qint64 ticks = 0; // the run's length in seconds
    // How many commands lead the run with its light mode, before the first line's; the run's
    // end follows the last line's.
    qsizetype startCommands = 0;
};

// The run of `program` (its heading, then its data lines) with `settings`: the run's light
// mode (the new firmware hears it twice, once before and once after the protocol entry is
// opened), each line's frequency, refreshes and sweep steps, and the end of the run.
RunPlan planRun(const QStringList &program, const RunSettings &settings);

// The client data that follow the first "=" of a list entry: surname; first name; suffix;
// day.month.year; address 1; address 2; note 1; note 2; telephone; e-mail.
playback::ProtocolClient clientFromEntry(const QString &entry);

// The time display during a run: " total / remaining".
QString countdownText(qint32 total, qint32 remaining);

} // namespace playback
