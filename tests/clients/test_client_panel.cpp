// The client panel of the main window: choosing, loading, clearing, the client requirement,
// and the client that comes back at start-up.
#include "clients/ClientFile.h"
#include "i18n/Catalogue.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/Playing.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Path of the file that names a client to load. Start-up and NactiklientClick read it, and it is
// gone afterwards, even when the client it names no longer exists.
const QString handOver = u"C:\\WooKxDaz9\\AdresaAktKXT.txt"_s;
// A successful choice in KlientOpenClick removes this file without loading the client it names; a
// cancelled choice leaves it in place.
const QString handBack = u"C:\\WooKxDaz9\\AdresaAktKX.txt"_s;

// The order of the fields is what emptyPanel and the expected lists are written against, so a
// field added or moved must change there too. Poznamka3 is not in the list and has to be checked
// separately.
QStringList panelOf(const TForm19 &f) {
    return {f.Prijmeni->text(),          f.Jmeno->text(),
            f.JmenoFix->text(),          f.Datum_naroz_den->text(),
            f.Datum_naroz_mesic->text(), f.Datum_naroz_rok->text(),
            f.Bydliste1->text(),         f.Bydliste2->text(),
            f.Poznamka1->text(),         f.Poznamka2->text(),
            f.Telefon->text(),           f.Email->text()};
}

// Expected panel after a clear or a failed load, in the order of panelOf. A freshly started window
// would not match it, because its year reads 8888 and not 88; a match therefore proves that the
// panel was really cleared.
const QStringList emptyPanel = {{}, {}, {}, u"88"_s, u"88"_s, u"88"_s, {}, {}, {}, {}, {}, {}};

// Stores the client `names` derive from at `path` and makes it current through the chooser.
std::unique_ptr<TForm19>
windowWithClient(Rig &rig, const QString &path,
                 const clients::DerivedNames &names = namesOf(novakova())) {
    // The record is novakova() whatever `names` says, so a caller can store names that do not fit
    // the person. The caller's rig must outlive the steps that use the returned window.
    rig.put(path);
    storeClient(path, novakova(), names);
    auto form = startedWindow();
    // The scripted answer has to be set before the click, because the click opens the chooser and
    // takes the answer at once.
    rig.dialogs.chooseFile(path);
    form->KlientOpenClick();
    return form;
}

} // namespace

// QtTest runs the private slots in the order of declaration. Each one builds its own rig and
// window, so none relies on what an earlier one left behind. A slot ending in _data supplies the
// rows for the slot of the same name.
class ClientPanelTest : public QObject {
    Q_OBJECT
private slots:
    void chosenClientLoadsFromWhereItIs();
    void protocolAndDataFolderFollowTheSettings_data();
    void protocolAndDataFolderFollowTheSettings();
    void clearEmptiesThePanelAndThePaths();
    void vanishedClientLeavesThePanelEmpty();
    void namesLeadingOutOfTheFoldersAreNotLoaded();
    void cancelledChooserChangesNothing();
    void clientRequirement();
    void clientHandedOverComesBackAtStartup();
};

void ClientPanelTest::chosenClientLoadsFromWhereItIs() {
    LINKED_RIG(rig);
    const QString elsewhere = u"C:\\Jinde\\Novakova.txt"_s;
    rig.put(elsewhere);
    clients::ClientRecord client = novakova();
    client.JmenoFix = u"B"_s;
    // The first name must come back in AdresaAkt and the second in PodadrJm; the window takes them
    // from the stored file.
    storeClient(elsewhere, client, {u"NovakovaJB"_s, u"NovJB"_s, u"FNJB"_s, u"05111985Novakova"_s});
    auto form = startedWindow();
    QCOMPARE(form->Datum_naroz_rok->text(), u"8888"_s);
    // Written after start-up, so only the click can account for its removal. It names another
    // client, which shows that the chosen path wins over it.
    rig.put(handBack, "C:\\ZRTherapy\\Demo.txt\r\n");
    rig.dialogs.chooseFile(elsewhere);
    form->KlientOpenClick();

    // One chooser was opened, and on the database folder, although the file picked lies outside
    // it.
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile), QStringList{databaseFolder});
    QCOMPARE(form->PRSAdresaAkt, elsewhere);
    QCOMPARE(panelOf(*form), (QStringList{u"Nováková"_s, u"Jana"_s, u"B"_s, u"05"_s, u"11"_s,
                                          u"1985"_s, u"Dlouhá 7"_s, u"Brno"_s, u"alergie"_s,
                                          QString(), u"+420601234567"_s, u"jana@example.cz"_s}));
    QCOMPARE(form->AdresaAkt, u"NovakovaJB"_s);
    QCOMPARE(form->PodadrJm, u"NovJB"_s);
    // Without a data root the protocol path is the default folder, then AdresaAkt, then "
    // SUMA.txt". PodadrJm plays no part in it, and the client's data folder stays empty.
    QCOMPARE(form->PRSAdresaProt, u"C:\\ZRTherapy\\Protocol\\NovakovaJB SUMA.txt"_s);
    QVERIFY(platform::dirExists(u"C:\\ZRTherapy\\Protocol"_s));
    QVERIFY(form->PRSAdresKlentaData.isEmpty());
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(!platform::fileExists(handBack));
}

