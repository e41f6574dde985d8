// The client editor window: checked fields, the Enter chain, new and edited clients, person
// or animal, its preparation, and names that must never become paths.
#include "clients/ClientFile.h"
#include "clients/Unit2.h"
#include "i18n/Catalogue.h"
#include "shell/Unit19.h"
#include "tests/clients/ClientFixture.h"
#include "tests/support/Playing.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The editor writes the path of the client it saved last into this file; the tests read its first
// line to learn where a save went.
const QString lastSaved = u"C:\\WooKxDaz9\\AdresaAkt.txt"_s;
const QString handOver = u"C:\\WooKxDaz9\\AdresaAktKXT.txt"_s;

// The main window after its start-up with the editor beside it, as the program has them.
struct Editing {
    // The editor is built on the main window and then made known to it, because New on the main
    // window is what opens the editor. No client is chosen here, so each test starts without a
    // current one.
    Editing() {
        rig.put(databaseFolder + u"keep.dat"_s);
        main = startedWindow();
        editor = std::make_unique<TForm2>(main.get());
        main->setClientEditor(editor.get());
    }
    // The main window's New: shows and prepares the editor, then starts a new client.
    void open() {
        // An inactive window only warns, so tests that look at texts and files can still run; the
        // checks on QApplication::focusWidget() need the window to be active.
        main->NovyClick();
        if (!QTest::qWaitForWindowActive(editor.get()))
            qWarning("the editor did not become active");
    }
    // Looks the field up by object name, so the names in the data rows must match the object names
    // in the window exactly; a name that matches nothing gives a null pointer.
    QLineEdit *field(const QString &name) const { return editor->findChild<QLineEdit *>(name); }
    QStringList messages() const { return rig.dialogs.texts(ScriptedDialogs::Message); }
    // Uses the language the editor has at the moment of the call, so comparisons with it hold
    // whatever language the desktop speaks.
    QString editorText(int id) const { return i18n::editor::FATisk(id, editor->Languagem); }
    // Every file below the test's temporary folder, drive root and beyond.
    QStringList allFiles() const {
        // The walk starts one level above drive C, so a file written by a path that climbs out of
        // the drive is listed too. Sorting is needed because the iterator promises no order and
        // the lists are compared as a whole.
        QStringList files;
        QDirIterator it(QDir(rig.drive.driveC()).filePath(u".."_s), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // editor goes before the main window it was given, and the drive and scripted dialogs outlive
    // both.
    Rig rig;
    std::unique_ptr<TForm19> main;
    std::unique_ptr<TForm2> editor;
};

// Sends real key events instead of calling setText(), so the field reacts as it does to a user. It
// is cleared first because the date fields start with placeholders, and focused so that a later
// Tab really leaves it.
void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

} // namespace

// Each test function builds its own Editing, so no drive, window or dialog answer carries over
// from one test or data row to the next.
class ClientEditorTest : public QObject {
    Q_OBJECT
private slots:
    void leavingAFieldChecksIt_data();
    void leavingAFieldChecksIt();
    void enterMovesAlongTheFields();
    void newClientWithEmptyNames();
    void newClientWhoseFileExistsIsNotOverwritten();
    void editingKeepsIdentityAndStoredNames_data();
    void editingKeepsIdentityAndStoredNames();
    void preparationLoadsTheCurrentClient();
    void captionsFollowTheLanguageFile_data();
    void captionsFollowTheLanguageFile();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
};

// Each row types a text into a field, leaves it, and names the text that must remain and the
// catalogue number of the message. A refused date part falls back to its placeholder, a refused
// phone or mail to an empty field.
void ClientEditorTest::leavingAFieldChecksIt_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("message"); // 0: accepted
    const auto row = [](const char *name, const char *field, const QString &typed,
                        const QString &after, int id) {
        QTest::newRow(name) << QString::fromLatin1(field) << typed << after << id;
    };
    // A single digit is padded on leaving: 5 becomes 05.
    row("day 5", "Datum_naroz_den", u"5"_s, u"05"_s, 0);
    row("day 31", "Datum_naroz_den", u"31"_s, u"31"_s, 0);
    row("day 32", "Datum_naroz_den", u"32"_s, u"88"_s, 118);
    row("day 00", "Datum_naroz_den", u"00"_s, u"88"_s, 118);
    // The placeholder is no valid day either: typing 88 leaves 88 standing but still brings
    // message 118.
    row("day placeholder", "Datum_naroz_den", u"88"_s, u"88"_s, 118);
    row("month 1", "Datum_naroz_mesic", u"1"_s, u"01"_s, 0);
    row("month 13", "Datum_naroz_mesic", u"13"_s, u"88"_s, 119);
    row("month 00", "Datum_naroz_mesic", u"00"_s, u"88"_s, 119);
    row("year 1985", "Datum_naroz_rok", u"1985"_s, u"1985"_s, 0);
    row("year 2024", "Datum_naroz_rok", u"2024"_s, u"2024"_s, 0);
    // 1899 and 2100 lie just outside the accepted years. A year of two digits is not completed: 85
    // becomes 8888 and not 1985.
    row("year 1899", "Datum_naroz_rok", u"1899"_s, u"8888"_s, 120);
    row("year 2100", "Datum_naroz_rok", u"2100"_s, u"8888"_s, 120);
    row("year 85", "Datum_naroz_rok", u"85"_s, u"8888"_s, 120);
    row("phone + twelve digits", "Telefon", u"+420123456789"_s, u"+420123456789"_s, 0);
    row("phone ten digits", "Telefon", u"0123456789"_s, u"0123456789"_s, 0);
    // Eight digits are too few; the Enter chain below gets through with nine. Spaces are not
    // stripped, so nine digits in groups of three are refused as well.
    row("phone eight digits", "Telefon", u"12345678"_s, QString(), 123);
    row("phone with spaces", "Telefon", u"123 456 789"_s, QString(), 123);
    row("mail", "Email", u"a@b.c"_s, u"a@b.c"_s, 0);
    // An @ and a dot are both required, but the dot may stand before the @.
    row("mail dot before @", "Email", u"a.b@c"_s, u"a.b@c"_s, 0);
    row("mail empty", "Email", QString(), QString(), 0);
    row("mail without @", "Email", u"ab.cde"_s, QString(), 124);
    row("mail without dot", "Email", u"ab@cde"_s, QString(), 124);
    row("mail too short", "Email", u"a@b."_s, QString(), 124);
}

