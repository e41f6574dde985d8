// What the device sees while a line plays, counted in ticks of the run's own schedule.
#include "Playing.h"
#include "playback/Timing.h"

#include <QSignalSpy>

#include <cmath>

namespace {

// Ticks between consecutive commands `from` ... `from + count - 1`. Each command is placed on
// the run's schedule by its time since the first of them, less one close pause for every
// transaction before it, in whole ticks. The waits keep that schedule, so a command that a
// busy machine delivers late moves only its own place, and by less than half a tick; the gap
// between two commands would change twice, and shorten the next one as well.
QList<int> ticksBetween(const QList<PtyDevice::Received> &received, int from, int count) {
    const double tick = host::scaled(1000), close = host::scaled(300);
    QList<int> ticks;
    long previous = 0;
    for (int k = from + 1; k < from + count; ++k) {
        const double since = received[k].atMs - received[from].atMs - (k - from) * close;
        const long place = std::lround(since / tick);
        ticks.append(int(place - previous));
        previous = place;
    }
    return ticks;
}

} // namespace

class PlaybackTimingTest : public QObject {
    Q_OBJECT
private slots:
    void singleFrequencyIsRefreshedEvery23Ticks();
    void rangeSweepsDownAndTurns();
    void pauseKeepsTheFrequencyAndTheStepRhythm();
};

void PlaybackTimingTest::singleFrequencyIsRefreshedEvery23Ticks() {
    Rig rig;
    QVERIFY(rig.linked);
    auto form = startedWindow();
    openProgram(rig, *form, "[Jedna]\r\nA\t\t10.000\t\tHz\t0\t1\t0\t\r\n[STOP]\r\n");
    QStringList shown;
    QObject::connect(form->CasWrite, &QLineEdit::textChanged, form.get(), [&shown](const QString &t) { shown.append(t); });
    const int before = rig.sent().size();
    form->PlayClick();

    QCOMPARE(rig.sentSince(before), (QByteArrayList{"44", "1000", "1000", "1000", "12", "12"}));
    QCOMPARE(ticksBetween(rig.device.received(), before + 1, 3), (QList<int>{23, 23}));
    // The display counts down one per tick from the program total.
    const int first = static_cast<int>(shown.indexOf(QStringLiteral(" 0:1:0 / 0:0:59")));
    QVERIFY(first >= 0);
    for (int k = 0; k < 60; ++k)
        QCOMPARE(shown.value(first + k), QStringLiteral(" 0:1:0 / ") + timing::CasPrevod(59 - k));
    QCOMPARE(shown.value(first + 60), QStringLiteral("          STOP"));
}

void PlaybackTimingTest::rangeSweepsDownAndTurns() {
    Rig rig;
    QVERIFY(rig.linked);
    auto form = startedWindow();
    openProgram(rig, *form, "[Rozsah]\r\nS\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t\r\n[STOP]\r\n");
    const int before = rig.sent().size();
    form->PlayClick();
    QCOMPARE(rig.sentSince(before),
             (QByteArrayList{"44", "20000", "18000", "16000", "14000", "12000", "10000", "12000", "12", "12"}));
    QCOMPARE(ticksBetween(rig.device.received(), before + 1, 7), (QList<int>{3, 3, 3, 3, 3, 3}));
}

void PlaybackTimingTest::pauseKeepsTheFrequencyAndTheStepRhythm() {
    Rig rig;
    QVERIFY(rig.linked);
    auto form = startedWindow();
    openProgram(rig, *form, "[Rozsah]\r\nS\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t\r\n[STOP]\r\n");
    const int before = rig.sent().size();
    const double tick = host::scaled(1000);
    // Pause in tick 4, one tick after the first step; resume eight ticks' time later. The
    // clicks come from short callbacks: the run itself must keep waiting underneath them.
    const double pausedFor = tick * 8;
    int duringPause = -1;
    QObject::connect(&rig.device, &PtyDevice::commandReceived, form.get(), [&](const QByteArray &command) {
        if (command != "18000") return;
        QTimer::singleShot(static_cast<int>(tick * 1.5), form.get(), [&] {
            QTest::mouseClick(form->Pause, Qt::LeftButton);
            duringPause = static_cast<int>(rig.sent().size());
            QTimer::singleShot(static_cast<int>(pausedFor), form.get(), [&] {
                QCOMPARE(rig.sent().size(), duringPause); // nothing is sent while paused
                QCOMPARE(form->Pause->text(), QStringLiteral(">"));
                QTest::mouseClick(form->Pause, Qt::LeftButton);
            });
        });
    });
    form->PlayClick();
    QCOMPARE(rig.sentSince(before),
             (QByteArrayList{"44", "20000", "18000", "16000", "14000", "12000", "10000", "12000", "12", "12"}));
    QVERIFY(duringPause >= 0);
    const auto received = rig.device.received();
    // The step after the pause comes three ticks after the one before it, plus the pause.
    const double gap = received[before + 3].atMs - received[before + 2].atMs - pausedFor;
    QVERIFY2(ticksIn(gap) >= 2 && ticksIn(gap) <= 3, qPrintable(QString::number(gap)));
    QCOMPARE(ticksBetween(received, before + 3, 5), (QList<int>{3, 3, 3, 3}));
}

QTEST_MAIN(PlaybackTimingTest)
#include "test_playback_timing.moc"
