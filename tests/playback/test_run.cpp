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
    line.InfoMEZ = 2;
    line.HzkHz = 1;
    line.FrUpF = upper;
    line.FrDwF = lower;
    line.SunF = step;
    line.CasS = seconds;
    const playback::LinePlan plan = playback::planLine(line, {}, 0);
    QCOMPARE(plan.InfoMEZ, infoMez);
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
    QTest::newRow("lower bound 0, a step that passes 1 Hz and the upper bound")
        << qint64(250) << qint64(0) << qint64(100) << QList<qint64>{150, 100, 200, 250, 150, 100};
    QTest::newRow("a step that passes the lower bound stops on it")
        << qint64(1000) << qint64(300) << qint64(400) << QList<qint64>{600, 300, 700, 1000, 600};
    QTest::newRow("range up to 1 Hz stays there")
        << qint64(100) << qint64(10) << qint64(30) << QList<qint64>{100, 100, 100};
}

void RunTest::sweepIsATriangle() {
    QFETCH(qint64, high);
    QFETCH(qint64, low);
    QFETCH(qint64, step);
    QFETCH(QList<qint64>, sent);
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
    QTest::newRow("a sweep steps every three ticks and turns at 1 Hz")
        << false << "55" << true << qint64(0)
        << QStringList{"S\t0.500\t2.000\t0.500\tHz\t0\t0\t18\t"}
        << QStringList{"0 0 55",   "0 1 200",  "2 1 150",  "5 1 100", "8 1 150",
                       "11 1 200", "14 1 150", "17 1 100", "18 0 12", "18 0 12"}
        << qint64(18);
    QTest::newRow("lines follow each other; a line of 0 s still sends")
        << false << "44" << true << qint64(0)
        << QStringList{"A\t\t7.830\t\tHz\t0\t0\t0\t", "B\t\t10.000\t\tHz\t0\t0\t24\t"}
        << QStringList{"0 0 44", "0 1 783", "0 2 1000", "22 2 1000", "24 0 12", "24 0 12"}
        << qint64(24);
    QTest::newRow("new firmware: the run light twice, the end and stand-by codes twice")
        << true << "30" << true << qint64(0) << QStringList{"A\t\t10.000\t\tHz\t0\t0\t3\t"}
        << QStringList{"0 0 30", "0 0 30", "0 1 1000", "3 0 13", "3 0 13", "3 0 20", "3 0 20"}
        << qint64(3);
    QTest::newRow("new firmware in night mode: no light codes")
        << true << "30" << false << qint64(0) << QStringList{"A\t\t10.000\t\tHz\t0\t0\t3\t"}
        << QStringList{"0 1 1000", "3 0 13", "3 0 13"} << qint64(3);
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
    if (generated) settings.generated = [generated](int) { return generated; };
    const playback::RunPlan run = playback::planRun(QStringList{"[P]"} + lines, settings);
    QStringList actual;
    for (const playback::PlannedCommand &command : run.commands)
        actual.append(QStringLiteral("%1 %2 %3")
                          .arg(command.tick)
                          .arg(command.line)
                          .arg(QString::fromLatin1(command.command)));
    QCOMPARE(actual, plan);
    QCOMPARE(run.ticks, ticks);
}

QTEST_GUILESS_MAIN(RunTest)
#include "test_run.moc"
