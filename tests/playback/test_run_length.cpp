// How long a run really takes, as both engines play it: every command the window or the player
// writes goes out when the run's times say, and the run ends when they say. Judged by the
// pacing the engines keep, counted from the waits they start (Rig::pacedMs), never timed: a busy
// machine neither shortens nor lengthens it.
#include "clients/ClientFile.h"
#include "platform/DeviceClaim.h"
#include "platform/Pacing.h"
#include "platform/Paths.h"
#include "playback/Run.h"
#include "playback/Timing.h"
#include "player/Player.h"
#include "tests/support/Playing.h"

#include <QTest>

namespace {

// PowerEN's first program (8 s, a sweep of 12 s, 6 s), a line sent again after 23 ticks with
// a line of no time before it, and one more to follow it in a play.
const QByteArray programs = "[Relaxation]\r\n"
                            "Alpha\t\t10.000\t\tHz\t0\t0\t8\t\r\n"
                            "Sweep\t100.000\t200.000\t1.000\tHz\t0\t0\t12\t\r\n"
                            "Theta\t\t7.830\t\tHz\t0\t0\t6\t\r\n"
                            "[Refresh]\r\n"
                            "Zero\t\t528.000\t\tHz\t0\t0\t0\t\r\n"
                            "Held\t\t10.000\t\tHz\t0\t0\t25\t\r\n"
                            "[Short]\r\n"
                            "B\t\t7.830\t\tHz\t0\t0\t2\t\r\n"
                            "[STOP]\r\n";

const QString protocolFlag = QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat");

// Nominal milliseconds as the waits count them on this test's time scale. Every wait of a run
// (1000, 500, 1500 and 300 ms) is a whole number of milliseconds at the scales tests use, so
// the counts are exact.
qint64 onScale(qint64 nominalMs) {
    return qRound64(double(nominalMs) * platform::timeScale());
}

// The pacing each write came after, counted from `before`, and the bytes written.
struct Kept {
    QList<qint64> atMs;
    QByteArrayList commands;
};
Kept keptSince(const Rig &rig, qsizetype first, qint64 before) {
    Kept kept;
    for (const Rig::Written &write : rig.written.mid(first)) {
        kept.atMs.append(write.pacedMs - before);
        kept.commands.append(write.bytes);
    }
    return kept;
}

// What a run's times say: each command with when it is written, nominal ms.
struct Due {
    QList<qint64> atMs;
    QByteArrayList commands;
    void add(const playback::RunPlan &plan, const playback::RunTimes &times, qint64 fromMs) {
        for (qsizetype k = 0; k < plan.commands.size(); ++k) {
            atMs.append(onScale(fromMs + times.sentAtMs.at(k)));
            commands.append(plan.commands.at(k).command);
        }
    }
};

} // namespace

class RunLengthTest : public QObject {
    Q_OBJECT
private slots:
    void windowRunKeepsItsTimes_data();
    void windowRunKeepsItsTimes();
    void playerKeepsItsTimes_data();
    void playerKeepsItsTimes();
};

void RunLengthTest::windowRunKeepsItsTimes_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<int>("entry");
    for (const bool newFirmware : {false, true}) {
        const char *mode = newFirmware ? "new firmware" : "old firmware";
        QTest::addRow("%s: lines and a sweep", mode) << newFirmware << false << 0;
        QTest::addRow("%s: a line of no time, a frequency sent again", mode)
            << newFirmware << false << 1;
        QTest::addRow("%s: with a protocol entry", mode) << newFirmware << true << 2;
    }
}

void RunLengthTest::windowRunKeepsItsTimes() {
    QFETCH(bool, newFirmware);
    QFETCH(bool, protocol);
    QFETCH(int, entry);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    const QString protocolFile = QStringLiteral("C:\\ZRTherapy\\Protocol\\Jan SUMA.txt");
    if (protocol) {
        rig.put(protocolFlag);
        rig.put(protocolFile, "Jan\r\n");
        form->PRSAdresaProt = protocolFile;
    }
    openProgram(rig, *form, programs, entry);
    const qsizetype first = rig.written.size();
    const qint64 before = rig.pacedMs;
    form->PlayClick();
    const qint64 kept = rig.pacedMs - before;

    // The window's light choices after its start-up: constant light at the first power, the
    // first stand-by light.
    playback::RunSettings settings;
    settings.newFirmware = newFirmware;
    settings.runLight = newFirmware ? QStringLiteral("30") : QStringLiteral("44");
    settings.standby = QStringLiteral("20");
    settings.protocolEntry = protocol;
    const playback::RunPlan plan = playback::planRun(form->MemoPlay, settings);
    const playback::RunTimes times = playback::runTimes(plan, settings);
    Due due;
    due.add(plan, times, 0);
    const Kept written = keptSince(rig, first, before);
    QCOMPARE(written.commands, due.commands);
    QCOMPARE(written.atMs, due.atMs);
    QCOMPARE(kept, onScale(times.totalMs));
    // The entry whose closing the times count was written.
    if (protocol) QCOMPARE(platform::readLines(protocolFile).size(), 4);
}

