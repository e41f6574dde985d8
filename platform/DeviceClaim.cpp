/*
 * Lets one process at a time claim a device: the device's name becomes a key, and the key names
 * both a system-wide lock and a small text file that describes the holder. On Windows the lock is
 * a named mutex beside the file; elsewhere it is an flock on the file itself. Taking a claim looks
 * first among those this process holds, then tries the lock without waiting, then writes the
 * description. Claims of one device within a process share one state object, whose destruction
 * empties or removes the description and then frees the lock. Queries probe the lock, because a
 * description file alone does not prove that its claim is held.
 */
#include "platform/DeviceClaim.h"
#include "platform/SerialDevices.h"
#include "platform/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

#include <map>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// One "name=value" pair per line. A line break inside `what` becomes a space, since it would
// otherwise start a line of its own when read back.
QByteArray descriptionBytes(const ClaimHolder &holder) {
    QStringList lines = {
        QLatin1String("program=") + holder.program,
        QLatin1String("pid=") + QString::number(holder.pid),
        QLatin1String("user=") + holder.user,
        QLatin1String("since=") + holder.since.toString(Qt::ISODate),
        QLatin1String("port=") + holder.port,
        QLatin1String("device=") + holder.device,
        QLatin1String("what=") + QString(holder.what).replace(u'\n', u' '),
        // Compact JSON is one line.
        QLatin1String("facts=") +
            QString::fromUtf8(QJsonDocument(holder.facts).toJson(QJsonDocument::Compact)),
    };
    return lines.join(u'\n').toUtf8() + '\n';
}

// The reverse of descriptionBytes. Unknown names are skipped and missing ones keep their defaults,
// so empty bytes give a holder with an empty program, which holderText takes as unknown.
ClaimHolder parseDescription(const QByteArray &bytes) {
    ClaimHolder holder;
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n')) {
        // Split at the first equals sign, so a value may hold more of them: "what=a=b" gives the
        // key "what" and the value "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("program"))
            holder.program = value;
        else if (key == QLatin1String("pid"))
            holder.pid = value.toLongLong();
        else if (key == QLatin1String("user"))
            holder.user = value;
        else if (key == QLatin1String("since"))
            holder.since = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("port"))
            holder.port = value;
        else if (key == QLatin1String("device"))
            holder.device = value;
        else if (key == QLatin1String("what"))
            holder.what = value;
        else if (key == QLatin1String("facts"))
            holder.facts = QJsonDocument::fromJson(value.toUtf8()).object();
    }
    return holder;
}

// A folder every user may make claims in, which nobody may take away from another.
QString sharedFolder(const QString &path) {
    // mkpath makes missing parent folders too. Its folders get their rights through the umask,
    // which is why the mode is set separately afterwards.
    if (!QFileInfo(path).isDir()) QDir().mkpath(path);
#ifndef Q_OS_WIN
    // Sticky, as /tmp is: every user makes claims there, nobody removes another's.
    ::chmod(QFile::encodeName(path).constData(), 01777);
#endif
    return path;
}

#ifdef Q_OS_WIN

QString claimFolder() {
    const QString data = qEnvironmentVariable("ProgramData");
    return sharedFolder((data.isEmpty() ? QDir::tempPath() : QDir::fromNativeSeparators(data)) +
                        QStringLiteral("/kxt-generator/claims"));
}

// "\\.\COM3" and "COM3" are the port COM3.
QString keyOf(const QString &device) {
    QString key = device;
    if (key.startsWith(QLatin1String("\\\\.\\"))) key = key.mid(4);
    key = key.toUpper();
    for (QChar &c : key)
        if (!c.isLetterOrNumber()) c = u'_';
    return key;
}

// The "Global\" prefix puts the mutex in the namespace that all sessions of the computer share;
// without it, two logged-in users would each get their own.
std::wstring mutexName(const QString &key) {
    return (QStringLiteral("Global\\kxt-generator-claim-") + key).toStdWString();
}

using Handle = HANDLE;

#else

