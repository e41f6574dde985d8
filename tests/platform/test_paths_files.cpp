/*
 * Checks the translation between Windows paths and host paths, the text conversions (code page,
 * ASCII folding, marked encodings) and the file operations that sit on top of them. Tests put
 * files on a temporary drive C through TestDrive, call the platform functions with Windows paths,
 * then look at the result through Qt or the kernel. Qt Test pairs a slot with the table built by
 * the slot of the same name ending in _data. A new drive is made before each row and dropped after
 * it, so rows share no files. Expected failures are caught as IoError and compared as message
 * text.
 */
#include "platform/Codepage.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

// Qt Test keeps table cells as QVariant, which needs the type known to Qt's meta-type system. The
// action column of errorsNameTheWindowsPath_data holds such functions. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// The message of the IoError `action` raises; a null string when it raises none.
QString ioErrorOf(const std::function<void()> &action) {
    try {
        // Only IoError becomes a message. An exception of another type passes through to the
        // caller, so a wrong kind of error is not mistaken for the expected one.
        action();
    } catch (const platform::IoError &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// The encoder writes no byte order mark by default, so decodeText_data puts the mark in front
// itself. "ř" (U+0159) becomes the bytes 59 01 as UTF-16LE and 01 59 as UTF-16BE.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding);
    return encoder(text);
}

// Shared by toCodePage_data and foldToAscii_data: the code page holds all its letters, so it
// survives a round trip there, while folding strips it to plain letters without a single "?".
const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");

// Sets (or, for a null value, unsets) environment variables for its lifetime.
class EnvironmentOverride {
public:
    // The old state of a variable is saved before it is changed. Name each variable once: the
    // destructor restores in list order, so a repeated name would end with the first override
    // instead of its original value.
    EnvironmentOverride(std::initializer_list<std::pair<const char *, QString>> values) {
        for (const auto &[name, value] : values) {
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            // The test is for null, not for empty: an empty but non-null string still sets the
            // variable, to an empty value.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value.toLocal8Bit());
        }
    }
    ~EnvironmentOverride() {
        for (const Saved &saved : m_saved)
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
    }

private:
    // The name is kept as a pointer, not copied, so it must outlive the object, as a string
    // literal does. wasSet is needed because qgetenv returns an empty array both for an unset
    // variable and for an empty one.
    struct Saved {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

} // namespace

class PathsFilesTest : public QObject {
    Q_OBJECT

private:
    // Null outside the span from init() to cleanup(). Qt Test fills the tables before it calls
    // init(), so a _data function must not use it.
    std::unique_ptr<TestDrive> drive;

    // "<C>" stands for drive C's host folder, "<D>" for the dosdevices folder beside it.
    QString expand(QString text) const {
        // Since the tables are built before a drive exists, they carry placeholders that the test
        // body fills in here: "<D>/d:/x/y.txt" becomes the path of this row's dosdevices folder
        // followed by /d:/x/y.txt.
        text.replace(QLatin1String("<C>"), drive->driveC());
        text.replace(QLatin1String("<D>"), drive->dosdevices());
        return text;
    }

    // Reads through QFile, not through platform::readBytes, so a writer is not checked by its own
    // counterpart. The text "<missing>" keeps a file that cannot be opened apart from an empty
    // one, which matters where an empty file is the expected result.
    QByteArray contentOf(const QString &windowsPath) const {
        QFile file(drive->host(windowsPath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Runs before each row of a table, not just once for a test function. When the check here
    // fails, Qt Test skips the test body.
    void init() {
        drive = std::make_unique<TestDrive>();
        QVERIFY(drive->isValid());
    }
    void cleanup() { drive.reset(); }

    void deviceNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("windowsDevice"); // Windows takes it for a device
        QTest::newRow("a port, any ending") << "COM3.checkpoint" << true;
        QTest::newRow("letter case") << "com9" << true;
        QTest::newRow("the console") << "CON.txt" << true;
        QTest::newRow("a printer") << "LPT1" << true;
        QTest::newRow("two digits") << "COM10.checkpoint" << false;
        QTest::newRow("longer") << "CONSOLE.txt" << false;
        QTest::newRow("marked") << "COM3-port.checkpoint" << false;
    }
    // The column says what Windows does, and the && turns the expectation to false wherever
    // onWindows() is false. The split between com9 and COM10 is therefore put to the test on
    // Windows alone.
    void deviceNames() {
        QFETCH(QString, name);
        QFETCH(bool, windowsDevice);
        // Only Windows keeps such names; a Linux file may be called anything.
        QCOMPARE(platform::isDeviceName(name), windowsDevice && platform::onWindows());
    }

    // The root has to be worked out afresh at each call: the test changes the environment between
    // calls and expects a different answer each time, which a root remembered from the first call
    // would not give.
    void driveRootFromEnvironment() {
        QCOMPARE(platform::driveCRoot(), drive->driveC());
#ifdef Q_OS_WIN
        // Without a folder named, drive C is the machine's own and the paths are its own.
        qputenv("ZRT_DRIVE_C", "");
        const QString root = platform::driveCRoot();
        const QString path = platform::hostPath(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"));
        const QString back = platform::windowsPath(QStringLiteral("C:/WinZRT/x.txt"));
        // Put back before the comparisons, because a failing QCOMPARE returns from the function at
        // once, and because the checks further down need the moved drive C.
        qputenv("ZRT_DRIVE_C", drive->driveC().toLocal8Bit());
        QCOMPARE(root, QStringLiteral("C:"));
        QCOMPARE(path, QStringLiteral("C:/WinZRT/KXT GENER.exe"));
        QCOMPARE(back, QStringLiteral("C:\\WinZRT\\x.txt"));
        // A moved drive C holds the C: paths; other drives stay where they are.
        QCOMPARE(platform::hostPath(QStringLiteral("c:\\WinZRT")), drive->driveC() + "/WinZRT");
        QCOMPARE(platform::hostPath(QStringLiteral("C:\\")), drive->driveC());
        QCOMPARE(platform::hostPath(QStringLiteral("D:\\x")), QStringLiteral("D:/x"));
        // As on Windows, nothing climbs above the drive's root.
        QCOMPARE(platform::hostPath(QStringLiteral("C:\\..\\a\\.\\b\\..\\x")),
                 drive->driveC() + "/a/x");
        QCOMPARE(platform::windowsPath(drive->driveC() + "/WooKxDaz9/a.dat"),
                 QStringLiteral("C:\\WooKxDaz9\\a.dat"));
        // The root is spelled with its backslash, "C:\", although hostPath gives the folder
        // without a trailing slash.
        QCOMPARE(platform::windowsPath(drive->driveC()), QStringLiteral("C:\\"));
        return;
#endif
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        // An empty ZRT_DRIVE_C counts as not set, so the root falls back to XDG_DATA_HOME and,
        // without that, to .local/share in the home folder.
        qputenv("ZRT_DRIVE_C", "");
        qputenv("XDG_DATA_HOME", "/xdg/data");
        const QString fromXdg = platform::driveCRoot();
        qunsetenv("XDG_DATA_HOME");
        const QString fromHome = platform::driveCRoot();
        // Restored before comparing, as a failing QCOMPARE leaves the function. A variable that
        // was not set before stays unset instead of becoming empty.
        if (hadXdg) qputenv("XDG_DATA_HOME", xdg);
        QCOMPARE(fromXdg, QStringLiteral("/xdg/data/zrtherapy/drive_c"));
        QCOMPARE(fromHome, QDir::homePath() + QStringLiteral("/.local/share/zrtherapy/drive_c"));
    }

    // Drive C is a folder of the user's own only on Linux.
#ifndef Q_OS_WIN
    void driveAppearsAtTheFirstFileOperation_data() {
        QTest::addColumn<QString>("driveVariable"); // null: unset
        QTest::addColumn<QString>("dataHome");      // null: unset
        QTest::addColumn<QString>("driveC");        // below a fresh HOME
        QTest::newRow("ZRT_DRIVE_C names a missing folder")
            << "<home>/not yet/drive_c" << QString() << "not yet/drive_c";
        QTest::newRow("XDG default under a fresh HOME")
            << QString() << QString() << ".local/share/zrtherapy/drive_c";
        QTest::newRow("XDG_DATA_HOME names a missing folder") << QString() << "<home>/data"
                                                              << "data/zrtherapy/drive_c";
    }
    void driveAppearsAtTheFirstFileOperation() {
        QFETCH(QString, driveVariable);
        QFETCH(QString, dataHome);
        QFETCH(QString, driveC);
        const QTemporaryDir home;
        const auto inHome = [&](QString text) {
            // Null must come through as null, since EnvironmentOverride takes it as the order to
            // unset the variable. In the last row "<home>/data" becomes XDG_DATA_HOME, and the
            // drive is then expected in data/zrtherapy/drive_c below the fresh home.
            return text.isNull() ? text : text.replace(QLatin1String("<home>"), home.path());
        };
        // Declared after home, so the variables are restored before the temporary folder is
        // removed. While it lives, it takes the place of the environment that the other tests run
        // in.
        const EnvironmentOverride environment{{"HOME", home.path()},
                                              {"ZRT_DRIVE_C", inHome(driveVariable)},
                                              { "XDG_DATA_HOME",
                                                inHome(dataHome) }};
        const QString root = home.filePath(driveC);
        // Asking for the path must not have created anything: the folder has to be absent here, or
        // the checks below would not show that the first file operation made it.
        QVERIFY(!QFileInfo::exists(root));

        // The first operation creates the drive with its missing parent folders and the dosdevices
        // folder beside it, then the file itself. makeDir further down finds the drive already
        // there.
        platform::createFlag(QStringLiteral("C:\\First.dat"));
        QVERIFY(QFileInfo(root + QStringLiteral("/First.dat")).isFile());
        QVERIFY(QFileInfo(root + QStringLiteral("/../dosdevices")).isDir());
        QVERIFY(platform::makeDir(QStringLiteral("C:\\WooKxDaz9")));
        QVERIFY(QFileInfo(root + QStringLiteral("/WooKxDaz9")).isDir());
    }
#endif

    // How Linux maps the drives (Z:, dosdevices, links, relative paths); Windows' own paths
    // are the identity, checked in driveRootFromEnvironment.
#ifndef Q_OS_WIN
    void hostPath_data() {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("host");
        QTest::newRow("C: file") << "C:\\WooKxDaz9\\COM_Nr.dat"
                                 << "<C>/WooKxDaz9/COM_Nr.dat";
        QTest::newRow("mixed separators, trailing") << "c:/WooKxDaz9\\sub/"
                                                    << "<C>/WooKxDaz9/sub";
        QTest::newRow("doubled separators") << "C:\\\\a//b"
                                            << "<C>/a/b";
        QTest::newRow("C: root") << "C:\\"
                                 << "<C>";
        QTest::newRow("C: bare") << "C:"
                                 << "<C>";
        QTest::newRow("dot and dot-dot") << "C:\\a\\.\\b\\..\\c"
                                         << "<C>/a/c";
        QTest::newRow("dot-dot stops at the root") << "C:\\..\\..\\x"
                                                   << "<C>/x";
        // Z: stands for the host's root. With no such folder on the host, the case lookup finds
        // nothing and the spelling stays as given.
        QTest::newRow("Z: file") << "Z:\\nonexistent-kxt\\a\\x.txt"
                                 << "/nonexistent-kxt/a/x.txt";
        QTest::newRow("Z: root") << "z:\\"
                                 << "/";
        // A drive other than C: and Z: lies in the dosdevices folder under its letter in lower
        // case with the colon, so "D:" becomes "d:". The "dosdevices drive" row of
        // windowsPath_data checks the way back.
        QTest::newRow("other drive") << "D:\\x\\y.txt"
                                     << "<D>/d:/x/y.txt";
    }
    void hostPath() {
        QFETCH(QString, windows);
        QFETCH(QString, host);
        QCOMPARE(platform::hostPath(windows), expand(host));
    }

    void windowsPath_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("windows");
        QTest::newRow("below C") << "<C>/WooKxDaz9/x.dat"
                                 << "C:\\WooKxDaz9\\x.dat";
        QTest::newRow("C itself") << "<C>"
                                  << "C:\\";
        QTest::newRow("C with trailing slash") << "<C>/"
                                               << "C:\\";
        // The path is cleaned before it is matched against drive C: "a/.." cancels out and the
        // doubled slash counts as one, which leaves b/c.
        QTest::newRow("unclean") << "<C>/a/../b//c"
                                 << "C:\\b\\c";
        QTest::newRow("elsewhere") << "/home/a/x.txt"
                                   << "Z:\\home\\a\\x.txt";
        QTest::newRow("host root") << "/"
                                   << "Z:\\";
        QTest::newRow("dosdevices drive") << "<D>/d:/x"
                                          << "D:\\x";
        // "alias" is a link to drive C made in the test body. Neither "a" nor "b.txt" is created
        // there, so the link has to be resolved from the part of the path that exists and the rest
        // appended.
        QTest::newRow("through a link") << "<C>/../alias/a/b.txt"
                                        << "C:\\a\\b.txt";
    }
    void windowsPath() {
        QFETCH(QString, host);
        QFETCH(QString, windows);
        // Made anew for each row, which works because the drive is new too: QFile::link fails when
        // the link's name is already taken.
        QVERIFY(QFile::link(drive->driveC(), drive->dosdevices() + QStringLiteral("/../alias")));
        QCOMPARE(platform::windowsPath(expand(host)), windows);
    }

    void siblingOfDriveIsNotOnIt() {
        // A folder whose name merely begins with drive C's name lies on Z:.
        const QString sibling = drive->driveC() + QStringLiteral("x/f.txt");
        // For a drive C at /t/drive_c the sibling is /t/drive_cx/f.txt and must come out as
        // Z:\t\drive_cx\f.txt. Comparing bare prefixes without the following slash would place it
        // on C:.
        QCOMPARE(platform::windowsPath(sibling),
                 QStringLiteral("Z:") +
                     QString(sibling).replace(QLatin1Char('/'), QLatin1Char('\\')));
        QCOMPARE(platform::hostPath(platform::windowsPath(sibling)), sibling);
    }

    void relativePaths() {
        const QString before = QDir::currentPath();
        QVERIFY(QDir().mkpath(drive->driveC() + QStringLiteral("/Sub")));
        QVERIFY(QDir::setCurrent(drive->driveC() + QStringLiteral("/Sub")));
        // Results are collected first and compared after the working folder is restored. A failing
        // comparison returns early and would otherwise leave later tests running inside this
        // drive's folder.
        const QString windows = platform::windowsPath(QStringLiteral("f.txt"));
        const QString up = platform::windowsPath(QStringLiteral("../g.txt"));
        // Relative Windows paths start at the working folder too: ".." climbs from Sub to the
        // drive's root, then "sub" is matched to the existing "Sub".
        const QString host = platform::hostPath(QStringLiteral("..\\sub\\f.txt"));
        QDir::setCurrent(before);
        QCOMPARE(windows, QStringLiteral("C:\\Sub\\f.txt"));
        QCOMPARE(up, QStringLiteral("C:\\g.txt"));
        QCOMPARE(host, drive->driveC() + QStringLiteral("/Sub/f.txt"));
    }
#endif

    // Windows' own file system ignores letter case: only Linux looks for the entry.
#ifndef Q_OS_WIN
    void caseFallback_data() {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("host");
        QTest::newRow("folder and file") << "C:\\data\\sub\\file.txt"
                                         << "<C>/Data/Sub/File.TXT";
        QTest::newRow("trailing folder") << "C:\\DATA\\SUB\\"
                                         << "<C>/Data/Sub";
        QTest::newRow("exact wins, upper") << "C:\\both\\README"
                                           << "<C>/both/README";
        QTest::newRow("exact wins, lower") << "C:\\both\\readme"
                                           << "<C>/both/readme";
        // Neither existing name matches "ReadMe" exactly, so the first in sorted order is taken.
        // Capitals have lower code points than small letters, which puts README before readme.
        QTest::newRow("several: first sorted") << "C:\\both\\ReadMe"
                                               << "<C>/both/README";
        // Both "aBC" and "Abc" match when case is ignored. "A" is 65 and "a" is 97, so "Abc" comes
        // first; a sort that ignores case could not tell the two apart.
        QTest::newRow("several: code-point order") << "C:\\multi\\abc"
                                                   << "<C>/multi/Abc";
        // The lookup goes part by part: "data" is found as "Data", while "New" and what follows it
        // do not exist and keep the spelling given, so a new file gets the name the caller chose.
        QTest::newRow("missing part kept") << "C:\\data\\New\\x.txt"
                                           << "<C>/Data/New/x.txt";
        QTest::newRow("after dot-dot") << "C:\\data\\..\\DATA\\sub"
                                       << "<C>/Data/Sub";
        QTest::newRow("non-ASCII letters") << "C:\\data\\ŽLUŤ.txt"
                                           << "<C>/Data/žluť.txt";
    }
    void caseFallback() {
        QFETCH(QString, windows);
        QFETCH(QString, host);
        // All the files are put in place for each row. The names that differ in case alone can
        // stand side by side only on a case-sensitive file system.
        for (const char *file : {"Data/Sub/File.TXT", "Data/žluť.txt", "both/readme", "both/README",
                                 "multi/aBC", "multi/Abc"})
            drive->put(QStringLiteral("C:\\") + QString::fromUtf8(file), "x");
        QCOMPARE(platform::hostPath(windows), expand(host));
    }
#endif

    void toCodePage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("roundTrips");
        // A hexadecimal escape in C++ swallows all the hex digits after it. The letters "b", "e"
        // and "d" that follow an escaped byte are therefore written as \x62, \x65 and \x64
        // themselves; typed plainly they would become part of the escape.
        QTest::newRow("Czech") << czech
                               << QByteArray("P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 "
                                             "\xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y")
                               << true;
        QTest::newRow("euro kept") << "€" << QByteArray("\x80") << true;
        QTest::newRow("o double acute kept") << "ő" << QByteArray("\xF5") << true;
        QTest::newRow("r acute kept") << "ŕ" << QByteArray("\xE0") << true;
        QTest::newRow("l stroke kept") << "Ł" << QByteArray("\xA3") << true;
        QTest::newRow("n tilde folds") << "ñ" << QByteArray("n") << false;
        QTest::newRow("Cyrillic is ?") << "Ж" << QByteArray("?") << false;
        // The letter and its combining accent are joined to "á" first, which the page holds as E1.
        // Decoding gives the single character back, not the pair, hence no round trip.
        QTest::newRow("decomposed, held whole") << "a\u0301" << QByteArray("\xE1") << false;
        // Joined, the pair is "ñ", which the page lacks, so the base letter stays and the accent
        // vanishes without leaving a "?".
        QTest::newRow("decomposed, folds") << "n\u0303x" << QByteArray("nx") << false;
        QTest::newRow("outside the BMP is one ?") << "a😀b" << QByteArray("a?b") << false;
        QTest::newRow("Angstrom") << "Ångström" << QByteArray("Angstr\xF6m") << false;
    }
    void toCodePage() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, roundTrips);
        QCOMPARE(platform::toCodePage(text), bytes);
        // False means that the way back is not checked, since the conversion has already lost or
        // recomposed something.
        if (roundTrips) QCOMPARE(platform::fromCodePage(bytes), text);
    }

    // Covers the bytes to which Windows-1250 assigns no character as well. The length of 256 shows
    // that each byte decodes to one UTF-16 unit, and encoding again shows that no two bytes share
    // a character, so reading and saving a file cannot alter bytes it does not understand.
    void everyByteRoundTrips() {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        QCOMPARE(platform::fromCodePage(all).size(), 256);
        QCOMPARE(platform::toCodePage(platform::fromCodePage(all)), all);
    }

    // Against ICU's codec, which a Windows Qt without ICU does not have.
#ifndef Q_OS_WIN
    void builtinTableMatchesCodec() {
        QStringDecoder codec("windows-1250");
        if (!codec.isValid()) QSKIP("no Windows-1250 codec on this machine");
        for (int i = 0; i < 256; ++i) {
            const QString expected = codec(QByteArray(1, char(i)));
            QCOMPARE(QString(platform::builtinCodePageChar(uchar(i))), expected);
        }
    }
#endif

    void foldToAscii_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("Czech") << czech << "Prilis zlutoucky kun upel dabelske ody";
        // None of these letters has a Unicode decomposition into an ASCII letter and marks. So "ł"
        // becomes "?" here although the code page holds it, and "ß" is not spelled out as "ss".
        QTest::newRow("no base letter") << "€Ж ł ß"
                                        << "?? ? ?";
        QTest::newRow("decomposed") << "e\u030Cx"
                                    << "ex";
        QTest::newRow("ASCII unchanged") << "a\tB~1"
                                         << "a\tB~1";
    }
    void foldToAscii() {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QCOMPARE(platform::foldToAscii(text), ascii);
    }

    void decodeText_data() {
        // A mark at the start chooses the encoding and is left out of the text. Without one the
        // bytes are read in the code page, and line ends pass through unchanged.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 mark")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("řЖ").toUtf8() << "řЖ";
        QTest::newRow("UTF-16LE mark")
            << QByteArray("\xFF\xFE") + utf16(QStringLiteral("ř\r\nЖ"), QStringConverter::Utf16LE)
            << "ř\r\nЖ";
        QTest::newRow("UTF-16BE mark")
            << QByteArray("\xFE\xFF") + utf16(QStringLiteral("ř"), QStringConverter::Utf16BE)
            << "ř";
        QTest::newRow("no mark: code page") << QByteArray("\xF8\xEF\xBF") << "řďż";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void decodeText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(platform::decodeText(bytes), text);
    }

    void readLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("mixed endings")
            << QByteArray("a\nb\rc\r\nd") << QStringList{"a", "b", "c", "d"};
        // The ends are CR LF, CR LF, CR, LF, LF. They close "a", an empty line, another empty
        // line, "b" and a last empty line: five ends, five lines. An end closes a line and does
        // not open a further one, while a last line without an end still counts, like the "d" in
        // the row above.
        QTest::newRow("empty lines")
            << QByteArray("a\r\n\r\n\rb\n\n") << QStringList{"a", "", "", "b", ""};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("one line end") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("code page") << QByteArray("K\xF9\xF2\r\n") << QStringList{"Kůň"};
    }
    void readLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        drive->put(QStringLiteral("C:\\t.txt"), bytes);
        QCOMPARE(platform::readLines(QStringLiteral("C:\\t.txt")), lines);
    }

    void writeLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF, code page")
            << QStringList{"Kůň", "", "x"} << QByteArray("K\xF9\xF2\r\n\r\nx\r\n");
        QTest::newRow("folded") << QStringList{"ñЖ"} << QByteArray("n?\r\n");
        // An empty list still writes a file, one of zero bytes; with no file, contentOf would
        // return "<missing>" and the row would fail.
        QTest::newRow("nothing") << QStringList{} << QByteArray();
    }
    void writeLines() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        platform::writeLines(QStringLiteral("C:\\t.txt"), lines);
        QCOMPARE(contentOf(QStringLiteral("C:\\t.txt")), bytes);
    }

    void readFirstInt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("blank and line end") << QByteArray(" 12\r\n") << true << 12;
        QTest::newRow("leading line end") << QByteArray("\r\n7") << true << 7;
        QTest::newRow("tabs, second line ignored") << QByteArray("\t9\r\n5") << true << 9;
        QTest::newRow("leading zero") << QByteArray("05") << true << 5;
        QTest::newRow("stops at a non-digit") << QByteArray("3x") << true << 3;
        // Reading stops at the blank after the first number, so "+1" is ignored. A sign has to
        // touch its digit, as the last row shows with "- 3".
        QTest::newRow("signs") << QByteArray("-4 +1") << true << -4;
        QTest::newRow("plus") << QByteArray("+4") << true << 4;
        // The literal is split because "8" is a hex digit: written in one piece, the escape would
        // run on as \xBF8.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF"
                                                  "8")
                                    << true << 8;
        QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
        // applied only after the number has been read.
        QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
        // One past the largest int raises an error; the value is neither wrapped nor cut to the
        // limit.
        QTest::newRow("too large") << QByteArray("2147483648") << false << 0;
        QTest::newRow("too small") << QByteArray("-2147483649") << false << 0;
        QTest::newRow("far too large") << QByteArray("99999999999999999999999") << false << 0;
        QTest::newRow("letters") << QByteArray("abc") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("sign alone") << QByteArray("-\r\n") << false << 0;
        QTest::newRow("blank between sign and digit") << QByteArray("- 3") << false << 0;
    }
    void readFirstInt() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(int, value);
        drive->put(QStringLiteral("C:\\n.dat"), bytes);
        int read = 0;
        const QString error =
            ioErrorOf([&] { read = platform::readFirstInt(QStringLiteral("C:\\n.dat")); });
        // An error and a value exclude each other: a valid row must raise nothing, an invalid one
        // must raise an IoError whose message names the file.
        QCOMPARE(error.isNull(), valid);
        if (valid)
            QCOMPARE(read, value);
        else
            QVERIFY2(error.contains(QLatin1String("C:\\n.dat")), qPrintable(error));
    }

    // Stricter than readFirstInt: apart from blanks around it, the whole text must be the number.
    // "3x" gives 3 there and an error here. The path passed along serves the message; the file
    // itself is not created.
    void parseInt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("blanks around") << " 42\t" << true << 42;
        QTest::newRow("signs") << "-3" << true << -3;
        QTest::newRow("plus") << "+3" << true << 3;
        QTest::newRow("trailing text") << "3x" << false << 0;
        QTest::newRow("inner blank") << "4 2" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("hex") << "0x10" << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
    }
    void parseInt() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        int parsed = 0;
        const QString error =
            ioErrorOf([&] { parsed = platform::parseInt(text, QStringLiteral("C:\\s.dat")); });
        QCOMPARE(error.isNull(), valid);
        if (valid)
            QCOMPARE(parsed, value);
        else
            QVERIFY2(error.contains(QLatin1String("C:\\s.dat")), qPrintable(error));
    }

    void writeReplacesAtomically() {
        const QString path = QStringLiteral("C:\\WooKxDaz9\\x.dat");
        drive->put(path, "old");
        QFile reader(drive->host(path));
        QVERIFY(reader.open(QIODevice::ReadOnly));
#ifdef Q_OS_WIN
        // Windows replaces no file another handle holds open: the save fails whole, the old
        // content stays, and once the reader is gone the save goes through.
        QVERIFY_THROWS_EXCEPTION(platform::IoError, platform::writeBytes(path, "new content"));
        QCOMPARE(contentOf(path), QByteArray("old"));
        reader.close();
        platform::writeBytes(path, "new content");
#else
        platform::writeBytes(path, "new content");
        // The old file was replaced, not overwritten in place: an open reader still sees it.
        QCOMPARE(reader.readAll(), QByteArray("old"));
#endif
        QCOMPARE(contentOf(path), QByteArray("new content"));
        // Hidden entries are listed too, so a temporary file left beside the target by the save
        // would show.
        QCOMPARE(QDir(drive->host(QStringLiteral("C:\\WooKxDaz9")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"x.dat"});
    }

    void errorsNameTheWindowsPath_data() {
        QTest::addColumn<std::function<void()>>("action");
        QTest::addColumn<QString>("path");
        const QString inMissing = QStringLiteral("C:\\Missing\\x.dat");
        // The function type is spelled out because a cell must have exactly the type of its
        // column, and a lambda has a type of its own. The path is captured by value, since the
        // action runs long after this function has returned.
        QTest::newRow("write into a missing folder")
            << std::function<void()>([=] { platform::writeBytes(inMissing, "x"); }) << inMissing;
        QTest::newRow("lines into a missing folder")
            << std::function<void()>([=] { platform::writeLines(inMissing, {"x"}); }) << inMissing;
        QTest::newRow("flag in a missing folder")
            << std::function<void()>([=] { platform::createFlag(inMissing); }) << inMissing;
        QTest::newRow("copy into a missing folder") << std::function<void()>([=] {
            platform::copyFile(QStringLiteral("C:\\a.txt"), inMissing);
        }) << inMissing;
        QTest::newRow("copy of a missing file") << std::function<void()>([] {
            platform::copyFile(QStringLiteral("C:\\none.txt"), QStringLiteral("C:\\b.txt"));
        }) << "C:\\none.txt";
        QTest::newRow("read a missing file")
            << std::function<void()>([] { platform::readLines(QStringLiteral("C:\\none.txt")); })
            << "C:\\none.txt";
        QTest::newRow("read a folder")
            << std::function<void()>([] { platform::readBytes(QStringLiteral("C:\\Dir")); })
            << "C:\\Dir";
        QTest::newRow("remove a folder")
            << std::function<void()>([] { platform::removeFile(QStringLiteral("C:\\Dir")); })
            << "C:\\Dir";
    }
    void errorsNameTheWindowsPath() {
        QFETCH(std::function<void()>, action);
        QFETCH(QString, path);
        // The source exists, so the copy into the missing folder can fail only at its target, and
        // the message has to name the target. In the row with the missing source it has to name
        // the source.
        drive->put(QStringLiteral("C:\\a.txt"), "a");
        QVERIFY(QDir().mkpath(drive->host(QStringLiteral("C:\\Dir"))));
        // An action that raises nothing gives a null string, which does not contain the path, so a
        // silent success fails the check as well.
        const QString error = ioErrorOf(action);
        QVERIFY2(error.contains(path), qPrintable(error));
        // Nothing is created on the way.
        QVERIFY(!QFileInfo::exists(drive->driveC() + QStringLiteral("/Missing")));
        QVERIFY(!QFileInfo::exists(drive->driveC() + QStringLiteral("/b.txt")));
        QVERIFY(QFileInfo(drive->driveC() + QStringLiteral("/Dir")).isDir());
    }

    void flagsAndRemoval() {
        const QString flag = QStringLiteral("C:\\WooKxDaz9\\VisVOV.dat");
        drive->put(flag, "content");
        // Another spelling of the existing name must reach the same file: the folder still lists
        // just VisVOV.dat, and its content is gone, so creating a flag over an existing file
        // empties it.
        platform::createFlag(QStringLiteral("c:\\wookxdaz9\\visvov.dat"));
        QCOMPARE(QDir(drive->host(QStringLiteral("C:\\WooKxDaz9"))).entryList(QDir::Files),
                 QStringList{"VisVOV.dat"});
        QCOMPARE(contentOf(flag), QByteArray());
        platform::createFlag(QStringLiteral("C:\\WooKxDaz9\\New.dat"));
        QVERIFY(platform::fileExists(QStringLiteral("C:\\WooKxDaz9\\New.dat")));
        platform::removeFile(flag);
        QVERIFY(!platform::fileExists(flag));
        platform::removeFile(flag); // already gone: no error
    }

    void copyOverwritesAndKeepsPermissions() {
        drive->put(QStringLiteral("C:\\WinZRT\\prog"), "program");
        // The old content is 16 bytes and the new one 7, so a copy that overwrote without cutting
        // the file would leave a tail.
        drive->put(QStringLiteral("C:\\Target\\prog"), "older and longer");
        const QString source = drive->host(QStringLiteral("C:\\WinZRT\\prog"));
        QVERIFY(QFile::setPermissions(source, QFile::permissions(source) | QFile::ExeOwner));
        platform::copyFile(QStringLiteral("C:\\WinZRT\\prog"), QStringLiteral("C:\\Target\\prog"));
        QCOMPARE(contentOf(QStringLiteral("C:\\Target\\prog")), QByteArray("program"));
#ifndef Q_OS_WIN
        // Windows has no mode that makes a program: its ending does.
        QVERIFY(QFileInfo(drive->host(QStringLiteral("C:\\Target\\prog"))).isExecutable());
#endif
    }

#ifdef Q_OS_LINUX
    // Every save writes a file beside the target and renames it over the target, which is
    // never opened for writing: a kill at any moment leaves the old content or the new one.
    // Watched by the kernel rather than by killing at random, which would seldom land
    // between a truncation and the end of the write.
    void savesNeverWriteIntoTheTarget_data() {
        QTest::addColumn<int>("writer");
        QTest::newRow("writeBytes") << 0;
        QTest::newRow("writeLines") << 1;
        QTest::newRow("copyFile") << 2;
    }
    void savesNeverWriteIntoTheTarget() {
        QFETCH(int, writer);
        const QString target = QStringLiteral("C:\\ZRTherapy\\QDBZ5\\Novak Jan  1980.txt");
        drive->put(target, "the old content\r\n");
        drive->put(QStringLiteral("C:\\ZRTherapy\\source.txt"), "the new content\r\n");
        // Non-blocking, so the loop below ends once the queue is empty instead of waiting for
        // further events.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        const QByteArray folder =
            QFile::encodeName(drive->host(QStringLiteral("C:\\ZRTherapy\\QDBZ5")));
        // The folder is watched, not the file: a watch on the file would stay with the old file
        // and miss the new one taking its name. It starts after the files are put in place, so
        // their creation is not recorded.
        QVERIFY(::inotify_add_watch(watch, folder.constData(),
                                    IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO) >= 0);
        // All three writers must end with the same bytes: writeLines gets the text without a line
        // end and adds the CR LF itself.
        if (writer == 0)
            platform::writeBytes(target, "the new content\r\n");
        else if (writer == 1)
            platform::writeLines(target, {QStringLiteral("the new content")});
        else
            platform::copyFile(QStringLiteral("C:\\ZRTherapy\\source.txt"), target);
        // This read opens the target and so queues an IN_OPEN event for its name, which is why
        // opening alone is not counted below.
        QCOMPARE(contentOf(target), QByteArray("the new content\r\n"));

        QStringList seen; // what happened to the target's name
        // Aligned for inotify_event, because the events are read in place through a pointer of
        // that type.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(watch, buffer, sizeof buffer);
            if (got <= 0) break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // An event on the folder itself carries no name and has len 0. Events of the
                // temporary file bear another name and are passed over, so writing there is
                // allowed.
                if (event->len > 0 &&
                    QFile::decodeName(event->name) == QLatin1String("Novak Jan  1980.txt")) {
                    if (event->mask & IN_MOVED_TO) seen.append(QStringLiteral("renamed over"));
                    if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE))
                        seen.append(QStringLiteral("written into"));
                }
                // Events vary in size: the fixed header is followed by len bytes of name, padding
                // included, so the next event starts after both.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        // Exactly one rename and nothing else: a direct write would add "written into", and a
        // second replacement another "renamed over".
        QCOMPARE(seen, QStringList{QStringLiteral("renamed over")});
    }
#endif

    void existenceAndFolders() {
        drive->put(QStringLiteral("C:\\Data\\File.txt"), "x");
        QVERIFY(platform::fileExists(QStringLiteral("C:\\DATA\\file.TXT")));
        QVERIFY(!platform::dirExists(QStringLiteral("C:\\data\\file.txt")));
        QVERIFY(platform::dirExists(QStringLiteral("C:\\data\\")));
        QVERIFY(!platform::fileExists(QStringLiteral("C:\\Data")));
        QVERIFY(platform::makeDir(QStringLiteral("C:\\data\\New")));
        QVERIFY(QFileInfo(drive->driveC() + QStringLiteral("/Data/New")).isDir());
        // makeDir creates the last folder of a path only. With "Deep" missing it returns false and
        // leaves nothing half made, where Qt's mkpath would create both levels.
        QVERIFY(!platform::makeDir(QStringLiteral("C:\\Deep\\Er")));
        QVERIFY(!platform::dirExists(QStringLiteral("C:\\Deep")));
    }
};

// Starts the tests with a QCoreApplication, so they need no window system. The moc file is
// included below because the class with Q_OBJECT is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(PathsFilesTest)
#include "test_paths_files.moc"
