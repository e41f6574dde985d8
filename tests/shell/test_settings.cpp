// The settings panel against files in a drive root and a device on a pseudo-terminal.
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"

#include <QFile>
#include <QTest>
#include <QTimer>

namespace {

// Both are DOS paths. rig.put and platform::fileExists take them as they stand, while QFile needs
// the host path that fileBytes asks the drive for.
const QString portFile = QStringLiteral("C:\\WooKxDaz9\\COM_Nr.dat");
const QString lightFile = QStringLiteral("C:\\WooKxDaz9\\KXT_Sett.dat");

// A file that cannot be opened reads as "<missing>", so one comparison covers both contents and
// absence, and an empty file still differs from a deleted one.
QByteArray fileBytes(const Rig &rig, const QString &path) {
    QFile file(rig.drive.host(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each test builds its own rig and window, puts files into the drive, works the settings panel as
// a user would, then compares the files left behind and, where it matters, the commands sent.
// Files put before the window exists steer its start-up; those put afterwards can only be seen by
// what the panel reads later. Qt Test calls a slot's _data partner first and then runs the slot
// once for each row.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void openingDuringARunDoesNothing();
    void openingShowsTheStoredSettings_data();
    void openingShowsTheStoredSettings();
    void savingThePortNumber_data();
    void savingThePortNumber();
    void savingTheLightSettings_data();
    void savingTheLightSettings();
    void savingDuringARunKeepsTheRunsLight();
    void portNumberPanelAloneEndsTheProgram_data();
    void portNumberPanelAloneEndsTheProgram();
    void closingWithoutSavingKeepsTheFiles();
    void firmwareFlagIsStoredAtOnce();
    void maxButtonSendsTheMaxCommand();
    void serviceCodeComesFromItsSetting();
};

void SettingsTest::openingDuringARunDoesNothing() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    openProgram(rig, *form, "[P]\r\nA\t\t10.000\t\tHz\t0\t0\t3\t\r\n[STOP]\r\n");
    // Both start at the failing value, so the test cannot pass if the click below never happens.
    bool opened = true, buttonShown = false;
    rig.onWrite = [&](const QByteArray &command) {
        if (command != "1000") return;
        // The click is queued instead of made inside the write hook, so it arrives from the event
        // loop while PlayClick is still busy with the run. "1000" is the command for the program's
        // 10.000 Hz, which places the click after the run has begun.
        QTimer::singleShot(0, form.get(), [&] {
            QTest::mouseClick(form->Setting, Qt::LeftButton);
            opened = form->PanelSettig->isVisible();
            buttonShown = form->Setting->isVisible();
        });
    };
    form->PlayClick();
    // The hook refers to locals declared after the rig, which are destroyed before it, so it must
    // not outlive them.
    rig.onWrite = nullptr;
    QVERIFY(!opened);
    QVERIFY(buttonShown);
}

// The first three lines of the light file are the night, stand-by and power choices, in that
// order; the other columns hold the item index expected for each.
void SettingsTest::openingShowsTheStoredSettings_data() {
    QTest::addColumn<QByteArray>("lights");
    QTest::addColumn<int>("night");
    QTest::addColumn<int>("standby");
    QTest::addColumn<int>("power");
    QTest::newRow("as stored") << QByteArray("1\r\n2\r\n5\r\n\r\n\r\n\r\n\r\n") << 1 << 2 << 5;
    // 7 becomes 2 and 9 becomes 5, the last index of their groups, while the 0 between them is in
    // range and stays.
    QTest::newRow("beyond the last selects the last")
        << QByteArray("7\r\n0\r\n9\r\n") << 2 << 0 << 5;
    QTest::newRow("negative selects none") << QByteArray("-1\r\n1\r\n0\r\n") << -1 << 1 << 0;
}

void SettingsTest::openingShowsTheStoredSettings() {
    QFETCH(QByteArray, lights);
    QFETCH(int, night);
    QFETCH(int, standby);
    QFETCH(int, power);
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    auto form = startedWindow();
    // Written once the window has started, so opening the panel has to read the files itself.
    rig.put(lightFile, lights);
    rig.put(portFile, "12\r\n");
    // These flags count by presence alone: one file is put without contents and the other with
    // text, and both boxes must be ticked. VisVOV has no file and stays clear.
    rig.put(QStringLiteral("C:\\WooKxDaz9\\OpakVSEZ.dat"));
    rig.put(QStringLiteral("C:\\WooKxDaz9\\CloseByStop.dat"), "content counts as present");

    QTest::mouseClick(form->Setting, Qt::LeftButton);
    QVERIFY(form->PanelSettig->isVisible() && form->PanelSettigCOM->isVisible());
    QVERIFY(!form->Setting->isVisible());
    QVERIFY(form->Panel8->isVisible());
    QVERIFY(form->OpakVSEZ->isChecked() && form->CloseByStop->isChecked() &&
            !form->VisVOV->isChecked());
    QCOMPARE(form->COM_Nr->text(), QStringLiteral("12"));
    QCOMPARE(form->R_Night->itemIndex(), night);
    QCOMPARE(form->R_Stadby->itemIndex(), standby);
    QCOMPARE(form->R_Power->itemIndex(), power);
}

// The file holds 5 before each save, so "<missing>" means the save deleted it and "5" that it was
// left alone.
void SettingsTest::savingThePortNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty forgets it") << QString() << QByteArray("<missing>");
    QTest::newRow("two digits") << QStringLiteral("12") << QByteArray("12\r\n");
    QTest::newRow("one digit") << QStringLiteral("4") << QByteArray("4\r\n");
    QTest::newRow("three characters forget it") << QStringLiteral("123") << QByteArray("<missing>");
    QTest::newRow("service code leaves the file") << QStringLiteral("7316") << QByteArray("5\r\n");
}

void SettingsTest::savingThePortNumber() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(portFile, "5\r\n");
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    form->COM_Nr->setText(typed);
    // Calling the handler directly puts no Enter key or focus change between typing and saving, so
    // the save itself has to deal with "123".
    form->SettSaveClick();
    QCOMPARE(fileBytes(rig, portFile), stored);
    // isHidden tells the button's own state even while a parent is hidden, so this checks that it
    // is ready for the next opening.
    QVERIFY(!form->PanelSettig->isVisible() && form->Setting->isVisible() &&
            !form->SettSave->isHidden());
    QVERIFY(!platform::isLeaving());
}

