// The three built programs as a user starts them from a terminal: --help and --version answer
// and a mistake is refused before any window, file or port, even with no display at all.
#include "i18n/Catalogue.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/TestDrive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Ended {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// No display of any kind and no platform chosen: a window would abort the program.
QProcessEnvironment withoutDisplay(const QString &home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return environment;
}

Ended run(const QString &program, const QStringList &arguments,
          const QProcessEnvironment &environment, const QString &folder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Ended ended;
    ended.finished = process.waitForFinished(30000);
    if (!ended.finished) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() == QProcess::NormalExit) ended.exitCode = process.exitCode();
    ended.out = QString::fromUtf8(process.readAllStandardOutput());
    ended.err = QString::fromUtf8(process.readAllStandardError());
    return ended;
}

// Every entry below `folder`, so that a test can say nothing was made.
QStringList entriesBelow(const QString &folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(folder).relativeFilePath(it.next()));
    return found;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void answersBeforeAnythingElse_data();
    void answersBeforeAnythingElse();
    void missingInstallationIsExplainedAndEnds_data();
    void inTheLanguageTheUserReads_data();
    void inTheLanguageTheUserReads();
    void missingInstallationIsExplainedAndEnds();
    void unusableTimeScaleIsRefused_data();
    void unusableTimeScaleIsRefused();
};

void CommandLineTest::answersBeforeAnythingElse_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // standard output begins with this
    QTest::addColumn<QString>("err"); // standard error, whole
    const QString version = QStringLiteral(KXT_VERSION);
    const struct {
        const char *name;
        const char *path;
    } programs[] = {
        {"ZRTherapy", ZRTHERAPY_PATH}, {"Setup", SETUP_PATH}, {"DeviceSim", DEVICESIM_PATH}};
    for (const auto &[name, path] : programs) {
        const QString program = QLatin1String(name);
        const QString usage = QStringLiteral("Usage: %1 [options]\n").arg(program);
        const QString versionLine = QStringLiteral("%1 %2\n").arg(program, version);
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", name, what) << QString::fromLatin1(path);
        };
        row("--help") << QStringList{"--help"} << 0 << usage << QString();
        row("-h") << QStringList{"-h"} << 0 << usage << QString();
        row("--version") << QStringList{"--version"} << 0 << versionLine << QString();
        row("-v") << QStringList{"-v"} << 0 << versionLine << QString();
        // Help wins over a mistake beside it.
        row("--help with a mistake")
            << QStringList{"--nonsense", "--help"} << 0 << usage << QString();
        row("unknown option")
            << QStringList{"--foo"} << 2 << QString()
            << QStringLiteral("%1: unknown option '--foo'; try --help\n").arg(program);
        row("unknown option with a value")
            << QStringList{"--foo=1"} << 2 << QString()
            << QStringLiteral("%1: unknown option '--foo=1'; try --help\n").arg(program);
        row("unknown short option")
            << QStringList{"-x"} << 2 << QString()
            << QStringLiteral("%1: unknown option '-x'; try --help\n").arg(program);
        row("stray argument")
            << QStringList{"clients.txt"} << 2 << QString()
            << QStringLiteral("%1: unexpected argument 'clients.txt'; try --help\n").arg(program);
    }
    // Qt's own options pass to the application object; a mistake beside them is still one.
    QTest::newRow("ZRTherapy -platform, -style and --version")
        << QStringLiteral(ZRTHERAPY_PATH)
        << QStringList{"-platform", "offscreen", "-style=fusion", "--version"} << 0
        << QStringLiteral("ZRTherapy %1\n").arg(version) << QString();
    QTest::newRow("Setup -platform and an unknown option")
        << QStringLiteral(SETUP_PATH) << QStringList{"-platform", "offscreen", "--silent"} << 2
        << QString() << QStringLiteral("Setup: unknown option '--silent'; try --help\n");
    // Called through the package's link, the usage names the link.
    QTest::newRow("Setup as kxt-generator-setup --help")
        << QStringLiteral("link:kxt-generator-setup") << QStringList{"--help"} << 0
        << QStringLiteral("Usage: kxt-generator-setup [options]\n") << QString();
    QTest::newRow("ZRTherapy -platform without its value")
        << QStringLiteral(ZRTHERAPY_PATH) << QStringList{"-platform"} << 2 << QString()
        << QStringLiteral("ZRTherapy: missing value after '-platform'; try --help\n");
    // Without a display a window cannot open: one line and exit 1, nothing touched.
    for (const auto &[name, path] :
         {std::pair{"ZRTherapy", ZRTHERAPY_PATH}, std::pair{"Setup", SETUP_PATH}})
        QTest::addRow("%s without a display", name)
            << QString::fromUtf8(path) << QStringList() << 1 << QString()
            << QStringLiteral("%1: no desktop to show its window on (neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set); start it from a desktop session\n")
                   .arg(QLatin1String(name));
    // The device's own options stay; only Qt's GUI options are not its business.
    QTest::newRow("DeviceSim --port and --version")
        << QStringLiteral(DEVICESIM_PATH) << QStringList{"--port", "5", "--version"} << 0
        << QStringLiteral("DeviceSim %1\n").arg(version) << QString();
    QTest::newRow("DeviceSim --port without its value")
        << QStringLiteral(DEVICESIM_PATH) << QStringList{"--port"} << 2 << QString()
        << QStringLiteral("DeviceSim: missing value after '--port'; try --help\n");
    QTest::newRow("DeviceSim -platform")
        << QStringLiteral(DEVICESIM_PATH) << QStringList{"-platform", "offscreen"} << 2 << QString()
        << QStringLiteral("DeviceSim: unknown option '-platform'; try --help\n");
}

