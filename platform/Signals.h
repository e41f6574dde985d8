#pragma once
#include <functional>

class QObject;

namespace platform {

// Runs `onSignal` in the event loop (never inside the signal handler) when the process
// receives SIGTERM or SIGINT, so that the program can leave in order. On Windows the same
// for a console program's control events: Ctrl+C as SIGINT; Ctrl+Break, a closed console,
// a logoff and a shutdown as SIGTERM. (A window program hears the session's end from Qt:
// aboutToQuit.)
void onTerminationSignal(QObject *context, std::function<void()> onSignal);
// The same, told which of the two signals came (SIGTERM or SIGINT).
void onTerminationSignal(QObject *context, std::function<void(int signal)> onSignal);

} // namespace platform
