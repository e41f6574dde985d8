// Handing the open program and the current client to the outside editor and getting both
// back at the next start, or not at all when the hand-over cannot be written; generator mode;
// the help elements.
#include "i18n/Catalogue.h"
#include "platform/Shell.h"
#include "shell/Settings.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Playing.h"
#include "tools/EditorLaunch.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Holds one line, the path of the current client's file. The next start takes the client from it
// and removes it.
const QString handOver = u"C:\\WooKxDaz9\\AdresaAktKXT.txt"_s;
// Holds one line, the path of the program copy the next start is to open; that start removes it
// too. Its name differs from the one above by a single letter.
const QString handBack = u"C:\\WooKxDaz9\\AdresaAktKX.txt"_s;
// Still there while the main window stays open, even after a failed hand-over, and gone once the
// hand-over has succeeded.
const QString marker = u"C:\\WooKxDaz9\\RunKXT.dat"_s;
// The open program goes here byte for byte, and the next start lists whatever the file then
// contains.
const QString editorCopy = u"C:\\DI_Zuru\\KXT_G_Up.txt"_s;

// Compared with the editor's copy as raw bytes, so tabs and line ends count as well.
const QByteArray twoPrograms = "[Regenerace]\r\n"
                               "Alfa\t\t728.000\t\tHz\t0\t2\t0\t\r\n"
                               "[Klid]\r\n"
                               "Beta\t\t1.500\t\tkHz\t0\t1\t0\t\r\n"
                               "[STOP]\r\n";

// Records every shell "Open"; the outside editor, when present, really starts.
struct ShellRecorder {
    // The handler keeps a pointer to this recorder, so the recorder must stay where it is for as
    // long as the handler is set.
    ShellRecorder() {
        platform::setShellOpenHandler([this](const QString &target) {
            opened << target;
            // Only the editor's own path is really opened. For another target, such as a web page,
            // success is reported and no browser starts.
            return target == tools::editorProgram() ? platform::shellOpenDefault(target) : true;
        });
    }
    // Takes the handler out again, so that a later open does not write into a destroyed recorder.
    ~ShellRecorder() { platform::setShellOpenHandler({}); }
    QStringList opened;
};

// A stand-in for the outside editor: it leaves a note that it ran.
void installFakeEditor(Rig &rig) {
    // The script leaves its note in the folder it lies in, found from its own path, so the working
    // directory it is started with does not matter.
    rig.put(tools::editorProgram(), "#!/bin/sh\ntouch \"$(dirname \"$0\")/editor-ran\"\n");
    // The script can only be started with the execute permission. QFile works on the host's paths,
    // hence the translation by host().
    QFile::setPermissions(rig.drive.host(tools::editorProgram()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList listOf(const TForm19 &form) {
    QStringList entries;
    // The texts are trimmed, so blanks around a name in the list do not matter to the comparison.
    for (int i = 0; i < form.Zakladmemo->count(); ++i)
        entries << form.Zakladmemo->item(i)->text().trimmed();
    return entries;
}

const QString clientFile = databaseFolder + u"Novakova.txt"_s;
const QString program = u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s;

// A stored client made current and a program of the editor's folder open, as the user has
// them before handing both to the editor.
void openClientAndProgram(Rig &rig, TForm19 &form) {
    const clients::ClientRecord client = novakova();
    rig.put(clientFile);
    storeClient(clientFile, client, namesOf(client));
    rig.put(program, twoPrograms);
    // Each answer is set just before the call that asks for it: first the client's file, then the
    // program's.
    rig.dialogs.chooseFile(clientFile);
    form.KlientOpenClick();
    rig.dialogs.chooseFile(program);
    form.OpenKXClick();
}

} // namespace

// A second startedWindow on the same rig plays the part of the next start: it finds the files that
// the first window left on the drive.
class ToolsTest : public QObject {
    Q_OBJECT
private slots:
    void editorMissingOpensOnlyItsPage();
    void roundTripThroughTheEditor();
    void nothingOpenAndNoClientHandOverNothing();
    void handOverThatCannotBeWritten_data();
    void handOverThatCannotBeWritten();
    void generatorMode();
    void helpElements();
};

void ToolsTest::editorMissingOpensOnlyItsPage() {
    LINKED_RIG(rig);
    // Written before the start, because the window title already shows the host.
    rig.put(u"C:\\WooKxDaz9\\WebHost.txt"_s, "www.example.org\r\n");
    ShellRecorder shell;
    auto form = startedWindow();
    form->show();
    QVERIFY(form->windowTitle().endsWith(u"www.example.org"_s));
    openProgram(rig, *form, twoPrograms);
    // Put after the start, since a start reads and removes this file. Its old line must survive
    // the click, as nothing is handed over without an editor.
    rig.put(handBack, "C:\\ZRTherapy\\test.txt\r\n");
    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    // With no editor installed the click opens the web page alone, and the window stays open with
    // its marker in place.
    QCOMPARE(shell.opened, QStringList{u"https://www.example.org/kx-tool/"_s});
    QVERIFY(form->isVisible());
    QVERIFY(form->KXToolEdit->isVisible());
    QVERIFY(platform::fileExists(marker));
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(!platform::fileExists(editorCopy));
    QVERIFY(!platform::fileExists(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s));
    QCOMPARE(platform::readLines(handBack), QStringList{u"C:\\ZRTherapy\\test.txt"_s});
}

void ToolsTest::roundTripThroughTheEditor() {
    LINKED_RIG(rig);
    installFakeEditor(rig);
    ShellRecorder shell;
    {
        // The block destroys the first window before the next one is started.
        auto form = startedWindow();
        form->show();
        openClientAndProgram(rig, *form);
        QVERIFY(form->ZR_Tlac->isVisible());
        QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
        // With the editor installed its program is the only thing opened, and no page.
        QCOMPARE(shell.opened, QStringList{tools::editorProgram()});
        // This file names the copy in the editor's folder, not the program's own path, so the
        // user's file is not the one edited.
        QCOMPARE(platform::readLines(handBack), QStringList{editorCopy});
        QCOMPARE(platform::readLines(handOver), QStringList{clientFile});
        QCOMPARE(platform::readBytes(editorCopy), twoPrograms);
        QVERIFY(!form->isVisible());
        QVERIFY(!platform::fileExists(marker));
    }
    // The editor is a process of its own and may run later than the click returns, so its note is
    // awaited for up to five seconds.
    QVERIFY(
        QTest::qWaitFor([&] { return platform::fileExists(u"C:\\DI_Zuru\\editor-ran"_s); }, 5000));

    // What the editor saved into the copy is what the next start lists, for the same client.
    rig.put(editorCopy, "[Upraveno]\r\nGama\t\t2.000\t\tkHz\t0\t1\t0\t\r\n[STOP]\r\n");
    // The dialogs of the first window are already counted, so an unchanged number shows that the
    // next start loaded both files without asking.
    const auto dialogsBefore = rig.dialogs.texts(ScriptedDialogs::OpenFile).size();
    auto next = startedWindow();
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), dialogsBefore);
    QCOMPARE(next->PRSAdresaAkt, clientFile);
    QCOMPARE(next->Jmeno->text(), u"Jana"_s);
    QCOMPARE(listOf(*next), QStringList{u"Upraveno"_s});
    // Both files are used up, so a further start does not load the same client and program again.
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(!platform::fileExists(handBack));
}

