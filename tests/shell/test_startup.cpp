// The start-up sequence against a device on a real pseudo-terminal, and the ways out.
#include "i18n/Catalogue.h"
#include "platform/Files.h"
#include "platform/Guard.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"
#include "tests/support/Rig.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString marker = QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat");

bool showsPicture(const QLabel *label, const QString &fileName) {
    const QImage expected(qEnvironmentVariable("KXT_PICTURES") + QLatin1Char('/') + fileName);
    return !expected.isNull() && label->pixmap().toImage() ==
                                     expected.convertToFormat(label->pixmap().toImage().format());
}

// A port entry that exists but leads nowhere: opening it fails like an unplugged device.
void unplug(const TestDrive &drive, int port) {
    const QString link = drive.dosdevices() + QStringLiteral("/com%1").arg(port);
    QFile::remove(link);
    QFile::link(drive.dosdevices() + QStringLiteral("/no-such-device"), link);
}

// Every entry below `root` with what any write changes: for a file its contents, for each
// entry its inode and modification time (a folder's changes when an entry comes or goes).
QStringList treeState(const QString &root) {
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0) continue;
        QByteArray contents;
        if (S_ISREG(status.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                contents =
                    QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        state.append(QStringLiteral("%1 %2 %3.%4 %5")
                         .arg(path.mid(root.size()))
                         .arg(status.st_ino)
                         .arg(status.st_mtim.tv_sec)
                         .arg(status.st_mtim.tv_nsec)
                         .arg(QString::fromLatin1(contents)));
    }
    state.sort();
    return state;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartGreetsTheOldFirmware();
    void newFirmwareGreetingWritesNothing();
    void markerAsksWhetherToRunAgain_data();
    void markerAsksWhetherToRunAgain();
    void declinedSecondStartLeavesThePlayingInstanceAlone();
    void noDeviceAtStartOffersThePortNumber_data();
    void noDeviceAtStartOffersThePortNumber();
    void deviceLostAfterStartupEndsTheProgram();
    void theOnlyAdapterAnswersToTheDefaultPort();
    void badInputStopsStartupWithoutACrash_data();
    void badInputStopsStartupWithoutACrash();
    void handedBackProgramThatCannotBeOpened_data();
    void handedBackProgramThatCannotBeOpened();
    void missingPicturesMeanSetupHasNotRun_data();
    void missingPicturesMeanSetupHasNotRun();
    void fontScaleSizesTheControls_data();
    void fontScaleSizesTheControls();
    void captionsComeFromTheLanguageFile_data();
    void captionsComeFromTheLanguageFile();
    void windowFollowsItsSize();
    void portNumberIsCheckedOnEnterAndOnLeaving_data();
    void portNumberIsCheckedOnEnterAndOnLeaving();
};

void StartupTest::firstStartGreetsTheOldFirmware() {
    LINKED_RIG(rig);

    TForm19 form;
    for (const char *dir : {"C:\\ZRTherapy", "C:\\ZRTherapy\\QDBZ5", "C:\\WooKxDaz9"})
        QVERIFY2(platform::dirExists(QString::fromLatin1(dir)), dir);
    QVERIFY(platform::fileExists(marker));
    QCOMPARE(rig.sent(), (QByteArrayList{"22", "88", "66", "44", "12"}));
    // One pacing wait apart, timed when the program sent them. The waits keep to their
    // schedule, so a command sent late shortens the gap after it, by 10 ms at most.
    const auto greeting = rig.written;
    QCOMPARE(greeting.size(), 5);
    const double wait = platform::scaled(1000);
    for (int i = 1; i < greeting.size(); ++i) {
        const double gap = greeting[i].atMs - greeting[i - 1].atMs;
        QVERIFY2(gap >= wait - 11, qPrintable(QString::number(gap)));
    }
    QCOMPARE(form.WritedCom->text(), QStringLiteral("I12"));
    QVERIFY(form.Staruji);

    // Three seconds after the sequence returned: the stand-by light.
    QTRY_VERIFY_WITH_TIMEOUT(!form.Staruji, 10000);
    QCOMPARE(rig.sent(), (QByteArrayList{"22", "88", "66", "44", "12", "20"}));
    QVERIFY(rig.written.last().atMs - greeting.last().atMs >= platform::scaled(3000));
    QCOMPARE(form.WritedCom->text(), QStringLiteral("20"));
    QVERIFY(showsPicture(form.COMconct, QStringLiteral("4GREEN.jpg")));
    QVERIFY(!form.PortOpen->isChecked());
    QVERIFY(form.Open->isEnabled() && form.JasLED->isEnabled());
    QVERIFY(!form.Play->isEnabled());
    QVERIFY(rig.dialogs.shown().isEmpty());

    form.KonecClick();
    QVERIFY(!platform::fileExists(marker));
    QVERIFY(platform::isLeaving());
    QVERIFY(form.isHidden());
}

