#pragma once
#include <QString>

// Where the program keeps its state, and the small rules for reading settings files.
namespace settings {

inline const QString settingsDir = QStringLiteral("C:\\WooKxDaz9");
inline const QString dataRoot = QStringLiteral("C:\\ZRTherapy");
inline const QString defaultDatabase = QStringLiteral("C:\\ZRTherapy\\QDBZ5");
inline const QString editorDir = QStringLiteral("C:\\DI_Zuru");
inline const QString picturesDir = QStringLiteral("C:\\WooKxDaz9\\PicWzrt");

// A file of the settings directory, e.g. file("COM_Nr.dat").
QString file(const QString &name);
// A picture of the pictures folder, e.g. picture("1RED.jpg").
QString picture(const QString &name);

// The text that, typed as the port number, reveals the service button: the first line of
// C:\WooKxDaz9\ServiceCode.dat, "7316" when that file is missing or its line is empty.
QString serviceCode();

// The maker's web site, shown in the title bar and opened for the editor's page: the host
// named by the first line of C:\WooKxDaz9\WebHost.txt when that is a plain host name (letters,
// digits, dots and dashes), otherwise the built-in one. Nothing else from the file reaches
// the address that is opened.
QString makerWebHost();
inline const QString defaultWebHost = QStringLiteral("www.kxt-generator.example");

// Port number used when COM_Nr.dat is missing.
constexpr int defaultPortNumber = 3;

// The selected item of a radio group with `count` choices from a stored index: an index
// beyond the last choice selects the last one, one below 0 selects none (-1).
int radioIndexFromSetting(int stored, int count);

} // namespace settings