void ToolsTest::nothingOpenAndNoClientHandOverNothing() {
    LINKED_RIG(rig);
    installFakeEditor(rig);
    ShellRecorder shell;
    auto form = startedWindow();
    form->show();
    // Leftovers of an earlier hand-over, put after the start because the start itself would have
    // removed them.
    rig.put(handBack, "C:\\ZRTherapy\\stary.txt\r\n");
    rig.put(handOver, "C:\\ZRTherapy\\QDBZ5\\stary.txt\r\n");
    rig.put(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s, "[Stary]\r\n");
    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    // The editor is started even though there is nothing to give it.
    QCOMPARE(shell.opened, QStringList{tools::editorProgram()});
    // The leftovers must go: kept, they would make the next start open stary.txt and its client.
    QVERIFY(!platform::fileExists(handBack));
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(!platform::fileExists(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s));
    QVERIFY(!form->isVisible());
    // The next start has no client and opens no program.
    const auto dialogsBefore = rig.dialogs.texts(ScriptedDialogs::OpenFile).size();
    auto next = startedWindow();
    QVERIFY(next->PRSAdresaAkt.isEmpty());
    QCOMPARE(next->Zakladmemo->count(), 0);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), dialogsBefore);
}

void ToolsTest::handOverThatCannotBeWritten_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("failed"); // the file the message names
    QTest::addColumn<QString>("reason");
    const QString full = u"No space left on device"_s;
    // A regular expression with two alternatives, as the refusal may be worded in either way.
    const QString readOnly = u"Read-only file system|is not writable"_s;
    // The client's hand-over, the first file written.
    QTest::newRow("settings folder full") << u"C:\\WooKxDaz9"_s << "full" << handOver << full;
    QTest::newRow("settings folder read-only")
        << u"C:\\WooKxDaz9"_s << "read-only" << handOver << readOnly;
    // The program's copy, the last one: the two files before it are withdrawn.
    QTest::newRow("editor folder full") << u"C:\\DI_Zuru"_s << "full" << editorCopy << full;
    QTest::newRow("editor folder read-only")
        << u"C:\\DI_Zuru"_s << "read-only" << editorCopy << readOnly;
}