void StartupTest::newFirmwareGreetingWritesNothing() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), {});
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Sett.dat"), "0\r\n2\r\n1\r\n\r\n\r\n\r\n\r\n");

    TForm19 form;
    QVERIFY(form.VerzeSwKXT->isChecked());
    QVERIFY(rig.sent().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!form.Staruji, 10000);
    QCOMPARE(rig.sent(), (QByteArrayList{"22"})); // stand-by choice 2, brightness on
    QVERIFY(!form.PortOpen->isChecked());
    form.KonecClick();
}

void StartupTest::markerAsksWhetherToRunAgain_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes goes on") << true;
    QTest::newRow("No ends the program") << false;
}

void StartupTest::markerAsksWhetherToRunAgain() {
    QFETCH(bool, yes);
    LINKED_RIG(rig);
    const QString wishFlag = QStringLiteral("C:\\WooKxDaz9\\Wisches.dat");
    rig.put(marker, {});
    rig.put(wishFlag, {}); // a leftover: the start deletes it before it asks
    rig.dialogs.answer(yes);
    // The wish mode is reached by making the flag while the question is open.
    QStringList whileAsked;
    bool flagWhileAsked = true;
    rig.dialogs.whileShown = [&](const ScriptedDialogs::Shown &) {
        flagWhileAsked = platform::fileExists(wishFlag);
        rig.put(wishFlag, {});
        whileAsked = treeState(rig.drive.driveC());
    };

    TForm19 form;
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm), QStringList{i18n::FATisk(100, 1)});
    QVERIFY(!flagWhileAsked);
    QCOMPARE(form.terminateRequested(), !yes);
    QVERIFY(platform::fileExists(marker));
    if (yes) {
        // The whole start-up, greeting included, with the wish button.
        QVERIFY(form.Open->isEnabled());
        QVERIFY(form.Wishes->isVisibleTo(&form) && form.Wishes->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!form.Staruji, 10000);
        QCOMPARE(rig.sent(), (QByteArrayList{"22", "88", "66", "44", "12", "20"}));
        form.KonecClick();
        QVERIFY(!platform::fileExists(marker));
    } else {
        // Nothing after the question: the drive as it was then, the marker the running
        // instance's, no greeting.
        QCOMPARE(treeState(rig.drive.driveC()), whileAsked);
        QVERIFY(!form.Open->isEnabled());
        QTest::qWait(platform::scaled(4000));
        QCOMPARE(rig.device.bytesReceived(), 0);
    }
}

