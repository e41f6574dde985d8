/*
 * Finds the serial device a COM number stands for by reading the device and system folders below a
 * given root, and explains to the user why a port would not open. serialAdapters() lists and
 * orders the USB adapters; devicePathForNumber() picks from that list or falls back to a built-in
 * ttyS port. After a failed open, gatherPortFacts() collects what the system says in a PortFacts,
 * the caller adds its own fields, and explainPortFailure() builds the text from that struct alone.
 * Nothing is cached between calls, so each call sees the adapters plugged in at that moment.
 */
#include "platform/SerialDevices.h"
#include "platform/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <vector>

#ifndef Q_OS_WIN
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr int firstAdapterNumber = 3; // the program's default port
// sysfs puts the USB device two levels above a ttyUSB and one above a ttyACM; a few more
// levels cost nothing and stop long before the top of the tree.
constexpr int usbDeviceLevels = 6;
// Caps a read, so an unexpectedly large file cannot fill memory; longer content is cut off, not
// refused.
constexpr qint64 smallFileBytes = 4096;

// cleanPath() removes the doubled slash that the root "/" would give: "/" and "dev/ttyUSB0" become
// "/dev/ttyUSB0".
QString under(const QString &root, const QString &relative) {
    return QDir::cleanPath(root + QLatin1Char('/') + relative);
}

// The start of a small text file (sysfs attributes, /proc entries, lock files), trimmed;
// empty when it cannot be read.
QString readSmall(const QString &path, qint64 maxBytes = smallFileBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Attribute files end with a line break; without the trim, comparisons with plain strings such
    // as "brltty" would fail.
    return QString::fromUtf8(file.read(maxBytes)).trimmed();
}

// The System filter makes QDir list device nodes and dangling links as well. The result is in no
// particular order, so callers must sort it or not depend on the order.
QStringList entriesOf(const QString &folder, QDir::Filters filters) {
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Unsorted);
}

// QChar::isDigit() would also accept the digits of other scripts, which the comparison by length
// and text in naturalLess() does not allow for.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "ttyUSB2" before "ttyUSB10": the name without its trailing number first, then the number
// (of any length), then the whole name so that "ttyUSB02" and "ttyUSB2" keep one order.
bool naturalLess(const QString &a, const QString &b) {
    // Splits "ttyUSB007" into "ttyUSB" and "7". The last digit is kept even when it is a zero, so
    // "ttyUSB0" gives "0", while a name without a trailing number gives an empty string and sorts
    // first.
    const auto split = [](const QString &name) {
        qsizetype cut = name.size();
        while (cut > 0 && isAsciiDigit(name.at(cut - 1)))
            --cut;
        QString digits = name.mid(cut);
        qsizetype zeros = 0;
        while (zeros + 1 < digits.size() && digits.at(zeros) == QLatin1Char('0'))
            ++zeros;
        return std::pair(name.left(cut), digits.mid(zeros));
    };
    const auto [prefixA, numberA] = split(a);
    const auto [prefixB, numberB] = split(b);
    if (prefixA != prefixB) return prefixA < prefixB;
    // Without leading zeros the longer string is the larger number, so "2" comes before "10";
    // strings of equal length compare correctly as text. Nothing is converted to an integer, so no
    // number is too long.
    if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
    if (numberA != numberB) return numberA < numberB;
    return a < b;
}

