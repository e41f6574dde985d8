#pragma once
#include <QtGlobal>

#include <functional>

class QTimer;

// Pacing waits: block in the event loop (never spin) until a condition holds, so that
// clicks and timer ticks are served meanwhile. Every interval of both programs passes
// through one time scale, $ZRT_TIME_SCALE (default 1).
namespace platform {

// The factor from $ZRT_TIME_SCALE (platform/TimeScale.h); read once. A value the programs
// refuse at their start counts as 1 here.
double timeScale();

// A nominal interval in milliseconds after the time scale (at least 1 ms).
int scaled(int milliseconds);

// The schedule the pacing waits keep, on a clock given to it. Waits and close pauses that
// follow each other closely form one schedule: each ends a nominal interval after the
// previous one's nominal end, so the few milliseconds of work between them (a write, a
// picture, a display update) do not add up over a run. A longer gap (a pause of the run, an
// idle window) starts a new schedule.
class PacingSchedule {
public:
    // The gap after the end of a wait that still continues its schedule.
    static constexpr qint64 chainGapNs = 10'000'000;
    // Starts the next interval of `intervalMs` at `nowNs`; returns how long it still has to
    // run, in ns (0 when the schedule is already past its end).
    qint64 next(qint64 nowNs, int intervalMs);

private:
    qint64 m_chainEndNs = -1;
};

// Makes `timer` a one-shot precise timer with the scaled interval. `running` starts it.
void setUpTimer(QTimer &timer, int nominalMilliseconds, bool running = false);

// Once set, every wait throws platform::Leaving at once: the program is leaving and the
// handlers that were waiting must unwind without sending anything more.
void setLeaving(bool leaving);
bool isLeaving();

// Processes events until `done()` holds. Throws platform::Leaving when the program is
// leaving (checked before and after every batch of events).
void waitUntil(const std::function<bool()> &done);

// Starts the one-shot `timer` and waits until it is no longer active.
void waitTimer(QTimer &timer);

// Called with the nominal interval (after the time scale) of every waitTimer() as it starts:
// which waits the program asked for and how long, whenever the clock lets them end. An empty
// function ends the observing.
void observeWaits(std::function<void(int intervalMs)> observer);

// Serves what is pending now and returns.
void processPendingEvents();

// The clock by which the last words on the way out keep their silences
// (SerialPort::sendOnLeaving), which run when no event loop does: the steady clock and a
// blocking sleep, in milliseconds. A test puts its own in to judge the silences the program
// keeps without timing them; empty functions bring the steady clock back.
struct SilenceClock {
    std::function<qint64()> nowMs;
    std::function<void(qint64 ms)> sleepMs;
};
void setSilenceClock(SilenceClock clock);
qint64 silenceClockNowMs();
void silenceClockSleepMs(qint64 ms);

} // namespace platform