// A second program started while a program plays, told not to run: it ends by itself without
// touching the drive or the port, and the run goes on undisturbed until the user stops it.
void StartupTest::declinedSecondStartLeavesThePlayingInstanceAlone() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    // One hour: the run outlasts the second program, however slowly that one starts.
    openProgram(rig, *form, "[P]\r\nA\t\t10.000\t\tHz\t1\t0\t0\t\r\n[STOP]\r\n");
    const int before = static_cast<int>(rig.sent().size());

    // The second program answers every question No and records them.
    const QString record =
        QFileInfo(rig.drive.driveC()).absolutePath() + QStringLiteral("/dialogs.txt");
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZRT_DIALOG_RECORD"), record);
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList driveBefore, driveAfter;
    QObject::connect(&rig.device, &sim::PtyDevice::commandReceived, form.get(),
                     [&](const QByteArray &command) {
                         if (command != "1000" || !driveBefore.isEmpty()) return;
                         driveBefore = treeState(rig.drive.driveC());
                         second.start(QStringLiteral(ZRTHERAPY_PATH), {});
                     });
    // Once it has ended, the run is stopped as the user would stop it.
    auto stopTheRun = [&] {
        if (!driveAfter.isEmpty()) return;
        driveAfter = treeState(rig.drive.driveC());
        form->StopClick();
    };
    QObject::connect(&second, &QProcess::finished, form.get(), stopTheRun);
    QObject::connect(&second, &QProcess::errorOccurred, form.get(), stopTheRun);
    form->PlayClick();

    QCOMPARE(second.state(), QProcess::NotRunning);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("confirm: ") + i18n::FATisk(100, 1) + QLatin1Char('\n'));
    QVERIFY(!driveBefore.isEmpty());
    QCOMPARE(driveAfter, driveBefore);

    // The run's own commands only: its start, the frequency and its refreshes, its end.
    const QByteArrayList sent = rig.sentSince(before);
    QVERIFY2(sent.size() >= 4, sent.join(' ').constData());
    QCOMPARE(sent.first(), QByteArray("44"));
    QCOMPARE(sent.mid(sent.size() - 2), (QByteArrayList{"12", "12"}));
    for (const QByteArray &command : sent.mid(1, sent.size() - 3))
        QCOMPARE(command, QByteArray("1000"));
    // No port error, nor anything else told, after the program file was chosen.
    QCOMPARE(rig.dialogs.shown().size(), 1);
    QCOMPARE(rig.dialogs.shown().first().kind, ScriptedDialogs::OpenFile);
    QVERIFY(!platform::isLeaving());
    QVERIFY(form->Konec->isEnabled() && form->Open->isEnabled());
    QVERIFY(platform::fileExists(marker));
    form->KonecClick();
}

void StartupTest::noDeviceAtStartOffersThePortNumber_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("says"); // in the details; %1 the dosdevices folder
    const QStringList english = {"No such device: %1/com7", "No USB serial adapter is plugged in."};
    QTest::newRow("Yes shows the port number") << true << 1 << english;
    QTest::newRow("No ends the program") << false << 1 << english;
    QTest::newRow("German") << true << 2
                            << QStringList{u8"Gerät nicht vorhanden: %1/com7",
                                           u8"Es ist kein USB-Seriell-Adapter angeschlossen."};
}

void StartupTest::noDeviceAtStartOffersThePortNumber() {
    QFETCH(bool, yes);
    QFETCH(int, language);
    QFETCH(QStringList, says);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\COM_Nr.dat"), "7\r\n");
    rig.drive.putLanguage(language);
    unplug(rig.drive, 7);
    rig.dialogs.answer(yes);

    TForm19 form;
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm), QStringList{i18n::FATisk(905, language)});
    // The catalogue's text stays exact; the box's details say what is wrong and what to do, in
    // the program's language.
    const QString details = rig.dialogs.shown().first().details;
    for (const QString &part : std::as_const(says))
        QVERIFY2(
            details.contains(QString(part).replace(QStringLiteral("%1"), rig.drive.dosdevices())),
            qPrintable(details));
    if (yes) {
        QVERIFY(form.PanelSettigCOM->isVisible());
        QVERIFY(!form.PanelSettig->isVisible());
        QCOMPARE(form.COM_Nr->text(), QStringLiteral("7"));
        QVERIFY(platform::fileExists(marker));
        QVERIFY(!platform::isLeaving());
    } else {
        QVERIFY(platform::isLeaving());
        QVERIFY(!platform::fileExists(marker));
        QVERIFY(form.isHidden());
    }
}

void StartupTest::deviceLostAfterStartupEndsTheProgram() {
    LINKED_RIG(rig);
    TForm19 form;
    QTRY_VERIFY_WITH_TIMEOUT(!form.Staruji, 10000);

    unplug(rig.drive, 3);
    // The next sender finds the device gone.
    platform::guarded([&form] {
        form.claimPort();
        form.sendCommand(QStringLiteral("98"));
        form.TimenZapsatPul();
        form.releasePort();
    });
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message), QStringList{i18n::FATisk(902, 1)});
    QVERIFY(platform::isLeaving());
    QVERIFY(!platform::fileExists(marker));
}

