// The pacing kxt-play keeps around the lines: the run's light, the end of the run and the pause
// between two programs, counted from the waits it starts rather than timed, so that a busy
// machine cannot hide a lost wait or make one up.
#include "tests/support/TestDrive.h"

#include "platform/SerialPort.h"
#include "platform/Waits.h"
#include "player/Player.h"
#include "sim/PtyDevice.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>

namespace {

// A command and the pacing kept before it since the command before, in nominal milliseconds.
struct Paced {
    QByteArray command;
    int gapMs;
};

} // namespace
Q_DECLARE_METATYPE(QList<Paced>)

class PlayerPacingTest : public QObject {
    Q_OBJECT
private slots:
    void waitsAroundTheLines_data();
    void waitsAroundTheLines();
};

void PlayerPacingTest::waitsAroundTheLines_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QList<Paced>>("expected"); // the first commands of the play
    // Every gap from the waits of the run as the window plays it: T, O and W one second, S one
    // and a half, each transaction's settle pause 0.3 s, play-all's pause half a second.
    QTest::newRow("old firmware: two programs, play-all")
        << false << QStringList{"One", "Two"}
        << QList<Paced>{{"44", 0},
                        // the light's T and its settle pause
                        {"1000", 1300},
                        // the line's O and pause, its two ticks, the S before the end
                        {"12", 1000 + 300 + 2000 + 1500},
                        // the end code's S and pause, then W
                        {"12", 1500 + 300 + 1000},
                        // S and pause, then play-all's pause before the next run
                        {"44", 1500 + 300 + 500},
                        {"783", 1300},
                        {"12", 4800},
                        {"12", 2800}};
    // The new firmware hears its light between two waits and with one of its own: open, T,
    // the code, T, T, close.
    QTest::newRow("new firmware: the light brackets")
        << true << QStringList{"One"}
        << QList<Paced>{{"30", 0}, {"30", 1000 + 1000 + 300 + 1000}, {"1000", 2000 + 300}};
}

void PlayerPacingTest::waitsAroundTheLines() {
    QFETCH(bool, newFirmware);
    QFETCH(QStringList, programs);
    QFETCH(QList<Paced>, expected);
    TestDrive drive;
    sim::PtyDevice device;
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com3")));
    drive.put(QStringLiteral("C:\\ZRTherapy\\Short.txt"),
              "[One]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n"
              "[Two]\r\nB\t\t7.830\t\tHz\t0\t0\t2\t\r\n[STOP]\r\n");

    // The pacing kept so far: every wait the player starts adds its interval as it starts.
    qint64 pacedMs = 0;
    QList<Paced> heard;
    qint64 lastMs = 0;
    platform::observeWaits([&](int intervalMs) { pacedMs += intervalMs; });
    platform::SerialPort::observeWrites([&](const QByteArray &bytes) {
        const double gap = heard.isEmpty() ? 0 : double(pacedMs - lastMs) / platform::timeScale();
        heard.append({bytes, int(std::lround(gap))});
        lastMs = pacedMs;
    });
    const auto unobserved = qScopeGuard([] {
        platform::observeWaits({});
        platform::SerialPort::observeWrites({});
    });

    player::PlayRequest request;
    request.port = QStringLiteral("COM3");
    request.file = player::loadFile(drive.host(QStringLiteral("C:\\ZRTherapy\\Short.txt")));
    for (const QString &name : programs)
        request.programs.append(player::findProgram(request.file, name));
    request.newFirmware = newFirmware;
    QCOMPARE(player::play(request), 0);

    QVERIFY2(heard.size() >= expected.size(), QByteArray::number(heard.size()));
    for (qsizetype k = 0; k < expected.size(); ++k) {
        QCOMPARE(heard.at(k).command, expected.at(k).command);
        // Each wait is whole milliseconds at the tests' scale: a nominal one of rounding at
        // most for each of the few in a gap.
        QVERIFY2(qAbs(heard.at(k).gapMs - expected.at(k).gapMs) <= 100,
                 qPrintable(QStringLiteral("%1 (command %2) came %3 ms after the one before, "
                                           "due %4 ms after it")
                                .arg(QString::fromLatin1(heard.at(k).command))
                                .arg(k + 1)
                                .arg(heard.at(k).gapMs)
                                .arg(expected.at(k).gapMs)));
    }
}

QTEST_GUILESS_MAIN(PlayerPacingTest)
#include "test_player_pacing.moc"
