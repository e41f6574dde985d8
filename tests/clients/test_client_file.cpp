// Client naming, transliteration and the client files, as tables and on a temporary drive.
#include "clients/ClientFile.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QFile>
#include <QTest>

using clients::ClientRecord;
using clients::DerivedNames;

// Lets a whole ClientRecord travel through the test tables as a QVariant, which deriveNames_data
// and checkIdentity_data rely on for their "record" column. The macro belongs at global scope, so
// it stands before the unnamed namespace rather than inside it.
Q_DECLARE_METATYPE(clients::ClientRecord)

namespace {

// Ends in a backslash because the tests append file names to it directly. Without it the last
// folder name and the file name would run together.
const QString database = QStringLiteral("C:\\ZRTherapy\\QDBZ5\\");

// Builds a record from the fields that go into file names and leaves the others at their defaults.
// The default date 88.88.8888 is the same placeholder that a client saved with nothing typed gets,
// so rows that don't care about the date expect 88888888 in their names.
ClientRecord identity(const QString &surname, const QString &firstName, const QString &letter,
                      const QString &day = QStringLiteral("88"),
                      const QString &month = QStringLiteral("88"),
                      const QString &year = QStringLiteral("8888")) {
    ClientRecord r;
    r.Prijmeni = surname;
    r.Jmeno = firstName;
    r.JmenoFix = letter;
    r.Datum_naroz_den = day;
    r.Datum_naroz_mesic = month;
    r.Datum_naroz_rok = year;
    return r;
}

// Ends every line with CR LF, the last one included. A row that needs an unfinished last line
// appends it to the result, as the eleven-line row of readShortFile_data does.
QByteArray crlf(const QList<QByteArray> &lines) {
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace

// Qt Test runs each private slot and feeds it the rows of the slot with the same name plus _data.
// The first tests call the naming functions on plain values. Those that touch files create their
// own TestDrive, so no file carries over from one test or row to the next and slots can be
// reordered or run alone.
class ClientFileTest : public QObject {
    Q_OBJECT
private slots:
    void transliteration_data();
    void transliteration();
    void bezdiakrAlone_data();
    void bezdiakrAlone();
    void prepisFollowsFlagFile();
    void normaliseIdentity_data();
    void normaliseIdentity();
    void deriveNames_data();
    void deriveNames();
    void resolveBaseName_data();
    void resolveBaseName();
    void checkIdentity_data();
    void checkIdentity();
    void checkStoredNames_data();
    void checkStoredNames();
    void newClientWithNothingTyped();
    void writtenBytesAreCodePage();
    void roundTrip_data();
    void roundTrip();
    void writeReplacesWholeFile();
    void readShortFile_data();
    void readShortFile();
    void readMissingFileRaises();
    void pathFiles();
};

// Both functions as the naming applies them: bezdiakr after bezdiakrPrepis.
void ClientFileTest::transliteration_data() {
    // "prepis" is the result of the first function alone and "ascii" that of both in sequence, so
    // a failing row shows which of the two stages changed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asciiNames");
    QTest::addColumn<QString>("prepis");
    QTest::addColumn<QString>("ascii");

    // One Cyrillic letter can become several Latin ones: Щ gives Šč in the first stage, and the
    // second strips the carons to leave Sc.
    QTest::newRow("Щукин") << u"Щукин"_qs << false << u"Ščukin"_qs << u"Scukin"_qs;
    QTest::newRow("Хрущёв") << u"Хрущёв"_qs << false << u"Chruščjov"_qs << u"Chruscjov"_qs;
    // The hard sign yields nothing itself, and the j in Objekt comes from the letter after it:
    // О-б-ъ-е-к-т becomes O, b, nothing, je, k, t.
    QTest::newRow("hard and soft signs vanish")
        << u"Объект Мягкий"_qs << false << u"Objekt Mjagkij"_qs << u"Objekt Mjagkij"_qs;
    QTest::newRow("Ё Ю Я Е Ж Э") << u"Ёлкин Юрий Яна Елена Жанна Эмма"_qs << false
                                 << u"Jolkin Jurij Jana Jeljena Žanna Emma"_qs
                                 << u"Jolkin Jurij Jana Jeljena Zanna Emma"_qs;
    // Czech letters pass the first function untouched, so client names keep their diacritics
    // unless the flag asks for plain ones.
    QTest::newRow("Czech kept, then plain")
        << u"Řehoř Žluťoučký kůň"_qs << false << u"Řehoř Žluťoučký kůň"_qs
        << u"Rehor Zlutoucky kun"_qs;
    // Ľ and Ĺ lose their marks already in the first stage, while Š, í and ú in the same text keep
    // theirs until the second.
    QTest::newRow("Slovak Ľ Ĺ") << u"Ľudovít Ĺ ľ ĺ Štúr"_qs << false << u"Ludovít L l l Štúr"_qs
                                << u"Ludovit L l l Stur"_qs;
    QTest::newRow("German without flag")
        << u"Jürgen Köhler Äpfel Ëva"_qs << false << u"Jürgen Köhler Äpfel Ëva"_qs
        << u"Jurgen Kohler Apfel Eva"_qs;
    // With the flag, umlauts turn into two letters before bezdiakr sees them: ü becomes ue. In the
    // opposite order the mark would already be gone and Jürgen would end as Jurgen, as in the row
    // without the flag.
    QTest::newRow("German with flag")
        << u"Jürgen Köhler Äpfel Ëva"_qs << true << u"Juergen Koehler Aepfel Eeva"_qs
        << u"Juergen Koehler Aepfel Eeva"_qs;
    // These letters are replaced even without the flag. A capital Å, Ø or Æ gives two capitals,
    // hence AAsa rather than Aasa, and Þ becomes a small b.
    QTest::newRow("Scandinavian") << u"Åsa Ørsted Ærø Þór Ðan"_qs << false
                                  << u"AAsa OErsted AEroe bór Dan"_qs
                                  << u"AAsa OErsted AEroe bor Dan"_qs;
    QTest::newRow("À È Ï") << u"À à È è Ï ï"_qs << false << u"A a E e Ie ie"_qs
                           << u"A a E e Ie ie"_qs;
    // Ł has no Unicode decomposition into L plus a mark, so stripping combining marks alone would
    // not turn it into L. It needs a mapping of its own.
    QTest::newRow("Polish stroke") << u"Łódź"_qs << false << u"Łódź"_qs << u"Lodz"_qs;
    QTest::newRow("ASCII untouched")
        << u"O'Neil-Smith 12 @."_qs << true << u"O'Neil-Smith 12 @."_qs << u"O'Neil-Smith 12 @."_qs;
    // A letter without a plain form becomes one question mark, so the eight Greek letters give
    // eight. checkIdentity and resolveBaseName both have rows that depend on this outcome.
    QTest::newRow("Greek has no plain form")
        << u"Σωκράτης"_qs << false << u"Σωκράτης"_qs << u"????????"_qs;
}

// Checks the intermediate text first and then the composition, in the order that the naming uses.
void ClientFileTest::transliteration() {
    QFETCH(QString, text);
    QFETCH(bool, asciiNames);
    QFETCH(QString, prepis);
    QFETCH(QString, ascii);
    QCOMPARE(clients::bezdiakrPrepis(text, asciiNames), prepis);
    QCOMPARE(clients::bezdiakr(clients::bezdiakrPrepis(text, asciiNames)), ascii);
}

// Calls the second function without the first, which shows what the first contributes: Щукин ends
// as five question marks instead of Scukin.
void ClientFileTest::bezdiakrAlone_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ascii");
    QTest::newRow("Cyrillic is not transliterated") << u"Щукин"_qs << u"?????"_qs;
    // The input is C followed by a separate combining caron, so a table of precomposed letters
    // would not be enough. The literal is split because a hex escape takes in every hex digit that
    // follows, and the "a" of "ap" would become part of the last byte.
    QTest::newRow("decomposed input") << QString::fromUtf8("C\xCC\x8C"
                                                           "ap")
                                      << u"Cap"_qs;
    QTest::newRow("Š and the rest of the Czech capitals")
        << u"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"_qs << u"ACDEEINORSTUUYZ"_qs;
    QTest::newRow("Hungarian and Romanian") << u"Őrző Ţară"_qs << u"Orzo Tara"_qs;
}

void ClientFileTest::bezdiakrAlone() {
    QFETCH(QString, text);
    QFETCH(QString, ascii);
    QCOMPARE(clients::bezdiakr(text), ascii);
}

// The overload with one argument takes the flag from a file on the drive. The content "whatever"
// shows that presence alone counts. The first comparison has to come before the file is put, and
// the second shows that the flag is looked up again on a later call, not kept from the first.
void ClientFileTest::prepisFollowsFlagFile() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    QCOMPARE(clients::bezdiakrPrepis(u"Öberg"_qs), u"Öberg"_qs);
    drive.put(QStringLiteral("C:\\WooKxDaz9\\datBezDiakrit.dat"), "whatever");
    QVERIFY(clients::asciiNamesFlag());
    QCOMPARE(clients::bezdiakrPrepis(u"Öberg"_qs), u"Oeberg"_qs);
}

