// Shortcuts: our text format, the launcher a shortcut becomes on a Linux desktop, placing and
// removing it, and the shell's "Open" following a shortcut to its target.
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/ShellLink.h"
#include "platform/Shortcut.h"
#include "tests/support/DesktopEntry.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <qplatformdefs.h>

#include <memory>

namespace {

// The message of the IoError `action` raises; a null string when it raises none.
template <class F> QString ioErrorOf(F action) {
    try {
        // Only IoError is turned into a message. An exception of another type passes through and
        // fails the test that called this.
        action();
    } catch (const platform::IoError &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// A missing or unreadable file gives the same empty array as an empty one, so a comparison with
// non-empty bytes also proves that the file is there.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifndef Q_OS_WIN
// What desktop-file-validate says against the text; empty when it accepts it. A null string
// when the tool is not installed.
QString validatorComplaints(const QString &text) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Null here and the non-null empty string at the end are different answers: launcherText skips
    // on the first and passes on the second.
    if (validator.isEmpty()) return {};
    QTemporaryDir dir;
    // The validator looks at the file name as well as the contents, so the file needs the .desktop
    // suffix.
    const QString path = dir.filePath(QStringLiteral("launcher.desktop"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(path);
    file.write(text.toUtf8());
    // Closing flushes the buffered text to disk before another process reads the file.
    file.close();
    QProcess process;
    // Both output streams are merged, so a complaint is caught whichever of them the tool writes
    // it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {path});
    if (!process.waitForFinished(30000)) return QStringLiteral("desktop-file-validate hangs");
    const QString output = QString::fromUtf8(process.readAll());
    // Either a failing exit code or an "error:" line counts as a rejection. Warnings and hints
    // alone, with exit code 0, are let through.
    if (process.exitCode() != 0 || output.contains(QLatin1String("error:"))) return output;
    // Empty but not null: returning {} here would tell the caller that the tool is not installed.
    return QLatin1String("");
}
#endif

// The length is given because the bytes contain zeros. Without it the array would end at the first
// one and hold just the "L".
const QByteArray windowsShortcutHeader("L\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0F", 20);

} // namespace

// Registers the struct with Qt's meta-type system, so that launcherText_data can use it as a
// column and QFETCH can read it back. It has to stand outside any namespace.
Q_DECLARE_METATYPE(platform::Shortcut)

class ShortcutTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name. init and cleanup run around every data row, not just once
    // per test, and a slot ending in _data fills the table for the slot it is named after.
    void init();
    void cleanup();
    void parseShortcut_data();
    void parseShortcut();
    void fileTextReadsBack();
#ifdef Q_OS_WIN
    void windowsPlacesShellLinks();
#else
    // A Linux desktop's launchers.
    void launcherText_data();
    void launcherText();
    void missingProgramOpensItsPage_data();
    void missingProgramOpensItsPage();
    void placeShortcut_data();
    void placeShortcut();
    void removeShortcutTakesBothForms();
    void shellOpenFollowsShortcut();
#endif

private:
    // Holds the drive of the row now running. A pointer lets init build a new drive each time, so
    // files put there by one row are not carried over through this object.
    std::unique_ptr<TestDrive> m_drive;
};

void ShortcutTest::init() {
    m_drive = std::make_unique<TestDrive>();
    // When this check fails, Qt Test does not run the test function, so the tests use m_drive
    // without checking it again.
    QVERIFY(m_drive->isValid());
}

void ShortcutTest::cleanup() {
    // Runs after a failed row too, so the drive is released whatever the outcome.
    m_drive.reset();
}

// Rows with valid set to false leave the last three columns empty. parseShortcut returns before it
// would compare them.
void ShortcutTest::parseShortcut_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("icon");
    QTest::newRow("as the medium has them")
        << QByteArray("[Shortcut]\r\nTarget=C:\\WinZRT\\KXT GENER.exe\r\n"
                      "WorkingDirectory=C:\\WinZRT\r\nIcon=kxt-generator\r\n")
        << true << "C:\\WinZRT\\KXT GENER.exe"
        << "C:\\WinZRT"
        << "kxt-generator";
    // The two optional keys may be missing and then read as empty strings. The last line counts
    // even without a line end.
    QTest::newRow("target alone, LF, no final line end")
        << QByteArray("[Shortcut]\nTarget=C:\\DI_Zuru Data") << true << "C:\\DI_Zuru Data"
        << QString() << QString();
    // A blank line may come before the section header, names match without regard to case, and
    // blanks around key and value are dropped: " target = C:\x.exe " gives C:\x.exe. ShowCommand
    // is an unknown key and is passed over.
    QTest::newRow("keys in any case, blanks around, comments and other keys")
        << QByteArray("\r\n[shortcut]\r\n; made by hand\r\n target = C:\\x.exe \r\n"
                      "ShowCommand=1\r\nWORKINGDIRECTORY=C:\\\r\n")
        << true << "C:\\x.exe"
        << "C:\\" << QString();
    // Without a UTF-8 mark the bytes are read as Windows-1250, where F9 is ů and F2 is ň.
    QTest::newRow("code page text") << QByteArray("[Shortcut]\r\nTarget=C:\\K\xF9\xF2.txt\r\n")
                                    << true << "C:\\Kůň.txt" << QString() << QString();
    // The leading mark EF BB BF switches the reading to UTF-8 and must not hide the section header
    // that follows it.
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("\xEF\xBB\xBF[Shortcut]\r\nTarget=C:\\") + QStringLiteral("Žluť").toUtf8()
        << true << "C:\\Žluť" << QString() << QString();
    // The second Target belongs to [Other], so it must not replace C:\a.exe.
    QTest::newRow("a later section is not read")
        << QByteArray("[Shortcut]\r\nTarget=C:\\a.exe\r\n[Other]\r\nTarget=C:\\b.exe\r\n") << true
        << "C:\\a.exe" << QString() << QString();
    QTest::newRow("a Windows shortcut")
        << windowsShortcutHeader << false << QString() << QString() << QString();
    QTest::newRow("an empty stand-in")
        << QByteArray() << false << QString() << QString() << QString();
    QTest::newRow("a shell script")
        << QByteArray("#!/bin/sh\nexec true\n") << false << QString() << QString() << QString();
    QTest::newRow("no target") << QByteArray("[Shortcut]\r\nIcon=x\r\n") << false << QString()
                               << QString() << QString();
    QTest::newRow("empty target") << QByteArray("[Shortcut]\r\nTarget=\r\n") << false << QString()
                                  << QString() << QString();
    // One line without "=" rejects the whole text, even though a good target came before it. An
    // unknown key such as ShowCommand=1 above does not.
    QTest::newRow("a line that is no key")
        << QByteArray("[Shortcut]\r\nTarget=C:\\a.exe\r\nnonsense\r\n") << false << QString()
        << QString() << QString();
    QTest::newRow("another format")
        << QByteArray("[InternetShortcut]\r\nURL=https://example.org/\r\n") << false << QString()
        << QString() << QString();
}

void ShortcutTest::parseShortcut() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(QString, target);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, icon);
    // The namespace must be spelled out, since the plain name would find this test method instead
    // of the function under test. The same holds for launcherText and placeShortcut below.
    const std::optional<platform::Shortcut> shortcut = platform::parseShortcut(bytes);
    QCOMPARE(shortcut.has_value(), valid);
    // An invalid row ends here because the optional is empty and must not be dereferenced.
    if (!valid) return;
    QCOMPARE(shortcut->target, target);
    QCOMPARE(shortcut->workingDirectory, workingDirectory);
    QCOMPARE(shortcut->icon, icon);
}

