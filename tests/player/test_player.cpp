// kxt-play run as users run it: what it lists and plans, what the device hears when it plays,
// a stop by signal, a play cut off and resumed, players on two ports, and every input it
// refuses.
#include "tests/player/Player.h"
#include "tests/support/TestDrive.h"

#include "clients/ClientFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Waits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <csignal>

using player_test::bytesOf;
using player_test::Result;
using player_test::run;

namespace {

const QByteArray programs = "[P1]\r\n"
                            "A\t\t10.000\t\tHz\t0\t0\t30\t\r\n"
                            "[P2]\r\n"
                            "S\t100.000\t200.000\t1.000\tHz\t0\t1\t0\t\r\n"
                            "[P2]\r\n"
                            "B\t\t7.830\t\tHz\t0\t0\t2\t\r\n"
                            "[Long]\r\n"
                            "S\t100.000\t200.000\t1.000\tHz\t1\t0\t0\t\r\n"
                            "[Bad]\r\n"
                            "A\t\t10.000\t\tHz\t0\tx\t0\t\r\n"
                            "[Mid]\r\n"
                            "S\t100.000\t200.000\t1.000\tHz\t0\t2\t0\t\r\n"
                            "[STOP]\r\n";

// The client Jan Novak, whose protocol is "NovakJan SUMA.txt", in the file at `hostPath`.
QString janNovak(const QString &hostPath) {
    clients::ClientRecord record;
    record.Prijmeni = QStringLiteral("Novak");
    record.Jmeno = QStringLiteral("Jan");
    clients::DerivedNames names;
    names.AdresaAkt = QStringLiteral("NovakJan");
    names.PodadrJm = QStringLiteral("NovakJan");
    clients::writeClientFile(platform::windowsPath(hostPath), record, names, QDate(2024, 5, 1),
                             false);
    return hostPath;
}

playback::RunSettings oldFirmware() {
    playback::RunSettings settings;
    settings.runLight = QStringLiteral("44");
    settings.standby = QStringLiteral("20");
    return settings;
}

// The program as its block of `programs`: heading and data lines.
QStringList block(const QByteArray &file, int number) {
    const QStringList lines = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    int seen = 0;
    QStringList result;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('['))) {
            if (!result.isEmpty()) break;
            if (++seen == number) result.append(line);
        } else if (!result.isEmpty()) {
            result.append(line);
        }
    }
    return result;
}

// Every file below drive C, with its contents: what a refused command must leave alone.
QMap<QString, QByteArray> driveContents(const TestDrive &drive) {
    QMap<QString, QByteArray> contents;
    QDirIterator it(drive.driveC(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("dir"));
    }
    return contents;
}

QByteArray oneLine(const QByteArray &err) {
    return err.endsWith('\n') && err.count('\n') == 1 ? err : "<not one line> " + err;
}

struct Checkpoint {
    int line = 0;
    qint64 tick = -1;
};
Checkpoint readCheckpoint(const TestDrive &drive, const QString &port) {
    QFile file(drive.host(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\%1.checkpoint").arg(port)));
    Checkpoint checkpoint;
    if (!file.open(QIODevice::ReadOnly)) return checkpoint;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("line=")) checkpoint.line = line.mid(5).toInt();
        if (line.startsWith("tick=")) checkpoint.tick = line.mid(5).toLongLong();
    }
    return checkpoint;
}

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsAndPlans();
    void plotsTheTimeline();
    void playsTheRunPlan();
    void pacesEachLineByItsSeconds();
    void stopBySignalEndsTheRunAndWritesTheEntry();
    void cutOffPlayResumesAtTheNextTick();
    void unpluggedDeviceStopsThePlayToResume();
    void twoPortsPlayAtOnceOnePortOnePlayer();
    void savesCutByAKillAreRemoved();
    void clientFromTheEnvironment();
    void refusedInput_data();
    void refusedInput();