// The host's lock folder, seen by every user; else the temporary folder.
QString claimFolder() {
    const QString lock = deviceRoot() + QStringLiteral("/run/lock");
    const QFileInfo info(lock);
    if (info.isDir() && ::access(QFile::encodeName(lock).constData(), W_OK) == 0)
        return sharedFolder(lock + QStringLiteral("/kxt-generator"));
    return sharedFolder(QDir::tempPath() + QStringLiteral("/kxt-generator-claims"));
}

// The device itself, however it is reached: a character device by its numbers, anything
// else by its file.
QString keyOf(const QString &device) {
    struct stat status = {};
    // stat follows links, so a link and the node it leads to give the same key. A character device
    // numbered 4, 64 becomes "tty-4-64".
    if (::stat(QFile::encodeName(device).constData(), &status) == 0) {
        if (S_ISCHR(status.st_mode))
            return QStringLiteral("tty-%1-%2")
                .arg(major(status.st_rdev))
                .arg(minor(status.st_rdev));
        return QStringLiteral("file-%1-%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    }
    // Nothing to stat: the key comes from the path as spelled, so "/dev/ttyX" gives
    // "path-_dev_ttyX".
    QString key = device;
    for (QChar &c : key)
        if (!c.isLetterOrNumber()) c = u'_';
    return QStringLiteral("path-") + key;
}

using Handle = int;

#endif

// The account's name, also where the environment does not tell it.
QString currentUser() {
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    if (const passwd *entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

QString descriptionPath(const QString &key) {
    return claimFolder() + u'/' + key + QStringLiteral(".claim");
}

QByteArray readDescription(const QString &key) {
    QFile file(descriptionPath(key));
    // Reads at most 4096 bytes. A file that will not open gives empty bytes, the same as an
    // emptied description.
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

} // namespace

struct DeviceClaim::Shared {
    Shared(QString claimKey, Handle claimHandle, ClaimHolder holder)
        : key(std::move(claimKey)), handle(claimHandle), me(std::move(holder)) {}
    Shared(const Shared &) = delete;
    Shared &operator=(const Shared &) = delete;

    QString key;
    Handle handle;
    ClaimHolder me;

    // Replaces the whole description. Truncating first keeps the tail of a longer old text from
    // staying behind a shorter new one; through a handle opened for reading the truncation fails
    // and the file stays as it is.
    void write() const {
#ifdef Q_OS_WIN
        QFile file(descriptionPath(key));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(descriptionBytes(me));
#else
        const QByteArray bytes = descriptionBytes(me);
        if (::ftruncate(handle, 0) == 0) [[maybe_unused]]
            const ssize_t written = ::pwrite(handle, bytes.constData(), size_t(bytes.size()), 0);
#endif
    }

    ~Shared() {
#ifdef Q_OS_WIN
        // The description goes while the mutex is still held: once it is released, a newcomer may
        // have written its own under the same name. The other branch keeps the same order, since
        // closing the file drops the lock.
        QFile::remove(descriptionPath(key));
        ReleaseMutex(handle);
        CloseHandle(handle);
#else
        // Emptied, not removed: removing would let a newcomer lock a new file of the same
        // name while someone still waits on this one.
        [[maybe_unused]] const int truncated = ::ftruncate(handle, 0);
        ::close(handle);
#endif
    }
};

namespace {
// Weak pointers, so that this list does not itself keep a claim alive; an entry whose claim has
// ended locks to null and counts as not held.
std::map<QString, std::weak_ptr<DeviceClaim::Shared>> &heldHere() {
    static std::map<QString, std::weak_ptr<DeviceClaim::Shared>> claims;
    return claims;
}
} // namespace

DeviceClaim::DeviceClaim(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
DeviceClaim::~DeviceClaim() = default;

std::unique_ptr<DeviceClaim> DeviceClaim::take(const QString &device, const ClaimHolder &me,
                                               ClaimHolder *holder) {
    const QString key = keyOf(device);
    ClaimHolder described = me;
    if (described.user.isEmpty()) described.user = currentUser();
    if (described.pid == 0) described.pid = QCoreApplication::applicationPid();
    // Must come before the system lock: a second flock through a new open would be refused even to
    // this process, while a Windows mutex would be granted again to the thread that owns it. The
    // description stays that of the first taker, and `me` is not used.
    if (const auto here = heldHere()[key].lock())
        return std::unique_ptr<DeviceClaim>(new DeviceClaim(here));
#ifdef Q_OS_WIN
    const std::wstring name = mutexName(key);
    const HANDLE handle = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!handle) {
        if (holder) *holder = parseDescription(readDescription(key));
        return nullptr;
    }
    // A zero timeout tries the mutex and returns at once.
    const DWORD waited = WaitForSingleObject(handle, 0);
    // An abandoned mutex is one whose holder ended without letting it go: it is ours now.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(handle);
        if (holder) *holder = parseDescription(readDescription(key));
        return nullptr;
    }
#else
    const QByteArray path = QFile::encodeName(descriptionPath(key));
    // The umask can strip write rights from the 0666 given here, so fchmod sets them again below.
    int handle = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Made by another user: a lock needs no write access, only the description does.
    if (handle < 0) handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        if (holder) *holder = {};
        return nullptr;
    }
    ::fchmod(handle, 0666);
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        ::close(handle);
        if (holder) *holder = parseDescription(readDescription(key));
        return nullptr;
    }
#endif
    // Made in place: a temporary's end would let the claim go.
    auto shared = std::make_shared<Shared>(key, handle, described);
    if (shared->me.since.isNull()) shared->me.since = QDateTime::currentDateTime();
    if (shared->me.device.isEmpty()) shared->me.device = device;
    shared->write();
    heldHere()[key] = shared;
    return std::unique_ptr<DeviceClaim>(new DeviceClaim(shared));
}

// Changes the state shared by this process's claims of the device; program, user and start time
// stay as taken.
void DeviceClaim::describe(const QString &what, const QJsonObject &facts) {
    m_shared->me.what = what;
    m_shared->me.facts = facts;
    m_shared->write();
}

namespace {
// Whether anyone holds the claim of `key` now, this process included.
bool heldByAnyone(const QString &key) {
    if (heldHere()[key].lock()) return true;
#ifdef Q_OS_WIN
    const std::wstring name = mutexName(key);
    // Opens without creating: when no such mutex exists, nobody holds the claim.
    const HANDLE handle = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (!handle) return false;
    const DWORD waited = WaitForSingleObject(handle, 0);
    const bool free = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    // A successful wait made this thread the owner, so the probe has to give the mutex back.
    if (free) ReleaseMutex(handle);
    CloseHandle(handle);
    return !free;
#else
    const int handle =
        ::open(QFile::encodeName(descriptionPath(key)).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    // A shared lock conflicts with a holder's exclusive one but not with another probe's. Closing
    // the handle drops it.
    const bool free = ::flock(handle, LOCK_SH | LOCK_NB) == 0;
    ::close(handle);
    return !free;
#endif
}
} // namespace

bool DeviceClaim::isHeld(const QString &device) {
    return heldByAnyone(keyOf(device));
}

QList<ClaimHolder> DeviceClaim::held() {
    QList<ClaimHolder> holders;
    for (const QString &name :
         QDir(claimFolder()).entryList({QStringLiteral("*.claim")}, QDir::Files, QDir::Name)) {
        // Takes off ".claim", six characters: "tty-4-64.claim" gives back the key "tty-4-64".
        const QString key = name.chopped(6);
        if (heldByAnyone(key)) holders.append(parseDescription(readDescription(key)));
    }
    return holders;
}

QString DeviceClaim::holderText(const ClaimHolder &holder) {
    if (holder.program.isEmpty()) return text(TextId::DeviceHeldUnknown);
    // Qualified because the local `text` hides the function of that name from its own initializer
    // onwards.
    QString text = platform::text(TextId::DeviceHeldBy)
                       .arg(holder.program, holder.user,
                            QLocale().toString(holder.since, QLocale::ShortFormat));
    if (!holder.what.isEmpty()) text += QStringLiteral(" (%1)").arg(holder.what);
    return text;
}

} // namespace platform
