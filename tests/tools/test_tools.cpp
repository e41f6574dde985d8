// Handing the open program and the current client to the outside editor and getting both
// back at the next start; generator mode; the help elements.
#include "../clients/ClientFixture.h"
#include "Playing.h"
#include "Shell.h"
#include "i18n/Catalogue.h"
#include "shell/Settings.h"
#include "shell/Unit19.h"
#include "tools/EditorLaunch.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString handOver = u"C:\\WooKxDaz9\\AdresaAktKXT.txt"_s;
const QString handBack = u"C:\\WooKxDaz9\\AdresaAktKX.txt"_s;
const QString marker = u"C:\\WooKxDaz9\\RunKXT.dat"_s;
const QString editorCopy = u"C:\\DI_Zuru\\KXT_G_Up.txt"_s;

const QByteArray twoPrograms = "[Regenerace]\r\n"
                               "Alfa\t\t728.000\t\tHz\t0\t2\t0\t\r\n"
                               "[Klid]\r\n"
                               "Beta\t\t1.500\t\tkHz\t0\t1\t0\t\r\n"
                               "[STOP]\r\n";

// Records every shell "Open"; the outside editor, when present, really starts.
struct ShellRecorder {
    ShellRecorder() {
        host::setShellOpenHandler([this](const QString &target) {
            opened << target;
            return target == tools::editorProgram() ? host::shellOpenDefault(target) : true;
        });
    }
    ~ShellRecorder() { host::setShellOpenHandler({}); }
    QStringList opened;
};

// A stand-in for the outside editor: it leaves a note that it ran.
void installFakeEditor(Rig &rig) {
    rig.put(tools::editorProgram(), "#!/bin/sh\ntouch \"$(dirname \"$0\")/editor-ran\"\n");
    QFile::setPermissions(rig.drive.host(tools::editorProgram()),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList listOf(const TForm19 &form) {
    QStringList entries;
    for (int i = 0; i < form.Zakladmemo->count(); ++i) entries << form.Zakladmemo->item(i)->text().trimmed();
    return entries;
}

} // namespace

class ToolsTest : public QObject {
    Q_OBJECT
private slots:
    void editorMissingOpensOnlyItsPage();
    void roundTripThroughTheEditor();
    void nothingOpenAndNoClientHandOverNothing();
    void generatorMode();
    void helpElements();
};

void ToolsTest::editorMissingOpensOnlyItsPage() {
    Rig rig;
    QVERIFY(rig.linked);
    rig.put(u"C:\\WooKxDaz9\\WebHost.txt"_s, "www.example.org\r\n");
    ShellRecorder shell;
    auto form = startedWindow();
    form->show();
    QVERIFY(form->windowTitle().endsWith(u"www.example.org"_s));
    openProgram(rig, *form, twoPrograms);
    rig.put(handBack, "C:\\ZRTherapy\\test.txt\r\n");
    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    QCOMPARE(shell.opened, QStringList{u"https://www.example.org/kx-tool/"_s});
    QVERIFY(form->isVisible());
    QVERIFY(form->KXToolEdit->isVisible());
    QVERIFY(host::fileExists(marker));
    QVERIFY(!host::fileExists(handOver));
    QVERIFY(!host::fileExists(editorCopy));
    QVERIFY(!host::fileExists(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s));
    QCOMPARE(host::readLines(handBack), QStringList{u"C:\\ZRTherapy\\test.txt"_s});
}

void ToolsTest::roundTripThroughTheEditor() {
    Rig rig;
    QVERIFY(rig.linked);
    installFakeEditor(rig);
    ShellRecorder shell;
    const clients::ClientRecord client = novakova();
    const QString clientFile = databaseFolder + u"Novakova.txt"_s;
    rig.put(clientFile);
    storeClient(clientFile, client, namesOf(client));
    const QString program = u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s;
    rig.put(program, twoPrograms);
    {
        auto form = startedWindow();
        form->show();
        rig.dialogs.chooseFile(clientFile);
        form->KlientOpenClick();
        rig.dialogs.chooseFile(program);
        form->OpenKXClick();
        QVERIFY(form->ZR_Tlac->isVisible());
        QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
        QCOMPARE(shell.opened, QStringList{tools::editorProgram()});
        QCOMPARE(host::readLines(handBack), QStringList{editorCopy});
        QCOMPARE(host::readLines(handOver), QStringList{clientFile});
        QCOMPARE(host::readBytes(editorCopy), twoPrograms);
        QVERIFY(!form->isVisible());
        QVERIFY(!host::fileExists(marker));
    }
    QVERIFY(QTest::qWaitFor([&] { return host::fileExists(u"C:\\DI_Zuru\\editor-ran"_s); }, 5000));

    // What the editor saved into the copy is what the next start lists, for the same client.
    rig.put(editorCopy, "[Upraveno]\r\nGama\t\t2.000\t\tkHz\t0\t1\t0\t\r\n[STOP]\r\n");
    const auto dialogsBefore = rig.dialogs.texts(ScriptedDialogs::OpenFile).size();
    auto next = startedWindow();
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), dialogsBefore);
    QCOMPARE(next->PRSAdresaAkt, clientFile);
    QCOMPARE(next->Jmeno->text(), u"Jana"_s);
    QCOMPARE(listOf(*next), QStringList{u"Upraveno"_s});
    QVERIFY(!host::fileExists(handOver));
    QVERIFY(!host::fileExists(handBack));
}

