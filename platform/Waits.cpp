#include "Waits.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdlib>

namespace host {

namespace {
bool leavingFlag = false;

double readScale() {
    const char *text = std::getenv("ZRT_TIME_SCALE");
    if (!text || !*text) return 1.0;
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0) || !std::isfinite(value)) return 1.0;
    return value;
}
} // namespace

double timeScale() {
    static const double scale = readScale();
    return scale;
}

int scaled(int milliseconds) {
    const double value = std::round(milliseconds * timeScale());
    return value < 1.0 ? 1 : static_cast<int>(value);
}

void setUpTimer(QTimer &timer, int nominalMilliseconds, bool running) {
    // The default coarse timer may fire up to 5 % early; pacing must not.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.setInterval(scaled(nominalMilliseconds));
    if (running) timer.start();
}

void setLeaving(bool leaving) { leavingFlag = leaving; }
bool isLeaving() { return leavingFlag; }

void waitUntil(const std::function<bool()> &done) {
    // processEvents(WaitForMoreEvents) sleeps until something arrives; a QEventLoop
    // would return at once after quit(), this loop keeps its own exit test instead.
    for (;;) {
        if (leavingFlag) throw Leaving();
        if (done()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void waitTimer(QTimer &timer) {
    if (leavingFlag) throw Leaving();
    timer.start();
    waitUntil([&timer] { return !timer.isActive(); });
}

void processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (leavingFlag) throw Leaving();
}

void pause(int nominalMilliseconds) { QThread::msleep(static_cast<unsigned long>(scaled(nominalMilliseconds))); }

} // namespace host
