// The window and kxt-play play the same program on two pseudo-terminals: the device hears the
// same bytes from both, and they are the run plan's.
#include "tests/player/Player.h"
#include "tests/support/Playing.h"

#include "platform/Paths.h"

// Each data row runs one program three ways: through the window's PlayClick, through a kxt-play
// process on COM4, and through planRun alone. The window's bytes are the reference, so they are
// captured first and the other two are compared with them. Window and player share one drive,
// which is how both see the same settings and program file.
class PlayerAsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void sameCommandsAsTheWindow_data();
    void sameCommandsAsTheWindow();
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

QTEST_MAIN(PlayerAsWindowTest)
#include "test_player_as_window.moc"
