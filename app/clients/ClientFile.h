#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// Client records, the names derived from a client's identity, and the client files.
// Everything here works on values and files only; the editor and the client panel call it.
// File operations raise platform::IoError, which stops the caller's operation at that step.
namespace clients {

// Files of the settings directory that belong to the clients.
QString asciiNamesFlagFile(); // datBezDiakrit.dat: derived names are made pure ASCII
QString animalFlagFile();     // datAnimal.dat: the client in the editor is an animal
QString lastSavedFile();      // AdresaAkt.txt: path of the client file last saved
QString handOverFile();       // AdresaAktKXT.txt: client file the main window loads next
QString databaseFolderFile(); // 0cestaVOV.txt: the client database folder
QString dataRootFile();       // 0cestaEx.txt: the redirected data root
QString subfoldersFlagFile(); // 0podadr.txt: Program and Protocol below a client's folder

// Whether the ASCII names flag file exists now; read at the moment of use, like every setting.
bool asciiNamesFlag();

// Transliterates Cyrillic and a few Latin letters that have no plain form in the code page
// (Щ -> Šč, Å -> AA, Ľ -> L ...); with `asciiNames` also Ä Ë Ö Ü -> Ae Ee Oe Ue. Anything
// else is copied unchanged.
QString bezdiakrPrepis(const QString &text, bool asciiNames);
// The same, with the ASCII names flag as the settings directory holds it now.
QString bezdiakrPrepis(const QString &text);

// To 7-bit ASCII: letters lose their diacritics, anything without a plain letter becomes
// '?'. Independent of the host's locale.
QString bezdiakr(const QString &text);

// One client as the editor and the client panel hold it. Every field is text, as typed or
// as read, because the file keeps whatever the fields held (placeholders included).
struct ClientRecord {
    QString Prijmeni;
    QString Jmeno;
    QString JmenoFix;
    QString Datum_naroz_den = QStringLiteral("88");
    QString Datum_naroz_mesic = QStringLiteral("88");
    QString Datum_naroz_rok = QStringLiteral("8888");
    QString Bydliste1;
    QString Bydliste2;
    QString Poznamka1;
    QString Poznamka2;
    QString Telefon;
    QString Email;
    bool animal = false;

    bool operator==(const ClientRecord &) const = default;
};

// Names derived once, when a new client is first saved; afterwards always taken from the
// client file, so a changed rule never moves an existing client's files.
struct DerivedNames {
    QString AdresaAkt;  // base name of the client file and of its protocol file
    QString PodadrJm;   // the client's folder below the redirected data root
    QString ExportFr;   // stored only
    QString SoubAdrdat; // stored only

    bool operator==(const DerivedNames &) const = default;
};

// What a client file holds that anybody reads back.
struct StoredClient {
    ClientRecord record;
    DerivedNames names;
};

// Surname or first name as stored: never empty (an empty or blank name becomes "X"), no
// trailing spaces; leading and inner spaces stay.
QString normaliseName(const QString &name);
// The distinguishing letter: at most one character, and a lone space counts as none.
QString normaliseLetter(const QString &letter);
// The record with Prijmeni, Jmeno and JmenoFix normalised; other fields untouched.
ClientRecord normaliseIdentity(ClientRecord record);

// The four derived names of a normalised identity. The date texts go in as they stand.
DerivedNames deriveNames(const ClientRecord &normalised, bool asciiNames);

// Client file path: folder text, base name and ".txt" joined with nothing in between, as
// the path files store it (the database folder text ends in '\').
QString clientFilePath(const QString &databaseFolder, const QString &adresaAkt);

// A client stored earlier under the ASCII form of its base name is found again when the
// flag is off: that form wins when its file exists in the folder.
QString resolveBaseName(const QString &databaseFolder, const QString &adresaAkt);

// Whether an identity's names can become file and folder names that stay inside the
// client database folder and the data root. `field` names the offending part (a field
// name, or AdresaAkt / PodadrJm for the whole name), `reason` says what is wrong with it.
enum class NameProblem { None, DotName, ForbiddenCharacter, ControlCharacter, Empty, TooLong };
struct NameCheck {
    bool safe = true;
    QString field;
    QString reason; // in English, for logs and tests
    NameProblem problem = NameProblem::None;
    QChar character; // the forbidden character, for ForbiddenCharacter
    QString part;    // the part that was checked
};
// For a new client: the parts the derived names will be made of, after normalisation and
// transliteration with the given flag.
NameCheck checkIdentity(const ClientRecord &record, bool asciiNames);
// For an edited client, whose names come from its file and may hold anything.
NameCheck checkStoredNames(const DerivedNames &names);
// For a client being loaded: its file may come from anywhere, yet its names must not lead
// its protocol and data folder elsewhere. Empty names are accepted (they give " SUMA.txt").
NameCheck checkLoadedNames(const DerivedNames &names);

// The 25 lines of a client file. Names and address and note lines go through
// bezdiakrPrepis with the given flag; the save date is informational only.
QStringList clientFileLines(const ClientRecord &record, const DerivedNames &names,
                            const QDate &saveDate, bool asciiNames);
// Writes the client file; an existing file is replaced in one step, never removed first.
void writeClientFile(const QString &path, const ClientRecord &record, const DerivedNames &names,
                     const QDate &saveDate, bool asciiNames);
// Reads lines 1 to 17; missing lines read as empty, so a short file is accepted. Nothing
// is validated: a line that does not fit is taken as it stands. A missing file raises.
StoredClient readClientFile(const QString &path);
// The same from lines already read (the date line is cut by position, not by its dots).
StoredClient clientFromLines(const QStringList &lines);

// One-line path files (AdresaAkt.txt, the hand-over file): created or replaced.
void writePathFile(const QString &file, const QString &clientPath);
// The first line of a file, empty for an empty file; a missing file raises.
QString readFirstLine(const QString &file);

} // namespace clients
