/*
 * Turns a client's identity into file and folder names, and a client record into 25 text lines and
 * back. For a new client, normaliseIdentity comes before deriveNames; checkIdentity runs both
 * itself and tests the result. Reading goes through clientFromLines, which takes the stored names
 * by line position and derives nothing, so the line order is a contract between it and
 * clientFileLines. The ASCII names flag travels as a parameter, so one operation can use one value
 * throughout; the replacement tables are built once and only read afterwards.
 */
#include "clients/ClientFile.h"

#include "platform/Codepage.h"
#include "platform/Files.h"
#include "shell/Settings.h"

#include <QHash>
#include <QLocale>

namespace clients {

namespace {

struct Replacement {
    char16_t from;
    const char *to; // UTF-8
};

// Latin letters the code page has no plain form for, and Cyrillic.
constexpr Replacement alwaysTable[] = {
    {0x00C0, "A"},  {0x00E0, "a"},  {0x00C8, "E"},  {0x00E8, "e"},  {0x00C5, "AA"}, {0x00E5, "aa"},
    {0x00C6, "AE"}, {0x00E6, "ae"}, {0x00D8, "OE"}, {0x00F8, "oe"}, {0x00CF, "Ie"}, {0x00EF, "ie"},
    {0x00D0, "D"},  {0x00F0, "d"},  {0x00DE, "b"},  {0x00FE, "b"},  {0x0139, "L"},  {0x013A, "l"},
    {0x013D, "L"},  {0x013E, "l"},  {0x0401, "Jo"}, {0x0451, "jo"},
};

// U+0410 to U+042F in order; the small letters U+0430 to U+044F follow the same order.
constexpr const char *cyrillicCapitals[32] = {
    "A", "B", "V", "G", "D", "Je", "Ž", "Z", "I", "J",  "K", "L", "M", "N", "O",  "P",
    "R", "S", "T", "U", "F", "Ch", "C", "Č", "Š", "Šč", "",  "Y", "",  "E", "Ju", "Ja",
};
// Index for index the same letters as the capitals; the empty entries at 26 and 28 are the hard
// and soft signs, which vanish from the result.
constexpr const char *cyrillicSmall[32] = {
    "a", "b", "v", "g", "d", "je", "ž", "z", "i", "j",  "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "ch", "c", "č", "š", "šč", "",  "y", "",  "e", "ju", "ja",
};

// Only while the ASCII names flag is on: these letters exist in the code page, so without
// the flag they are kept.
constexpr Replacement asciiNamesTable[] = {
    {0x00C4, "Ae"}, {0x00E4, "ae"}, {0x00CB, "Ee"}, {0x00EB, "ee"},
    {0x00D6, "Oe"}, {0x00F6, "oe"}, {0x00DC, "Ue"}, {0x00FC, "ue"},
};

struct Tables {
    QHash<char16_t, QString> always;
    QHash<char16_t, QString> asciiNames;
};

const Tables &tables() {
    static const Tables t = [] {
        Tables out;
        for (const Replacement &r : alwaysTable)
            out.always.insert(r.from, QString::fromUtf8(r.to));
        // One index fills both cases: 25 maps U+0429 to "Šč" and U+0449 to "šč". U+0401 and U+0451
        // lie outside these runs and so stand in alwaysTable.
        for (int i = 0; i < 32; ++i) {
            out.always.insert(char16_t(0x0410 + i), QString::fromUtf8(cyrillicCapitals[i]));
            out.always.insert(char16_t(0x0430 + i), QString::fromUtf8(cyrillicSmall[i]));
        }
        for (const Replacement &r : asciiNamesTable)
            out.asciiNames.insert(r.from, QString::fromUtf8(r.to));
        return out;
    }();
    return t;
}

// Letters drawn with a stroke have no decomposition, yet have an obvious plain letter.
QString withoutStrokes(const QString &text) {
    static const QHash<char16_t, char16_t> plain = {
        {0x0110, u'D'}, {0x0111, u'd'}, {0x00D0, u'D'}, {0x00F0, u'd'}, {0x0141, u'L'},
        {0x0142, u'l'}, {0x00D8, u'O'}, {0x00F8, u'o'}, {0x0126, u'H'}, {0x0127, u'h'},
        {0x0131, u'i'}, {0x0166, u'T'}, {0x0167, u't'},
    };
    QString out = text;
    for (QChar &c : out) {
        const auto it = plain.constFind(c.unicode());
        if (it != plain.constEnd()) c = QChar(*it);
    }
    return out;
}

// The values follow the member order of NameCheck; `character` stays null for problems other than
// a forbidden character.
NameCheck unsafe(const QString &field, NameProblem problem, const QString &reason,
                 const QString &part, QChar character = {}) {
    return NameCheck{false, field, reason, problem, character, part};
}

// Windows refuses these in a file name; '\' and '/' would also lead out of the folder.
const QString forbiddenChars = QStringLiteral("\\/:*?\"<>|");

// An empty part passes, since the distinguishing letter may be absent.
NameCheck checkPart(const QString &field, const QString &part) {
    if (part == QLatin1String(".") || part == QLatin1String(".."))
        return unsafe(field, NameProblem::DotName,
                      QStringLiteral("\"%1\" names a folder, not a name").arg(part), part);
    for (const QChar c : part) {
        if (forbiddenChars.contains(c))
            return unsafe(field, NameProblem::ForbiddenCharacter,
                          QStringLiteral("contains \"%1\", which a file name cannot hold").arg(c),
                          part, c);
        if (c.unicode() < 0x20)
            return unsafe(field, NameProblem::ControlCharacter,
                          QStringLiteral("contains a control character"), part);
    }
    return {};
}

// File names are limited to 255 bytes on the hosts we run on; the protocol file name adds
// the longest ending.
constexpr qsizetype maxNameBytes = 255;
// Nine bytes, which leaves 246 of the 255 for AdresaAkt; the shorter ".txt" of the client file
// then fits too.
const QString longestEnding = QStringLiteral(" SUMA.txt");

NameCheck checkWholeName(const QString &field, const QString &name, const QString &ending) {
    if (name.isEmpty()) return unsafe(field, NameProblem::Empty, QStringLiteral("is empty"), name);
    NameCheck check = checkPart(field, name);
    if (!check.safe) return check;
    // Bytes are counted in UTF-8, where "Š" takes two: 123 such letters plus the longest ending
    // make exactly 255 and pass, 124 do not.
    if ((name + ending).toUtf8().size() > maxNameBytes)
        return unsafe(field, NameProblem::TooLong, QStringLiteral("is too long for a file name"),
                      name);
    return {};
}

struct NameParts {
    QString surname;
    QString firstName;
    QString letter;
};

// checkIdentity and deriveNames both take their parts from here, so what is checked is what gets
// used. The letter is not transliterated, which keeps it to one character: with the flag "Ä"
// becomes "A", not "Ae".
NameParts nameParts(const ClientRecord &normalised, bool asciiNames) {
    NameParts parts{bezdiakrPrepis(normalised.Prijmeni, asciiNames),
                    bezdiakrPrepis(normalised.Jmeno, asciiNames), normalised.JmenoFix};
    // Folding comes after transliteration: "ä" is already "ae" by then, while folding first would
    // leave just "a". A letter that folds to '?' makes checkPart refuse the name later.
    if (asciiNames) {
        parts.surname = bezdiakr(parts.surname);
        parts.firstName = bezdiakr(parts.firstName);
        parts.letter = bezdiakr(parts.letter);
    }
    return parts;
}

// Lines count from 1, so a caller must not ask for 0. A number past the end gives an empty text.
QString lineAt(const QStringList &lines, qsizetype number) {
    return number <= lines.size() ? lines.at(number - 1) : QString();
}

constexpr int clientFileLineCount = 25;

} // namespace

QString asciiNamesFlagFile() {
    return shell::settingsFile(QStringLiteral("datBezDiakrit.dat"));
}
QString animalFlagFile() {
    return shell::settingsFile(QStringLiteral("datAnimal.dat"));
}
QString lastSavedFile() {
    return shell::settingsFile(QStringLiteral("AdresaAkt.txt"));
}
QString handOverFile() {
    return shell::settingsFile(QStringLiteral("AdresaAktKXT.txt"));
}
QString databaseFolderFile() {
    return shell::settingsFile(shell::databaseFolderFile);
}
QString dataRootFile() {
    return shell::settingsFile(shell::programsRootFile);
}
QString subfoldersFlagFile() {
    return shell::settingsFile(QStringLiteral("0podadr.txt"));
}

bool asciiNamesFlag() {
    return platform::fileExists(asciiNamesFlagFile());
}

// Works through UTF-16 units one by one: "Щука" becomes "Ščuka". The result can be longer than the
// input, or shorter where a hard or soft sign is dropped.
QString bezdiakrPrepis(const QString &text, bool asciiNames) {
    const Tables &t = tables();
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        auto it = t.always.constFind(c.unicode());
        if (it != t.always.constEnd()) {
            out += *it;
            continue;
        }
        if (asciiNames) {
            it = t.asciiNames.constFind(c.unicode());
            if (it != t.asciiNames.constEnd()) {
                out += *it;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString bezdiakrPrepis(const QString &text) {
    return bezdiakrPrepis(text, asciiNamesFlag());
}

QString bezdiakr(const QString &text) {
    // Strokes go first, because after folding to ASCII there is no stroked letter left to replace.
    return platform::foldToAscii(withoutStrokes(text));
}

QString normaliseName(const QString &name) {
    if (name.isEmpty()) return QStringLiteral("X");
    QString out = name;
    // Stops at one character, so "   " ends as " " and the next test turns it into "X"; "Jan  "
    // ends as "Jan".
    while (out.size() > 1 && out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    if (out == QLatin1String(" ")) return QStringLiteral("X");
    return out;
}

QString normaliseLetter(const QString &letter) {
    // Cut before the blank test, so " A" counts as no letter.
    const QString out = letter.left(1);
    return out == QLatin1String(" ") ? QString() : out;
}

ClientRecord normaliseIdentity(ClientRecord record) {
    record.JmenoFix = normaliseLetter(record.JmenoFix);
    record.Prijmeni = normaliseName(record.Prijmeni);
    record.Jmeno = normaliseName(record.Jmeno);
    return record;
}

DerivedNames deriveNames(const ClientRecord &normalised, bool asciiNames) {
    const NameParts parts = nameParts(normalised, asciiNames);
    // An empty letter leaves two spaces: "Novák", "Jan", born 05 03 1980, give "Novák Jan
    // 05031980" and the folder "Novák Jan  1980".
    const QString stem = parts.surname + u' ' + parts.firstName + u' ' + parts.letter + u' ';
    DerivedNames names;
    names.AdresaAkt = stem + normalised.Datum_naroz_den + normalised.Datum_naroz_mesic +
                      normalised.Datum_naroz_rok;
    names.PodadrJm = stem + normalised.Datum_naroz_rok;
    // The initials are cut before transliteration, and always made ASCII.
    names.ExportFr = QStringLiteral("F") +
                     bezdiakr(bezdiakrPrepis(normalised.Prijmeni.left(3), asciiNames)) +
                     bezdiakr(bezdiakrPrepis(normalised.Jmeno.left(1), asciiNames)) + parts.letter;
    names.SoubAdrdat = normalised.Datum_naroz_rok + normalised.Datum_naroz_mesic +
                       normalised.Datum_naroz_den + QStringLiteral("ErrorSoubAdrdat");
    return names;
}

QString clientFilePath(const QString &databaseFolder, const QString &adresaAkt) {
    return databaseFolder + adresaAkt + QStringLiteral(".txt");
}

QString resolveBaseName(const QString &databaseFolder, const QString &adresaAkt) {
    const QString ascii = bezdiakr(adresaAkt);
    // A '?' from a letter without a plain form must not be taken for a file name.
    if (ascii == adresaAkt || !checkWholeName(QString(), ascii, QString()).safe) return adresaAkt;
    // The ASCII form is preferred only when its file exists; otherwise the given name comes back
    // without a look at the disk for it.
    return platform::fileExists(clientFilePath(databaseFolder, ascii)) ? ascii : adresaAkt;
}

NameCheck checkIdentity(const ClientRecord &record, bool asciiNames) {
    const ClientRecord normalised = normaliseIdentity(record);
    const NameParts parts = nameParts(normalised, asciiNames);
    const std::pair<const char *, QString> fields[] = {
        {"Prijmeni", parts.surname},
        {"Jmeno", parts.firstName},
        {"JmenoFix", parts.letter},
        {"Datum_naroz_den", normalised.Datum_naroz_den},
        {"Datum_naroz_mesic", normalised.Datum_naroz_mesic},
        {"Datum_naroz_rok", normalised.Datum_naroz_rok},
    };
    // Checked singly before the whole, so that a refusal names the field at fault, the first one
    // in this order.
    for (const auto &[field, part] : fields) {
        const NameCheck check = checkPart(QString::fromLatin1(field), part);
        if (!check.safe) return check;
    }
    // With every part accepted, the joined names can fail only by length.
    return checkStoredNames(deriveNames(normalised, asciiNames));
}

NameCheck checkStoredNames(const DerivedNames &names) {
    const NameCheck file =
        checkWholeName(QStringLiteral("AdresaAkt"), names.AdresaAkt, longestEnding);
    if (!file.safe) return file;
    return checkWholeName(QStringLiteral("PodadrJm"), names.PodadrJm, QString());
}

NameCheck checkLoadedNames(const DerivedNames &names) {
    // checkPart instead of checkWholeName: neither an empty nor a long name is refused here.
    const NameCheck file = checkPart(QStringLiteral("AdresaAkt"), names.AdresaAkt);
    if (!file.safe) return file;
    return checkPart(QStringLiteral("PodadrJm"), names.PodadrJm);
}

QStringList clientFileLines(const ClientRecord &record, const DerivedNames &names,
                            const QDate &saveDate, bool asciiNames) {
    const auto prepis = [asciiNames](const QString &text) {
        return bezdiakrPrepis(text, asciiNames);
    };
    QStringList lines;
    lines.reserve(clientFileLineCount);
    lines << prepis(record.Prijmeni) << prepis(record.Jmeno)
          << record.Datum_naroz_den + u'.' + record.Datum_naroz_mesic + u'.' +
                 record.Datum_naroz_rok
          << prepis(record.Bydliste1) << prepis(record.Bydliste2) << prepis(record.Poznamka1)
          << prepis(record.Poznamka2) << (record.animal ? QStringLiteral("A") : QString())
          << QLocale::system().toString(saveDate, QLocale::ShortFormat) << record.JmenoFix
          << names.AdresaAkt << QString() << names.PodadrJm << names.ExportFr << names.SoubAdrdat
          << record.Telefon << record.Email;
    // Eight empty lines follow the 17 values.
    while (lines.size() < clientFileLineCount)
        lines << QString();
    return lines;
}

void writeClientFile(const QString &path, const ClientRecord &record, const DerivedNames &names,
                     const QDate &saveDate, bool asciiNames) {
    platform::writeLines(path, clientFileLines(record, names, saveDate, asciiNames));
}

StoredClient clientFromLines(const QStringList &lines) {
    StoredClient stored;
    ClientRecord &r = stored.record;
    r.Prijmeni = lineAt(lines, 1);
    r.Jmeno = lineAt(lines, 2);
    // Cutting by position needs a two-character day and month: "05.03.1980" gives 05, 03 and 1980,
    // but "5.3.1980" gives "5.", ".1" and "80". A missing line gives three empty texts, which
    // replace the 88 defaults.
    const QString date = lineAt(lines, 3);
    r.Datum_naroz_den = date.mid(0, 2);
    r.Datum_naroz_mesic = date.mid(3, 2);
    r.Datum_naroz_rok = date.mid(6, 4);
    r.Bydliste1 = lineAt(lines, 4);
    r.Bydliste2 = lineAt(lines, 5);
    r.Poznamka1 = lineAt(lines, 6);
    r.Poznamka2 = lineAt(lines, 7);
    r.animal = !lineAt(lines, 8).isEmpty();
    r.JmenoFix = lineAt(lines, 10);
    // Taken as stored, even if the present rules or flag would derive other names.
    stored.names.AdresaAkt = lineAt(lines, 11);
    stored.names.PodadrJm = lineAt(lines, 13);
    stored.names.ExportFr = lineAt(lines, 14);
    stored.names.SoubAdrdat = lineAt(lines, 15);
    r.Telefon = lineAt(lines, 16);
    r.Email = lineAt(lines, 17);
    return stored;
}

StoredClient readClientFile(const QString &path) {
    return clientFromLines(platform::readLines(path));
}

void writePathFile(const QString &file, const QString &clientPath) {
    platform::writeLines(file, {clientPath});
}

QString readFirstLine(const QString &file) {
    return lineAt(platform::readLines(file), 1);
}

} // namespace clients
