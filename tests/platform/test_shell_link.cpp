// Windows shell links (.lnk): the header's fields at their offsets, the local path's block in
// ASCII and non-ASCII form, the counted strings, reading a link back, and refusing bytes that
// are no link of ours.
#include "platform/ShellLink.h"

#include <QTest>

namespace {

using platform::ShellLinkTarget;

// Little-endian fields read by hand, so no expectation goes through the code under test.
quint32 u32At(const QByteArray &bytes, qsizetype at) {
    // An offset outside the array gives a value that none of the expected fields holds, so a short
    // result fails its comparison instead of reading past the end.
    if (at < 0 || at + 4 > bytes.size()) return 0xDEADBEEF;
    // The cast to uchar comes first because char may be signed: a byte 0x9B would otherwise widen
    // to 0xFFFFFF9B and overwrite the three bytes above it.
    const auto b = [&](int i) { return quint32(uchar(bytes.at(at + i))); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Overwrites four bytes in place, lowest byte first, and never grows the array on purpose: the
// caller passes an offset with four bytes already there.
void setU32At(QByteArray &bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// Blanks only group the digits for the reader. QByteArray::fromHex skips characters that are not
// hex digits, so a mistyped digit shows up as a shorter array and not as an error.
QByteArray hex(const char *text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Only the path is required. The order is not that of the stored strings: the icon's location and
// index come before the description and the arguments, so a row that sets a later one passes {}
// and 0 for those before it.
ShellLinkTarget target(const QString &path, const QString &workingDirectory = {},
                       const QString &iconLocation = {}, int iconIndex = 0,
                       const QString &description = {}, const QString &arguments = {}) {
    ShellLinkTarget t;
    t.path = path;
    t.workingDirectory = workingDirectory;
    t.iconLocation = iconLocation;
    t.iconIndex = iconIndex;
    t.description = description;
    t.arguments = arguments;
    return t;
}

const QString program = QStringLiteral("C:\\WinZRT\\KXT GENER.exe");
// The header is 0x4C bytes long, so the link info starts here only while no ID list stands between
// the two; readsPastAnIdList() is the case where it moves.
constexpr qsizetype linkInfoAt = 0x4C;

} // namespace

// Makes the struct usable as a test data column, for addColumn and QFETCH. It has to stand outside
// the unnamed namespace and ahead of the first such use.
Q_DECLARE_METATYPE(platform::ShellLinkTarget)

class ShellLinkTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests and calls the slot with the same name plus _data
    // first to fill its rows, so the two names of a pair must change together.
    void header_data();
    void header();
    void linkInfo_data();
    void linkInfo();
    void wholeLinkOfAPath();
    void stringData();
    void roundTrip_data();
    void roundTrip();
    void readsPastAnIdList();
    void readsAnAnsiOnlyPath();
    void refusesToWrite_data();
    void refusesToWrite();
    void refusesToRead_data();
    void refusesToRead();
};

// Each optional field adds its own bit to the constant 0x82. The row with everything adds up as
// 0x82 + 0x04 + 0x10 + 0x20 + 0x40 = 0xF6.
void ShellLinkTest::header_data() {
    QTest::addColumn<ShellLinkTarget>("target");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<quint32>("attributes");
    QTest::addColumn<QByteArray>("iconIndex");
    const QByteArray zero = hex("00000000");
    // Link info 0x02 and Unicode 0x80 always; name 0x04, working dir 0x10, arguments 0x20,
    // icon 0x40 when given. Archive 0x20 for a file, directory 0x10 for a folder.
    QTest::newRow("path alone") << target(program) << 0x82u << 0x20u << zero;
    QTest::newRow("description") << target(program, {}, {}, 0, "KXT Generator") << 0x86u << 0x20u
                                 << zero;
    QTest::newRow("working directory") << target(program, "C:\\WinZRT") << 0x92u << 0x20u << zero;
    QTest::newRow("arguments") << target(program, {}, {}, 0, {}, "/demo") << 0xA2u << 0x20u << zero;
    QTest::newRow("icon with an index")
        << target(program, {}, program, 2) << 0xC2u << 0x20u << hex("02000000");
    // The index has its own place in the header and is written even without an icon location; only
    // the flag 0x40 depends on the location.
    QTest::newRow("icon index without a location")
        << target(program, {}, {}, 3) << 0x82u << 0x20u << hex("03000000");
    // The index is signed and stored in two's complement: -101 is 0xFFFFFF9B, lowest byte first 9B
    // FF FF FF.
    QTest::newRow("negative icon index (a resource id)")
        << target(program, {}, program, -101) << 0xC2u << 0x20u << hex("9BFFFFFF");
    QTest::newRow("everything") << target(program, "C:\\WinZRT", program, 1, "KXT Generator",
                                          "/demo")
                                << 0xF6u << 0x20u << hex("01000000");
    // The expected attribute follows the path's last character: with a closing backslash it is a
    // folder, without one, as in the document below, a file.
    QTest::newRow("folder") << target("C:\\DI_Zuru Data\\") << 0x82u << 0x10u << zero;
    QTest::newRow("drive root") << target("C:\\") << 0x82u << 0x10u << zero;
    QTest::newRow("document") << target("C:\\DI_Zuru Data\\Návod.pdf") << 0x82u << 0x20u << zero;
}

void ShellLinkTest::header() {
    QFETCH(ShellLinkTarget, target);
    QFETCH(quint32, flags);
    QFETCH(quint32, attributes);
    QFETCH(QByteArray, iconIndex);
    const QByteArray bytes = platform::shellLinkBytes(target);
    // A refused target gives an empty array, so this stops the test at the real cause before the
    // field comparisons.
    QVERIFY(bytes.size() > 0x4C);
    QCOMPARE(bytes.left(4), hex("4C000000"));
    // The shell link class id, 00021401-0000-0000-C000-000000000046. Its first three parts are
    // stored little-endian and the last eight bytes in written order, hence 01 14 02 00 at the
    // front.
    QCOMPARE(bytes.mid(4, 16), hex("01140200 00000000 C0000000 00000046"));
    QCOMPARE(u32At(bytes, 0x14), flags);
    QCOMPARE(u32At(bytes, 0x18), attributes);
    // Creation, access and write times and the file size are zero.
    QCOMPARE(bytes.mid(0x1C, 0x1C), QByteArray(0x1C, '\0'));
    QCOMPARE(bytes.mid(0x38, 4), iconIndex);
    QCOMPARE(u32At(bytes, 0x3C), 1u); // shown in a normal window
    // No hot key, reserved fields zero.
    QCOMPARE(bytes.mid(0x40, 12), QByteArray(12, '\0'));
}

void ShellLinkTest::linkInfo_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<quint32>("size");
    QTest::addColumn<quint32>("headerSize");
    QTest::addColumn<quint32>("localBasePathAt");
    QTest::addColumn<quint32>("suffixAt");
    QTest::addColumn<QByteArray>("ansiPath");
    // A path that is not plain ASCII adds two more offsets to the header, which grows from 0x1C to
    // 0x24 and moves the 8-bit path from 0x2D to 0x35.
    QTest::addColumn<quint32>("unicodePathAt"); // 0: not present
    QTest::addColumn<quint32>("unicodeSuffixAt");
    QTest::addColumn<QByteArray>("unicodePath");
    // The volume block always follows the header and has 0x11 bytes.
    QTest::newRow("ASCII file") << "C:\\test\\a.txt" << 0x3Cu << 0x1Cu << 0x2Du << 0x3Bu
                                << QByteArray("C:\\test\\a.txt") << 0u << 0u << QByteArray();
    QTest::newRow("ASCII program with a blank")
        << program << 0x46u << 0x1Cu << 0x2Du << 0x45u << QByteArray("C:\\WinZRT\\KXT GENER.exe")
        << 0u << 0u << QByteArray();
    QTest::newRow("folder: stored without its backslash")
        << "C:\\WinZRT\\" << 0x38u << 0x1Cu << 0x2Du << 0x37u << QByteArray("C:\\WinZRT") << 0u
        << 0u << QByteArray();
    // The root is the exception to the rule for folders, since C: without its backslash names the
    // current directory of that drive and not its root.
    QTest::newRow("drive root keeps its backslash")
        << "C:\\" << 0x32u << 0x1Cu << 0x2Du << 0x31u << QByteArray("C:\\") << 0u << 0u
        << QByteArray();
    // 25 characters: 26 bytes of Windows-1250, 52 of UTF-16 with their NULs.
    QTest::newRow("Czech document")
        << "C:\\DI_Zuru Data\\Návod.pdf" << 0x86u << 0x24u << 0x35u << 0x4Fu
        << QByteArray("C:\\DI_Zuru Data\\N\xE1vod.pdf") << 0x50u << 0x84u
        << hex("43003A005C00440049005F005A00750072007500200044006100740061005C00"
               "4E00E10076006F0064002E007000640066000000");
    // The 8-bit copy gets a question mark for each letter Windows-1250 lacks, so only the UTF-16
    // copy holds the real path. That copy starts at the odd offset 0x3D: nothing is padded for
    // alignment.
    QTest::newRow("letters outside the code page")
        << "C:\\Жук" << 0x4Du << 0x24u << 0x35u << 0x3Cu << QByteArray("C:\\???") << 0x3Du << 0x4Bu
        << hex("43003A005C00160443043A040000");
}

void ShellLinkTest::linkInfo() {
    QFETCH(QString, path);
    QFETCH(quint32, size);
    QFETCH(quint32, headerSize);
    QFETCH(quint32, localBasePathAt);
    QFETCH(quint32, suffixAt);
    QFETCH(QByteArray, ansiPath);
    QFETCH(quint32, unicodePathAt);
    QFETCH(quint32, unicodeSuffixAt);
    QFETCH(QByteArray, unicodePath);
    // With a path alone no strings follow the link info, which lets the size check at the end
    // count just the four closing bytes after it.
    const QByteArray bytes = platform::shellLinkBytes(target(path));
    const QByteArray info = bytes.mid(linkInfoAt);
    QCOMPARE(u32At(info, 0), size);
    QCOMPARE(u32At(info, 4), headerSize);
    QCOMPARE(u32At(info, 8), 1u);          // volume and local path
    QCOMPARE(u32At(info, 12), headerSize); // the volume follows the header
    QCOMPARE(u32At(info, 16), localBasePathAt);
    QCOMPARE(u32At(info, 20), 0u); // no network share
    QCOMPARE(u32At(info, 24), suffixAt);
    // Volume: 0x11 bytes, a fixed drive, no serial number, an empty label right after.
    QCOMPARE(info.mid(headerSize, 0x11), hex("11000000 03000000 00000000 10000000 00"));
    // Comparing one byte more than the path takes in its NUL, so a path that runs on into the next
    // field fails.
    QCOMPARE(info.mid(localBasePathAt, ansiPath.size() + 1), ansiPath + '\0');
    QCOMPARE(info.mid(suffixAt, 1), QByteArray(1, '\0'));
    // The short header ends at 0x1C, where the volume begins. Reading offset 28 there would give
    // the volume's size, not a Unicode offset.
    if (headerSize >= 0x24) {
        QCOMPARE(u32At(info, 28), unicodePathAt);
        QCOMPARE(u32At(info, 32), unicodeSuffixAt);
        QCOMPARE(info.mid(unicodePathAt, unicodePath.size()), unicodePath);
        QCOMPARE(info.mid(unicodeSuffixAt, 2), QByteArray(2, '\0'));
    }
    // The link info ends where the bytes after it, the end of the extra data, begin.
    QCOMPARE(bytes.size(), qsizetype(linkInfoAt + size + 4));
    QCOMPARE(bytes.right(4), QByteArray(4, '\0'));
}

// Compares all 140 bytes of the smallest link with a literal: 76 of header, 60 of link info and 4
// at the end. A stray or missing byte between the fields that the other tests pick out shows here.
void ShellLinkTest::wholeLinkOfAPath() {
    const QByteArray expected = hex("4C000000 01140200 00000000 C0000000 00000046 82000000 20000000"
                                    "00000000 00000000 00000000 00000000 00000000 00000000 00000000"
                                    "00000000 01000000 00000000 00000000 00000000"
                                    // link info
                                    "3C000000 1C000000 01000000 1C000000 2D000000 00000000 3B000000"
                                    "11000000 03000000 00000000 10000000 00"
                                    "433A5C746573745C612E74787400 00"
                                    // the end of the extra data
                                    "00000000");
    QCOMPARE(platform::shellLinkBytes(target("C:\\test\\a.txt")), expected);
}

void ShellLinkTest::stringData() {
    // In their fixed order, whatever order they were given in: description, working directory,
    // arguments, icon location; each a count of UTF-16 units and the units, no NUL.
    const QByteArray bytes = platform::shellLinkBytes(
        target("C:\\a", "C:\\", "C:\\i.ico", 0, QStringLiteral("Kůň"), "-x"));
    // The first field of the link info is its size, so adding it to the start gives the first
    // string. For C:\a the size is 0x33 and the strings begin at 0x7F.
    const qsizetype stringsAt = linkInfoAt + u32At(bytes, linkInfoAt);
    // The comparison runs to the end of the data, so it also proves that only the four closing
    // zero bytes follow the last string. The counts are in characters here, 3 for Kůň, though it
    // takes six bytes.
    QCOMPARE(bytes.mid(stringsAt), hex("0300 4B006F014801"
                                       "0300 43003A005C00"
                                       "0200 2D007800"
                                       "0800 43003A005C0069002E00690063006F00"
                                       "00000000"));
}

void ShellLinkTest::roundTrip_data() {
    QTest::addColumn<ShellLinkTarget>("target");
    QTest::newRow("path alone") << target(program);
    QTest::newRow("program with everything")
        << target(program, "C:\\WinZRT", "C:\\WinZRT\\KXT GENER.exe", 0, "KXT Generator",
                  "/demo \"C:\\DI_Zuru Data\"");
    // The link info stores this path without its last backslash, so the reader has to put it back
    // for the comparison to hold.
    QTest::newRow("folder") << target("C:\\DI_Zuru Data\\", {}, "C:\\Windows\\explorer.exe", 3);
    QTest::newRow("drive root") << target("C:\\");
    QTest::newRow("Czech document") << target("C:\\DI_Zuru Data\\Návod.pdf", "C:\\DI_Zuru Data", {},
                                              0, QStringLiteral("Návod k obsluze"));
    // Mixes letters from several scripts in every string and adds a negative index, so a string
    // passed through the 8-bit code page or an index read as unsigned would not come back the
    // same.
    QTest::newRow("letters outside the code page")
        << target("D:\\Жук\\é€.txt", "D:\\Жук", "D:\\Жук\\ikona.ico", -7, "日本", "ü ß");
    QTest::newRow("lower-case drive") << target("e:\\x.bat");
}

// Writes and reads back with the code under test on both sides. A mistake mirrored in writer and
// reader would pass here, which is why the tests above compare bytes.
void ShellLinkTest::roundTrip() {
    QFETCH(ShellLinkTarget, target);
    const auto read = platform::parseShellLink(platform::shellLinkBytes(target));
    // Ends the test on a refused link, before the empty optional is dereferenced below.
    QVERIFY(read.has_value());
    QCOMPARE(read->path, target.path);
    QCOMPARE(read->workingDirectory, target.workingDirectory);
    QCOMPARE(read->iconLocation, target.iconLocation);
    QCOMPARE(read->iconIndex, target.iconIndex);
    QCOMPARE(read->description, target.description);
    QCOMPARE(read->arguments, target.arguments);
}

void ShellLinkTest::readsPastAnIdList() {
    // A link the shell itself saved starts with an ID list; the reader steps over it.
    QByteArray bytes = platform::shellLinkBytes(target(program, "C:\\WinZRT"));
    // Bit 0x01 announces the ID list. Without it the reader would take the inserted bytes for the
    // link info.
    setU32At(bytes, 0x14, u32At(bytes, 0x14) | 0x01);
    // The list's leading count 6 covers what follows it: one item of 4 bytes, its own count
    // included, and the closing 0000. The link info moves by 8 bytes to 0x54, and its inner
    // offsets stay right because they count from its own start.
    bytes.insert(linkInfoAt, hex("0600 0400 AABB 0000"));
    const auto read = platform::parseShellLink(bytes);
    QVERIFY(read.has_value());
    QCOMPARE(read->path, program);
    QCOMPARE(read->workingDirectory, QStringLiteral("C:\\WinZRT"));
}

// The flags 0x06 announce link info and a description but not Unicode, so the description's count
// 3 means bytes. The base path of 7 bytes and its NUL fill 0x2D to 0x34, the suffix a.txt starts
// at 0x35, and the size is 0x3B. The path literal is given its length, 14, because a NUL inside it
// would end it early.
void ShellLinkTest::readsAnAnsiOnlyPath() {
    // Written by hand: the short link info header, the path in Windows-1250 split into a base
    // and a suffix, and an 8-bit description (no Unicode flag).
    const QByteArray bytes = hex("4C000000 01140200 00000000 C0000000 00000046 06000000 20000000") +
                             QByteArray(0x4C - 0x1C, '\0') +
                             hex("3B000000 1C000000 01000000 1C000000 2D000000 00000000 35000000"
                                 "11000000 03000000 00000000 10000000 00") +
                             QByteArray("C:\\K\xF9\xF2\\\0a.txt\0", 14) + hex("0300") +
                             QByteArray("\x8Elu") + hex("00000000");
    const auto read = platform::parseShellLink(bytes);
    QVERIFY(read.has_value());
    // Base and suffix are joined as they stand, since the base already ends in a backslash. In
    // Windows-1250 the bytes F9 and F2 are ů and ň, and 8E in the description is Ž.
    QCOMPARE(read->path, QStringLiteral("C:\\Kůň\\a.txt"));
    QCOMPARE(read->description, QStringLiteral("Žlu"));
}

void ShellLinkTest::refusesToWrite_data() {
    QTest::addColumn<ShellLinkTarget>("target");
    QTest::newRow("empty") << target({});
    QTest::newRow("relative") << target("WinZRT\\KXT GENER.exe");
    QTest::newRow("drive-relative") << target("C:WinZRT\\x.exe");
    QTest::newRow("drive alone") << target("C:");
    QTest::newRow("network share") << target("\\\\server\\share\\x.exe");
    QTest::newRow("Unix path") << target("/home/x");
    QTest::newRow("no drive letter") << target("1:\\x.exe");
    // The path is stored up to a NUL, so one inside it would cut it to C:\a. It is joined from a
    // QChar because a plain string literal would end at the NUL.
    QTest::newRow("NUL inside") << target(QStringLiteral("C:\\a") + QChar(0) + "b");
    // The string's count has 16 bits and reaches 65535 at most; 65536 would wrap round to 0.
    QTest::newRow("description too long") << target(program, {}, {}, 0, QString(65536, 'x'));
}

// A refusal is an empty array, never a partly written link, so a caller can tell it by the size
// alone.
void ShellLinkTest::refusesToWrite() {
    QFETCH(ShellLinkTarget, target);
    QCOMPARE(platform::shellLinkBytes(target), QByteArray());
}

void ShellLinkTest::refusesToRead_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good =
        platform::shellLinkBytes(target(program, "C:\\WinZRT", program, 0, "KXT", "/x"));
    // The unchanged link must be readable, otherwise the rows built from it would be refused for
    // some other reason than the one they name.
    QVERIFY(platform::parseShellLink(good).has_value());
    // Works on a copy, so each row differs from the good link in a single field.
    const auto changed = [&good](qsizetype at, quint32 value) {
        QByteArray bytes = good;
        setU32At(bytes, at, value);
        return bytes;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("three bytes") << QByteArray("L\0\0", 3);
    QTest::newRow("header cut short") << good.left(0x40);
    // The flags still promise link info, but the data ends where it should begin.
    QTest::newRow("header alone") << good.left(0x4C);
    QTest::newRow("link info cut short") << good.left(0x60);
    // Seven bytes are the four closing ones and three of the icon location, the last string, whose
    // count then reaches past the end.
    QTest::newRow("strings cut short") << good.left(good.size() - 7);
    QTest::newRow("garbage") << QByteArray(300, '\x5A');
    QTest::newRow("zeros") << QByteArray(300, '\0');
    QTest::newRow("our text stand-in")
        << QByteArray("[Shortcut]\r\nTarget=C:\\WinZRT\\KXT GENER.exe\r\n");
    QTest::newRow("a PNG") << hex("89504E470D0A1A0A0000000D49484452") + QByteArray(200, '\0');
    QTest::newRow("wrong header size") << changed(0, 0x4D);
    // Offset 16 holds the last four bytes of the class id, so only its final byte changes, from 46
    // to 47.
    QTest::newRow("another class id") << changed(16, 0x47000000);
    // Only the flag is cleared and the block stays in place: the reader has to go by the flags,
    // and without link info there is no path to return.
    QTest::newRow("no link info") << changed(0x14, u32At(good, 0x14) & ~0x02u);
    QTest::newRow("ID list running past the end") << [&good] {
        QByteArray bytes = good;
        setU32At(bytes, 0x14, u32At(good, 0x14) | 0x01u);
        // The inserted count asks for 65535 bytes of ID list, far more than the link has.
        return bytes.insert(linkInfoAt, hex("FFFF"));
    }();
    QTest::newRow("link info larger than the file") << changed(linkInfoAt, 0x10000);
    QTest::newRow("link info header larger than the link info") << changed(linkInfoAt + 4, 0x100);
    // Even the short header takes 0x1C bytes, so 0x10 would leave out offsets the reader needs.
    QTest::newRow("link info header too small") << changed(linkInfoAt + 4, 0x10);
    QTest::newRow("network link, no local path") << changed(linkInfoAt + 8, 0x02);
    QTest::newRow("local path past the link info") << changed(linkInfoAt + 16, 0x3000);
    QTest::newRow("local path without its NUL")
        << changed(linkInfoAt + 16, u32At(good, linkInfoAt) - 1);
    QTest::newRow("string count past the end") << [&good] {
        QByteArray bytes = good;
        const qsizetype stringsAt = linkInfoAt + u32At(good, linkInfoAt);
        // The description comes first among the strings, so these two bytes are its count: 0x7FFF
        // units, or 65534 bytes, in a link of 232.
        bytes[stringsAt] = char(0xFF);
        bytes[stringsAt + 1] = char(0x7F);
        return bytes;
    }();
}

// Bad input has to come back as an empty optional, and the reader must check each size and offset
// before it follows it.
void ShellLinkTest::refusesToRead() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!platform::parseShellLink(bytes).has_value());
}

QTEST_GUILESS_MAIN(ShellLinkTest)
#include "test_shell_link.moc"
