// Pacing waits keep a schedule: work between waits that follow each other does not add up,
// a real gap starts a new schedule, and once the program is leaving no wait waits.
#include "platform/Errors.h"
#include "platform/Waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

class WaitsTest : public QObject {
    Q_OBJECT
private slots:
    void workBetweenWaitsDoesNotAddUp();
    void aLongGapStartsANewSchedule();
    void leavingEndsEveryWait();
};

void WaitsTest::workBetweenWaitsDoesNotAddUp() {
    QTimer timer;
    platform::setUpTimer(timer, 400); // 20 ms at the tests' time scale
    const int interval = platform::scaled(400);
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < 20; ++k) {
        platform::waitTimer(timer);
        QThread::msleep(3); // a write, a picture, a display update
    }
    // Without the schedule the 3 ms of work after each wait would add 60 ms.
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed >= 20 * interval && elapsed < 20 * interval + 30,
             qPrintable(QString::number(elapsed)));
}

void WaitsTest::aLongGapStartsANewSchedule() {
    QTimer timer;
    platform::setUpTimer(timer, 400);
    const int interval = platform::scaled(400);
    platform::waitTimer(timer);
    QThread::msleep(50); // the run was paused, or the window idle
    QElapsedTimer clock;
    clock.start();
    platform::waitTimer(timer);
    QVERIFY2(clock.elapsed() >= interval - 1, qPrintable(QString::number(clock.elapsed())));
}

void WaitsTest::leavingEndsEveryWait() {
    QTimer timer;
    platform::setUpTimer(timer, 20000);
    QTimer::singleShot(10, this, [] { platform::setLeaving(true); });
    QVERIFY_THROWS_EXCEPTION(platform::Leaving, platform::waitTimer(timer));
    // Ended by leaving, not by the timer.
    QVERIFY(timer.isActive());
    QVERIFY_THROWS_EXCEPTION(platform::Leaving, platform::waitUntil([] { return false; }));
    platform::setLeaving(false);
}

QTEST_GUILESS_MAIN(WaitsTest)
#include "test_waits.moc"