void CommandLineTest::answersBeforeAnythingElse() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TestDrive drive;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The drive's own folder: drive C, dosdevices and the pretend machine's root, all absent
    // or empty unless the program made something.
    const QString root = QDir(drive.driveC() + QStringLiteral("/..")).absolutePath();
    const QStringList before = entriesBelow(root);
    const QString record = home.filePath(QStringLiteral("record.txt"));
    QProcessEnvironment environment = withoutDisplay(home.path());
    environment.insert(QStringLiteral("ZRT_DIALOG_RECORD"), record);
    environment.insert(QStringLiteral("ZRT_SETUP_RECORD"), record);

    QTemporaryDir links;
    if (program.startsWith(QLatin1String("link:"))) {
        const QString link = links.filePath(program.mid(5));
        QVERIFY(QFile::link(QStringLiteral(SETUP_PATH), link));
        program = link;
    }
    // From an empty folder: Setup would take it for a medium.
    const Ended ended = run(program, arguments, environment, home.path());
    QVERIFY(ended.finished);
    QCOMPARE(ended.exitCode, exitCode);
    QCOMPARE(ended.err, err);
    QVERIFY2(ended.out.startsWith(out), qPrintable(ended.out));
    if (exitCode == 0 && out.startsWith(QLatin1String("Usage:"))) {
        QVERIFY(ended.out.contains(QLatin1String("--version")));
        // One line that says what the program is, and none of Qt's options.
        QVERIFY(ended.out.section(QLatin1Char('\n'), 1, 1).length() > 20);
        QVERIFY(!ended.out.contains(QLatin1String("platform")));
    }
    if (out.isEmpty()) QVERIFY(ended.out.isEmpty());
    QCOMPARE(entriesBelow(root), before);
    QCOMPARE(entriesBelow(home.path()), QStringList());
}

// The window's program speaks the language its window will (the drive's, or the desktop's
// before any was chosen), the installer the desktop's.
void CommandLineTest::inTheLanguageTheUserReads_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("driveLanguage"); // -1: no language file yet
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // standard output begins with this
    QTest::addColumn<QString>("err"); // standard error, whole
    const QString zrtherapy = QStringLiteral(ZRTHERAPY_PATH);
    const QString setup = QStringLiteral(SETUP_PATH);
    QTest::newRow("no display, German desktop")
        << zrtherapy << "de_DE.UTF-8" << -1 << QStringList() << 1 << QString()
        << QString::fromUtf8(
               u8"ZRTherapy: kein Desktop, auf dem das Fenster erscheinen kann (weder DISPLAY noch "
               u8"WAYLAND_DISPLAY ist gesetzt); starten Sie es aus einer Desktop-Sitzung\n");
    QTest::newRow("no display, French desktop: none of the five")
        << zrtherapy << "fr_FR.UTF-8" << -1 << QStringList() << 1 << QString()
        << "ZRTherapy: no desktop to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set); start it from a desktop session\n";
    QTest::newRow("the drive's Czech over a German desktop")
        << zrtherapy << "de_DE.UTF-8" << 0 << QStringList{"--bogus"} << 2 << QString()
        << QString::fromUtf8(u8"ZRTherapy: neznámá volba „--bogus“; zkuste --help\n");
    QTest::newRow("the drive's Czech for a value missing")
        << zrtherapy << "C.UTF-8" << 0 << QStringList{"-platform"} << 2 << QString()
        << QString::fromUtf8(u8"ZRTherapy: za „-platform“ chybí hodnota; zkuste --help\n");
    QTest::newRow("the drive's Swedish help")
        << zrtherapy << "C.UTF-8" << 3 << QStringList{"--help"} << 0
        << QString::fromUtf8(u8"Användning: ZRTherapy [flaggor]\nKXT Generator: spelar "
                             u8"terapiprogram på en frekvensterapienhet ansluten till en\n"
                             u8"serieport.\n\nFlaggor:\n  -h, --help, -?  Visar den här hjälpen.\n")
        << QString();
    QTest::newRow("Setup's help, German desktop")
        << setup << "de_DE.UTF-8" << -1 << QStringList{"--help"} << 0
        << QStringLiteral("Aufruf: Setup [Optionen]\n") << QString();
    QTest::newRow("Setup's refusal, Russian desktop, whatever the drive")
        << setup << "ru_RU.UTF-8" << 0 << QStringList{"-x", "--port"} << 2 << QString()
        << QString::fromUtf8(u8"Setup: неизвестный параметр «-x»; см. --help\n");
}