private:
    std::unique_ptr<TestDrive> m_drive;
    std::unique_ptr<sim::PtyDevice> m_device;
    QString m_file;
};

void PlayerTest::init() {
    // One drive at a time: a drive gives back the environment it found when it goes.
    m_device.reset();
    m_drive.reset();
    m_drive = std::make_unique<TestDrive>();
    m_device = std::make_unique<sim::PtyDevice>();
    QVERIFY(m_device->linkAs(m_drive->dosdevices() + QStringLiteral("/com3")));
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Programs.txt"), programs);
    m_file = m_drive->host(QStringLiteral("C:\\ZRTherapy\\Programs.txt"));
}

void PlayerTest::listsAndPlans() {
    const Result list = run({QStringLiteral("list"), m_file});
    QCOMPARE(list.exitCode, 0);
    // The window's list entries and block totals, then how long a run really takes with the
    // settings' firmware (old): 8.7 s of the run's light, first send and end codes, 0.3 s for
    // each resend or sweep step. A time it cannot read is a question mark.
    QCOMPARE(list.out, QByteArray("1\t P1 \t0:0:30\t0:0:39\n2\t P2 \t0:1:0\t0:1:15\n"
                                  "3\t P2 \t0:0:2\t0:0:11\n4\t Long \t1:0:0\t1:6:9\n"
                                  "5\t Bad \t?\t?\n6\t Mid \t0:2:0\t0:2:21\n"));
    // The new firmware's light and end take 9.9 s more.
    const Result listNew =
        run({QStringLiteral("list"), m_file, QStringLiteral("--firmware"), QStringLiteral("new")});
    QVERIFY2(listNew.out.startsWith("1\t P1 \t0:0:30\t0:0:49\n"), listNew.out.constData());
    // The tick of each command and, last, the second it really goes out at.
    const Result plan = run({QStringLiteral("plan"), m_file, QStringLiteral("1")});
    QCOMPARE(plan.exitCode, 0);
    QCOMPARE(plan.out, QByteArray("0\t44\trun light: constant light\t0.0\n0\t1000\t10.00 Hz\t1.3\n"
                                  "22\t1000\t10.00 Hz\t24.6\n30\t12\tstand-by\t34.4\n"
                                  "30\t12\tstand-by\t37.2\n"));
    // The settings' firmware unless told; nothing is opened.
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), {});
    const Result plan2 = run({QStringLiteral("plan"), m_file, QStringLiteral(" P1 ")});
    QVERIFY(plan2.out.startsWith("0\t30\t"));
    const Result plan3 = run({QStringLiteral("plan"), m_file, QStringLiteral("P1"),
                              QStringLiteral("--firmware"), QStringLiteral("old")});
    QCOMPARE(plan3.out, plan.out);
    // A Zrtrin program's frequencies stay hidden, as the window hides them: when its commands
    // go out, not what they are.
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Secret.txt"),
                 "[QQSecret]\r\nC\t\t2.500\t\tkHz\t0\t0\t4\t\r\n[STOP]\r\n");
    const Result secret =
        run({QStringLiteral("plan"), m_drive->host(QStringLiteral("C:\\ZRTherapy\\Secret.txt")),
             QStringLiteral("1"), QStringLiteral("--firmware"), QStringLiteral("old")});
    QCOMPARE(secret.exitCode, 0);
    QVERIFY2(secret.out.contains("0\t-\tfrequency (hidden)\t1.3\n") && !secret.out.contains("Hz") &&
                 !secret.out.contains("250000"),
             secret.out.constData());
    QCOMPARE(m_device->stream(), QByteArray());
}

void PlayerTest::playsTheRunPlan() {
    // Two programs twice, the second a sweep: each run whole, its commands as planned.
    const Result played =
        run({QStringLiteral("play"), m_file, QStringLiteral("1"), QStringLiteral("2"),
             QStringLiteral("--repeat"), QStringLiteral("2")});
    QCOMPARE(played.exitCode, 0);
    const QByteArray one = bytesOf(playback::planRun(block(programs, 1), oldFirmware()));
    const QByteArray two = bytesOf(playback::planRun(block(programs, 2), oldFirmware()));
    QVERIFY(m_device->waitForBytes(2 * (one.size() + two.size()), 10000));
    QCOMPARE(m_device->stream(), one + two + one + two);
    // Played to the end: nothing to resume.
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));
}

