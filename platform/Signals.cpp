#include "platform/Signals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

#ifdef Q_OS_WIN
#include <QPointer>

#include <mutex>

#include <windows.h>
#else
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifndef Q_OS_WIN
namespace {
int signalPipe[2] = {-1, -1};

void writeToPipe(int signal) {
    const char byte = static_cast<char>(signal);
    // write is among the few calls allowed inside a signal handler.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

void onTerminationSignal(QObject *context, std::function<void()> onSignal) {
    onTerminationSignal(context, [onSignal](int) { onSignal(); });
}

void onTerminationSignal(QObject *context, std::function<void(int signal)> onSignal) {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        onSignal(byte);
    });
    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#else
namespace {
// The console's control events reach the program on a thread of their own: the latest
// handler is called in its context's event loop, told SIGINT for Ctrl+C and SIGTERM for the
// rest, as on Linux.
std::mutex handlerMutex;
QPointer<QObject> handlerContext;
std::function<void(int)> handler;

BOOL WINAPI consoleControl(DWORD event) {
    const int signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    {
        const std::lock_guard lock(handlerMutex);
        if (!handlerContext) return FALSE;
        QMetaObject::invokeMethod(
            handlerContext.data(), [call = handler, signal] { call(signal); },
            Qt::QueuedConnection);
    }
    // Windows ends the process as soon as this returns from a closed console, a logoff or a
    // shutdown: the wait keeps it alive until the program has left in order (or Windows'
    // own time is up).
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}
} // namespace

void onTerminationSignal(QObject *context, std::function<void()> onSignal) {
    onTerminationSignal(context, [onSignal](int) { onSignal(); });
}

void onTerminationSignal(QObject *context, std::function<void(int signal)> onSignal) {
    {
        const std::lock_guard lock(handlerMutex);
        handlerContext = context;
        handler = std::move(onSignal);
    }
    SetConsoleCtrlHandler(consoleControl, TRUE);
}
#endif

QString askToEnd(qint64 pid, const QString &program) {
#ifdef Q_OS_WIN
    Q_UNUSED(program)
    return QStringLiteral("end it with Ctrl+C in its console (process %1)").arg(pid);
#else
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile comm(proc + QStringLiteral("/comm"));
    const bool runsIt =
        comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == program.toLocal8Bit();
    struct stat status = {};
    const bool ours =
        ::stat(QFile::encodeName(proc).constData(), &status) == 0 && status.st_uid == ::geteuid();
    if (pid <= 0 || !runsIt || !ours)
        return QStringLiteral("process %1 is no %2 of yours").arg(pid).arg(program);
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return QStringLiteral("cannot signal process %1: %2")
            .arg(pid)
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
#endif
}

} // namespace platform