void SettingsTest::savingTheLightSettings_data() {
    QTest::addColumn<bool>("newFirmware");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::newRow("old firmware deletes them, sends nothing")
        << false << QByteArray("<missing>") << QByteArrayList{};
    // Choices 2, 1 and 4 fill the first three lines and four empty ones follow. The command is 2
    // followed by the stand-by choice, so choice 1 sends "21".
    QTest::newRow("new firmware stores seven lines, sends stand-by")
        << true << QByteArray("2\r\n1\r\n4\r\n\r\n\r\n\r\n\r\n") << QByteArrayList{"21"};
}

void SettingsTest::savingTheLightSettings() {
    QFETCH(bool, newFirmware);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArrayList, sent);
    LINKED_RIG(rig);
    if (newFirmware) rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    rig.put(lightFile, "0\r\n0\r\n0\r\n\r\n\r\n\r\n\r\n");
    auto form = startedWindow();
    // Counted after start-up, so the greeting is left out of the comparison.
    const int before = rig.sent().size();
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    form->R_Night->setItemIndex(2);
    form->R_Stadby->setItemIndex(1);
    form->R_Power->setItemIndex(4);
    form->VisVOV->setChecked(true);
    form->OpakVSEZ->setChecked(true);
    QTest::mouseClick(form->SettSave, Qt::LeftButton);

    QCOMPARE(fileBytes(rig, lightFile), stored);
    // What the device has yet to read, however busy the machine; then time for anything more.
    QVERIFY(rig.waitForSent(before + static_cast<int>(sent.size()), 10000));
    // With old firmware nothing is expected, so the wait above is met at once and only this pause
    // would let an unwanted command show.
    QTest::qWait(platform::scaled(300));
    QCOMPARE(rig.sentSince(before), sent);
    QVERIFY(!form->PortOpen->isChecked());
    // A ticked box leaves its flag file and a clear one leaves none.
    QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat")));
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\CloseByStop.dat")));
    QVERIFY(form->OpenSBZ->isVisible() && form->Kikratebar->isVisible() &&
            form->Kolikrate->isVisible());
}

// The panel opened before Play stays open beside the running program; saved then, the light
// settings are kept, but the device stays in the run's light: it hears the new stand-by code
// when the run ends.
void SettingsTest::savingDuringARunKeepsTheRunsLight() {
    LINKED_RIG(rig);
    rig.put(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat"));
    rig.put(lightFile, "0\r\n0\r\n0\r\n\r\n\r\n\r\n\r\n");
    auto form = startedWindow();
    openProgram(rig, *form, "[P]\r\nA\t\t10.000\t\tHz\t0\t0\t4\t\r\n[STOP]\r\n");
    form->Colortype->setItemIndex(2);
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    form->R_Stadby->setItemIndex(1);
    // Taken after the colour type is chosen and the panel opened, so only what Play and the run
    // send is compared.
    const int before = rig.sent().size();
    rig.onWrite = [&](const QByteArray &command) {
        // The save falls just after the frequency command, in the middle of the run.
        if (command == "1000")
            QTimer::singleShot(0, form.get(),
                               [&] { QTest::mouseClick(form->SettSave, Qt::LeftButton); });
    };
    QTest::mouseClick(form->Play, Qt::LeftButton);
    rig.onWrite = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return form->runState().idle(); }, 20000));
    // Idle is not the end of the check: a command arriving late would still spoil the exact list
    // below.
    QTest::qWait(platform::scaled(2000));
    QCOMPARE(fileBytes(rig, lightFile), QByteArray("0\r\n1\r\n0\r\n\r\n\r\n\r\n\r\n"));
    // A save that sent its code at once would put "21" right after "1000"; it has to come after
    // both "13" commands instead.
    QCOMPARE(rig.sentSince(before), (QByteArrayList{"30", "30", "1000", "13", "13", "21", "21"}));
    QVERIFY(!form->PanelSettig->isVisible());
}

