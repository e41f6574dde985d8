// The editor's field checks, the refusal text for unsafe names, and where a loaded client's
// data folder and protocol file go.
#include "clients/ClientChecks.h"
#include "clients/ClientFile.h"
#include "clients/ClientFolders.h"
#include "platform/Files.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs tables of typed text through the field checks, the refusal text and the data root rules,
// then prepares protocol files on a temporary drive. Each slot ending in _data fills the table for
// the slot it is named after, and QtTest runs that slot once per row. The first three tests need
// no drive. The last one does, and its order matters: prepareProtocolFile makes the folders that
// the second clientDataFolder call can then find.
class ClientChecksTest : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void refusalSaysWhyInTheUsersLanguage();
    void cleanDataRoot_data();
    void cleanDataRoot();
    void protocolAndDataFolder_data();
    void protocolAndDataFolder();
};

// The `field` column picks the check that fields() applies. `shown` differs from `typed` only
// where a single digit day or month is padded, as in "5" to "05".
void ClientChecksTest::fields_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // after padding
    QTest::addColumn<bool>("accepted");
    // The values must be streamed in the order in which the columns were added and with the same
    // types, so the order is kept here once for every row.
    const auto row = [](const char *name, const char *field, const QString &typed,
                        const QString &shown, bool ok) {
        QTest::newRow(name) << QString::fromLatin1(field) << typed << shown << ok;
    };
    row("day 5 padded", "day", u"5"_s, u"05"_s, true);
    row("day 31", "day", u"31"_s, u"31"_s, true);
    row("day 10", "day", u"10"_s, u"10"_s, true);
    row("day 32", "day", u"32"_s, u"32"_s, false);
    row("day 39", "day", u"39"_s, u"39"_s, false);
    row("day 00", "day", u"00"_s, u"00"_s, false);
    // Padding comes before the range check and does not rescue a zero: "0" becomes "00", which is
    // refused like a typed "00".
    row("day 0 padded to 00", "day", u"0"_s, u"00"_s, false);
    row("day 40", "day", u"40"_s, u"40"_s, false);
    row("day placeholder", "day", u"88"_s, u"88"_s, false);
    row("day letters", "day", u"1a"_s, u"1a"_s, false);
    row("day empty", "day", QString(), QString(), false);
    // As a number this would be 11, a good day, yet it is refused: the length counts as well as
    // the value.
    row("day three digits", "day", u"011"_s, u"011"_s, false);
    row("month 1 padded", "month", u"1"_s, u"01"_s, true);
    row("month 09", "month", u"09"_s, u"09"_s, true);
    row("month 12", "month", u"12"_s, u"12"_s, true);
    row("month 13", "month", u"13"_s, u"13"_s, false);
    row("month 00", "month", u"00"_s, u"00"_s, false);
    row("month 20", "month", u"20"_s, u"20"_s, false);
    row("year 1985", "year", u"1985"_s, u"1985"_s, true);
    row("year 2024", "year", u"2024"_s, u"2024"_s, true);
    row("year 1900", "year", u"1900"_s, u"1900"_s, true);
    row("year 2099", "year", u"2099"_s, u"2099"_s, true);
    // Both ends of the range are good years, 1900 and 2099; this row and the next stand one year
    // outside them.
    row("year 1899", "year", u"1899"_s, u"1899"_s, false);
    row("year 2100", "year", u"2100"_s, u"2100"_s, false);
    // Years are never padded, so "85" reaches validYear as typed and is refused.
    row("year 85 not padded", "year", u"85"_s, u"85"_s, false);
    row("year 8", "year", u"8"_s, u"8"_s, false);
    row("year 19x5", "year", u"19x5"_s, u"19x5"_s, false);
    row("year placeholder", "year", u"8888"_s, u"8888"_s, false);
    // A phone number is optional, so empty text passes, while an empty day is refused above.
    row("phone empty", "phone", QString(), QString(), true);
    row("phone + and twelve digits", "phone", u"+420123456789"_s, u"+420123456789"_s, true);
    row("phone ten digits", "phone", u"0123456789"_s, u"0123456789"_s, true);
    row("phone nine digits", "phone", u"123456789"_s, u"123456789"_s, true);
    row("phone eight digits", "phone", u"12345678"_s, u"12345678"_s, false);
    row("phone with spaces", "phone", u"123 456 789"_s, u"123 456 789"_s, false);
    row("phone with dash", "phone", u"123-456789"_s, u"123-456789"_s, false);
    row("phone + inside", "phone", u"12345+6789"_s, u"12345+6789"_s, false);
    // Nine digits would be long enough, but these are not ASCII. QChar::isDigit is true for them,
    // so a check built on it would let this row through.
    row("phone Arabic-Indic digits", "phone",
        u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"_s,
        u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"_s, false);
    row("mail empty", "mail", QString(), QString(), true);
    row("mail shortest", "mail", u"a@b.c"_s, u"a@b.c"_s, true);
    row("mail dot first", "mail", u".a@bc"_s, u".a@bc"_s, true);
    row("mail usual", "mail", u"jana.novakova@example.cz"_s, u"jana.novakova@example.cz"_s, true);
    row("mail without @", "mail", u"ab.cde"_s, u"ab.cde"_s, false);
    row("mail without dot", "mail", u"ab@cde"_s, u"ab@cde"_s, false);
    row("mail too short", "mail", u"a@b."_s, u"a@b."_s, false);
}