// An empty or blank name becomes X so that a file name can still be built, whereas an empty letter
// is legal and stays empty.
void ClientFileTest::normaliseIdentity_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("wantSurname");
    QTest::addColumn<QString>("wantFirstName");
    QTest::addColumn<QString>("wantLetter");
    QTest::newRow("empty names") << ""
                                 << ""
                                 << ""
                                 << "X"
                                 << "X"
                                 << "";
    QTest::newRow("spaces only") << "   "
                                 << " "
                                 << " "
                                 << "X"
                                 << "X"
                                 << "";
    // Only the end of a name is trimmed. The leading space in " Novák" survives and would be part
    // of the derived file name.
    QTest::newRow("trailing spaces go, leading and inner stay") << " Novák  "
                                                                << "Jan Maria "
                                                                << "b"
                                                                << " Novák"
                                                                << "Jan Maria"
                                                                << "b";
    QTest::newRow("letter cut to one") << "Novák"
                                       << "Jan"
                                       << "ab"
                                       << "Novák"
                                       << "Jan"
                                       << "a";
    QTest::newRow("letter of two spaces") << "Novák"
                                          << "Jan"
                                          << "  "
                                          << "Novák"
                                          << "Jan"
                                          << "";
    // Pins the order of the steps: the letter is cut to one character first and trimmed
    // afterwards, so " b" becomes " " and then nothing. Trimming both ends first would give "b".
    QTest::newRow("letter space then char") << "Novák"
                                            << "Jan"
                                            << " b"
                                            << "Novák"
                                            << "Jan"
                                            << "";
}

