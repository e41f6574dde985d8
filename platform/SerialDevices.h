#pragma once
#include <QList>
#include <QString>

// Which host device a COM number means when no dosdevices/comN link pins it, and why a port
// would not open. Linux only in substance; elsewhere the functions return empty results.
//
// The port rule. The adapters are the tty devices named ttyUSB* and ttyACM* in
// <root>/sys/class/tty. Those with a stable name in <root>/dev/serial/by-path (a link whose
// target's file name is the tty name) come first, ordered by that name in code-point order
// (the smallest when a tty has several); then those without one (no udev, as in a container),
// in natural order of the tty name (ttyACM0 < ttyUSB2 < ttyUSB10). The first adapter is COM3,
// the program's default port, the next COM4, and so on. A number no adapter takes is
// <root>/dev/ttyS<n-1> only when the kernel reports a real UART there (its sysfs "type" is
// a number other than 0); otherwise no device answers to it.
namespace platform {

// Host folder the machine's /dev, /sys, /proc, /run and /etc are read below: $ZRT_HOST_ROOT
// when set (tests point it at a fake tree), else "/". Read at every call.
QString deviceRoot();

struct SerialAdapter {
    QString tty;        // "ttyUSB0"
    QString devicePath; // "<root>/dev/ttyUSB0"
    QString byPath;     // its stable name in dev/serial/by-path; empty without udev
    QString usbId;      // "1a86:7523"; empty when sysfs does not tell
    QString product;    // the USB product text, else the manufacturer's; may be empty
    int comNumber = 0;  // 3 for the first adapter
};

// The adapters present, in COM order.
QList<SerialAdapter> serialAdapters(const QString &root);

// The device the rule gives COM `number` (any int); empty when no device answers to it.
QString devicePathForNumber(int number, const QString &root);

// What the machine says about a port that failed to open. Every gathered fact that could not
// be found out keeps its "not known" value.
struct PortFacts {
    // Filled by the caller, for the texts.
    int comNumber = 0;
    QString dosdevices; // host folder where a com<n> link pins a port
    // Gathered.
    QString devicePath;  // the path that was tried; empty when no device answers to the number
    QString linkTarget;  // where devicePath points when it is a dangling link
    QString systemError; // the system's text for the failed open's error number
    bool missing = false;
    QString group;                // owner group of the device; empty when not known
    QString modeText;             // "crw-rw----"; empty when not known
    bool denied = false;          // this process may not open the device for writing
    bool sessionHasGroup = false; // the process runs with the device's group
    bool listedInGroup = false;   // the group file lists the user as a member
    bool busy = false;
    qint64 holderPid = 0; // the process holding the port's lock file; 0 when not known
    QString holderName;   // its program name; empty when not known
    QString brlttyUsbId;  // a USB serial adapter brltty keeps from getting a port
    QList<SerialAdapter> adapters;
};

// Reads the device, its lock files, the group file, the USB devices and the processes below
// `root`. `openErrno` is the error number of the failed open (0 when not known): EACCES or
// EPERM means denied unless a live lock holder explains it, EBUSY means busy, ENOENT, ENODEV
// and ENXIO mean missing.
PortFacts gatherPortFacts(const QString &devicePath, const QString &root, int openErrno);

// The cause and its fix in a few lines, in the language of the added texts, then the adapters
// seen. The first cause that applies: an adapter claimed by brltty (when the device is
// missing), missing, denied, busy, else the system's error text.
QString explainPortFailure(const PortFacts &facts);

} // namespace platform
