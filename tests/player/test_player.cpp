// kxt-play run as users run it: what it lists and plans, what the device hears when it plays,
// a stop by signal, a play cut off and resumed, players on two ports, and every input it
// refuses.
#include "tests/player/Player.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/TestDrive.h"

#include "clients/ClientFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Waits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QCryptographicHash>
#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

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

// What --json printed, which must be one JSON object.
QJsonObject jsonOf(const Result &result) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.out, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning("not a JSON object: %s\n%s", qPrintable(error.errorString()),
                 result.out.constData());
        return {};
    }
    return document.object();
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

// A checkpoint as kxt-play writes it, of `hostPath` at its start, with `changed` ("key=value")
// put over its fields; a field given as "key=" alone is left out.
QByteArray handMadeCheckpoint(const QString &hostPath, const QStringList &changed) {
    QFile file(hostPath);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QList<std::pair<QString, QString>> fields = {
        {"file", hostPath},
        {"sha256",
         QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
        {"programs", "1"},
        {"repeat", "1"},
        {"firmware", "old"},
        {"client", ""},
        {"pass", "1"},
        {"index", "0"},
        {"line", "1"},
        {"tick", "0"},
        {"stage", "playing"},
        {"entry", "closed"}};
    QByteArray text = "kxt-play checkpoint 1\n";
    for (auto &[key, value] : fields) {
        bool dropped = false;
        for (const QString &change : changed) {
            if (change.section(u'=', 0, 0) != key) continue;
            value = change.section(u'=', 1);
            dropped = !change.contains(u'=') || (value.isEmpty() && key != QLatin1String("client"));
        }
        if (!dropped) text += (key + u'=' + value + u'\n').toUtf8();
    }
    return text;
}

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void listsAndPlans();
    void listAndPlanAsJson();
    void portsTellWhatEachNumberReaches();
    void ownMessagesInTheDrivesLanguage_data();
    void ownMessagesInTheDrivesLanguage();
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
    void cutBetweenProgramsLeavesOneEntryEach_data();
    void cutBetweenProgramsLeavesOneEntryEach();
    void resumedEntryInTheDrivesLanguage_data();
    void resumedEntryInTheDrivesLanguage();
    void checkpointKeepsTheTickWhoseWaitWasCut_data();
    void checkpointKeepsTheTickWhoseWaitWasCut();
    void checkpointIsReplacedWhole();
    void handMadeCheckpoints_data();
    void handMadeCheckpoints();
    void refusesATimeScaleItCannotKeep_data();
    void refusesATimeScaleItCannotKeep();
    void pathsAsTheWindowShowsThem();
    void driveCIsMadeOrItsObstacleNamed();
    void fileBytesReachTheTerminalEscaped();
    void progressInALogAndOnATerminal();
    void finishedPlayWhoseCheckpointCannotGo();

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
    // each resend or sweep step. The block total in the program's own form, the real length as
    // h:mm:ss. A time it cannot read is a question mark.
    QCOMPARE(list.out, QByteArray("1\t P1 \t0:0:30\t0:00:39\n2\t P2 \t0:1:0\t0:01:15\n"
                                  "3\t P2 \t0:0:2\t0:00:11\n4\t Long \t1:0:0\t1:06:09\n"
                                  "5\t Bad \t?\t?\n6\t Mid \t0:2:0\t0:02:21\n"));
    // The new firmware's light and end take 9.9 s more.
    const Result listNew =
        run({QStringLiteral("list"), m_file, QStringLiteral("--firmware"), QStringLiteral("new")});
    QVERIFY2(listNew.out.startsWith("1\t P1 \t0:0:30\t0:00:49\n"), listNew.out.constData());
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

// --json gives what the texts give, as numbers where they are numbers; the texts stay as they
// were, and a hidden program's frequencies stay hidden.
void PlayerTest::listAndPlanAsJson() {
    const Result text = run({QStringLiteral("list"), m_file});
    const Result json = run({QStringLiteral("list"), m_file, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.err, QByteArray());
    const QJsonObject list = jsonOf(json);
    QCOMPARE(list.value(u"file").toString(), m_file);
    QCOMPARE(list.value(u"firmware").toString(), QStringLiteral("old"));
    const QJsonArray programs = list.value(u"programs").toArray();
    QCOMPARE(programs.size(), 6);
    const QJsonObject p1 = programs.at(0).toObject();
    QCOMPARE(p1.value(u"number").toInt(), 1);
    QCOMPARE(p1.value(u"entry").toString(), QStringLiteral(" P1 "));
    QCOMPARE(p1.value(u"name").toString(), QStringLiteral("P1"));
    QVERIFY(p1.value(u"seconds").isDouble() && p1.value(u"runSeconds").isDouble());
    QCOMPARE(p1.value(u"seconds").toInt(), 30);
    QCOMPARE(p1.value(u"runSeconds").toInt(), 39);
    QCOMPARE(programs.at(3).toObject().value(u"runSeconds").toInt(), 3969); // 1:06:09
    const QJsonObject bad = programs.at(4).toObject();
    QVERIFY(bad.value(u"seconds").isNull() && bad.value(u"runSeconds").isNull());
    QCOMPARE(text.out.count('\n'), 6);

    // Every command of the plan's text, field by field.
    const Result planned = run({QStringLiteral("plan"), m_file, QStringLiteral("2")});
    const Result plannedJson =
        run({QStringLiteral("plan"), m_file, QStringLiteral("2"), QStringLiteral("--json")});
    QCOMPARE(plannedJson.exitCode, 0);
    const QJsonObject plan = jsonOf(plannedJson);
    QCOMPARE(plan.value(u"program").toObject().value(u"number").toInt(), 2);
    QCOMPARE(plan.value(u"hidden").toBool(true), false);
    QCOMPARE(plan.value(u"ticks").toInt(), 60);
    QCOMPARE(plan.value(u"runSeconds").toInt(), 75); // 0:01:15
    const QJsonArray commands = plan.value(u"commands").toArray();
    const QList<QByteArray> rows = planned.out.trimmed().split('\n');
    QCOMPARE(commands.size(), rows.size());
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QList<QByteArray> fields = rows.at(k).split('\t');
        const QJsonObject command = commands.at(k).toObject();
        QVERIFY(command.value(u"tick").isDouble() && command.value(u"atSeconds").isDouble());
        QCOMPARE(QByteArray::number(command.value(u"tick").toInt()), fields.at(0));
        QCOMPARE(command.value(u"command").toString().toUtf8(), fields.at(1));
        QCOMPARE(command.value(u"meaning").toString().toUtf8(), fields.at(2));
        QCOMPARE(QByteArray::number(command.value(u"atSeconds").toDouble(), 'f', 1), fields.at(3));
    }
    QCOMPARE(commands.at(1).toObject().value(u"line").toInt(), 1);
    QCOMPARE(commands.first().toObject().value(u"line").toInt(), 0);

    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Secret.txt"),
                 "[QQSecret]\r\nC\t\t2.500\t\tkHz\t0\t0\t4\t\r\n[STOP]\r\n");
    const Result secret =
        run({QStringLiteral("plan"), m_drive->host(QStringLiteral("C:\\ZRTherapy\\Secret.txt")),
             QStringLiteral("Secret"), QStringLiteral("--json")});
    QCOMPARE(secret.exitCode, 0);
    QVERIFY2(!secret.out.contains("250000") && !secret.out.contains("Hz"), secret.out.constData());
    const QJsonObject hidden = jsonOf(secret);
    QVERIFY(hidden.value(u"hidden").toBool());
    QCOMPARE(hidden.value(u"program").toObject().value(u"name").toString(),
             QStringLiteral("Secret"));
    int lineCommands = 0;
    for (const QJsonValue &value : hidden.value(u"commands").toArray()) {
        const QJsonObject command = value.toObject();
        if (command.value(u"line").toInt() == 0) {
            QVERIFY(command.contains(u"command")); // the light and the end are no secret
            continue;
        }
        ++lineCommands;
        QVERIFY(!command.contains(u"command") && !command.contains(u"meaning"));
        QVERIFY(command.value(u"atSeconds").isDouble());
    }
    QCOMPARE(lineCommands, 1);
    QCOMPARE(m_device->stream(), QByteArray());
}

