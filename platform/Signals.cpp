/*
 * Carries SIGTERM and SIGINT out of the signal handler: the handler writes the signal number as
 * one byte to a socket pair, and a notifier on the other end reads it in the event loop and runs
 * the callback.
 */
#include "platform/Signals.h"

#include <QObject>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/socket.h>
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
    // An existing pair is reused; if none can be made, the signals keep their earlier handling.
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
void onTerminationSignal(QObject *, std::function<void()>) {}
void onTerminationSignal(QObject *, std::function<void(int)>) {}
#endif

} // namespace platform