void ShortcutTest::fileTextReadsBack() {
    const platform::Shortcut full = {QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe"),
                                     QStringLiteral("C:\\DI_Zuru"),
                                     QStringLiteral("kxt-generator")};
    // The text is compared byte for byte: CRLF line ends, and the keys in the order target,
    // working directory, icon.
    QCOMPARE(platform::shortcutFileText(full),
             QByteArray("[Shortcut]\r\nTarget=C:\\DI_Zuru\\DI Zuru.exe\r\n"
                        "WorkingDirectory=C:\\DI_Zuru\r\nIcon=kxt-generator\r\n"));
    const platform::Shortcut bare = {QStringLiteral("C:\\Příliš\\LINUX.txt"), QString(), QString()};
    // Empty fields leave no line at all. The text is written in Windows-1250 with no mark, so ř, í
    // and š become the single bytes F8, ED and 9A.
    QCOMPARE(platform::shortcutFileText(bare),
             QByteArray("[Shortcut]\r\nTarget=C:\\P\xF8\xEDli\x9A\\LINUX.txt\r\n"));
    // Writing and parsing must be each other's inverse, for the omitted fields and the accented
    // letters too.
    for (const platform::Shortcut &shortcut : {full, bare}) {
        const auto back = platform::parseShortcut(platform::shortcutFileText(shortcut));
        QVERIFY(back);
        QCOMPARE(back->target, shortcut.target);
        QCOMPARE(back->workingDirectory, shortcut.workingDirectory);
        QCOMPARE(back->icon, shortcut.icon);
    }
}