// kxt-play ports on a pretend machine with one USB serial adapter plugged in (DeviceSim) and
// the links of dosdevices: each number with the device it reaches, the adapter by its node,
// its USB id and product, a link that leads nowhere, the default port without a device, an
// adapter no number reaches, and a machine where nothing is there.
void PlayerTest::portsTellWhatEachNumberReaches() {
    const QString root = m_drive->hostRoot();
    QProcess sim;
    sim.start(QStringLiteral(KXT_DEVICE_SIM), {QStringLiteral("--plug-in-under"), root,
                                               QStringLiteral("--drive-c"), m_drive->driveC()});
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(sim.waitForReadyRead(10000));
    QVERIFY2(sim.readLine().startsWith("DeviceSim: the USB serial adapter "),
             sim.readAllStandardError().constData());
    const auto unplug = [&sim] {
        if (sim.state() == QProcess::NotRunning) return;
        sim.terminate();
        sim.waitForFinished(5000);
    };
    const auto unplugged = qScopeGuard(unplug);
    const QByteArray pins = m_drive->dosdevices().toUtf8();
    const QByteArray node = root.toUtf8() + "/dev/ttyUSB0";
    const QByteArray adapter = "USB serial adapter 1a86:7523 USB Serial (DeviceSim)";
    const QByteArray pty = m_device->slavePath().toUtf8();

    // COM3, the adapter's number by the rule, is linked to another device.
    Result ports = run({QStringLiteral("ports")});
    QCOMPARE(ports.exitCode, 0);
    QCOMPARE(ports.out, "COM3\t" + pty + "\tlinked as " + pins + "/com3, the default port\n-\t" +
                            node + "\t" + adapter +
                            ", no port number reaches it: COM3 is linked to another device\n");

    // Linked by its stable name; a link to what is not there; the window's port set to COM7.
    QVERIFY(QFile::link(root + QStringLiteral("/dev/serial/by-path/"
                                              "pci-0000:00:14.0-usb-0:2:1.0-port0"),
                        m_drive->dosdevices() + QStringLiteral("/com5")));
    QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB9"),
                        m_drive->dosdevices() + QStringLiteral("/com6")));
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\COM_Nr.dat"), "7");
    ports = run({QStringLiteral("ports")});
    QCOMPARE(ports.exitCode, 0);
    QCOMPARE(ports.out,
             "COM3\t" + pty + "\tlinked as " + pins + "/com3\nCOM5\t" + node + "\t" + adapter +
                 ", linked as " + pins + "/com5\nCOM6\t/nonexistent/ttyUSB9\t" + "linked as " +
                 pins + "/com6, not there\n" + "COM7\t-\tno device answers to the default port\n");

    // Without COM3's link the rule gives the adapter the default COM3.
    QVERIFY(QFile::remove(m_drive->dosdevices() + QStringLiteral("/com3")));
    QVERIFY(QFile::remove(m_drive->host(QStringLiteral("C:\\WooKxDaz9\\COM_Nr.dat"))));
    ports = run({QStringLiteral("ports")});
    QVERIFY2(ports.out.startsWith("COM3\t" + node + "\t" + adapter + ", the default port\nCOM5\t"),
             ports.out.constData());

    // Nothing plugged in, nothing linked.
    unplug();
    QVERIFY(QDir(root + QStringLiteral("/sys")).removeRecursively());
    QVERIFY(QFile::remove(m_drive->dosdevices() + QStringLiteral("/com5")));
    QVERIFY(QFile::remove(m_drive->dosdevices() + QStringLiteral("/com6")));
    ports = run({QStringLiteral("ports")});
    QCOMPARE(ports.exitCode, 1);
    QCOMPARE(ports.out, "no port number reaches a device: no USB serial adapter is plugged in and "
                        "no port is linked in " +
                            pins + "\n");
    QCOMPARE(m_device->stream(), QByteArray());
}