void ToolsTest::handOverThatCannotBeWritten() {
    QFETCH(QString, folder);
    QFETCH(QString, fault);
    QFETCH(QString, failed);
    QFETCH(QString, reason);
    // The faults need real mounts; where the machine cannot make them the test is skipped, not
    // failed.
    if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    LINKED_RIG(rig);
    const QString hostFolder = rig.drive.host(folder);
    // The folder has to exist on the host to be mounted over.
    QVERIFY(QDir().mkpath(hostFolder));
    std::unique_ptr<SmallDisk> disk;
    if (fault == u"full"_s) {
        // Mounting hides what the folder held, so the editor and its old copy are put in place
        // only further down.
        disk = std::make_unique<SmallDisk>(hostFolder, 8192);
        QVERIFY(disk->isMounted());
        rig.drive.installPictures(); // the settings folder had them before it was mounted over
    }
    rig.drive.putLanguage(1); // the reason is read in English
    installFakeEditor(rig);
    // What the editor was given last time stays as it was.
    rig.put(editorCopy, "[Stary]\r\n");
    ShellRecorder shell;
    auto form = startedWindow();
    form->show();
    openClientAndProgram(rig, *form);
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (disk) {
        // The disk is filled, or the folder locked, only after the start and both openings, which
        // thus still have a disk they can write to.
        QVERIFY(disk->fill());
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(hostFolder);
        QVERIFY(readOnly->isMounted());
    }

    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), 1);
    // The one message must name both the file that failed and the reason, so the user knows where
    // to make room.
    QVERIFY2(told[0].contains(failed) && told[0].contains(QRegularExpression(reason)),
             qPrintable(told[0]));
    // The editor must not start on a hand-over that is incomplete; the window stays so that the
    // user can try again.
    QVERIFY(shell.opened.isEmpty());
    QVERIFY(form->isVisible());
    QVERIFY(form->KXToolEdit->isVisible());
    QVERIFY(platform::fileExists(marker));
    // Neither file may remain, even when only the program's copy failed, or the next start would
    // take up a hand-over that never took place.
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(!platform::fileExists(handBack));
    // The earlier copy is whole, so a failing write must not have emptied it first.
    QCOMPARE(platform::readBytes(editorCopy), QByteArray("[Stary]\r\n"));

    // With room again the editor gets its hand-over.
    readOnly.reset();
    if (disk) disk->makeRoom();
    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    QCOMPARE(shell.opened, QStringList{tools::editorProgram()});
    QCOMPARE(platform::readBytes(editorCopy), twoPrograms);
    QCOMPARE(platform::readLines(handOver), QStringList{clientFile});
    QVERIFY(!form->isVisible());
}

void ToolsTest::generatorMode() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    form->show();
    // Generator mode is offered for programs from outside the data root.
    rig.put(u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s, twoPrograms);
    rig.dialogs.chooseFile(u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s);
    form->OpenKXClick();
    form->Zakladmemo->setCurrentRow(0);
    QVERIFY(form->ZR_Tlac->isVisible());
    QVERIFY(form->ZRTGener->isVisible());
    // The box is shown but cannot be clicked: it reports the mode, and the button ZR_Tlac switches
    // it.
    QVERIFY(!form->ZRTGener->isEnabled());
    // No client is current and the dialog is dismissed, so the mode stays off and a message is
    // shown.
    rig.dialogs.chooseFile(QString());
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message),
             QStringList{i18n::FATisk(2009, form->Languagem)});
    QVERIFY(!form->ZRTGener->isChecked());
    QVERIFY(!form->Panel5->isVisible());

    const clients::ClientRecord client = novakova();
    rig.put(clientFile);
    storeClient(clientFile, client, namesOf(client));
    rig.dialogs.chooseFile(clientFile);
    form->KlientOpenClick();
    // The same click now succeeds, the only difference being the current client.
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QVERIFY(form->ZRTGener->isChecked());
    QVERIFY(form->Panel5->isVisible());
    QVERIFY2(form->MemoPlayShow->toPlainText().contains(u'*'),
             qPrintable(form->MemoPlayShow->toPlainText()));
    // Asterisks alone would not prove it: the number itself must be gone from the table too.
    QVERIFY(!form->MemoPlayShow->toPlainText().contains(u"728.000"_s));
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QVERIFY(!form->ZRTGener->isChecked());
    QVERIFY(!form->Panel5->isVisible());
    // Leaving the mode brings the frequencies back without opening the program again.
    QVERIFY(form->MemoPlayShow->toPlainText().contains(u"728.000"_s));
}

void ToolsTest::helpElements() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    form->show();
    QTest::mouseClick(form->BtnInfo, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message),
             QStringList{i18n::FATisk(2008, form->Languagem)});
    QVERIFY(!form->PopisP1->isVisible());
    QVERIFY(!form->PopisP2->isVisible());
    QTest::mouseClick(form->InfoPopis, Qt::LeftButton);
    QVERIFY(form->PopisP1->isVisible());
    // The second panel is opened from the first, and both then stay open together.
    QTest::mouseClick(form->InfoPopis2, Qt::LeftButton);
    QVERIFY(form->PopisP2->isVisible());
    QCOMPARE(form->PopisPT1->item(0)->text(), i18n::FATisk(2014, form->Languagem));
    QTest::mouseClick(form->ClosePopis, Qt::LeftButton);
    // Each panel has its own close button, and closing the first leaves the second open.
    QVERIFY(!form->PopisP1->isVisible());
    QVERIFY(form->PopisP2->isVisible());
    QTest::mouseClick(form->ClosePopis2, Qt::LeftButton);
    QVERIFY(!form->PopisP2->isVisible());
}

QTEST_MAIN(ToolsTest)
#include "test_tools.moc"