#ifdef Q_OS_WIN
// On Windows the desktop gets the medium's shell link itself; a link to a program that is not
// there becomes an Internet shortcut to the program's page, and goes again with the link.
void ShortcutTest::windowsPlacesShellLinks() {
    const QString page = QStringLiteral("https://www.example.org/editor");
    // Puts a shell link to the target on the medium and hands back its bytes, so that the placed
    // copy can be compared with the original.
    const auto linkTo = [this](const QString &name, const QString &target) {
        platform::ShellLinkTarget link;
        link.path = target;
        const QByteArray bytes = platform::shellLinkBytes(link);
        m_drive->put(QStringLiteral("C:\\Medium\\") + name, bytes);
        return bytes;
    };
    // This program and the ZRTherapy folder below are created, while DI Zuru.exe is not. That
    // makes DI Zuru.lnk the link with a missing target.
    m_drive->put(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"), "program");
    QVERIFY(QDir().mkpath(m_drive->driveC() + QStringLiteral("/Desktop")));
    QVERIFY(QDir().mkpath(m_drive->driveC() + QStringLiteral("/ZRTherapy")));
    const QByteArray program =
        linkTo(QStringLiteral("KXT GENER.lnk"), QStringLiteral("C:\\WinZRT\\KXT GENER.exe"));
    linkTo(QStringLiteral("DI Zuru.lnk"), QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe"));
    linkTo(QStringLiteral("Data.lnk"), QStringLiteral("C:\\ZRTherapy\\"));

    // A link is a file, whatever it leads to: Qt alone would judge it by its target.
    QVERIFY(platform::fileExists(QStringLiteral("C:\\Medium\\DI Zuru.lnk")));
    QVERIFY(platform::fileExists(QStringLiteral("C:\\Medium\\Data.lnk")));
    QVERIFY(!platform::dirExists(QStringLiteral("C:\\Medium\\Data.lnk")));

    platform::placeShortcut(QStringLiteral("C:\\Medium\\KXT GENER.lnk"),
                            QStringLiteral("C:\\Desktop\\KXT GENER.lnk"), page);
    // No page is passed here. The folder's link is expected on the desktop as a link all the same.
    platform::placeShortcut(QStringLiteral("C:\\Medium\\Data.lnk"),
                            QStringLiteral("C:\\Desktop\\Data.lnk"));
    platform::placeShortcut(QStringLiteral("C:\\Medium\\DI Zuru.lnk"),
                            QStringLiteral("C:\\Desktop\\DI Zuru.lnk"), page);
    const QString desktop = m_drive->driveC() + QStringLiteral("/Desktop/");
    QCOMPARE(readAll(desktop + QStringLiteral("KXT GENER.lnk")), program);
    // Qt's exists() asks about the target of a link. isSymLink() also accepts the link when that
    // target is not found.
    QVERIFY(QFileInfo::exists(desktop + QStringLiteral("Data.lnk")) ||
            QFileInfo(desktop + QStringLiteral("Data.lnk")).isSymLink());
    // The Internet shortcut keeps the base name and changes the suffix from .lnk to .url.
    QCOMPARE(readAll(desktop + QStringLiteral("DI Zuru.url")),
             QByteArray("[InternetShortcut]\r\nURL=https://www.example.org/editor\r\n"));
    QVERIFY(!platform::fileExists(QStringLiteral("C:\\Desktop\\DI Zuru.lnk")));

    // Placed again over what is there, the same; removed, in whichever form it took.
    platform::placeShortcut(QStringLiteral("C:\\Medium\\KXT GENER.lnk"),
                            QStringLiteral("C:\\Desktop\\KXT GENER.lnk"), page);
    QCOMPARE(readAll(desktop + QStringLiteral("KXT GENER.lnk")), program);
    // The caller names the .lnk, although the file on the desktop is the .url.
    platform::removeShortcut(QStringLiteral("C:\\Desktop\\DI Zuru.lnk"));
    platform::removeShortcut(QStringLiteral("C:\\Desktop\\Data.lnk"));
    // QDir::System is needed to list links whose target is missing; without it a leftover one
    // would go unnoticed.
    QCOMPARE(QDir(desktop).entryList(QDir::Files | QDir::System), QStringList{"KXT GENER.lnk"});
}
#else
// The host paths of drive C, target and working directory are given ready-made in each row, so
// launcherText is tested apart from the translation of Windows paths.
void ShortcutTest::launcherText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<platform::Shortcut>("shortcut");
    QTest::addColumn<QString>("driveC");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("workingDirectory");
    QTest::addColumn<QString>("text");

    const QString home = QStringLiteral("/home/ana/.local/share/zrtherapy/drive_c");
    // The program is started through env, which hands it the drive's location in ZRT_DRIVE_C. Both
    // arguments are quoted because paths may hold blanks.
    QTest::newRow("program")
        << "KXT GENER"
        << platform::Shortcut{"C:\\WinZRT\\KXT GENER.exe", "C:\\WinZRT", "kxt-generator"} << home
        << home + "/WinZRT/KXT GENER.exe" << home + "/WinZRT"
        << "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=KXT GENER\n"
           "Exec=env \"ZRT_DRIVE_C=/home/ana/.local/share/zrtherapy/drive_c\" "
           "\"/home/ana/.local/share/zrtherapy/drive_c/WinZRT/KXT GENER.exe\"\n"
           "Path=/home/ana/.local/share/zrtherapy/drive_c/WinZRT\n"
           "Icon=kxt-generator\n"
           "Terminal=false\n";
    // An empty working directory and icon leave out the Path and Icon lines. The upper-case .EXE
    // still makes an Application entry.
    QTest::newRow("program without working directory or icon")
        << "Timing ZRT" << platform::Shortcut{"C:\\WinZRT\\Timing ZRT.EXE", {}, {}} << "/d/drive_c"
        << "/d/drive_c/WinZRT/Timing ZRT.EXE" << QString()
        << "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Timing ZRT\n"
           "Exec=env \"ZRT_DRIVE_C=/d/drive_c\" \"/d/drive_c/WinZRT/Timing ZRT.EXE\"\n"
           "Terminal=false\n";
    // In Exec a '"', '`', '$' or '\' is escaped for the quotes, then every '\' once more for the
    // string value; '%' is doubled. In Path only the string value's escape applies.
    const QString odd = QStringLiteral(R"(/srv/"q" $x\y 5%)");
    QTest::newRow("quote, dollar, backslash, percent, backtick")
        << "KXT GENER" << platform::Shortcut{"C:\\WinZRT\\a`b.exe", "C:\\WinZRT", {}} << odd
        << odd + "/WinZRT/a`b.exe" << odd + "/WinZRT" << QStringLiteral(R"txt([Desktop Entry]
Type=Application
Name=KXT GENER
Exec=env "ZRT_DRIVE_C=/srv/\\"q\\" \\$x\\\\y 5%%" "/srv/\\"q\\" \\$x\\\\y 5%%/WinZRT/a\\`b.exe"
Path=/srv/"q" $x\\y 5%/WinZRT
Terminal=false
)txt");
    // A leading space is written as \s, since a reader drops blanks after the "=", and a tab is
    // written as \t.
    QTest::newRow("control characters and a leading space")
        << " KXT" << platform::Shortcut{"C:\\a.exe", "C:\\", {}} << "/d/tab\there"
        << "/d/tab\there/a.exe"
        << "/d/tab\there"
        << "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=\\sKXT\n"
           "Exec=env \"ZRT_DRIVE_C=/d/tab\\there\" \"/d/tab\\there/a.exe\"\n"
           "Path=/d/tab\\there\n"
           "Terminal=false\n";
    // A folder becomes a Link entry with a URL and no Exec. The URL is built from the target
    // alone: the drive C given here is a different path and does not appear in the text.
    QTest::newRow("folder") << "DI_Zuru DATA" << platform::Shortcut{"C:\\DI_Zuru Data", {}, {}}
                            << home << "/home/ana/drive_c/DI_Zuru Data" << QString()
                            << "[Desktop Entry]\n"
                               "Type=Link\n"
                               "Name=DI_Zuru DATA\n"
                               "URL=file:///home/ana/drive_c/DI_Zuru%20Data\n";
    // A bare # would begin the URL's fragment, so it becomes %23. The percent sign becomes %25, ž
    // becomes its UTF-8 bytes %C5%BE, and $ stays. The working directory is given but a Link entry
    // gets no Path line.
    QTest::newRow("document with reserved characters and an icon")
        << "KXT Driver"
        << platform::Shortcut{"C:\\WooKxDaz9\\CH341SER\\LINUX.txt", "C:\\WooKxDaz9",
                              "text-x-generic"}
        << home << QStringLiteral(R"(/home/a#1/100% "ž"\$/LINUX.txt)") << "/home/a#1"
        << "[Desktop Entry]\n"
           "Type=Link\n"
           "Name=KXT Driver\n"
           "URL=file:///home/a%231/100%25%20%22%C5%BE%22%5C$/LINUX.txt\n"
           "Icon=text-x-generic\n";
}

void ShortcutTest::launcherText() {
    QFETCH(QString, name);
    QFETCH(platform::Shortcut, shortcut);
    QFETCH(QString, driveC);
    QFETCH(QString, target);
    QFETCH(QString, workingDirectory);
    QFETCH(QString, text);
    // The empty last member means that there is no page to fall back on.
    // missingProgramOpensItsPage covers the other case.
    const QString launcher =
        platform::launcherText(name, shortcut, {driveC, target, workingDirectory, {}});
    QCOMPARE(launcher, text);

    // Read back as a launcher reads it, the entry names what it was made from.
    const auto entry = desktop_entry::read(launcher);
    QVERIFY(entry);
    QCOMPARE(entry->value(QStringLiteral("Name")), name);
    if (entry->value(QStringLiteral("Type")) == QLatin1String("Application")) {
        const auto arguments = desktop_entry::execArguments(entry->value(QStringLiteral("Exec")));
        QVERIFY(arguments);
        // Undoing both levels of escaping must yield exactly three arguments, with blanks and odd
        // characters intact.
        QCOMPARE(*arguments, QStringList({QStringLiteral("env"),
                                          QStringLiteral("ZRT_DRIVE_C=") + driveC, target}));
        // For the row without a working directory this expects an empty value, although its text
        // has no Path line.
        QCOMPARE(entry->value(QStringLiteral("Path")), workingDirectory);
    } else {
        QCOMPARE(QUrl(entry->value(QStringLiteral("URL"))).toLocalFile(), target);
    }

    const QString complaints = validatorComplaints(launcher);
    // The skip comes last, so the comparisons above are made even on a machine without the tool.
    if (complaints.isNull()) QSKIP("desktop-file-validate is not installed");
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
}

// A launcher for a companion program that may not be installed starts it when it is there and
// opens its page when it is not: decided when the launcher starts, as a desktop runs its Exec.
void ShortcutTest::missingProgramOpensItsPage_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("expected");
    // The drive's path is known only once the temporary folder exists, so @drive marks its place
    // and the test fills it in.
    QTest::newRow("installed: the program, with drive C") << true << "ran with @drive";
    QTest::newRow("not installed: the page") << false << "opened https://www.example.org/kx-tool/";
}

