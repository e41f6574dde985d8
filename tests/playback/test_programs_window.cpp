// Opening program files into the main window, selecting programs, the progress strip and the
// client protocol, against files in a drive root.
#include "i18n/Catalogue.h"
#include "platform/Codepage.h"
#include "platform/Files.h"
#include "platform/Waits.h"
#include "shell/Unit19.h"
#include "tests/support/Playing.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

namespace {

// Startup reads a program's path from this file and removes the file afterwards;
// handedBackFileOpensAtStartup() writes it before the window exists.
const QString handBack = QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt");

// An empty table gives a list with one empty string, not an empty list. Callers that want a single
// row use value(1), which yields an empty string when the row is absent and so fails the
// comparison instead of asserting.
QStringList tableOf(const TForm19 &form) {
    return form.MemoPlayShow->toPlainText().split(QLatin1Char('\n'));
}

// A mouse click on entry `row` of the program list, where the user would click it.
void clickEntry(TForm19 &form, int row) {
    // The click goes to the viewport, since in an item view that is the widget which receives the
    // mouse, and entry positions are relative to it.
    QTest::mouseClick(form.Zakladmemo->viewport(), Qt::LeftButton, {}, entryCentre(form, row));
}

// The entries are returned with their surrounding spaces and marks, so expected texts have to
// carry these too.
QStringList listOf(const TForm19 &form) {
    QStringList entries;
    for (int i = 0; i < form.Zakladmemo->count(); ++i)
        entries.append(form.Zakladmemo->item(i)->text());
    return entries;
}

} // namespace

// Each test sets up the rig before the window, so the window finds the prepared drive and is
// destroyed first. The usual path is then: put a file on the drive, tell the scripted dialog to
// choose it, run an open handler, select an entry, and read the form's fields and widgets. Files
// that startup itself looks at have to be in place before startedWindow().
class ProgramsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openingListsTheProgramsAndTheirTable();
    void encodingsReadTheSameProgram_data();
    void encodingsReadTheSameProgram();
    void whereTheFileComesFrom_data();
    void whereTheFileComesFrom();
    void handedBackFileOpensAtStartup_data();
    void handedBackFileOpensAtStartup();
    void badFilesNeverCrash_data();
    void badFilesNeverCrash();
    void generatorModeHidesFrequencies();
    void progressStripShowsItsPicture_data();
    void progressStripShowsItsPicture();
    void protocolEntries();
    void everyClickOnAnEntryCounts();
    void wideValuesKeepTheTablesColumns();
};

// A six-digit frequency and a 100 to 20 000 Hz sweep: the table's columns still line up and the
// duration stays in view, without a scroll bar.
void ProgramsWindowTest::wideValuesKeepTheTablesColumns() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    form->show();
    openProgram(rig, *form,
                "[Wide]\r\nAlpha\t\t123456.789\t\tHz\t0\t1\t0\t\r\n"
                "Sweep\t100.000\t20000.000\t1.000\tHz\t0\t12\t0\t\r\n[STOP]\r\n",
                0);
    QPlainTextEdit *table = form->MemoPlayShow;
    // Laid out once shown.
    QTRY_VERIFY(table->document()->lastBlock().layout()->lineCount() > 0);
    // A maximum of 0 means there is nothing to scroll to. It is polled, as the range settles only
    // when the layout has run.
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
    // Where each row's duration ends, as the table lays it out: at the same place.
    QList<qreal> ends;
    for (QTextBlock block = table->document()->begin(); block.isValid(); block = block.next()) {
        // The heading row has no tab and no duration, so it is left out and two rows remain to be
        // measured.
        if (!block.text().contains(QLatin1Char('\t'))) continue;
        const QTextLine line = block.layout()->lineAt(0);
        QVERIFY(line.isValid());
        // The cursor position after the last character is the right edge of the duration, the last
        // cell of the row.
        ends.append(line.cursorToX(int(block.text().size())));
        // No cell runs into the next: each TAB moves on.
        qreal before = 0;
        // Position k + 1 is where the text after the tab begins. It must lie further right than
        // the one before; a cell too wide for its column would otherwise touch or overlap its
        // neighbour.
        for (qsizetype k = 0; k < block.text().size(); ++k)
            if (block.text().at(k) == QLatin1Char('\t')) {
                const qreal at = line.cursorToX(int(k + 1));
                QVERIFY2(at > before, qPrintable(block.text()));
                before = at;
            }
    }
    // Both steps must have been measured. This also guards the at(1) below, as a failed QCOMPARE
    // leaves the test.
    QCOMPARE(ends.size(), 2);
    QCOMPARE(ends.at(0), ends.at(1));
    // Equal ends alone could both lie outside the visible width, so the right edge is held against
    // the viewport too.
    QVERIFY(ends.at(0) <= table->viewport()->width());
}

