// The recording end of the wire: what the program writes through platform::SerialPort must
// arrive as the same commands, in order, with their real spacing, however often the
// program opens and closes the port.
#include "platform/SerialPort.h"
#include "sim/PtyDevice.h"
#include "tests/support/TestDrive.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One port transaction: the commands written between an open and a close.
using Transactions = QList<QByteArrayList>;

class PtyDeviceTest : public QObject {
    Q_OBJECT
private slots:
    void recordsEveryCommand_data();
    void recordsEveryCommand();
    void linkReplacesOnlyLinksAndGoesAway();
    void aNumberAnotherProgramLockedIsPassedOver();
    void onlyALiveProgramsLockHoldsANumber_data();
    void onlyALiveProgramsLockHoldsANumber();
};

void PtyDeviceTest::recordsEveryCommand_data() {
    QTest::addColumn<Transactions>("transactions");
    QTest::newRow("one command") << Transactions{{"72800"}};
    QTest::newRow("two commands in one transaction") << Transactions{{"22", "72800"}};
    QTest::newRow("close and reopen between commands") << Transactions{{"22", "72800"}, {"13"}};
    QTest::newRow("many short transactions")
        << Transactions{{"55"}, {"100"}, {"2147483647"}, {"12"}, {"13"}};
    QTest::newRow("a transaction without a write") << Transactions{{}, {"20"}, {}, {"21"}};
}

void PtyDeviceTest::recordsEveryCommand() {
    QFETCH(Transactions, transactions);
    constexpr int spacingMs = 60;

    TestDrive drive;
    sim::PtyDevice device;
    QVERIFY2(device.isOpen(), qPrintable(device.errorString()));
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com7")));
    QSignalSpy spy(&device, &sim::PtyDevice::commandReceived);

    platform::SerialPort port;
    port.setPortNumber(7);
    QByteArrayList sent;
    QList<double> sentAt;
    for (const QByteArrayList &commands : transactions) {
        port.open();
        for (const QByteArray &command : commands) {
            if (!sent.isEmpty()) QTest::qWait(spacingMs);
            sentAt.append(device.elapsedMs());
            port.write(command);
            sent.append(command);
        }
        port.close();
    }

    QVERIFY(device.waitForCount(int(sent.size()), 3000));
    // Nothing split or late: no further command turns up.
    QVERIFY(!device.waitForCount(int(sent.size()) + 1, 200));

    const QList<sim::PtyDevice::Received> received = device.received();
    QCOMPARE(received.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(received.at(i).bytes, sent.at(i));
        // Arrival follows the write (how closely is up to the machine), and the spacing of the
        // writes shows.
        QVERIFY2(received.at(i).atMs >= sentAt.at(i),
                 qPrintable(QStringLiteral("command %1 written at %2 ms, arrived at %3 ms")
                                .arg(i)
                                .arg(sentAt.at(i))
                                .arg(received.at(i).atMs)));
        if (i > 0) QVERIFY(received.at(i).atMs - received.at(i - 1).atMs >= spacingMs / 2);
    }

    // The signal carries the same commands, in the same order.
    QCOMPARE(spy.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(spy.at(i).at(0).toByteArray(), sent.at(i));
        QCOMPARE(spy.at(i).at(1).toDouble(), received.at(i).atMs);
    }
}

void PtyDeviceTest::linkReplacesOnlyLinksAndGoesAway() {
    TestDrive drive;
    const QString stale = drive.dosdevices() + QStringLiteral("/com3");
    const QString file = drive.dosdevices() + QStringLiteral("/com4");
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB0"), stale));
    {
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    QString slave;
    {
        sim::PtyDevice device;
        QVERIFY2(device.isOpen(), qPrintable(device.errorString()));
        slave = device.slavePath();
        QVERIFY(QFileInfo::exists(slave));

        QVERIFY(device.linkAs(stale));
        QCOMPARE(QFileInfo(stale).symLinkTarget(), slave);
        // A real file is not ours to replace.
        QVERIFY(!device.linkAs(file));
        QVERIFY(QFileInfo(file).isFile());
    }
    QVERIFY(!QFileInfo(stale).isSymLink());
    QVERIFY(QFileInfo(file).isFile());
}

// A program that opened a terminal through Qt and still runs keeps its lock file after that
// terminal is gone; the kernel hands the number out again, and every open of the new terminal
// is refused as "Permission error while locking the device".
void PtyDeviceTest::aNumberAnotherProgramLockedIsPassedOver() {
    QString lockFolder;
    for (const char *folder : {"/var/lock", "/run/lock", "/tmp"})
        if (QFileInfo(QLatin1String(folder)).isDir() &&
            QFileInfo(QLatin1String(folder)).isWritable()) {
            lockFolder = QLatin1String(folder);
            break;
        }
    if (lockFolder.isEmpty()) QSKIP("no serial lock folder is writable here");

    QString number;
    {
        sim::PtyDevice probe;
        QVERIFY2(probe.isOpen(), qPrintable(probe.errorString()));
        number = probe.slavePath().section(QLatin1Char('/'), -1);
    }
    // The number is free again and the next terminal would get it; a live holder (this
    // process) locks it.
    QLockFile stranger(lockFolder + QStringLiteral("/LCK..pts_") + number);
    if (!stranger.tryLock(0)) QSKIP("the freed terminal's lock is someone else's already");

    TestDrive drive;
    sim::PtyDevice device;
    QVERIFY2(device.isOpen(), qPrintable(device.errorString()));
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com7")));
    platform::SerialPort port;
    port.setPortNumber(7);
    port.open();
    port.write("72800");
    port.close();
    QVERIFY(device.waitForCount(1, 3000));
    QCOMPARE(device.received().value(0).bytes, QByteArray("72800"));
}

// Locks left by programs that were killed pile up in the lock folder over a day of tests and
// plays; a number they name is free to use, or the device would run out of numbers.
void PtyDeviceTest::onlyALiveProgramsLockHoldsANumber_data() {
    QTest::addColumn<QByteArray>("lock"); // the lock file's text; empty: no lock file
    QTest::addColumn<bool>("held");
    // A process that has ended: its number is not handed out again this soon.
    QProcess ended;
    ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
    QVERIFY(ended.waitForStarted());
    const qint64 pid = ended.processId();
    QVERIFY(pid > 0);
    QVERIFY(ended.waitForFinished());
    const QByteArray gone = QByteArray::number(pid);
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    QTest::newRow("no lock") << QByteArray() << false;
    QTest::newRow("a live program's") << self + "\ntest\nhost\n" << true;
    QTest::newRow("an ended program's") << gone + "\nkxt-play\nhost\n" << false;
    QTest::newRow("one that cannot be read") << QByteArray("garbage") << true;
}

void PtyDeviceTest::onlyALiveProgramsLockHoldsANumber() {
    QFETCH(QByteArray, lock);
    QFETCH(bool, held);
    QTemporaryDir empty, locks;
    QVERIFY(empty.isValid() && locks.isValid());
    if (!lock.isEmpty()) {
        QFile file(locks.filePath(QStringLiteral("LCK..pts_7")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lock);
    }
    QCOMPARE(sim::serialLockHeld(QStringLiteral("/dev/pts/7"), {empty.path(), locks.path()}), held);
    // Another terminal's lock is not this one's.
    QVERIFY(!sim::serialLockHeld(QStringLiteral("/dev/pts/70"), {locks.path()}));
}

QTEST_GUILESS_MAIN(PtyDeviceTest)
#include "test_pty_device.moc"