void ShortcutTest::missingProgramOpensItsPage() {
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Odd characters, as a home folder may have them, must reach the program whole.
    const QString drive = dir.filePath(QStringLiteral("drive \"c\" $x"));
    const QString program = drive + QStringLiteral("/DI_Zuru/DI Zuru.exe");
    const QString said = dir.filePath(QStringLiteral("said"));
    // The program's folder is made in both rows. When the program is not installed, just the
    // executable is missing and the launcher's working directory is still there.
    QVERIFY(QDir().mkpath(drive + QStringLiteral("/DI_Zuru")));
    // Writes an executable shell script and reports failure as false, because QVERIFY cannot be
    // used inside a lambda that returns a value.
    const auto script = [](const QString &path, const QByteArray &body) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write("#!/bin/sh\n" + body);
        file.close();
        return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    // The script notes the drive it was given in the file named by SAID. The quotes around the
    // variables keep the blanks in the path together.
    if (installed) QVERIFY(script(program, "printf 'ran with %s' \"$ZRT_DRIVE_C\" > \"$SAID\"\n"));
    // The desktop's opener, as the launcher finds it on the PATH.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    QVERIFY(script(dir.filePath(QStringLiteral("bin/xdg-open")),
                   "printf 'opened %s' \"$1\" > \"$SAID\"\n"));

    const QString launcher =
        platform::launcherText(QStringLiteral("DI Zuru"),
                               platform::Shortcut{"C:\\DI_Zuru\\DI Zuru.exe", "C:\\DI_Zuru", {}},
                               {drive, program, drive + QStringLiteral("/DI_Zuru"),
                                QStringLiteral("https://www.example.org/kx-tool/")});
    // A null string compares equal to an empty one, so a missing validator passes here and the
    // launcher is still run.
    QCOMPARE(validatorComplaints(launcher), QString(QLatin1String("")));
    const auto entry = desktop_entry::read(launcher);
    QVERIFY(entry);
    const auto arguments = desktop_entry::execArguments(entry->value(QStringLiteral("Exec")));
    QVERIFY(arguments && !arguments->isEmpty());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       dir.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
    environment.insert(QStringLiteral("SAID"), said);
    run.setProcessEnvironment(environment);
    // The first argument is the program and the rest are passed on one by one. No shell splits
    // them again, so the escaping in Exec alone must keep them whole.
    run.start(arguments->first(), arguments->mid(1));
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    // Exactly one of the two scripts must have had the last word: the file holds either the
    // program's note with the full drive path or the opener's with the page.
    QCOMPARE(QString::fromUtf8(readAll(said)),
             QString(expected).replace(QStringLiteral("@drive"), drive));
}