void ProgramsWindowTest::openingListsTheProgramsAndTheirTable() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(QStringLiteral("C:\\ZRTherapy\\Klient\\Programy.v2.txt"), twoProgramsOneZrtrin);
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\Klient\\Programy.v2.txt"));
    // Moved away from 0 on purpose: the check for index 0 further down then shows that opening a
    // file puts it back.
    form->Colortype->setItemIndex(2);
    QTest::mouseClick(form->Open, Qt::LeftButton);

    // One dialog, and it starts in the data root although the chosen file lies in a folder below
    // it.
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile),
             QStringList{QStringLiteral("C:\\ZRTherapy")});
    QCOMPARE(listOf(*form),
             (QStringList{QStringLiteral(" Regenerace "), QStringLiteral("◘ KXT W ")}));
    // The name is cut at its first dot: "Programy.v2.txt" gives "Programy", not "Programy.v2".
    QCOMPARE(form->SoborJm, QStringLiteral("Programy"));
    QVERIFY(form->Z_ZRT);
    QCOMPARE(form->Colortype->itemIndex(), 0);
    // The sum over both programs, 0:3:30 and 0:10:0, with two digits a field. The time of a single
    // program, checked below, is written without leading zeros.
    QCOMPARE(form->CasWriteSUMA->text(), QStringLiteral("        00:13:30"));
    // Opening a file selects no program, so there is nothing to play until an entry is chosen.
    QVERIFY(!form->Play->isEnabled());

    form->Zakladmemo->setCurrentRow(0);
    // Two steps, while the table shows three lines because the heading comes first. Their times,
    // 0:2:0 and 0:1:30, add up to the 0:3:30 checked below.
    QCOMPARE(form->PocetRadkfr, 2);
    QCOMPARE(tableOf(*form),
             (QStringList{QStringLiteral(" Regenerace "),
                          QStringLiteral("Alfa\t \t728.000\t \tHz\t0:2:0"),
                          QStringLiteral("Sweep\t100.000\t200.000\t10.000\tHz\t0:1:30")}));
    QCOMPARE(form->CasWrite->text(), QStringLiteral("        0:3:30"));
    QVERIFY(!form->ZrtrinPower);
    QVERIFY(form->Play->isEnabled() && form->PlayVse->isEnabled());

    // The last program shows exactly its lines, its frequencies hidden.
    form->Zakladmemo->setCurrentRow(1);
    QCOMPARE(form->MemoPlay.size(), 2);
    QCOMPARE(tableOf(*form), (QStringList{QStringLiteral(" KXT W "),
                                          QStringLiteral("Krok\t********************\t\t0:10:0")}));
    QVERIFY(form->ZrtrinPower);
}

// One text in four byte forms. Heading and step name both hold Czech letters, so a wrongly guessed
// encoding shows in the list as well as in the table.
void ProgramsWindowTest::encodingsReadTheSameProgram_data() {
    const QString text =
        QStringLiteral("[Žluťoučký kůň]\r\nÚpěl\t\t10.000\t\tHz\t0\t1\t0\t\r\n[STOP]\r\n");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1250") << platform::toCodePage(text);
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QByteArray utf16("\xFF\xFE");
    // size() counts 16-bit units, hence twice as many bytes. They are copied in the host's byte
    // order, which agrees with the FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 with BOM") << utf16;
    // remove() changes the string it is called on, so it works on a copy.
    QTest::newRow("LF only") << platform::toCodePage(QString(text).remove(QLatin1Char('\r')));
}