void ClientEditorTest::leavingAFieldChecksIt() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, message);
    Editing e;
    QVERIFY(e.rig.linked);
    e.open();
    QLineEdit *edit = e.field(field);
    typeInto(edit, typed);
    // The check runs when the field is left, so Tab is what triggers it.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), after);
    if (message) {
        // Exactly one message may appear: handing the focus back to the field must not start the
        // check a second time.
        QCOMPARE(e.messages(), QStringList{e.editorText(message)});
        QCOMPARE(QApplication::focusWidget(), edit);
    } else {
        QVERIFY(e.messages().isEmpty());
        QVERIFY(QApplication::focusWidget() != edit);
    }
}

void ClientEditorTest::enterMovesAlongTheFields() {
    Editing e;
    QVERIFY(e.rig.linked);
    e.open();
    // Address, note and contact only: Save is still disabled, Enter in Email passes it by to
    // the button after it in the tab order.
    typeInto(e.editor->Email, u"jana@example.cz"_s);
    QVERIFY(!e.editor->Save->isEnabled());
    QTest::keyClick(e.editor->Email, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), e.editor->Novy);

    // The whole chain with good values (keys typed are ASCII), ending on Save; Enter there saves.
    const QList<std::pair<QLineEdit *, QString>> chain = {
        {e.editor->Jmeno, u"Jana"_s},           {e.editor->Prijmeni, u"Novakova"_s},
        {e.editor->JmenoFix, QString()},        {e.editor->Datum_naroz_den, u"5"_s},
        {e.editor->Datum_naroz_mesic, u"11"_s}, {e.editor->Datum_naroz_rok, u"1985"_s},
        {e.editor->Bydliste1, u"Dlouha 7"_s},   {e.editor->Bydliste2, u"Brno"_s},
        {e.editor->Poznamka1, QString()},       {e.editor->Poznamka2, QString()},
        {e.editor->Telefon, u"601234567"_s},    {e.editor->Email, u"jana@example.cz"_s}};
    // The focus is set by hand only here; from now on Enter alone has to move it.
    e.editor->Jmeno->setFocus();
    // The focus is checked before each field is typed into, so a break in the chain fails at the
    // field where it happens. Nothing is cleared: the day holds 88 when 5 is typed, and 05 in the
    // main window at the end shows that the placeholder was replaced and not added to.
    for (const auto &[field, text] : chain) {
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QVERIFY(e.messages().isEmpty());
    QCOMPARE(QApplication::focusWidget(), e.editor->Save);
    QTest::keyClick(e.editor->Save, Qt::Key_Return);
    // The editor hiding itself is the sign that the save went through; the wait allows up to five
    // seconds for it.
    QVERIFY(QTest::qWaitFor([&] { return !e.editor->isVisible(); }, 5000));
    QCOMPARE(e.main->Prijmeni->text(), u"Novakova"_s);
    QCOMPARE(e.main->Datum_naroz_den->text(), u"05"_s);
}