void ShortcutTest::placeShortcut_data() {
    QTest::addColumn<QByteArray>("bytes"); // null: no shortcut file at all
    QTest::addColumn<QString>("type");     // empty: not placed
    QTest::addColumn<QString>("target");   // below drive C
    QTest::newRow("program") << platform::shortcutFileText({"C:\\WinZRT\\KXT GENER.exe",
                                                            "C:\\WinZRT",
                                                            QStringLiteral("kxt-generator")})
                             << "Application"
                             << "/WinZRT/KXT GENER.exe";
    // The shortcut spells the folder in lower case, but the launcher must carry the name as it is
    // on disk, ZRTherapy.
    QTest::newRow("folder") << platform::shortcutFileText({"c:\\zrtherapy", {}, {}}) << "Link"
                            << "/ZRTherapy";
    QTest::newRow("a Windows shortcut") << windowsShortcutHeader << QString() << QString();
    // An empty but non-null array: the file is created with no contents. The null array in the
    // next row creates no file.
    QTest::newRow("an empty stand-in") << QByteArray("") << QString() << QString();
    QTest::newRow("no shortcut file") << QByteArray() << QString() << QString();
}

void ShortcutTest::placeShortcut() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    QFETCH(QString, target);
    const QString driveC = m_drive->driveC();
    // Every row starts with both possible targets present, so a failure comes from the shortcut
    // file and not from a missing target.
    m_drive->put(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"), "program");
    QVERIFY(QDir().mkpath(driveC + QStringLiteral("/ZRTherapy")));
    if (!bytes.isNull()) m_drive->put(QStringLiteral("C:\\Medium\\KXT GENER.lnk"), bytes);
    // What an earlier installation left on the desktop.
    m_drive->put(QStringLiteral("C:\\Desktop\\Start.lnk"), "#!/bin/sh\n");
    const QString stale = driveC + QStringLiteral("/Desktop/Start.lnk");
    const QString launcher = driveC + QStringLiteral("/Desktop/Start.desktop");

    const QString error = ioErrorOf([] {
        platform::placeShortcut(QStringLiteral("C:\\Medium\\KXT GENER.lnk"),
                                QStringLiteral("C:\\Desktop\\Start.lnk"));
    });

    if (type.isEmpty()) {
        // The message must name the source by its Windows path, as the caller gave it.
        QVERIFY2(error.contains(QLatin1String("C:\\Medium\\KXT GENER.lnk")), qPrintable(error));
        QVERIFY(!QFileInfo::exists(launcher));
        // A failed placement leaves the desktop as it was: no new launcher, and the earlier file
        // with its contents unchanged.
        QCOMPARE(readAll(stale), QByteArray("#!/bin/sh\n"));
        return;
    }
    QVERIFY2(error.isNull(), qPrintable(error));
    // The caller asked for Start.lnk and got Start.desktop. The old .lnk has to go, or the desktop
    // would show both.
    QVERIFY(!QFileInfo::exists(stale));
    QT_STATBUF status;
    QCOMPARE(QT_STAT(QFile::encodeName(launcher).constData(), &status), 0);
    // The mask drops the file type but keeps the special bits, which QFile::permissions would not
    // show. The mode must be exactly 0755.
    QCOMPARE(status.st_mode & 07777, 0755u);
    const auto entry = desktop_entry::readFile(launcher);
    QVERIFY(entry);
    QCOMPARE(entry->value(QStringLiteral("Type")), type);
    // The name comes from the place on the desktop, Start, and not from the medium's KXT GENER.
    QCOMPARE(entry->value(QStringLiteral("Name")), QStringLiteral("Start"));
    if (type == QLatin1String("Application")) {
        QCOMPARE(desktop_entry::execArguments(entry->value(QStringLiteral("Exec"))),
                 QStringList({QStringLiteral("env"), QStringLiteral("ZRT_DRIVE_C=") + driveC,
                              driveC + target}));
        QCOMPARE(entry->value(QStringLiteral("Path")), driveC + QStringLiteral("/WinZRT"));
        QCOMPARE(entry->value(QStringLiteral("Icon")), QStringLiteral("kxt-generator"));
    } else {
        QCOMPARE(QUrl(entry->value(QStringLiteral("URL"))).toLocalFile(), driveC + target);
    }
}