void RunLengthTest::playerKeepsItsTimes_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<bool>("protocol");
    QTest::addColumn<QList<int>>("programs");
    QTest::addColumn<int>("repeat");
    for (const bool newFirmware : {false, true}) {
        const char *mode = newFirmware ? "new firmware" : "old firmware";
        QTest::addRow("%s: one program", mode) << newFirmware << false << QList<int>{1} << 1;
        // The pause before each program but the first, a pass's first program included.
        QTest::addRow("%s: two programs twice, with protocol entries", mode)
            << newFirmware << true << QList<int>{2, 3} << 2;
    }
}

void RunLengthTest::playerKeepsItsTimes() {
    QFETCH(bool, newFirmware);
    QFETCH(bool, protocol);
    QFETCH(QList<int>, programs);
    QFETCH(int, repeat);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\ZRTherapy\\Programs.txt"), ::programs);
    player::PlayRequest request;
    request.port = QStringLiteral("COM3");
    request.file = player::loadFile(rig.drive.host(QStringLiteral("C:\\ZRTherapy\\Programs.txt")));
    request.programs = programs;
    request.repeat = repeat;
    request.newFirmware = newFirmware;
    if (protocol) {
        rig.put(protocolFlag);
        clients::ClientRecord record;
        record.Prijmeni = QStringLiteral("Novak");
        record.Jmeno = QStringLiteral("Jan");
        clients::DerivedNames names;
        names.AdresaAkt = names.PodadrJm = QStringLiteral("NovakJan");
        const QString client = QStringLiteral("C:\\ZRTherapy\\QDBZ5\\Novak Jan  01011980.txt");
        rig.put(client, {});
        clients::writeClientFile(client, record, names, QDate(2024, 5, 1), false);
        request.client = rig.drive.host(client);
    }
    const qsizetype first = rig.written.size();
    const qint64 before = rig.pacedMs;
    // What the player tells whoever asks who holds the device, as each command goes out.
    QStringList told;
    rig.onWrite = [&](const QByteArray &) {
        told.append(platform::DeviceClaim::held().value(0).what);
    };
    QCOMPARE(player::play(request), 0);
    rig.onWrite = nullptr;
    const qint64 kept = rig.pacedMs - before;

    Due due;
    QList<qint64> runs;
    QList<std::pair<qsizetype, qint64>> firstTicks; // a run's first line's send, its tick 0
    qint64 startMs = 0;
    for (int pass = 0; pass < repeat; ++pass)
        for (const int number : programs) {
            const player::Program program = player::programOf(request.file, number);
            playback::RunSettings settings = player::runSettings(newFirmware, false);
            settings.protocolEntry = protocol;
            const playback::RunPlan plan = player::planOf(program, settings);
            const playback::RunTimes times = playback::runTimes(plan, settings);
            firstTicks.append({due.atMs.size() + plan.startCommands, startMs + times.tickAtMs(0)});
            due.add(plan, times, startMs);
            runs.append(times.totalMs);
            startMs = playback::playLengthMs(runs) + platform::nextProgramPauseMs;
        }
    const Kept written = keptSince(rig, first, before);
    QCOMPARE(written.commands, due.commands);
    QCOMPARE(written.atMs, due.atMs);
    QCOMPARE(kept, onScale(playback::playLengthMs(runs)));
    // When a run's first line goes out, the rest of the whole play is what is left.
    const qint64 playMs = playback::playLengthMs(runs);
    for (const auto &[command, tickZeroMs] : firstTicks)
        QVERIFY2(told.value(command).endsWith(
                     QStringLiteral(", %1 left")
                         .arg(playback::clockText(playback::wholeSeconds(playMs - tickZeroMs)))),
                 qPrintable(told.value(command)));
    if (protocol)
        QCOMPARE(platform::readLines(QStringLiteral("C:\\ZRTherapy\\Protocol\\NovakJan SUMA.txt"))
                     .count(QString(43, QLatin1Char('_'))),
                 1 + programs.size() * repeat);
}

QTEST_MAIN(RunLengthTest)
#include "test_run_length.moc"