// No link pins COM3: the one USB serial adapter the machine has (a fake /sys and /dev whose
// ttyUSB0 is a pseudo-terminal) is where the greeting goes.
void StartupTest::theOnlyAdapterAnswersToTheDefaultPort() {
    TestDrive drive;
    drive.installPictures();
    sim::PtyDevice device;
    QVERIFY(device.isOpen());
    const QString root = drive.hostRoot();
    QVERIFY(QDir(root).mkpath(QStringLiteral("sys/class/tty/ttyUSB0")));
    QVERIFY(QDir(root).mkpath(QStringLiteral("dev/serial/by-path")));
    QVERIFY(device.linkAs(root + QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(QFile::link(
        QStringLiteral("../../ttyUSB0"),
        root + QStringLiteral("/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0")));
    QVERIFY(!QFileInfo(drive.dosdevices() + QStringLiteral("/com3")).isSymLink());
    ScriptedDialogs dialogs;

    TForm19 form;
    QVERIFY(dialogs.shown().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!form.Staruji, 10000);
    // The greeting and the stand-by light, judged as the bytes the device read.
    const QByteArray greeting = "228866441220";
    QVERIFY2(device.waitForStream(greeting, 10000), device.stream().constData());
    QCOMPARE(device.stream(), greeting);
    form.KonecClick();
}

// A settings file that cannot be parsed counts as absent: its default applies, nothing is
// told, and the start-up runs to its end.
void StartupTest::badInputStopsStartupWithoutACrash_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("port number not a number")
        << "C:\\WooKxDaz9\\COM_Nr.dat" << QByteArray("abc\r\n");
    QTest::newRow("language file too short") << "C:\\WooKxDaz9\\dLangv.dat" << QByteArray("\x01");
    QTest::newRow("light settings not numbers")
        << "C:\\WooKxDaz9\\KXT_Sett.dat" << QByteArray("x\r\n");
    QTest::newRow("light settings empty") << "C:\\WooKxDaz9\\KXT_Sett.dat" << QByteArray("\r\n");
    QTest::newRow("font scale empty") << "C:\\WooKxDaz9\\datFontScale.dat" << QByteArray("");
}

void StartupTest::badInputStopsStartupWithoutACrash() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    LINKED_RIG(rig);
    rig.put(file, content);

    TForm19 form;
    QVERIFY(rig.dialogs.shown().isEmpty());
    const QByteArrayList greeted = {"22", "88", "66", "44", "12", "20"};
    QVERIFY(rig.waitForSent(static_cast<int>(greeted.size()), 10000));
    QTest::qWait(platform::scaled(4000));
    QCOMPARE(rig.sent(), greeted);
    QVERIFY(form.Open->isEnabled());
    QCOMPARE(form.VaComm1.portNumber(), 3);
    QCOMPARE(form.Languagem, 1); // the desktop's, English under the C locale
    form.KonecClick();
}

void StartupTest::handedBackProgramThatCannotBeOpened_data() {
    QTest::addColumn<QByteArray>("path");     // as the hand-back file names it
    QTest::addColumn<QByteArray>("contents"); // of the program file, if it is made
    QTest::addColumn<QString>("reason");      // a part of the message
    QByteArray noise(4096, '\0');
    QRandomGenerator bytes(20261216);
    for (char &byte : noise)
        byte = static_cast<char>(bytes.bounded(256));
    QByteArray garbage;
    while (garbage.size() < 10 * 1024 * 1024)
        garbage += noise;
    QTest::newRow("random bytes") << QByteArray("C:\\ZRTherapy\\noise.txt") << noise << "";
    QTest::newRow("10 MB of garbage") << QByteArray("C:\\ZRTherapy\\big.txt") << garbage << "";
    QTest::newRow("a path that climbs")
        << QByteArray("C:\\ZRTherapy\\..\\..\\..\\etc\\passwd") << QByteArray() << "";
}

// The program file the outside editor handed back is unusable: the start-up still ends as
// usual (the stand-by light, the controls enabled, an empty list), and the user is told
// which file and why.
void StartupTest::handedBackProgramThatCannotBeOpened() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    LINKED_RIG(rig);
    const QString program = QString::fromLatin1(path);
    if (!contents.isEmpty()) rig.put(program, contents);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt"), path + "\r\n");

    auto form = startedWindow();
    QVERIFY(!form->Staruji);
    QCOMPARE(rig.sent(), (QByteArrayList{"22", "88", "66", "44", "12", "20"}));
    QVERIFY(form->Open->isEnabled() && form->JasLED->isEnabled() && form->Konec->isEnabled());
    QCOMPARE(form->Zakladmemo->count(), 0);
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(program) && told.first().contains(reason),
             qPrintable(told.first()));
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile), QStringList());
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt")));
    form->KonecClick();
}

