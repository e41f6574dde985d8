#pragma once
#include <QString>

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

// Asks the process `pid` to end in order, as SIGTERM does: only a process of this user that
// runs `program` (a pid read from a description may be stale or written by anyone). Empty
// when it was asked; otherwise why not, for a person. Windows delivers no such request to
// another console: there it says where to end it instead.
QString askToEnd(qint64 pid, const QString &program);

} // namespace platform