void ProgramsWindowTest::encodingsReadTheSameProgram() {
    QFETCH(QByteArray, bytes);
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(QStringLiteral("C:\\ZRTherapy\\p.txt"), bytes);
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\p.txt"));
    form->OpenClick();
    QCOMPARE(listOf(*form), QStringList{QStringLiteral(" Žluťoučký kůň ")});
    form->Zakladmemo->setCurrentRow(0);
    QCOMPARE(tableOf(*form).value(1), QStringLiteral("Úpěl\t \t10.000\t \tHz\t0:1:0"));
}

void ProgramsWindowTest::whereTheFileComesFrom_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("redirect"); // the redirected data root, PRSAdresaPresmerovani
    QTest::addColumn<QString>("dialogFolder");
    QTest::addColumn<bool>("inDataRoot");
    // The sources pass through the table as ints and are cast back for the switch in
    // whereTheFileComesFrom().
    const int client = int(TForm19::ProgramSource::Client),
              editor = int(TForm19::ProgramSource::Editor),
              collection = int(TForm19::ProgramSource::Collection);
    QTest::newRow("data root") << client << "C:\\ZRTherapy\\Klient\\x.txt"
                               << "C:\\ZRTherapy"
                               << "C:\\ZRTherapy" << true;
    QTest::newRow("outside the data root") << client << "C:\\Jinde\\x.txt"
                                           << "C:\\ZRTherapy"
                                           << "C:\\ZRTherapy" << false;
    // The root ends with a backslash here. The dialog gets it unchanged, and a file two levels
    // down must still count as lying inside it.
    QTest::newRow("redirected data root") << client << "C:\\Daten\\Sub\\x.txt"
                                          << "C:\\Daten\\"
                                          << "C:\\Daten\\" << true;
    QTest::newRow("editor folder missing") << editor << "C:\\ZRTherapy\\x.txt"
                                           << "C:\\ZRTherapy"
                                           << "C:\\" << false;
    // Putting the file here also creates the editor's folder, so the dialog can start in it.
    QTest::newRow("editor folder") << editor << "C:\\DI_Zuru Data\\Program\\x.txt"
                                   << "C:\\ZRTherapy"
                                   << "C:\\DI_Zuru Data\\Program" << false;
    QTest::newRow("second collection") << collection << "C:\\DI_Zuru Data\\VOV\\x.txt"
                                       << "C:\\ZRTherapy"
                                       << "C:\\DI_Zuru Data\\VOV" << false;
}

void ProgramsWindowTest::whereTheFileComesFrom() {
    QFETCH(int, source);
    QFETCH(QString, file);
    QFETCH(QString, redirect);
    QFETCH(QString, dialogFolder);
    QFETCH(bool, inDataRoot);
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(file, twoProgramsOneZrtrin);
    rig.dialogs.chooseFile(file);
    form->PRSAdresaPresmerovani = redirect;
    // Set to the opposite of what is expected, so the check after opening passes only if the
    // handler wrote the value itself.
    form->Z_ZRT = !inDataRoot;
    switch (TForm19::ProgramSource(source)) {
    case TForm19::ProgramSource::Client:
        form->OpenClick();
        break;
    case TForm19::ProgramSource::Editor:
        form->OpenKXClick();
        break;
    case TForm19::ProgramSource::Collection:
        form->OpenSBZClick();
        break;
    }
    // Comparing the whole list also proves that the dialog was opened exactly once.
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile), QStringList{dialogFolder});
    QCOMPARE(form->Z_ZRT, inDataRoot);
    QCOMPARE(form->Zakladmemo->count(), 2);
    // Programs of the data root tree hide the generator-mode button.
    QCOMPARE(form->ZR_Tlac->isVisible(), !inDataRoot);
}

void ProgramsWindowTest::handedBackFileOpensAtStartup_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("named file is opened without a dialog") << true;
    QTest::newRow("missing file: told, no dialog") << false;
}

