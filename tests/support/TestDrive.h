#pragma once
#include <QString>
#include <QTemporaryDir>

// A fresh temporary drive root for one test: $ZRT_DRIVE_C points at <tmp>/drive_c, so
// "C:\..." paths land there and dosdevices/ sits beside it, as under Wine.
class TestDrive {
public:
    TestDrive();
    ~TestDrive();
    bool isValid() const { return m_dir.isValid(); }
    // Host path of drive C.
    QString driveC() const;
    // Host path of the dosdevices folder beside it.
    QString dosdevices() const;
    // Host path of a Windows path below C: ("C:\WooKxDaz9\x.dat").
    QString host(const QString &windowsPath) const;
    // Writes bytes to a Windows path, creating folders on the way.
    void put(const QString &windowsPath, const QByteArray &bytes) const;
    // Copies the generated pictures into C:\WooKxDaz9\PicWzrt.
    void installPictures() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
