#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

// 8-bit text of the program's users is Windows-1250. Conversions never depend on the
// host's locale.
namespace platform {

// Encodes to Windows-1250. A character the code page cannot hold becomes its letter
// without diacritics where that letter exists in the code page (NFD, marks dropped),
// else '?'.
QByteArray toCodePage(const QString &text);

// Decodes Windows-1250 bytes.
QString fromCodePage(const QByteArray &bytes);

// Decodes a text file's bytes: a byte-order mark selects UTF-8, UTF-16LE or UTF-16BE
// (the mark itself is dropped); without one the bytes are Windows-1250.
QString decodeText(const QByteArray &bytes);

// The same folding rule towards US-ASCII: letters lose their diacritics, any other
// character outside ASCII becomes '?'.
QString foldToAscii(const QString &text);

// The built-in table behind the conversions where the system has no Windows-1250 codec.
QChar builtinCodePageChar(uchar byte);

} // namespace platform