void ShortcutTest::removeShortcutTakesBothForms() {
    m_drive->put(QStringLiteral("C:\\Desktop\\Old 3_40.lnk"), "old");
    m_drive->put(QStringLiteral("C:\\Desktop\\Old 3_40.desktop"), "old");
    // A neighbour whose name differs in one digit, to show that removal takes only the exact base
    // name.
    m_drive->put(QStringLiteral("C:\\Desktop\\Old 3_41.desktop"), "kept");
    platform::removeShortcut(QStringLiteral("C:\\Desktop\\Old 3_40.lnk"));
    platform::removeShortcut(QStringLiteral("C:\\Desktop\\Old 3_40.lnk")); // gone: no error
    QCOMPARE(QDir(m_drive->driveC() + QStringLiteral("/Desktop")).entryList(QDir::Files),
             QStringList({QStringLiteral("Old 3_41.desktop")}));
}

void ShortcutTest::shellOpenFollowsShortcut() {
    // A program that notes the folder it was started in.
    m_drive->put(QStringLiteral("C:\\Tools\\Probe.exe"),
                 "#!/bin/sh\npwd -P > started.tmp && mv started.tmp started.txt\n");
    const QString probe = m_drive->driveC() + QStringLiteral("/Tools/Probe.exe");
    QVERIFY(QFile::setPermissions(probe, QFile::permissions(probe) | QFileDevice::ExeOwner));
    QVERIFY(QDir().mkpath(m_drive->driveC() + QStringLiteral("/Work")));
    // The working directory differs from the program's own folder. The note can appear in C:\Work
    // only if the shortcut's setting was followed.
    m_drive->put(QStringLiteral("C:\\Tools\\Probe.lnk"),
                 platform::shortcutFileText({"C:\\Tools\\Probe.exe", "C:\\Work", {}}));
    // Shortcuts of an earlier medium were scripts: the mode of the file does not matter.
    const QString shortcut = m_drive->driveC() + QStringLiteral("/Tools/Probe.lnk");
    QVERIFY(QFile::setPermissions(shortcut, QFile::permissions(shortcut) | QFileDevice::ExeOwner));
    // Gone.exe is never created, so opening this shortcut has to report failure.
    m_drive->put(QStringLiteral("C:\\Tools\\Gone.lnk"),
                 platform::shortcutFileText({"C:\\Tools\\Gone.exe", {}, {}}));

    QVERIFY(!platform::shellOpenDefault(QStringLiteral("C:\\Tools\\Gone.lnk")));
    // The path is given in lower case while the files are Tools and Probe.lnk, so it must be
    // matched without regard to case even on a case-sensitive file system.
    QVERIFY(platform::shellOpenDefault(QStringLiteral("c:\\tools\\probe.lnk")));
    const QString started = m_drive->driveC() + QStringLiteral("/Work/started.txt");
    // The program runs as a process of its own and may write its note after shellOpenDefault has
    // returned, so the test polls for up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(started), 30000);
    // pwd -P prints the path with symbolic links resolved, so the expected path is resolved in the
    // same way.
    const QString work = QFileInfo(m_drive->driveC() + QStringLiteral("/Work")).canonicalFilePath();
    QCOMPARE(readAll(started).trimmed(), work.toUtf8());
}

#endif

// Supplies main with a QCoreApplication, so the tests need no display. The .moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ShortcutTest)
#include "test_shortcut.moc"