void ClientPanelTest::protocolAndDataFolderFollowTheSettings_data() {
    QTest::addColumn<QString>("adresaAkt");
    QTest::addColumn<bool>("clientFolderExists");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("dataFolder");
    QTest::newRow("client folder in the data root")
        << u"NovakovaJ"_s << true << u"C:\\Klienti\\NovJ\\NovakovaJ SUMA.txt"_s
        << u"C:\\Klienti\\NovJ\\"_s;
    // The data folder is looked for before the protocol's folders are made.
    QTest::newRow("empty line 11, no client folder yet")
        << QString() << false << u"C:\\Klienti\\NovJ\\ SUMA.txt"_s << QString();
}

void ClientPanelTest::protocolAndDataFolderFollowTheSettings() {
    QFETCH(QString, adresaAkt);
    QFETCH(bool, clientFolderExists);
    QFETCH(QString, protocol);
    QFETCH(QString, dataFolder);
    LINKED_RIG(rig);
    // The root must be on the drive before the window starts, since PRSAdresaPresmerovani is
    // already expected to hold it before a client is chosen.
    rig.put(clients::dataRootFile(), "C:\\Klienti\\\r\n");
    rig.put(u"C:\\Klienti\\readme.txt"_s);
    if (clientFolderExists) rig.put(u"C:\\Klienti\\NovJ\\Program.txt"_s);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    rig.put(path);
    storeClient(path, novakova(), {adresaAkt, u"NovJ"_s, u"F"_s, u"S"_s});
    auto form = startedWindow();
    QCOMPARE(form->PRSAdresaPresmerovani, u"C:\\Klienti\\"_s);
    rig.dialogs.chooseFile(path);
    form->KlientOpenClick();
    QCOMPARE(form->PRSAdresaProt, protocol);
    QCOMPARE(form->PRSAdresKlentaData, dataFolder);
    // The summary file keeps its fixed place even when the protocols are redirected.
    QCOMPARE(form->SouborProtokSumaSUM, u"C:\\WooKxDaz9\\SUMAsumGener.txt"_s);
}

void ClientPanelTest::clearEmptiesThePanelAndThePaths() {
    LINKED_RIG(rig);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    rig.put(path);
    const QStringList stored = storeClient(path, novakova(), namesOf(novakova()));
    auto form = startedWindow();
    rig.dialogs.chooseFile(path);
    form->KlientOpenClick();
    // Proves that a client was loaded, as otherwise the checks for emptiness below could pass
    // without the clear doing anything.
    QCOMPARE(form->Jmeno->text(), u"Jana"_s);
    form->Poznamka3->setText(u"Praha"_s);
    form->MemoWish->setPlainText(u"klid"_s);
    // A real mouse click also covers the connection from the button to its handler, which a direct
    // call would skip.
    QTest::mouseClick(form->DeleteJm, Qt::LeftButton);
    QCOMPARE(panelOf(*form), emptyPanel);
    QVERIFY(form->Poznamka3->text().isEmpty());
    QVERIFY(form->PRSAdresaAkt.isEmpty());
    QVERIFY(form->PRSAdresaProt.isEmpty());
    QVERIFY(form->PRSAdresKlentaData.isEmpty());
    // The wish memo survives the clear, and so does the client's file on disk: only the panel and
    // the paths are reset.
    QCOMPARE(form->MemoWish->toPlainText(), u"klid"_s);
    QCOMPARE(platform::readLines(path), stored);
}