void SettingsTest::portNumberPanelAloneEndsTheProgram_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("OK") << true;
    QTest::newRow("X") << false;
}

// After a port error at start-up only the port number panel is offered: OK stores the number and
// nothing else, and both OK and X end the program so that it starts again on the new port.
void SettingsTest::portNumberPanelAloneEndsTheProgram() {
    QFETCH(bool, save);
    Rig rig;
    rig.put(portFile, "7\r\n");
    rig.put(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat"));
    // Queued before the window is built, because the constructor itself asks the question.
    rig.dialogs.answer(true); // offer to enter another port
    TForm19 form;
    QVERIFY(form.PanelSettigCOM->isVisible() && !form.PanelSettig->isVisible());
    form.COM_Nr->setText(QStringLiteral("3"));
    QTest::mouseClick(save ? form.SettSave : form.CloseSett, Qt::LeftButton);
    // The typed 3 replaces 7 only through OK; X drops it.
    QCOMPARE(fileBytes(rig, portFile), save ? QByteArray("3\r\n") : QByteArray("7\r\n"));
    // This has to survive OK as well: the check boxes were not on offer, so their state must not
    // be written over the stored flags.
    QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat")));
    QVERIFY(platform::isLeaving());
    // Were the marker left, the next start would ask whether to run again.
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\RunKXT.dat")));
}

void SettingsTest::closingWithoutSavingKeepsTheFiles() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(portFile, "5\r\n");
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    // One edit for the number and one for a flag, so a write of either kind would show.
    form->COM_Nr->setText(QStringLiteral("9"));
    form->VisVOV->setChecked(true);
    QTest::mouseClick(form->CloseSett, Qt::LeftButton);
    QCOMPARE(fileBytes(rig, portFile), QByteArray("5\r\n"));
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat")));
    QVERIFY(!form->PanelSettig->isVisible() && form->Setting->isVisible());
    QVERIFY(!platform::isLeaving());
}

void SettingsTest::firmwareFlagIsStoredAtOnce() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    QVERIFY(!form->Panel8->isVisible());
    // No save follows: the click alone creates the file and shows the panel that depends on it,
    // and the second click below undoes both.
    form->VerzeSwKXT->click();
    QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat")));
    QVERIFY(form->Panel8->isVisible());
    form->CloseByStop->click(); // only re-applies the firmware state
    QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat")));
    form->VerzeSwKXT->click();
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\KXT_Color.dat")));
    QVERIFY(!form->Panel8->isVisible());
}

void SettingsTest::maxButtonSendsTheMaxCommand() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const int before = rig.sent().size();
    // The button otherwise appears only for the service code, so the test shows it directly.
    form->C_Max->show();
    QTest::mouseClick(form->C_Max, Qt::LeftButton);
    // Nothing waits in between, so the command must be on record by the time the click returns.
    QCOMPARE(rig.sentSince(before), QByteArrayList{"98"});
    QCOMPARE(form->WritedCom->text(), QStringLiteral("MAX"));
    QVERIFY(!form->PortOpen->isChecked());
}

void SettingsTest::serviceCodeComesFromItsSetting() {
    LINKED_RIG(rig);
    // Put before start-up, this code replaces the usual one, which is then judged as a port number
    // and rejected.
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ServiceCode.dat"), "4242\r\n");
    auto form = startedWindow();
    rig.put(portFile, "5\r\n");
    QTest::mouseClick(form->Setting, Qt::LeftButton);
    // The rejected code goes first, so the button is seen hidden before the right code reveals it.
    for (const auto &[typed, shown] : {std::pair{"7316", false}, std::pair{"4242", true}}) {
        form->COM_Nr->setText(QString::fromLatin1(typed));
        QTest::keyClick(form->COM_Nr, Qt::Key_Return);
        QCOMPARE(form->C_Max->isVisibleTo(form.get()), shown);
    }
    QVERIFY(rig.dialogs.texts(ScriptedDialogs::Message).size() ==
            1); // "7316" is no port number now
    // Saving with the replaced code must spare the stored port number, as the usual code does in
    // savingThePortNumber.
    form->COM_Nr->setText(QStringLiteral("4242"));
    form->SettSaveClick();
    QCOMPARE(fileBytes(rig, portFile), QByteArray("5\r\n"));
}

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
