// The built Setup on the built medium, as a user runs it: working folder the medium unless a
// test says otherwise, drive C a temporary folder, a desktop of its own (an XDG user-dirs
// desktop, "Plocha"). It runs unattended: what it would show and open is recorded in a file.
#include "setup/Catalogue.h"
#include "setup/Installation.h"

#include "sim/PtyDevice.h"
#include "tests/support/DesktopEntry.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/TestDrive.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>
#include <qplatformdefs.h>
#include <tuple>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const QString builtMedium = QStringLiteral(KXT_MEDIUM_DIR);
const QString driverSetup = QStringLiteral("open: c:\\WooKxDaz9\\CH341SER\\SETUP_Driver.lnk");

// What a complete run records: the driver's note opened, then the completion message with, on
// Linux, the note on access to the adapter as its details, in the installer's language.
QStringList completed(const QString &message, int language) {
    QString details = setup::adapterNote(language);
    details.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return {driverSetup, QStringLiteral("message: ") + message,
            QStringLiteral("details: ") + details};
}

QByteArray languageBytes(int index) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(index, bytes.data());
    return bytes;
}

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file and folder below `root` with its size and mode: what an installation made,
// whenever it made it.
QMap<QString, QString> tree(const QString &root) {
    QMap<QString, QString> found;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        found.insert(QDir(root).relativeFilePath(info.filePath()),
                     QStringLiteral("%1 %2")
                         .arg(info.isDir() ? -1 : info.size())
                         .arg(int(info.permissions())));
    }
    return found;
}

unsigned modeOf(const QString &path) {
    QT_STATBUF status;
    if (QT_STAT(QFile::encodeName(path).constData(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

// The desktop's items as Setup places them on Linux, by their names on Windows.
const QStringList desktopItems = {"KXT Driver", "KXT GENER", "ZU Darorov DATA", "DI Zuru",
                                  "DI_Zuru DATA"};

// Every file below `root` with its size, time and permissions.
QMap<QString, QString> snapshot(const QString &root) {
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(QDir(root).relativeFilePath(info.filePath()),
                     QStringLiteral("%1 %2 %3")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(int(info.permissions())));
    }
    return files;
}

} // namespace

class SetupRunTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstInstallationThenUpgrade();
    void mainProgramRunsFromTheInstalledTree();
    void mediumCleanUp_data();
    void mediumCleanUp();
    void installedPackagesProgramIsLinked();
    void missingMediumFilesAreSkipped();
    void aNewAccountGetsItsDesktopFolder_data();
    void aNewAccountGetsItsDesktopFolder();
    void stopsWithTheWindowOpen_data();
    void stopsWithTheWindowOpen();
    void oldVersionsAreRemoved();
    void desktopItemsAreLaunchers();
    void installsOntoAFreshDriveFromAnyFolder_data();
    void installsOntoAFreshDriveFromAnyFolder();
    void refusesAFolderThatIsNoMedium_data();
    void refusesAFolderThatIsNoMedium();
    void quietInstallationTellsByItsExitCode();
    void stopsWhenTheSettingsFolderCannotBeMade();
    void driveThatRefusesTheFiles_data();
    void driveThatRefusesTheFiles();

private:
    struct Run {
        bool ended = false;
        int exitCode = -1;
        QStringList shown; // what it showed and opened, in order
    };
    // Uses a copy of the built medium from now on, so that a test may change it.
    void copyMedium();
    // Runs Setup to its end; returns what it showed and opened, in order, or what went wrong.
    QStringList install();
    // Runs Setup and waits for its end, whatever that is.
    Run runSetup();
    // Runs Setup and expects it to report an error and keep its window open; returns what it
    // showed and opened.
    QStringList installUntilError();
    void startSetup(QProcess &setup);
    QStringList recorded() const;
    QString desktop() const { return m_home->filePath(QStringLiteral("Plocha")); }
    QString onC(const QString &windowsPath) const { return m_drive->host(windowsPath); }
    QString onMedium(const QString &relative) const {
        return m_medium + QLatin1Char('/') + relative;
    }

    std::unique_ptr<TestDrive> m_drive;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_mediumCopy;
    QString m_medium;
    QString m_record;
    // How Setup is started: its environment, the program and its working folder (empty for
    // the medium's).
    QProcessEnvironment m_environment;
    QString m_setup;
    QString m_workingFolder;
    // What an installation onto the test's drive from the medium's folder makes.
    QMap<QString, QString> m_referenceTree;
};

void SetupRunTest::init() {
    m_drive = std::make_unique<TestDrive>();
    m_home = std::make_unique<QTemporaryDir>();
    m_mediumCopy.reset();
    m_medium = builtMedium;
    m_record = m_home->filePath(QStringLiteral("record.txt"));
    m_setup.clear();
    m_workingFolder.clear();
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("HOME"), m_home->path());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                         m_home->filePath(QStringLiteral(".config")));
    m_environment.insert(QStringLiteral("ZRT_SETUP_RECORD"), m_record);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QVERIFY2(QFileInfo::exists(onMedium(QStringLiteral("Setup"))), "build the medium first");
    // The user's desktop is the XDG one; ~/Desktop exists too but is not it.
    write(m_home->filePath(QStringLiteral(".config/user-dirs.dirs")),
          "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n");
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("Plocha")));
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("Desktop")));
}

