// Saves the disk refuses, met in the windows: a full file system and a read-only folder
// under the client database and the settings folder. The old file stays byte for byte, the
// user is told which file and why, and the window stays where the save can be tried again.
#include "clients/ClientFile.h"
#include "clients/Unit2.h"
#include "i18n/Catalogue.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Playing.h"

#include <QDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString settingsFolder = u"C:\\WooKxDaz9"_s;
const QString lightSettings = u"C:\\WooKxDaz9\\KXT_Sett.dat"_s;
const QString portNumber = u"C:\\WooKxDaz9\\COM_Nr.dat"_s;
const QString lastSaved = u"C:\\WooKxDaz9\\AdresaAkt.txt"_s;

QByteArray contentOf(const TestDrive &drive, const QString &path) {
    QFile file(drive.host(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// A folder of the drive on a small file system of its own, made full or read-only on demand.
struct FailingFolder {
    FailingFolder(const TestDrive &drive, const QString &windowsFolder, int kibibytes = 512)
        : host(drive.host(windowsFolder)), disk(std::make_unique<SmallDisk>(host, kibibytes)) {}
    bool refuse(bool full) {
        if (full) return disk->fill();
        readOnly = std::make_unique<ReadOnlyFolder>(host);
        return readOnly->isMounted();
    }
    void allow() {
        readOnly.reset();
        disk->makeRoom();
    }
    QString host;
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<ReadOnlyFolder> readOnly;
};

// The message shown for a failed save names the file and the reason.
bool toldAbout(const ScriptedDialogs &dialogs, const QString &file) {
    const QStringList messages = dialogs.texts(ScriptedDialogs::Message);
    return messages.size() == 1 && messages.first().contains(file) &&
           messages.first().contains(
               QRegularExpression(u"No space left on device|not writable|Read-only"_s));
}

} // namespace

class RefusedSavesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    }
    void clientEditor_data();
    void clientEditor();
    void settingsPanel_data();
    void settingsPanel();
    void portNumberPanel_data();
    void portNumberPanel();
};

void RefusedSavesTest::clientEditor_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("full");
    for (const bool edited : {false, true})
        for (const bool full : {true, false})
            QTest::addRow("%s client, %s", edited ? "edited" : "new",
                          full ? "disk full" : "read-only")
                << edited << full;
}

void RefusedSavesTest::clientEditor() {
    QFETCH(bool, edited);
    QFETCH(bool, full);
    LINKED_RIG(rig);
    FailingFolder database(rig.drive, databaseFolder);
    QVERIFY(database.disk->isMounted());
    const clients::ClientRecord client = novakova();
    const QString path = clients::clientFilePath(databaseFolder, namesOf(client).AdresaAkt);
    if (edited) storeClient(path, client, namesOf(client));
    const QByteArray before = contentOf(rig.drive, path);
    rig.drive.putLanguage(1); // the reason is read in English
    auto main = startedWindow();
    TForm2 editor(main.get());
    main->setClientEditor(&editor);
    main->NovyClick();
    if (edited) {
        rig.dialogs.chooseFile(path);
        QTest::mouseClick(editor.Edit, Qt::LeftButton);
    } else {
        editor.Jmeno->setText(client.Jmeno);
        editor.Prijmeni->setText(client.Prijmeni);
        editor.Datum_naroz_den->setText(client.Datum_naroz_den);
        editor.Datum_naroz_mesic->setText(client.Datum_naroz_mesic);
        editor.Datum_naroz_rok->setText(client.Datum_naroz_rok);
    }
    editor.Bydliste1->setText(u"Nová 2"_s);
    const QString currentBefore = main->PRSAdresaAkt;
    const bool lastSavedBefore = platform::fileExists(lastSaved);
    const QString lastSavedPathBefore =
        lastSavedBefore ? clients::readFirstLine(lastSaved) : QString();
    QVERIFY(database.refuse(full));

    QTest::mouseClick(editor.Save, Qt::LeftButton);
    QVERIFY2(toldAbout(rig.dialogs, path),
             qPrintable(rig.dialogs.texts(ScriptedDialogs::Message).join(u" | "_s)));
    QCOMPARE(contentOf(rig.drive, path), before);
    QVERIFY(editor.isVisible());
    QVERIFY(editor.Save->isVisible());
    QCOMPARE(editor.Bydliste1->text(), u"Nová 2"_s);
    QCOMPARE(main->PRSAdresaAkt, currentBefore);
    // The client that could not be saved is not remembered as the last one saved.
    QCOMPARE(platform::fileExists(lastSaved), lastSavedBefore);
    if (lastSavedBefore) QCOMPARE(clients::readFirstLine(lastSaved), lastSavedPathBefore);

    // Room again: the same Save stores what was typed and the main window takes the client.
    database.allow();
    QTest::mouseClick(editor.Save, Qt::LeftButton);
    QVERIFY(!editor.isVisible());
    QCOMPARE(platform::readLines(path).value(3), u"Nová 2"_s);
    QCOMPARE(main->PRSAdresaAkt, path);
    QCOMPARE(main->Bydliste1->text(), u"Nová 2"_s);
    main->KonecClick();
}