void ClientFileTest::normaliseIdentity() {
    QFETCH(QString, surname);
    QFETCH(QString, firstName);
    QFETCH(QString, letter);
    ClientRecord in = identity(surname, firstName, letter);
    // The blanks around this address must survive, which shows that trimming is confined to the
    // identity fields.
    in.Bydliste1 = QStringLiteral("  keep  ");
    const ClientRecord out = clients::normaliseIdentity(in);
    QTEST(out.Prijmeni, "wantSurname");
    QTEST(out.Jmeno, "wantFirstName");
    QTEST(out.JmenoFix, "wantLetter");
    QCOMPARE(out.Bydliste1, in.Bydliste1);
}

// Rows give the four derived names for one identity. AdresaAkt joins surname, first name, letter
// and date as ddmmyyyy, PodadrJm does the same with the year alone, and SoubAdrdat starts with the
// date as yyyymmdd. ExportFr is F, the start of the surname, the initial of the first name and the
// letter.
void ClientFileTest::deriveNames_data() {
    QTest::addColumn<ClientRecord>("record");
    QTest::addColumn<bool>("asciiNames");
    QTest::addColumn<QString>("adresaAkt");
    QTest::addColumn<QString>("podadrJm");
    QTest::addColumn<QString>("exportFr");
    QTest::addColumn<QString>("soubAdrdat");

    // An empty letter still keeps its separator, so two spaces stand before the date. Collapsing
    // them would change the file name and existing client files would no longer be found under it.
    QTest::newRow("no letter: two spaces")
        << identity(u"Novák"_qs, u"Jan"_qs, "", "05", "03", "1980") << false
        << u"Novák Jan  05031980"_qs << u"Novák Jan  1980"_qs << u"FNovJ"_qs
        << u"19800305ErrorSoubAdrdat"_qs;
    QTest::newRow("flag makes ASCII")
        << identity(u"Čížek"_qs, u"Řehoř"_qs, u"č"_qs, "31", "12", "2001") << true
        << u"Cizek Rehor c 31122001"_qs << u"Cizek Rehor c 2001"_qs << u"FCizRc"_qs
        << u"20011231ErrorSoubAdrdat"_qs;
    // Without the flag, ExportFr is only partly ASCII: the surname and first-name parts are
    // stripped to Ciz and R, but the letter goes in as it is, giving FCizRč.
    QTest::newRow("without flag the letter stays, initials are ASCII")
        << identity(u"Čížek"_qs, u"Řehoř"_qs, u"č"_qs, "31", "12", "2001") << false
        << u"Čížek Řehoř č 31122001"_qs << u"Čížek Řehoř č 2001"_qs << u"FCizRč"_qs
        << u"20011231ErrorSoubAdrdat"_qs;
    QTest::newRow("placeholders") << identity(u"Novák"_qs, u"Jan"_qs, "a") << false
                                  << u"Novák Jan a 88888888"_qs << u"Novák Jan a 8888"_qs
                                  << u"FNovJa"_qs << u"88888888ErrorSoubAdrdat"_qs;
    // The surname is cut to three characters before it is transliterated: Щук becomes Ščuk and
    // then Scuk, so ExportFr is longer than its usual three plus one.
    QTest::newRow("Щукин with flag")
        << identity(u"Щукин"_qs, u"Иван"_qs, "") << true << u"Scukin Ivan  88888888"_qs
        << u"Scukin Ivan  8888"_qs << u"FScukI"_qs << u"88888888ErrorSoubAdrdat"_qs;
    QTest::newRow("Щукин without flag")
        << identity(u"Щукин"_qs, u"Иван"_qs, "") << false << u"Ščukin Ivan  88888888"_qs
        << u"Ščukin Ivan  8888"_qs << u"FScukI"_qs << u"88888888ErrorSoubAdrdat"_qs;
    // A surname shorter than three characters is used whole and is not padded, so X and X give
    // FXX.
    QTest::newRow("short surname") << identity("X", "X", "") << false << u"X X  88888888"_qs
                                   << u"X X  8888"_qs << u"FXX"_qs << u"88888888ErrorSoubAdrdat"_qs;
    // The same cut before transliteration shows here: Öbe becomes Oebe and Ä becomes Ae, which
    // makes FOebeAe. The next row has no flag and gets FObeA from the same identity.
    QTest::newRow("umlauts with flag")
        << identity(u"Öberg"_qs, u"Ärla"_qs, "") << true << u"Oeberg Aerla  88888888"_qs
        << u"Oeberg Aerla  8888"_qs << u"FOebeAe"_qs << u"88888888ErrorSoubAdrdat"_qs;
    QTest::newRow("umlauts without flag")
        << identity(u"Öberg"_qs, u"Ärla"_qs, "") << false << u"Öberg Ärla  88888888"_qs
        << u"Öberg Ärla  8888"_qs << u"FObeA"_qs << u"88888888ErrorSoubAdrdat"_qs;
}

