#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mkmedium {

// A one-page PDF of plain text: a title and paragraphs in the standard Helvetica fonts,
// so nothing is embedded and the file stays a few kilobytes. Letters with diacritics are
// written without them (the standard fonts' encoding lacks most Czech letters); an empty
// paragraph is a blank line.
QByteArray textPdf(const QString &title, const QStringList &paragraphs);

} // namespace mkmedium