void ProgramsWindowTest::handedBackFileOpensAtStartup() {
    QFETCH(bool, fileExists);
    LINKED_RIG(rig);
    const QString program = QStringLiteral("C:\\DI_Zuru\\KXT_G_Up.txt");
    if (fileExists) rig.put(program, twoProgramsOneZrtrin);
    // This has to be there before startedWindow(), which is when it is read. The line end after
    // the path must not become part of the file name.
    rig.put(handBack, platform::toCodePage(program + QStringLiteral("\r\n")));
    rig.drive.putLanguage(1); // the reason is read in English
    auto form = startedWindow();
    // Gone in both cases, so a path that leads nowhere is not tried again at the next start.
    QVERIFY(!platform::fileExists(handBack));
    QCOMPARE(rig.dialogs.texts(ScriptedDialogs::OpenFile).size(), 0);
    // A file that is gone is named, with the reason (the table of start-up files has more).
    const QStringList told = rig.dialogs.texts(ScriptedDialogs::Message);
    QCOMPARE(told.size(), fileExists ? 0 : 1);
    if (!fileExists)
        QVERIFY2(told.first().contains(program) &&
                     told.first().contains(QStringLiteral("does not exist")),
                 qPrintable(told.first()));
    QCOMPARE(form->Zakladmemo->count(), fileExists ? 2 : 0);
    // Three spaces are what the field holds while no file is open. The missing file must not leave
    // its name there.
    QCOMPARE(form->SoborJm, fileExists ? QStringLiteral("KXT_G_Up") : QStringLiteral("   "));
    QVERIFY(form->Open->isEnabled());
}

// An entries value of -1 means that the number of programs is not checked, as for the junk bytes,
// where surviving is what counts.
void ProgramsWindowTest::badFilesNeverCrash_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries");
    QByteArray junk(4096, '\0');
    // The same bytes in each run. 7919 is odd, so i * 7919 runs through all 256 byte values before
    // it repeats; 4096 bytes hold each value 16 times, zeros and line ends among them. The largest
    // product is about 32 million and fits an int.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 256);
    QTest::newRow("binary junk") << junk << -1;
    QTest::newRow("empty file") << QByteArray() << 0;
    // A heading without steps is still listed as a program, so selecting one without lines has to
    // work.
    QTest::newRow("heading only") << QByteArray("[Jen nadpis]") << 1;
    // Neither a [STOP] nor a line end closes the last program, and it must be listed all the same.
    QTest::newRow("no closing heading")
        << QByteArray("[A]\r\nx\t\t1.000\t\tHz\t0\t0\t5\t\r\n[B]\r\ny\t\t2.000\t\tHz\t0\t0\t7")
        << 2;
    QTest::newRow("100 000 characters a line")
        << QByteArray("[Dlouhy]\r\n") + QByteArray(100000, 'x') + "\t\t1.000\t\tHz\t0\t0\t5\t\r\n"
        << 1;
    // The word stands in the hours field. The program is still listed, and the bad number is met
    // when the entry is selected.
    QTest::newRow("time field not a number")
        << QByteArray("[A]\r\nx\t\t1.000\t\tHz\tjedna\t0\t5\t\r\n[STOP]") << 1;
}

void ProgramsWindowTest::badFilesNeverCrash() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    LINKED_RIG(rig);
    auto form = startedWindow();
    rig.put(QStringLiteral("C:\\ZRTherapy\\bad.txt"), bytes);
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\bad.txt"));
    QTest::mouseClick(form->Open, Qt::LeftButton);
    if (entries >= 0) QCOMPARE(form->Zakladmemo->count(), entries);
    // Opening only fills the list; selecting an entry is what builds its table and times, so each
    // one is visited.
    for (int row = 0; row < form->Zakladmemo->count(); ++row)
        form->Zakladmemo->setCurrentRow(row);
    QVERIFY(form->isVisible());
}

// The first program shows its frequencies when selected normally, as
// openingListsTheProgramsAndTheirTable() checks. With the mode on, the same entry must hide them
// and set ZrtrinPower.
void ProgramsWindowTest::generatorModeHidesFrequencies() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    // Outside the data root, where the generator-mode button is on show (see
    // whereTheFileComesFrom()).
    rig.put(QStringLiteral("C:\\Jinde\\p.txt"), twoProgramsOneZrtrin);
    rig.dialogs.chooseFile(QStringLiteral("C:\\Jinde\\p.txt"));
    form->OpenClick();
    form->ZRTGener->setChecked(true);
    // Selected after the mode is switched on, so the table is built with the mode in force.
    form->Zakladmemo->setCurrentRow(0);
    QVERIFY(form->ZrtrinPower);
    QCOMPARE(tableOf(*form).value(1), QStringLiteral("Alfa\t********************\t\t0:2:0"));
    // One press could land within the limits by luck, so it is repeated; both limits are allowed
    // values.
    for (int i = 0; i < 20; ++i) {
        form->GenerrkxClick();
        QVERIFY(form->FrqCOMHM >= 9467 && form->FrqCOMHM <= 22713639);
        QCOMPARE(form->Radek.InfoMEZ, 1);
    }
}