void ClientFileTest::deriveNames() {
    QFETCH(ClientRecord, record);
    QFETCH(bool, asciiNames);
    const DerivedNames names = clients::deriveNames(record, asciiNames);
    QTEST(names.AdresaAkt, "adresaAkt");
    QTEST(names.PodadrJm, "podadrJm");
    QTEST(names.ExportFr, "exportFr");
    QTEST(names.SoubAdrdat, "soubAdrdat");
}

// The base name derived from an identity may differ from that of a file saved earlier with plain
// names. Each row names the file on the drive, the derived name and the one to use.
void ClientFileTest::resolveBaseName_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("adresaAkt");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("no file: unchanged")
        << "" << u"Čížek Jan  05031980"_qs << u"Čížek Jan  05031980"_qs;
    QTest::newRow("ASCII file wins without the flag")
        << u"Cizek Jan  05031980.txt"_qs << u"Čížek Jan  05031980"_qs << u"Cizek Jan  05031980"_qs;
    // The match ignores letter case, but the result is the ASCII form as computed, not the
    // spelling found on the disk.
    QTest::newRow("ASCII file in another letter case")
        << u"cizek jan  05031980.txt"_qs << u"Čížek Jan  05031980"_qs << u"Cizek Jan  05031980"_qs;
    QTest::newRow("only the original exists")
        << u"Čížek Jan  05031980.txt"_qs << u"Čížek Jan  05031980"_qs << u"Čížek Jan  05031980"_qs;
    // Σ has no plain form, so its ASCII candidate would be "? Jan  05031980". Such a candidate is
    // passed over and the original name comes back.
    QTest::newRow("an ASCII form with ? is never taken")
        << u"_ Jan  05031980.txt"_qs << u"Σ Jan  05031980"_qs << u"Σ Jan  05031980"_qs;
}

