#pragma once
#include <QString>

// Real file systems that refuse a save, mounted inside a test's own drive: a small tmpfs
// that is full, and a folder bind-mounted read-only. Mounting needs root; the mounts stay in
// a mount namespace of the test process's own (entered before main, while the process has a
// single thread), so nothing of them reaches the machine and they go with the process.
namespace failing_disk {

// Empty when mounts can be made here; else why not (the test then skips itself).
QString unavailable();

} // namespace failing_disk

// A small tmpfs mounted over `folder` (made when missing), empty to begin with. Unmounted
// again when the object goes.
class SmallDisk {
public:
    explicit SmallDisk(const QString &folder, int kibibytes = 512);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Fills the disk with a filler file until not one more byte fits.
    bool fill();
    // Frees what fill() took.
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
};

// `folder` (which must exist) read-only from now on: a bind mount of itself. Unmounted again
// when the object goes.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};
