#include "platform/ShellLink.h"

#include "platform/Codepage.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The header's fixed size and the class identifier that marks a file as a shell link, in the
// byte order it has on disk.
constexpr quint32 headerSize = 0x4C;
constexpr std::array<uchar, 16> linkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                             0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// The link flags we write or have to step over when reading.
enum LinkFlag : quint32 {
    HasLinkTargetIdList = 0x01,
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
};

constexpr quint32 fileAttributeDirectory = 0x10;
constexpr quint32 fileAttributeArchive = 0x20;
constexpr quint32 showNormal = 1; // SW_SHOWNORMAL
constexpr quint32 driveFixed = 3; // DRIVE_FIXED

// LinkInfo: the flag saying it holds a volume and a local path, and the sizes of its header
// without and with the offsets of the UTF-16 path.
constexpr quint32 volumeIdAndLocalBasePath = 0x01;
constexpr quint32 linkInfoHeaderAnsi = 0x1C;
constexpr quint32 linkInfoHeaderUnicode = 0x24;

// Offsets inside the header.
constexpr qsizetype linkFlagsAt = 0x14;
constexpr qsizetype fileAttributesAt = 0x18;
constexpr qsizetype iconIndexAt = 0x38;
constexpr qsizetype showCommandAt = 0x3C;

void putU16(QByteArray &out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void putU32(QByteArray &out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void setU32(QByteArray &out, qsizetype at, quint32 value) {
    qToLittleEndian(value, out.data() + at);
}

QByteArray utf16le(const QString &text) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const QChar c : text)
        putU16(out, c.unicode());
    return out;
}

bool isAscii(const QString &text) {
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

bool isDrivePath(const QString &path) {
    if (path.size() < 3 || path.at(1) != QLatin1Char(':') || path.at(2) != QLatin1Char('\\'))
        return false;
    const char16_t drive = path.at(0).toUpper().unicode();
    // A NUL would end the path early where the shell reads it.
    return drive >= u'A' && drive <= u'Z' && !path.contains(QChar(0));
}

// The volume the target is on: a fixed drive without a label or serial number, which is all
// the shell needs to take the local path as it stands.
QByteArray volumeId() {
    QByteArray out;
    putU32(out, 0x11);       // its size: the four fields and the label's NUL
    putU32(out, driveFixed); // drive type
    putU32(out, 0);          // serial number
    putU32(out, 0x10);       // label offset: right after the fields
    out.append('\0');        // an empty label
    return out;
}

QByteArray linkInfo(const QString &localPath) {
    // The ANSI path is read in the reader's code page; one that is not ASCII carries its
    // UTF-16 form as well, which the shell prefers.
    const bool withUnicode = !isAscii(localPath);
    const quint32 header = withUnicode ? linkInfoHeaderUnicode : linkInfoHeaderAnsi;
    QByteArray out(header, '\0');
    const auto mark = [&out](qsizetype field) { setU32(out, field, quint32(out.size())); };

    setU32(out, 8, volumeIdAndLocalBasePath);
    mark(12); // VolumeID
    out.append(volumeId());
    mark(16); // LocalBasePath
    out.append(toCodePage(localPath));
    out.append('\0');
    // No network share: offset 20 stays 0. The common path suffix is empty.
    mark(24);
    out.append('\0');
    if (withUnicode) {
        mark(28);
        out.append(utf16le(localPath));
        putU16(out, 0);
        mark(32);
        putU16(out, 0);
    }
    setU32(out, 0, quint32(out.size()));
    setU32(out, 4, header);
    return out;
}

void putCountedString(QByteArray &out, const QString &text) {
    putU16(out, quint16(text.size()));
    out.append(utf16le(text));
}

// Bounds-checked reads of little-endian fields; every read fails softly on cut bytes.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool has(qsizetype at, qsizetype count) const {
        return at >= 0 && count >= 0 && at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    std::optional<quint16> u16(qsizetype at) const {
        if (!has(at, 2)) return std::nullopt;
        return qFromLittleEndian<quint16>(m_bytes.constData() + at);
    }
    std::optional<quint32> u32(qsizetype at) const {
        if (!has(at, 4)) return std::nullopt;
        return qFromLittleEndian<quint32>(m_bytes.constData() + at);
    }
    // A NUL-terminated 8-bit string starting at `at` that ends before `end`.
    std::optional<QString> ansiZ(qsizetype at, qsizetype end) const {
        for (qsizetype i = at; i >= 0 && i < end && i < m_bytes.size(); ++i)
            if (m_bytes.at(i) == '\0') return fromCodePage(m_bytes.mid(at, i - at));
        return std::nullopt;
    }
    // A NUL-terminated UTF-16LE string starting at `at` that ends before `end`.
    std::optional<QString> utf16Z(qsizetype at, qsizetype end) const {
        QString text;
        for (qsizetype i = at; i + 2 <= end && has(i, 2); i += 2) {
            const quint16 unit = *u16(i);
            if (unit == 0) return text;
            text.append(QChar(unit));
        }
        return std::nullopt;
    }
    // `count` characters of UTF-16LE or 8-bit text at `at`.
    std::optional<QString> counted(qsizetype at, qsizetype count, bool unicode) const {
        const qsizetype size = unicode ? count * 2 : count;
        if (!has(at, size)) return std::nullopt;
        if (!unicode) return fromCodePage(m_bytes.mid(at, size));
        QString text;
        text.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            text.append(QChar(*u16(at + 2 * i)));
        return text;
    }

private:
    const QByteArray &m_bytes;
};