// Between two frequencies lie at least the seconds the plan puts between them: a wait left
// out shows as a command a second early. Sending takes time of its own, so a run falls behind
// its plan and only the gaps can tell. Waits run late, not early (a late one may shorten the
// next by as much), and the seconds are long enough here (200 ms) that half of one covers it.
void PlayerTest::pacesEachLineByItsSeconds() {
    const QByteArray pace = "[Pace]\r\n"
                            "A\t\t10.000\t\tHz\t0\t0\t3\t\r\n"
                            "S\t100.000\t200.000\t1.000\tHz\t0\t0\t12\t\r\n"
                            "B\t\t7.830\t\tHz\t0\t0\t2\t\r\n"
                            "[STOP]\r\n";
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Pace.txt"), pace);
    const double secondMs = 200;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZRT_TIME_SCALE"), QString::number(secondMs / 1000));
    process.setProcessEnvironment(environment);
    player_test::start(process, {QStringLiteral("play"),
                                 m_drive->host(QStringLiteral("C:\\ZRTherapy\\Pace.txt")),
                                 QStringLiteral("1")});
    QCOMPARE(player_test::finish(process).exitCode, 0);

    const QList<sim::PtyDevice::Received> heard = m_device->received();
    const playback::RunPlan plan = playback::planRun(block(pace, 1), oldFirmware());
    qsizetype at = 0;
    double previousMs = -1;
    qint64 previousTick = 0;
    int checked = 0;
    for (const playback::PlannedCommand &command : plan.commands) {
        if (command.line == 0) continue; // the run's light and its end have waits of their own
        while (at < heard.size() && heard.at(at).bytes != command.command)
            ++at;
        QVERIFY2(at < heard.size(), command.command.constData());
        const double atMs = heard.at(at++).atMs;
        if (previousMs >= 0) {
            const double dueMs = double(command.tick - previousTick) * secondMs;
            QVERIFY2(atMs - previousMs >= dueMs - secondMs / 2,
                     qPrintable(QStringLiteral("%1 at second %2 came %3 ms after the one "
                                               "before, due %4 ms after it")
                                    .arg(QString::fromLatin1(command.command))
                                    .arg(command.tick)
                                    .arg(atMs - previousMs)
                                    .arg(dueMs)));
            ++checked;
        }
        previousMs = atMs;
        previousTick = command.tick;
    }
    QCOMPARE(checked, 6); // the sweep's five commands, and the last line
}

void PlayerTest::stopBySignalEndsTheRunAndWritesTheEntry() {
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"), {});
    QTemporaryDir clients;
    const QString client = janNovak(clients.filePath(QStringLiteral("Novak.txt")));
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("Long"),
                                 QStringLiteral("--client"), client});
    // Signalled during the sweep, after its second step.
    const playback::RunPlan plan = playback::planRun(block(programs, 4), oldFirmware());
    QByteArray begun;
    for (const playback::PlannedCommand &command : plan.commands.mid(0, 4))
        begun += command.command;
    QVERIFY(m_device->waitForStream(begun, 60000));
    process.terminate();
    const Result stopped = player_test::finish(process);
    QVERIFY2(stopped.exitCode == 128 + SIGTERM, stopped.err.constData());
    // The run ends as Stop ends it: the device hears the end of the run.
    const QByteArray stream = m_device->stream();
    QVERIFY2(stream.startsWith(begun) && stream.endsWith("1212"), stream.constData());
    QVERIFY(stream.size() < begun.size() + 30);
    const QStringList protocol =
        platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt"));
    QCOMPARE(protocol.value(0), QStringLiteral("Jan Novak "));
    QVERIFY(protocol.value(7).startsWith(QStringLiteral("KXT Virir:  ")));
    QCOMPARE(protocol.value(8), QStringLiteral("1:0:0  Long "));
    QCOMPARE(protocol.value(9), QString(43, QLatin1Char('_')));
    QCOMPARE(protocol.size(), 10);
    // Health data: the protocol the player made, and its folder, are the user's alone.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const char *made :
         {"C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt", "C:\\ZRTherapy\\Protocol"})
        QVERIFY2(!(QFileInfo(m_drive->host(QString::fromLatin1(made))).permissions() & others),
                 made);
}

