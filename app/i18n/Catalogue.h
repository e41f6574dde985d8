#pragma once

#include <QList>
#include <QString>

// The message catalogues: one text per message id and language. Language index 0 Czech,
// 1 English, 2 German, 3 Swedish, 4 Russian.
namespace i18n {

// What a lookup gives for an id the selected language does not define, and for every id when
// the language index is outside 0..4.
inline const QString unknownText = QStringLiteral("?????????");

// Main window catalogue.
QString FATisk(int id, int languagem);
// Every id of the main catalogue, ascending.
QList<int> ids();

// Ours, not the catalogue's: the program finds no installation for this user (the pictures
// Setup copies are missing). In the language's own words; English for an index outside 0..4.
QString notInstalledText(int languagem);

// Client editor catalogue: a separate table; the same id may carry another text here.
namespace editor {
QString FATisk(int id, int languagem);
QList<int> ids();
} // namespace editor

} // namespace i18n