// The local path a LinkInfo at `at` of `size` bytes names; nothing when it names none.
std::optional<QString> localPathOf(const Reader &in, qsizetype at, qsizetype size) {
    const qsizetype end = at + size;
    const auto header = in.u32(at + 4);
    const auto flags = in.u32(at + 8);
    if (!header || !flags || *header < linkInfoHeaderAnsi || *header > size) return std::nullopt;
    if (!(*flags & volumeIdAndLocalBasePath)) return std::nullopt;
    std::optional<QString> base;
    std::optional<QString> suffix;
    if (*header >= linkInfoHeaderUnicode) {
        const quint32 baseAt = *in.u32(at + 28);
        const quint32 suffixAt = *in.u32(at + 32);
        if (baseAt != 0) base = in.utf16Z(at + baseAt, end);
        if (suffixAt != 0) suffix = in.utf16Z(at + suffixAt, end);
    }
    if (!base) base = in.ansiZ(at + *in.u32(at + 16), end);
    if (!suffix) suffix = in.ansiZ(at + *in.u32(at + 24), end);
    if (!base || !suffix || base->isEmpty()) return std::nullopt;
    return *base + *suffix;
}

} // namespace

QByteArray shellLinkBytes(const ShellLinkTarget &target) {
    if (!isDrivePath(target.path)) return {};
    constexpr qsizetype longest = std::numeric_limits<quint16>::max();
    for (const QString *text :
         {&target.description, &target.workingDirectory, &target.arguments, &target.iconLocation})
        if (text->size() > longest) return {};

    const bool folder = target.path.endsWith(QLatin1Char('\\'));
    const QString localPath =
        folder && target.path.size() > 3 ? target.path.chopped(1) : target.path;

    quint32 flags = HasLinkInfo | IsUnicode;
    if (!target.description.isEmpty()) flags |= HasName;
    if (!target.workingDirectory.isEmpty()) flags |= HasWorkingDir;
    if (!target.arguments.isEmpty()) flags |= HasArguments;
    if (!target.iconLocation.isEmpty()) flags |= HasIconLocation;

    // Times and file size stay zero: the link is written before the target exists, and the
    // shell only uses them to find a moved target.
    QByteArray out(headerSize, '\0');
    setU32(out, 0, headerSize);
    std::copy(linkClsid.begin(), linkClsid.end(), out.begin() + 4);
    setU32(out, linkFlagsAt, flags);
    setU32(out, fileAttributesAt, folder ? fileAttributeDirectory : fileAttributeArchive);
    setU32(out, iconIndexAt, quint32(target.iconIndex));
    setU32(out, showCommandAt, showNormal);

    out.append(linkInfo(localPath));
    if (flags & HasName) putCountedString(out, target.description);
    if (flags & HasWorkingDir) putCountedString(out, target.workingDirectory);
    if (flags & HasArguments) putCountedString(out, target.arguments);
    if (flags & HasIconLocation) putCountedString(out, target.iconLocation);
    putU32(out, 0); // the end of the (empty) extra data
    return out;
}

std::optional<ShellLinkTarget> parseShellLink(const QByteArray &bytes) {
    const Reader in(bytes);
    if (in.u32(0) != headerSize || !in.has(0, headerSize)) return std::nullopt;
    if (std::memcmp(bytes.constData() + 4, linkClsid.data(), linkClsid.size()) != 0)
        return std::nullopt;
    const quint32 flags = *in.u32(linkFlagsAt);
    const quint32 attributes = *in.u32(fileAttributesAt);

    qsizetype at = headerSize;
    if (flags & HasLinkTargetIdList) {
        const auto size = in.u16(at);
        if (!size) return std::nullopt;
        at += 2 + *size;
    }
    if (!(flags & HasLinkInfo)) return std::nullopt;
    const auto infoSize = in.u32(at);
    if (!infoSize || !in.has(at, *infoSize)) return std::nullopt;
    const auto path = localPathOf(in, at, *infoSize);
    if (!path) return std::nullopt;
    at += *infoSize;

    ShellLinkTarget target;
    target.path = *path;
    if ((attributes & fileAttributeDirectory) && !target.path.endsWith(QLatin1Char('\\')))
        target.path.append(QLatin1Char('\\'));
    target.iconIndex = qint32(*in.u32(iconIndexAt));

    const bool unicode = flags & IsUnicode;
    QString relativePath;
    const std::array<std::pair<LinkFlag, QString *>, 5> strings = {{
        {HasName, &target.description},
        {HasRelativePath, &relativePath},
        {HasWorkingDir, &target.workingDirectory},
        {HasArguments, &target.arguments},
        {HasIconLocation, &target.iconLocation},
    }};
    for (const auto &[flag, text] : strings) {
        if (!(flags & flag)) continue;
        const auto count = in.u16(at);
        if (!count) return std::nullopt;
        const auto value = in.counted(at + 2, *count, unicode);
        if (!value) return std::nullopt;
        *text = *value;
        at += 2 + (unicode ? 2 : 1) * qsizetype(*count);
    }
    return target;
}

} // namespace platform
