#include "setup/Installation.h"
#include "setup/Catalogue.h"
#include "setup/FilePlan.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MakerSite.h"
#include "platform/Paths.h"
#include "platform/Shortcut.h"
#include "platform/Texts.h"
#include "platform/Translations.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtEndian>

#include <utility>

namespace setup {

namespace {

const QString settingsDir = QStringLiteral("C:\\WooKxDaz9");
const QString programDir = QStringLiteral("C:\\WinZRT");
const QString editorDir = QStringLiteral("C:\\DI_Zuru");
const QString editorDataDir = QStringLiteral("C:\\DI_Zuru Data");
const QString languageFile = QStringLiteral("dLangv.dat");

QString in(const QString &folder, const QString &name) {
    return platform::joinPath(folder, name);
}

// The medium's side of a copy: relative to the working directory.
QString medium(const QString &folder, const QString &name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('\\') + name;
}

void remove(const QString &path) {
    try {
        platform::removeFile(path);
    } catch (const platform::IoError &) {
        // Left in place; the installation goes on.
    }
}

// An old version's shortcut, in whichever form it reached the desktop.
void removeShortcut(const QString &path) {
    try {
        platform::removeShortcut(path);
    } catch (const platform::IoError &) {
        // Left in place; the installation goes on.
    }
}

int languageIn(const QString &path) {
    const QByteArray bytes = platform::readBytes(path);
    if (bytes.size() < 4)
        // Told before the installer knows its language.
        throw platform::IoError(
            platform::text(platform::TextId::LanguageFileTooShort, platform::desktopLanguage())
                .arg(path)
                .toStdString());
    return qFromLittleEndian<qint32>(bytes.constData());
}

} // namespace

Installation::Installation(SetupHost host) : m_host(std::move(host)) {}

// One level, only where it is missing.
void Installation::makeDir(const QString &path) {
    if (platform::dirExists(path) || platform::makeDir(path) || platform::dirExists(path)) return;
    m_failures.append(platform::text(platform::TextId::CannotCreateFolder).arg(path));
}

void Installation::copy(const QString &from, const QString &to, Copier how) {
    // A medium without the file is still a medium: its other files are installed.
    if (!platform::fileExists(from)) return;
    try {
        how(from, to);
    } catch (const platform::IoError &error) {
        m_failures.append(QString::fromUtf8(error.what()));
    }
}

void Installation::copyAll(const QString &fromFolder, const QStringList &names,
                           const QString &toFolder) {
    for (const QString &name : names)
        copy(medium(fromFolder, name), in(toFolder, name));
}

// A shortcut reaches the desktop in the host's form; one that cannot be placed counts like a
// copy that failed.
void Installation::place(const QString &shortcut, const QString &onDesktop,
                         const QString &missingProgramPage) {
    if (!platform::fileExists(shortcut)) return;
    try {
        platform::placeShortcut(shortcut, onDesktop, missingProgramPage);
    } catch (const platform::IoError &error) {
        m_failures.append(QString::fromUtf8(error.what()));
    }
}

bool Installation::run() {
    readLanguage();
    if (!isMedium()) {
        m_host.failure(setupText(SetupText::NotAMedium, Languagem,
                                 QDir::toNativeSeparators(QDir::currentPath())));
        return false;
    }
    chooseMode();
    makeDirectories();
    if (!platform::dirExists(settingsDir)) {
        // Nothing would be installed, and a marker would turn the next run into an upgrade
        // that never brings the first installation's data.
        m_host.failure(setupText(SetupText::NoSettingsFolder, Languagem,
                                 QDir::toNativeSeparators(platform::hostPath(settingsDir))));
        return false;
    }
    if (instal) copyInitialData();
    copyPictureSet();
    copyProgramLists();
    removeOldVersions();
    copyPrograms();
    copyDriver();
    copySettingsDocuments();
    installEditorFiles();
    placeShortcuts();
    copyManuals();
    markInstallation();
    reportCompletion();
    if (!m_failures.isEmpty()) return false;
    cleanUpMedium();
    return true;
}

void Installation::readLanguage() {
    // An installed language wins over the medium's: an upgrade keeps the user's choice.
    const QString installed = in(settingsDir, languageFile);
    if (platform::fileExists(installed))
        Languagem = languageIn(installed);
    else if (platform::fileExists(languageFile))
        Languagem = languageIn(languageFile);
    else
        Languagem = platform::desktopLanguage(); // a medium without a language file
    platform::useLanguage(Languagem);
}

bool Installation::isMedium() const {
    // A medium whose programs the clean-up has taken is still one for an upgrade.
    return platform::fileExists(medium(QStringLiteral("DWin"), QStringLiteral("KXT GENER.exe"))) ||
           (platform::fileExists(QStringLiteral("ClearSet.txt")) &&
            platform::dirExists(QStringLiteral("Data")));
}

void Installation::chooseMode() {
    instal = !platform::fileExists(installationMarker);
    upgrade = !instal;
}

void Installation::makeDirectories() {
    for (const char *path :
         {"C:\\ZRTherapy", "C:\\ZRTherapy\\QDBZ5", "C:\\WinZRT", "C:\\WooKxDaz9",
          "C:\\WooKxDaz9\\PrepSwich", "C:\\WooKxDaz9\\PfromKX", "C:\\WooKxDaz9\\PicWzrt"})
        makeDir(QString::fromLatin1(path));
}

void Installation::copyInitialData() {
    copyAll(QStringLiteral("Data"), initialData(), settingsDir);
    copy(languageFile, in(settingsDir, languageFile));
}

void Installation::copyPictureSet() {
    copyAll(QStringLiteral("Data"), pictureSet(), in(settingsDir, QStringLiteral("PicWzrt")));
}

void Installation::copyProgramLists() {
    copyAll(QStringLiteral("DataFr"), programLists(), in(settingsDir, QStringLiteral("PfromKX")));
}

void Installation::removeOldVersions() {
    for (const OldFile &old : oldVersions()) {
        if (old.where == OldFile::WinZRT) {
            remove(in(programDir, old.name));
        } else if (old.name.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive)) {
            removeShortcut(onDesktop(old.name));
        } else {
            remove(onDesktop(old.name));
        }
    }
}

