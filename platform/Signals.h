#pragma once
#include <functional>

class QObject;

namespace platform {

// Runs `onSignal` in the event loop (never inside the signal handler) when the process
// receives SIGTERM or SIGINT, so that the program can leave in order. On Windows it
// does nothing: there the window's close event covers the session's end.
void onTerminationSignal(QObject *context, std::function<void()> onSignal);
// The same, told which of the two signals came (SIGTERM or SIGINT; 0 on Windows).
void onTerminationSignal(QObject *context, std::function<void(int signal)> onSignal);

} // namespace platform
