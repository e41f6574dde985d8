#pragma once
// The arithmetic of playing one program line: which frequency goes out, whether the line is a
// sweep, the sweep's step and its triangle, and the client data of a client heading.
#include "playback/ProgramFile.h"
#include "playback/Timing.h"

#include <QString>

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

// The client data that follow the first "=" of a list entry: surname; first name; suffix;
// day.month.year; address 1; address 2; note 1; note 2; telephone; e-mail.
playback::ProtocolClient clientFromEntry(const QString &entry);

// The time display during a run: " total / remaining".
QString countdownText(qint32 total, qint32 remaining);

} // namespace playback
