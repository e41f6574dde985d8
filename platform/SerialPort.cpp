#include "platform/SerialPort.h"
#include "platform/Errors.h"
#include "platform/Pacing.h"
#include "platform/Texts.h"
#include "platform/Waits.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

namespace platform {

namespace {
std::function<void(const QByteArray &)> &writeObserver() {
    static std::function<void(const QByteArray &)> observer;
    return observer;
}
} // namespace

SerialPort::SerialPort(QObject *parent)
    : QObject(parent), m_line([this](const QString &reason) {
          // Reported once, at the next write: the device may vanish during any wait.
          m_pendingError = QStringLiteral("%1: device lost (%2)").arg(portName(), reason);
          m_pendingDetails = text(TextId::DeviceWentAway);
      }) {
    setUpTimer(m_settle, settlePauseMs);
}

SerialPort::~SerialPort() = default;

void SerialPort::setPortNumber(int number) {
    m_number = number;
}

void SerialPort::setDevicePath(const QString &path) {
    m_device = path;
}

QString SerialPort::portName() const {
    return m_device.isEmpty() ? QStringLiteral("COM%1").arg(m_number) : m_device;
}

QString SerialPort::devicePathFor(int number) {
    return SerialLine::deviceFor(number);
}

QList<KnownPort> SerialPort::knownPorts() {
    return SerialLine::knownPorts();
}

QString SerialPort::pinFolder() {
    return SerialLine::pinFolder();
}

bool SerialPort::deviceExists(const QString &device) {
    return SerialLine::exists(device);
}

bool SerialPort::mayBeSerialPort(const QString &device) {
    return SerialLine::maybeSerial(device);
}

QString SerialPort::devicePath() const {
    return m_device.isEmpty() ? devicePathFor(m_number) : SerialLine::deviceAt(m_device);
}

void SerialPort::failed(const QString &what, const QString &details) {
    const QString text = QStringLiteral("%1: %2 (%3)").arg(portName(), what, m_line.takeError());
    throw PortError(text.toStdString(), details.toStdString());
}

void SerialPort::raisePending() {
    if (m_pendingError.isEmpty()) return;
    const QString text = m_pendingError;
    const QString details = m_pendingDetails;
    m_pendingError.clear();
    m_pendingDetails.clear();
    throw PortError(text.toStdString(), details.toStdString());
}

void SerialPort::open() {
    if (isLeaving()) throw Leaving();
    // A handler run inside the settle pause may send; it gets the port once the pause is
    // over. No mark of the window holds it back, so the port keeps its own pause.
    if (m_settle.isActive()) waitUntil([this] { return !m_settle.isActive(); });
    if (m_line.isOpen()) failed(QStringLiteral("port is already open"));
    m_pendingError.clear();
    m_line.takeError();
    const QString device = devicePath();
    const bool byNumber = m_device.isEmpty();
    if (device.isEmpty())
        throw PortError(
            QStringLiteral("%1: no device answers to this number").arg(portName()).toStdString(),
            m_line.whyNotOpened(device, m_number, byNumber).toStdString());
    claim(device);
    if (!m_line.open(device)) {
        m_claim.reset();
        failed(QStringLiteral("cannot open %1").arg(device),
               m_line.whyNotOpened(device, m_number, byNumber));
    }
}

ClaimHolder SerialPort::claimant() const {
    ClaimHolder me;
    me.program = QCoreApplication::applicationName();
    me.port = portName();
    return me;
}

void SerialPort::claim(const QString &device) {
    ClaimHolder holder;
    m_claim = DeviceClaim::take(device, claimant(), &holder);
    if (!m_claim)
        throw DeviceClaimed(
            QStringLiteral("%1: the device is another program's").arg(portName()).toStdString(),
            text(TextId::DeviceInUse)
                .arg(portName(), DeviceClaim::holderText(holder))
                .toStdString());
}

void SerialPort::write(const QByteArray &bytes) {
    if (isLeaving()) throw Leaving();
    raisePending();
    if (!m_line.isOpen()) failed(QStringLiteral("write to a closed port"));
    switch (m_line.write(bytes)) {
    case SerialLine::Written::All:
        break;
    case SerialLine::Written::NotTaken:
        failed(QStringLiteral("write failed"));
    case SerialLine::Written::NotCompleted:
        failed(QStringLiteral("write did not complete"));
    case SerialLine::Written::Lost:
        raisePending();
        failed(QStringLiteral("write failed"));
    }
    m_lastWriteMs = silenceClockNowMs();
    if (writeObserver()) writeObserver()(bytes);
}

void SerialPort::observeWrites(std::function<void(const QByteArray &)> observer) {
    writeObserver() = std::move(observer);
}

void SerialPort::close() {
    if (!m_line.isOpen()) return;
    // Bytes still buffered at close() would be dropped; the line waits for them.
    m_line.close();
    // The device is free for others once its pause is over.
    const auto released = qScopeGuard([this] { m_claim.reset(); });
    // On the way out nothing more goes to the device, so there is nothing to settle for.
    if (isLeaving()) return;
    // Leaving during the pause unwinds the caller like any wait; the pause is over then.
    const auto over = qScopeGuard([this] { m_settle.stop(); });
    waitTimer(m_settle);
}

bool SerialPort::sendOnLeaving(const QList<FinalWord> &words) {
    m_settle.stop();
    m_line.close();
    m_line.takeError();
    const auto closed = qScopeGuard([this] {
        m_line.close();
        m_line.takeError();
    });
    const QString device = devicePath();
    if (device.isEmpty()) return false;
    // The end of a run this process played: its own claim, unless the device is another's.
    const std::unique_ptr<DeviceClaim> claim = DeviceClaim::take(device, claimant());
    if (!claim || !m_line.open(device)) return false;
    for (const FinalWord &word : words) {
        if (m_lastWriteMs >= 0)
            silenceClockSleepMs(scaled(word.silenceBeforeMs) -
                                (silenceClockNowMs() - m_lastWriteMs));
        if (m_line.write(word.bytes) != SerialLine::Written::All) return false;
        m_lastWriteMs = silenceClockNowMs();
        if (writeObserver()) writeObserver()(word.bytes);
    }
    return true;
}

bool SerialPort::isOpen() const {
    return m_line.isOpen();
}

} // namespace platform