// kxt-play's own words in the language of the drive: a refusal, an error, the progress of a
// play and the status. A drive that is not there yet is not made to learn its language.
void PlayerTest::ownMessagesInTheDrivesLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("refused");  // kxt-play jump
    QTest::addColumn<QString>("failed");   // kxt-play play FILE 9
    QTest::addColumn<QString>("progress"); // the last progress line of a play of program 3
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("unknownOption"); // kxt-play --bogus
    QTest::addColumn<QString>("options");       // the help's heading of the options
    QTest::newRow("Czech") << 0 << QString::fromUtf8(u8"neznámý příkaz „jump“; zkuste --help")
                           << QString::fromUtf8(u8"Programs.txt nemá program 9 (jeho programy "
                                                u8"jsou 1 až 6)")
                           << QString::fromUtf8(u8"COM3  3 P2  řádek 1/1  zbývá 0:00:00 z 0:00:11")
                           << QString::fromUtf8(u8"neběží žádné přehrávání")
                           << QString::fromUtf8(u8"neznámá volba „--bogus“; zkuste --help")
                           << QString::fromUtf8(u8"Volby:");
    QTest::newRow("English") << 1 << QStringLiteral("unknown command 'jump'; try --help")
                             << QStringLiteral("Programs.txt has no program 9 (its programs are "
                                               "1 to 6)")
                             << QStringLiteral("COM3  3 P2  line 1/1  0:00:00 left of 0:00:11")
                             << QStringLiteral("no play is running")
                             << QString::fromUtf8(u8"unknown option '--bogus'; try --help")
                             << QString::fromUtf8(u8"Options:");
    QTest::newRow("German") << 2 << QString::fromUtf8(u8"unbekannter Befehl „jump“; siehe --help")
                            << QString::fromUtf8(u8"Programs.txt hat kein Programm 9 (seine "
                                                 u8"Programme sind 1 bis 6)")
                            << QStringLiteral("COM3  3 P2  Zeile 1/1  noch 0:00:00 von 0:00:11")
                            << QStringLiteral("es läuft keine Wiedergabe")
                            << QString::fromUtf8(u8"unbekannte Option „--bogus“; siehe --help")
                            << QString::fromUtf8(u8"Optionen:");
    QTest::newRow("Swedish") << 3 << QString::fromUtf8(u8"okänt kommando ”jump”; se --help")
                             << QString::fromUtf8(u8"Programs.txt har inget program 9 (dess "
                                                  u8"program är 1 till 6)")
                             << QStringLiteral("COM3  3 P2  rad 1/1  0:00:00 kvar av 0:00:11")
                             << QString::fromUtf8(u8"ingen uppspelning pågår")
                             << QString::fromUtf8(u8"okänd flagga ”--bogus”; se --help")
                             << QString::fromUtf8(u8"Flaggor:");
    QTest::newRow("Russian") << 4 << QString::fromUtf8(u8"неизвестная команда «jump»; см. --help")
                             << QString::fromUtf8(u8"в Programs.txt нет программы 9 (его "
                                                  u8"программы — с 1 по 6)")
                             << QString::fromUtf8(u8"COM3  3 P2  строка 1/1  осталось 0:00:00 из "
                                                  u8"0:00:11")
                             << QString::fromUtf8(u8"ничего не воспроизводится")
                             << QString::fromUtf8(u8"неизвестный параметр «--bogus»; см. --help")
                             << QString::fromUtf8(u8"Параметры:");
}

