// The built program as a process: an orderly end on SIGTERM or SIGINT, whenever it comes.
#include "Files.h"
#include "PtyDevice.h"
#include "TestDrive.h"

#include <QProcess>
#include <QTest>

#include <csignal>

class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramInOrder_data();
    void signalEndsTheProgramInOrder();
};

void ProcessTest::signalEndsTheProgramInOrder_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("after"); // commands the device has received when the signal comes
    QTest::newRow("SIGTERM when idle") << int(SIGTERM) << 6;
    QTest::newRow("SIGINT when idle") << int(SIGINT) << 6;
    QTest::newRow("SIGTERM during the greeting") << int(SIGTERM) << 2;
}

void ProcessTest::signalEndsTheProgramInOrder() {
    QFETCH(int, signal);
    QFETCH(int, after);
    TestDrive drive;
    drive.installPictures();
    PtyDevice device;
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com3")));
    const QString marker = QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZRTHERAPY_PATH), {});
    QVERIFY(program.waitForStarted());
    QVERIFY(device.waitForCount(after, 20000));
    QVERIFY(host::fileExists(marker));

    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!host::fileExists(marker));
    // Nothing reaches the device once the program is leaving.
    QTest::qWait(300);
    QVERIFY(device.count() <= after + 1);
}

QTEST_GUILESS_MAIN(ProcessTest)
#include "test_process.moc"
