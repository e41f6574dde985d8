#pragma once
#include <QString>
#include <QTemporaryDir>

// A fresh temporary drive root for one test: $ZRT_DRIVE_C points at <tmp>/drive_c, so
// "C:\..." paths land there and dosdevices/ sits beside it, as under Wine. $ZRT_HOST_ROOT
// points at the empty <tmp>/host, so a port without a link never reaches this machine's own
// serial devices.
class TestDrive {
public:
    TestDrive();
    ~TestDrive();
    bool isValid() const { return m_dir.isValid(); }
    // Host path of drive C.
    QString driveC() const;
    // Host path of the dosdevices folder beside it.
    QString dosdevices() const;
    // Host folder that stands for the machine's /dev and /sys (empty unless a test fills it).
    QString hostRoot() const;
    // Host path of a Windows path below C: ("C:\WooKxDaz9\x.dat").
    QString host(const QString &windowsPath) const;
    // Writes bytes to a Windows path, creating folders on the way.
    void put(const QString &windowsPath, const QByteArray &bytes) const;
    // Makes `language` (a catalogue index) the program's by its language file: a test that
    // reads what the program adds beyond its catalogues, or the system's reasons, in English
    // says so with 1.
    void putLanguage(int language) const;
    // Copies the generated pictures into C:\WooKxDaz9\PicWzrt.
    void installPictures() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    QByteArray m_previousHost;
    bool m_hadPreviousHost = false;
};
