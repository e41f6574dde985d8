#include "platform/SerialPort.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/SerialDevices.h"
#include "platform/Texts.h"
#include "platform/Waits.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace platform {

namespace {
constexpr int settlePauseMs = 300;
constexpr int writeTimeoutMs = 2000; // real time: ten characters at 9600 baud take 10 ms

std::function<void(const QByteArray &)> &writeObserver() {
    static std::function<void(const QByteArray &)> observer;
    return observer;
}
} // namespace

SerialPort::SerialPort(QObject *parent) : QObject(parent) {
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
    setUpTimer(m_settle, settlePauseMs);
}

SerialPort::~SerialPort() {
    if (m_port.isOpen()) m_port.close();
}

void SerialPort::setPortNumber(int number) {
    m_number = number;
}

void SerialPort::setDevicePath(const QString &path) {
    m_device = path;
}

QString SerialPort::portName() const {
    return m_device.isEmpty() ? QStringLiteral("COM%1").arg(m_number) : m_device;
}

namespace {

#ifndef Q_OS_WIN
QString dosdevicesFolder() {
    return QDir::cleanPath(driveCRoot() + QStringLiteral("/../dosdevices"));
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
#endif

} // namespace

QString SerialPort::devicePathFor(int number) {
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM%1").arg(number);
#else
    // A dosdevices link pins the port; without one, the adapters present take the numbers.
    const QString link = dosdevicesFolder() + QStringLiteral("/com%1").arg(number);
    const QFileInfo info(link);
    if (info.isSymLink() || info.exists()) return resolvedDevice(link);
    const QString device = devicePathForNumber(number, deviceRoot());
    return device.isEmpty() ? QString() : resolvedDevice(device);
#endif
}

QString SerialPort::devicePath() const {
#ifndef Q_OS_WIN
    if (!m_device.isEmpty()) return resolvedDevice(m_device);
#endif
    return m_device.isEmpty() ? devicePathFor(m_number) : m_device;
}

void SerialPort::failed(const QString &what, const QString &details) {
    const QString text = QStringLiteral("%1: %2 (%3)").arg(portName(), what, m_port.errorString());
    m_port.clearError();
    throw PortError(text.toStdString(), details.toStdString());
}

QString SerialPort::whyNotOpened(const QString &device) const {
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return {};
#else
    PortFacts facts = gatherPortFacts(device, deviceRoot(), openErrno(m_port.error(), device));
    facts.comNumber = m_number;
    // Linking a COM number to an adapter is advice for a port named by its number only.
    if (m_device.isEmpty()) facts.dosdevices = dosdevicesFolder();
    return explainPortFailure(facts);
#endif
}

void SerialPort::open() {
    if (isLeaving()) throw Leaving();
    // A handler run inside the settle pause may send; it gets the port once the pause is
    // over. No mark of the window holds it back, so the port keeps its own pause.
    if (m_settle.isActive()) waitUntil([this] { return !m_settle.isActive(); });
    if (m_port.isOpen()) failed(QStringLiteral("port is already open"));
    m_pendingError.clear();
    m_port.clearError();
    const QString device = devicePath();
    if (device.isEmpty())
        throw PortError(
            QStringLiteral("%1: no device answers to this number").arg(portName()).toStdString(),
            whyNotOpened(device).toStdString());
    if (!openDevice(device))
        failed(QStringLiteral("cannot open %1").arg(device), whyNotOpened(device));
}

bool SerialPort::openDevice(const QString &device) {
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::WriteOnly)) return false;
    // A pseudo-terminal has no modem lines; failing to set them is not a port error.
    if (!m_port.setDataTerminalReady(false) || !m_port.setRequestToSend(false)) m_port.clearError();
    return true;
}

void SerialPort::write(const QByteArray &bytes) {
    if (isLeaving()) throw Leaving();
    if (!m_pendingError.isEmpty()) {
        const QString text = m_pendingError;
        const QString details = m_pendingDetails;
        m_pendingError.clear();
        m_pendingDetails.clear();
        throw PortError(text.toStdString(), details.toStdString());
    }
    if (!m_port.isOpen()) failed(QStringLiteral("write to a closed port"));
    if (m_port.write(bytes) != bytes.size()) failed(QStringLiteral("write failed"));
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(writeTimeoutMs)) {
            if (m_port.isOpen()) m_port.close();
            failed(QStringLiteral("write did not complete"));
        }
    }
    m_lastWrite.start();
    if (writeObserver()) writeObserver()(bytes);
}

void SerialPort::observeWrites(std::function<void(const QByteArray &)> observer) {
    writeObserver() = std::move(observer);
}

void SerialPort::close() {
    if (!m_port.isOpen()) return;
    // Bytes still buffered at close() would be dropped.
    if (m_port.bytesToWrite() > 0) m_port.waitForBytesWritten(writeTimeoutMs);
    m_port.close();
    m_port.clearError();
    // On the way out nothing more goes to the device, so there is nothing to settle for.
    if (isLeaving()) return;
    // Leaving during the pause unwinds the caller like any wait; the pause is over then.
    const auto over = qScopeGuard([this] { m_settle.stop(); });
    waitTimer(m_settle);
}

bool SerialPort::sendOnLeaving(const QList<FinalWord> &words) {
    m_settle.stop();
    if (m_port.isOpen()) {
        if (m_port.bytesToWrite() > 0) m_port.waitForBytesWritten(writeTimeoutMs);
        m_port.close();
    }
    m_port.clearError();
    const auto closed = qScopeGuard([this] {
        if (m_port.isOpen()) m_port.close();
        m_port.clearError();
    });
    const QString device = devicePath();
    if (device.isEmpty() || !openDevice(device)) return false;
    for (const FinalWord &word : words) {
        if (m_lastWrite.isValid()) {
            const qint64 left = scaled(word.silenceBeforeMs) - m_lastWrite.elapsed();
            if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
        }
        if (m_port.write(word.bytes) != word.bytes.size()) return false;
        while (m_port.bytesToWrite() > 0)
            if (!m_port.waitForBytesWritten(writeTimeoutMs)) return false;
        m_lastWrite.start();
        if (writeObserver()) writeObserver()(word.bytes);
    }
    return true;
}

bool SerialPort::isOpen() const {
    return m_port.isOpen();
}

void SerialPort::onError(QSerialPort::SerialPortError error) {
    // A vanished device floods ResourceError: close once, report once at the next write.
    if (error == QSerialPort::ResourceError && m_port.isOpen()) {
        m_pendingError =
            QStringLiteral("%1: device lost (%2)").arg(portName(), m_port.errorString());
        m_pendingDetails = text(TextId::DeviceWentAway);
        m_port.close();
    }
}

} // namespace platform