void ClientFileTest::resolveBaseName() {
    QFETCH(QString, existing);
    QFETCH(QString, adresaAkt);
    TestDrive drive;
    QVERIFY(drive.isValid());
    // Creates the folder even for the row with no file, so that row tests a missing file and not a
    // missing folder.
    QDir().mkpath(drive.host(database));
    if (!existing.isEmpty()) drive.put(database + existing, "x\r\n");
#ifndef Q_OS_WIN
    // A file literally named with '?' must not be picked up either (Windows allows none).
    drive.put(database + u"? Jan  05031980.txt"_qs, "x\r\n");
#endif
    QTEST(clients::resolveBaseName(database, adresaAkt), "resolved");
}

// Each refused row names the one field to blame, and an empty field name means that the identity
// is accepted.
void ClientFileTest::checkIdentity_data() {
    QTest::addColumn<ClientRecord>("record");
    QTest::addColumn<bool>("asciiNames");
    QTest::addColumn<QString>("field"); // empty: safe

    QTest::newRow("ordinary Czech")
        << identity(u"Čížek"_qs, u"Jan"_qs, "", "05", "03", "1980") << false << "";
    // Empty names are accepted here. Replacing them by X is the work of normaliseIdentity, not of
    // this check.
    QTest::newRow("empty identity") << identity("", "", "") << true << "";
    QTest::newRow("slash in surname") << identity("a/b", "Jan", "") << false << "Prijmeni";
    QTest::newRow("backslash in first name")
        << identity("Novak", "..\\..\\x", "") << false << "Jmeno";
    QTest::newRow("dot-dot surname") << identity("..", "Jan", "") << false << "Prijmeni";
    QTest::newRow("dot first name") << identity("Novak", ".", "") << false << "Jmeno";
    QTest::newRow("dot letter") << identity("Novak", "Jan", ".") << false << "JmenoFix";
    QTest::newRow("colon letter") << identity("Novak", "Jan", ":x") << false << "JmenoFix";
    // One row for each forbidden character. The loop runs over a QByteArray because iterating over
    // the literal itself would also visit its terminating zero.
    for (const char c : QByteArray("*?\"<>|"))
        QTest::addRow("forbidden %c", c)
            << identity(QStringLiteral("No") + QLatin1Char(c), "Jan", "") << false << "Prijmeni";
    QTest::newRow("tab") << identity("Novak", "Ja\tn", "") << false << "Jmeno";
    // The parts of the date are typed text that ends up in the file name too, so they are held to
    // the same rules as the names.
    QTest::newRow("slash in the day")
        << identity("Novak", "Jan", "", "/.", "03", "1980") << false << "Datum_naroz_den";
    QTest::newRow("dots in the year")
        << identity("Novak", "Jan", "", "05", "03", "..") << false << "Datum_naroz_rok";
    QTest::newRow("Greek is fine as Unicode") << identity(u"Σωκράτης"_qs, "Jan", "") << false << "";
    // The check looks at the text as the flag will transform it: the Greek surname turns into
    // question marks, which are forbidden in file names, yet the surname the user typed is what
    // gets reported.
    QTest::newRow("Greek turns to ? with the flag")
        << identity(u"Σωκράτης"_qs, "Jan", "") << true << "Prijmeni";
    // The limit applies to the whole derived name: 240 letters plus " Jan  88888888" make 254
    // characters, or 258 with ".txt". No single field has a forbidden character, so AdresaAkt is
    // reported.
    QTest::newRow("too long") << identity(QString(240, u'a'), "Jan", "") << false << "AdresaAkt";
}