void PlayerTest::ownMessagesInTheDrivesLanguage() {
    QFETCH(int, language);
    QFETCH(QString, refused);
    QFETCH(QString, failed);
    QFETCH(QString, progress);
    QFETCH(QString, status);
    QFETCH(QString, unknownOption);
    QFETCH(QString, options);
    m_drive->putLanguage(language);
    const auto said = [](const Result &result) {
        return QString::fromUtf8(result.err).trimmed().split(u'\n').last();
    };
    const Result jump = run({QStringLiteral("jump")});
    QCOMPARE(jump.exitCode, 2);
    QCOMPARE(said(jump), QStringLiteral("kxt-play: ") + refused);
    const Result bogus = run({QStringLiteral("--bogus")});
    QCOMPARE(bogus.exitCode, 2);
    QCOMPARE(QString::fromUtf8(bogus.err), QStringLiteral("kxt-play: ") + unknownOption + u'\n');
    // The help in that language too, each line within a terminal's 80 columns (but the usage,
    // which stays one line to copy).
    const Result help = run({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    const QStringList helpLines = QString::fromUtf8(help.out).split(u'\n');
    QVERIFY(helpLines.contains(options));
    for (const QString &line : helpLines.mid(1))
        QVERIFY2(line.size() < 80, qPrintable(line));
    const Result missing = run({QStringLiteral("play"), m_file, QStringLiteral("9")});
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(said(missing), QStringLiteral("kxt-play: ") + failed);
    const Result played = run({QStringLiteral("play"), m_file, QStringLiteral("3")});
    QCOMPARE(played.exitCode, 0);
    QCOMPARE(said(played), progress);
    QCOMPARE(QString::fromUtf8(run({QStringLiteral("status")}).out).trimmed(), status);
    // The checker's kinds stay as editors read them.
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\NoStop.txt"),
                 "[A]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n");
    QVERIFY(
        run({QStringLiteral("check"), m_drive->host(QStringLiteral("C:\\ZRTherapy\\NoStop.txt"))})
            .out.contains(":2:1: error: "));

    // No drive C yet: the desktop's language (the tests' C locale: English), and no drive made.
    QTemporaryDir elsewhere;
    const QString none = elsewhere.filePath(QStringLiteral("drive_c"));
    const Result fresh = run({QStringLiteral("jump")}, {{QStringLiteral("ZRT_DRIVE_C"), none}});
    QCOMPARE(fresh.err, QByteArray("kxt-play: unknown command 'jump'; try --help\n"));
    QVERIFY(!QFileInfo::exists(none));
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
    // A log's last lines: where the run stood when it stopped, and how to go on.
    const QList<QByteArray> log = stopped.err.trimmed().split('\n');
    QVERIFY2(log.size() >= 2 &&
                 log.at(log.size() - 2).startsWith("COM3  4 Long (Jan Novak)  line 1/1  1:06:") &&
                 log.last() == "kxt-play: stopped at program 1 of 1, line 1; go on with: kxt-play "
                               "play --resume --port COM3",
             stopped.err.constData());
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
// The place is the last command the device took, not the last second counted: a single
// frequency is sent again only every 23 seconds, and the seconds since it may have gone
// unheard.
void PlayerTest::unpluggedDeviceStopsThePlayToResume() {
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("P1")});
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= 5; }, 60000));
    m_device.reset();
    const Result lost = player_test::finish(process);
    QCOMPARE(lost.exitCode, 1);
    // Its log has the program's line once (then a line a minute), and why it stopped. The time
    // left is the run's real one: 39 s in all (1.3 s of light, 1.3 s of the first send, 30 s,
    // 0.3 s for the resend at second 22, 6.1 s of end codes), 2.6 s of it gone once the first
    // tick begins.
    const QList<QByteArray> log = lost.err.split('\n');
    QCOMPARE(log.value(0), QByteArray("COM3  1 P1  line 1/1  0:00:36 left of 0:00:39"));
    QVERIFY2(log.value(1) != log.value(0), lost.err.constData());
    QVERIFY2(lost.err.contains("kxt-play: COM3: "), lost.err.constData());
    QVERIFY2(lost.err.contains("kxt-play play --resume --port COM3"), lost.err.constData());
    const Checkpoint cut = readCheckpoint(*m_drive, QStringLiteral("COM3"));
    QCOMPARE(cut.line, 1);
    QCOMPARE(cut.tick, qint64(0));

    // The whole line again, from its frequency at second 0.
    m_device = std::make_unique<sim::PtyDevice>();
    QVERIFY(m_device->linkAs(m_drive->dosdevices() + QStringLiteral("/com3")));
    const Result resumed = run({QStringLiteral("play"), QStringLiteral("--resume")});
    QCOMPARE(resumed.exitCode, 0);
    const QByteArray whole = bytesOf(playback::planRun(block(programs, 1), oldFirmware()));
    QVERIFY(m_device->waitForBytes(whole.size(), 10000));
    QCOMPARE(m_device->stream(), whole);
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
    // The same for a program to read: who plays what, where it stands, numbers as numbers.
    const QJsonArray plays =
        jsonOf(run({QStringLiteral("status"), QStringLiteral("--json")})).value(u"plays").toArray();
    QCOMPARE(plays.size(), 1);
    const QJsonObject play = plays.first().toObject();
    QCOMPARE(play.value(u"port").toString(), QStringLiteral("COM3"));
    QCOMPARE(play.value(u"device").toString(), m_device->slavePath());
    QCOMPARE(play.value(u"program").toString(), QStringLiteral("kxt-play"));
    QCOMPARE(qint64(play.value(u"pid").toDouble()), longOne.processId());
    QCOMPARE(play.value(u"file").toString(), QStringLiteral("Programs.txt"));
    QCOMPARE(play.value(u"number").toInt(), 4);
    QCOMPARE(play.value(u"name").toString(), QStringLiteral("Long"));
    QCOMPARE(play.value(u"line").toInt(), 1);
    QCOMPARE(play.value(u"lines").toInt(), 1);
    QVERIFY(play.value(u"secondsLeft").isDouble());
    const int left = play.value(u"secondsLeft").toInt();
    QVERIFY2(left > 3600 && left < 3969, qPrintable(QString::number(left)));
    QVERIFY(QDateTime::fromString(play.value(u"since").toString(), Qt::ISODate).isValid());
    const QByteArray stopped =
        run({QStringLiteral("stop"), QStringLiteral("--port"), QStringLiteral("COM3")}).out;
    QCOMPARE(stopped, QByteArray("COM3: the play ended\n"));
    QCOMPARE(player_test::finish(longOne).exitCode, 128 + SIGTERM);
    QVERIFY(m_device->stream().startsWith("4420000") && m_device->stream().endsWith("1212"));
    QCOMPARE(run({QStringLiteral("status")}).out, QByteArray("no play is running\n"));
    QCOMPARE(jsonOf(run({QStringLiteral("status"), QStringLiteral("--json")})),
             (QJsonObject{{QStringLiteral("plays"), QJsonArray()}}));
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
    // Killed after its last program, before its checkpoint went: a place with nothing left,
    // which a new play does not have to keep.
    m_drive->put(folder + QStringLiteral("COM3.checkpoint"),
                 handMadeCheckpoint(m_file, {QStringLiteral("stage=done")}));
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
    // What is no client file is not read as one: it would name no protocol, or one of its own.
    QTest::newRow("a program file as the client")
        << QStringList{"play", file, "1", "--client", file} << 1
        << QByteArray("a program file, not a client file");
    QTest::newRow("a one-line file as the client")
        << QStringList{"play", file, "1", "--client", "@notes"} << 1
        << QByteArray("not a client file: it names no protocol file");
    QTest::newRow("a huge sparse file as the client")
        << QStringList{"play", file, "1", "--client", "@huge"} << 1
        << QByteArray("the file holds 1073741824 bytes, at most 1048576 are read");
    QTest::newRow("a folder as the client") << QStringList{"play", file, "1", "--client", "."} << 1
                                            << QByteArray(".: a folder, not a client file");
    QTest::newRow("a loop of links as the client")
        << QStringList{"play", file, "1", "--client", "@loop"} << 1
        << QByteArray("its symbolic links lead round in a loop");
    QTest::newRow("a loop of links as the program file")
        << QStringList{"list", "@loop"} << 1
        << QByteArray("its symbolic links lead round in a loop");
    QTest::newRow("a device that is no serial port")
        << QStringList{"play", file, "1", "--port", "/dev/null"} << 1
        << QByteArray("kxt-play: /dev/null: not a serial port (/dev/null)\n");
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
    QTest::newRow("--json for ports") << QStringList{"ports", "--json"} << 2
                                      << QByteArray("--json is for list, plan, status and check");
    QTest::newRow("ports of a file")
        << QStringList{"ports", file} << 2 << QByteArray("unexpected argument '");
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
    // Beside the drive, which the test reads whole.
    QTemporaryDir beside;
    QFile huge(beside.filePath(QStringLiteral("huge.txt")));
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 30));
    huge.close();
    arguments.replaceInStrings(QStringLiteral("@huge"), huge.fileName());
    QVERIFY(
        QFile::link(beside.filePath(QStringLiteral("b")), beside.filePath(QStringLiteral("a"))));
    QVERIFY(
        QFile::link(beside.filePath(QStringLiteral("a")), beside.filePath(QStringLiteral("b"))));
    arguments.replaceInStrings(QStringLiteral("@loop"), beside.filePath(QStringLiteral("a")));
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