void ClientEditorTest::newClientWithEmptyNames() {
    Editing e;
    QVERIFY(e.rig.linked);
    e.open();
    QVERIFY(!e.editor->Save->isEnabled());
    QVERIFY(!e.editor->Editedit);
    // Typing one letter and removing it enables Save while both names are empty again, which is
    // how a client without names can be saved at all.
    QTest::keyClicks(e.editor->Jmeno, u"a"_s);
    e.editor->Jmeno->clear();
    QVERIFY(e.editor->Save->isEnabled());
    QTest::mouseClick(e.editor->Save, Qt::LeftButton);
    QVERIFY(!e.editor->isVisible());

    const QString path = clients::readFirstLine(lastSaved);
    QVERIFY2(path.startsWith(databaseFolder), qPrintable(path));
    const QStringList lines = platform::readLines(path);
    QCOMPARE(lines.size(), 25);
    // Empty names are stored as X and an untouched birth date as its placeholders, joined with
    // dots into one line.
    QCOMPARE(lines.mid(0, 3), (QStringList{u"X"_s, u"X"_s, u"88.88.8888"_s}));
    QCOMPARE(lines.at(8), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    QCOMPARE(path, databaseFolder + lines.at(10) + u".txt"_s);
    // The main window has made the new client current.
    QCOMPARE(e.main->PRSAdresaAkt, path);
    QCOMPARE(e.main->Prijmeni->text(), u"X"_s);
    QCOMPARE(e.main->Datum_naroz_rok->text(), u"8888"_s);
    // Saving for the main window directly leaves no hand-over file behind.
    QVERIFY(!platform::fileExists(handOver));
    // isHidden() is asked and not isVisible(): the editor has closed, so its buttons are invisible
    // anyway, and only isHidden() tells whether Save itself was hidden.
    QVERIFY(!e.editor->Save->isHidden());
}

void ClientEditorTest::newClientWhoseFileExistsIsNotOverwritten() {
    Editing e;
    QVERIFY(e.rig.linked);
    clients::ClientRecord stored = novakova();
    // The stored address differs from the one typed later, so the address shown at the end tells
    // which version won.
    stored.Bydliste1 = u"Stará 1"_s;
    const QString path = clients::clientFilePath(databaseFolder, namesOf(stored).AdresaAkt);
    const QStringList before = storeClient(path, stored, namesOf(stored));
    e.open();
    const clients::ClientRecord typed = novakova();
    // setText() is used because the names contain letters outside ASCII. Equal names and birth
    // date lead to the same derived name, and so to the file that already exists.
    e.editor->Jmeno->setText(typed.Jmeno);
    e.editor->Prijmeni->setText(typed.Prijmeni);
    e.editor->Datum_naroz_den->setText(typed.Datum_naroz_den);
    e.editor->Datum_naroz_mesic->setText(typed.Datum_naroz_mesic);
    e.editor->Datum_naroz_rok->setText(typed.Datum_naroz_rok);
    e.editor->Bydliste1->setText(u"Nová 2"_s);
    QTest::mouseClick(e.editor->Save, Qt::LeftButton);
    QCOMPARE(platform::readLines(path), before);
    // The stored client becomes the current one, with its old address, and what was typed is
    // dropped.
    QCOMPARE(e.main->PRSAdresaAkt, path);
    QCOMPARE(e.main->Bydliste1->text(), u"Stará 1"_s);
}

void ClientEditorTest::editingKeepsIdentityAndStoredNames_data() {
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("toAnimal");
    QTest::newRow("in the database folder") << databaseFolder + u"Novakova.txt"_s << false;
    QTest::newRow("outside it") << u"C:\\Jinde\\Kopie.txt"_s << false;
    QTest::newRow("switched to an animal") << databaseFolder + u"Novakova.txt"_s << true;
}

void ClientEditorTest::editingKeepsIdentityAndStoredNames() {
    QFETCH(QString, opened);
    QFETCH(bool, toAnimal);
    Editing e;
    QVERIFY(e.rig.linked);
    e.rig.put(opened);
    clients::ClientRecord client = novakova();
    client.JmenoFix = u"B"_s;
    // These names are stored in the file and differ from its own name, Novakova.txt. Saving must
    // use them as they stand, so the result goes to NovakovaJB.txt.
    const clients::DerivedNames names{u"NovakovaJB"_s, u"NovJB"_s, u"FNovJB"_s,
                                      u"19851105ErrorSoubAdrdat"_s};
    const QStringList before = storeClient(opened, client, names);
    e.open();
    // The answer is laid ready before the click, because the click itself opens the file dialog.
    e.rig.dialogs.chooseFile(opened);
    QTest::mouseClick(e.editor->Edit, Qt::LeftButton);
    QVERIFY(e.editor->Editedit);
    QVERIFY(e.editor->Edit->isVisible());
    QVERIFY(e.editor->Save->isEnabled());
    // The file names derive from these fields, so they are locked while a stored client is edited.
    for (QLineEdit *identity :
         {e.editor->Jmeno, e.editor->Prijmeni, e.editor->JmenoFix, e.editor->Datum_naroz_den,
          e.editor->Datum_naroz_mesic, e.editor->Datum_naroz_rok})
        QVERIFY(!identity->isEnabled());
    QCOMPARE(e.editor->Prijmeni->text(), u"Nováková"_s);
    QCOMPARE(e.editor->PersonL->text(), e.editorText(29));
    if (toAnimal) {
        QTest::mouseClick(e.editor->Zvire, Qt::LeftButton);
        QCOMPARE(e.editor->PersonL->text(), e.editorText(30));
        QCOMPARE(e.editor->PersonL2->text(), e.editorText(32));
    }
    e.editor->Bydliste1->setText(u"Nová 2"_s);
    e.editor->Telefon->setText(u"777123456"_s);
    QTest::mouseClick(e.editor->Save, Qt::LeftButton);

    const QString saved = databaseFolder + u"NovakovaJB.txt"_s;
    QCOMPARE(clients::readFirstLine(lastSaved), saved);
    // Starts from the lines as stored and changes only what the edit may touch: address, animal
    // mark, date of saving and phone. Any other line that differs, such as a newly derived name,
    // fails the comparison.
    QStringList expected = before;
    expected[3] = u"Nová 2"_s;
    expected[7] = toAnimal ? u"A"_s : QString();
    expected[8] = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    expected[15] = u"777123456"_s;
    QCOMPARE(platform::readLines(saved), expected);
    // The file that was opened keeps its content; the edited client is written under its stored
    // name in the database folder, even when it was opened from elsewhere.
    if (opened != saved) QCOMPARE(platform::readLines(opened), before);
    QCOMPARE(e.main->PRSAdresaAkt, saved);
    QCOMPARE(e.main->Bydliste1->text(), u"Nová 2"_s);
}

void ClientEditorTest::preparationLoadsTheCurrentClient() {
    Editing e;
    QVERIFY(e.rig.linked);
    // Without a current client: an empty new client.
    e.editor->show();
    // Called directly, this runs the editor's preparation without the step New adds after it,
    // starting a new client.
    e.editor->LanguageClick();
    QCOMPARE((QStringList{e.editor->Datum_naroz_den->text(), e.editor->Datum_naroz_mesic->text(),
                          e.editor->Datum_naroz_rok->text()}),
             (QStringList{u"88"_s, u"88"_s, u"8888"_s}));
    QVERIFY(e.editor->Jmeno->text().isEmpty());
    QVERIFY(!e.editor->Save->isEnabled());
    QVERIFY(!e.editor->Import->isVisible());

    const QString path = databaseFolder + u"Novakova.txt"_s;
    clients::ClientRecord animal = novakova();
    animal.animal = true;
    storeClient(path, animal, namesOf(animal));
    e.rig.dialogs.chooseFile(path);
    e.main->KlientOpenClick();
    e.editor->LanguageClick();
    QVERIFY(e.editor->Editedit);
    QCOMPARE(e.editor->Jmeno->text(), u"Jana"_s);
    QCOMPARE(e.editor->Email->text(), u"jana@example.cz"_s);
    QVERIFY(e.editor->Save->isEnabled());
    QCOMPARE(e.editor->PersonL2->text(), e.editorText(32));
    // The flag file follows the kind of the client loaded: present for an animal, and gone again
    // once New returns to person mode below.
    QVERIFY(platform::fileExists(clients::animalFlagFile()));

    // The main window's New always ends with a new client, and in person mode.
    e.open();
    QVERIFY(!e.editor->Editedit);
    QVERIFY(e.editor->Jmeno->isEnabled());
    QVERIFY(e.editor->Jmeno->text().isEmpty());
    QCOMPARE(e.editor->Datum_naroz_rok->text(), u"8888"_s);
    QVERIFY(!e.editor->Save->isEnabled());
    QVERIFY(!platform::fileExists(clients::animalFlagFile()));
    QCOMPARE(e.editor->PersonL2->text(), e.editorText(31));
    QCOMPARE(QApplication::focusWidget(), e.editor->Jmeno);

    // A current client whose file has gone does not keep New from starting a new client.
    platform::removeFile(path);
    // Hidden first, so that the editor being visible afterwards proves that New showed it again.
    e.editor->hide();
    e.open();
    QVERIFY(e.editor->isVisible());
    QVERIFY(!e.editor->Editedit);
    QVERIFY(e.editor->Jmeno->isEnabled());
}

void ClientEditorTest::captionsFollowTheLanguageFile_data() {
    QTest::addColumn<QByteArray>("settingsFile"); // empty: none
    QTest::addColumn<QByteArray>("editorFile");   // the companion editor's text file
    QTest::addColumn<int>("language");
    // The companion editor's file is the main window's fallback, not the editor's: without a
    // file of its own the editor speaks the desktop's language (the tests' C locale: English).
    QTest::newRow("no file of its own: the desktop's") << QByteArray() << QByteArray("0\r\n") << 1;
    // The length is given because the bytes contain zeros; without it the array would end after
    // the first byte.
    QTest::newRow("German") << QByteArray("\x02\0\0\0", 4) << QByteArray() << 2;
    // The companion's file names another language here, and the editor's own file must win.
    QTest::newRow("Russian") << QByteArray("\x04\0\0\0", 4) << QByteArray("1\r\n") << 4;
}

void ClientEditorTest::captionsFollowTheLanguageFile() {
    QFETCH(QByteArray, settingsFile);
    QFETCH(QByteArray, editorFile);
    QFETCH(int, language);
    Editing e;
    QVERIFY(e.rig.linked);
    // The files are put in place after the windows were built and before New, so the captions can
    // only be right if the language is read when the editor is prepared.
    if (!settingsFile.isEmpty()) e.rig.put(u"C:\\WooKxDaz9\\dLangv.dat"_s, settingsFile);
    if (!editorFile.isEmpty()) e.rig.put(u"C:\\DI_Zuru\\dLangv.dat"_s, editorFile);
    e.open();
    QCOMPARE(e.editor->Languagem, language);
    QCOMPARE(e.editor->Save->text(), i18n::editor::FATisk(2003, language));
    QCOMPARE(e.editor->Datum_rok_popis->text(), i18n::editor::FATisk(153, language));
    QCOMPARE(e.editor->PersonL->text(), i18n::editor::FATisk(29, language));
    QCOMPARE(e.editor->windowTitle(), i18n::editor::FATisk(2001, language) + u" / Edit"_s);
    QCOMPARE(e.editor->Edit->text(), u"Edit"_s);
}

void ClientEditorTest::unsafeNamesAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("asciiNames");
    const char *const fields[] = {"Prijmeni", "Jmeno", "JmenoFix"};
    const char *const parts[] = {"a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"};
    // The letter keeps one character only: there the forbidden one comes first.
    for (const char *field : fields)
        for (const char *part : parts) {
            // For the letter field the leading a is cut off, so a/b becomes /b; the other fields
            // get the whole part.
            const QString typed =
                QString::fromLatin1(part).mid(qstrcmp(field, "JmenoFix") == 0 ? 1 : 0);
            // The typed text is part of the row's name, which keeps the 27 rows apart.
            QTest::newRow(qPrintable(u"%1 %2"_s.arg(QLatin1String(field), typed)))
                << QString::fromLatin1(field) << typed << false;
        }
    QTest::newRow("surname ..") << u"Prijmeni"_s << u".."_s << false;
    QTest::newRow("first name .") << u"Jmeno"_s << u"."_s << false;
    QTest::newRow("letter .") << u"JmenoFix"_s << u"."_s << false;
    QTest::newRow("surname with a control character") << u"Prijmeni"_s << u"a\tb"_s << false;
    QTest::newRow("day with a separator") << u"Datum_naroz_den"_s << u"/."_s << false;
    QTest::newRow("year with a separator") << u"Datum_naroz_rok"_s << u"..\\x"_s << false;
    QTest::newRow("surname too long") << u"Prijmeni"_s << QString(300, u'a') << false;
    QTest::newRow("letter without a plain form, ASCII names")
        << u"Prijmeni"_s << u"Straße"_s << true;
}

