// A client file from anywhere, taken the way the client panel and the client editor take it:
// read, its names checked before they become file and folder names, the protocol path made
// from them, the names derived for a new client from its fields, and the file written again.
#include "clients/ClientChecks.h"
#include "clients/ClientFile.h"
#include "clients/ClientFolders.h"
#include "fuzz/FuzzDrive.h"
#include "platform/Errors.h"
#include "platform/Paths.h"

#include <QDate>

#include <cstddef>
#include <cstdint>

namespace {

const QString databaseFolder = QStringLiteral("C:\\ZRTherapy\\QDBZ5\\");
const QString clientFile = databaseFolder + QStringLiteral("Fuzz.txt");
const QString redirectedRoot = QStringLiteral("C:\\ZRTherapy\\Data\\");

bool isAscii(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Whether a Windows path, once it is a host path, is the Windows folder `folder` or lies below it.
bool staysBelow(const QString &path, const QString &folder) {
    const QString target = platform::windowsPath(platform::hostPath(path));
    const QString base = platform::windowsPath(platform::hostPath(folder));
    return target == base || target.startsWith(base + QLatin1Char('\\'));
}

void explain(const clients::NameCheck &check) {
    for (int languagem = -1; languagem <= 5; ++languagem)
        clients::unsafeNameText(check, QStringLiteral("Caption"), languagem);
    clients::unsafeNameText(check, QString(), 0);
}

// The panel loads the client only when its names pass; they then name its data folder and its
// protocol file, neither of which may lie outside its folder.
void loadIntoPanel(const clients::StoredClient &stored) {
    const clients::NameCheck check = clients::checkLoadedNames(stored.names);
    explain(check);
    if (!check.safe) return;
    clients::clientDataFolder(redirectedRoot, stored.names.PodadrJm);
    fuzz_drive::require(
        staysBelow(redirectedRoot + stored.names.PodadrJm + QLatin1Char('\\'), redirectedRoot),
        "a loaded client's data folder lies below the data root");
    const QString protocol =
        clients::prepareProtocolFile(stored.names.AdresaAkt, stored.names.PodadrJm);
    fuzz_drive::require(staysBelow(protocol, QStringLiteral("C:\\ZRTherapy\\Protocol")),
                        "a loaded client's protocol lies in the protocol folder");
}

// The editor shows the fields, checks them, and derives names for a new client.
void editFields(const clients::ClientRecord &record, bool asciiNames) {
    for (const QString &field : {record.Prijmeni, record.Jmeno, record.JmenoFix, record.Bydliste1,
                                 record.Bydliste2, record.Poznamka1, record.Poznamka2}) {
        const QString prepis = clients::bezdiakrPrepis(field, asciiNames);
        fuzz_drive::require(isAscii(clients::bezdiakr(field)), "bezdiakr gives ASCII");
        fuzz_drive::require(isAscii(clients::bezdiakr(prepis)), "bezdiakr gives ASCII");
    }
    clients::validDay(clients::padDatePart(record.Datum_naroz_den));
    clients::validMonth(clients::padDatePart(record.Datum_naroz_mesic));
    clients::validYear(record.Datum_naroz_rok);
    clients::validTelefon(record.Telefon);
    clients::validEmail(record.Email);

    const clients::NameCheck identity = clients::checkIdentity(record, asciiNames);
    explain(identity);
    const clients::ClientRecord normalised = clients::normaliseIdentity(record);
    const clients::DerivedNames names = clients::deriveNames(normalised, asciiNames);
    if (asciiNames) fuzz_drive::require(isAscii(names.ExportFr), "ASCII names give ASCII initials");
    if (identity.safe) {
        fuzz_drive::require(clients::checkStoredNames(names).safe,
                            "names derived from a safe identity are safe");
        const QString base = clients::resolveBaseName(databaseFolder, names.AdresaAkt);
        fuzz_drive::require(
            staysBelow(clients::clientFilePath(databaseFolder, base), databaseFolder),
            "a new client's file lies in the database folder");
    }
}

// What the editor writes must read back with the same names and the fields it writes as typed.
void writeBack(const clients::StoredClient &stored, bool asciiNames) {
    const QStringList lines =
        clients::clientFileLines(stored.record, stored.names, QDate(2024, 2, 29), asciiNames);
    const clients::StoredClient again = clients::clientFromLines(lines);
    fuzz_drive::require(again.names == stored.names, "the derived names survive a save");
    fuzz_drive::require(again.record.JmenoFix == stored.record.JmenoFix &&
                            again.record.Telefon == stored.record.Telefon &&
                            again.record.Email == stored.record.Email &&
                            again.record.animal == stored.record.animal,
                        "the fields kept as typed survive a save");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzz_drive::Drive::instance().put(clientFile, bytes);

    const clients::StoredClient stored = clients::readClientFile(clientFile);
    loadIntoPanel(stored);
    clients::checkStoredNames(stored.names);
    for (const bool asciiNames : {false, true}) {
        editFields(stored.record, asciiNames);
        writeBack(stored, asciiNames);
    }
    return 0;
}