namespace {

const QByteArray twoShort = "[One]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n"
                            "[Two]\r\nB\t\t7.830\t\tHz\t0\t0\t2\t\r\n[STOP]\r\n";

// The lines of a protocol that open an entry, and those that name the program played.
int entriesIn(const QStringList &protocol) {
    return int(std::count_if(protocol.begin(), protocol.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("KXT Virir:  "));
    }));
}

} // namespace

// A play cut anywhere between the end of a program's lines and the next program's first
// checkpoint, or before its checkpoint goes at the end: going on does only what is left. The
// device hears each program's run once and whole, end codes included, and the protocol gets
// one entry for each program.
void PlayerTest::cutBetweenProgramsLeavesOneEntryEach_data() {
    QTest::addColumn<QString>("cut");
    QTest::addColumn<int>("cutExit");
    for (const char *point : {"lines-done", "end-sent", "entry-done"}) {
        QTest::addRow("killed at %s", point) << QStringLiteral("kill:%1").arg(point) << 137;
        QTest::addRow("stopped at %s", point)
            << QStringLiteral("stop:%1").arg(point) << 128 + SIGTERM;
    }
    QTest::newRow("killed after the last program") << QStringLiteral("kill:played") << 137;
}

void PlayerTest::cutBetweenProgramsLeavesOneEntryEach() {
    QFETCH(QString, cut);
    QFETCH(int, cutExit);
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"), {});
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Short.txt"), twoShort);
    const QString file = m_drive->host(QStringLiteral("C:\\ZRTherapy\\Short.txt"));
    QTemporaryDir clients;
    const QString client = janNovak(clients.filePath(QStringLiteral("Novak.txt")));
    const Result cutOff = run({QStringLiteral("play"), file, QStringLiteral("One"),
                               QStringLiteral("Two"), QStringLiteral("--client"), client},
                              {{QStringLiteral("KXT_PLAY_CUT_AT"), cut}});
    QVERIFY2(cutOff.exitCode == cutExit, cutOff.err.constData());
    QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));

    const Result resumed = run({QStringLiteral("play"), QStringLiteral("--resume")});
    QVERIFY2(resumed.exitCode == 0, resumed.err.constData());
    const QByteArray whole = bytesOf(playback::planRun(block(twoShort, 1), oldFirmware())) +
                             bytesOf(playback::planRun(block(twoShort, 2), oldFirmware()));
    QVERIFY(m_device->waitForBytes(whole.size(), 10000));
    QTest::qWait(platform::scaled(3000)); // anything sent twice would come by now
    QCOMPARE(m_device->stream(), whole);
    QVERIFY(platform::fileExists(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt")));
    const QStringList protocol =
        platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt"));
    QCOMPARE(entriesIn(protocol), 2);
    QCOMPARE(protocol.count(QStringLiteral("0:0:2  One ")), 1);
    QCOMPARE(protocol.count(QStringLiteral("0:0:2  Two ")), 1);
    QVERIFY2(!protocol.join(u'|').contains(QStringLiteral("Resumed")),
             qPrintable(protocol.join(u'|')));
    QCOMPARE(protocol.size(), 7 + 2 * 3);
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));
}

// A player's entry and a resumed one, with the drive in another language: the protocol's
// header and the note that the run went on, after the program's line, speak it.
void PlayerTest::resumedEntryInTheDrivesLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("resumed");
    QTest::newRow("Czech") << 0 << QString::fromUtf8(u8"Narození:88.88.8888")
                           << QString::fromUtf8(u8"Pokračováno na řádku 1 po 0:00:03");
    QTest::newRow("German") << 2 << QStringLiteral("Geboren:88.88.8888")
                            << QStringLiteral("Fortgesetzt bei Zeile 1 nach 0:00:03");
}

void PlayerTest::resumedEntryInTheDrivesLanguage() {
    QFETCH(int, language);
    QFETCH(QString, birth);
    QFETCH(QString, resumed);
    m_drive->putLanguage(language);
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"), {});
    QTemporaryDir clients;
    const QString client = janNovak(clients.filePath(QStringLiteral("Novak.txt")));
    QCOMPARE(run({QStringLiteral("play"), m_file, QStringLiteral("3"), QStringLiteral("--client"),
                  client})
                 .exitCode,
             0);
    // Cut in its fourth second, and gone on with.
    QCOMPARE(run({QStringLiteral("play"), m_file, QStringLiteral("1"), QStringLiteral("--client"),
                  client},
                 {{QStringLiteral("KXT_PLAY_CUT_AT"), QStringLiteral("kill:tick:3")}})
                 .exitCode,
             137);
    QCOMPARE(run({QStringLiteral("play"), QStringLiteral("--resume")}).exitCode, 0);
    const QStringList protocol =
        platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt"));
    QCOMPARE(protocol.value(1), birth);
    QVERIFY(protocol.value(7).startsWith(QStringLiteral("KXT Virir:  ")));
    QCOMPARE(protocol.value(8), QStringLiteral("0:0:2  P2 "));
    QCOMPARE(protocol.value(9), QString(43, u'_'));
    QVERIFY(protocol.value(10).startsWith(QStringLiteral("KXT Virir:  ")));
    QCOMPARE(protocol.value(11), QStringLiteral("0:0:30  P1 "));
    QCOMPARE(protocol.value(12), resumed);
    QCOMPARE(protocol.value(13), QString(43, u'_'));
    QCOMPARE(protocol.size(), 14);
}

// Killed inside a tick's wait, the checkpoint holds that tick, not the next: a second the
// device may not have had whole is played again, never skipped. Rows: the first tick of a
// line, a sweep's step (a transaction of its own), a tick that only waits.
void PlayerTest::checkpointKeepsTheTickWhoseWaitWasCut_data() {
    QTest::addColumn<int>("tick");
    QTest::newRow("the line's first tick") << 0;
    QTest::newRow("a sweep step") << 2;
    QTest::newRow("a tick that waits") << 4;
}

