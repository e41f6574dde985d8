// Which device a COM number means, over fake /dev and /sys trees, and why a port would not
// open: the facts read from a fake machine, and the text made of them.
#include "platform/SerialDevices.h"
#include "tests/support/TestDrive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <functional>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

// One tty of a fake machine: an adapter (with its stable names and USB identity) or a UART.
struct FakeTty {
    // Kernel name such as ttyUSB0. addTty() uses it for the folder in sys/class/tty and as the
    // target of the stable names.
    QString tty;
    QStringList byPath; // stable names in dev/serial/by-path
    QString uartType;   // sysfs "type" of a ttyS; empty: no such file
};

// A fake machine root: dev/, sys/, proc/, run/, etc/ below a temporary folder.
class FakeHost {
public:
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const {
        return m_dir.path() + QLatin1Char('/') + relative;
    }

    // Creates the parent folders first, so cases can name deep paths freely. A second put() on the
    // same path replaces the content. When QVERIFY fails it returns from this helper alone: the
    // test is marked failed, but the caller runs on.
    void put(const QString &relative, const QByteArray &bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // mkpath also succeeds on a folder that is already there, so callers may repeat a folder.
    void folder(const QString &relative) const { QVERIFY(QDir().mkpath(path(relative))); }
    // A symbolic link holding `target` as written (relative, as udev and sysfs make them).
    void link(const QString &relative, const QString &target) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        // The target need not exist, which is how the cases get stale and dangling links. An
        // existing link is not replaced: making the same name twice fails the test.
        QVERIFY(QFile::link(target, path(relative)));
    }

    // A USB device in sysfs as the kernel lays it out: the ids on the device, the tty below
    // its first interface, the class entry's "device" a link to the port.
    void usbAdapter(const QString &tty, const QString &usbPort, const QByteArray &vendor,
                    const QByteArray &product, const QByteArray &productText,
                    const QByteArray &manufacturer = {}) const {
        // For ttyUSB0 on port 1-2 the ids land in sys/devices/pci0000:00/usb1/1-2 and the tty in
        // 1-2/1-2:1.0/ttyUSB0 below usb1, so a reader that follows "device" has to climb two
        // folders to find the ids.
        const QString device = QStringLiteral("sys/devices/pci0000:00/usb1/%1").arg(usbPort);
        put(device + QLatin1String("/idVendor"), vendor + '\n');
        put(device + QLatin1String("/idProduct"), product + '\n');
        // An empty text leaves the file out instead of writing an empty one, so a case can have an
        // adapter that lacks a product or manufacturer string.
        if (!productText.isEmpty()) put(device + QLatin1String("/product"), productText + '\n');
        if (!manufacturer.isEmpty())
            put(device + QLatin1String("/manufacturer"), manufacturer + '\n');
        const QString port = QStringLiteral("%1/%2:1.0/%3").arg(device, usbPort, tty);
        folder(port);
        folder(QStringLiteral("sys/class/tty/%1").arg(tty));
        link(QStringLiteral("sys/class/tty/%1/device").arg(tty), path(port));
    }

    // Makes the sysfs entry and the stable names but no node in dev/, so the links dangle unless a
    // case adds the node. The numbering rule therefore has to work from sys/class/tty and the link
    // texts. From dev/serial/by-path, "../../ttyUSB0" leads to dev/ttyUSB0.
    void addTty(const FakeTty &fake) const {
        folder(QStringLiteral("sys/class/tty/%1").arg(fake.tty));
        // No file and a file holding "0" are different cases, and the rule must take neither for a
        // real UART.
        if (!fake.uartType.isEmpty())
            put(QStringLiteral("sys/class/tty/%1/type").arg(fake.tty),
                fake.uartType.toLatin1() + '\n');
        for (const QString &name : fake.byPath)
            link(QStringLiteral("dev/serial/by-path/%1").arg(name),
                 QStringLiteral("../../") + fake.tty);
    }

private:
    // Removes the whole tree when the host is destroyed. It also makes FakeHost uncopyable, so the
    // setups take it by reference.
    QTemporaryDir m_dir;
};

