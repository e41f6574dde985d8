#pragma once
#include "platform/SerialDevices.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The host's half of SerialPort: which device a port number means, and the device itself,
// opened write-only with the link's settings (9600 8N1, no flow control, DTR and RTS off).
// QSerialPort on Linux; on Windows our own on Win32, since Qt SerialPort is not there and
// we only ever write. Everything the transactions decide (turns, the settle pause, leaving,
// what the errors say to the caller) stays in SerialPort, one piece of code on every host.
namespace platform {

// The highest port number a user can name (COM1 to COM99).
inline constexpr int highestPortNumber = 99;

// A port number that names a device now, and what is known of that device.
struct KnownPort {
    int number = 0;
    QString device;       // what an open of the number opens (links resolved)
    QString pinnedBy;     // the dosdevices/comN entry that pins the number; empty when the
                          // adapters present give it
    QString linkTarget;   // where that entry points (absolute); empty when it is no link
    bool present = false; // the device is there now (a link may lead nowhere)
    std::optional<SerialAdapter> adapter; // the USB serial adapter it reaches
    bool uart = false;                    // a serial port of the computer itself
};

class SerialLine {
public:
    // Called at most once per open when the device vanishes while open, with the system's
    // reason; the line is closed by then. It may come from inside any call that runs the
    // event loop (a wait), not only from write().
    using LostHandler = std::function<void(const QString &reason)>;

    explicit SerialLine(LostHandler lost);
    ~SerialLine(); // closes without waiting for buffered bytes
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // How long a write may take before it fails, in real time: ten characters at 9600 baud
    // take 10 ms, so only a stuck line takes this long.
    static constexpr int writeTimeoutMs = 2000;

    // The host device port `number` names; empty when no device answers to it.
    static QString deviceFor(int number);
    // Every number from 1 to highestPortNumber that names a device, in order, as deviceFor
    // gives them. On Windows a port is there when it opens or is held by another program.
    static QList<KnownPort> knownPorts();
    // The host folder whose comN entries pin port numbers; empty where numbers are not pinned
    // (Windows).
    static QString pinFolder();
    // The host device a path the user gave names.
    static QString deviceAt(const QString &path);
    // Whether that device is there now (a COM port's adapter plugged in, a device node).
    static bool exists(const QString &device);
    // False only when the device is sure not to be a serial port (/dev/null, a file): it
    // opens and is no terminal. One that cannot be opened now may still be one; its open
    // tells why.
    static bool maybeSerial(const QString &device);

    // False when the device cannot be opened or set up; nothing is left open then.
    bool open(const QString &device);
    bool isOpen() const;

    enum class Written {
        All,          // the device has taken every byte
        NotTaken,     // the bytes were refused; the line stays open
        NotCompleted, // they did not go out in time; the line is closed
        Lost,         // the device vanished; the line is closed and the handler was told
    };
    Written write(const QByteArray &bytes);

    // Waits (bounded) until buffered bytes are out, then closes; bytes still buffered at
    // close would be dropped. Closing a closed line does nothing.
    void close();

    // The system's reason for the last failure, and forgets it.
    QString takeError();
    // Why `device` could not be opened and what to do, for a person, in the language in
    // use. `comNumber` is the port number; `byNumber` says whether the device came from it
    // (the advice on COM numbers applies) or from a path the user gave.
    QString whyNotOpened(const QString &device, int comNumber, bool byNumber) const;
#ifdef Q_OS_WIN
    // The same for the Windows error `code` of the failure; `setUpFailed`: the device opened
    // and then refused the link's settings.
    static QString whyNotOpened(unsigned long code, bool setUpFailed, const QString &device,
                                int comNumber, bool byNumber);
#endif

private:
    struct Host;
    std::unique_ptr<Host> m_host;
};

} // namespace platform