void PlayerTest::cutOffPlayResumesAtTheNextTick() {
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("Mid")});
    // Killed well into the sweep, with nothing said to the device.
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= 8; }, 60000));
    process.kill();
    QVERIFY(process.waitForFinished(10000));
    const Checkpoint cut = readCheckpoint(*m_drive, QStringLiteral("COM3"));
    QCOMPARE(cut.line, 1);
    QVERIFY(cut.tick >= 8);

    // A changed file is not resumed, and says why.
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Programs.txt"), programs + "\r\n");
    const Result refused = run({QStringLiteral("play"), QStringLiteral("--resume")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(oneLine(refused.err).contains("has changed since the play on COM3 was cut off"),
             refused.err.constData());

    // Unchanged again, it goes on: the run's light, the frequency at the cut, then every
    // command from the next tick on, and the end.
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Programs.txt"), programs);
    // Named as it was (the file alone is enough), on the port written as anyone types it.
    const Result resumed = run({QStringLiteral("play"), QStringLiteral("--resume"), m_file,
                                QStringLiteral("--port"), QStringLiteral("com3")});
    QCOMPARE(resumed.exitCode, 0);
    const playback::RunPlan plan = playback::planRun(block(programs, 6), oldFirmware());
    QByteArray expected = plan.commands.first().command;
    QByteArray atTheCut;
    for (const playback::PlannedCommand &command : plan.commands.mid(1)) {
        if (command.line == 1 && command.tick < cut.tick)
            atTheCut = command.command;
        else
            expected +=
                (atTheCut.isEmpty() ? QByteArray() : std::exchange(atTheCut, {})) + command.command;
    }
    // The killed player's bytes may still be on their way when the next one starts, so the
    // two are told apart by what each must be: the cut run a beginning of the plan, nothing
    // from the refused one, and the resumed run whole at the end.
    QVERIFY(QTest::qWaitFor([&] { return m_device->stream().endsWith(expected); }, 10000));
    const QByteArray cutRun = m_device->stream().chopped(expected.size());
    QVERIFY2(bytesOf(plan).startsWith(cutRun) && cutRun.size() > expected.first(2).size(),
             cutRun.constData());
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));
}

// The adapter pulled out in the middle of a run: the player cannot reach the device any more,
// says so and how to go on, and keeps its place; plugged in again, --resume goes on from there.
void PlayerTest::unpluggedDeviceStopsThePlayToResume() {
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("Mid")});
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= 8; }, 60000));
    m_device.reset();
    const Result lost = player_test::finish(process);
    QCOMPARE(lost.exitCode, 1);
    // Its log has the program's line once (then a line a minute), and why it stopped. The time
    // left is the run's real one: 140.7 s in all (8.7 s of light, first send and end codes, 40
    // sweep steps of 0.3 s), 2.6 s of it gone once the first tick begins.
    const QList<QByteArray> log = lost.err.split('\n');
    QCOMPARE(log.value(0), QByteArray("COM3  6 Mid  line 1/1  0:2:18 left of 0:2:21"));
    QVERIFY2(log.value(1) != log.value(0), lost.err.constData());
    QVERIFY2(lost.err.contains("kxt-play: COM3: "), lost.err.constData());
    QVERIFY2(lost.err.contains("kxt-play play --resume --port COM3"), lost.err.constData());
    const Checkpoint cut = readCheckpoint(*m_drive, QStringLiteral("COM3"));
    QCOMPARE(cut.line, 1);
    QVERIFY(cut.tick >= 8);

    m_device = std::make_unique<sim::PtyDevice>();
    QVERIFY(m_device->linkAs(m_drive->dosdevices() + QStringLiteral("/com3")));
    const Result resumed = run({QStringLiteral("play"), QStringLiteral("--resume")});
    QCOMPARE(resumed.exitCode, 0);
    // Where it goes on is cutOffPlayResumesAtTheNextTick's matter; here the run ends as planned.
    const playback::RunPlan plan = playback::planRun(block(programs, 6), oldFirmware());
    QVERIFY(QTest::qWaitFor([&] { return m_device->stream().endsWith(bytesOf(plan).right(4)); },
                            10000));
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));
}