// "COM1=ttyS0 COM3=ttyUSB0": every number that the rule maps to a device, in order.
QString mapping(const QString &root) {
    QStringList seen;
    const QString dev = root + QStringLiteral("/dev/");
    // Besides the numbers that can match, this asks for zero, negative numbers and both ends of
    // int, which must come back empty. A device mapped to 13 or more, short of INT_MAX, would go
    // unnoticed here.
    for (const int number : {INT_MIN, -3, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, INT_MAX}) {
        const QString device = platform::devicePathForNumber(number, root);
        if (device.isEmpty()) continue;
        // The part up to dev/ is cut off, since the temporary root differs from run to run. A
        // device outside that folder keeps its full path and so fails the comparison visibly.
        seen.append(QStringLiteral("COM%1=%2")
                        .arg(number)
                        .arg(device.startsWith(dev) ? device.mid(dev.size()) : device));
    }
    return seen.join(QLatin1Char(' '));
}

// The gathered causes in a few words, to compare a whole case at once.
QString summary(const platform::PortFacts &facts) {
    // The order of the words is fixed, and the expected texts of gather_data() depend on it. An
    // empty result means that no cause was found. Group, mode, adapters and the system's error are
    // left out, so a test that cares about them must compare them itself.
    QStringList words;
    if (facts.missing) words.append(QStringLiteral("missing"));
    if (!facts.linkTarget.isEmpty()) words.append(QStringLiteral("link"));
    if (facts.denied) words.append(QStringLiteral("denied"));
    if (facts.busy) words.append(QStringLiteral("busy"));
    // A pid of 0 stands for no known holder, so a busy port without one gives just "busy".
    if (facts.holderPid != 0)
        words.append(QStringLiteral("holder=%1/%2").arg(facts.holderName).arg(facts.holderPid));
    if (!facts.brlttyUsbId.isEmpty()) words.append(QStringLiteral("brltty=") + facts.brlttyUsbId);
    return words.join(QLatin1Char(' '));
}

