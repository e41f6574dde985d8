#include "platform/SerialLine.h"
#include "platform/Texts.h"
#include "platform/Translations.h"

#include <windows.h>

namespace platform {

namespace {

// The language's own system texts where Windows has them, else the user's.
LANGID systemLanguageOf(int language) {
    switch (language) {
    case 0:
        return MAKELANGID(LANG_CZECH, SUBLANG_DEFAULT);
    case 2:
        return MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
    case 3:
        return MAKELANGID(LANG_SWEDISH, SUBLANG_SWEDISH);
    case 4:
        return MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
    default:
        return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    }
}

QString systemMessage(DWORD code) {
    // What Qt says for a cleared error, as on Linux.
    if (code == ERROR_SUCCESS) return QStringLiteral("No error");
    constexpr DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    for (const LANGID language : {systemLanguageOf(textLanguage()), LANGID(0)}) {
        wchar_t *buffer = nullptr;
        const DWORD length = FormatMessageW(flags, nullptr, code, language,
                                            reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
        if (length == 0) continue;
        const QString message = QString::fromWCharArray(buffer, int(length)).trimmed();
        LocalFree(buffer);
        if (!message.isEmpty()) return message;
    }
    return QStringLiteral("error %1").arg(code);
}

// A system message ends its sentence; inside one of our texts it must not.
QString withoutFullStop(QString message) {
    if (message.endsWith(QLatin1Char('.'))) message.chop(1);
    return message;
}

bool heldElsewhere(DWORD code) {
    // Windows refuses a second opener of a COM port with access denied; some drivers of
    // USB adapters say busy, and a device opened elsewhere without sharing, a sharing
    // violation.
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_BUSY;
}

bool noSuchDevice(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
           code == ERROR_DEV_NOT_EXIST;
}

bool timedOut(DWORD code) {
    return code == ERROR_TIMEOUT || code == ERROR_SEM_TIMEOUT || code == WAIT_TIMEOUT;
}

} // namespace

struct SerialLine::Host {
    LostHandler lost;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS; // the last failure's, until it is taken
    bool setUpFailed = false;    // opened, but the device refused the link's settings

    bool fail() {
        error = GetLastError();
        return false;
    }
    bool failSetUp() {
        fail();
        setUpFailed = true;
        closeHandle();
        return false;
    }
    void closeHandle() {
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

SerialLine::SerialLine(LostHandler lost) : m_host(std::make_unique<Host>()) {
    m_host->lost = std::move(lost);
}

SerialLine::~SerialLine() {
    m_host->closeHandle();
}

QString SerialLine::deviceFor(int number) {
    // The \\.\ form names COM10 and above too, which the bare name does not.
    return QStringLiteral("\\\\.\\COM%1").arg(number);
}

QString SerialLine::pinFolder() {
    return {};
}

QList<KnownPort> SerialLine::knownPorts() {
    QList<KnownPort> ports;
    for (int number = 1; number <= highestPortNumber; ++number) {
        const QString device = deviceFor(number);
        if (!exists(device)) continue;
        KnownPort port;
        port.number = number;
        port.device = device;
        port.present = true;
        ports.append(port);
    }
    return ports;
}

// Windows lists no port reliably (Wine's device map knows only the ports of its start), so
// the port is asked: it is there when it opens, or when it refuses for any reason but that
// no such device exists (another program holding it, for one).
bool SerialLine::maybeSerial(const QString &) {
    // The ports are COM names, which Windows gives serial ports alone.
    return true;
}

bool SerialLine::exists(const QString &device) {
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(device.utf16()),
                                      GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
    }
    const DWORD code = GetLastError();
    return code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND;
}

QString SerialLine::deviceAt(const QString &path) {
    return path;
}

bool SerialLine::open(const QString &device) {
    Host &host = *m_host;
    host.setUpFailed = false;
    // Not shared: a COM port has one owner at a time. We only ever write, but Wine's serial
    // layer refuses GetCommState and SetCommState on a handle without read access ("Access
    // denied"); Windows does not mind it, and reads are never made.
    host.handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(device.utf16()), GENERIC_READ | GENERIC_WRITE,
                    0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (host.handle == INVALID_HANDLE_VALUE) return host.fail();

    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(host.handle, &dcb)) return host.failSetUp();
    dcb.BaudRate = CBR_9600;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    // No flow control of any kind: the device never answers, so nothing may hold a write
    // back, and DTR and RTS stay off.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_DISABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fTXContinueOnXoff = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // A stuck line fails the write in bounded time instead of hanging the window; reads
    // (never made) would return at once.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutMultiplier = 2; // ms a byte, twice the time a byte takes
    timeouts.WriteTotalTimeoutConstant = writeTimeoutMs;
    if (!SetCommState(host.handle, &dcb) || !SetCommTimeouts(host.handle, &timeouts))
        return host.failSetUp();
    return true;
}

bool SerialLine::isOpen() const {
    return m_host->handle != INVALID_HANDLE_VALUE;
}

SerialLine::Written SerialLine::write(const QByteArray &bytes) {
    Host &host = *m_host;
    DWORD written = 0;
    const bool ok =
        WriteFile(host.handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr) != 0;
    if (ok && written == DWORD(bytes.size())) return Written::All;
    // A write timeout completes the write with fewer bytes, or fails it as timed out.
    host.error = ok ? DWORD(ERROR_TIMEOUT) : GetLastError();
    host.closeHandle();
    if (ok || timedOut(host.error)) return Written::NotCompleted;
    // Any other failure of an open port is the adapter gone (unplugged, its driver
    // stopped): the handle is of no more use.
    if (host.lost) host.lost(systemMessage(host.error));
    return Written::Lost;
}

void SerialLine::close() {
    Host &host = *m_host;
    if (host.handle == INVALID_HANDLE_VALUE) return;
    // Bytes still in the driver's buffer at close would be dropped.
    FlushFileBuffers(host.handle);
    host.closeHandle();
    host.error = ERROR_SUCCESS;
}

QString SerialLine::takeError() {
    const QString reason = systemMessage(m_host->error);
    m_host->error = ERROR_SUCCESS;
    return reason;
}

QString SerialLine::whyNotOpened(const QString &device, int comNumber, bool byNumber) const {
    return whyNotOpened(m_host->error, m_host->setUpFailed, device, comNumber, byNumber);
}

QString SerialLine::whyNotOpened(unsigned long code, bool setUpFailed, const QString &device,
                                 int comNumber, bool byNumber) {
    // A device that opened and then refused its settings is neither busy nor missing,
    // whatever the code says.
    if (!setUpFailed && (device.isEmpty() || noSuchDevice(code))) {
        const QString cause = byNumber ? text(TextId::NoDeviceForCom).arg(comNumber)
                                       : text(TextId::NoSuchDevice).arg(device);
        return cause + QLatin1Char('\n') + text(TextId::FindComPort);
    }
    if (!setUpFailed && heldElsewhere(code))
        return text(TextId::PortInUse)
            .arg(byNumber ? QStringLiteral("COM%1").arg(comNumber) : device);
    const QString reason = systemMessage(code);
    return text(TextId::CouldNotOpenDevice)
        .arg(device, code == ERROR_SUCCESS ? text(TextId::UnknownError) : withoutFullStop(reason));
}

} // namespace platform