void PlayerTest::twoPortsPlayAtOnceOnePortOnePlayer() {
    sim::PtyDevice second;
    QVERIFY(second.linkAs(m_drive->dosdevices() + QStringLiteral("/com4")));
    // The hour-long program on COM3 is still playing when the short one on COM4 has ended.
    QProcess longOne;
    player_test::start(longOne, {QStringLiteral("play"), m_file, QStringLiteral("Long")});
    QVERIFY(m_device->waitForStream("4420000", 60000));
    const Result shortOne = run({QStringLiteral("play"), m_file, QStringLiteral("3"),
                                 QStringLiteral("--port"), QStringLiteral("COM4")});
    QCOMPARE(shortOne.exitCode, 0);
    QCOMPARE(second.stream(), bytesOf(playback::planRun(block(programs, 3), oldFirmware())));
    QCOMPARE(longOne.state(), QProcess::Running);

    // The port in use refuses a second player, under its number or its device's path, before
    // it makes anything on the drive for its client's protocol.
    QTemporaryDir clients;
    const QString client = clients.filePath(QStringLiteral("Novak.txt"));
    {
        clients::ClientRecord record;
        record.Prijmeni = QStringLiteral("Novak");
        clients::DerivedNames names;
        names.AdresaAkt = QStringLiteral("Novak");
        names.PodadrJm = QStringLiteral("Novak");
        clients::writeClientFile(platform::windowsPath(client), record, names, QDate(2024, 5, 1),
                                 false);
    }
    const QMap<QString, QByteArray> before = driveContents(*m_drive);
    for (const QString &port : {QStringLiteral("COM3"), m_device->slavePath()}) {
        const Result refused =
            run({QStringLiteral("play"), m_file, QStringLiteral("3"), QStringLiteral("--port"),
                 port, QStringLiteral("--client"), client});
        QCOMPARE(refused.exitCode, 1);
        const QByteArray told = oneLine(refused.err);
        QVERIFY2(told.contains(("The device on " + port +
                                " is playing for another program: kxt-play of the user ")
                                   .toUtf8()),
                 refused.err.constData());
        QVERIFY2(oneLine(refused.err).contains(("kxt-play stop --port " + port).toUtf8()),
                 refused.err.constData());
    }
    QCOMPARE(driveContents(*m_drive).keys(), before.keys());

    // Another drive C whose COM3 is the same device meets the same claim.
    QTemporaryDir otherRoot;
    QVERIFY(QDir(otherRoot.path()).mkpath(QStringLiteral("drive_c")));
    QVERIFY(QDir(otherRoot.path()).mkpath(QStringLiteral("dosdevices")));
    QVERIFY(
        QFile::link(m_device->slavePath(), otherRoot.filePath(QStringLiteral("dosdevices/com3"))));
    QProcess elsewhere;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZRT_DRIVE_C"),
                       otherRoot.filePath(QStringLiteral("drive_c")));
    elsewhere.setProcessEnvironment(environment);
    player_test::start(elsewhere, {QStringLiteral("play"), m_file, QStringLiteral("3")});
    const Result fromElsewhere = player_test::finish(elsewhere);
    QCOMPARE(fromElsewhere.exitCode, 1);
    QVERIFY2(oneLine(fromElsewhere.err).contains("is playing for another program: kxt-play"),
             fromElsewhere.err.constData());

    // status tells the play; stop ends it as Stop does, and the device is free at once.
    const Result status = run({QStringLiteral("status")});
    QCOMPARE(status.exitCode, 0);
    QVERIFY2(status.out.startsWith("COM3\t") && status.out.contains("\tkxt-play (") &&
                 status.out.contains("Long"),
             status.out.constData());
    const QByteArray stopped =
        run({QStringLiteral("stop"), QStringLiteral("--port"), QStringLiteral("COM3")}).out;
    QCOMPARE(stopped, QByteArray("COM3: the play ended\n"));
    QCOMPARE(player_test::finish(longOne).exitCode, 128 + SIGTERM);
    QVERIFY(m_device->stream().startsWith("4420000") && m_device->stream().endsWith("1212"));
    QCOMPARE(run({QStringLiteral("status")}).out, QByteArray("no play is running\n"));
    QCOMPARE(
        run({QStringLiteral("stop"), QStringLiteral("--port"), QStringLiteral("COM3")}).exitCode,
        1);

    // The stopped play kept its place: a plain play on the port keeps it and says how to go on,
    // --replace starts anew.
    const qsizetype heard = m_device->stream().size();
    const Result kept = run({QStringLiteral("play"), m_file, QStringLiteral("3")});
    QCOMPARE(kept.exitCode, 1);
    QVERIFY2(oneLine(kept.err).contains("COM3: a play was cut off here (Programs.txt, program 1 of "
                                        "1, line 1); go on with it: kxt-play play --resume --port "
                                        "COM3"),
             kept.err.constData());
    QCOMPARE(m_device->stream().size(), heard);

    // A player killed outright leaves nothing that holds the device.
    QProcess killed;
    player_test::start(killed, {QStringLiteral("play"), m_file, QStringLiteral("Long"),
                                QStringLiteral("--replace")});
    QVERIFY(killed.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(run({QStringLiteral("status")}).out.startsWith("COM3\t"), 30000);
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QCOMPARE(run({QStringLiteral("play"), m_file, QStringLiteral("3"), QStringLiteral("--replace")})
                 .exitCode,
             0);
}

