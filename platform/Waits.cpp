#include "platform/Waits.h"
#include "platform/Errors.h"
#include "platform/TimeScale.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {
bool leavingFlag = false;

constexpr const char *nominalProperty = "pacingIntervalMs";

std::function<void(int)> &waitObserver() {
    static std::function<void(int)> observer;
    return observer;
}

qint64 nowNs() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.nsecsElapsed();
}

// The one schedule of the program's waits, on the steady clock.
qint64 nextInterval(int scaledMs) {
    static PacingSchedule schedule;
    return schedule.next(nowNs(), scaledMs);
}

} // namespace

qint64 PacingSchedule::next(qint64 nowNs, int intervalMs) {
    const bool continues = m_chainEndNs >= 0 && nowNs - m_chainEndNs < chainGapNs;
    const qint64 start = continues ? m_chainEndNs : nowNs;
    m_chainEndNs = start + qint64(intervalMs) * 1'000'000;
    return std::max<qint64>(0, m_chainEndNs - nowNs);
}

double timeScale() {
    // The programs refuse a scale they cannot use when they start (readCommandLine); code that
    // runs without that check (a test's own process) plays in real time then.
    static const double scale = timeScaleSetting().value_or(1.0);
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
    timer.setProperty(nominalProperty, timer.interval());
    if (running) timer.start();
}

void setLeaving(bool leaving) {
    leavingFlag = leaving;
}
bool isLeaving() {
    return leavingFlag;
}

void waitUntil(const std::function<bool()> &done) {
    // processEvents(WaitForMoreEvents) sleeps until something arrives; a QEventLoop
    // would return at once after quit(), this loop keeps its own exit test instead.
    // Events already posted are delivered first and the test asked again: Windows'
    // dispatcher delivers them at the start of its wait and then sleeps on without
    // returning, so a precise timer's timeout (posted from the multimedia timer's
    // thread) that lands there would otherwise leave the wait asleep for good.
    for (;;) {
        if (leavingFlag) throw Leaving();
        if (done()) return;
        QCoreApplication::sendPostedEvents();
        if (leavingFlag) throw Leaving();
        if (done()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void observeWaits(std::function<void(int intervalMs)> observer) {
    waitObserver() = std::move(observer);
}

void waitTimer(QTimer &timer) {
    if (leavingFlag) throw Leaving();
    // Each start is on schedule: the interval is what remains of the nominal one.
    const QVariant nominal = timer.property(nominalProperty);
    const int intervalMs = nominal.isValid() ? nominal.toInt() : timer.interval();
    if (waitObserver()) waitObserver()(intervalMs);
    const qint64 remaining = nextInterval(intervalMs);
    timer.start(static_cast<int>((remaining + 500'000) / 1'000'000));
    waitUntil([&timer] { return !timer.isActive(); });
}

namespace {
SilenceClock &silenceClock() {
    static SilenceClock clock;
    return clock;
}
} // namespace

void setSilenceClock(SilenceClock clock) {
    silenceClock() = std::move(clock);
}

qint64 silenceClockNowMs() {
    if (silenceClock().nowMs) return silenceClock().nowMs();
    return nowNs() / 1'000'000;
}

void silenceClockSleepMs(qint64 ms) {
    if (ms <= 0) return;
    if (silenceClock().sleepMs)
        silenceClock().sleepMs(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

void processPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (leavingFlag) throw Leaving();
}

} // namespace platform
