// Pacing waits keep a schedule: work between waits that follow each other does not add up,
// a real gap starts a new schedule (both on a clock the test gives), a wait waits at least its
// interval, and once the program is leaving no wait waits.
#include "platform/Errors.h"
#include "platform/Waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

class WaitsTest : public QObject {
    Q_OBJECT
private slots:
    void scheduleOnAGivenClock_data();
    void scheduleOnAGivenClock();
    void aLongGapStartsANewSchedule();
    void leavingEndsEveryWait();
};

void WaitsTest::scheduleOnAGivenClock_data() {
    // Waits of 20 ms, each asked for at the moment given (ms on the clock); what is left of
    // each when it starts.
    QTest::addColumn<QList<double>>("askedAt");
    QTest::addColumn<QList<double>>("left");
    QTest::newRow("work between waits does not add up")
        << QList<double>{0, 23, 43, 63} << QList<double>{20, 17, 17, 17};
    QTest::newRow("a wait that ended late is made up")
        << QList<double>{0, 28, 45} << QList<double>{20, 12, 15};
    QTest::newRow("a gap of 10 ms or more starts a new schedule")
        << QList<double>{0, 30, 70} << QList<double>{20, 20, 20};
}

void WaitsTest::scheduleOnAGivenClock() {
    QFETCH(QList<double>, askedAt);
    QFETCH(QList<double>, left);
    platform::PacingSchedule schedule;
    QList<double> actual;
    for (const double at : askedAt)
        actual.append(schedule.next(qint64(at * 1e6), 20) / 1e6);
    QCOMPARE(actual, left);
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