void PlayerTest::checkpointKeepsTheTickWhoseWaitWasCut() {
    QFETCH(int, tick);
    const Result killed =
        run({QStringLiteral("play"), m_file, QStringLiteral("Mid")},
            {{QStringLiteral("KXT_PLAY_CUT_AT"), QStringLiteral("kill:tick:%1").arg(tick)}});
    QCOMPARE(killed.exitCode, 137);
    const Checkpoint cut = readCheckpoint(*m_drive, QStringLiteral("COM3"));
    QCOMPARE(cut.line, 1);
    QCOMPARE(cut.tick, qint64(tick));
}

// Each save replaces the checkpoint whole, by a new file renamed over it: whoever has the old
// one open still reads it whole, and a kill in the middle of a save leaves one or the other.
void PlayerTest::checkpointIsReplacedWhole() {
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("Long")});
    const QString path = m_drive->host(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint"));
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= 1; }, 60000));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    QVERIFY(before.contains("tick="));
    const qint64 tick = readCheckpoint(*m_drive, QStringLiteral("COM3")).tick;
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= tick + 2; }, 60000));
    QVERIFY(old.seek(0));
    QCOMPARE(old.readAll(), before);
    process.terminate();
    QCOMPARE(player_test::finish(process).exitCode, 128 + SIGTERM);
}

// Checkpoints made by hand or by mistake: a place that cannot be one of the program is
// refused with its cause and nothing is sent or written; one at a line's end goes on with the
// next line, and one written before stages were kept is a program that was playing.
void PlayerTest::handMadeCheckpoints_data() {
    QTest::addColumn<QString>("of");            // the program file it names
    QTest::addColumn<QStringList>("changed");   // fields over a checkpoint at the start
    QTest::addColumn<QStringList>("arguments"); // after play --resume
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("says");  // refused: what its one line says
    QTest::addColumn<QByteArray>("heard"); // played: what the device hears
    const QString two = QStringLiteral("TwoLines.txt"), list = QStringLiteral("Programs.txt");
    const auto refused = [&](const char *name, const QString &of, const QStringList &changed,
                             const char *says, const QStringList &arguments = {}) {
        QTest::newRow(name) << of << changed << arguments << 1 << QByteArray(says) << QByteArray();
    };
    refused("a program past the play's", two, {"index=1"}, "place past its programs");
    refused("a pass past the repeats", two, {"repeat=2", "pass=3"}, "pass beyond its repeats");
    refused("repeat 0", two, {"repeat=0"}, "not a checkpoint of kxt-play (a number)");
    refused("repeat 1000", two, {"repeat=1000"}, "repeat beyond 999");
    refused("an unknown firmware", two, {"firmware=newest"}, "unknown firmware");
    refused("an unknown stage", two, {"stage=halfway"}, "unknown stage");
    refused("a tick past the program", two, {"tick=2147483647"}, "tick 2147483647 lies beyond");
    refused("a line past the program", two, {"line=3"}, "line 3 lies beyond");
    refused("a tick outside its line", two, {"line=2", "tick=1"}, "tick 1 of line 2 lies beyond");
    refused("a program the file has not", two, {"programs=1 7"}, "program 7 lies beyond");
    refused("a folder for its file", QStringLiteral("@folder"), {}, "which is no program file");
    refused("another file named", two, {}, "was of", {QStringLiteral("@Programs.txt")});
    refused("another program named", list, {"programs=3"}, "was of other programs",
            {QStringLiteral("@Programs.txt"), QStringLiteral("1")});
    // Line 1 (3 s) has played whole: the run's light, line 2's frequency, the end.
    QTest::newRow("at the end of a line")
        << two << QStringList{"tick=3"} << QStringList{} << 0 << QByteArray()
        << QByteArray("44"
                      "783"
                      "12"
                      "12");
    QTest::newRow("from before stages were kept")
        << two << QStringList{"stage=", "entry=", "line=2", "tick=4"} << QStringList{} << 0
        << QByteArray()
        << QByteArray("44"
                      "783"
                      "12"
                      "12");
    QTest::newRow("of a play that had played to its end")
        << two << QStringList{"stage=done"} << QStringList{} << 0 << QByteArray() << QByteArray();
    QTest::newRow("named by its file and program, in the window's form")
        << list << QStringList{"programs=3"}
        << QStringList{QStringLiteral("C:\\ZRTherapy\\Programs.txt"), QStringLiteral("3")} << 0
        << QByteArray()
        << QByteArray("44"
                      "783"
                      "12"
                      "12");
}

void PlayerTest::handMadeCheckpoints() {
    QFETCH(QString, of);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, says);
    QFETCH(QByteArray, heard);
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\TwoLines.txt"),
                 "[Two]\r\nA\t\t10.000\t\tHz\t0\t0\t3\t\r\nB\t\t7.830\t\tHz\t0\t0\t2\t\r\n"
                 "[STOP]\r\n");
    const QString file = of == QLatin1String("@folder")
                             ? m_drive->driveC()
                             : m_drive->host(QStringLiteral("C:\\ZRTherapy\\") + of);
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint"),
                 handMadeCheckpoint(file, changed));
    arguments.replaceInStrings(QStringLiteral("@Programs.txt"), m_file);
    const auto before = driveContents(*m_drive);
    const Result resumed =
        run(QStringList{QStringLiteral("play"), QStringLiteral("--resume")} + arguments);
    QCOMPARE(resumed.exitCode, exitCode);
    if (exitCode != 0) {
        QVERIFY2(oneLine(resumed.err).startsWith("kxt-play: ") && resumed.err.contains(says),
                 resumed.err.constData());
        QCOMPARE(driveContents(*m_drive), before);
        QCOMPARE(m_device->stream(), QByteArray());
        return;
    }
    QVERIFY(m_device->waitForBytes(heard.size(), 10000));
    QCOMPARE(m_device->stream(), heard);
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\kxt-play\\COM3.checkpoint")));
}

// A time scale the wire cannot carry (commands that merge, waits that never end) or that is
// no number at all: refused before anything is sent or written.
void PlayerTest::refusesATimeScaleItCannotKeep_data() {
    QTest::addColumn<QString>("scale");
    for (const char *scale : {"0", "-1", "nan", "inf", "abc", "1e9", "3e6", "0.001", "0,05"})
        QTest::newRow(scale) << QString::fromLatin1(scale);
}