// The rows fit a ring of 28 pictures that starts at 12: counter 17 reaches 28, 18 wraps to 1 and
// 28 ends at 11. Counter 0 shows the same picture as 1, not the one before it. By the same count 5
// would be picture 16, the one the test removes.
void ProgramsWindowTest::progressStripShowsItsPicture_data() {
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("picture"); // empty: unchanged
    QTest::newRow("1") << 1 << "TherapyL12.png";
    QTest::newRow("17") << 17 << "TherapyL28.png";
    QTest::newRow("18") << 18 << "TherapyL1.png";
    QTest::newRow("28") << 28 << "TherapyL11.png";
    QTest::newRow("0") << 0 << "TherapyL12.png";
    QTest::newRow("missing picture") << 5 << QString();
}

void ProgramsWindowTest::progressStripShowsItsPicture() {
    QFETCH(int, counter);
    QFETCH(QString, picture);
    LINKED_RIG(rig);
    // Taken away before the window starts, so it cannot have been loaded earlier. remove() returns
    // false if there was no such file, which would make the row for counter 5 meaningless.
    QVERIFY(
        QFile::remove(rig.drive.host(QStringLiteral("C:\\WooKxDaz9\\PicWzrt\\TherapyL16.png"))));
    auto form = startedWindow();
    // Taken after startup and before the counter moves; for the missing picture the strip has to
    // stay as it was here.
    const QImage before = form->TherapyL1->pixmap().toImage();
    form->timercas = counter;
    form->VyplnListaClick();
    const QImage shown = form->TherapyL1->pixmap().toImage();
    if (picture.isEmpty()) {
        QCOMPARE(shown, before);
    } else {
        const QImage expected(qEnvironmentVariable("KXT_PICTURES") + QLatin1Char('/') + picture);
        // Images of different formats compare as unequal even when they look the same, so the
        // file's image is converted to the format the label gives back.
        QCOMPARE(shown, expected.convertToFormat(shown.format()));
    }
}

void ProgramsWindowTest::protocolEntries() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const QString protocol = QStringLiteral("C:\\ZRTherapy\\Protocol\\Novak Jan SUMA.txt");
    QVERIFY(QDir().mkpath(rig.drive.host(QStringLiteral("C:\\ZRTherapy\\Protocol"))));
    rig.put(QStringLiteral("C:\\ZRTherapy\\p.txt"), twoProgramsOneZrtrin);
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\p.txt"));
    form->OpenClick();
    form->Zakladmemo->setCurrentRow(0);
    form->PRSAdresaProt = protocol;
    form->Jmeno->setText(QStringLiteral("Jan"));
    form->Prijmeni->setText(QStringLiteral("Novák"));
    // 210 seconds, which the entry writes as 0:3:30.
    form->CasCelkp = 210;

    // Without the flag file nothing is written.
    form->openProtocolEntry();
    form->closeProtocolEntry();
    QVERIFY(!platform::fileExists(protocol));

    // Written without content, as the presence of the file is what switches the protocol on.
    rig.put(QStringLiteral("C:\\WooKxDaz9\\ProtokolSUMA.dat"));
    form->openProtocolEntry();
    QVERIFY(!platform::fileExists(protocol)); // changed only when the entry is closed
    form->closeProtocolEntry();
    QStringList lines = platform::readLines(protocol);
    // The first entry also writes the head with the client's name and date, closed by a line of
    // underscores. The last three lines, from index 7 on, are the entry itself.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.at(0), QStringLiteral("Jan Novák "));
    QCOMPARE(lines.at(1), i18n::FATisk(150, 1) + QStringLiteral("88.88.8888"));
    QCOMPARE(lines.at(6), QString(43, QLatin1Char('_')));
    QVERIFY(lines.at(7).startsWith(QLatin1String("KXT Virir:  ")));
    QCOMPARE(lines.at(8), QStringLiteral("0:3:30  Regenerace "));
    QCOMPARE(lines.at(9), QString(43, QLatin1Char('_')));

    form->openProtocolEntry();
    form->closeProtocolEntry();
    lines = platform::readLines(protocol);
    // Three lines more, not ten: the head is written once and later entries are added below it.
    // Index 11 is the middle line of the new entry.
    QCOMPARE(lines.size(), 13);
    QCOMPARE(lines.at(11), QStringLiteral("0:3:30  Regenerace "));

    // A real run: its entry gives the time of the program played, whatever the run before
    // left behind.
    rig.put(QStringLiteral("C:\\ZRTherapy\\short.txt"),
            "[Kratky]\r\nA\t\t10.000\t\tHz\t0\t0\t2\t\r\n[STOP]\r\n");
    rig.dialogs.chooseFile(QStringLiteral("C:\\ZRTherapy\\short.txt"));
    form->OpenClick();
    form->Zakladmemo->setCurrentRow(0);
    form->PRSAdresaProt = protocol;
    // PlayClick() returns when the run is over, so the protocol can be read at once. The run opens
    // and closes its own entry, without the direct calls used above.
    form->PlayClick();
    lines = platform::readLines(protocol);
    QCOMPARE(lines.size(), 16);
    // Two seconds, the length of this program, although CasCelkp was set to 210 further up.
    QCOMPARE(lines.at(14), QStringLiteral("0:0:2  Kratky "));
}