bool isAdapterName(const QString &name) {
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

// tty name -> its smallest stable name in dev/serial/by-path. udev may give one port two
// names (usb- and usbv2-); the smallest keeps the order the same for every adapter.
std::map<QString, QString> byPathNames(const QString &root) {
    std::map<QString, QString> names;
    const QString folder = under(root, QStringLiteral("dev/serial/by-path"));
    for (const QString &entry : entriesOf(folder, QDir::AllEntries)) {
        const QFileInfo link(folder + QLatin1Char('/') + entry);
        if (!link.isSymLink()) continue;
        // Only the file name of the target counts: a link to "../../ttyUSB0" gives "ttyUSB0",
        // whether or not that device node exists.
        const QString tty = QFileInfo(link.symLinkTarget()).fileName();
        if (tty.isEmpty()) continue;
        // Entries arrive unsorted, so a smaller name must replace one stored earlier. Of two names
        // that differ only there, "usb-" wins over "usbv2-", because '-' sorts before 'v'.
        const auto found = names.find(tty);
        if (found == names.end())
            names.emplace(tty, entry);
        else if (entry < found->second)
            found->second = entry;
    }
    return names;
}

// Both fields stay empty when no USB device is found; product alone may be empty when the device
// gives no text.
struct UsbIdentity {
    QString usbId;
    QString product;
};

// Walks up from the tty's device to the USB device that holds the ids, staying inside sys/.
UsbIdentity usbIdentityOf(const QString &root, const QString &tty) {
    // Both paths are made canonical, so the prefix test below still holds when the root or the
    // class entries lead through links.
    const QString sysTop = QFileInfo(under(root, QStringLiteral("sys"))).canonicalFilePath();
    QString folder = QFileInfo(under(root, QStringLiteral("sys/class/tty/%1/device").arg(tty)))
                         .canonicalFilePath();
    // With an empty sysTop the prefix below would be just "/", and every absolute path would count
    // as being inside sys.
    if (sysTop.isEmpty()) return {};
    for (int level = 0; level < usbDeviceLevels; ++level) {
        // Ends the climb at the top of sys. It also ends it at once when the tty has no device
        // entry, because canonicalFilePath() is then empty.
        if (!folder.startsWith(sysTop + QLatin1Char('/'))) break;
        const QString vendor = readSmall(folder + QLatin1String("/idVendor"));
        const QString productId = readSmall(folder + QLatin1String("/idProduct"));
        // For a ttyUSB0 the climb goes from "ttyUSB0" to an interface folder such as "1-1:1.0" and
        // then to "1-1"; the first two have no id files, so the loop passes them by.
        if (!vendor.isEmpty() && !productId.isEmpty()) {
            UsbIdentity identity;
            identity.usbId = vendor.toLower() + QLatin1Char(':') + productId.toLower();
            identity.product = readSmall(folder + QLatin1String("/product"));
            if (identity.product.isEmpty())
                identity.product = readSmall(folder + QLatin1String("/manufacturer"));
            return identity;
        }
        folder = QFileInfo(folder).path();
    }
    return {};
}

// A real UART: sysfs reports its type as a number other than 0 (0 is "no UART here", which
// the kernel gives every ttyS it reserves). An unreadable type is not taken for a UART.
bool isRealUart(const QString &root, const QString &tty) {
    bool ok = false;
    const int type =
        readSmall(under(root, QStringLiteral("sys/class/tty/%1/type").arg(tty))).toInt(&ok);
    return ok && type != 0;
}

} // namespace

QString deviceRoot() {
    // An unset or empty variable selects the real machine. A relative value is resolved against
    // the current folder at the time of the call.
    const QString root = qEnvironmentVariable("ZRT_HOST_ROOT");
    if (root.isEmpty()) return QStringLiteral("/");
    return QDir::cleanPath(QDir::current().absoluteFilePath(root));
}

QList<SerialAdapter> serialAdapters(const QString &root) {
    const std::map<QString, QString> stable = byPathNames(root);
    QList<SerialAdapter> adapters;
    for (const QString &tty :
         entriesOf(under(root, QStringLiteral("sys/class/tty")), QDir::AllEntries)) {
        if (!isAdapterName(tty)) continue;
        SerialAdapter adapter;
        adapter.tty = tty;
        adapter.devicePath = under(root, QStringLiteral("dev/") + tty);
        if (const auto found = stable.find(tty); found != stable.end())
            adapter.byPath = found->second;
        const UsbIdentity identity = usbIdentityOf(root, tty);
        adapter.usbId = identity.usbId;
        adapter.product = identity.product;
        adapters.append(adapter);
    }
    // COM numbers come from positions in this order and the folder listing is unsorted, so two
    // adapters must never compare as equal. Adapters with a by-path name come first, then that
    // name decides, and naturalLess() settles the rest, falling back to the whole tty name, which
    // is unique in the folder.
    std::sort(adapters.begin(), adapters.end(), [](const SerialAdapter &a, const SerialAdapter &b) {
        if (a.byPath.isEmpty() != b.byPath.isEmpty()) return !a.byPath.isEmpty();
        if (!a.byPath.isEmpty() && a.byPath != b.byPath) return a.byPath < b.byPath;
        return naturalLess(a.tty, b.tty);
    });
    // Numbering has to follow the sort: positions 0, 1 and 2 become COM3, COM4 and COM5.
    // Unplugging an adapter therefore moves the ones behind it down by one.
    for (qsizetype k = 0; k < adapters.size(); ++k)
        adapters[k].comNumber = firstAdapterNumber + int(k);
    return adapters;
}

