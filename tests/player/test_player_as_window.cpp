// The window and kxt-play play the same program on two pseudo-terminals: the device hears the
// same bytes from both, and they are the run plan's.
#include "tests/player/Player.h"
#include "tests/support/Playing.h"

#include "platform/Paths.h"
#include "platform/Waits.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <optional>

class PlayerAsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void sameCommandsAsTheWindow_data();
    void sameCommandsAsTheWindow();
    void oneDeviceOneOwner();
};

void PlayerAsWindowTest::sameCommandsAsTheWindow_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("runLight"); // the plan's light codes, as the window chooses them
    const QByteArray lines = "[Plain]\r\n"
                             "A\t\t10.000\t\tHz\t0\t0\t25\t\r\n"
                             "B\t\t7.830\t\tHz\t0\t0\t0\t\r\n"
                             "[Sweep]\r\n"
                             "S\t100.000\t200.000\t1.000\tHz\t0\t0\t20\t\r\n"
                             "[QQSecret]\r\n"
                             "C\t\t2.500\t\tkHz\t0\t0\t4\t\r\n"
                             "[STOP]\r\n";
    // Two firmware modes times three programs make six rows.
    for (const bool newFirmware : {false, true}) {
        const char *mode = newFirmware ? "new firmware" : "old firmware";
        QTest::addRow("%s: a frequency again after 23 s, a line of 0 s", mode)
            << newFirmware << lines << 0 << QByteArray(newFirmware ? "30" : "44");
        QTest::addRow("%s: a sweep", mode)
            << newFirmware << lines << 1 << QByteArray(newFirmware ? "30" : "44");
        // A Zrtrin program blends its light.
        QTest::addRow("%s: a Zrtrin program", mode)
            << newFirmware << lines << 2 << QByteArray(newFirmware ? "50" : "55");
    }
}

void PlayerAsWindowTest::sameCommandsAsTheWindow() {
    QFETCH(bool, newFirmware);
    QFETCH(QByteArray, file);
    QFETCH(int, entry);
    QFETCH(QByteArray, runLight);
    LINKED_RIG(rig);
    // Put before the window starts and before kxt-play runs. The player is given no --firmware, so
    // it takes the mode from the drive as well.
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    sim::PtyDevice playerDevice;
    QVERIFY(playerDevice.linkAs(rig.drive.dosdevices() + QStringLiteral("/com4")));

    auto form = startedWindow();
    openProgram(rig, *form, file, entry);
    // Counted after the program is opened, so that only what PlayClick sends is compared.
    const int before = static_cast<int>(rig.sent().size());
    form->PlayClick();
    const QByteArray window = rig.sentSince(before).join();

    // Entries count from 0 here but kxt-play counts programs from 1: entry 2 is asked for as
    // program 3.
    const player_test::Result played = player_test::run(
        {QStringLiteral("play"), rig.drive.host(QStringLiteral("C:\\ZRTherapy\\test.txt")),
         QString::number(entry + 1), QStringLiteral("--port"), QStringLiteral("COM4")});
    QCOMPARE(played.exitCode, 0);
    // Bytes can still be in the pseudo-terminal after the player has exited. The wait needs only
    // enough of them; the comparison after it also catches extra ones.
    QVERIFY(playerDevice.waitForBytes(window.size(), 10000));
    QCOMPARE(playerDevice.stream(), window);

    playback::RunSettings settings;
    settings.newFirmware = newFirmware;
    settings.runLight = QString::fromLatin1(runLight);
    settings.standby = QStringLiteral("20");
    QCOMPARE(player_test::bytesOf(playback::planRun(form->MemoPlay, settings)), window);
}

// The window's run and a player's play each own the device: the second party is told who
// holds it and how to end that play, sends nothing, and the window goes on.
void PlayerAsWindowTest::oneDeviceOneOwner() {
    LINKED_RIG(rig);
    const QByteArray file = "[Long]\r\nA\t\t10.000\t\tHz\t0\t0\t3600\t\r\n"
                            "[Short]\r\nB\t\t7.830\t\tHz\t0\t0\t2\t\r\n[STOP]\r\n";
    {
        auto form = startedWindow();
        openProgram(rig, *form, file, 1);
        // At the run's first frequency a player wants the same device.
        std::optional<player_test::Result> refused;
        rig.onWrite = [&](const QByteArray &bytes) {
            if (refused || bytes != "783") return;
            refused = player_test::run({QStringLiteral("play"),
                                        rig.drive.host(QStringLiteral("C:\\ZRTherapy\\test.txt")),
                                        QStringLiteral("1")});
        };
        const qsizetype before = rig.written.size();
        form->PlayClick();
        rig.onWrite = nullptr;
        QVERIFY(refused);
        QCOMPARE(refused->exitCode, 1);
        QVERIFY2(refused->err.contains("is playing for another program: test_player_as_window"),
                 refused->err.constData());
        // The device heard the window's run and nothing else.
        QVERIFY(rig.device.waitForBytes(rig.writtenBytes, 10000));
        QVERIFY(rig.device.stream().endsWith(rig.sentSince(int(before)).join()));
        QVERIFY2(!rig.device.stream().contains("1000"), rig.device.stream().constData());
        form->KonecClick();
    }
    platform::setLeaving(false);

    // A player plays; the window starting meanwhile sends nothing, says who has the device, and
    // stays.
    QProcess player;
    player_test::start(player, {QStringLiteral("play"),
                                rig.drive.host(QStringLiteral("C:\\ZRTherapy\\test.txt")),
                                QStringLiteral("Long")});
    const qsizetype heard = rig.device.stream().size();
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.stream().mid(heard).contains("1000"), 30000);
    const qsizetype written = rig.written.size();
    auto form = std::make_unique<TForm19>();
    QTest::qWait(platform::scaled(6000));
    QCOMPARE(rig.written.size(), written);
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QVERIFY2(!told.isEmpty() && told.last().contains(QStringLiteral(
                                    "The device on COM3 is playing for another program: kxt-play")),
             qPrintable(told.join(u'|')));
    QVERIFY(!platform::isLeaving());
    QCOMPARE(player.state(), QProcess::Running);
    player.terminate();
    QCOMPARE(player_test::finish(player).exitCode, 128 + SIGTERM);
    // The player's run ends as Stop ends it, on a device the window left alone.
    QTRY_VERIFY_WITH_TIMEOUT(rig.device.stream().endsWith("1212"), 10000);
    form->KonecClick();
}

QTEST_MAIN(PlayerAsWindowTest)
#include "test_player_as_window.moc"
