// A stand-in for the desktop's inhibit services on a private bus: the idle inhibitor
// (org.freedesktop.ScreenSaver), power management (org.freedesktop.PowerManagement) and
// logind's Manager (org.freedesktop.login1, which answers with the write end of a pipe and
// sees the lock end when every copy of it is closed). Every call is written to standard
// output as a tab-separated line, and the method Log of kxt.test.FakeInhibitService on /fake
// returns all lines so far. Calls from one connection are handled in order, so a Log call
// made after others on the same connection sees them.
//
//   fake_inhibit_service [--without <bus name>]... [--screensaver-path <path>] [--delay <ms>]
//
// --delay holds back every Inhibit answer, as a busy session daemon would.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList logLines;

void log(const QStringList &fields) {
    const QString line = fields.join(QLatin1Char('\t'));
    logLines << line;
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Inhibitor : public QDBusVirtualObject {
public:
    Inhibitor(QString service, QString interface, bool answersWithLock, uint firstCookie,
              int delayMs)
        : m_service(std::move(service)), m_interface(std::move(interface)),
          m_answersWithLock(answersWithLock), m_nextCookie(firstCookie), m_delayMs(delayMs) {}

    const QString &service() const { return m_service; }
    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (message.interface() != m_interface) return false;
        const QVariantList args = message.arguments();
        QDBusMessage reply;
        if (message.member() == QLatin1String("Inhibit") && !m_answersWithLock &&
            message.signature() == QLatin1String("ss")) {
            const uint cookie = m_nextCookie++;
            log({QStringLiteral("Inhibit"), m_service, QString::number(cookie), args[0].toString(),
                 args[1].toString()});
            reply = message.createReply(QVariant::fromValue(cookie));
        } else if (message.member() == QLatin1String("Inhibit") && m_answersWithLock &&
                   message.signature() == QLatin1String("ssss")) {
            const uint id = m_nextCookie++;
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0) return false;
            watchUntilClosed(ends[0], id);
            log({QStringLiteral("Inhibit"), m_service, QString::number(id), args[1].toString(),
                 args[2].toString(), args[0].toString(), args[3].toString()});
            reply = message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
            ::close(ends[1]); // the reply holds its own copy until it is sent
        } else if (message.member() == QLatin1String("UnInhibit") && !m_answersWithLock &&
                   message.signature() == QLatin1String("u")) {
            log({QStringLiteral("UnInhibit"), m_service, QString::number(args[0].toUInt())});
            if (message.isReplyRequired()) QDBusConnection(connection).send(message.createReply());
            return true;
        } else {
            return false;
        }
        QTimer::singleShot(m_delayMs,
                           [connection, reply] { QDBusConnection(connection).send(reply); });
        return true;
    }

private:
    void watchUntilClosed(int readEnd, uint id) {
        auto *notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [this, notifier, readEnd, id] {
                             char byte;
                             if (::read(readEnd, &byte, 1) > 0) return;
                             log({QStringLiteral("Released"), m_service, QString::number(id)});
                             notifier->setEnabled(false);
                             notifier->deleteLater();
                             ::close(readEnd);
                         });
    }

    QString m_service;
    QString m_interface;
    bool m_answersWithLock;
    uint m_nextCookie;
    int m_delayMs;
};

class LogObject : public QDBusVirtualObject {
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
        if (message.member() != QLatin1String("Log")) return false;
        QDBusConnection(connection).send(message.createReply(QVariant(logLines)));
        return true;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList without;
    QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    int delayMs = 0;
    const QStringList args = app.arguments();
    for (int k = 1; k + 1 < args.size(); k += 2) {
        if (args[k] == QLatin1String("--without"))
            without << args[k + 1];
        else if (args[k] == QLatin1String("--screensaver-path"))
            screenSaverPath = args[k + 1];
        else if (args[k] == QLatin1String("--delay"))
            delayMs = args[k + 1].toInt();
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake inhibit service: no session bus\n");
        return 1;
    }
    // Distinct cookie ranges, so that a cookie handed to the wrong service shows.
    Inhibitor screenSaver(QStringLiteral("org.freedesktop.ScreenSaver"),
                          QStringLiteral("org.freedesktop.ScreenSaver"), false, 101, delayMs);
    Inhibitor power(QStringLiteral("org.freedesktop.PowerManagement"),
                    QStringLiteral("org.freedesktop.PowerManagement.Inhibit"), false, 201, delayMs);
    Inhibitor login(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"), true, 301, delayMs);
    LogObject logObject;
    const struct {
        Inhibitor *object;
        QString path;
    } services[] = {{&screenSaver, screenSaverPath},
                    {&power, QStringLiteral("/org/freedesktop/PowerManagement/Inhibit")},
                    {&login, QStringLiteral("/org/freedesktop/login1")}};
    bool ok = bus.registerVirtualObject(QStringLiteral("/fake"), &logObject) &&
              bus.registerService(QStringLiteral("kxt.test.FakeInhibitService"));
    for (const auto &service : services) {
        if (without.contains(service.object->service())) continue;
        ok = ok && bus.registerVirtualObject(service.path, service.object) &&
             bus.registerService(service.object->service());
    }
    if (!ok) {
        std::fprintf(stderr, "fake inhibit service: cannot claim the names (%s)\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    log({QStringLiteral("ready")});
    return app.exec();
}