void ClientFileTest::checkIdentity() {
    QFETCH(ClientRecord, record);
    QFETCH(bool, asciiNames);
    QFETCH(QString, field);
    const clients::NameCheck check = clients::checkIdentity(record, asciiNames);
    // The three comparisons tie the result together: safe holds exactly when no field is named,
    // and a reason is given exactly when one is.
    QCOMPARE(check.safe, field.isEmpty());
    QCOMPARE(check.field, field);
    QCOMPARE(check.reason.isEmpty(), field.isEmpty());
}

// These names come from a client file rather than from deriveNames, so they may hold any text.
// Both are used in paths, hence the rows that try to leave the folder through "..", a slash or a
// drive letter.
void ClientFileTest::checkStoredNames_data() {
    QTest::addColumn<QString>("adresaAkt");
    QTest::addColumn<QString>("podadrJm");
    QTest::addColumn<QString>("field");
    QTest::newRow("as derived") << u"Novák Jan  05031980"_qs << u"Novák Jan  1980"_qs << "";
    QTest::newRow("climbing out") << u"..\\..\\WooKxDaz9\\COM_Nr"_qs << u"x"_qs << "AdresaAkt";
    QTest::newRow("drive letter") << u"C:evil"_qs << u"x"_qs << "AdresaAkt";
    // An empty base name is refused, although readClientFile returns one for a file that ends
    // before that line.
    QTest::newRow("empty base name") << "" << u"x"_qs << "AdresaAkt";
    QTest::newRow("folder climbing out") << u"Novák Jan  05031980"_qs << u".."_qs << "PodadrJm";
    QTest::newRow("folder with slash") << u"Novák Jan  05031980"_qs << u"a/b"_qs << "PodadrJm";
}

void ClientFileTest::checkStoredNames() {
    QFETCH(QString, adresaAkt);
    QFETCH(QString, podadrJm);
    QFETCH(QString, field);
    // Only the first two names vary. F and E are harmless fillers for the export name and the data
    // file name.
    const clients::NameCheck check =
        clients::checkStoredNames(DerivedNames{adresaAkt, podadrJm, u"F"_qs, u"E"_qs});
    QCOMPARE(check.safe, field.isEmpty());
    QCOMPARE(check.field, field);
}

// Pressing Save with nothing typed: what ends up on disk.
void ClientFileTest::newClientWithNothingTyped() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    QDir().mkpath(drive.host(database));
    // Normalising has to come before deriving: it puts X in place of the empty names, which
    // deriveNames then uses.
    const ClientRecord record = clients::normaliseIdentity(ClientRecord{});
    const DerivedNames names = clients::deriveNames(record, false);
    const QString path = clients::clientFilePath(database, names.AdresaAkt);
    QCOMPARE(path, database + u"X X  88888888.txt"_qs);
    clients::writeClientFile(path, record, names, QDate(2024, 5, 3), false);
    const QStringList lines = platform::readLines(path);
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines.mid(0, 3), (QStringList{"X", "X", "88.88.8888"}));
    QCOMPARE(lines.at(9), QString());
    QCOMPARE(lines.mid(10, 5), (QStringList{u"X X  88888888"_qs, "", u"X X  8888"_qs, u"FXX"_qs,
                                            u"88888888ErrorSoubAdrdat"_qs}));
}

