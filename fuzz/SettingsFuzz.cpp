// The small settings files, one per input: the first byte chooses the reader (its value modulo
// the number of readers, so '0' to '7' do), the rest is the file's content. Each reader is
// followed as far as the program takes what it read. A reader may refuse a file with
// platform::IoError; anything else is a fault.
#include "clients/ClientChecks.h"
#include "clients/ClientFile.h"
#include "clients/ClientFolders.h"
#include "device/PortNumber.h"
#include "fuzz/FuzzDrive.h"
#include "i18n/Catalogue.h"
#include "i18n/Language.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MakerSite.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "playback/ProgramFile.h"
#include "shell/Scaling.h"
#include "shell/Settings.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

const fuzz_drive::Drive &drive() {
    return fuzz_drive::Drive::instance();
}

// The port number file: read as a whole number at start-up (the number names the device), and
// its first line shown and checked in the port number panel. A number the panel accepts is
// saved as its one line, and start-up must read the same number back.
void portNumber(const QByteArray &content) {
    const QString file = shell::settingsFile(QStringLiteral("COM_Nr.dat"));
    drive().put(file, content);
    try {
        platform::SerialPort::devicePathFor(platform::readFirstInt(file));
    } catch (const platform::IoError &) {
    }
    const QString shown = platform::readLines(file).value(0);
    if (device::checkPortNumberText(shown, shell::serviceCode()) == device::PortNumberText::Valid) {
        platform::writeLines(file, {shown});
        const int number = platform::readFirstInt(file);
        fuzz_drive::require(number >= 1 && number <= 99 && QString::number(number) == shown,
                            "an accepted port number reads back as itself");
    }
    drive().remove(file);
}

// The light settings: one stored index per line for the night, stand-by and power groups.
void lightSettings(const QByteArray &content) {
    const QString file = shell::settingsFile(QStringLiteral("KXT_Sett.dat"));
    drive().put(file, content);
    const QStringList lines = platform::readLines(file);
    const int counts[] = {3, 3, 6};
    try {
        for (int i = 0; i < 3; ++i) {
            shell::radioIndexFromSetting(platform::parseInt(lines.value(i), file), counts[i]);
        }
    } catch (const platform::IoError &) {
    }
    drive().remove(file);
}

// Whatever language a file names, every text is looked up in it.
void useLanguage(int languagem) {
    for (const int id : i18n::ids())
        i18n::FATisk(id, languagem);
    for (const int id : i18n::editor::ids())
        i18n::editor::FATisk(id, languagem);
    clients::NameCheck check;
    check.safe = false;
    check.problem = clients::NameProblem::ForbiddenCharacter;
    check.character = QLatin1Char('*');
    clients::unsafeNameText(check, QStringLiteral("Caption"), languagem);
}

// The language file of the program (binary) or, when it is missing, the companion editor's
// (text).
void language(const QByteArray &content, bool own) {
    const QString file = own ? shell::settingsFile(QStringLiteral("dLangv.dat"))
                             : QStringLiteral("C:\\DI_Zuru\\dLangv.dat");
    drive().put(file, content);
    try {
        useLanguage(i18n::readStartupLanguage());
    } catch (const platform::IoError &) {
    }
    if (own) {
        try {
            useLanguage(i18n::languageFromBytes(content));
        } catch (const platform::IoError &) {
        }
    }
    drive().remove(file);
}

// The font scale file of the program or, when it is missing, the companion editor's.
void fontScale(const QByteArray &content, bool own) {
    const QString file = own ? shell::settingsFile(QStringLiteral("datFontScale.dat"))
                             : QStringLiteral("C:\\DI_Zuru\\datFontScale.dat");
    drive().put(file, content);
    try {
        const int base = shell::readBaseFontSize();
        for (const bool compact : {false, true})
            shell::fontSizes(base, compact);
    } catch (const platform::IoError &) {
    }
    drive().remove(file);
}

// The path files: the client database folder, the redirected data root, and the files that
// hand a client or a program file from one program to the other. Only what reads is followed
// here: the host paths they name are looked at, never written.
void pathFiles(const QByteArray &content) {
    const QString files[] = {clients::databaseFolderFile(), clients::dataRootFile(),
                             clients::handOverFile(), clients::lastSavedFile(),
                             QStringLiteral("C:\\WooKxDaz9\\AdresaAktKX.txt")};
    const QString file = files[content.isEmpty() ? 0 : uchar(content.back()) % std::size(files)];
    drive().put(file, content);
    const QString line = clients::readFirstLine(file);
    const QString root = clients::cleanDataRoot(line);
    playback::isInDataRoot(line, root);
    playback::isInDataRoot(line, shell::dataRoot + QLatin1Char('\\'));
    playback::baseName(line);
    clients::clientFilePath(line, QStringLiteral("X"));
    clients::clientDataFolder(root, QStringLiteral("X"));
    platform::fileExists(line);
    platform::dirExists(line);
    platform::windowsPath(platform::hostPath(line));
    platform::joinPath(line, QStringLiteral("X"));
    try {
        platform::parseInt(line, file);
    } catch (const platform::IoError &) {
    }
    try {
        platform::readFirstInt(file);
    } catch (const platform::IoError &) {
    }
    drive().remove(file);
}

// The service code and the maker's web host: nothing from the host file but a plain host name
// may reach the address that is opened.
void serviceAndWebHost(const QByteArray &content) {
    const QString files[] = {shell::settingsFile(QStringLiteral("ServiceCode.dat")),
                             shell::settingsFile(QStringLiteral("WebHost.txt"))};
    for (const QString &file : files)
        drive().put(file, content);
    device::checkPortNumberText(QStringLiteral("7316"), shell::serviceCode());
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9.-]{1,253}$"));
    fuzz_drive::require(plainHost.match(platform::makerWebHost()).hasMatch(),
                        "the web host is a plain host name");
    for (const QString &file : files)
        drive().remove(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const QByteArray content(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 8) {
    case 0:
        portNumber(content);
        break;
    case 1:
        lightSettings(content);
        break;
    case 2:
        language(content, true);
        break;
    case 3:
        language(content, false);
        break;
    case 4:
        fontScale(content, true);
        break;
    case 5:
        fontScale(content, false);
        break;
    case 6:
        pathFiles(content);
        break;
    case 7:
        serviceAndWebHost(content);
        break;
    }
    return 0;
}