void ClientEditorTest::unsafeNamesAreRefused() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, asciiNames);
    Editing e;
    QVERIFY(e.rig.linked);
    // Placed before New, so that it already holds when the editor is prepared.
    if (asciiNames) e.rig.put(clients::asciiNamesFlagFile());
    e.open();
    // Good names go in first and one field is then overwritten, so a refusal can only come from
    // that field.
    e.editor->Jmeno->setText(u"Jana"_s);
    e.editor->Prijmeni->setText(u"Nováková"_s);
    e.field(field)->setText(typed);
    // Listed after the preparation, which may write files of its own; from here on Save must not
    // add or remove one.
    const QStringList files = e.allFiles();
    QTest::mouseClick(e.editor->Save, Qt::LeftButton);
    QCOMPARE(e.allFiles(), files);
    // The refused text stays in the field, so the user can correct it.
    QCOMPARE(e.field(field)->text(), typed);
    QCOMPARE(e.messages().size(), 1);
    // In the desktop's language (no language file): English under the tests' C locale.
    QVERIFY2(e.messages().first().startsWith(u"The client cannot be saved"_s),
             qPrintable(e.messages().first()));
    QVERIFY(e.editor->isVisible());
    QVERIFY(e.editor->Save->isVisible());
    // A refused client must not become the current one.
    QVERIFY(e.main->PRSAdresaAkt.isEmpty());

    // A stored client whose names lead elsewhere is not saved either.
    const QString path = databaseFolder + u"Zly.txt"_s;
    // Joined to the database folder, the first name would climb two levels and end as C:\Zly.txt.
    // The fields themselves are all valid, so only a check of the stored names can stop this save.
    storeClient(path, novakova(), {u"..\\..\\Zly"_s, u"NovJ"_s, u"F"_s, u"S"_s});
    e.rig.dialogs.chooseFile(path);
    QTest::mouseClick(e.editor->Edit, Qt::LeftButton);
    QVERIFY(e.editor->Editedit);
    const QStringList withStored = e.allFiles();
    // The messages add up over the whole test, so the second refusal is counted from here.
    const auto shown = e.messages().size();
    QTest::mouseClick(e.editor->Save, Qt::LeftButton);
    QCOMPARE(e.allFiles(), withStored);
    QCOMPARE(e.messages().size(), shown + 1);
}

// Supplies main() with a QApplication, which the windows need. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ClientEditorTest)
#include "test_client_editor.moc"
