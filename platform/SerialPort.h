#pragma once
#include "platform/DeviceClaim.h"
#include "platform/SerialLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// The serial link to the device, write-only: 9600 8N1, no flow control, DTR and RTS off.
// Port number n names \\.\COMn on Windows; elsewhere <drive C>/../dosdevices/comn when
// that entry exists (a link to /dev/ttyUSB0, a pseudo-terminal, ...: the convention Wine
// uses, to pin a port), else what the adapters present give it (SerialDevices.h). Every
// failure raises platform::PortError, whose details say why and what to do.
// Once the program is leaving, open() and write() raise platform::Leaving instead of
// touching the device.
namespace platform {

class SerialPort : public QObject {
    Q_OBJECT
public:
    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    void setPortNumber(int number);
    int portNumber() const { return m_number; }
    // A host device to open instead of what the port number means (a player told
    // /dev/ttyUSB1); empty goes back to the number.
    void setDevicePath(const QString &path);
    // The port as messages name it: "COM3", or the device path set.
    QString portName() const;
    // The host device open() will use now; empty when no device answers.
    QString devicePath() const;

    // The host device path for a port number, as open() will use it.
    static QString devicePathFor(int number);
    // The port numbers that name a device now, and what each reaches.
    static QList<KnownPort> knownPorts();
    // Where comN entries pin port numbers (dosdevices beside drive C); empty on Windows.
    static QString pinFolder();
    // Whether the device of devicePath() is there now.
    static bool deviceExists(const QString &device);
    // False when that device is sure to be no serial port (/dev/null, a plain file).
    static bool mayBeSerialPort(const QString &device);

    // Claims the port; raises PortError when it cannot be opened or is already open.
    // Asked during the settle pause (by a handler run inside it), it first waits for the
    // rest of the pause, so the device never sees the line again before it has settled.
    void open();
    // Hands the bytes to the port as given, nothing added, and returns once the port
    // has taken them all.
    void write(const QByteArray &bytes);
    // Releases the port and returns after the 300 ms settle pause; closing a closed
    // port does nothing. The pause is a wait like the pacing waits: the event loop runs
    // throughout, so the window repaints, timers tick and clicks are handled at once,
    // nested inside it, as during any pacing wait. Once the program is leaving the pause
    // is skipped, and leaving during it raises platform::Leaving with the port released.
    void close();
    bool isOpen() const;
    // A command of the last words, with the silence (nominal ms, on the time scale) the
    // device must hear before it.
    struct FinalWord {
        QByteArray bytes;
        int silenceBeforeMs = 0;
    };
    // The last words to the device on the way out, once the program is leaving: whatever
    // transaction a handler had open is dropped, then the commands go out in one transaction
    // of their own, each once its silence has passed since this port's previous write,
    // however long ago that was. Nothing else runs meanwhile: the silences block, since every wait
    // has ended (the windows are gone by then). False when the port failed; the program ends all
    // the same.
    bool sendOnLeaving(const QList<FinalWord> &words);
    // Between the release of the port and the end of its settle pause.
    bool isSettling() const { return m_settle.isActive(); }

    // Called with the bytes of every write of any port of this process, once the port has
    // taken them, in the writer's thread: a log of what the program sent and when, whenever
    // the device reads it (a test's). An empty function ends the observing.
    static void observeWrites(std::function<void(const QByteArray &bytes)> observer);

private:
    [[noreturn]] void failed(const QString &what, const QString &details = {});
    // Who this program is, for a claim's description.
    ClaimHolder claimant() const;
    // Raises the error a vanished device left for the next write, if any.
    void raisePending();

    // Takes the device's claim for this transaction; raises DeviceClaimed when another
    // program holds it.
    void claim(const QString &device);

    QTimer m_settle;
    // The device's claim while a transaction has the port; shared with a longer one this
    // process holds (a run, a play).
    std::unique_ptr<DeviceClaim> m_claim;
    int m_number = 3;
    QString m_device;
    qint64 m_lastWriteMs = -1; // on the silence clock; -1 before the first write
    QString m_pendingError;    // a device that vanished while open, reported once
    QString m_pendingDetails;
    // Last, so it closes first: a device lost while closing still finds the fields above.
    SerialLine m_line;
};

} // namespace platform