QString devicePathForNumber(int number, const QString &root) {
    // The ttyS fallback uses number - 1, so anything below 1 would give a negative device number.
    if (number < 1) return {};
    const QList<SerialAdapter> adapters = serialAdapters(root);
    // In 64 bits: the number comes from a settings file and may be any int.
    const qint64 index = qint64(number) - firstAdapterNumber;
    // With two adapters, COM3 and COM4 are index 0 and 1. COM5 is index 2, past the end, and is
    // tried as ttyS4; COM1 is index -2 and is tried as ttyS0.
    if (index >= 0 && index < adapters.size()) return adapters.at(index).devicePath;
    const QString uart = QStringLiteral("ttyS%1").arg(qint64(number) - 1);
    if (isRealUart(root, uart)) return under(root, QStringLiteral("dev/") + uart);
    return {};
}

#ifndef Q_OS_WIN

namespace {

// The interface folder holds the tty (ttyUSB0) or a "tty" folder (ttyACM): two levels.
constexpr int ttySearchDepth = 3;
// A group file with many groups or members can be longer than smallFileBytes, and a cut-off text
// would hide the groups near its end.
constexpr qint64 groupFileBytes = 1 << 20;

// The USB serial adapters that brltty's udev rules take for braille displays.
const char *const brlttyClaimedIds[] = {"1a86:7523"};

// Picks the process folders out of /proc. The empty case needs its own test because all_of() is
// true for an empty range.
bool allDigits(const QString &text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// Writes the mode as "ls -l" does: a character device with mode 0660 gives "crw-rw----".
QString modeString(mode_t mode) {
    QChar type = QLatin1Char('-');
    if (S_ISCHR(mode))
        type = QLatin1Char('c');
    else if (S_ISBLK(mode))
        type = QLatin1Char('b');
    else if (S_ISDIR(mode))
        type = QLatin1Char('d');
    else if (S_ISFIFO(mode))
        type = QLatin1Char('p');
    else if (S_ISSOCK(mode))
        type = QLatin1Char('s');
    QString text(type);
    // bits and letters run in parallel, owner, group, others, so entry k of one must belong to
    // entry k of the other.
    const mode_t bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                           S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    const char letters[] = "rwxrwxrwx";
    for (int k = 0; k < 9; ++k)
        text += (mode & bits[k]) ? QLatin1Char(letters[k]) : QLatin1Char('-');
    return text;
}

struct GroupEntry {
    QString name;
    QStringList members;
};

// The line of a group file ("dialout:x:20:ann,bob") for one gid.
std::optional<GroupEntry> groupFromFile(const QString &path, gid_t gid) {
    const QString text = readSmall(path, groupFileBytes);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList fields = line.trimmed().split(QLatin1Char(':'));
        // Name, password field and gid are enough; "dialout:x:20" without a member field is
        // accepted and gives an empty member list.
        if (fields.size() < 3 || fields.at(0).isEmpty()) continue;
        bool ok = false;
        const qulonglong id = fields.at(2).toULongLong(&ok);
        if (!ok || id != qulonglong(gid)) continue;
        GroupEntry entry{fields.at(0), {}};
        if (fields.size() > 3)
            for (const QString &member : fields.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
                entry.members.append(member.trimmed());
        return entry;
    }
    return std::nullopt;
}

std::optional<GroupEntry> groupFromSystem(gid_t gid) {
    // getgrgid() returns a pointer to storage that a later call may overwrite, so name and members
    // are copied into strings right away.
    const group *found = getgrgid(gid);
    if (!found || !found->gr_name) return std::nullopt;
    GroupEntry entry{QString::fromLocal8Bit(found->gr_name), {}};
    for (char **member = found->gr_mem; member && *member; ++member)
        entry.members.append(QString::fromLocal8Bit(*member));
    return entry;
}

QString userName() {
    // Empty when the user id has no account entry; gatherPortFacts() then leaves listedInGroup
    // false.
    const passwd *user = getpwuid(getuid());
    return user && user->pw_name ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// Asks for the groups this process runs with. They are set at login, so they can differ from what
// the group file says now.
bool sessionHasGroup(gid_t gid) {
    // The effective group is tested on its own because the list from getgroups() need not contain
    // it.
    if (getegid() == gid) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // The second call can fail too, so its own result is checked before it is used as the end of
    // the search.
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

struct LockHolder {
    qint64 pid = 0;
    QString name;
};

// The live process named in the port's lock file (UUCP style, as Qt and minicom write it:
// the pid as text on the first line); nothing for a stale lock whose process is gone.
std::optional<LockHolder> lockHolder(const QString &root, const QString &tty) {
    for (const char *folder : {"run/lock", "var/lock"}) {
        const QString lock =
            under(root, QString::fromLatin1(folder) + QLatin1String("/LCK..") + tty);
        // The pid is on the first line, so the first 128 bytes are enough.
        const QString text = readSmall(lock, 128);
        bool ok = false;
        // UUCP lock files pad the pid with spaces; "      1234" is read as 1234. Text that is not
        // a positive number is skipped and the other folder is tried.
        const qint64 pid = text.section(QLatin1Char('\n'), 0, 0).trimmed().toLongLong(&ok);
        if (!ok || pid <= 0) continue;
        const QString proc = under(root, QStringLiteral("proc/%1").arg(pid));
        if (!QFileInfo(proc).isDir()) continue;
        // The name is empty when the process's comm file cannot be read; busyText() then gives the
        // pid alone.
        return LockHolder{pid, readSmall(proc + QLatin1String("/comm"))};
    }
    return std::nullopt;
}

// The depth falls by one per folder and ends the recursion. From a USB device "1-1" with depth 3,
// the search enters "1-1:1.0" with depth 2 and finds "ttyUSB0" or "tty" there.
bool hasTtyBelow(const QString &folder, int depth) {
    if (depth <= 0) return false;
    // Not following links: sysfs links lead back up the tree.
    for (const QString &entry : entriesOf(folder, QDir::Dirs | QDir::NoSymLinks)) {
        if (entry.startsWith(QLatin1String("tty"))) return true;
        if (hasTtyBelow(folder + QLatin1Char('/') + entry, depth - 1)) return true;
    }
    return false;
}

// An installed program is enough, since its udev rules act without a running process. The process
// list is read only when neither program file exists, and finds a brltty started from another
// folder.
bool brlttyPresent(const QString &root) {
    if (QFileInfo::exists(under(root, QStringLiteral("usr/bin/brltty"))) ||
        QFileInfo::exists(under(root, QStringLiteral("bin/brltty"))))
        return true;
    const QString proc = under(root, QStringLiteral("proc"));
    for (const QString &entry : entriesOf(proc, QDir::Dirs)) {
        if (!allDigits(entry)) continue;
        if (readSmall(proc + QLatin1Char('/') + entry + QLatin1String("/comm")) ==
            QLatin1String("brltty"))
            return true;
    }
    return false;
}

// The id of a USB serial adapter that has no tty while brltty is about: brltty's udev rule
// took the adapter for a braille display and unbound its serial driver.
QString adapterClaimedByBrltty(const QString &root) {
    const QString devices = under(root, QStringLiteral("sys/bus/usb/devices"));
    QString claimed;
    for (const QString &entry : entriesOf(devices, QDir::AllEntries)) {
        const QString folder = QFileInfo(devices + QLatin1Char('/') + entry).canonicalFilePath();
        if (folder.isEmpty()) continue;
        // Interface entries such as "1-1:1.0" have no id files, so their id is just ":" and
        // matches nothing in the table.
        const QString id = readSmall(folder + QLatin1String("/idVendor")).toLower() +
                           QLatin1Char(':') +
                           readSmall(folder + QLatin1String("/idProduct")).toLower();
        const bool known =
            std::any_of(std::begin(brlttyClaimedIds), std::end(brlttyClaimedIds),
                        [&](const char *claimedId) { return id == QLatin1String(claimedId); });
        // An adapter that still has a tty below it kept its serial driver, so it does not count as
        // claimed.
        if (known && !hasTtyBelow(folder, ttySearchDepth)) {
            claimed = id;
            break;
        }
    }
    // brlttyPresent() may have to walk through all processes, so it is asked only after a matching
    // adapter without a tty has turned up.
    if (claimed.isEmpty() || !brlttyPresent(root)) return {};
    return claimed;
}

} // namespace

// Runs from the general to the particular: adapters and brltty first, then the device's mode and
// group, then lock and access. It returns as soon as the device is known to be missing, since the
// later checks need a device to look at. The result of the failed open adds to what the checks
// find; with openErrno 0 they decide alone.
PortFacts gatherPortFacts(const QString &devicePath, const QString &root, int openErrno) {
    PortFacts facts;
    facts.devicePath = devicePath;
    facts.adapters = serialAdapters(root);
    if (openErrno != 0) facts.systemError = qt_error_string(openErrno);
    facts.brlttyUsbId = adapterClaimedByBrltty(root);

    if (devicePath.isEmpty()) {
        facts.missing = true;
        return facts;
    }
    const QFileInfo info(devicePath);
    // exists() follows links, so a link that does not "exist" is one whose target is gone.
    if (info.isSymLink() && !info.exists()) facts.linkTarget = info.symLinkTarget();
    // Lock files carry the real device's name: for a link "com3" to ttyUSB0 the file to look for
    // is "LCK..ttyUSB0". canonicalFilePath() is empty for a missing file, hence the fallback to
    // the given path.
    const QString real = info.exists() ? info.canonicalFilePath() : devicePath;
    const QByteArray realPath = QFile::encodeName(real);

    struct stat status {};
    if (stat(realPath.constData(), &status) != 0) {
        // Other errors, such as a folder that may not be searched, do not prove the device absent;
        // mode and group then just stay unknown.
        facts.missing = errno == ENOENT || errno == ENOTDIR;
    } else {
        facts.modeText = modeString(status.st_mode);
        // The group file below the root comes first, so a fake tree can supply its own groups. The
        // system lookup covers groups that are not in that file.
        auto group = groupFromFile(under(root, QStringLiteral("etc/group")), status.st_gid);
        if (!group) group = groupFromSystem(status.st_gid);
        if (group) {
            facts.group = group->name;
            const QString user = userName();
            // A user's primary group is normally not in its member list, so false here does not
            // mean the user lacks the group; sessionHasGroup tells that.
            facts.listedInGroup = !user.isEmpty() && group->members.contains(user);
        }
        facts.sessionHasGroup = sessionHasGroup(status.st_gid);
    }
    // A device node can exist with no hardware behind it. stat() succeeds then, and only the error
    // of the open shows that the device is missing.
    if (openErrno == ENOENT || openErrno == ENODEV || openErrno == ENXIO) facts.missing = true;
    if (facts.missing) return facts;

    const std::optional<LockHolder> holder = lockHolder(root, QFileInfo(real).fileName());
    if (holder) {
        facts.busy = true;
        facts.holderPid = holder->pid;
        facts.holderName = holder->name;
    }
    if (openErrno == EBUSY) facts.busy = true;

    const bool writable = access(realPath.constData(), W_OK) == 0;
    // errno is read directly after the failed access(), before another call can change it.
    // Failures other than a refused permission do not count as denied.
    if (!writable && (errno == EACCES || errno == EPERM)) facts.denied = true;
    // Qt reports a port another process has locked as a permission error.
    if ((openErrno == EACCES || openErrno == EPERM) && !holder) facts.denied = true;
    return facts;
}

#else

// Only the path is filled in. The other facts keep their defaults, so explainPortFailure() ends in
// its general "could not open" text.
PortFacts gatherPortFacts(const QString &devicePath, const QString &, int) {
    PortFacts facts;
    facts.devicePath = devicePath;
    return facts;
}

#endif

namespace {

// Gives for example "COM3 = /dev/ttyUSB0 (1a86:7523 USB Serial)"; the brackets are left out when
// neither id nor product is known.
QString adapterLabel(const SerialAdapter &adapter) {
    QStringList about;
    for (const QString &part : {adapter.usbId, adapter.product})
        if (!part.isEmpty()) about.append(part);
    QString text = QStringLiteral("COM%1 = %2").arg(adapter.comNumber).arg(adapter.devicePath);
    if (!about.isEmpty()) text += QStringLiteral(" (%1)").arg(about.join(QLatin1Char(' ')));
    return text;
}

QString adaptersLine(const PortFacts &facts) {
    // With brlttyUsbId set, an adapter is plugged in but has no port, so the text for no adapter
    // at all would mislead.
    if (facts.adapters.isEmpty())
        return facts.brlttyUsbId.isEmpty() ? text(TextId::NoAdapterPluggedIn)
                                           : text(TextId::NoUsbSerialPort);
    QStringList labels;
    for (const SerialAdapter &adapter : facts.adapters)
        labels.append(adapterLabel(adapter));
    return text(TextId::AdaptersSeen).arg(labels.join(QStringLiteral(", ")));
}

QString pinHint(const PortFacts &facts) {
    // SerialPort fills dosdevices only for a port named by its number, so a port given by path
    // gets no advice about links. Otherwise the hint starts with its own space, and missingText()
    // can append it directly.
    if (facts.dosdevices.isEmpty()) return {};
    // An adapter's stable name keeps the link right when adapters are plugged in another order.
    QString example = QStringLiteral("/dev/ttyUSB0");
    if (!facts.adapters.isEmpty()) {
        const SerialAdapter &first = facts.adapters.first();
        // The by-path folder is built from the adapter's own device folder, so it stays below the
        // same root: "/dev/ttyUSB0" leads to "/dev/serial/by-path/" plus the name.
        example = first.byPath.isEmpty() ? first.devicePath
                                         : QFileInfo(first.devicePath).absolutePath() +
                                               QStringLiteral("/serial/by-path/") + first.byPath;
    }
    // Both strings go into one arg() call, which replaces them in a single pass; a "%" followed by
    // a digit in the first is not taken for a place marker.
    return QLatin1Char(' ') +
           text(TextId::PinHint).arg(facts.comNumber).arg(example, facts.dosdevices);
}

QString missingText(const PortFacts &facts) {
    QString cause;
    // An empty path means the number led to no device, so only the COM number can be named; in the
    // other two cases a path was tried and is shown.
    if (facts.devicePath.isEmpty())
        cause = text(TextId::NoDeviceForCom).arg(facts.comNumber);
    else if (!facts.linkTarget.isEmpty())
        cause = text(TextId::NoSuchDeviceLink).arg(facts.devicePath, facts.linkTarget);
    else
        cause = text(TextId::NoSuchDevice).arg(facts.devicePath);
    return cause + QLatin1Char('\n') + text(TextId::PlugInAdapter) + pinHint(facts);
}

QString deniedText(const PortFacts &facts) {
    QString owner;
    if (!facts.group.isEmpty())
        owner += QLatin1Char(' ') + text(TextId::BelongsToGroup).arg(facts.group);
    // The mode either opens the clause or continues the group's with a comma. With neither known,
    // owner stays empty and the sentence names the device alone.
    if (!facts.modeText.isEmpty())
        owner += (owner.isEmpty() ? QLatin1Char(' ') + text(TextId::HasMode)
                                  : QStringLiteral(", ") + text(TextId::AlsoMode))
                     .arg(facts.modeText);
    QString said = text(TextId::PermissionDenied).arg(facts.devicePath, owner);
    // Adding the user to root's group would be the wrong fix; say nothing about groups then.
    const bool groupGrants = !facts.group.isEmpty() && facts.group != QLatin1String("root");
    // A user in the group file whose session lacks the group was added after login. One who is in
    // neither still has to join. When the session has the group and is refused all the same, as
    // with mode "crw-r-----", joining would change nothing, so the group's rights are named
    // instead.
    if (groupGrants && facts.listedInGroup && !facts.sessionHasGroup)
        said += QLatin1Char('\n') + text(TextId::AddedToGroupLater).arg(facts.group);
    else if (groupGrants && !facts.sessionHasGroup)
        said += QLatin1Char('\n') + text(TextId::JoinGroup).arg(facts.group);
    else if (groupGrants)
        said += QLatin1Char('\n') + text(TextId::GroupCannotWrite).arg(facts.group);
    said += QLatin1Char('\n') + text(TextId::UdevRuleGrants);
    return said;
}

QString busyText(const PortFacts &facts) {
    QString holder;
    // A port known to be busy only from EBUSY has no holder; the pid is then 0 and the text names
    // no process.
    if (facts.holderPid > 0)
        holder =
            QLatin1Char(' ') + (facts.holderName.isEmpty()
                                    ? text(TextId::HeldByProcess).arg(facts.holderPid)
                                    : text(TextId::HeldByNamedProcess)
                                          .arg(facts.holderName, QString::number(facts.holderPid)));
    return text(TextId::PortBusy).arg(facts.devicePath, holder);
}

} // namespace

// Several flags can be set at once, so the order decides what the user reads. A port that is
// locked and also not writable for this user is reported as denied, because that obstacle would
// remain after the other program has closed it.
QString explainPortFailure(const PortFacts &facts) {
    QString said;
    if (facts.missing && !facts.brlttyUsbId.isEmpty())
        said = text(TextId::ClaimedByBrltty).arg(facts.brlttyUsbId);
    else if (facts.missing)
        said = missingText(facts);
    else if (facts.denied)
        said = deniedText(facts);
    else if (facts.busy)
        said = busyText(facts);
    else
        said = text(TextId::CouldNotOpenDevice)
                   .arg(facts.devicePath, facts.systemError.isEmpty() ? text(TextId::UnknownError)
                                                                      : facts.systemError);
    return said + QLatin1Char('\n') + adaptersLine(facts);
}

} // namespace platform