void SetupRunTest::cleanup() {
    m_drive.reset();
    m_home.reset();
    m_mediumCopy.reset();
}

void SetupRunTest::copyMedium() {
    m_mediumCopy = std::make_unique<QTemporaryDir>();
    const QString copy = m_mediumCopy->filePath(QStringLiteral("medium"));
    QVERIFY(QDir().mkpath(copy));
    // The root's files and the four folders; the build's own files there do not matter.
    for (const QFileInfo &root : QDir(builtMedium).entryInfoList(QDir::Files))
        QVERIFY(QFile::copy(root.filePath(), copy + QLatin1Char('/') + root.fileName()));
    for (const char *folder : {"Data", "DataFr", "DWin", "CH341SER"}) {
        QDirIterator it(builtMedium + QLatin1Char('/') + QLatin1String(folder), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = copy + QLatin1Char('/') + QDir(builtMedium).relativeFilePath(from);
            QVERIFY(QDir().mkpath(QFileInfo(to).absolutePath()));
            QVERIFY(QFile::copy(from, to));
        }
    }
    m_medium = copy;
}

void SetupRunTest::startSetup(QProcess &setup) {
    setup.setProcessEnvironment(m_environment);
    setup.setWorkingDirectory(m_workingFolder.isEmpty() ? m_medium : m_workingFolder);
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    setup.start(m_setup.isEmpty() ? onMedium(QStringLiteral("Setup")) : m_setup, {});
}

