// The arithmetic of playing a line, on values.
#include "playback/Run.h"

#include <QTest>

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void lineIsASweepOrASingleFrequency_data();
    void lineIsASweepOrASingleFrequency();
    void sweepIsATriangle_data();
    void sweepIsATriangle();
    void planOfARun_data();
    void planOfARun();
    void realTimesOfARun_data();
    void realTimesOfARun();
};

void RunTest::lineIsASweepOrASingleFrequency_data() {
    QTest::addColumn<double>("upper"); // Hz
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("infoMez"); // 1 single frequency, 2 sweep
    QTest::addColumn<qint64>("sunCom");
    // 10 s is long enough to sweep (three steps, widened to cover the range); 9 s is not.
    QTest::newRow("10 s sweeps") << 200.0 << 100.0 << 1.0 << 10 << 2 << qint64(5000);
    QTest::newRow("9 s plays its upper bound") << 200.0 << 100.0 << 1.0 << 9 << 1 << qint64(100);
    // A range of one step is no sweep; a hundredth more is.
    QTest::newRow("range of exactly one step") << 101.0 << 100.0 << 1.0 << 60 << 1 << qint64(100);
    QTest::newRow("range a hundredth wider than a step")
        << 101.01 << 100.0 << 1.0 << 60 << 2 << qint64(100);
    // Steps too small to cover the range in the line's time are widened: 30 s give ten steps,
    // nine of them between the bounds.
    QTest::newRow("steps widened to the line's time")
        << 190.0 << 100.0 << 1.0 << 30 << 2 << qint64(1000);
    // The widened step is rounded to the nearest hundredth, a half to the even one: 9005 / 9
    // is 1000.56, 10015 / 10 is 1001.5 and 10005 / 10 is 1000.5.
    QTest::newRow("widened step rounded up") << 190.05 << 100.0 << 1.0 << 30 << 2 << qint64(1001);
    QTest::newRow("widened step, a half up to even")
        << 200.15 << 100.0 << 1.0 << 33 << 2 << qint64(1002);
    QTest::newRow("widened step, a half down to even")
        << 200.05 << 100.0 << 1.0 << 33 << 2 << qint64(1000);
}

void RunTest::lineIsASweepOrASingleFrequency() {
    QFETCH(double, upper);
    QFETCH(double, lower);
    QFETCH(double, step);
    QFETCH(int, seconds);
    QFETCH(int, infoMez);
    QFETCH(qint64, sunCom);
    playback::ParsedLine line;
    // The line comes in marked as a sweep, so a 1 in the result is the decision of planLine().
    line.InfoMEZ = 2;
    line.HzkHz = 1;
    line.FrUpF = upper;
    line.FrDwF = lower;
    line.SunF = step;
    line.CasS = seconds;
    const playback::LinePlan plan = playback::planLine(line, {}, 0);
    QCOMPARE(plan.InfoMEZ, infoMez);
    // Adding a half before cutting to an integer rounds to the nearest hundredth; 101.01 times 100
    // may lie just below 10101 as a double.
    QCOMPARE(plan.FrqCOMHM, qint64(upper * 100 + 0.5));
    QCOMPARE(plan.FrqCOMDM, qint64(lower * 100 + 0.5));
    QCOMPARE(plan.SunCOM, sunCom);
}

void RunTest::sweepIsATriangle_data() {
    QTest::addColumn<qint64>("high");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<QList<qint64>>("sent"); // the values of the steps after the upper bound
    QTest::newRow("turns at both bounds")
        << qint64(300) << qint64(100) << qint64(50)
        << QList<qint64>{250, 200, 150, 100, 150, 200, 250, 300, 250};
    QTest::newRow("lower bound below 1 Hz turns at 1 Hz")
        << qint64(200) << qint64(50) << qint64(50)
        << QList<qint64>{150, 100, 150, 200, 150, 100, 150};
    // Going down from 150 would give 50, so the sweep stops on 100, which is 1 Hz. Going up from
    // 200 would give 300, so it stops on 250 and turns there.
    QTest::newRow("lower bound 0, a step that passes 1 Hz and the upper bound")
        << qint64(250) << qint64(0) << qint64(100) << QList<qint64>{150, 100, 200, 250, 150, 100};
    QTest::newRow("a step that passes the lower bound stops on it")
        << qint64(1000) << qint64(300) << qint64(400) << QList<qint64>{600, 300, 700, 1000, 600};
    // With the upper bound at 1 Hz there is no room to move, and the same value is repeated.
    QTest::newRow("range up to 1 Hz stays there")
        << qint64(100) << qint64(10) << qint64(30) << QList<qint64>{100, 100, 100};
}