void PlayerTest::refusesATimeScaleItCannotKeep() {
    QFETCH(QString, scale);
    const auto before = driveContents(*m_drive);
    const Result refused = run({QStringLiteral("play"), m_file, QStringLiteral("3")},
                               {{QStringLiteral("ZRT_TIME_SCALE"), scale}});
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.err, ("kxt-play: ZRT_TIME_SCALE is '" + scale +
                           "', not a number from 0.01 to 100 (1 is real time); set it so or "
                           "unset it\n")
                              .toUtf8());
    QCOMPARE(m_device->stream(), QByteArray());
    QCOMPARE(driveContents(*m_drive), before);
}

// The program's own paths: C:\... on drive C and Z:\... for a host path, for the program file,
// the client file and a --resume's file; and a file whose name is in the code page of the
// program's users (copied from Windows as it was), which UTF-8 cannot spell.
void PlayerTest::pathsAsTheWindowShowsThem() {
    const Result byDrive =
        run({QStringLiteral("list"), QStringLiteral("C:\\ZRTherapy\\Programs.txt")});
    QCOMPARE(byDrive.exitCode, 0);
    QVERIFY(byDrive.out.startsWith("1\t P1 \t0:0:30\t0:00:39\n"));
    const QString zForm = QStringLiteral("Z:") + QString(m_file).replace(u'/', u'\\');
    QCOMPARE(run({QStringLiteral("plan"), zForm, QStringLiteral("1")}).exitCode, 0);

    // Bytes E8 ED F8: "číř" in Windows-1250, no UTF-8 at all.
    const QString folder = m_drive->host(QStringLiteral("C:\\ZRTherapy"));
    QFile named(folder + QStringLiteral("/x.txt"));
    QVERIFY(named.open(QIODevice::WriteOnly));
    named.write(programs);
    named.close();
    const QByteArray raw = QFile::encodeName(folder) + "/\xe8\xed\xf8.txt";
    QVERIFY(::rename(QFile::encodeName(named.fileName()).constData(), raw.constData()) == 0);
    // Qt could not remove it with the drive: its name is no text Qt can spell.
    const auto removed = qScopeGuard([raw] { ::unlink(raw.constData()); });
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" list \"$1/$(printf '\\350\\355\\370').txt\""),
                 QStringLiteral(KXT_PLAY), folder});
    QVERIFY(shell.waitForFinished(30000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    QVERIFY(shell.readAllStandardOutput().startsWith("1\t P1 \t0:0:30\t0:00:39\n"));

    // A client in the window's form; cut, and gone on with in that form too.
    m_drive->put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"), {});
    QVERIFY(QDir().mkpath(m_drive->host(QStringLiteral("C:\\ZRTherapy\\QDBZ5"))));
    janNovak(m_drive->host(QStringLiteral("C:\\ZRTherapy\\QDBZ5\\Novak.txt")));
    QCOMPARE(run({QStringLiteral("play"), QStringLiteral("C:\\ZRTherapy\\Programs.txt"),
                  QStringLiteral("1"), QStringLiteral("--client"),
                  QStringLiteral("C:\\ZRTherapy\\QDBZ5\\Novak.txt")},
                 {{QStringLiteral("KXT_PLAY_CUT_AT"), QStringLiteral("kill:tick:1")}})
                 .exitCode,
             137);
    const Result resumed = run({QStringLiteral("play"), QStringLiteral("--resume"), zForm});
    QVERIFY2(resumed.exitCode == 0, resumed.err.constData());
    QCOMPARE(
        platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt")).value(0),
        QStringLiteral("Jan Novak "));
}

// Drive C that is not there is made; one that cannot be is refused, saying what is in the
// way, before the device hears anything.
void PlayerTest::driveCIsMadeOrItsObstacleNamed() {
    QTemporaryDir elsewhere;
    const QString missing = elsewhere.filePath(QStringLiteral("new/drive_c"));
    const Result made = run({QStringLiteral("play"), m_file, QStringLiteral("3"),
                             QStringLiteral("--port"), m_device->slavePath()},
                            {{QStringLiteral("ZRT_DRIVE_C"), missing}});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    QVERIFY(QFileInfo(missing + QStringLiteral("/WooKxDaz9/kxt-play")).isDir());
    const qsizetype heard = m_device->stream().size();

    QFile blocking(elsewhere.filePath(QStringLiteral("file")));
    QVERIFY(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    const Result refused =
        run({QStringLiteral("play"), m_file, QStringLiteral("3"), QStringLiteral("--port"),
             m_device->slavePath()},
            {{QStringLiteral("ZRT_DRIVE_C"), blocking.fileName() + QStringLiteral("/drive_c")}});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(oneLine(refused.err).contains((blocking.fileName() + " is not a folder").toUtf8()),
             refused.err.constData());
    QTest::qWait(platform::scaled(2000));
    QCOMPARE(m_device->stream().size(), heard);
}

// A file's bytes never steer the terminal: control characters in what kxt-play prints (the
// list, the plan, its errors and its progress) are shown escaped.
void PlayerTest::fileBytesReachTheTerminalEscaped() {
    // ESC clears the screen, NUL cuts the line, DEL and the C1 control CSI (a UTF-8 file).
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Odd.txt"),
                 "\xEF\xBB\xBF[Cl\x1B[2Jear\x7F]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n"
                 "[Cu\xC2\x9Bt\x01]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n[STOP]\r\n");
    const QString odd = m_drive->host(QStringLiteral("C:\\ZRTherapy\\Odd.txt"));
    const auto raw = [](const QByteArray &bytes) {
        for (const char c : bytes)
            if ((uchar(c) < 0x20 && c != '\t' && c != '\n') || uchar(c) == 0x7F) return true;
        return bytes.contains("\xC2\x9B");
    };
    const Result list = run({QStringLiteral("list"), odd});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out, QByteArray("1\t Cl\\x1B[2Jear\\x7F \t0:0:2\t0:00:11\n2\t Cu\\x9Bt\\x01 "
                                  "\t0:0:2\t0:00:11\n"));
    // JSON escapes them its own way, and they are the file's again once read.
    const Result json = run({QStringLiteral("list"), odd, QStringLiteral("--json")});
    QVERIFY2(json.exitCode == 0 && !raw(json.out), json.out.constData());
    const QJsonArray entries = jsonOf(json).value(u"programs").toArray();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).toObject().value(u"name").toString(),
             QStringLiteral("Cl\x1B[2Jear\x7F"));
    QCOMPARE(entries.at(1).toObject().value(u"name").toString(), QStringLiteral("Cu\u009Bt\x01"));
    const Result missing = run({QStringLiteral("plan"), odd, QStringLiteral("a\x1B[2Jb")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(!raw(missing.err) && missing.err.contains("'a\\x1B[2Jb'"), missing.err.constData());
    const Result played =
        run({QStringLiteral("play"), odd, QStringLiteral("1"), QStringLiteral("2")});
    QCOMPARE(played.exitCode, 0);
    QVERIFY2(!raw(played.err) && played.err.contains("Cl\\x1B[2Jear\\x7F"), played.err.constData());
}

// The progress of a play: in a log, a line at each program line and at the end of each
// program, with the pass and the time left in all; on a terminal one row rewritten in place,
// never wider than the terminal. A client heading's birth date, address, telephone and e-mail
// stay out of both.
void PlayerTest::progressInALogAndOnATerminal() {
    m_drive->put(QStringLiteral("C:\\ZRTherapy\\Client.txt"),
                 "[Client=Novak;Jan;;05.03.1980;Street 1;Town;n1;n2;777123456;jan@x.cz]\r\n"
                 "A\t\t10.000\t\tHz\t0\t0\t3\t\r\n[Other]\r\nB\t\t7.830\t\tHz\t0\t0\t2\t\r\n"
                 "[STOP]\r\n");
    const QString file = m_drive->host(QStringLiteral("C:\\ZRTherapy\\Client.txt"));
    const QStringList arguments = {QStringLiteral("play"),     file,
                                   QStringLiteral("1"),        QStringLiteral("2"),
                                   QStringLiteral("--repeat"), QStringLiteral("2")};
    const auto private_ = [](const QByteArray &text) {
        for (const char *kept : {"1980", "Street", "Town", "777123456", "jan@x.cz", "n1"})
            if (text.contains(kept)) return true;
        return false;
    };
    const Result logged = run(arguments);
    QCOMPARE(logged.exitCode, 0);
    const QList<QByteArray> log = logged.err.trimmed().split('\n');
    // The times a run really takes: Client 11.7 s (1.3 s of light, 1.3 s of its first send,
    // 3 s, 6.1 s of end codes), Other 10.7 s, and 0.5 s between two runs.
    QCOMPARE(log.value(0), QByteArray("COM3  pass 1/2  1/2: 1 Client (Jan Novak)  line 1/1  "
                                      "0:00:09 left of 0:00:12, 0:00:44 in all"));
    QVERIFY2(log.contains("COM3  pass 1/2  1/2: 1 Client (Jan Novak)  line 1/1  0:00:00 left of "
                          "0:00:12, 0:00:35 in all"),
             logged.err.constData());
    QVERIFY2(log.contains("COM3  pass 2/2  1/2: 1 Client (Jan Novak)  line 1/1  0:00:09 left of "
                          "0:00:12, 0:00:20 in all"),
             logged.err.constData());
    QCOMPARE(log.last(),
             QByteArray("COM3  pass 2/2  2/2: 2 Other  line 1/1  0:00:00 left of 0:00:11"));
    QVERIFY2(!private_(logged.err), logged.err.constData());

    // A terminal 50 columns wide.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0);
    const auto closed = qScopeGuard([master] { ::close(master); });
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    winsize size{};
    size.ws_col = 50;
    size.ws_row = 20;
    QVERIFY(::ioctl(master, TIOCSWINSZ, &size) == 0);
    QProcess process;
    process.setStandardErrorFile(QString::fromLocal8Bit(::ptsname(master)));
    player_test::start(process, arguments);
    QByteArray shown;
    const auto readShown = [&] {
        char buffer[4096];
        pollfd ready{master, POLLIN, 0};
        while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            shown.append(buffer, n);
        }
    };
    while (!process.waitForFinished(50))
        readShown();
    readShown();
    QCOMPARE(process.exitCode(), 0);
    const QList<QByteArray> rows =
        shown.replace("\r\n", "\n").replace("\r\x1B[K", "\n").split('\n');
    int progressRows = 0;
    for (const QByteArray &row : rows) {
        QVERIFY2(row.size() < 50, row.constData());
        if (row.startsWith("COM3  pass ")) ++progressRows;
    }
    QVERIFY2(progressRows >= 10, shown.constData());
    // The last row the play showed: its last program at its end.
    QByteArray last;
    for (const QByteArray &row : rows)
        if (row.startsWith("COM3")) last = row;
    QVERIFY2(last.startsWith("COM3  pass 2/2  2/2: 2 Other  line 1/1  0:00:00 "),
             shown.constData());
    QVERIFY2(!private_(shown), shown.constData());
}