void ToolsTest::nothingOpenAndNoClientHandOverNothing() {
    Rig rig;
    QVERIFY(rig.linked);
    installFakeEditor(rig);
    ShellRecorder shell;
    auto form = startedWindow();
    form->show();
    rig.put(handBack, "C:\\ZRTherapy\\stary.txt\r\n");
    rig.put(handOver, "C:\\ZRTherapy\\QDBZ5\\stary.txt\r\n");
    rig.put(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s, "[Stary]\r\n");
    QTest::mouseClick(form->KXToolEdit, Qt::LeftButton);
    QCOMPARE(shell.opened, QStringList{tools::editorProgram()});
    QVERIFY(!host::fileExists(handBack));
    QVERIFY(!host::fileExists(handOver));
    QVERIFY(!host::fileExists(u"C:\\ZRTherapy\\KXT_G_Up.txt"_s));
    QVERIFY(!form->isVisible());
    // The next start has no client and opens no program.
    const auto dialogsBefore = rig.dialogs.texts(ScriptedDialogs::OpenFile).size();
    auto next = startedWindow();
    QVERIFY(next->PRSAdresaAkt.isEmpty());
    QCOMPARE(next->Zakladmemo->count(), 0);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), dialogsBefore);
}

void ToolsTest::generatorMode() {
    Rig rig;
    QVERIFY(rig.linked);
    auto form = startedWindow();
    form->show();
    // Generator mode is offered for programs from outside the data root.
    rig.put(u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s, twoPrograms);
    rig.dialogs.chooseFile(u"C:\\DI_Zuru Data\\Program\\Moje.txt"_s);
    form->OpenKXClick();
    form->Zakladmemo->setCurrentRow(0);
    QVERIFY(form->ZR_Tlac->isVisible());
    QVERIFY(form->ZRTGener->isVisible());
    QVERIFY(!form->ZRTGener->isEnabled());
    rig.dialogs.chooseFile(QString());
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message), QStringList{i18n::FATisk(2009, form->Languagem)});
    QVERIFY(!form->ZRTGener->isChecked());
    QVERIFY(!form->Panel5->isVisible());

    const clients::ClientRecord client = novakova();
    const QString clientFile = databaseFolder + u"Novakova.txt"_s;
    rig.put(clientFile);
    storeClient(clientFile, client, namesOf(client));
    rig.dialogs.chooseFile(clientFile);
    form->KlientOpenClick();
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QVERIFY(form->ZRTGener->isChecked());
    QVERIFY(form->Panel5->isVisible());
    QVERIFY2(form->MemoPlayShow->toPlainText().contains(u'*'), qPrintable(form->MemoPlayShow->toPlainText()));
    QVERIFY(!form->MemoPlayShow->toPlainText().contains(u"728.000"_s));
    QTest::mouseClick(form->ZR_Tlac, Qt::LeftButton);
    QVERIFY(!form->ZRTGener->isChecked());
    QVERIFY(!form->Panel5->isVisible());
    QVERIFY(form->MemoPlayShow->toPlainText().contains(u"728.000"_s));
}

void ToolsTest::helpElements() {
    Rig rig;
    QVERIFY(rig.linked);
    auto form = startedWindow();
    form->show();
    QTest::mouseClick(form->BtnInfo, Qt::LeftButton);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message), QStringList{i18n::FATisk(2008, form->Languagem)});
    QVERIFY(!form->PopisP1->isVisible());
    QVERIFY(!form->PopisP2->isVisible());
    QTest::mouseClick(form->InfoPopis, Qt::LeftButton);
    QVERIFY(form->PopisP1->isVisible());
    QTest::mouseClick(form->InfoPopis2, Qt::LeftButton);
    QVERIFY(form->PopisP2->isVisible());
    QCOMPARE(form->PopisPT1->item(0)->text(), i18n::FATisk(2014, form->Languagem));
    QTest::mouseClick(form->ClosePopis, Qt::LeftButton);
    QVERIFY(!form->PopisP1->isVisible());
    QVERIFY(form->PopisP2->isVisible());
    QTest::mouseClick(form->ClosePopis2, Qt::LeftButton);
    QVERIFY(!form->PopisP2->isVisible());
}

QTEST_MAIN(ToolsTest)
#include "test_tools.moc"