// What a kill in the middle of a save leaves goes with the next play on that port; another
// port's, and files that are no such leftovers, stay.
void PlayerTest::savesCutByAKillAreRemoved() {
    const QString folder = QStringLiteral("C:\\WooKxDaz9\\kxt-play\\");
    const QStringList gone = {QStringLiteral("COM3.checkpoint.Ab12Cd"),
                              QStringLiteral("COM3.protocol.txt.zZ9yY8")};
    const QStringList kept = {QStringLiteral("COM4.checkpoint.Ab12Cd"),
                              QStringLiteral("COM3.checkpoint.notes"),
                              QStringLiteral("COM3.checkpoint.Ab12Cd.bak")};
    for (const QString &name : gone + kept)
        m_drive->put(folder + name, "x");
    QCOMPARE(run({QStringLiteral("play"), m_file, QStringLiteral("3")}).exitCode, 0);
    for (const QString &name : gone)
        QVERIFY2(!platform::fileExists(folder + name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(platform::fileExists(folder + name), qPrintable(name));
}

// A user unit names its client in a variable of its own, blanks and all.
void PlayerTest::clientFromTheEnvironment() {
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"), {});
    QTemporaryDir clients;
    const QString client = janNovak(clients.filePath(QStringLiteral("Novak Jan  05031980.txt")));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KXT_PLAY_CLIENT"), client);
    process.setProcessEnvironment(environment);
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("3")});
    const Result played = player_test::finish(process);
    QVERIFY2(played.exitCode == 0, played.err.constData());
    const QStringList protocol =
        platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt"));
    QCOMPARE(protocol.value(0), QStringLiteral("Jan Novak "));
    QVERIFY2(protocol.value(8).endsWith(QStringLiteral("P2 ")), qPrintable(protocol.join(u'|')));
}