void Installation::copyPrograms() {
    copyAll(QString(), {QStringLiteral("KXT GENER.lnk"), QStringLiteral("Timing ZRT.lnk")},
            programDir);
    // The installed package's medium: the launchers keep starting its program after the
    // package is upgraded, never a copy of an old version.
    const QStringList programs = {QStringLiteral("KXT GENER.exe"), QStringLiteral("Q ZIvozi.exe")};
    for (const QString &program : programs)
        copy(medium(QStringLiteral("DWin"), program), in(programDir, program),
             platform::installProgram);
    copyRuntime(programs);
}

// Whatever else lies beside the program on the medium goes with it, folders and all: on
// Windows the program's runtime (Qt's libraries and plug-ins, the compiler's runtime, Qt's
// translations) and kxt-play, since the machine has no Qt of its own. The Linux medium has
// nothing else there.
void Installation::copyRuntime(const QStringList &programs) {
    const QString mediumDir = QStringLiteral("DWin");
    const QDir root(QFileInfo(platform::hostPath(mediumDir)).absoluteFilePath());
    QDirIterator files(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = root.relativeFilePath(files.next());
        if (programs.contains(relative, Qt::CaseInsensitive)) continue;
        const QStringList parts = relative.split(QLatin1Char('/'));
        QString to = programDir;
        for (const QString &folder : parts.mid(0, parts.size() - 1)) {
            to = in(to, folder);
            makeDir(to);
        }
        copy(medium(mediumDir, parts.join(QLatin1Char('\\'))), in(to, parts.last()));
    }
}

void Installation::copyDriver() {
    const QString driverDir = in(settingsDir, QStringLiteral("CH341SER"));
    makeDir(driverDir);
    makeDir(in(driverDir, QStringLiteral("DRVSETUP64")));
    copyAll(QStringLiteral("CH341SER"), driverFiles(), driverDir);
    // On Windows the driver comes from Windows itself: the desktop's "KXT Driver" opens this
    // note on finding the adapter's COM number, in the language installed. UTF-8 with its
    // mark, which Notepad reads in any code page (Russian has none in the users' code page).
    if (!platform::onWindows()) return;
    try {
        platform::writeBytes(in(driverDir, QStringLiteral("WINDOWS.txt")),
                             "\xEF\xBB\xBF" + windowsAdapterNote(Languagem).toUtf8());
    } catch (const platform::IoError &error) {
        m_failures.append(QString::fromUtf8(error.what()));
    }
}

void Installation::copySettingsDocuments() {
    copyAll(QStringLiteral("DataFr"), settingsDocuments(), settingsDir);
}

