// The built DeviceSim, run as users run it: it links its port into the drive's
// dosdevices, prints what the program sends with spacing and meaning, and cleans up on
// SIGTERM.
#include "device/Commands.h"
#include "platform/SerialDevices.h"
#include "platform/SerialPort.h"
#include "tests/support/TestDrive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class DeviceSimTest : public QObject {
    Q_OBJECT
private slots:
    void printsCommandsWithTheirMeaning();
    void appearsAsAPluggedInAdapter();
};

namespace {

QString nextLine(QProcess &process, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return QString();
    }
    QString line = QString::fromUtf8(process.readLine());
    line.chop(1);
    return line;
}

} // namespace

void DeviceSimTest::printsCommandsWithTheirMeaning() {
    TestDrive drive;
    // DeviceSim makes the folder itself.
    QVERIFY(QDir(drive.dosdevices()).removeRecursively());
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("sim.log"));

    QProcess sim;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZRT_DRIVE_C")); // --drive-c alone must lead it there
    sim.setProcessEnvironment(environment);
    sim.start(QStringLiteral(KXT_DEVICE_SIM),
              {QStringLiteral("--port"), QStringLiteral("5"), QStringLiteral("--drive-c"),
               drive.driveC(), QStringLiteral("--log"), logPath});
    QVERIFY(sim.waitForStarted(5000));

    const QString first = nextLine(sim, 5000);
    const QRegularExpressionMatch opened =
        QRegularExpression(QStringLiteral("^DeviceSim: COM5 is (/dev/\\S+)$")).match(first);
    QVERIFY2(opened.hasMatch(), qPrintable(first + QString::fromUtf8(sim.readAllStandardError())));
    const QString link = drive.dosdevices() + QStringLiteral("/com5");
    QCOMPARE(QFileInfo(link).symLinkTarget(), opened.captured(1));

    // "22" means one thing to the old firmware and another to the new one; the flag file is
    // read when the command arrives.
    QVERIFY(device::codeMeaning("22", true) != device::codeMeaning("22", false));
    platform::SerialPort port;
    port.setPortNumber(5);
    port.open();
    QElapsedTimer span; // from before the first write to after the second's line
    span.start();
    port.write("72800");
    QTest::qWait(150);
    drive.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), QByteArray());
    port.write("22");
    port.close();

    const QRegularExpression shape(QStringLiteral("^(\\S+)  \\+(\\d+) ms  (.+)$"));
    const QString frequencyLine = nextLine(sim, 5000);
    const QRegularExpressionMatch frequency = shape.match(frequencyLine);
    QVERIFY2(frequency.hasMatch(), qPrintable(frequencyLine));
    QCOMPARE(frequency.captured(1), QStringLiteral("72800"));
    QCOMPARE(frequency.captured(3), device::codeMeaning("72800", false));

    const QString codeLine = nextLine(sim, 5000);
    const QRegularExpressionMatch code = shape.match(codeLine);
    QVERIFY2(code.hasMatch(), qPrintable(codeLine));
    QCOMPARE(code.captured(1), QStringLiteral("22"));
    const int gap = code.captured(2).toInt();
    // The time since the command before: it cannot be longer than the test saw pass from the
    // first write to the second's line (how much shorter is up to the machine).
    QVERIFY2(gap > 0 && gap <= span.elapsed(), qPrintable(codeLine));
    QCOMPARE(code.captured(3), device::codeMeaning("22", true));

    sim.terminate();
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(sim.readAllStandardOutput(), QByteArray());

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()), first + QLatin1Char('\n') + frequencyLine +
                                                   QLatin1Char('\n') + codeLine +
                                                   QLatin1Char('\n'));
}

// With --plug-in-under the device is the one USB serial adapter of a pretend machine: the
// program's default port reaches it through the port rule, without any link. Unplugged (the
// simulator ends) and plugged in again under the same root, it is the same adapter again.
void DeviceSimTest::appearsAsAPluggedInAdapter() {
    TestDrive drive;
    for (const char *plugging : {"first plug-in", "plugged in again"}) {
        QProcess sim;
        sim.start(QStringLiteral(KXT_DEVICE_SIM),
                  {QStringLiteral("--plug-in-under"), drive.hostRoot(), QStringLiteral("--drive-c"),
                   drive.driveC()});
        QVERIFY(sim.waitForStarted(5000));
        const QString first = nextLine(sim, 5000);
        QVERIFY2(first.startsWith(QStringLiteral("DeviceSim: the USB serial adapter ")),
                 qPrintable(QString::fromLatin1(plugging) + QStringLiteral(": ") + first +
                            QString::fromUtf8(sim.readAllStandardError())));

        const QList<platform::SerialAdapter> adapters = platform::serialAdapters(drive.hostRoot());
        QCOMPARE(adapters.size(), 1);
        QCOMPARE(adapters.first().comNumber, 3);
        QCOMPARE(adapters.first().usbId, QStringLiteral("1a86:7523"));
        QVERIFY(!adapters.first().byPath.isEmpty());
        QVERIFY(!QFileInfo(drive.dosdevices() + QStringLiteral("/com3")).isSymLink());

        platform::SerialPort port;
        port.setPortNumber(3);
        port.open();
        port.write("12");
        port.close();
        const QString line = nextLine(sim, 5000);
        QVERIFY2(line.startsWith(QStringLiteral("12  ")), qPrintable(line));

        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 0);
    }
}

QTEST_GUILESS_MAIN(DeviceSimTest)
#include "test_device_sim.moc"