void ClientChecksTest::fields() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    const bool padded = field == "day"_L1 || field == "month"_L1;
    const QString text = padded ? clients::padDatePart(typed) : typed;
    QCOMPARE(text, shown);
    // Starts as false, so a row that expects acceptance fails if its field name matches none of
    // the branches below.
    bool ok = false;
    if (field == "day"_L1) ok = clients::validDay(text);
    if (field == "month"_L1) ok = clients::validMonth(text);
    if (field == "year"_L1) ok = clients::validYear(text);
    if (field == "phone"_L1) ok = clients::validTelefon(text);
    if (field == "mail"_L1) ok = clients::validEmail(text);
    QCOMPARE(ok, accepted);
}

// The last argument of unsafeNameText picks the language: 0 gives Czech, 1 English, 2 German
// quotation marks and 4 Russian. The caption passed in is put in front of the reason.
void ClientChecksTest::refusalSaysWhyInTheUsersLanguage() {
    clients::ClientRecord record;
    record.Prijmeni = u"Nov/ak"_s;
    const clients::NameCheck slash = clients::checkIdentity(record, false);
    QVERIFY(!slash.safe);
    const QString czech = clients::unsafeNameText(slash, u"Příjmení:"_s, 0);
    QVERIFY2(czech.contains(u"Příjmení: znak „/“"_s), qPrintable(czech));
    QVERIFY(clients::unsafeNameText(slash, u"Surname:"_s, 1)
                .contains(u"Surname: the character \"/\""_s));
    QVERIFY(clients::unsafeNameText(slash, QString(), 4).startsWith(u"Клиента"_s));
    // A language the program does not have still says why.
    QCOMPARE(clients::unsafeNameText(slash, QString(), 9),
             clients::unsafeNameText(slash, QString(), 1));

    // Two dots contain no forbidden character, but as a path step they mean the parent folder. The
    // text therefore quotes the whole name instead of one character.
    record.Prijmeni = u".."_s;
    record.Jmeno = u"A"_s;
    const clients::NameCheck dots = clients::checkIdentity(record, false);
    QVERIFY(!dots.safe);
    QVERIFY(clients::unsafeNameText(dots, QString(), 2).contains(u"„..“"_s));
    QVERIFY(clients::unsafeNameText({}, QString(), 1).isEmpty());
}

void ClientChecksTest::cleanDataRoot_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("root");
    QTest::newRow("ends in backslash") << u"D:\\Data\\"_s << u"D:\\Data\\"_s;
    QTest::newRow("backslash added") << u"D:\\Data"_s << u"D:\\Data\\"_s;
    QTest::newRow("trailing spaces go") << u"D:\\Data   "_s << u"D:\\Data\\"_s;
    QTest::newRow("inner spaces stay") << u"D:\\My Data \\ "_s << u"D:\\My Data \\"_s;
    // Trimming stops at the last remaining character, so three spaces shrink to one and the
    // backslash follows it. An empty line gives the backslash alone.
    QTest::newRow("one space stays") << u"   "_s << u" \\"_s;
    QTest::newRow("empty") << QString() << u"\\"_s;
}

void ClientChecksTest::cleanDataRoot() {
    QFETCH(QString, line);
    QFETCH(QString, root);
    QCOMPARE(clients::cleanDataRoot(line), root);
}

