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

QTEST_GUILESS_MAIN(RunTest)
#include "test_run.moc"
