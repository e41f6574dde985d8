#pragma once
#include <functional>

class QTimer;

// Pacing waits: block in the event loop (never spin) until a condition holds, so that
// clicks and timer ticks are served meanwhile. Every interval of both programs passes
// through one time scale, $ZRT_TIME_SCALE (default 1).
namespace platform {

// The factor from $ZRT_TIME_SCALE; read once. Values that are not positive numbers
// count as 1.
double timeScale();

// A nominal interval in milliseconds after the time scale (at least 1 ms).
int scaled(int milliseconds);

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

// Serves what is pending now and returns.
void processPendingEvents();

} // namespace platform