// Reads the raw bytes through QFile, since reading back through the platform functions could hide
// an encoding error made the same way in both directions. The expected bytes are Windows-1250,
// with one byte for each accented letter.
void ClientFileTest::writtenBytesAreCodePage() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    QDir().mkpath(drive.host(database));
    ClientRecord record = identity(u"Čížek"_qs, u"Щукин"_qs, u"ř"_qs, "05", "03", "1980");
    record.Bydliste1 = u"Šumavská 1, Brno"_qs;
    record.Telefon = u"+420123456789"_qs;
    record.animal = true;
    const DerivedNames names = clients::deriveNames(record, false);
    const QString path = clients::clientFilePath(database, names.AdresaAkt);
    clients::writeClientFile(path, record, names, QDate(2024, 5, 3), false);

    QFile file(drive.host(path));
    QVERIFY(file.exists());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting at the line feed leaves an empty piece after the final line end, so 25 finished
    // lines give 26 pieces.
    QCOMPARE(lines.size(), 26); // 25 lines, each ended, then nothing
    QCOMPARE(lines.last(), QByteArray());
    for (qsizetype i = 0; i < 25; ++i)
        QVERIFY2(lines.at(i).endsWith('\r'), qPrintable(QString::number(i + 1)));
    // The literals are split before "ek" because e is a hex digit and would otherwise be read as
    // part of the escape for ž.
    QCOMPARE(lines.at(0), QByteArray("\xC8\xED\x9E"
                                     "ek\r"));
    // The code page has no Cyrillic, so the first name is stored in its Latin form and the
    // original spelling can't be read back from the file.
    QCOMPARE(lines.at(1), QByteArray("\x8A\xE8ukin\r"));
    QCOMPARE(lines.at(2), QByteArray("05.03.1980\r"));
    QCOMPARE(lines.at(3), QByteArray("\x8Aumavsk\xE1 1, Brno\r"));
    QCOMPARE(lines.at(7), QByteArray("A\r"));
    QVERIFY(lines.at(8).size() > 1); // the save date, whatever its form
    QCOMPARE(lines.at(9), QByteArray("\xF8\r"));
    QCOMPARE(lines.at(10), QByteArray("\xC8\xED\x9E"
                                      "ek \x8A\xE8ukin \xF8 05031980\r"));
    QCOMPARE(lines.at(11), QByteArray("\r"));
    // The initial Щ becomes Šč and then Sc, while the letter keeps its diacritic, hence the single
    // non-ASCII byte at the end.
    QCOMPARE(lines.at(13), QByteArray("FCizSc\xF8\r"));
    QCOMPARE(lines.at(15), QByteArray("+420123456789\r"));
    for (qsizetype i = 17; i < 25; ++i)
        QCOMPARE(lines.at(i), QByteArray("\r"));
}

void ClientFileTest::roundTrip_data() {
    QTest::addColumn<bool>("animal");
    QTest::addColumn<bool>("asciiNames");
    QTest::newRow("person") << false << false;
    QTest::newRow("animal, ASCII names") << true << true;
}

// Writes a record and expects an equal one back, names included. The texts use only letters that
// the code page can hold, because Cyrillic would come back as Latin. With the flag on, the derived
// names are plain but the record itself must still return as Dvořák Antonín.
void ClientFileTest::roundTrip() {
    QFETCH(bool, animal);
    QFETCH(bool, asciiNames);
    TestDrive drive;
    QVERIFY(drive.isValid());
    QDir().mkpath(drive.host(database));
    ClientRecord record = identity(u"Dvořák"_qs, u"Antonín"_qs, "b", "08", "09", "1941");
    record.Bydliste1 = u"Nelahozeves 12"_qs;
    record.Bydliste2 = u"277 51"_qs;
    record.Poznamka1 = u"První poznámka"_qs;
    // The blanks on both sides must come back too, so neither writing nor reading may trim the
    // notes.
    record.Poznamka2 = u"  druhá  "_qs;
    record.Telefon = u"123456789"_qs;
    record.Email = u"a@b.cz"_qs;
    record.animal = animal;
    const DerivedNames names = clients::deriveNames(record, asciiNames);
    const QString path = clients::clientFilePath(database, names.AdresaAkt);
    clients::writeClientFile(path, record, names, QDate(2024, 1, 31), asciiNames);

    const clients::StoredClient stored = clients::readClientFile(path);
    QCOMPARE(stored.record, record);
    QCOMPARE(stored.names, names);
}

void ClientFileTest::writeReplacesWholeFile() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    const QString path = database + u"Novak Jan  88888888.txt"_qs;
    // The old content is over 4000 bytes, far longer than the new file. If the writer overwrote it
    // in place without cutting the rest off, a tail of "y" would remain.
    drive.put(path, QByteArray(40, 'z') + "\r\n" + QByteArray(4000, 'y'));
    const ClientRecord record = identity("Novak", "Jan", "");
    clients::writeClientFile(path, record, clients::deriveNames(record, false), QDate(2024, 1, 1),
                             false);
    const QStringList lines = platform::readLines(path);
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines.first(), u"Novak"_qs);
    QVERIFY(!platform::readBytes(path).contains('y'));
    // Nothing of the replacement is left beside it.
    QCOMPARE(QDir(drive.host(database)).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"Novak Jan  88888888.txt"_qs});
}