void StartupTest::missingPicturesMeanSetupHasNotRun_data() {
    QTest::addColumn<QStringList>("removed"); // from the pictures folder; empty: no folder at all
    QTest::addColumn<QByteArray>("language"); // dLangv.dat, if any
    QTest::addColumn<int>("languagem");
    QTest::addColumn<QStringList>("missing");
    const QStringList lamps = {"1RED.jpg", "2ORANGE.jpg", "3YELLOW.jpg", "4GREEN.jpg"};
    // Without a language file, the desktop's language: English under the tests' C locale.
    QTest::newRow("never installed") << QStringList() << QByteArray() << 1 << lamps;
    QTest::newRow("never installed, Swedish")
        << QStringList() << QByteArray("\x03\0\0\0", 4) << 3 << lamps;
    QTest::newRow("no such language: English")
        << QStringList() << QByteArray("\x07\0\0\0", 4) << 1 << lamps;
    // One lamp gone is an installation to repeat as well, even one start-up does not show.
    QTest::newRow("red lamp gone")
        << QStringList{"1RED.jpg"} << QByteArray() << 1 << QStringList{"1RED.jpg"};
    QTest::newRow("orange and yellow gone")
        << QStringList{"2ORANGE.jpg", "3YELLOW.jpg"} << QByteArray() << 1
        << QStringList{"2ORANGE.jpg", "3YELLOW.jpg"};
}

// Start-up names the menu entry to run, names the missing files in the details, and ends
// before it shows the window or touches the drive or the port.
void StartupTest::missingPicturesMeanSetupHasNotRun() {
    QFETCH(QStringList, removed);
    QFETCH(QByteArray, language);
    QFETCH(int, languagem);
    QFETCH(QStringList, missing);
    TestDrive drive;
    sim::PtyDevice device;
    QVERIFY(device.linkAs(drive.dosdevices() + QStringLiteral("/com3")));
    if (!removed.isEmpty()) {
        drive.installPictures();
        for (const QString &name : removed)
            QVERIFY(QFile::remove(drive.host(QStringLiteral("C:\\WooKxDaz9\\PicWzrt\\") + name)));
    }
    if (!language.isEmpty()) drive.put(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"), language);
    const QString wishes = QStringLiteral("C:\\WooKxDaz9\\Wisches.dat");
    drive.put(wishes, {});
    ScriptedDialogs dialogs;

    TForm19 form;
    QVERIFY(form.notInstalled());
    QVERIFY(form.terminateRequested());
    QVERIFY(!form.isVisible());
    QCOMPARE(dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &shown = dialogs.shown().constFirst();
    QCOMPARE(shown.kind, ScriptedDialogs::Message);
    QCOMPARE(shown.text, i18n::notInstalledText(languagem));
    QVERIFY(shown.text.contains(QStringLiteral("KXT Generator Setup")));
    QStringList named;
    for (const QString &name : missing)
        named.append(QDir::toNativeSeparators(
            drive.host(QStringLiteral("C:\\WooKxDaz9\\PicWzrt\\") + name)));
    QCOMPARE(shown.details, named.join(QLatin1Char('\n')));
    // Nothing touched: no folders made, no marker, the wish file kept, nothing sent.
    QVERIFY(platform::fileExists(wishes));
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat")));
    QVERIFY(!platform::dirExists(QStringLiteral("C:\\ZRTherapy")));
    QTest::qWait(platform::scaled(4000));
    QCOMPARE(device.count(), 0);
}

void StartupTest::fontScaleSizesTheControls_data() {
    QTest::addColumn<QByteArray>("scale"); // empty: no font scale file
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("secondary");
    QTest::newRow("defaults") << QByteArray() << false << 10 << 10;
    QTest::newRow("base 14") << QByteArray("\x0e") << false << 14 << 10;
    QTest::newRow("base 14, compact") << QByteArray("\x0e") << true << 10 << 8;
}

void StartupTest::fontScaleSizesTheControls() {
    QFETCH(QByteArray, scale);
    QFETCH(bool, compact);
    QFETCH(int, large);
    QFETCH(int, secondary);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), {});
    if (!scale.isEmpty()) rig.put(QStringLiteral("C:\\WooKxDaz9\\datFontScale.dat"), scale);
    if (compact) rig.put(QStringLiteral("C:\\WooKxDaz9\\ScaleWindows.dat"), {});
    TForm19 form;
    QCOMPARE(form.MemoWish->font().pointSize(), large);
    QCOMPARE(form.Konec->font().pointSize(), large);
    for (QWidget *control :
         std::initializer_list<QWidget *>{form.Zakladmemo, form.Jmeno, form.Play, form.ComLabel})
        QCOMPARE(control->font().pointSize(), secondary);
}

void StartupTest::captionsComeFromTheLanguageFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("language");
    QTest::newRow("none: the desktop's, English under C") << QString() << QByteArray() << 1;
    QTest::newRow("Swedish") << "C:\\WooKxDaz9\\dLangv.dat" << QByteArray("\x03\0\0\0", 4) << 3;
    QTest::newRow("companion file as text")
        << "C:\\DI_Zuru\\dLangv.dat" << QByteArray(" 2\r\n") << 2;
    QTest::newRow("no such language")
        << "C:\\WooKxDaz9\\dLangv.dat" << QByteArray("\x07\0\0\0", 4) << 7;
}

void StartupTest::captionsComeFromTheLanguageFile() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, language);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), {});
    if (!file.isEmpty()) rig.put(file, content);
    TForm19 form;
    QCOMPARE(form.Languagem, language);
    QCOMPARE(form.Konec->text(), i18n::FATisk(419, language));
    QCOMPARE(form.LightStanBy->text(), i18n::FATisk(2012, language));
    QCOMPARE(form.PopisPT2->count(), 6);
    QCOMPARE(form.PopisPT2->item(5)->text(), i18n::FATisk(2020, language));
    QVERIFY(form.PopisPT2->item(2)->text().isEmpty());
}

void StartupTest::windowFollowsItsSize() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    TForm19 form;
    // The rules work on the outer size of the design's window: 1046 x 656 for 1030 x 617.
    const QSize frame(16, 39);
    form.resize(QSize(1046, 656) - frame);
    QCoreApplication::processEvents();
    QCOMPARE(form.MemoPlayShow->pos(), QPoint(582, 264));
    QCOMPARE(form.TherapyL1Pan->x(), 1017);
    QCOMPARE(form.Zakladmemo->x(), 397);
    QCOMPARE(form.Setting->y(), 574);
    QCOMPARE(form.Konec->y(), 577);
    QCOMPARE(form.MemoPlayShow->width(), 420);
    // Narrow windows keep the last wide layout.
    form.resize(QSize(880, 600) - frame);
    QCoreApplication::processEvents();
    QCOMPARE(form.MemoPlayShow->pos(), QPoint(582, 264));
}

void StartupTest::portNumberIsCheckedOnEnterAndOnLeaving_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("rejected");
    QTest::addColumn<bool>("service");
    for (const char *bad : {"0", "05", "123", "A1", "1A"}) {
        QTest::addRow("%s by Enter", bad) << bad << true << true << false;
        QTest::addRow("%s on leaving", bad) << bad << false << true << false;
    }
    for (const char *good : {"1", "9", "10", "99", ""})
        QTest::addRow("'%s' accepted", good) << good << true << false << false;
    QTest::newRow("service code") << "7316" << true << false << true;
}

void StartupTest::portNumberIsCheckedOnEnterAndOnLeaving() {
    QFETCH(QString, text);
    QFETCH(bool, byEnter);
    QFETCH(bool, rejected);
    QFETCH(bool, service);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"), {});
    TForm19 form;
    form.PanelSettigCOM->show();
    form.C_Max->show(); // any text but the service code hides it again

    form.COM_Nr->setFocus();
    form.COM_Nr->setText(text);
    if (byEnter)
        QTest::keyClick(form.COM_Nr, Qt::Key_Return);
    else {
        QFocusEvent leaving(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(form.COM_Nr, &leaving);
    }

    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message),
             rejected ? QStringList{i18n::FATisk(122, 1)} : QStringList{});
    QCOMPARE(form.COM_Nr->text(), rejected ? QString() : text);
    QCOMPARE(form.C_Max->isVisibleTo(&form), service);
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
