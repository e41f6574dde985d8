#pragma once
// Client files in a test drive, as the editor would have stored them.
#include "clients/ClientFile.h"
#include "platform/Codepage.h"
#include "platform/Files.h"

#include <QDate>
#include <QStringList>

inline const QString databaseFolder = QStringLiteral("C:\\ZRTherapy\\QDBZ5\\");

inline clients::ClientRecord novakova() {
    clients::ClientRecord r;
    r.Prijmeni = QStringLiteral("Nováková");
    r.Jmeno = QStringLiteral("Jana");
    r.Datum_naroz_den = QStringLiteral("05");
    r.Datum_naroz_mesic = QStringLiteral("11");
    r.Datum_naroz_rok = QStringLiteral("1985");
    r.Bydliste1 = QStringLiteral("Dlouhá 7");
    r.Bydliste2 = QStringLiteral("Brno");
    r.Poznamka1 = QStringLiteral("alergie");
    r.Telefon = QStringLiteral("+420601234567");
    r.Email = QStringLiteral("jana@example.cz");
    return r;
}

// Writes `record` with the given names at `path` and returns the lines written.
inline QStringList storeClient(const QString &path, const clients::ClientRecord &record,
                               const clients::DerivedNames &names) {
    clients::writeClientFile(path, record, names, QDate(2026, 1, 2), false);
    return platform::readLines(path);
}

inline clients::DerivedNames namesOf(const clients::ClientRecord &record) {
    return clients::deriveNames(clients::normaliseIdentity(record), false);
}