void RunTest::sweepIsATriangle() {
    QFETCH(qint64, high);
    QFETCH(qint64, low);
    QFETCH(qint64, step);
    QFETCH(QList<qint64>, sent);
    // The upper bound is where a sweep starts, and it is not part of the expected list.
    // sweepStep() moves this variable on itself, so one variable has to serve the whole loop.
    qint64 current = high;
    QList<qint64> actual;
    while (actual.size() < sent.size())
        actual.append(playback::sweepStep(current, step, high, low));
    QCOMPARE(actual, sent);
}

// The commands of a whole run as the window plays them (the same sequences its tests see on
// the device), each at its tick: "tick line command".
void RunTest::planOfARun_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QString>("runLight");
    QTest::addColumn<bool>("lightingOn");
    QTest::addColumn<qint64>("generated"); // 0: the lines' own frequencies
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<qint64>("ticks");
    QTest::newRow("old firmware: a frequency again every 23 ticks")
        << false << "44" << true << qint64(0) << QStringList{"A\t\t10.000\t\tHz\t0\t0\t50\t"}
        << QStringList{"0 0 44", "0 1 1000", "22 1 1000", "45 1 1000", "50 0 12", "50 0 12"}
        << qint64(50);
    // One tick is one second of the line's time. The lower bound of 0.5 Hz is not reached: the
    // values go from 200 down to 100 and back up.
    QTest::newRow("a sweep steps every three ticks and turns at 1 Hz")
        << false << "55" << true << qint64(0)
        << QStringList{"S\t0.500\t2.000\t0.500\tHz\t0\t0\t18\t"}
        << QStringList{"0 0 55",   "0 1 200",  "2 1 150",  "5 1 100", "8 1 150",
                       "11 1 200", "14 1 150", "17 1 100", "18 0 12", "18 0 12"}
        << qint64(18);
    // The line of 0 s takes no ticks, so its command and the first one of the next line share tick
    // 0.
    QTest::newRow("lines follow each other; a line of 0 s still sends")
        << false << "44" << true << qint64(0)
        << QStringList{"A\t\t7.830\t\tHz\t0\t0\t0\t", "B\t\t10.000\t\tHz\t0\t0\t24\t"}
        << QStringList{"0 0 44", "0 1 783", "0 2 1000", "22 2 1000", "24 0 12", "24 0 12"}
        << qint64(24);
    QTest::newRow("new firmware: the run light twice, the end and stand-by codes twice")
        << true << "30" << true << qint64(0) << QStringList{"A\t\t10.000\t\tHz\t0\t0\t3\t"}
        << QStringList{"0 0 30", "0 0 30", "0 1 1000", "3 0 13", "3 0 13", "3 0 20", "3 0 20"}
        << qint64(3);
    // Both the run light and the stand-by code are dropped, while the end code 13 is still sent
    // twice.
    QTest::newRow("new firmware in night mode: no light codes")
        << true << "30" << false << qint64(0) << QStringList{"A\t\t10.000\t\tHz\t0\t0\t3\t"}
        << QStringList{"0 1 1000", "3 0 13", "3 0 13"} << qint64(3);
    // At 12 s this line is long enough to sweep, so the single command shows that a generated
    // frequency overrides the sweep. The value is sent as it is, already in hundredths.
    QTest::newRow("generator mode: its frequency, never a sweep")
        << false << "44" << true << qint64(12345)
        << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t0\t12\t"}
        << QStringList{"0 0 44", "0 1 12345", "12 0 12", "12 0 12"} << qint64(12);
}