void ClientPanelTest::vanishedClientLeavesThePanelEmpty() {
    LINKED_RIG(rig);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    auto form = windowWithClient(rig, path);
    QVERIFY(!form->PRSAdresaProt.isEmpty());
    // The file goes while the window still holds its client, so the failed load has old paths to
    // reset.
    platform::removeFile(path);
    clients::writePathFile(handOver, path);
    form->NactiklientClick();
    QCOMPARE(panelOf(*form), emptyPanel);
    QVERIFY(!platform::fileExists(handOver));
    // A following run must not write into the previous client's protocol.
    QVERIFY(form->PRSAdresaProt.isEmpty());
    QVERIFY(form->PRSAdresKlentaData.isEmpty());
    QVERIFY(form->PRSAdresaAkt.isEmpty());
}

void ClientPanelTest::namesLeadingOutOfTheFoldersAreNotLoaded() {
    LINKED_RIG(rig);
    rig.put(clients::dataRootFile(), "C:\\Klienti\\\r\n");
    rig.put(u"C:\\Klienti\\readme.txt"_s);
    // Seen from C:\Klienti\, the two steps up lead past the root of the drive. Depending on how
    // they are resolved, a folder would appear in the drive itself or beside its host folder, so
    // both places are checked below.
    auto form = windowWithClient(rig, databaseFolder + u"Zly.txt"_s,
                                 {u"Zly"_s, u"..\\..\\Windows"_s, u"F"_s, u"S"_s});
    QCOMPARE(panelOf(*form), emptyPanel);
    QVERIFY(form->PRSAdresaProt.isEmpty());
    QVERIFY(!QDir(rig.drive.host(u"C:\\Windows"_s)).exists());
    QVERIFY(!QDir(QDir(rig.drive.driveC()).filePath(u"../Windows"_s)).exists());
}

void ClientPanelTest::cancelledChooserChangesNothing() {
    LINKED_RIG(rig);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    auto form = windowWithClient(rig, path);
    const QStringList before = panelOf(*form);
    const QString protocol = form->PRSAdresaProt;
    rig.put(handBack, "C:\\ZRTherapy\\Demo.txt\r\n");
    // An empty path stands for a cancelled chooser.
    rig.dialogs.chooseFile(QString());
    form->KlientOpenClick();
    QCOMPARE(panelOf(*form), before);
    QCOMPARE(form->PRSAdresaProt, protocol);
    QVERIFY(platform::fileExists(handBack));
}

void ClientPanelTest::clientRequirement() {
    LINKED_RIG(rig);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    rig.put(path);
    storeClient(path, novakova(), namesOf(novakova()));
    auto form = startedWindow();
    rig.dialogs.chooseFile(QString());
    // With no client current, requireClient opens the chooser itself; cancelling it gives false
    // and one message in the window's language.
    QVERIFY(!form->requireClient());
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message),
             QStringList{i18n::FATisk(2009, form->Languagem)});
    rig.dialogs.chooseFile(path);
    QVERIFY(form->requireClient());
    QCOMPARE(form->Jmeno->text(), u"Jana"_s);
    // With a client current the chooser is not offered again.
    const auto asked = rig.dialogs.texts(ScriptedDialogs::OpenFile).size();
    QVERIFY(form->requireClient());
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), asked);
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::Message).size(), 1);
}

void ClientPanelTest::clientHandedOverComesBackAtStartup() {
    LINKED_RIG(rig);
    const QString path = databaseFolder + u"Novakova.txt"_s;
    rig.put(path);
    storeClient(path, novakova(), namesOf(novakova()));
    // Must be written before the window starts, because start-up is what reads it.
    clients::writePathFile(handOver, path);
    auto form = startedWindow();
    QCOMPARE(form->PRSAdresaAkt, path);
    QCOMPARE(form->Prijmeni->text(), u"Nováková"_s);
    QVERIFY(!platform::fileExists(handOver));
    QVERIFY(form->Open->isEnabled());
    // A hand-over naming a client that has gone: the program still starts and serves.
    Rig second;
    QVERIFY(second.linked);
    clients::writePathFile(handOver, databaseFolder + u"Nikdo.txt"_s);
    auto next = startedWindow();
    QVERIFY(next->PRSAdresaAkt.isEmpty());
    QVERIFY(next->Jmeno->text().isEmpty());
    QVERIFY(next->Open->isEnabled());
}

// The widgets need an application object, which this macro creates before it runs the slots. The
// moc include must follow because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ClientPanelTest)
#include "test_client_panel.moc"
