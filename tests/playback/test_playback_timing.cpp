// What the device sees while a line plays, counted in ticks of the run's own schedule.
#include "playback/Timing.h"
#include "tests/support/Playing.h"

#include <QSignalSpy>

#include <utility>

namespace {

// The run's own ticks, counted as the run counts them: the countdown shows a new time once a
// tick, and a command sent in a tick reaches the device (and this log, in the window's thread)
// during that tick's wait, long before the next tick begins. So the count does not depend on
// when a busy machine happens to deliver a command, as a count taken from the gaps between
// commands would.
struct TickLog {
    TickLog(TForm19 &form, sim::PtyDevice &device) {
        QObject::connect(form.CasWrite, &QLineEdit::textChanged, &form, [this] { ++ticks; });
        QObject::connect(&device, &sim::PtyDevice::commandReceived, &form,
                         [this](const QByteArray &command) {
                             commands.append({command, ticks});
                         });
    }
    // Ticks between consecutive commands `from` ... `from + count - 1` of this log.
    QList<int> ticksBetween(int from, int count) const {
        QList<int> between;
        for (int k = from + 1; k < from + count; ++k)
            between.append(commands[k].second - commands[k - 1].second);
        return between;
    }
    QByteArrayList sent() const {
        QByteArrayList bytes;
        for (const auto &command : commands)
            bytes.append(command.first);
        return bytes;
    }
    int ticks = 0;
    QList<std::pair<QByteArray, int>> commands;
};

} // namespace

class PlaybackTimingTest : public QObject {
    Q_OBJECT
private slots:
    void singleFrequencyIsRefreshedEvery23Ticks();
    void rangeSweepsDownAndTurns();
    void pauseKeepsTheFrequencyAndTheStepRhythm();
};

void PlaybackTimingTest::singleFrequencyIsRefreshedEvery23Ticks() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[Jedna]\r\nA\t\t10.000\t\tHz\t0\t1\t0\t\r\n[STOP]\r\n");
    QStringList shown;
    QObject::connect(form->CasWrite, &QLineEdit::textChanged, form.get(),
                     [&shown](const QString &t) { shown.append(t); });
    const TickLog log(*form, rig.device);
    form->PlayClick();

    QTRY_COMPARE(log.sent(), (QByteArrayList{"44", "1000", "1000", "1000", "12", "12"}));
    QCOMPARE(log.ticksBetween(1, 3), (QList<int>{23, 23}));
    // The display counts down one per tick from the program total.
    const int first = static_cast<int>(shown.indexOf(QStringLiteral(" 0:1:0 / 0:0:59")));
    QVERIFY(first >= 0);
    for (int k = 0; k < 60; ++k)
        QCOMPARE(shown.value(first + k), QStringLiteral(" 0:1:0 / ") + playback::CasPrevod(59 - k));
    QCOMPARE(shown.value(first + 60), QStringLiteral("          STOP"));
}

void PlaybackTimingTest::rangeSweepsDownAndTurns() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[Rozsah]\r\nS\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t\r\n[STOP]\r\n");
    const TickLog log(*form, rig.device);
    form->PlayClick();
    QTRY_COMPARE(log.sent(), (QByteArrayList{"44", "20000", "18000", "16000", "14000", "12000",
                                             "10000", "12000", "12", "12"}));
    QCOMPARE(log.ticksBetween(1, 7), (QList<int>{3, 3, 3, 3, 3, 3}));
}

void PlaybackTimingTest::pauseKeepsTheFrequencyAndTheStepRhythm() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[Rozsah]\r\nS\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t\r\n[STOP]\r\n");
    const TickLog log(*form, rig.device);
    const double tick = platform::scaled(1000);
    // Pause in tick 4, one tick after the first step; resume eight ticks' time later. The
    // clicks come from short callbacks: the run itself must keep waiting underneath them.
    const double pausedFor = tick * 8;
    int duringPause = -1;
    QObject::connect(
        &rig.device, &sim::PtyDevice::commandReceived, form.get(), [&](const QByteArray &command) {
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
    QTRY_COMPARE(log.sent(), (QByteArrayList{"44", "20000", "18000", "16000", "14000", "12000",
                                             "10000", "12000", "12", "12"}));
    QVERIFY(duringPause >= 0);
    // No tick passes while paused: the step rhythm goes on across the pause as if it had
    // not been there.
    QCOMPARE(log.ticksBetween(1, 7), (QList<int>{3, 3, 3, 3, 3, 3}));
}

QTEST_MAIN(PlaybackTimingTest)
#include "test_playback_timing.moc"
