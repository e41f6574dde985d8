#pragma once
#include "platform/Files.h"

#include <QString>

#include <array>
#include <exception>
#include <optional>

// Where the program keeps its state, and the small rules for reading settings files.
namespace shell {

inline const QString settingsDir = QStringLiteral("C:\\WooKxDaz9");
inline const QString dataRoot = QStringLiteral("C:\\ZRTherapy");
inline const QString defaultDatabase = QStringLiteral("C:\\ZRTherapy\\QDBZ5");
inline const QString editorDir = QStringLiteral("C:\\DI_Zuru");
inline const QString picturesDir = QStringLiteral("C:\\WooKxDaz9\\PicWzrt");

// The files of the settings directory the program reads in more than one place, by what they
// say. A flag file says yes by being there.
inline const QString portNumberFile = QStringLiteral("COM_Nr.dat");
inline const QString languageFile = QStringLiteral("dLangv.dat");
inline const QString databaseFolderFile = QStringLiteral("0cestaVOV.txt");
inline const QString programsRootFile = QStringLiteral("0cestaEx.txt");
inline const QString runningMarker = QStringLiteral("RunKXT.dat"); // an instance is running
inline const QString newFirmwareFlag = QStringLiteral("KXT_Color.dat");
inline const QString repeatAllFlag = QStringLiteral("OpakVSEZ.dat");    // play-all repeats the list
inline const QString databaseButtonFlag = QStringLiteral("VisVOV.dat"); // the database button shows
inline const QString closeAfterRunFlag =
    QStringLiteral("CloseByStop.dat"); // a run that ends ends the program
inline const QString darkColoursFlag = QStringLiteral("DarkColor.dat");
inline const QString wishesFlag = QStringLiteral("Wisches.dat");         // wishes are offered
inline const QString protocolsFlag = QStringLiteral("ProtokolSUMA.dat"); // client protocols kept
// The new firmware's light choices: night, stand-by and run light item indexes, a line each.
inline const QString lightSettingsFile = QStringLiteral("KXT_Sett.dat");

// A file of the settings directory, e.g. settingsFile(portNumberFile).
QString settingsFile(const QString &name);
// A picture of the pictures folder, e.g. picture("1RED.jpg").
QString picture(const QString &name);

// The text that, typed as the port number, reveals the service button: the first line of
// C:\WooKxDaz9\ServiceCode.dat, "7316" when that file is missing or its line is empty.
QString serviceCode();

// Port number used when COM_Nr.dat is missing.
constexpr int defaultPortNumber = 3;

// The selected item of a radio group with `count` choices from a stored index: an index
// beyond the last choice selects the last one, one below 0 selects none (-1).
int radioIndexFromSetting(int stored, int count);

// A folder named in a settings file on drive C: a path without a drive letter is taken from
// the root of drive C ("Klienti" and "\Klienti" are "C:\Klienti"), never from wherever the
// program was started. An empty text stays empty.
QString onDriveC(const QString &path);

// A settings file that is present but cannot be read or parsed counts as absent, so that its
// default applies and the program still starts; why goes to standard error, once per file.
void reportIgnoredSetting(const QString &path, const std::exception &error);
template <typename Read>
auto readSetting(const QString &path, Read read) -> std::optional<decltype(read())> {
    if (!platform::fileExists(path)) return std::nullopt;
    try {
        return read();
    } catch (const std::exception &error) {
        reportIgnoredSetting(path, error);
        return std::nullopt;
    }
}

// The stored light choices (night, stand-by, run light item indexes, as stored); nothing when
// the file is missing or unreadable.
std::optional<std::array<int, 3>> storedLightSettings();

// The port number the settings name; the default where they name none.
int storedPortNumber();

} // namespace shell
