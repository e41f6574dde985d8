#include "platform/StayAwake.h"

#include <QCoreApplication>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <optional>
#endif

namespace platform {

namespace {

// A missing bus or service is no reason to bother the user; whoever debugs gets one line.
void sayOnce(const QString &line) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr, "stay awake: %s\n", qPrintable(line));
}

} // namespace

#ifdef Q_OS_WIN

struct StayAwake::Request {};

StayAwake::StayAwake(QString application) : m_application(std::move(application)) {}

StayAwake::~StayAwake() {
    release();
}

// The execution state belongs to the calling thread, hence one thread for both calls.
void StayAwake::acquire(const QString &) {
    if (m_acquired) return;
    m_acquired = true;
    m_threadStateSet =
        SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED) != 0;
    if (!m_threadStateSet) sayOnce(QStringLiteral("SetThreadExecutionState failed"));
}

void StayAwake::release() {
    if (!m_acquired) return;
    m_acquired = false;
    if (m_threadStateSet) SetThreadExecutionState(ES_CONTINUOUS);
    m_threadStateSet = false;
}

int StayAwake::granted() const {
    return m_threadStateSet ? 1 : 0;
}

#else

namespace {

// How long an answer may take. Nothing waits for it; a grant that comes after release()
// is handed back at once, one that comes later than this is dropped by the bus library
// (and the service ends it when we leave the bus).
constexpr int answerTimeoutMs = 5000;

struct Service {
    QDBusConnection::BusType bus;
    const char *name;
    const char *interface;
    std::array<const char *, 2> paths; // tried in turn while the service knows no such object
    bool answersWithLock;              // a file descriptor held until release, not a cookie
};

// The screen saver keeps the display on, power management and logind keep the machine up;
// desktops implement different subsets, so all are asked.
const std::array<Service, 3> services{{
    {QDBusConnection::SessionBus,
     "org.freedesktop.ScreenSaver",
     "org.freedesktop.ScreenSaver",
     {"/org/freedesktop/ScreenSaver", "/ScreenSaver"},
     false},
    {QDBusConnection::SessionBus,
     "org.freedesktop.PowerManagement",
     "org.freedesktop.PowerManagement.Inhibit",
     {"/org/freedesktop/PowerManagement/Inhibit", nullptr},
     false},
    {QDBusConnection::SystemBus,
     "org.freedesktop.login1",
     "org.freedesktop.login1.Manager",
     {"/org/freedesktop/login1", nullptr},
     true},
}};

// Whether a session bus is there to connect to: an address that names a socket that exists (or
// any other kind of address), or without an address the user's bus at its standard place.
// Asking for the session bus when there is none makes the bus library start dbus-launch,
// which fails noisily without an X display.
bool sessionBusExists() {
    const QString addresses = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (addresses.isEmpty()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
    }
    for (const QString &address : addresses.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!address.startsWith(QLatin1String("unix:"))) return true;
        bool namesPath = false;
        for (const QString &key : address.mid(5).split(QLatin1Char(','))) {
            if (!key.startsWith(QLatin1String("path="))) continue;
            namesPath = true;
            if (QFileInfo::exists(QUrl::fromPercentEncoding(key.mid(5).toUtf8()))) return true;
        }
        if (!namesPath) return true; // abstract sockets, runtime=yes: only a connection tells
    }
    return false;
}

QDBusConnection busOf(const Service &service) {
    return service.bus == QDBusConnection::SessionBus ? QDBusConnection::sessionBus()
                                                      : QDBusConnection::systemBus();
}

bool isMissingObject(const QString &error) {
    return error == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

} // namespace

struct StayAwake::Request {
    const Service *service;
    QString application;
    QString reason;
    std::size_t path = 0;
    bool wanted = true;    // cleared by release(); a grant arriving afterwards goes straight back
    bool answered = false; // the service has replied (granted or refused)
    std::optional<uint> cookie;
    QDBusUnixFileDescriptor lock;
};