// A click on a list entry runs its handler every time, like a list box's click: the program
// just played can be played again by clicking it, one click on another entry runs it once,
// and a click ignored during a run leaves the highlight on what plays.
void ProgramsWindowTest::everyClickOnAnEntryCounts() {
    LINKED_RIG(rig);
    auto form = startedWindow();
    const QByteArray file = "[Eins]\r\nA\t\t10.000\t\tHz\t0\t1\t0\t\r\n"
                            "[Zwei]\r\nB\t\t20.000\t\tHz\t0\t1\t0\t\r\n[STOP]\r\n";
    openProgram(rig, *form, file, 0);
    QVERIFY(form->Play->isEnabled());

    bool highlightKept = false;
    // Armed before PlayClick(), which does not return until the run ends but handles events
    // meanwhile. The locals captured by reference therefore outlive the callback, and the form as
    // context cancels the timer if the window goes first.
    QTimer::singleShot(int(platform::scaled(1500)), form.get(), [&] {
        clickEntry(*form, 1);
        // Stop being enabled proves that the click fell into the run; a click after its end would
        // say nothing about clicks being ignored.
        highlightKept = form->Stop->isEnabled() && form->Zakladmemo->currentRow() == 0;
    });
    form->PlayClick();
    // Starts as false, so this also fails if the timer did not fire during the run.
    QVERIFY(highlightKept);
    // A finished run leaves Play disabled, and it takes another click on an entry to enable it.
    // That is why the click on the current row must count.
    QVERIFY(!form->Play->isEnabled());
    QCOMPARE(form->Zakladmemo->currentRow(), 0);
    QVERIFY(tableOf(*form).first().contains(QStringLiteral("Eins")));

    // The entry that just played, clicked again, plays again.
    QSignalSpy refills(form->MemoPlayShow, &QPlainTextEdit::textChanged);
    clickEntry(*form, 0);
    QVERIFY(form->Play->isEnabled());
    // One run of the handler may change the text more than once, so the number is measured here
    // and used as the yardstick below.
    const qsizetype perClick = refills.count();
    QVERIFY(perClick > 0);
    // The first run has already sent this program, so only what follows this mark may count for
    // the second.
    const int before = static_cast<int>(rig.sent().size());
    form->PlayClick();
    QVERIFY(rig.sentSince(before).contains("1000"));

    // One click on another entry: one run of the handler, not one for the move and one for
    // the click.
    refills.clear();
    // The click changes the current row and is a click as well, two events that could both start
    // the handler. Twice the measured number of refills would show that.
    clickEntry(*form, 1);
    QCOMPARE(refills.count(), perClick);
    QVERIFY(form->Play->isEnabled());
    QVERIFY(tableOf(*form).first().contains(QStringLiteral("Zwei")));
    form->KonecClick();
}

// The tests show real widgets, so a full QApplication is needed.
QTEST_MAIN(ProgramsWindowTest)
#include "test_programs_window.moc"
