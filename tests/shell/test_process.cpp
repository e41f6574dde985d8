// The built program as a process: an orderly end on SIGTERM or SIGINT, whenever it comes;
// a port the user may not open, met by an ordinary user.
#include "i18n/Catalogue.h"
#include "platform/Files.h"
#include "sim/PtyDevice.h"
#include "tests/support/TestDrive.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class ProcessTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramInOrder_data();
    void signalEndsTheProgramInOrder();
    void portWithoutPermissionSaysWhy();
};

// The greeting and the stand-by light, as the device reads them.
static const QByteArray startUpBytes = "228866441220";

void ProcessTest::signalEndsTheProgramInOrder_data() {
    QTest::addColumn<int>("signal");
    // What the device has read when the signal comes. A program in another process is judged
    // by the bytes the device read, which no delay of the test's reader can split or join.
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("SIGTERM when idle") << int(SIGTERM) << startUpBytes;
    QTest::newRow("SIGINT when idle") << int(SIGINT) << startUpBytes;
    QTest::newRow("SIGTERM during the greeting") << int(SIGTERM) << QByteArray("2288");
}

void ProcessTest::signalEndsTheProgramInOrder() {
    QFETCH(int, signal);
    QFETCH(QByteArray, before);
    TestDrive drive;
    drive.installPictures();
    sim::PtyDevice device;
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com3")));
    const QString marker = QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat");

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(ZRTHERAPY_PATH), {});
    QVERIFY(program.waitForStarted());
    QVERIFY2(device.waitForStream(before, 20000), device.stream().constData());
    QVERIFY(platform::fileExists(marker));

    const QByteArray atSignal = device.stream();
    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(!platform::fileExists(marker));
    // Nothing reaches the device once the program is leaving: at most the command it was
    // sending when the signal came, and nothing out of the start-up's order.
    QTest::qWait(300);
    const QByteArray stream = device.stream();
    QVERIFY2(startUpBytes.startsWith(stream) && stream.size() <= atSignal.size() + 2,
             stream.constData());
}

// The serial port belongs to group dialout, mode 0660, and the user is not a member: the
// start-up asks 905 as the catalogue has it, and the box's details (and standard error) name
// the group and how to join it.
void ProcessTest::portWithoutPermissionSaysWhy() {
    if (::geteuid() != 0) QSKIP("needs root to run the program as another user");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const struct group *dialout = ::getgrnam("dialout");
    const struct passwd *nobody = ::getpwnam("nobody");
    if (setpriv.isEmpty() || !dialout || !nobody)
        QSKIP("needs setpriv, group dialout and user nobody");
    const gid_t dialoutGid = dialout->gr_gid;
    const uid_t nobodyUid = nobody->pw_uid;
    const gid_t nobodyGid = nobody->pw_gid;
    const QStringList asNobody = {QStringLiteral("--reuid=%1").arg(nobodyUid),
                                  QStringLiteral("--regid=%1").arg(nobodyGid),
                                  QStringLiteral("--clear-groups")};
    if (QProcess::execute(setpriv,
                          asNobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"),
                                                 QStringLiteral(ZRTHERAPY_PATH)}) != 0)
        QSKIP("the built program is out of an ordinary user's reach here");

    TestDrive drive;
    drive.installPictures();
    drive.putLanguage(1); // the details are read in English
    const QString root = QFileInfo(drive.driveC()).absolutePath();
    const QString home = root + QStringLiteral("/home");
    const QString record = root + QStringLiteral("/dialogs.txt");
    QVERIFY(QDir().mkpath(home));
    sim::PtyDevice device;
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com3")));
    // The user owns the drive and home; only the port is out of reach.
    QVERIFY(::chown(QFile::encodeName(root).constData(), nobodyUid, nobodyGid) == 0);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        QVERIFY(::lchown(QFile::encodeName(it.next()).constData(), nobodyUid, nobodyGid) == 0);
    const QByteArray slave = QFile::encodeName(device.slavePath());
    QVERIFY(::chown(slave.constData(), 0, dialoutGid) == 0);
    QVERIFY(::chmod(slave.constData(), 0660) == 0);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("ZRT_DIALOG_RECORD"), record);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home);
    program.start(setpriv, asNobody + QStringList{QStringLiteral(ZRTHERAPY_PATH)});
    QVERIFY(program.waitForStarted());
    // The recorded question is answered No: the program ends by itself.
    QVERIFY(program.waitForFinished(30000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());

    QFile file(record);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(errors));
    const QStringList shown =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(shown.value(0), QStringLiteral("confirm: ") + i18n::FATisk(905, 1));
    const QString details = shown.value(1);
    QVERIFY2(
        details.startsWith(QStringLiteral("details: Permission denied: ") + device.slavePath()),
        qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("group dialout")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("sudo usermod -aG dialout $USER")),
             qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("log out and in again")), qPrintable(details));
    QVERIFY2(errors.contains(QStringLiteral("sudo usermod -aG dialout $USER")), qPrintable(errors));
    QCOMPARE(device.stream(), QByteArray());
}

QTEST_GUILESS_MAIN(ProcessTest)
#include "test_process.moc"