QStringList SetupRunTest::recorded() const {
    const QString text = QString::fromUtf8(readAll(m_record));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

SetupRunTest::Run SetupRunTest::runSetup() {
    QFile::remove(m_record);
    QProcess setup;
    startSetup(setup);
    Run run;
    run.ended = setup.waitForFinished(30000);
    if (!run.ended) {
        setup.kill();
        setup.waitForFinished();
    }
    run.exitCode = setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
    run.shown = recorded();
    return run;
}

QStringList SetupRunTest::install() {
    const Run run = runSetup();
    if (!run.ended) {
        qWarning() << "Setup did not end:" << run.shown;
        return {QStringLiteral("(did not end)")};
    }
    if (run.exitCode != 0) {
        qWarning() << "Setup failed:" << run.shown;
        return {QStringLiteral("(exit code %1)").arg(run.exitCode)};
    }
    return run.shown;
}

QStringList SetupRunTest::installUntilError() {
    QFile::remove(m_record);
    QProcess setup;
    startSetup(setup);
    const QDeadlineTimer deadline(30000);
    while (!recorded().join(QLatin1Char('\n')).contains(QLatin1String("error: ")) &&
           !deadline.hasExpired() && setup.state() != QProcess::NotRunning)
        setup.waitForFinished(50);
    // The window stays: the installer is still there a while after the report.
    const bool stayed = !setup.waitForFinished(500);
    setup.kill();
    setup.waitForFinished();
    QStringList shown = recorded();
    if (!stayed) shown.append(QStringLiteral("(ended)"));
    return shown;
}

void SetupRunTest::firstInstallationThenUpgrade() {
    copyMedium();
    write(onMedium(QStringLiteral("dLangv.dat")), languageBytes(2));

    QCOMPARE(install(), completed(QStringLiteral("Installation ist fertig."), 2));
    QCOMPARE(readAll(onC(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"))), languageBytes(2));
    QCOMPARE(readAll(onC(QStringLiteral("C:\\DI_Zuru\\dLangv.dat"))), languageBytes(2));
    const QByteArray dataRoot = readAll(onMedium(QStringLiteral("Data/0cestaEx.txt")));
    QVERIFY(!dataRoot.isEmpty());
    QCOMPARE(readAll(onC(QStringLiteral("C:\\WooKxDaz9\\0cestaEx.txt"))), dataRoot);
    // The folders for clients and protocols, and the settings, are the user's alone.
    for (const char *folder : {"C:\\ZRTherapy", "C:\\WooKxDaz9"}) {
        const QFileInfo made(onC(QString::fromLatin1(folder)));
        QVERIFY2(made.isDir() &&
                     !(made.permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::ExeOther)),
                 folder);
    }
    QCOMPARE(entries(desktop()),
             QStringList({"DI Zuru DE.pdf", "DI Zuru.desktop", "DI_Zuru DATA.desktop",
                          "KXT Driver.desktop", "KXT GENER.desktop", "KXT Virir.pdf",
                          "ZU Darorov DATA.desktop"}));
    QVERIFY(entries(m_home->filePath(QStringLiteral("Desktop"))).isEmpty());

    // The user has chosen Russian and moved the data root since.
    write(onC(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat")), languageBytes(4));
    write(onC(QStringLiteral("C:\\WooKxDaz9\\0cestaEx.txt")), "D:\\Klienti\\\r\n");
    QVERIFY(QDir(desktop()).removeRecursively() && QDir().mkpath(desktop()));

    QCOMPARE(install(), completed(QStringLiteral("Обновление завершено."), 4));
    QCOMPARE(readAll(onC(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"))), languageBytes(4));
    QCOMPARE(readAll(onC(QStringLiteral("C:\\WooKxDaz9\\0cestaEx.txt"))),
             QByteArray("D:\\Klienti\\\r\n"));
    const QStringList upgraded = entries(desktop());
    QVERIFY2(upgraded.contains(QStringLiteral("DI Zuru EN.pdf")), qPrintable(upgraded.join(", ")));
    QVERIFY(!upgraded.contains(QStringLiteral("DI Zuru DE.pdf")));
}

void SetupRunTest::mainProgramRunsFromTheInstalledTree() {
    QCOMPARE(install().size(), 3);

    const QString pictures = onC(QStringLiteral("C:\\WooKxDaz9\\PicWzrt"));
    QCOMPARE(entries(pictures).size(), 155);
    QStringList shown = {"1RED.jpg", "2ORANGE.jpg", "3YELLOW.jpg", "4GREEN.jpg", "TherapyLA.png"};
    for (int frame = 0; frame <= 28; ++frame)
        shown.append(QStringLiteral("TherapyL%1.png").arg(frame));
    for (const QString &picture : shown)
        QCOMPARE(readAll(pictures + QLatin1Char('/') + picture),
                 readAll(QStringLiteral(KXT_PICTURES_DIR "/") + picture));
    QCOMPARE(entries(onC(QStringLiteral("C:\\WooKxDaz9\\PfromKX"))).size(), 96);
    QCOMPARE(entries(onC(QStringLiteral("C:\\DI_Zuru Data\\Program"))),
             QStringList({"Power.txt", "PowerEN.txt", "ZrtrinKXT.txt"}));
    QVERIFY(entries(onC(QStringLiteral("C:\\DI_Zuru Data\\VOV"))).contains("ZrtrinKXT.txt"));

    // The installed program, started as the desktop starts its launcher, greets the device
    // and puts its light in stand-by. The launcher alone says where drive C is: the user's
    // environment names none, and the default one is elsewhere.
    sim::PtyDevice device;
    QVERIFY(device.linkAs(m_drive->dosdevices() + QStringLiteral("/com3")));
    const QString program = onC(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"));
    QVERIFY(QFileInfo(program).isExecutable());
    const auto launcher = desktop_entry::readFile(desktop() + QStringLiteral("/KXT GENER.desktop"));
    QVERIFY(launcher);
    const auto command = desktop_entry::execArguments(launcher->value(QStringLiteral("Exec")));
    QVERIFY2(command && !command->isEmpty(), qPrintable(launcher->value(QStringLiteral("Exec"))));
    QCOMPARE(command->last(), program);
    QCOMPARE(launcher->value(QStringLiteral("Path")), QFileInfo(program).absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("ZRT_DRIVE_C"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), m_home->path());
    QProcess main;
    main.setProcessEnvironment(environment);
    main.setWorkingDirectory(launcher->value(QStringLiteral("Path")));
    main.setProcessChannelMode(QProcess::ForwardedChannels);
    main.start(command->first(), command->mid(1));
    QVERIFY(main.waitForStarted());
    // The greeting, then the stand-by light: judged by the bytes the device read, which no
    // delay of its reader can split or join.
    const bool greeted = device.waitForStream("228866441220", 30000);
    ::kill(static_cast<pid_t>(main.processId()), SIGTERM);
    QVERIFY(main.waitForFinished(10000));
    QVERIFY2(greeted, device.stream().constData());
    QCOMPARE(main.exitCode(), 0);
}

void SetupRunTest::mediumCleanUp_data() {
    QTest::addColumn<bool>("clearSet");
    QTest::addColumn<QStringList>("siblingsInstalled");
    QTest::addColumn<bool>("cleaned");
    const QStringList siblings = {"ZU Darorov.exe", "DU Revere.exe", "ZU Vevez.exe"};
    QTest::newRow("no ClearSet.txt") << false << siblings << false;
    QTest::newRow("ClearSet.txt, all four installed") << true << siblings << true;
    QTest::newRow("ClearSet.txt, one not installed")
        << true << QStringList({"ZU Darorov.exe", "ZU Vevez.exe"}) << false;
}

void SetupRunTest::mediumCleanUp() {
    QFETCH(bool, clearSet);
    QFETCH(QStringList, siblingsInstalled);
    QFETCH(bool, cleaned);
    copyMedium();
    if (clearSet) write(onMedium(QStringLiteral("ClearSet.txt")), "");
    for (const QString &sibling : siblingsInstalled)
        write(onC(QStringLiteral("C:\\WinZRT\\") + sibling), "");
    QMap<QString, QString> expected = snapshot(m_medium);
    if (cleaned) {
        // The sibling programs are on a Windows medium only; ours is on every one.
        for (const char *sibling : {"ZU Darorov.exe", "DU Revere.exe", "ZU Vevez.exe"})
            expected.remove(QStringLiteral("DWin/") + QLatin1String(sibling));
        QVERIFY(expected.remove(QStringLiteral("DWin/KXT GENER.exe")) == 1);
    }

    QCOMPARE(install().size(), 3);
    QCOMPARE(snapshot(m_medium), expected);
    // A cleaned medium is still a medium for an upgrade.
    if (cleaned) QCOMPARE(install(), completed(QStringLiteral("Upgrade ready."), 1));
}

// The medium the package installs links its program to the installed one: a user's
// installation links to it as well, so the desktop launcher starts whatever version the package
// manager has put there since. The package's files are never written through that link, nor
// cleaned up from its medium.
void SetupRunTest::installedPackagesProgramIsLinked() {
    copyMedium();
    const QString mediumProgram = onMedium(QStringLiteral("DWin/KXT GENER.exe"));
    const QString packaged = m_mediumCopy->filePath(QStringLiteral("usr/bin/ZRTherapy"));
    write(packaged, "version 1");
    QVERIFY(QFile::setPermissions(packaged, QFile::permissions(mediumProgram)));
    QVERIFY(QFile::remove(mediumProgram));
    QVERIFY(QFile::link(QStringLiteral("../../usr/bin/ZRTherapy"), mediumProgram));
    // Everything a clean-up of the medium asks for.
    write(onMedium(QStringLiteral("ClearSet.txt")), "");
    for (const char *sibling : {"ZU Darorov.exe", "DU Revere.exe", "ZU Vevez.exe"})
        write(onC(QStringLiteral("C:\\WinZRT\\") + QLatin1String(sibling)), "");

    QCOMPARE(install().size(), 3);
    const QString installed = onC(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"));
    QVERIFY(QFileInfo(installed).isSymLink());
    QCOMPARE(QFileInfo(installed).canonicalFilePath(), QFileInfo(packaged).canonicalFilePath());
    QVERIFY(QFileInfo(installed).isExecutable());
    QVERIFY(QFileInfo(mediumProgram).isSymLink());

    // An upgrade of the package: the new program is renamed over the old one.
    write(packaged + QStringLiteral(".dpkg-new"), "version 2");
    QVERIFY(QFile::setPermissions(packaged + QStringLiteral(".dpkg-new"),
                                  QFile::permissions(packaged)));
    QVERIFY(std::rename(QFile::encodeName(packaged + QStringLiteral(".dpkg-new")).constData(),
                        QFile::encodeName(packaged).constData()) == 0);
    QCOMPARE(readAll(installed), QByteArray("version 2"));
    QCOMPARE(install().size(), 3);
    QCOMPARE(QFileInfo(installed).canonicalFilePath(), QFileInfo(packaged).canonicalFilePath());

    // A medium of plain files installs a copy in place of the link and leaves the package's
    // program as it is.
    QVERIFY(QFile::remove(mediumProgram));
    QVERIFY(QFile::copy(builtMedium + QStringLiteral("/DWin/KXT GENER.exe"), mediumProgram));
    QCOMPARE(install().size(), 3);
    QVERIFY(!QFileInfo(installed).isSymLink());
    QCOMPARE(readAll(installed), readAll(builtMedium + QStringLiteral("/DWin/KXT GENER.exe")));
    QVERIFY(QFileInfo(installed).isExecutable());
    QCOMPARE(readAll(packaged), QByteArray("version 2"));
}

void SetupRunTest::missingMediumFilesAreSkipped() {
    copyMedium();
    for (const char *missing : {"Data/2ORANGE.jpg", "DataFr/Program07.txt", "ZU Darorov DATA.lnk"})
        QVERIFY(QFile::remove(onMedium(QLatin1String(missing))));

    QCOMPARE(install(), completed(QStringLiteral("Instaltion completed."), 1));
    const QStringList pictures = entries(onC(QStringLiteral("C:\\WooKxDaz9\\PicWzrt")));
    QCOMPARE(pictures.size(), 154);
    QVERIFY(!pictures.contains(QStringLiteral("2ORANGE.jpg")));
    QVERIFY(pictures.contains(QStringLiteral("1RED.jpg")));
    QCOMPARE(entries(onC(QStringLiteral("C:\\WooKxDaz9\\PfromKX"))).size(), 95);
    QCOMPARE(entries(onC(QStringLiteral("C:\\WinZRT"))),
             QStringList({"KXT GENER.exe", "KXT GENER.lnk", "Timing ZRT.lnk"}));
    const QStringList onDesktop = entries(desktop());
    QVERIFY(!onDesktop.contains(QStringLiteral("ZU Darorov DATA.desktop")));
    QVERIFY(onDesktop.contains(QStringLiteral("KXT GENER.desktop")));
    QVERIFY(onDesktop.contains(QStringLiteral("KXT Virir.pdf")));
}

// A new account that never had a desktop session has no desktop folder yet: Setup makes the
// one the desktop's settings name (else ~/Desktop) and installs everything.
void SetupRunTest::aNewAccountGetsItsDesktopFolder_data() {
    QTest::addColumn<bool>("userDirs"); // the desktop's user-dirs settings name the folder
    QTest::addColumn<QString>("named"); // what they name below the home; empty: Plocha
    QTest::newRow("named by the user-dirs settings") << true << QString();
    QTest::newRow("named, its parent missing too") << true << QStringLiteral("Moje/Plocha");
    QTest::newRow("no settings: ~/Desktop") << false << QString();
}

void SetupRunTest::aNewAccountGetsItsDesktopFolder() {
    QFETCH(bool, userDirs);
    QFETCH(QString, named);
    QVERIFY(QDir(desktop()).removeRecursively());
    if (!userDirs) {
        QVERIFY(QFile::remove(m_home->filePath(QStringLiteral(".config/user-dirs.dirs"))));
        QVERIFY(QDir(m_home->filePath(QStringLiteral("Desktop"))).removeRecursively());
    }
    if (!named.isEmpty())
        write(m_home->filePath(QStringLiteral(".config/user-dirs.dirs")),
              "XDG_DESKTOP_DIR=\"$HOME/" + named.toUtf8() + "\"\n");
    const QString folder = !userDirs         ? m_home->filePath(QStringLiteral("Desktop"))
                           : named.isEmpty() ? desktop()
                                             : m_home->filePath(named);
    QVERIFY(!QFileInfo::exists(folder));

    QCOMPARE(install(), completed(QStringLiteral("Instaltion completed."), 1));
    QVERIFY(QFileInfo(folder).isDir());
    const QStringList placed = entries(folder);
    QVERIFY2(placed.contains(QStringLiteral("KXT GENER.desktop")), qPrintable(placed.join(u',')));
    QVERIFY(placed.contains(QStringLiteral("KXT Virir.pdf")));
}

void SetupRunTest::stopsWithTheWindowOpen_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("picturesInstalled"); // the steps before the failing one ran
    QTest::newRow("a desktop folder that cannot be made") << "desktop" << QString() << true;
    QTest::newRow("short language file on the medium")
        << "medium language"
        << "dLangv.dat: the language file is shorter than four bytes" << false;
    QTest::newRow("short installed language file")
        << "installed language"
        << "C:\\WooKxDaz9\\dLangv.dat: the language file is shorter than four bytes" << false;
}

void SetupRunTest::stopsWithTheWindowOpen() {
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(bool, picturesInstalled);
    if (fault == QLatin1String("desktop")) {
        // A file where the desktop folder should be.
        QVERIFY(QDir(desktop()).removeRecursively());
        write(desktop(), "not a folder");
        error = setup::setupText(setup::SetupText::NoSettingsFolder, 1, desktop());
    } else if (fault == QLatin1String("medium language")) {
        copyMedium();
        write(onMedium(QStringLiteral("dLangv.dat")), QByteArray(3, '\x01'));
    } else {
        m_drive->put(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"), QByteArray(2, '\x01'));
    }

    QCOMPARE(installUntilError(), QStringList({QStringLiteral("error: ") + error}));
    QCOMPARE(entries(onC(QStringLiteral("C:\\WooKxDaz9\\PicWzrt"))).size(),
             picturesInstalled ? 155 : 0);
    QCOMPARE(QFileInfo::exists(onC(QStringLiteral("C:\\ZRTherapy"))), picturesInstalled);
    // Nothing of the later steps: no program, no marker of an installation.
    QVERIFY(!QFileInfo::exists(onC(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"))));
    QVERIFY(!QFileInfo::exists(onC(setup::installationMarker)));
}

void SetupRunTest::oldVersionsAreRemoved() {
    const QStringList desktopOnly = {
        "ZU Darorov 3_12 CZ.exe", "ZU Darorov 3_24 CZ.exe", "ZU Darorov 3_25 CZ.exe",
        "ZU Darorov 3_26 CZ.exe", "ZU Darorov 3_27 CZ.exe", "ZU Darorov 3_29 CZ.lnk",
        "ZU Darorov 3_30 CZ.lnk", "ZU Darorov 3_40.lnk",    "ZU Darorov 3_41.lnk",
        "ZU Darorov 3_411.lnk",   "DI Zuru 4_3.exe",        "DI Zuru 4_2 CZ.exe",
        "DI Zuru 4_2 EN.exe",     "DI Zuru 4_1  CZ.exe",    "DI Zuru 4_1  EN.exe"};
    const QStringList both = {"ZU Darorov 3_29 CZ.exe", "ZU Darorov 3_30 CZ.exe",
                              "ZU Darorov 3_40.exe", "ZU Darorov 3_41.exe", "ZU Darorov 3_411.exe"};
    const QStringList programFolderOnly = {"ZO Zizevev.lnk", "ZO Zizevev.exe"};
    // Not an old version: stays everywhere.
    const QStringList kept = {"ZU Darorov 3_50.exe", "DI Zuru 4_1 CZ.exe"};
    for (const QString &name : desktopOnly + both + programFolderOnly + kept) {
        write(desktop() + QLatin1Char('/') + name, "old");
        write(onC(QStringLiteral("C:\\WinZRT\\") + name), "old");
    }
    // An old version's shortcut as a launcher, and this version's shortcut as an earlier
    // installation left it (a script named .lnk).
    write(desktop() + QStringLiteral("/ZU Darorov 3_40.desktop"), "old");
    write(desktop() + QStringLiteral("/ZU Darorov 3_50.desktop"), "not an old version");
    write(desktop() + QStringLiteral("/KXT GENER.lnk"), "#!/bin/sh\n");

    QCOMPARE(install().size(), 3);
    QVERIFY(!QFileInfo::exists(desktop() + QStringLiteral("/ZU Darorov 3_40.desktop")));
    QVERIFY(QFileInfo::exists(desktop() + QStringLiteral("/ZU Darorov 3_50.desktop")));
    QVERIFY(!QFileInfo::exists(desktop() + QStringLiteral("/KXT GENER.lnk")));
    QVERIFY(QFileInfo::exists(desktop() + QStringLiteral("/KXT GENER.desktop")));
    for (const QString &name : desktopOnly + both + programFolderOnly + kept) {
        const bool onDesktop = QFileInfo::exists(desktop() + QLatin1Char('/') + name);
        const bool inProgramFolder = QFileInfo::exists(onC(QStringLiteral("C:\\WinZRT\\") + name));
        QVERIFY2(onDesktop == (kept.contains(name) || programFolderOnly.contains(name)),
                 qPrintable(name));
        QVERIFY2(inProgramFolder == (kept.contains(name) || desktopOnly.contains(name)),
                 qPrintable(name));
    }
}

void SetupRunTest::desktopItemsAreLaunchers() {
    QCOMPARE(install().size(), 3);
    for (const QString &item : desktopItems) {
        const QString path = desktop() + QLatin1Char('/') + item + QStringLiteral(".desktop");
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        // Desktops start only launchers that may be executed.
        QCOMPARE(modeOf(path), 0755u);
        const auto entry = desktop_entry::readFile(path);
        QVERIFY2(entry, qPrintable(path));
        QCOMPARE(entry->value(QStringLiteral("Name")), item);
        // What it leads to was installed.
        QString target;
        if (entry->value(QStringLiteral("Type")) == QLatin1String("Application")) {
            const auto command = desktop_entry::execArguments(entry->value(QStringLiteral("Exec")));
            QVERIFY2(command && !command->isEmpty(), qPrintable(path));
            if (command->first() == QLatin1String("sh")) {
                // The editor, which this medium does not carry: started when it is there, its
                // page opened when it is not.
                QCOMPARE(item, QStringLiteral("DI Zuru"));
                QCOMPARE(command->size(), 7);
                QCOMPARE(command->at(4), onC(QStringLiteral("C:\\DI_Zuru\\DI Zuru.exe")));
                QCOMPARE(command->at(6),
                         QStringLiteral("https://www.kxt-generator.example/kx-tool/"));
                continue;
            }
            target = command->last();
        } else {
            QCOMPARE(entry->value(QStringLiteral("Type")), QStringLiteral("Link"));
            target = QUrl(entry->value(QStringLiteral("URL"))).toLocalFile();
        }
        QVERIFY2(QFileInfo::exists(target), qPrintable(item + QStringLiteral(": ") + target));
    }
    QCOMPARE(QUrl(desktop_entry::readFile(desktop() + QStringLiteral("/KXT Driver.desktop"))
                      ->value(QStringLiteral("URL")))
                 .toLocalFile(),
             onC(QStringLiteral("C:\\WooKxDaz9\\CH341SER\\LINUX.txt")));

    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) QSKIP("desktop-file-validate is not installed");
    for (const QString &item : desktopItems) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator,
                       {desktop() + QLatin1Char('/') + item + QStringLiteral(".desktop")});
        QVERIFY(validate.waitForFinished(30000));
        const QString said = QString::fromUtf8(validate.readAll());
        QVERIFY2(validate.exitCode() == 0 && !said.contains(QLatin1String("error:")),
                 qPrintable(item + QStringLiteral(": ") + said));
    }
}

void SetupRunTest::installsOntoAFreshDriveFromAnyFolder_data() {
    QTest::addColumn<QString>("driveVariable"); // null: unset
    QTest::addColumn<QString>("dataHome");      // null: unset
    QTest::addColumn<bool>("fromMedium");       // else started from the home folder
    QTest::addColumn<QString>("driveC");        // where drive C is to appear
    const QString xdgDefault = QStringLiteral("<home>/.local/share/zrtherapy/drive_c");
    QTest::newRow("fresh home, started in the medium's folder")
        << QString() << QString() << true << xdgDefault;
    QTest::newRow("fresh home, started from another folder")
        << QString() << QString() << false << xdgDefault;
    QTest::newRow("XDG_DATA_HOME names a missing folder")
        << QString() << "<home>/data" << false << "<home>/data/zrtherapy/drive_c";
    QTest::newRow("ZRT_DRIVE_C names a missing folder, relative to where Setup started")
        << "new/drive_c" << QString() << false << "<home>/new/drive_c";
}

void SetupRunTest::installsOntoAFreshDriveFromAnyFolder() {
    QFETCH(QString, driveVariable);
    QFETCH(QString, dataHome);
    QFETCH(bool, fromMedium);
    QFETCH(QString, driveC);
    if (m_referenceTree.isEmpty()) {
        // Onto the test's drive, from the medium's folder.
        QCOMPARE(install().size(), 3);
        m_referenceTree = tree(m_drive->driveC());
        QVERIFY(QDir(desktop()).removeRecursively() && QDir().mkpath(desktop()));
    }
    const auto inHome = [this](QString text) {
        return text.replace(QLatin1String("<home>"), m_home->path());
    };
    const QString root = inHome(driveC);
    if (driveVariable.isNull())
        m_environment.remove(QStringLiteral("ZRT_DRIVE_C"));
    else
        m_environment.insert(QStringLiteral("ZRT_DRIVE_C"), driveVariable);
    if (dataHome.isNull())
        m_environment.remove(QStringLiteral("XDG_DATA_HOME"));
    else
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), inHome(dataHome));
    if (!fromMedium) m_workingFolder = m_home->path();
    QVERIFY(!QFileInfo::exists(root));

    QCOMPARE(install(), completed(QStringLiteral("Instaltion completed."), 1));
    QCOMPARE(tree(root), m_referenceTree);
    QVERIFY(QFileInfo(root + QStringLiteral("/../dosdevices")).isDir());
    // The program's launcher starts it on the drive it was installed to.
    const auto launcher = desktop_entry::readFile(desktop() + QStringLiteral("/KXT GENER.desktop"));
    QVERIFY(launcher);
    const auto command = desktop_entry::execArguments(launcher->value(QStringLiteral("Exec")));
    QVERIFY(command);
    QVERIFY2(command->contains(QStringLiteral("ZRT_DRIVE_C=") + QDir::cleanPath(root)),
             qPrintable(command->join(QLatin1Char(' '))));
}

void SetupRunTest::refusesAFolderThatIsNoMedium_data() {
    QTest::addColumn<int>("installedLanguage"); // -1: none installed
    QTest::addColumn<QString>("desktopLocale");
    QTest::addColumn<int>("language");
    QTest::newRow("nothing installed: the desktop's") << -1 << "C.UTF-8" << 1;
    QTest::newRow("nothing installed, a German desktop") << -1 << "de_DE.UTF-8" << 2;
    QTest::newRow("nothing installed, a desktop in none of the five") << -1 << "fr_FR.UTF-8" << 1;
    QTest::newRow("the installed language") << 2 << "ru_RU.UTF-8" << 2;
}

// As a silent installer runs it: no window and no message box stays to be answered, nothing
// is opened, the messages reach standard error and the exit code says how it went.
void SetupRunTest::quietInstallationTellsByItsExitCode() {
    const auto runQuietly = [this](const QString &setupProgram, const QString &folder) {
        QProcess setup;
        setup.setProcessEnvironment(m_environment);
        setup.setWorkingDirectory(folder);
        setup.start(setupProgram, {QStringLiteral("--quiet")});
        const bool ended = setup.waitForFinished(30000);
        if (!ended) setup.kill();
        setup.waitForFinished();
        return std::make_tuple(ended, setup.exitCode(),
                               QString::fromUtf8(setup.readAllStandardError()));
    };
    QFile::remove(m_record);
    const auto [ended, exitCode, told] = runQuietly(onMedium(QStringLiteral("Setup")), m_medium);
    QVERIFY(ended);
    QCOMPARE(exitCode, 0);
    QVERIFY2(told.contains(setup::FATisk(1, 1)), qPrintable(told));
    QVERIFY(QFileInfo::exists(onC(QStringLiteral("C:\\WinZRT\\KXT GENER.exe"))));
    // Neither a recorded dialog nor an opened document.
    QVERIFY(!QFileInfo::exists(m_record));

    const QTemporaryDir elsewhere;
    const QString folder = QFileInfo(elsewhere.path()).canonicalFilePath();
    QVERIFY(QFile::copy(onMedium(QStringLiteral("Setup")), folder + QStringLiteral("/Setup")));
    const auto [refusedEnded, refusedCode, refusal] =
        runQuietly(folder + QStringLiteral("/Setup"), folder);
    QVERIFY(refusedEnded);
    QCOMPARE(refusedCode, 1);
    QVERIFY2(refusal.contains(setup::setupText(setup::SetupText::NotAMedium, 1, folder)),
             qPrintable(refusal));
}

void SetupRunTest::refusesAFolderThatIsNoMedium() {
    QFETCH(int, installedLanguage);
    QFETCH(QString, desktopLocale);
    QFETCH(int, language);
    m_environment.insert(QStringLiteral("LC_ALL"), desktopLocale);
    m_environment.insert(QStringLiteral("LANG"), desktopLocale);
    // Setup alone in a folder of its own, started there.
    const QTemporaryDir elsewhere;
    const QString folder = QFileInfo(elsewhere.path()).canonicalFilePath();
    QVERIFY(QFile::copy(onMedium(QStringLiteral("Setup")), folder + QStringLiteral("/Setup")));
    m_setup = folder + QStringLiteral("/Setup");
    m_workingFolder = folder;
    if (installedLanguage >= 0)
        m_drive->put(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"), languageBytes(installedLanguage));
    const QMap<QString, QString> before = snapshot(m_drive->driveC());

    const Run run = runSetup();
    QVERIFY(run.ended);
    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.shown,
             QStringList({QStringLiteral("error: ") +
                          setup::setupText(setup::SetupText::NotAMedium, language, folder)}));
    QCOMPARE(snapshot(m_drive->driveC()), before);
    QVERIFY(entries(desktop()).isEmpty());
    QCOMPARE(entries(folder), QStringList({"Setup"}));
}

void SetupRunTest::stopsWhenTheSettingsFolderCannotBeMade() {
    // Drive C would lie below a file: not even root can make it.
    write(m_home->filePath(QStringLiteral("blocked")), "a file where a folder should be");
    const QString driveC = m_home->filePath(QStringLiteral("blocked/drive_c"));
    m_environment.insert(QStringLiteral("ZRT_DRIVE_C"), driveC);

    const Run run = runSetup();
    QVERIFY(run.ended);
    QVERIFY(run.exitCode != 0);
    // In the medium's language, English.
    QCOMPARE(run.shown, QStringList({QStringLiteral("error: ") +
                                     setup::setupText(setup::SetupText::NoSettingsFolder, 1,
                                                      driveC + QStringLiteral("/WooKxDaz9"))}));
    QVERIFY(entries(desktop()).isEmpty());
}

void SetupRunTest::driveThatRefusesTheFiles_data() {
    QTest::addColumn<QString>("folder"); // below drive C; empty: drive C itself
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("language");   // installed before; -1: none, the medium's English
    QTest::addColumn<QString>("failed"); // what the first listed file says, in that language
    QTest::addColumn<QString>("reason");
    QTest::newRow("drive C full") << QString() << "full" << -1 << "C:\\"
                                  << "No space left on device";
    QTest::newRow("editor folder read-only") << "DI_Zuru"
                                             << "read-only" << -1 << "C:\\DI_Zuru\\"
                                             << "Read-only file system|is not writable";
    QTest::newRow("editor folder read-only, German installed")
        << "DI_Zuru"
        << "read-only" << 2 << " kann nicht geschrieben werden: "
        << "Read-only file system|nicht schreibbar";
}

void SetupRunTest::driveThatRefusesTheFiles() {
    QFETCH(QString, folder);
    QFETCH(QString, fault);
    QFETCH(int, language);
    QFETCH(QString, failed);
    QFETCH(QString, reason);
    if (const QString why = failing_disk::unavailable(); !why.isEmpty()) QSKIP(qPrintable(why));
    if (language >= 0)
        m_drive->put(QStringLiteral("C:\\WooKxDaz9\\dLangv.dat"), languageBytes(language));
    const QString target = m_drive->driveC() + (folder.isEmpty() ? QString() : u'/' + folder);
    QVERIFY(QDir().mkpath(target));
    std::unique_ptr<SmallDisk> disk;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fault == QLatin1String("full")) {
        // Room for the folders and the first files, far too little for the medium.
        disk = std::make_unique<SmallDisk>(target, 256);
        QVERIFY(disk->isMounted());
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(target);
        QVERIFY(readOnly->isMounted());
    }

    const Run run = runSetup();
    QVERIFY(run.ended);
    QVERIFY(run.exitCode != 0);
    QStringList errors;
    for (const QString &shown : run.shown) {
        QVERIFY2(!shown.startsWith(QLatin1String("message: ")), qPrintable(shown));
        if (shown.startsWith(QLatin1String("error: ")))
            errors << shown.mid(7).replace(QLatin1String("\\n"), QLatin1String("\n"));
    }
    QCOMPARE(errors.size(), 1);
    // In the installer's language, then the first files that did not arrive and why.
    const QString report = errors.first();
    const QString frame = setup::setupText(setup::SetupText::Incomplete,
                                           language >= 0 ? language : 1, m_drive->driveC());
    QVERIFY2(report.startsWith(frame), qPrintable(report));
    const QStringList listed = report.split(u'\n').mid(2);
    QVERIFY2(!listed.isEmpty() && listed.first().contains(failed) &&
                 listed.first().contains(QRegularExpression(reason)),
             qPrintable(report));
    // The next run is a first installation again.
    QVERIFY(!QFileInfo::exists(onC(setup::installationMarker)));
}

QTEST_GUILESS_MAIN(SetupRunTest)
#include "test_setup_run.moc"