// The drive turns read-only during a play: the play goes on to its end and says so, which file
// to remove, and that a --resume would play again what it has played.
void PlayerTest::finishedPlayWhoseCheckpointCannotGo() {
    if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    QProcess process;
    player_test::start(process, {QStringLiteral("play"), m_file, QStringLiteral("P1")});
    QVERIFY(QTest::qWaitFor(
        [&] { return readCheckpoint(*m_drive, QStringLiteral("COM3")).tick >= 3; }, 60000));
    const QString folder = m_drive->host(QStringLiteral("C:\\WooKxDaz9\\kxt-play"));
    const ReadOnlyFolder readOnly(folder);
    QVERIFY(readOnly.isMounted());
    const Result played = player_test::finish(process);
    QCOMPARE(played.exitCode, 0);
    const QList<QByteArray> log = played.err.trimmed().split('\n');
    QVERIFY2(log.last().startsWith("kxt-play: COM3: the play finished, but its checkpoint cannot "
                                   "be removed (") &&
                 log.last().endsWith(("remove " + folder +
                                      "/COM3.checkpoint yourself, or a --resume would play again "
                                      "from where it last stood")
                                         .toUtf8()),
             played.err.constData());
    QCOMPARE(played.err.count("no checkpoint kept"), 1);
    const QByteArray whole = bytesOf(playback::planRun(block(programs, 1), oldFirmware()));
    QVERIFY(m_device->waitForBytes(whole.size(), 10000));
    QCOMPARE(m_device->stream(), whole);
}

QTEST_GUILESS_MAIN(PlayerTest)
#include "test_player.moc"
