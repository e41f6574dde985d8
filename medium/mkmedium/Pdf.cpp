/*
 * Builds a PDF byte by byte: a content stream with a bold title and body lines, six numbered
 * objects around it, then a table of byte offsets by which a reader finds them. Body text is
 * wrapped first, then folded and escaped line by line. An object's number is its position in the
 * list plus one, and references such as "6 0 R" are plain text, so reordering the list breaks
 * them.
 */
#include "medium/mkmedium/Pdf.h"

#include "platform/Codepage.h"

#include <QList>

namespace {

constexpr int pageWidth = 595; // A4 in points
constexpr int pageHeight = 842;
constexpr int margin = 56;
constexpr int bodySize = 11;
constexpr int leading = 15;
constexpr int columns = 88; // characters of body text per line, Helvetica 11 pt on A4

QByteArray literal(const QString &text) {
    QByteArray out = "(";
    for (const char c : platform::foldToAscii(text).toLatin1()) {
        // A bare parenthesis would upset the nesting that ends the string, and a bare backslash
        // would start an escape.
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ')';
}

QStringList wrapped(const QString &paragraph) {
    QStringList lines;
    QString line;
    for (const QString &word : paragraph.split(QLatin1Char(' '))) {
        // The 1 is the joining space: after 80 characters a word of 7 still fits (88), one of 8
        // does not. A word longer than a line stays whole.
        if (!line.isEmpty() && line.size() + 1 + word.size() > columns) {
            lines.append(line);
            line.clear();
        }
        line += line.isEmpty() ? word : QLatin1Char(' ') + word;
    }
    // Also runs for an empty paragraph, giving the one empty line that moves the text down.
    lines.append(line);
    return lines;
}

} // namespace

namespace mkmedium {

QByteArray textPdf(const QString &title, const QStringList &paragraphs) {
    QByteArray content = "BT /F1 16 Tf " + QByteArray::number(margin) + ' ' +
                         QByteArray::number(pageHeight - margin - 16) + " Td " + literal(title) +
                         " Tj ET\n";
    content += "BT /F2 " + QByteArray::number(bodySize) + " Tf " + QByteArray::number(leading) +
               " TL " + QByteArray::number(margin) + ' ' +
               QByteArray::number(pageHeight - margin - 16 - 2 * leading) + " Td\n";
    for (const QString &paragraph : paragraphs)
        for (const QString &line : wrapped(paragraph))
            content += literal(line) + " Tj T*\n";
    content += "ET\n";

    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(pageWidth) + ' ' +
            QByteArray::number(pageHeight) +
            "] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
    };

    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // The format wants entries of exactly 20 bytes: ten digits plus these ten characters,
    // including the space before the newline.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace mkmedium
