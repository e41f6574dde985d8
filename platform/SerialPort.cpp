#include "SerialPort.h"
#include "Errors.h"
#include "Paths.h"
#include "Waits.h"

#include <QDir>
#include <QFileInfo>

namespace host {

namespace {
constexpr int settlePauseMs = 300;
constexpr int writeTimeoutMs = 2000; // real time: ten characters at 9600 baud take 10 ms
} // namespace

SerialPort::SerialPort(QObject *parent) : QObject(parent) {
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPort::onError);
}

SerialPort::~SerialPort() {
    if (m_port.isOpen()) m_port.close();
}

void SerialPort::setPortNumber(int number) { m_number = number; }

QString SerialPort::devicePathFor(int number) {
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM%1").arg(number);
#else
    const QString link =
        QDir::cleanPath(driveCRoot() + QStringLiteral("/../dosdevices/com%1").arg(number));
    const QFileInfo info(link);
    if (info.isSymLink() || info.exists()) {
        // The real device's name keeps the lock file the same one other programs use.
        const QString target = info.canonicalFilePath();
        return target.isEmpty() ? link : target;
    }
    // In 64 bits: the number comes from a settings file and may be any int.
    return QStringLiteral("/dev/ttyS%1").arg(qint64(number) - 1);
#endif
}

void SerialPort::failed(const QString &what) {
    const QString text = QStringLiteral("COM%1: %2 (%3)").arg(m_number).arg(what, m_port.errorString());
    m_port.clearError();
    throw PortError(text.toStdString());
}

void SerialPort::open() {
    if (isLeaving()) throw Leaving();
    if (m_port.isOpen()) failed(QStringLiteral("port is already open"));
    m_pendingError.clear();
    m_port.clearError();
    m_port.setPortName(devicePathFor(m_number));
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::WriteOnly)) failed(QStringLiteral("cannot open %1").arg(m_port.portName()));
    // A pseudo-terminal has no modem lines; failing to set them is not a port error.
    if (!m_port.setDataTerminalReady(false) || !m_port.setRequestToSend(false)) m_port.clearError();
}

void SerialPort::write(const QByteArray &bytes) {
    if (isLeaving()) throw Leaving();
    if (!m_pendingError.isEmpty()) {
        const QString text = m_pendingError;
        m_pendingError.clear();
        throw PortError(text.toStdString());
    }
    if (!m_port.isOpen()) failed(QStringLiteral("write to a closed port"));
    if (m_port.write(bytes) != bytes.size()) failed(QStringLiteral("write failed"));
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(writeTimeoutMs)) {
            if (m_port.isOpen()) m_port.close();
            failed(QStringLiteral("write did not complete"));
        }
    }
}

void SerialPort::close() {
    if (!m_port.isOpen()) return;
    // Bytes still buffered at close() would be dropped.
    if (m_port.bytesToWrite() > 0) m_port.waitForBytesWritten(writeTimeoutMs);
    m_port.close();
    m_port.clearError();
    pause(settlePauseMs);
}

bool SerialPort::isOpen() const { return m_port.isOpen(); }

void SerialPort::onError(QSerialPort::SerialPortError error) {
    // A vanished device floods ResourceError: close once, report once at the next write.
    if (error == QSerialPort::ResourceError && m_port.isOpen()) {
        m_pendingError = QStringLiteral("COM%1: device lost (%2)").arg(m_number).arg(m_port.errorString());
        m_port.close();
    }
}

} // namespace host