namespace {

using RequestPtr = std::shared_ptr<StayAwake::Request>;

// Returns whether a message went out on the session bus.
bool handBack(StayAwake::Request &request) {
    bool sent = false;
    if (request.cookie) {
        const Service &service = *request.service;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QLatin1String(service.name), QLatin1String(service.paths[request.path]),
            QLatin1String(service.interface), QStringLiteral("UnInhibit"));
        call << *request.cookie;
        sent = busOf(service).send(call);
    }
    request.cookie.reset();
    request.lock = QDBusUnixFileDescriptor(); // logind ends the lock when the last copy closes
    return sent;
}

// Messages only queued when the program ends are lost. A round trip to the bus itself, sent
// after them on the same connection, returns once they are out; the bus always answers at
// once, whatever state the services are in.
void flush(QDBusConnection bus) {
    bus.call(QDBusMessage::createMethodCall(
                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
             QDBus::Block, 500);
}

void ask(const RequestPtr &request);

void answered(const RequestPtr &request, const QDBusMessage &reply) {
    const Service &service = *request->service;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QString error = reply.errorName();
        const std::size_t next = request->path + 1;
        if (request->wanted && isMissingObject(error) && next < service.paths.size() &&
            service.paths[next]) {
            request->path = next;
            ask(request);
            return;
        }
        request->answered = true;
        // A desktop without this service is common and no fault.
        if (error != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            sayOnce(QStringLiteral("%1: %2 %3")
                        .arg(QLatin1String(service.name), error, reply.errorMessage()));
        return;
    }
    request->answered = true;
    const QVariant first = reply.arguments().value(0);
    if (service.answersWithLock)
        request->lock = qvariant_cast<QDBusUnixFileDescriptor>(first);
    else if (first.typeId() == QMetaType::UInt)
        request->cookie = first.toUInt();
    if (!request->wanted) handBack(*request);
}

void ask(const RequestPtr &request) {
    const Service &service = *request->service;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(service.name), QLatin1String(service.paths[request->path]),
        QLatin1String(service.interface), QStringLiteral("Inhibit"));
    if (service.answersWithLock)
        call << QStringLiteral("sleep:idle") << request->application << request->reason
             << QStringLiteral("block");
    else
        call << request->application << request->reason;
    // Owned by the application, not by us: the answer must be handled even after we are gone.
    auto *watcher = new QDBusPendingCallWatcher(busOf(service).asyncCall(call, answerTimeoutMs),
                                                QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [request](QDBusPendingCallWatcher *self) {
                         self->deleteLater();
                         answered(request, self->reply());
                     });
}

} // namespace

StayAwake::StayAwake(QString application) : m_application(std::move(application)) {}

StayAwake::~StayAwake() {
    release();
}

void StayAwake::acquire(const QString &reason) {
    if (m_acquired) return;
    m_acquired = true;
    if (!QCoreApplication::instance()) return;
    const QString application =
        m_application.isEmpty() ? QCoreApplication::applicationName() : m_application;
    const bool sessionBus = sessionBusExists();
    for (const Service &service : services) {
        // No bus at all is common (a console, a container) and no fault.
        if (service.bus == QDBusConnection::SessionBus && !sessionBus) continue;
        const QDBusConnection bus = busOf(service);
        if (!bus.isConnected()) {
            // Without a system bus (a container) logind is simply not there; a session bus
            // that is there but refuses us is worth one line.
            if (service.bus == QDBusConnection::SessionBus)
                sayOnce(QStringLiteral("session bus: %1").arg(bus.lastError().message()));
            continue;
        }
        auto request = std::make_shared<Request>();
        request->service = &service;
        request->application = application;
        request->reason = reason;
        m_requests.push_back(request);
        ask(request);
    }
}

void StayAwake::release() {
    if (!m_acquired) return;
    m_acquired = false;
    if (!QCoreApplication::instance()) { // too late to say anything: leaving the bus ends it all
        m_requests.clear();
        return;
    }
    bool sent = false;
    for (const auto &request : m_requests) {
        request->wanted = false;
        if (request->answered && handBack(*request)) sent = true;
    }
    m_requests.clear();
    if (sent && sessionBusExists()) flush(QDBusConnection::sessionBus());
}

int StayAwake::granted() const {
    int count = 0;
    for (const auto &request : m_requests)
        if (request->cookie || request->lock.isValid()) ++count;
    return count;
}

#endif

} // namespace platform