// `redirectedRoot` is what clientDataFolder is given, while prepareProtocolFile takes its root
// from the data root file. An empty `dataFolder` means that no folder is found. An empty
// `madeFolders` only means that the row checks none.
void ClientChecksTest::protocolAndDataFolder_data() {
    QTest::addColumn<QByteArray>("dataRootFile"); // empty: no file
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QString>("redirectedRoot");
    QTest::addColumn<QString>("adresaAkt");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QStringList>("madeFolders");
    QTest::newRow("no data root file") << QByteArray() << false << u"C:\\ZRTherapy"_s << u"NovakJ"_s
                                       << u"C:\\ZRTherapy\\Protocol\\NovakJ SUMA.txt"_s << QString()
                                       << QStringList{u"C:\\ZRTherapy\\Protocol"_s};
    QTest::newRow("no data root file, subfolders flag: a relative Program folder")
        << QByteArray() << true << u"C:\\ZRTherapy"_s << u"NovakJ"_s
        << u"C:\\ZRTherapy\\Protocol\\NovakJ SUMA.txt"_s << QString() << QStringList{};
    QTest::newRow("data root with backslash")
        << QByteArray("C:\\Klienti\\\r\n") << false << u"C:\\Klienti\\"_s << u"NovakJ"_s
        << u"C:\\Klienti\\NovJ\\NovakJ SUMA.txt"_s << u"C:\\Klienti\\NovJ\\"_s
        << QStringList{u"C:\\Klienti"_s, u"C:\\Klienti\\NovJ"_s};
    // The protocol path gets the missing backslash and C:\Klienti\NovJ is made, but
    // clientDataFolder is handed the root without one and finds nothing.
    QTest::newRow("data root without backslash: protocol gets one, data folder does not")
        << QByteArray("C:\\Klienti   \r\n") << false << u"C:\\Klienti"_s << u"NovakJ"_s
        << u"C:\\Klienti\\NovJ\\NovakJ SUMA.txt"_s << QString()
        << QStringList{u"C:\\Klienti\\NovJ"_s};
    QTest::newRow("subfolders") << QByteArray("C:\\Klienti\\\r\n") << true << u"C:\\Klienti\\"_s
                                << u"NovakJ"_s << u"C:\\Klienti\\NovJ\\Protocol\\NovakJ SUMA.txt"_s
                                << QString() << QStringList{u"C:\\Klienti\\NovJ\\Protocol"_s};
    QTest::newRow("empty line 11")
        << QByteArray("C:\\Klienti\\\r\n") << false << u"C:\\Klienti\\"_s << QString()
        << u"C:\\Klienti\\NovJ\\ SUMA.txt"_s << u"C:\\Klienti\\NovJ\\"_s << QStringList{};
    // A blank line counts as no redirection here, although cleanDataRoot alone would turn it into
    // a space and a backslash.
    QTest::newRow("blank data root line: the usual protocol folder")
        << QByteArray("  \r\n") << false << u"C:\\ZRTherapy"_s << u"NovakJ"_s
        << u"C:\\ZRTherapy\\Protocol\\NovakJ SUMA.txt"_s << QString()
        << QStringList{u"C:\\ZRTherapy\\Protocol"_s};
    QTest::newRow("relative data root: below drive C, not the working folder")
        << QByteArray("Klienti\\\r\n") << false << u"C:\\Klienti\\"_s << u"NovakJ"_s
        << u"C:\\Klienti\\NovJ\\NovakJ SUMA.txt"_s << u"C:\\Klienti\\NovJ\\"_s
        << QStringList{u"C:\\Klienti"_s, u"C:\\Klienti\\NovJ"_s};
    // C:\Nowhere does not exist, so the levels below it are not made either, yet the path is still
    // returned. The last check of the test confirms that the folder stays absent.
    QTest::newRow("missing parent: path used all the same")
        << QByteArray("C:\\Nowhere\\Deep\\\r\n") << false << u"C:\\Nowhere\\Deep\\"_s << u"NovakJ"_s
        << u"C:\\Nowhere\\Deep\\NovJ\\NovakJ SUMA.txt"_s << QString() << QStringList{};
}

void ClientChecksTest::protocolAndDataFolder() {
    QFETCH(QByteArray, dataRootFile);
    QFETCH(bool, subfolders);
    QFETCH(QString, redirectedRoot);
    QFETCH(QString, adresaAkt);
    QFETCH(QString, protocol);
    QFETCH(QString, dataFolder);
    QFETCH(QStringList, madeFolders);
    TestDrive drive;
    // Gives the drive a C:\ZRTherapy folder, in which the Protocol folder can then be made.
    drive.put(u"C:\\ZRTherapy\\QDBZ5\\keep.txt"_s, {});
    if (!dataRootFile.isEmpty()) drive.put(clients::dataRootFile(), dataRootFile);
    if (subfolders) drive.put(clients::subfoldersFlagFile(), {});
    const QString podadrJm = u"NovJ"_s;
    // The data folder exists only once the protocol's folders have been made.
    QCOMPARE(clients::clientDataFolder(redirectedRoot, podadrJm), QString());
    // Must stand between the two clientDataFolder calls: the same arguments give an empty result
    // before it and the expected folder after it.
    QCOMPARE(clients::prepareProtocolFile(adresaAkt, podadrJm), protocol);
    for (const QString &folder : madeFolders)
        QVERIFY2(platform::dirExists(folder), qPrintable(folder));
    QCOMPARE(clients::clientDataFolder(redirectedRoot, podadrJm), dataFolder);
    QVERIFY(!QDir(drive.host(u"C:\\Nowhere"_s)).exists());
}

QTEST_GUILESS_MAIN(ClientChecksTest)
#include "test_client_checks.moc"