void CommandLineTest::inTheLanguageTheUserReads() {
    QFETCH(QString, program);
    QFETCH(QString, locale);
    QFETCH(int, driveLanguage);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    TestDrive drive;
    if (driveLanguage >= 0) drive.putLanguage(driveLanguage);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = withoutDisplay(home.path());
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.insert(QLatin1String(name), locale);
    const Ended ended = run(program, arguments, environment, home.path());
    QVERIFY(ended.finished);
    QCOMPARE(ended.exitCode, exitCode);
    QCOMPARE(ended.err, err);
    QVERIFY2(ended.out.startsWith(out), qPrintable(ended.out));
}

// The program on a drive Setup has never seen: one message in words a user understands, the
// missing pictures in its details, and an end with a failure, the drive left as it was.
void CommandLineTest::missingInstallationIsExplainedAndEnds_data() {
    // Before any language was chosen, the desktop's language; English for one of none of five.
    QTest::addColumn<QString>("desktopLocale");
    QTest::addColumn<int>("language");
    QTest::newRow("German desktop") << "de_DE.UTF-8" << 2;
    QTest::newRow("Czech desktop") << "cs_CZ.UTF-8" << 0;
    QTest::newRow("Russian desktop") << "ru_RU.UTF-8" << 4;
    QTest::newRow("French desktop: English") << "fr_FR.UTF-8" << 1;
    QTest::newRow("no language at all (C): English") << "C.UTF-8" << 1;
}

void CommandLineTest::missingInstallationIsExplainedAndEnds() {
    QFETCH(QString, desktopLocale);
    QFETCH(int, language);
    TestDrive drive;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString record = home.filePath(QStringLiteral("record.txt"));
    QProcessEnvironment environment = withoutDisplay(home.path());
    environment.insert(QStringLiteral("ZRT_DIALOG_RECORD"), record);
    environment.insert(QStringLiteral("LC_ALL"), desktopLocale);
    environment.insert(QStringLiteral("LANG"), desktopLocale);

    // The platform comes as a Qt option: without it there is no display to start on.
    const Ended ended =
        run(QStringLiteral(ZRTHERAPY_PATH), {"-platform", "offscreen"}, environment, home.path());
    QVERIFY(ended.finished);
    QCOMPARE(ended.exitCode, 1);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList shown =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0], QStringLiteral("message: ") + i18n::notInstalledText(language));
    QVERIFY2(shown[1].startsWith(QStringLiteral("details: ") +
                                 drive.host(QStringLiteral("C:\\WooKxDaz9\\PicWzrt\\1RED.jpg"))),
             qPrintable(shown[1]));
    QVERIFY(!platform::dirExists(QStringLiteral("C:\\WooKxDaz9")));
    QVERIFY(!platform::dirExists(QStringLiteral("C:\\ZRTherapy")));
}

// A time scale the programs cannot keep is refused by every program that paces itself by it,
// with one line and exit code 2, before anything is made; the window, started from a menu
// where nobody reads standard error, shows it as well.
void CommandLineTest::unusableTimeScaleIsRefused_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("shown"); // in a message box as well
    QTest::newRow("ZRTherapy without a display")
        << QStringLiteral(ZRTHERAPY_PATH) << QStringList() << QStringLiteral("0") << false;
    QTest::newRow("ZRTherapy on a display")
        << QStringLiteral(ZRTHERAPY_PATH) << QStringList{"-platform", "offscreen"}
        << QStringLiteral("3e6") << true;
    QTest::newRow("DeviceSim") << QStringLiteral(DEVICESIM_PATH) << QStringList()
                               << QStringLiteral("nan") << false;
}

void CommandLineTest::unusableTimeScaleIsRefused() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, scale);
    QFETCH(bool, shown);
    TestDrive drive;
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString root = QDir(drive.driveC() + QStringLiteral("/..")).absolutePath();
    const QStringList before = entriesBelow(root);
    const QString record = home.filePath(QStringLiteral("record.txt"));
    QProcessEnvironment environment = withoutDisplay(home.path());
    environment.insert(QStringLiteral("ZRT_DIALOG_RECORD"), record);
    environment.insert(QStringLiteral("ZRT_TIME_SCALE"), scale);
    const Ended ended = run(program, arguments, environment, home.path());
    QVERIFY(ended.finished);
    QCOMPARE(ended.exitCode, 2);
    const QString line = QStringLiteral("%1: ZRT_TIME_SCALE is '%2', not a number from 0.01 to 100 "
                                        "(1 is real time); set it so or unset it")
                             .arg(QFileInfo(program).fileName(), scale);
    // (Qt's own remark on the session may come first where an application object is made.)
    if (shown)
        QVERIFY2(ended.err.endsWith(u'\n' + line + u'\n'), qPrintable(ended.err));
    else
        QCOMPARE(ended.err, line + u'\n');
    QFile file(record);
    QCOMPARE(file.open(QIODevice::ReadOnly), shown);
    if (shown)
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), QStringLiteral("message: ") + line);
    QCOMPARE(entriesBelow(root), before);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