void Installation::installEditorFiles() {
    const QString vov = in(editorDataDir, QStringLiteral("VOV"));
    const QString documents = in(editorDataDir, QStringLiteral("Dokum"));
    const QString programs = in(editorDataDir, QStringLiteral("Program"));
    for (const QString &folder : {editorDir, editorDataDir, vov, documents, programs})
        makeDir(folder);

    copyAll(QStringLiteral("Data"), editorDocuments(), editorDir);
    copyAll(QStringLiteral("Data"), editorDocuments(), settingsDir);
    copyAll(QString(), editorManuals(), documents);
    // The medium's language every time: the editor follows the installer.
    copy(languageFile, in(editorDir, languageFile));
    const QString zrtrinKxt = QStringLiteral("ZrtrinKXT.txt");
    copyAll(QStringLiteral("Data"), editorLists(), vov);
    copyAll(QStringLiteral("DataFr"), {zrtrinKxt}, vov);
    copyAll(QStringLiteral("Data"), editorPrograms(), programs);
    copyAll(QStringLiteral("DataFr"), {zrtrinKxt}, programs);
    copyAll(QStringLiteral("Data"), editorListDocuments(), documents);

    for (const QString &old : oldEditors())
        remove(onDesktop(old));
    // Where the editor itself is not installed (a medium without it), its launcher opens the
    // page the program opens when it cannot find the editor.
    place(QStringLiteral("DI Zuru.lnk"), onDesktop(QStringLiteral("DI Zuru.lnk")),
          platform::editorPageAddress());
    place(QStringLiteral("DI_Zuru DATA.lnk"), onDesktop(QStringLiteral("DI_Zuru DATA.lnk")));
    const QString manual = editorManual(Languagem);
    if (!manual.isEmpty()) copy(manual, onDesktop(manual));
    copyAll(QString(), {QStringLiteral("DI Zuru.exe"), QStringLiteral("KX ZIvozi.exe")}, editorDir);
}

void Installation::placeShortcuts() {
    const QString driverShortcut = QStringLiteral("C:\\WooKxDaz9\\CH341SER\\SETUP_Driver.lnk");
    place(driverShortcut, onDesktop(QStringLiteral("KXT Driver.lnk")));
    place(in(programDir, QStringLiteral("KXT GENER.lnk")),
          onDesktop(QStringLiteral("KXT GENER.lnk")));
    place(QStringLiteral("ZU Darorov DATA.lnk"), onDesktop(QStringLiteral("ZU Darorov DATA.lnk")));
    m_host.shellOpen(QStringLiteral("c:\\WooKxDaz9\\CH341SER\\SETUP_Driver.lnk"));
}

void Installation::copyManuals() {
    copyAll(QString(), manuals(), settingsDir);
    const QString manual = QStringLiteral("KXT Virir.pdf");
    copy(in(settingsDir, manual), onDesktop(manual));
}

// After every copy: the marker turns each later run into an upgrade, which never brings the
// first installation's data, so a first installation leaves it only once it is whole.
void Installation::markInstallation() {
    if (instal && !m_failures.isEmpty()) return;
    try {
        platform::createFlag(installationMarker);
    } catch (const platform::IoError &error) {
        m_failures.append(QString::fromUtf8(error.what()));
    }
}

void Installation::reportCompletion() {
    if (m_failures.isEmpty()) {
#ifdef Q_OS_WIN
        m_host.message(FATisk(instal ? 1 : 3, Languagem), QString());
#else
        // The driver package is Windows's; here what the user may need is access to the
        // adapter, said where it is seen rather than in a file on the medium.
        m_host.message(FATisk(instal ? 1 : 3, Languagem), adapterNote(Languagem));
#endif
        return;
    }
    m_host.failure(
        incompleteText(Languagem, QDir::toNativeSeparators(platform::driveCRoot()), m_failures));
}

// Not after an incomplete installation: the user needs the medium whole to run it again.
void Installation::cleanUpMedium() {
    if (!platform::fileExists(QStringLiteral("ClearSet.txt"))) return;
    // The installed package's medium belongs to the package manager, and the users' programs
    // are links into it.
    if (platform::isLink(medium(QStringLiteral("DWin"), QStringLiteral("KXT GENER.exe")))) return;
    const QStringList programs = clearedPrograms();
    for (const QString &program : programs)
        if (!platform::fileExists(in(programDir, program))) return;
    for (const QString &program : programs)
        remove(medium(QStringLiteral("DWin"), program));
}

QString Installation::onDesktop(const QString &name) {
    if (m_desktop.isEmpty()) m_desktop = m_host.desktopDir();
    return in(m_desktop, name);
}

} // namespace setup
