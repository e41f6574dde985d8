// The arithmetic of playing a line, on values.
#include "playback/Run.h"

#include <QTest>

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void sweepIsATriangle_data();
    void sweepIsATriangle();
};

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