void RunTest::planOfARun() {
    QFETCH(bool, newFirmware);
    QFETCH(QString, runLight);
    QFETCH(bool, lightingOn);
    QFETCH(qint64, generated);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, plan);
    QFETCH(qint64, ticks);
    playback::RunSettings settings;
    settings.newFirmware = newFirmware;
    settings.runLight = runLight;
    settings.standby = QStringLiteral("20");
    settings.lightingOn = lightingOn;
    // Without a generator the function stays empty, and the lines then play their own frequencies.
    if (generated) settings.generated = [generated](int) { return generated; };
    // The heading in front takes index 0, which makes the data lines count from 1 in the planned
    // commands.
    const playback::RunPlan run = playback::planRun(QStringList{"[P]"} + lines, settings);
    QStringList actual;
    // The commands are turned into text so that a failed comparison can print the first entry that
    // differs.
    for (const playback::PlannedCommand &command : run.commands)
        actual.append(QStringLiteral("%1 %2 %3")
                          .arg(command.tick)
                          .arg(command.line)
                          .arg(QString::fromLatin1(command.command)));
    QCOMPARE(actual, plan);
    QCOMPARE(run.ticks, ticks);
}

// When a run's commands really go out and how long it lasts, worked out by hand from the waits
// each transaction keeps: O, T and W 1 s, S 1.5 s, the port's settle pause 0.3 s after each.
// Old firmware: [light T] 1.3 s; each line [frequency O] 1.3 s, then 1 s a tick, 1.3 s for a
// tick that sends [frequency T]; the end S, [12 S] 1.8 s, W, [12 S] 1.8 s = 6.1 s. New
// firmware: [T light T T] 3.3 s twice; the end S, [13 S], W, [13 S], [stand-by S], W,
// [stand-by S] = 10.7 s. A protocol entry's closing waits 1 s more.
void RunTest::realTimesOfARun_data() {
    using Sent = QList<std::pair<int, qint64>>;     // command (from the end when below 0), ms
    using Ticks = QList<std::pair<qint64, qint64>>; // tick, when it begins
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("lightingOn");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<Ticks>("ticks");
    QTest::addColumn<qint64>("totalMs");
    // As a user timed it: 26 s of lines take 38.5 s. 8 s, a sweep of 12 s stepping in its
    // ticks 2, 5, 8 and 11, then 6 s.
    QTest::newRow("three lines with a sweep, old firmware: 26 s in 38.5 s")
        << false << true << false
        << QStringList{"Alpha\t\t10.000\t\tHz\t0\t0\t8\t",
                       "Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t12\t",
                       "Theta\t\t7.830\t\tHz\t0\t0\t6\t"}
        << Sent{{0, 0},     {1, 1300},  {2, 10600}, {3, 13900}, {4, 17200},
                {5, 20500}, {6, 23800}, {7, 25100}, {8, 33900}, {9, 36700}}
        << Ticks{{-1, 1300},  {0, 2600},   {8, 11900},  {10, 13900},
                 {11, 15200}, {20, 26400}, {26, 32400}, {999, 32400}}
        << qint64(38500);
    // 20 steps (ticks 2, 5, ..., 59), 0.3 s each.
    QTest::newRow("a sweep of 60 s, old firmware: 74.7 s")
        << false << true << false << QStringList{"S\t100.000\t200.000\t1.000\tHz\t0\t1\t0\t"}
        << Sent{{1, 1300}, {2, 4600}, {3, 7900}, {21, 67300}, {-2, 70100}, {-1, 72900}}
        << Ticks{{30, 35600}, {59, 67300}, {60, 68600}} << qint64(74700);
    // Sent again in ticks 22, 45, ..., 43193: 1878 times 0.3 s, and 8.7 s of start, first
    // send and end.
    QTest::newRow("twelve hours of one frequency, old firmware: 9 min 32.1 s more")
        << false << true << false << QStringList{"A\t\t10.000\t\tHz\t12\t0\t0\t"}
        << Sent{{2, 2600 + 22000}, {-3, 2600 + 43193000 + 1877 * 300}} << Ticks{{43199, 43765000}}
        << qint64(43772100);
    QTest::newRow("new firmware: two light brackets, the end and stand-by pairs")
        << true << true << false << QStringList{"A\t\t10.000\t\tHz\t0\t0\t30\t"}
        << Sent{{0, 1000},  {1, 4300},  {2, 6600},  {3, 29900},
                {4, 39700}, {5, 42500}, {6, 44300}, {7, 47100}}
        << Ticks{{0, 7900}, {22, 29900}, {23, 31200}, {30, 38200}} << qint64(48900);
    // Night mode lets no light code out, but the brackets keep their waits.
    QTest::newRow("new firmware in night mode: the same waits without light codes")
        << true << false << false << QStringList{"A\t\t10.000\t\tHz\t0\t0\t30\t"}
        << Sent{{0, 6600}, {1, 29900}, {2, 39700}, {3, 42500}} << Ticks{{0, 7900}} << qint64(48900);
    // Both first sends come before tick 0; the protocol entry's closing adds its second.
    QTest::newRow("a line of no time, then 2 s, with a protocol entry")
        << false << true << true
        << QStringList{"A\t\t7.830\t\tHz\t0\t0\t0\t", "B\t\t10.000\t\tHz\t0\t0\t2\t"}
        << Sent{{0, 0}, {1, 1300}, {2, 2600}, {3, 7400}, {4, 10200}}
        << Ticks{{0, 3900}, {1, 4900}, {2, 5900}} << qint64(13000);
    QTest::newRow("no lines: the light and the end")
        << false << true << false << QStringList{} << Sent{{0, 0}, {1, 2800}, {2, 5600}}
        << Ticks{{0, 1300}} << qint64(7400);
}