// Files may end early or hold odd text, and reading must still give a result. Lines that are
// absent come back as empty strings.
void ClientFileTest::readShortFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("date"); // day, month, year
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("animal");
    QTest::addColumn<QString>("adresaAkt");

    // The date is cut by position, not split at the dots: two characters from 0, two from 3 and
    // four from 6. "5.3.1980" therefore gives "5.", ".1" and "80".
    QTest::newRow("three lines, date by position")
        << crlf({"Nov\xE1k", "Jan", "5.3.1980"}) << QStringList{"5.", ".1", "80"} << "" << false
        << "";
    QTest::newRow("date line cut short")
        << crlf({"N", "J", "05.03"}) << QStringList{"05", "03", ""} << "" << false << "";
    // The separators are not looked at, and characters after the four of the year are dropped.
    QTest::newRow("over-long year taken by position")
        << crlf({"N", "J", "05-03-198012"}) << QStringList{"05", "03", "1980"} << "" << false << "";
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", ""} << "" << false << "";
    // The eighth line holds a single space, and that is enough to count as an animal. The letter
    // "ab" comes back uncut, since shortening it belongs to normaliseIdentity and not to reading.
    // The last line counts although it has no line end.
    QTest::newRow("eleven lines, no final line end, blank animal line")
        << crlf({"N", "J", "01.02.2003", "", "", "", "", " ", "1.1.2024", "ab"}) + "N J ab 01022003"
        << QStringList{"01", "02", "2003"} << "ab" << true << "N J ab 01022003";
}

void ClientFileTest::readShortFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, date);
    TestDrive drive;
    QVERIFY(drive.isValid());
    const QString path = database + u"short.txt"_qs;
    drive.put(path, bytes);
    const clients::StoredClient stored = clients::readClientFile(path);
    const ClientRecord &r = stored.record;
    QCOMPARE((QStringList{r.Datum_naroz_den, r.Datum_naroz_mesic, r.Datum_naroz_rok}), date);
    QTEST(r.JmenoFix, "letter");
    QTEST(r.animal, "animal");
    QTEST(stored.names.AdresaAkt, "adresaAkt");
    QCOMPARE(stored.names.PodadrJm, QString());
    QCOMPARE(r.Telefon, QString());
    QCOMPARE(r.Email, QString());
    // Only the first row starts with "Nov". There the byte E1 must be decoded as á.
    if (bytes.startsWith("Nov")) QCOMPARE(r.Prijmeni, u"Novák"_qs);
}

// A missing file raises an error, in contrast to an empty one, which reads as a record of empty
// fields. Callers can thus tell the two apart.
void ClientFileTest::readMissingFileRaises() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    QVERIFY_THROWS_EXCEPTION(platform::IoError, clients::readClientFile(database + u"none.txt"_qs));
    QVERIFY_THROWS_EXCEPTION(platform::IoError, clients::readFirstLine(clients::handOverFile()));
}

void ClientFileTest::pathFiles() {
    TestDrive drive;
    QVERIFY(drive.isValid());
    QDir().mkpath(drive.host(u"C:\\WooKxDaz9"_qs));
    const QString client = database + u"Čížek Jan  05031980.txt"_qs;

    // Two old lines are there beforehand, so the byte comparison below also proves that writing a
    // path replaces the whole file.
    drive.put(clients::handOverFile(), "old\r\nsecond line\r\n");
    clients::writePathFile(clients::handOverFile(), client);
    QCOMPARE(platform::readBytes(clients::handOverFile()),
             QByteArray("C:\\ZRTherapy\\QDBZ5\\\xC8\xED\x9E"
                        "ek Jan  05031980.txt\r\n"));
    QCOMPARE(clients::readFirstLine(clients::handOverFile()), client);

    // Only the first line counts, and only its line end is removed. The trailing backslash must
    // stay because file names are appended to the folder as it stands.
    drive.put(clients::databaseFolderFile(), "D:\\Klienti\\\r\nignored\r\n");
    QCOMPARE(clients::readFirstLine(clients::databaseFolderFile()), u"D:\\Klienti\\"_qs);
    // An existing but empty file gives an empty string and no error.
    drive.put(clients::dataRootFile(), "");
    QCOMPARE(clients::readFirstLine(clients::dataRootFile()), QString());
}

// Nothing here needs widgets, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(ClientFileTest)
#include "test_client_file.moc"
