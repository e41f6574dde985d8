#include "platform/Paths.h"
#include "platform/SerialDevices.h"
#include "platform/SerialLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

QString dosdevicesFolder() {
    return QDir::cleanPath(driveCRoot() + QStringLiteral("/../dosdevices"));
}

// The dosdevices entry that pins port `number`, even one that leads nowhere; empty when there
// is none.
QString pinOf(int number) {
    const QString link = dosdevicesFolder() + QStringLiteral("/com%1").arg(number);
    const QFileInfo info(link);
    return info.isSymLink() || info.exists() ? link : QString();
}

// The real device's name keeps the lock file the same one other programs use.
QString resolvedDevice(const QString &path) {
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

// Qt tells the reason of a failed open only by its error class; the facts need the error
// number. Qt files a busy device (another program's lock or exclusive open) under
// permission as well: a device this user may write to was busy.
int openErrno(QSerialPort::SerialPortError error, const QString &device) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return ENOENT;
    case QSerialPort::PermissionError:
        return ::access(QFile::encodeName(device).constData(), W_OK) == 0 ? EBUSY : EACCES;
    default:
        return 0;
    }
}

} // namespace

// The handler outlives the port: a close in the port's destructor may still report.
struct SerialLine::Host {
    LostHandler lost;
    QSerialPort port;
};

SerialLine::SerialLine(LostHandler lost) : m_host(std::make_unique<Host>()) {
    m_host->lost = std::move(lost);
    Host *host = m_host.get();
    // A vanished device floods ResourceError: close once, tell once.
    QObject::connect(&host->port, &QSerialPort::errorOccurred, &host->port,
                     [host](QSerialPort::SerialPortError error) {
                         if (error != QSerialPort::ResourceError || !host->port.isOpen()) return;
                         const QString reason = host->port.errorString();
                         host->port.close();
                         if (host->lost) host->lost(reason);
                     });
}

SerialLine::~SerialLine() {
    if (m_host->port.isOpen()) m_host->port.close();
}

QString SerialLine::deviceFor(int number) {
    // A dosdevices link pins the port; without one, the adapters present take the numbers.
    if (const QString link = pinOf(number); !link.isEmpty()) return resolvedDevice(link);
    const QString device = devicePathForNumber(number, deviceRoot());
    return device.isEmpty() ? QString() : resolvedDevice(device);
}

QString SerialLine::pinFolder() {
    return dosdevicesFolder();
}

QList<KnownPort> SerialLine::knownPorts() {
    const QList<SerialAdapter> adapters = serialAdapters(deviceRoot());
    QList<KnownPort> ports;
    for (int number = 1; number <= highestPortNumber; ++number) {
        const QString device = deviceFor(number);
        if (device.isEmpty()) continue;
        KnownPort port;
        port.number = number;
        port.device = device;
        port.pinnedBy = pinOf(number);
        if (const QFileInfo pin(port.pinnedBy); pin.isSymLink())
            port.linkTarget = pin.symLinkTarget();
        port.present = exists(device);
        // The adapter by the device its node leads to: a pin names it by any of its links.
        for (const SerialAdapter &adapter : adapters)
            if (resolvedDevice(adapter.devicePath) == device) port.adapter = adapter;
        // Unpinned, the rule gives a number an adapter or a real UART and nothing else.
        port.uart = port.pinnedBy.isEmpty() && !port.adapter;
        ports.append(port);
    }
    return ports;
}

QString SerialLine::deviceAt(const QString &path) {
    return resolvedDevice(path);
}

bool SerialLine::exists(const QString &device) {
    return QFileInfo::exists(device);
}

bool SerialLine::maybeSerial(const QString &device) {
    // Without blocking on a modem line, and never as the controlling terminal.
    const int descriptor =
        ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return true;
    const bool terminal = ::isatty(descriptor) == 1;
    ::close(descriptor);
    return terminal;
}

bool SerialLine::open(const QString &device) {
    QSerialPort &port = m_host->port;
    port.setPortName(device);
    port.setBaudRate(QSerialPort::Baud9600);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::WriteOnly)) return false;
    // A pseudo-terminal has no modem lines; failing to set them is not a port error.
    if (!port.setDataTerminalReady(false) || !port.setRequestToSend(false)) port.clearError();
    return true;
}

bool SerialLine::isOpen() const {
    return m_host->port.isOpen();
}

SerialLine::Written SerialLine::write(const QByteArray &bytes) {
    QSerialPort &port = m_host->port;
    if (port.write(bytes) != bytes.size()) return Written::NotTaken;
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(writeTimeoutMs)) {
            if (port.isOpen()) port.close();
            return Written::NotCompleted;
        }
    }
    return Written::All;
}

void SerialLine::close() {
    QSerialPort &port = m_host->port;
    if (!port.isOpen()) return;
    if (port.bytesToWrite() > 0) port.waitForBytesWritten(writeTimeoutMs);
    port.close();
    port.clearError();
}

// error() is sticky: a failure is told once, right after it happened.
QString SerialLine::takeError() {
    const QString reason = m_host->port.errorString();
    m_host->port.clearError();
    return reason;
}

QString SerialLine::whyNotOpened(const QString &device, int comNumber, bool byNumber) const {
    PortFacts facts =
        gatherPortFacts(device, deviceRoot(), openErrno(m_host->port.error(), device));
    facts.comNumber = comNumber;
    // Linking a COM number to an adapter is advice for a port named by its number only.
    if (byNumber) facts.dosdevices = dosdevicesFolder();
    return explainPortFailure(facts);
}

} // namespace platform