// The timeline as a picture: a PNG 1600 pixels wide unless --size says otherwise, an SVG
// naming the program's lines and saying how long a run takes (no run goes on: not when one
// would end), and nothing sent to the device.
void PlayerTest::plotsTheTimeline() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString png = out.filePath(QStringLiteral("p2.png"));
    const Result drawn =
        run({QStringLiteral("plot"), m_file, QStringLiteral("2"), QStringLiteral("-o"), png});
    QCOMPARE(drawn.exitCode, 0);
    QCOMPARE(drawn.err, QByteArray());
    const QImage picture(png);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(1600, 900));
    QCOMPARE(run({QStringLiteral("plot"), m_file, QStringLiteral("2"), QStringLiteral("-o"), png,
                  QStringLiteral("--size"), QStringLiteral("2400x700")})
                 .exitCode,
             0);
    QCOMPARE(QImage(png).size(), QSize(2400, 700));
    const QString svg = out.filePath(QStringLiteral("P1.SVG"));
    QCOMPARE(
        run({QStringLiteral("plot"), m_file, QStringLiteral("P1"), QStringLiteral("--output"), svg})
            .exitCode,
        0);
    QFile drawing(svg);
    QVERIFY(drawing.open(QIODevice::ReadOnly));
    // Well-formed XML whose root is an SVG drawing and whose texts name the program's line.
    QXmlStreamReader xml(&drawing);
    QString root;
    QStringList texts;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && root.isEmpty()) root = xml.name().toString();
        if (xml.isCharacters() && !xml.isWhitespace())
            texts.append(xml.text().toString().trimmed());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    // The line's label says what the device receives.
    QVERIFY2(texts.contains(QStringLiteral("A  10.00 Hz")), qPrintable(texts.join(u'|')));
    // As long as a run really takes, beside what the program's countdown counts.
    QVERIFY2(texts.contains(QStringLiteral("Total 0:00:39 (the program counts 0:00:30)")),
             qPrintable(texts.join(u'|')));
    QVERIFY2(texts.filter(QStringLiteral("ends at")).isEmpty(), qPrintable(texts.join(u'|')));
    QCOMPARE(m_device->stream(), QByteArray());
}

