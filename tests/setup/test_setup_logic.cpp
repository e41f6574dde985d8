// The installer's catalogue and its lists of files.
#include "setup/Catalogue.h"
#include "setup/FilePlan.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Calls the setup functions directly and checks the texts and file lists they return; no installer
// is run. Most tests are table-driven: a _data function fills the rows and the function of the
// same name checks one row at a time. Languages are plain numbers, 0 to 4 for Czech, English,
// German, Swedish and Russian, and the tables also go past both ends of that range to pin what is
// returned there.
class SetupLogicTest : public QObject {
    Q_OBJECT
private slots:
    void catalogue_data();
    void catalogue();
    void spacesInMessage433_data();
    void spacesInMessage433();
    void editorManual_data();
    void editorManual();
    void fileLists();
    void setupTexts_data();
    void setupTexts();
    void incompleteInstallation_data();
    void incompleteInstallation();
};

// The rows with a text cover all five languages between ids 1 and 3. The last three step outside
// the table by id, above the languages and below them, and expect an empty string, not the English
// text.
void SetupLogicTest::catalogue_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("first installation, Czech") << 1 << 0 << QStringLiteral("Instalace dokončena");
    QTest::newRow("first installation, English")
        << 1 << 1 << QStringLiteral("Instaltion completed.");
    QTest::newRow("first installation, German")
        << 1 << 2 << QStringLiteral("Installation ist fertig.");
    QTest::newRow("upgrade, Swedish") << 3 << 3 << QStringLiteral("Uppgradera är klar.");
    QTest::newRow("upgrade, Russian") << 3 << 4 << QStringLiteral("Обновление завершено.");
    QTest::newRow("id not in the table") << 2 << 1 << QString();
    QTest::newRow("language above the table") << 1 << 5 << QString();
    QTest::newRow("negative language") << 3 << -1 << QString();
}

void SetupLogicTest::catalogue() {
    QFETCH(int, id);
    QFETCH(int, language);
    QFETCH(QString, text);
    QCOMPARE(setup::FATisk(id, language), text);
}

void SetupLogicTest::spacesInMessage433_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("spaces");
    QTest::newRow("Czech") << 0 << 3;
    QTest::newRow("English") << 1 << 5;
    QTest::newRow("German") << 2 << 7;
    QTest::newRow("Swedish") << 3 << 6;
    QTest::newRow("Russian") << 4 << 5;
}

void SetupLogicTest::spacesInMessage433() {
    QFETCH(int, language);
    QFETCH(int, spaces);
    const QString text = setup::FATisk(433, language);
    // The group takes the whole run of spaces between "100%" and "2)", so its length is the count:
    // three spaces in the Czech text give 3. The spacing differs by language and has to stay as it
    // is in each.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("100%( +)2\\)")).match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.capturedLength(1), spaces);
    QVERIFY(text.endsWith(QLatin1String("1600x900")));
}

// A negative language gives no manual at all, while 3, 4 and 9 fall back to the English one.
// setupText differs here: it answers -1 in English.
void SetupLogicTest::editorManual_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("manual");
    QTest::newRow("negative: none") << -1 << QString();
    QTest::newRow("Czech") << 0 << QStringLiteral("DI Zuru CZ.pdf");
    QTest::newRow("English") << 1 << QStringLiteral("DI Zuru EN.pdf");
    QTest::newRow("German") << 2 << QStringLiteral("DI Zuru DE.pdf");
    QTest::newRow("Swedish gets English") << 3 << QStringLiteral("DI Zuru EN.pdf");
    QTest::newRow("Russian gets English") << 4 << QStringLiteral("DI Zuru EN.pdf");
    QTest::newRow("beyond the languages") << 9 << QStringLiteral("DI Zuru EN.pdf");
}

void SetupLogicTest::editorManual() {
    QFETCH(int, language);
    QFETCH(QString, manual);
    QCOMPARE(setup::editorManual(language), manual);
}