// Empty when the user id has no passwd entry, as can happen in a container; groupOfTheDevice()
// then skips.
QString currentUser() {
    const passwd *user = getpwuid(getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

// Common start of the stable names. With "usb-0:2" and ":1.0-port0" it makes
// pci-0000:00:14.0-usb-0:2:1.0-port0, so the rows differ just in the part that decides the order.
const QString pci = QStringLiteral("pci-0000:00:14.0-");

// Leaves byPath empty, so advice made from such an adapter names its device path; a case that
// wants the stable name sets byPath afterwards.
platform::SerialAdapter adapter(int com, const QString &path, const QString &usbId,
                                const QString &product) {
    platform::SerialAdapter seen;
    seen.comNumber = com;
    seen.devicePath = path;
    seen.tty = QFileInfo(path).fileName();
    seen.usbId = usbId;
    seen.product = product;
    return seen;
}

// Facts of a failed COM3 on /dev/ttyUSB0, for the cases to change.
platform::PortFacts baseFacts() {
    // Sets no cause: missing, denied, busy and the group flags stay at their defaults, and each
    // case switches on what it is about.
    platform::PortFacts facts;
    facts.comNumber = 3;
    facts.dosdevices = QStringLiteral("/home/ann/.local/share/zrtherapy/dosdevices");
    facts.devicePath = QStringLiteral("/dev/ttyUSB0");
    facts.group = QStringLiteral("dialout");
    facts.modeText = QStringLiteral("crw-rw----");
    return facts;
}

} // namespace

// QFETCH and addColumn need these types known to the meta-type system. The macro has to stand
// outside the unnamed namespace, and QList<FakeTty> follows from the declaration of FakeTty.
Q_DECLARE_METATYPE(FakeTty)
Q_DECLARE_METATYPE(platform::PortFacts)
Q_DECLARE_METATYPE(std::function<void(FakeHost &)>)

using Setup = std::function<void(FakeHost &)>;

// Tests the numbering, the gathering of facts and the wording apart from each other. gather()
// reads PortFacts from a fake tree and compares them in short form; explain() starts from
// hand-made PortFacts and needs no tree. A change to PortFacts therefore touches both tables.
class SerialDevicesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrive> drive;
    std::unique_ptr<FakeHost> fake;

private slots:
    // Qt Test runs this before each data row as well as each plain test, so a row starts with an
    // empty tree and cannot see files of the row before.
    void init() {
        drive = std::make_unique<TestDrive>();
        fake = std::make_unique<FakeHost>();
    }
    void cleanup() {
        fake.reset();
        drive.reset();
    }

    void rootFromEnvironment() {
        // Kept apart from the value because qgetenv gives an empty array both for an unset
        // variable and for one set to nothing.
        const bool had = qEnvironmentVariableIsSet("ZRT_HOST_ROOT");
        const QByteArray previous = qgetenv("ZRT_HOST_ROOT");
        // The fresh tree has no dev folder, so "/dev/.." can be taken out only by working on the
        // text; resolving it on disk would fail.
        qputenv("ZRT_HOST_ROOT", fake->root().toLocal8Bit() + "/dev/..");
        const QString set = platform::deviceRoot();
        qunsetenv("ZRT_HOST_ROOT");
        const QString unset = platform::deviceRoot();
        // Restored before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the variable changed for the tests that follow.
        if (had) qputenv("ZRT_HOST_ROOT", previous);
        QCOMPARE(set, fake->root());
        QCOMPARE(unset, QStringLiteral("/"));
    }

    // The expected text has the form made by mapping(); an empty one means that no probed number
    // has a device.
    void portRule_data() {
        QTest::addColumn<QList<FakeTty>>("ttys");
        QTest::addColumn<QString>("expected");
        const QString port0 = QStringLiteral(":1.0-port0");
        QTest::newRow("empty tree") << QList<FakeTty>{} << "";
        QTest::newRow("one adapter is COM3")
            << QList<FakeTty>{{"ttyUSB0", {pci + "usb-0:2" + port0}, {}}} << "COM3=ttyUSB0";
        // "usb-0:1" sorts before "usb-0:3", so ttyUSB1 comes first and takes COM3.
        QTest::newRow("ordered by stable name, not tty number")
            << QList<FakeTty>{{"ttyUSB0", {pci + "usb-0:3" + port0}, {}},
                              {"ttyUSB1", {pci + "usb-0:1" + port0}, {}}}
            << "COM3=ttyUSB1 COM4=ttyUSB0";
        // The two names of ttyUSB0 differ at "usb-" against "usbv2-", and '-' sorts before 'v', so
        // "usb-0:2" counts and puts it ahead of "usbv2-0:1". Taking its other name, "usbv2-0:2",
        // would swap the two ports.
        QTest::newRow("a tty with two stable names sorts by the smaller")
            << QList<FakeTty>{{"ttyUSB0", {pci + "usbv2-0:2" + port0, pci + "usb-0:2" + port0}, {}},
                              {"ttyUSB1", {pci + "usbv2-0:1" + port0}, {}}}
            << "COM3=ttyUSB0 COM4=ttyUSB1";
        QTest::newRow("without a stable name after those with one")
            << QList<FakeTty>{{"ttyUSB0", {}, {}},
                              {"ttyACM0", {}, {}},
                              {"ttyUSB1", {pci + "usb-0:4" + port0}, {}}}
            << "COM3=ttyUSB1 COM4=ttyACM0 COM5=ttyUSB0";
        // Digits compare as numbers: ttyUSB2 comes before ttyUSB10, which plain text order would
        // reverse.
        QTest::newRow("natural order without udev")
            << QList<FakeTty>{{"ttyUSB10", {}, {}},
                              {"ttyUSB2", {}, {}},
                              {"ttyACM1", {}, {}},
                              {"ttyACM0", {}, {}}}
            << "COM3=ttyACM0 COM4=ttyACM1 COM5=ttyUSB2 COM6=ttyUSB10";
        QTest::newRow("ttyACM and ttyUSB by stable name")
            << QList<FakeTty>{{"ttyACM0", {pci + "usb-0:2:1.0"}, {}},
                              {"ttyUSB0", {pci + "usb-0:1" + port0}, {}}}
            << "COM3=ttyUSB0 COM4=ttyACM0";
        // ttyS0 is COM1, ttyS1 COM2 and so on. Here ttyS1 has type 0 and ttyS3 no type, so COM2
        // and COM4 stay empty. ttyS2 would be COM3, but the adapter takes that number. One adapter
        // uses up one number, so ttyS4 still answers to COM5.
        QTest::newRow("only real UARTs, adapters take COM3 on")
            << QList<FakeTty>{{"ttyS0", {}, "4"}, {"ttyS1", {}, "0"},
                              {"ttyS2", {}, "4"}, {"ttyS3", {}, {}},
                              {"ttyS4", {}, "4"}, {"ttyUSB0", {pci + "usb-0:2" + port0}, {}}}
            << "COM1=ttyS0 COM3=ttyUSB0 COM5=ttyS4";
        QTest::newRow("a real UART answers to COM3 when no adapter does")
            << QList<FakeTty>{{"ttyS2", {}, "4"}, {"ttyS1", {}, "0"}} << "COM3=ttyS2";
        QTest::newRow("other ttys and stale stable names are no adapters")
            << QList<FakeTty>{{"tty0", {}, {}},
                              {"console", {}, {}},
                              {"ttyAMA0", {}, {}},
                              {"ttyS31", {}, "0"}}
            << "";
    }
    void portRule() {
        QFETCH(QList<FakeTty>, ttys);
        QFETCH(QString, expected);
        for (const FakeTty &tty : std::as_const(ttys))
            fake->addTty(tty);
        // A stable name left behind by an adapter that is gone.
        fake->link(QStringLiteral("dev/serial/by-path/") + pci + "usb-0:0:1.0-port0",
                   QStringLiteral("../../ttyUSB9"));
        // The stale name holds "usb-0:0", which sorts before the names in the table. If it counted
        // as an adapter it would take COM3 and push the others up by one, so each row also checks
        // that it is ignored.
        QCOMPARE(mapping(fake->root()), expected);
        // The list of adapters and the lookup by number must agree, or the advice would name a
        // port that opens another device. Rows without adapters have nothing to compare here.
        const QList<platform::SerialAdapter> adapters = platform::serialAdapters(fake->root());
        for (const platform::SerialAdapter &seen : adapters)
            QCOMPARE(platform::devicePathForNumber(seen.comNumber, fake->root()), seen.devicePath);
    }

    // None of these ttys has a stable name, so they are numbered in natural order: ttyACM0 is 3
    // and ttyUSB0 to ttyUSB2 are 4 to 6.
    void adapterIdentity() {
        fake->usbAdapter(QStringLiteral("ttyUSB0"), QStringLiteral("1-2"), "1a86", "7523",
                         "USB Serial");
        // Has no product text, so the manufacturer must appear in its place.
        fake->usbAdapter(QStringLiteral("ttyACM0"), QStringLiteral("1-3"), "2341", "0043", {},
                         "Arduino (www.arduino.cc)");
        fake->folder(QStringLiteral("sys/class/tty/ttyUSB1/device")); // no ids anywhere above
        // Upper case ids, a plain folder for "device" as a fake tree may have it.
        fake->put(QStringLiteral("sys/class/tty/ttyUSB2/device/idVendor"), "10C4\n");
        fake->put(QStringLiteral("sys/class/tty/ttyUSB2/device/idProduct"), "EA60\n");
        QStringList seen;
        for (const platform::SerialAdapter &one : platform::serialAdapters(fake->root()))
            seen.append(QStringLiteral("%1 %2 %3 [%4]")
                            .arg(one.comNumber)
                            .arg(one.tty, one.usbId, one.product));
        // The two spaces after ttyUSB1 are the empty USB id between its separators. The ids of
        // ttyUSB2 were written in upper case and are expected in lower case.
        QCOMPARE(seen, QStringList({"3 ttyACM0 2341:0043 [Arduino (www.arduino.cc)]",
                                    "4 ttyUSB0 1a86:7523 [USB Serial]", "5 ttyUSB1  []",
                                    "6 ttyUSB2 10c4:ea60 []"}));
    }

    // Each row lists fragments that the text must hold and fragments that it must not. The facts
    // are copied into the row, and baseFacts() resets the variable before the next case so that no
    // flag carries over.
    void explain_data() {
        QTest::addColumn<platform::PortFacts>("facts");
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("saysNot");
        const QString udev = QStringLiteral("udev rule gives the logged-in user access");
        const QString usermod = QStringLiteral("usermod");
        platform::PortFacts facts;

        // With an empty path the text would normally say that no device answers to the number. A
        // known brltty claim replaces that sentence, and the last line speaks of a port instead of
        // an adapter, since an adapter is plugged in.
        facts = baseFacts();
        facts.devicePath.clear();
        facts.missing = true;
        facts.brlttyUsbId = QStringLiteral("1a86:7523");
        QTest::newRow("claimed by brltty")
            << facts
            << QStringList{"The USB serial adapter (1a86:7523) is claimed by brltty",
                           "sudo apt remove brltty", "sudo systemctl mask brltty-udev.service",
                           "unplug and replug", "No USB serial port is available."}
            << QStringList{"No serial device answers", "plugged in"};

        facts = baseFacts();
        facts.missing = true;
        QTest::newRow("missing device")
            << facts
            << QStringList{"No such device: /dev/ttyUSB0.", "Plug in", "cable",
                           "ln -sf /dev/ttyUSB0 /home/ann/.local/share/zrtherapy/dosdevices/com3",
                           "No USB serial adapter is plugged in."}
            << QStringList{"brltty", "Permission"};

        facts = baseFacts();
        facts.comNumber = 5;
        facts.devicePath.clear();
        facts.missing = true;
        // The command links the adapter that was seen to the number that was asked for: ttyACM0 is
        // COM3 by the rule and gets pinned as com5.
        facts.adapters = {adapter(3, "/dev/ttyACM0", "2341:0043", "Arduino Uno")};
        QTest::newRow("no device answers to the number")
            << facts
            << QStringList{"No serial device answers to COM5.",
                           "ln -sf /dev/ttyACM0 /home/ann/.local/share/zrtherapy/dosdevices/com5",
                           "Serial adapters seen: COM3 = /dev/ttyACM0 (2341:0043 Arduino Uno)."}
            << QStringList{"No such device"};

        facts = baseFacts();
        facts.comNumber = 4;
        facts.devicePath.clear();
        facts.missing = true;
        facts.adapters = {adapter(3, "/dev/ttyUSB0", "1a86:7523", "USB Serial")};
        // Holds the bare name; the text puts /dev/serial/by-path/ before it. The stable name is
        // preferred in the command because ttyUSB numbers can change when adapters are plugged in
        // again.
        facts.adapters.first().byPath = pci + QStringLiteral("usb-0:2:1.0-port0");
        QTest::newRow("a pin names the adapter's stable name")
            << facts
            << QStringList{"ln -sf /dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0 "
                           "/home/ann/.local/share/zrtherapy/dosdevices/com4"}
            << QStringList{"ln -sf /dev/ttyUSB0"};

        facts = baseFacts();
        // Built from dosdevices, so this has to come before that field is cleared below.
        facts.devicePath = facts.dosdevices + QStringLiteral("/com3");
        facts.linkTarget = QStringLiteral("/dev/ttyUSB0");
        facts.missing = true;
        // Without a dosdevices folder there is no place to suggest for a link, so the text must
        // hold no ln command at all.
        facts.dosdevices.clear();
        QTest::newRow("dangling pinned link")
            << facts
            << QStringList{"No such device: /home/ann/.local/share/zrtherapy/dosdevices/com3 (a "
                           "link to /dev/ttyUSB0, which does not exist)."}
            << QStringList{"ln -s"};

        facts = baseFacts();
        facts.denied = true;
        QTest::newRow("denied, not in the group")
            << facts
            << QStringList{"Permission denied: /dev/ttyUSB0 belongs to group dialout, mode "
                           "crw-rw----.",
                           "sudo usermod -aG dialout $USER, then log out and in again", udev,
                           "reinstall the package"}
            << QStringList{"added to group"};

        facts = baseFacts();
        facts.denied = true;
        // The group file lists the user while the running session lacks the group, as groups are
        // taken on at login. Another usermod would change nothing, so the text must not suggest
        // it.
        facts.listedInGroup = true;
        QTest::newRow("denied, added to the group after login")
            << facts
            << QStringList{"You were added to group dialout after this login session began: log "
                           "out and in again.",
                           udev}
            << QStringList{usermod};

        facts = baseFacts();
        facts.denied = true;
        facts.sessionHasGroup = true;
        // The group may read but not write. Membership is already there, so the text has to blame
        // the mode and leave usermod out.
        facts.modeText = QStringLiteral("crw-r-----");
        QTest::newRow("denied although the session has the group")
            << facts
            << QStringList{"mode crw-r-----", "the device's mode does not let the group write",
                           udev}
            << QStringList{usermod, "added"};

        facts = baseFacts();
        facts.denied = true;
        // For group root the text must not advise joining the group; the udev rule remains as the
        // way to get access.
        facts.group = QStringLiteral("root");
        facts.modeText = QStringLiteral("crw-------");
        QTest::newRow("denied, a device only root may open")
            << facts << QStringList{"belongs to group root, mode crw-------.", udev}
            << QStringList{usermod};

        facts = baseFacts();
        facts.denied = true;
        // With group and mode unknown the sentence must end right after the path, without an empty
        // "belongs to group".
        facts.group.clear();
        facts.modeText.clear();
        QTest::newRow("denied, owner not known")
            << facts << QStringList{"Permission denied: /dev/ttyUSB0.", udev}
            << QStringList{usermod, "belongs to"};

        facts = baseFacts();
        facts.busy = true;
        facts.holderPid = 4242;
        facts.holderName = QStringLiteral("minicom");
        QTest::newRow("busy, holder known")
            << facts
            << QStringList{"Another program holds /dev/ttyUSB0 (minicom, process 4242).",
                           "Close it and try again.", "ModemManager"}
            << QStringList{"Permission"};

        facts = baseFacts();
        facts.busy = true;
        facts.brlttyUsbId = QStringLiteral("1a86:7523");
        // The line break directly after the full stop proves that no empty holder is put in
        // brackets. The brltty id is set but must not show, since the device exists and is merely
        // held.
        QTest::newRow("busy, holder not known, brltty beside")
            << facts << QStringList{"Another program holds /dev/ttyUSB0.\n"}
            << QStringList{"brltty"};

        // This case and the next fix the precedence when several flags are set: missing comes
        // before denied, and denied before busy.
        facts = baseFacts();
        facts.missing = true;
        facts.denied = true;
        QTest::newRow("missing before denied")
            << facts << QStringList{"No such device"} << QStringList{"Permission"};

        facts = baseFacts();
        facts.denied = true;
        facts.busy = true;
        QTest::newRow("denied before busy")
            << facts << QStringList{"Permission denied"} << QStringList{"Another program"};

        // No cause flag is set, so the system's own message is used. The second adapter has
        // neither id nor product and must be listed without empty brackets.
        facts = baseFacts();
        facts.systemError = QStringLiteral("Input/output error");
        facts.adapters = {adapter(3, "/dev/ttyUSB0", "1a86:7523", "USB Serial"),
                          adapter(4, "/dev/ttyUSB1", {}, {})};
        QTest::newRow("otherwise the system's error")
            << facts
            << QStringList{"/dev/ttyUSB0 could not be opened: Input/output error.",
                           "Serial adapters seen: COM3 = /dev/ttyUSB0 (1a86:7523 USB Serial), "
                           "COM4 = /dev/ttyUSB1."}
            << QStringList{"Permission", "No such device", "Another program"};
    }
    void explain() {
        QFETCH(platform::PortFacts, facts);
        QFETCH(QStringList, says);
        QFETCH(QStringList, saysNot);
        const QString text = platform::explainPortFailure(facts);
        for (const QString &part : std::as_const(says))
            QVERIFY2(text.contains(part),
                     qPrintable(QStringLiteral("missing \"%1\" in:\n%2").arg(part, text)));
        for (const QString &part : std::as_const(saysNot))
            QVERIFY2(!text.contains(part),
                     qPrintable(QStringLiteral("unwanted \"%1\" in:\n%2").arg(part, text)));
        // The adapters seen always come last, on a line of their own.
        const QString last = text.section(QLatin1Char('\n'), -1);
        QVERIFY2(last.startsWith(QLatin1String("Serial adapters seen: ")) ||
                     last.startsWith(QLatin1String("No USB serial")),
                 qPrintable(text));
    }

    // The device is relative to the fake root, and empty when the number has none. openErrno is
    // the error of the failed open, with 0 for none. The setups are stored in the rows and run
    // later, so they capture what they need by value.
    void gather_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("openErrno");
        QTest::addColumn<QString>("expected");
        const qint64 self = QCoreApplication::applicationPid();
        const QByteArray selfText = QByteArray::number(self);
        const Setup none = [](FakeHost &) {};
        // A lock counts as live when its pid has an entry in the fake proc/, and that entry's comm
        // gives the holder's name.
        const Setup liveLock = [selfText](FakeHost &host) {
            host.put(QStringLiteral("run/lock/LCK..ttyUSB0"), selfText + "\nminicom\nbox\n");
            host.put(QStringLiteral("proc/%1/comm").arg(QString::fromLatin1(selfText)),
                     "minicom\n");
        };
        // A USB serial adapter as it looks when no driver has made a tty for it: the ids and an
        // interface folder with nothing inside. The link under sys/bus/usb/devices climbs three
        // folders to sys/ and from there leads to the device.
        const Setup ch340WithoutTty = [](FakeHost &host) {
            host.put(QStringLiteral("sys/devices/pci0000:00/usb1/1-2/idVendor"), "1a86\n");
            host.put(QStringLiteral("sys/devices/pci0000:00/usb1/1-2/idProduct"), "7523\n");
            host.folder(QStringLiteral("sys/devices/pci0000:00/usb1/1-2/1-2:1.0"));
            host.link(QStringLiteral("sys/bus/usb/devices/1-2"),
                      QStringLiteral("../../../devices/pci0000:00/usb1/1-2"));
        };
        // Process 1 is something else, so the search has to go on past the first entry.
        const Setup brlttyRunning = [](FakeHost &host) {
            host.put(QStringLiteral("proc/1/comm"), "systemd\n");
            host.put(QStringLiteral("proc/777/comm"), "brltty\n");
        };
        const QString ttyUSB0 = QStringLiteral("dev/ttyUSB0");

        QTest::newRow("no device for the number") << none << "" << 0 << "missing";
        QTest::newRow("device absent") << none << "dev/ttyUSB1" << 0 << "missing";
        QTest::newRow("pinned link to an absent device") << Setup([](FakeHost &host) {
            host.link(QStringLiteral("dosdevices/com3"), host.path("dev/ttyUSB1"));
        }) << "dosdevices/com3" << 0 << "missing link";
        // The node exists as a file, but ENXIO says that nothing is behind it, which counts as
        // missing.
        QTest::newRow("device node without hardware") << none << ttyUSB0 << ENXIO << "missing";
        QTest::newRow("live lock in /run/lock")
            << liveLock << ttyUSB0 << 0 << QStringLiteral("busy holder=minicom/%1").arg(self);
        // Expects busy and not denied although the open failed with EACCES: a live lock explains
        // the failure better than the error code. The lock holds just a padded pid, so the name
        // can come from proc/4242/comm alone.
        QTest::newRow("live lock in /var/lock, padded pid, Qt's permission error")
            << Setup([](FakeHost &host) {
                   host.put(QStringLiteral("var/lock/LCK..ttyUSB0"), "      4242\n");
                   host.put(QStringLiteral("proc/4242/comm"), "ZRTherapy\n");
               })
            << ttyUSB0 << EACCES << "busy holder=ZRTherapy/4242";
        // The lock is named after the device the link leads to, not after com3, so the link must
        // be resolved before the lookup. The expected text has no "link", as that is reported for
        // a target that does not exist.
        QTest::newRow("lock of a pinned link's device") << Setup([liveLock](FakeHost &host) {
            liveLock(host);
            host.link(QStringLiteral("dosdevices/com3"), QStringLiteral("../dev/ttyUSB0"));
        }) << "dosdevices/com3" << 0 << QStringLiteral("busy holder=minicom/%1").arg(self);
        // The first pid has no entry in proc/ and the second file holds no number, so neither
        // makes the port busy.
        QTest::newRow("stale lock") << Setup([](FakeHost &host) {
            host.put(QStringLiteral("run/lock/LCK..ttyUSB0"), "999999999\n");
            host.put(QStringLiteral("var/lock/LCK..ttyUSB0"), "not a pid\n");
        }) << ttyUSB0 << 0 << "";
        QTest::newRow("busy by the open's error") << none << ttyUSB0 << EBUSY << "busy";
        QTest::newRow("denied by the open's error") << none << ttyUSB0 << EACCES << "denied";
        QTest::newRow("adapter claimed by a running brltty") << Setup([=](FakeHost &host) {
            ch340WithoutTty(host);
            brlttyRunning(host);
        }) << "" << 0 << "missing brltty=1a86:7523";
        QTest::newRow("adapter claimed by an installed brltty") << Setup([=](FakeHost &host) {
            ch340WithoutTty(host);
            host.put(QStringLiteral("usr/bin/brltty"), "");
        }) << "" << 0 << "missing brltty=1a86:7523";
        QTest::newRow("adapter without tty, no brltty") << ch340WithoutTty << "" << 0 << "missing";
        // Same tree with the tty present below the interface: the adapter works, so brltty is not
        // blamed. "missing" remains because the row gives no device path.
        QTest::newRow("adapter with its tty, brltty running") << Setup([=](FakeHost &host) {
            ch340WithoutTty(host);
            brlttyRunning(host);
            host.folder(QStringLiteral("sys/devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0"));
        }) << "" << 0 << "missing";
    }
    void gather() {
        QFETCH(Setup, setup);
        QFETCH(QString, device);
        QFETCH(int, openErrno);
        QFETCH(QString, expected);
        // Made before the setup runs, so ttyUSB0 exists in each row and the rows about an absent
        // device use ttyUSB1.
        fake->put(QStringLiteral("dev/ttyUSB0"), "");
        setup(*fake);
        // An empty device must stay empty: path() would turn it into the root folder itself, which
        // exists and would not count as missing.
        const QString path = device.isEmpty() ? QString() : fake->path(device);
        const platform::PortFacts facts = platform::gatherPortFacts(path, fake->root(), openErrno);
        QCOMPARE(summary(facts), expected);
        // The path is reported as it was given, so a pinned link is not replaced by its target.
        QCOMPARE(facts.devicePath, path);
    }

    void groupOfTheDevice_data() {
        QTest::addColumn<QString>("members");
        QTest::addColumn<bool>("listed");
        QTest::newRow("listed among others") << "ann,<user>,bob" << true;
        QTest::newRow("only member") << "<user>" << true;
        // The user's name with an extra letter must not match: names in the member list are
        // compared whole.
        QTest::newRow("not listed") << "ann,<user>x,bob" << false;
        QTest::newRow("no members") << "" << false;
    }
    void groupOfTheDevice() {
        QFETCH(QString, members);
        QFETCH(bool, listed);
        const QString user = currentUser();
        if (user.isEmpty()) QSKIP("this process's user has no name");
        members.replace(QLatin1String("<user>"), user);
        fake->put(QStringLiteral("dev/ttyUSB0"), "");
        // Set explicitly because the mode of a new file depends on the umask. Read and write for
        // owner and group gives "-rw-rw----", the leading dash marking a plain file.
        QFile::setPermissions(fake->path("dev/ttyUSB0"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        const uint gid = QFileInfo(fake->path("dev/ttyUSB0")).groupId();
        // Lines that must be passed over come first. With gid 1000, "other" has the id "1000x" and
        // lists this user; reading it loosely as 1000 would give the wrong group and make the
        // unlisted rows fail. The first arg() fills both %1, the second fills %2 and %3.
        fake->put(QStringLiteral("etc/group"),
                  QStringLiteral("# comment\nbroken\nother:x:%1x:%3\ndialout:x:%1:%2\n")
                      .arg(gid)
                      .arg(members, user)
                      .toUtf8());
        const platform::PortFacts facts =
            platform::gatherPortFacts(fake->path("dev/ttyUSB0"), fake->root(), 0);
        QCOMPARE(facts.group, QStringLiteral("dialout"));
        QCOMPARE(facts.listedInGroup, listed);
        QCOMPARE(facts.modeText, QStringLiteral("-rw-rw----"));
        QVERIFY(facts.sessionHasGroup); // the file was made with this process's group
        // Group facts alone are no cause: without an error from the open, even a user who is not
        // listed does not make the port denied.
        QCOMPARE(summary(facts), QString());
    }
};

QTEST_GUILESS_MAIN(SerialDevicesTest)
#include "test_serial_devices.moc"
