/*
 * Moves the process into a private mount namespace during static initialization, then lets objects
 * mount over folders for as long as they live. Both classes mount only if that first step worked,
 * and keep the outcome in m_mounted, which decides whether the destructor has anything to unmount.
 * Their constructors report no error, so a test has to ask isMounted().
 */
#include "tests/support/FailingDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString fillerName = QStringLiteral(".filler");

// Runs before main: unsharing the mount namespace is refused once a process has threads.
QString enterPrivateMounts() {
    if (::geteuid() != 0) return QStringLiteral("mounting a file system needs root");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace of its own: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Mounts made from now on must not propagate back to the machine.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("cannot make the mounts private: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// The function-local static makes the attempt run once, whoever asks first; later calls get the
// stored reason.
const QString &whyUnavailable() {
    static const QString reason = enterPrivateMounts();
    return reason;
}

// Entered at load time, before QTest starts any thread.
[[maybe_unused]] const bool entered = whyUnavailable().isEmpty();

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

} // namespace

namespace failing_disk {
QString unavailable() {
    return whyUnavailable();
}
} // namespace failing_disk

SmallDisk::SmallDisk(const QString &folder, int kibibytes) : m_folder(folder) {
    if (!failing_disk::unavailable().isEmpty() || !QDir().mkpath(folder)) return;
    const QByteArray options = QStringLiteral("size=%1k,mode=0777").arg(kibibytes).toLatin1();
    m_mounted = ::mount("tmpfs", native(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
    if (m_mounted) ::umount2(native(m_folder).constData(), MNT_DETACH);
}

bool SmallDisk::fill() {
    if (!m_mounted) return false;
    // O_APPEND lets a repeated call continue behind the existing filler instead of overwriting it.
    const int fd = ::open(native(m_folder + QLatin1Char('/') + fillerName).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'x');
    bool full = false;
    while (!full) {
        const ssize_t written = ::write(fd, block.constData(), size_t(block.size()));
        full = written < block.size();
        if (written < 0 && errno != ENOSPC) break;
    }
    // Whatever part of a page is left takes single bytes.
    while (::write(fd, "x", 1) == 1) {
    }
    // errno comes from the single-byte write that just failed, so it is read before close() can
    // change it.
    const bool ok = errno == ENOSPC;
    ::close(fd);
    return ok;
}

void SmallDisk::makeRoom() {
    QFile::remove(m_folder + QLatin1Char('/') + fillerName);
}

// A read-only mount refuses writes even from root, which permission bits would not. It takes two
// calls, since the first bind does not apply MS_RDONLY; if the remount fails, the still writable
// bind is taken away, so isMounted() implies read-only.
ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : m_folder(folder) {
    if (!failing_disk::unavailable().isEmpty()) return;
    const QByteArray path = native(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) return;
    m_mounted = true;
    if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
        ::umount2(path.constData(), MNT_DETACH);
        m_mounted = false;
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (m_mounted) ::umount2(native(m_folder).constData(), MNT_DETACH);
}