void SetupLogicTest::fileLists() {
    const QStringList pictures = setup::pictureSet();
    // The totals are exact, so adding or removing a picture means changing this number too.
    QCOMPARE(pictures.size(), 155);
    QStringList shown = {QStringLiteral("1RED.jpg"), QStringLiteral("2ORANGE.jpg"),
                         QStringLiteral("3YELLOW.jpg"), QStringLiteral("4GREEN.jpg"),
                         QStringLiteral("TherapyLA.png")};
    // Frames 0 to 28 are 29 names; with the five above, 34 of the 155 pictures are checked by
    // name.
    for (int frame = 0; frame <= 28; ++frame)
        shown.append(QStringLiteral("TherapyL%1.png").arg(frame));
    for (const QString &picture : shown)
        QVERIFY2(pictures.contains(picture), qPrintable(picture));

    const QStringList lists = setup::programLists();
    QCOMPARE(lists.size(), 96);
    // The lookup is case-sensitive, so the small z of zrtrinPW.txt matters.
    for (const char *zrtrin : {"Zrtrin.txt", "ZrtrinE.txt", "ZrtrinKXT.txt", "zrtrinPW.txt"})
        QVERIFY2(lists.contains(QLatin1String(zrtrin)), zrtrin);
    // Of the 96 lists, 36 start with a capital QQ; the anchor keeps out names with QQ further in.
    QCOMPARE(lists.filter(QRegularExpression(QStringLiteral("^QQ"))).size(), 36);

    // What the editor has as programs must be a subset of its lists.
    for (const QString &program : setup::editorPrograms())
        QVERIFY2(setup::editorLists().contains(program), qPrintable(program));

    // The medium is read on Windows too: names that differ only in letter case would
    // overwrite each other there.
    QSet<QString> seen;
    // Names are compared in lower case: A.txt and a.txt would both become a.txt, and the second
    // would fail. A name listed twice fails the same way.
    for (const QString &file : setup::mediumFiles()) {
        QVERIFY2(!seen.contains(file.toLower()), qPrintable(file));
        seen.insert(file.toLower());
    }
}

// The enum travels through the table as an int and is cast back in the test.
void SetupLogicTest::setupTexts_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("folder");
    const int notAMedium = int(setup::SetupText::NotAMedium);
    const int noSettingsFolder = int(setup::SetupText::NoSettingsFolder);
    QTest::newRow("not a medium") << notAMedium << "/home/ana/Stažené";
    QTest::newRow("no settings folder")
        << noSettingsFolder << "/home/ana/.local/share/zrtherapy/drive_c/WooKxDaz9";
    QTest::newRow("incomplete") << int(setup::SetupText::Incomplete)
                                << "/home/ana/.local/share/zrtherapy/drive_c";
    // A folder's name is the user's: what looks like a placeholder in it stays as it is.
    QTest::newRow("placeholder-like folder name") << notAMedium << "C:\\Temp\\50%1 %2";
}

void SetupLogicTest::setupTexts() {
    QFETCH(int, which);
    QFETCH(QString, folder);
    const auto text = static_cast<setup::SetupText>(which);
    QSet<QString> languages;
    for (int language = 0; language < 5; ++language) {
        const QString said = setup::setupText(text, language, folder);
        // Holds for the folder "50%1 %2" only if the folder's own text is not searched for
        // placeholders after it has been put in.
        QVERIFY2(said.contains(folder), qPrintable(said));
        languages.insert(said);
    }
    // A language that fell back to another's text would leave fewer than five different strings in
    // the set.
    QCOMPARE(languages.size(), 5);
    // A language the installer does not have gets the English text, never none.
    const QString english = setup::setupText(text, 1, folder);
    // 5 and -1 are the first values outside the range on either side.
    QCOMPARE(setup::setupText(text, 5, folder), english);
    QCOMPARE(setup::setupText(text, -1, folder), english);
    QVERIFY(setup::setupText(setup::SetupText::NotAMedium, 1, folder) !=
            setup::setupText(setup::SetupText::NoSettingsFolder, 1, folder));
}

// The rows sit around the limit failuresListed: below it or at it nothing follows the list, and 32
// above it the text closes with the count of those left out.
void SetupLogicTest::incompleteInstallation_data() {
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("more");
    QTest::newRow("one") << 1 << 1 << QString();
    QTest::newRow("as many as are listed")
        << setup::failuresListed << setup::failuresListed << QString();
    QTest::newRow("more than are listed")
        << setup::failuresListed + 32 << setup::failuresListed << QStringLiteral("… (+32)");
}

void SetupLogicTest::incompleteInstallation() {
    QFETCH(int, failed);
    QFETCH(int, listed);
    QFETCH(QString, more);
    const QString driveC = QStringLiteral("/home/ana/drive_c");
    QStringList failures;
    // The number makes each failure unique, and the backslash before it keeps 1.jpg from being
    // found inside 11.jpg, which the contains check below relies on.
    for (int n = 0; n < failed; ++n)
        failures << QStringLiteral("Cannot write C:\\WooKxDaz9\\PicWzrt\\%1.jpg: No space left on "
                                   "device")
                        .arg(n);
    for (int language = 0; language < 5; ++language) {
        const QString text = setup::incompleteText(language, driveC, failures);
        QVERIFY2(text.startsWith(setup::setupText(setup::SetupText::Incomplete, language, driveC)),
                 qPrintable(text));
        // The failures are listed from the first on: those below the limit must appear in the text
        // and the later ones must not.
        for (int n = 0; n < failed; ++n)
            QCOMPARE(text.contains(failures[n]), n < listed);
        // With nothing left out, the last listed failure ends the text, with not even a line break
        // after it; otherwise the "… (+32)" does.
        QCOMPARE(text.endsWith(more.isEmpty() ? failures[listed - 1] : more), true);
    }
}

QTEST_GUILESS_MAIN(SetupLogicTest)
#include "test_setup_logic.moc"
