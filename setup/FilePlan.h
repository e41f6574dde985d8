#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The installer's lists of files: what it takes from the medium and where it goes. Medium
// paths are relative to the medium's root (the installer's working directory), with '\'.
// The build lays out the medium from these same lists.
namespace setup {

// Data\: the initial settings data for C:\WooKxDaz9, copied on a first installation only.
QStringList initialData();
// Data\: the picture set for C:\WooKxDaz9\PicWzrt: the main program's indicator and
// progress strip pictures, preparation lists and pictures, documents and the companion
// programs' pictures (155 files).
QStringList pictureSet();
// DataFr\: the program lists for C:\WooKxDaz9\PfromKX (96 files).
QStringList programLists();
// DataFr\: documents for C:\WooKxDaz9.
QStringList settingsDocuments();
// Data\: the companion editor's documents, for C:\DI_Zuru and C:\WooKxDaz9.
QStringList editorDocuments();
// Data\: the editor's frequency lists for C:\DI_Zuru Data\VOV ...
QStringList editorLists();
// ... those of them that also go to C:\DI_Zuru Data\Program ...
QStringList editorPrograms();
// ... and the lists' documents for C:\DI_Zuru Data\Dokum.
QStringList editorListDocuments();
// Root: the editor's manuals, one per language, for C:\DI_Zuru Data\Dokum.
QStringList editorManuals();
// The editor's manual placed on the desktop for a language: Czech and German have their
// own, every other language gets the English one; a negative index gets none (empty).
QString editorManual(int languagem);
// CH341SER\: the USB serial driver package, relative to that folder; elsewhere than on
// Windows also LINUX.txt, the note on the adapter that the driver's shortcut opens there.
QStringList driverFiles();
// Root: the manuals for C:\WooKxDaz9.
QStringList manuals();

// A file of an older version, removed when present.
struct OldFile {
    enum Where { Desktop, WinZRT };
    Where where;
    QString name;
};
// Older versions of the sibling program, in the order they are removed.
QList<OldFile> oldVersions();
// Older editor executables on the desktop.
QStringList oldEditors();
// DWin\: the programs whose medium copies are cleaned up once all are installed.
QStringList clearedPrograms();

// Every file of the medium that the installer reads, relative to the medium.
QStringList mediumFiles();

} // namespace setup