void RunTest::realTimesOfARun() {
    QFETCH(bool, newFirmware);
    QFETCH(bool, lightingOn);
    QFETCH(bool, protocol);
    QFETCH(QStringList, lines);
    using Sent = QList<std::pair<int, qint64>>;
    using Ticks = QList<std::pair<qint64, qint64>>;
    QFETCH(Sent, sent);
    QFETCH(Ticks, ticks);
    QFETCH(qint64, totalMs);
    playback::RunSettings settings;
    settings.newFirmware = newFirmware;
    settings.runLight = newFirmware ? QStringLiteral("30") : QStringLiteral("44");
    settings.standby = QStringLiteral("20");
    settings.lightingOn = lightingOn;
    settings.protocolEntry = protocol;
    const playback::RunPlan plan = playback::planRun(QStringList{"[P]"} + lines, settings);
    const playback::RunTimes times = playback::runTimes(plan, settings);
    QCOMPARE(times.sentAtMs.size(), plan.commands.size());
    for (const auto &[command, ms] : sent) {
        const qsizetype at = command < 0 ? times.sentAtMs.size() + command : command;
        QVERIFY2(at >= 0 && at < times.sentAtMs.size(), qPrintable(QString::number(command)));
        QCOMPARE(times.sentAtMs.at(at), ms);
    }
    for (const auto &[tick, ms] : ticks)
        QCOMPARE(times.tickAtMs(tick), ms);
    QCOMPARE(times.totalMs, totalMs);
    QCOMPARE(times.leftAtMs(0), totalMs - times.tickAtMs(0));
    // Runs one after the other keep half a second between them.
    QCOMPARE(playback::playLengthMs({totalMs}), totalMs);
    QCOMPARE(playback::playLengthMs({totalMs, 74700, 1000}), totalMs + 74700 + 1000 + 2 * 500);
}

// No widget or window system is involved, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(RunTest)
#include "test_run.moc"