void PlayerTest::refusedInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("says");
    const QString file = QStringLiteral("@file");
    QTest::newRow("no command") << QStringList{} << 2 << QByteArray("a command is missing");
    QTest::newRow("unknown command")
        << QStringList{"jump", file} << 2 << QByteArray("unknown command 'jump'");
    QTest::newRow("unknown option")
        << QStringList{"list", file, "--loud"} << 2 << QByteArray("unknown option '--loud'");
    QTest::newRow("no file") << QStringList{"list"} << 2 << QByteArray("FILE is missing");
    QTest::newRow("no program") << QStringList{"plan", file} << 2
                                << QByteArray("FILE and PROGRAM are missing");
    QTest::newRow("two programs to plan")
        << QStringList{"plan", file, "1", "2"} << 2 << QByteArray("unexpected argument '2'");
    QTest::newRow("repeat 0") << QStringList{"play", file, "1", "--repeat", "0"} << 2
                              << QByteArray("--repeat is a number from 1 to 999, not '0'");
    QTest::newRow("firmware") << QStringList{"plan", file, "1", "--firmware", "newest"} << 2
                              << QByteArray("--firmware is old or new");
    QTest::newRow("port") << QStringList{"play", file, "1", "--port", "COM100"} << 2
                          << QByteArray("--port is COM1 to COM99 or a device path");
    QTest::newRow("port for a list")
        << QStringList{"list", file, "--port", "COM3"} << 2 << QByteArray("--port is for play");
    QTest::newRow("resume with another client")
        << QStringList{"play", "--resume", "--client", "x.txt"} << 2
        << QByteArray("--client cannot change a play that goes on");
    QTest::newRow("missing file") << QStringList{"play", "/nonexistent/p.txt", "1"} << 1
                                  << QByteArray("/nonexistent/p.txt: no such file");
    QTest::newRow("not a program file")
        << QStringList{"list", "@notes"} << 1 << QByteArray("not a program file");
    QTest::newRow("program number") << QStringList{"play", file, "9"} << 1
                                    << QByteArray("has no program 9 (its programs are 1 to 6)");
    QTest::newRow("program name") << QStringList{"plan", file, "P3"} << 1
                                  << QByteArray("has no program named 'P3'");
    QTest::newRow("two programs of that name")
        << QStringList{"play", file, "P2"} << 1
        << QByteArray("has 2 programs named 'P2' (2, 3): give its number");
    QTest::newRow("a line that cannot be read")
        << QStringList{"play", file, "1", "Bad"} << 1 << QByteArray("program 5 (Bad) has a line");
    QTest::newRow("no device on the port") << QStringList{"play", file, "1", "--port", "COM7"} << 1
                                           << QByteArray("COM7: no device answers");
    QTest::newRow("a device path that is none")
        << QStringList{"play", file, "1", "--port", "/nonexistent/tty"} << 1
        << QByteArray("/nonexistent/tty: no such device");
    QTest::newRow("client") << QStringList{"play", file, "1", "--client", "/nonexistent/c.txt"} << 1
                            << QByteArray("/nonexistent/c.txt: no such client file");
    QTest::newRow("plot without -o")
        << QStringList{"plot", file, "1"} << 2
        << QByteArray("plot needs -o OUT with one of .png, .pdf, .svg");
    QTest::newRow("plot to neither picture")
        << QStringList{"plot", file, "1", "-o", "p.jpg"} << 2
        << QByteArray("-o names a file ending in one of .png, .pdf, .svg, not 'p.jpg'");
    QTest::newRow("-o for a plan")
        << QStringList{"plan", file, "1", "-o", "p.png"} << 2 << QByteArray("--output is for plot");
    QTest::newRow("plot at a size too small")
        << QStringList{"plot", file, "1", "-o", "p.png", "--size", "100x900"} << 2
        << QByteArray("--size is WIDTHxHEIGHT in pixels, each from 200 to 10000, not '100x900'");
    QTest::newRow("--size for a plan") << QStringList{"plan", file, "1", "--size", "800x600"} << 2
                                       << QByteArray("--size is for plot");
    QTest::newRow("--size for check") << QStringList{"check", file, "--size", "800x600"} << 2
                                      << QByteArray("--size is not for check");
    QTest::newRow("plot where nothing can be written")
        << QStringList{"plot", file, "1", "-o", "/nonexistent/p.png"} << 1
        << QByteArray("cannot write /nonexistent/p.png");
    QTest::newRow("nothing to resume")
        << QStringList{"play", "--resume"} << 1 << QByteArray("no play on COM3 was cut off");
}

void PlayerTest::refusedInput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, says);
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Notes.txt"), "no headings here\r\n");
    arguments.replaceInStrings(QStringLiteral("@file"), m_file);
    arguments.replaceInStrings(QStringLiteral("@notes"),
                               m_drive->host(QStringLiteral("C:\\ZRTherapy\\Notes.txt")));
    const auto before = driveContents(*m_drive);
    const Result refused = run(arguments);
    QCOMPARE(refused.exitCode, exitCode);
    QVERIFY2(oneLine(refused.err).startsWith("kxt-play: ") && refused.err.contains(says),
             refused.err.constData());
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(m_device->stream(), QByteArray());
    const auto after = driveContents(*m_drive);
    QCOMPARE(after.keys(), before.keys());
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(PlayerTest)
#include "test_player.moc"
