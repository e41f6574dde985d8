#include "platform/Codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

const char codePageName[] = "windows-1250";

// Bytes 0x80..0xFF of Windows-1250. The five bytes the code page leaves unassigned (81, 83,
// 88, 90, 98) stand for the C1 control of the same number, as the ICU codec has them, so
// both paths round-trip every byte.
constexpr char16_t upperHalf[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // bytes 0x80 to 0x87
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // bytes 0x88 to 0x8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // bytes 0x90 to 0x97
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // bytes 0x98 to 0x9F
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// The characters of the code page, and for each its byte. Taken from the system codec
// when there is one, else from the table above.
struct CodePage {
    bool codecAvailable = false;
    QString chars; // 256 entries, indexed by byte
    QHash<char16_t, uchar> bytes;
};

const CodePage &codePage() {
    static const CodePage page = [] {
        CodePage p;
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder(codePageName, QStringDecoder::Flag::Stateless);
        if (decoder.isValid() && QStringEncoder(codePageName).isValid()) {
            p.chars = decoder(all);
            p.codecAvailable = p.chars.size() == 256 && !decoder.hasError();
        }
        if (!p.codecAvailable) {
            p.chars.resize(256);
            for (int i = 0; i < 256; ++i)
                p.chars[i] = i < 0x80 ? QChar(i) : QChar(upperHalf[i - 0x80]);
        }
        for (int i = 0; i < 256; ++i)
            p.bytes.insert(p.chars.at(i).unicode(), uchar(i));
        return p;
    }();
    return page;
}

bool inCodePage(char32_t c) {
    return c < 0x10000 && codePage().bytes.contains(char16_t(c));
}

bool inAscii(char32_t c) {
    return c < 0x80;
}

bool isMark(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Replaces every character that `holds` rejects by its letter without diacritics where
// `holds` accepts that, else by '?'. Composing first lets a decomposed accented letter
// that the target holds whole survive, and folds a decomposed one as a unit.
template <typename Holds> QString fold(const QString &text, Holds holds) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    for (const char32_t c : QStringView(composed).toUcs4()) {
        if (holds(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        if (isMark(c)) continue; // a mark left over that composed with nothing
        const QString decomposed =
            QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        QString base;
        bool usable = true;
        for (const char32_t part : QStringView(decomposed).toUcs4()) {
            if (isMark(part)) continue;
            if (!holds(part)) {
                usable = false;
                break;
            }
            base += QString::fromUcs4(&part, 1);
        }
        out += usable && !base.isEmpty() ? base : QStringLiteral("?");
    }
    return out;
}

} // namespace

QByteArray toCodePage(const QString &text) {
    const QString folded = fold(text, inCodePage);
    const CodePage &page = codePage();
    if (page.codecAvailable) {
        QStringEncoder encoder(codePageName, QStringEncoder::Flag::Stateless);
        return encoder(folded);
    }
    QByteArray out;
    out.reserve(folded.size());
    for (const QChar c : folded)
        out += char(page.bytes.value(c.unicode(), uchar('?')));
    return out;
}

QString fromCodePage(const QByteArray &bytes) {
    const CodePage &page = codePage();
    if (page.codecAvailable) {
        QStringDecoder decoder(codePageName, QStringDecoder::Flag::Stateless);
        return decoder(bytes);
    }
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out += page.chars.at(uchar(b));
    return out;
}

QString decodeText(const QByteArray &bytes) {
    // The mark is cut off here; the decoders must keep any further U+FEFF as text.
    const auto decode = [&bytes](QStringConverter::Encoding encoding, qsizetype markSize) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::ConvertInitialBom);
        return QString(decoder(QByteArrayView(bytes).sliced(markSize)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) return decode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE")) return decode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF")) return decode(QStringConverter::Utf16BE, 2);
    return fromCodePage(bytes);
}

QString foldToAscii(const QString &text) {
    return fold(text, inAscii);
}

QChar builtinCodePageChar(uchar byte) {
    return byte < 0x80 ? QChar(byte) : QChar(upperHalf[byte - 0x80]);
}

} // namespace platform