void RefusedSavesTest::settingsPanel_data() {
    QTest::addColumn<bool>("full");
    QTest::newRow("disk full") << true;
    QTest::newRow("read-only") << false;
}

void RefusedSavesTest::settingsPanel() {
    QFETCH(bool, full);
    LINKED_RIG(rig);
    FailingFolder settings(rig.drive, settingsFolder, 2048);
    QVERIFY(settings.disk->isMounted());
    rig.drive.installPictures(); // onto the new file system
    rig.put(u"C:\\WooKxDaz9\\KXT_Color.dat"_s);
    const QByteArray before = "0\r\n2\r\n1\r\n\r\n\r\n\r\n\r\n";
    rig.put(lightSettings, before);
    rig.drive.putLanguage(1); // the reason is read in English
    auto main = startedWindow();
    main->SettingClick();
    QVERIFY(main->PanelSettig->isVisible());
    main->R_Night->setItemIndex(1);
    QVERIFY(settings.refuse(full));

    const int sentBefore = int(rig.sent().size());
    main->SettSaveClick();
    QVERIFY2(toldAbout(rig.dialogs, lightSettings),
             qPrintable(rig.dialogs.texts(ScriptedDialogs::Message).join(u" | "_s)));
    QCOMPARE(contentOf(rig.drive, lightSettings), before);
    QVERIFY(main->PanelSettig->isVisible());
    QVERIFY(main->SettSave->isVisible());
    QCOMPARE(int(rig.sent().size()), sentBefore); // nothing sent for a setting that was not kept

    settings.allow();
    main->SettSaveClick();
    QCOMPARE(platform::readLines(lightSettings).value(0), u"1"_s);
    QVERIFY(!main->PanelSettig->isVisible());
    main->KonecClick();
}

void RefusedSavesTest::portNumberPanel_data() {
    QTest::addColumn<bool>("full");
    QTest::newRow("disk full") << true;
    QTest::newRow("read-only") << false;
}

// After a port error at start-up the port number panel alone is shown; its OK ends the
// program only once the new number is stored.
void RefusedSavesTest::portNumberPanel() {
    QFETCH(bool, full);
    LINKED_RIG(rig);
    FailingFolder settings(rig.drive, settingsFolder, 2048);
    QVERIFY(settings.disk->isMounted());
    rig.drive.installPictures();
    rig.put(portNumber, "7\r\n");
    rig.drive.putLanguage(1); // the reason is read in English
    rig.dialogs.answer(true);
    TForm19 form;
    QVERIFY(form.PanelSettigCOM->isVisible());
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Confirm), QStringList{i18n::FATisk(905, 1)});
    form.COM_Nr->setText(u"3"_s);
    QVERIFY(settings.refuse(full));

    form.SettSaveClick();
    QVERIFY2(toldAbout(rig.dialogs, portNumber),
             qPrintable(rig.dialogs.texts(ScriptedDialogs::Message).join(u" | "_s)));
    QCOMPARE(contentOf(rig.drive, portNumber), QByteArray("7\r\n"));
    QVERIFY(form.PanelSettigCOM->isVisible());
    QVERIFY(!platform::isLeaving());

    settings.allow();
    form.SettSaveClick();
    QCOMPARE(contentOf(rig.drive, portNumber), QByteArray("3\r\n"));
    QVERIFY(platform::isLeaving());
}

QTEST_MAIN(RefusedSavesTest)
#include "test_refused_saves.moc"
