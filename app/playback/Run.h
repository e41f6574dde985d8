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
    // The run keeps an entry in the client's protocol, whose closing waits a second.
    bool protocolEntry = false;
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

// When a run's commands really go out and when it is over, in nominal milliseconds since Play
// (before the time scale). A run lasts longer than its ticks: its light mode goes out first,
// each line waits a second after its first send, each transaction ends with the port's settle
// pause, and the end codes keep their waits. Both the window and the player pace a run so;
// a pause of the run, or a light switched during it, adds what it lasts.
class RunTimes {
public:
    // When each command of the plan is written, in the plan's order.
    QList<qint64> sentAtMs;
    qint64 linesBeginMs = 0; // the run's light mode over: the first line's first send
    qint64 linesOverMs = 0;  // the last tick of the last line over: the end begins
    qint64 totalMs = 0;      // the device's last wait over, and the protocol entry closed

    // When tick `tick` of the run begins (the countdown shows its new time then); before the
    // first tick, when it would begin; past the last, when the lines are over.
    qint64 tickAtMs(qint64 tick) const;
    // What is left of the run once tick `tick` begins.
    qint64 leftAtMs(qint64 tick) const { return totalMs - tickAtMs(tick); }

private:
    friend RunTimes runTimes(const RunPlan &plan, const RunSettings &settings);
    // Where the ticks' plain seconds are broken: from tick `tick`, which begins at `ms`, each
    // tick lasts a second until the next anchor.
    struct Anchor {
        qint64 tick;
        qint64 ms;
    };
    QList<Anchor> m_anchors;
};
// The times of `plan`, a run of planRun() with `settings`.
RunTimes runTimes(const RunPlan &plan, const RunSettings &settings);
// Runs played one after the other (play-all, a player's programs and passes): their lengths
// and the pause before each but the first.
qint64 playLengthMs(const QList<qint64> &runsMs);
// Nominal milliseconds as whole seconds, to the nearest.
qint64 wholeSeconds(qint64 ms);

// The client data that follow the first "=" of a list entry: surname; first name; suffix;
// day.month.year; address 1; address 2; note 1; note 2; telephone; e-mail.
playback::ProtocolClient clientFromEntry(const QString &entry);

// The time display during a run: " total / remaining".
QString countdownText(qint32 total, qint32 remaining);

} // namespace playback
