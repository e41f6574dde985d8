#include "sim/PtyDevice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Bytes closer together than this belong to one command.
constexpr auto commandGap = std::chrono::milliseconds(3);

QString systemError(const char *what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

void closeFd(int &fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Terminals whose number another program's lock file names: held open while the next one is
// asked for, so the kernel gives a different number.
constexpr int mostLockedNumbersSkipped = 32;

} // namespace

namespace sim {

// Qt's serial ports lock a terminal in the first of these folders they can write to.
const QStringList &serialLockFolders() {
    static const QStringList folders{
        QStringLiteral("/var/lock"),       QStringLiteral("/run/lock"),
        QStringLiteral("/etc/locks"),      QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"),
        QStringLiteral("/var/tmp"),        QStringLiteral("/var/lock/lockdev")};
    return folders;
}

bool serialLockHeld(const QString &slavePath, const QStringList &folders) {
    QString name = slavePath;
    if (name.startsWith(QLatin1String("/dev/"))) name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString &folder : folders) {
        const QString path = folder + QStringLiteral("/LCK..") + name;
        if (!QFileInfo::exists(path)) continue;
        qint64 pid = 0;
        QString host, application;
        // One that cannot be read is taken as held: passing over a number costs nothing.
        if (!QLockFile(path).getLockInfo(&pid, &host, &application) || pid <= 0) return true;
        if (::kill(pid_t(pid), 0) == 0 || errno == EPERM) return true;
    }
    return false;
}

PtyDevice::PtyDevice(QObject *parent) : QObject(parent) {
    m_clock.start();

    int master = -1;
    const char *name = nullptr;
    std::vector<int> skipped;
    const auto closeSkipped = [&skipped] {
        for (int &fd : skipped)
            closeFd(fd);
    };
    for (;;) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0) {
            m_error = systemError("posix_openpt");
            closeSkipped();
            return;
        }
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
            m_error = systemError("grantpt/unlockpt");
            closeFd(master);
            closeSkipped();
            return;
        }
        name = ::ptsname(master);
        if (!name) {
            m_error = systemError("ptsname");
            closeFd(master);
            closeSkipped();
            return;
        }
        if (!serialLockHeld(QString::fromLocal8Bit(name), serialLockFolders()) ||
            int(skipped.size()) >= mostLockedNumbersSkipped)
            break;
        skipped.push_back(master);
    }
    m_slavePath = QString::fromLocal8Bit(name);

    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    closeSkipped();
    if (m_slave < 0) {
        m_error = systemError("open slave");
        closeFd(master);
        return;
    }
    // Raw: the bytes reach the master exactly as written, and nothing is echoed.
    termios mode{};
    if (::tcgetattr(m_slave, &mode) == 0) {
        ::cfmakeraw(&mode);
        ::tcsetattr(m_slave, TCSANOW, &mode);
    }

    if (::pipe(m_wake) != 0) {
        m_error = systemError("pipe");
        closeFd(m_slave);
        closeFd(master);
        return;
    }
    ::fcntl(m_wake[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(m_wake[1], F_SETFD, FD_CLOEXEC);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    m_master = master;
    m_reader = std::thread([this] { readLoop(); });
}

void PtyDevice::stopReader() {
    if (m_reader.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
        m_reader.join();
    }
}

void PtyDevice::hangUp() {
    stopReader();
    // Closing the master removes the terminal's node and fails every write to it. The slave
    // stays held: while it is open the kernel cannot hand the same number to another
    // terminal, so the program cannot find a stranger's terminal behind the dangling name.
    closeFd(m_master);
}

PtyDevice::~PtyDevice() {
    stopReader();
    for (const QString &link : std::as_const(m_links)) {
        // Only our own link: someone may have pointed the name elsewhere meanwhile.
        if (QFileInfo(link).symLinkTarget() == m_slavePath) QFile::remove(link);
    }
    closeFd(m_wake[0]);
    closeFd(m_wake[1]);
    closeFd(m_slave);
    closeFd(m_master);
}

bool PtyDevice::linkAs(const QString &linkPath) {
    if (!isOpen()) return false;
    const QFileInfo existing(linkPath);
    if (existing.isSymLink()) {
        if (!QFile::remove(linkPath)) return false;
    } else if (existing.exists()) {
        return false;
    }
    if (::symlink(m_slavePath.toLocal8Bit().constData(), linkPath.toLocal8Bit().constData()) != 0)
        return false;
    m_links.append(linkPath);
    return true;
}

QList<PtyDevice::Received> PtyDevice::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

int PtyDevice::count() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_received.size());
}

qint64 PtyDevice::bytesReceived() const {
    std::lock_guard lock(m_mutex);
    return m_stream.size();
}

QByteArray PtyDevice::stream() const {
    std::lock_guard lock(m_mutex);
    return m_stream;
}

bool PtyDevice::waitForStream(const QByteArray &expected, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    QTimer tick;
    tick.start(10);
    for (;;) {
        const QByteArray got = stream();
        const qsizetype common = std::min(got.size(), expected.size());
        if (got.first(common) != expected.first(common)) return false;
        if (got.size() >= expected.size()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool PtyDevice::waitForBytes(qint64 n, int timeoutMs) const {
    // The reader thread records on its own; the caller's events stay untouched, so nothing of
    // the program under test runs meanwhile.
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    while (bytesReceived() < n) {
        if (deadline.hasExpired()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double PtyDevice::elapsedMs() const {
    return m_clock.nsecsElapsed() / 1e6;
}

bool PtyDevice::waitForCount(int n, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    // A new command posts an event to this object's thread and so ends the blocking
    // processEvents(); the ticks cover the deadline and a caller in another thread.
    QTimer tick;
    tick.start(10);
    while (count() < n) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void PtyDevice::record(const QByteArray &bytes, double atMs) {
    {
        std::lock_guard lock(m_mutex);
        m_received.append({bytes, atMs});
        m_stream.append(bytes);
    }
    QMetaObject::invokeMethod(
        this, [this, bytes, atMs] { emit commandReceived(bytes, atMs); }, Qt::QueuedConnection);
}

void PtyDevice::readLoop() {
    using Clock = std::chrono::steady_clock;
    QByteArray pending;
    double pendingAt = 0;
    Clock::time_point lastByte;

    for (;;) {
        int timeout = -1;
        if (!pending.isEmpty()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(lastByte + commandGap - Clock::now());
            timeout = std::max(0, static_cast<int>(left.count()));
        }
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && fds[1].revents) break;

        if (ready > 0 && (fds[0].revents & POLLIN)) {
            char buffer[256];
            const ssize_t got = ::read(m_master, buffer, sizeof buffer);
            if (got > 0) {
                if (pending.isEmpty()) pendingAt = elapsedMs();
                pending.append(buffer, got);
                lastByte = Clock::now();
            }
        } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
            // Not expected while the slave is held open; do not spin if it happens.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }

        if (!pending.isEmpty() && Clock::now() - lastByte >= commandGap) {
            record(pending, pendingAt);
            pending.clear();
        }
    }
    if (!pending.isEmpty()) record(pending, pendingAt);
}

} // namespace sim
