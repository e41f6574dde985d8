// Staying awake asks each inhibit service once per run and hands back exactly what it was
// given: on release, when the grant comes only after the release, when the object goes and
// when the program ends. Without any bus the run goes on at once.
//
// The test runs on a private bus (it starts itself again under dbus-run-session), with a
// fake of the services that logs every call; the system bus is pointed at the same private
// bus so that the fake stands in for logind as well.
#include "platform/StayAwake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

const QString screenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString power = QStringLiteral("org.freedesktop.PowerManagement");
const QString login = QStringLiteral("org.freedesktop.login1");
const QString application = QStringLiteral("KXT GENER");
const QString reason = QStringLiteral("A program is playing");

// One logged call: verb, service, cookie, then the arguments.
using Call = QStringList;

class FakeInhibitService {
public:
    explicit FakeInhibitService(const QStringList &arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/fake_inhibit_service"),
                        arguments);
        m_started = m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000) &&
                    m_process.readLine().startsWith("ready");
    }
    ~FakeInhibitService() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool started() const { return m_started; }

    // Every call so far that we made on either bus connection.
    QList<Call> calls() const {
        // A call on a connection is answered after the calls made before it on that one.
        ask(QDBusConnection::systemBus());
        const QDBusMessage reply = ask(QDBusConnection::sessionBus());
        QList<Call> result;
        for (const QString &line : reply.arguments().value(0).toStringList())
            if (line != QLatin1String("ready")) result << line.split(QLatin1Char('\t'));
        return result;
    }
    QList<Call> calls(const QString &verb, const QString &service) const {
        QList<Call> result;
        for (const Call &call : calls())
            if (call[0] == verb && call[1] == service) result << call;
        return result;
    }

private:
    static QDBusMessage ask(QDBusConnection bus) {
        return bus.call(QDBusMessage::createMethodCall(
                            QStringLiteral("kxt.test.FakeInhibitService"), QStringLiteral("/fake"),
                            QStringLiteral("kxt.test.FakeInhibitService"), QStringLiteral("Log")),
                        QDBus::Block, 5000);
    }

    mutable QProcess m_process;
    bool m_started = false;
};

// Each service handed back, once, exactly what it granted: the cookie for the two session
// services, the lock for logind.
void checkHandedBack(const FakeInhibitService &fake, const QStringList &services) {
    for (const QString &service : services) {
        const QList<Call> granted = fake.calls(QStringLiteral("Inhibit"), service);
        const QString endVerb =
            service == login ? QStringLiteral("Released") : QStringLiteral("UnInhibit");
        QTRY_COMPARE(fake.calls(endVerb, service).size(), granted.size());
        QStringList grantedCookies, returnedCookies;
        for (const Call &call : granted)
            grantedCookies << call[2];
        for (const Call &call : fake.calls(endVerb, service))
            returnedCookies << call[2];
        grantedCookies.sort();
        returnedCookies.sort();
        QCOMPARE(returnedCookies, grantedCookies);
    }
}

// Runs this binary as a program that acquires, waits until `granted` services have granted
// and ends without releasing by hand. Returns its standard output; `stderrLines` gets the
// number of lines it wrote to standard error.
QByteArray runProgram(const QProcessEnvironment &environment, int granted, int *stderrLines,
                      int *exitCode) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--play-and-leave"), QString::number(granted)});
    *exitCode = -1;
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
    } else if (program.exitStatus() == QProcess::NormalExit) {
        *exitCode = program.exitCode();
    }
    const QByteArray errors = program.readAllStandardError();
    *stderrLines = errors.isEmpty() ? 0 : int(errors.trimmed().count('\n')) + 1;
    if (!errors.isEmpty()) std::fprintf(stderr, "%s", errors.constData());
    return program.readAllStandardOutput();
}

// The program side of runProgram().
int playAndLeave(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(application);
    const int expected = QString::fromLocal8Bit(argv[2]).toInt();
    platform::StayAwake awake;
    QElapsedTimer clock;
    clock.start();
    awake.acquire(reason);
    std::printf("acquire %lld ms\n", static_cast<long long>(clock.elapsed()));
    clock.restart();
    while (awake.granted() < expected && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("granted %d\n", awake.granted());
    return awake.granted() == expected ? 0 : 2;
}

} // namespace

class StayAwakeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachServiceOnceAndHandedBack_data();
    void eachServiceOnceAndHandedBack();
    void aSecondRunAsksAgainAndTheDestructorReleases();
    void theProgramsEndReleases();
    void withoutAnyBusTheRunGoesOn_data();
    void withoutAnyBusTheRunGoesOn();
};

void StayAwakeTest::initTestCase() {
    QVERIFY2(QDBusConnection::sessionBus().connectionCapabilities() &
                 QDBusConnection::UnixFileDescriptorPassing,
             "the private bus passes no file descriptors");
}

void StayAwakeTest::eachServiceOnceAndHandedBack_data() {
    QTest::addColumn<QStringList>("fakeArguments");
    QTest::addColumn<QStringList>("granting");
    QTest::addColumn<bool>("releaseBeforeTheAnswers");
    const QStringList all{screenSaver, power, login};
    QTest::newRow("every service") << QStringList() << all << false;
    QTest::newRow("screen saver at its older path")
        << QStringList{QStringLiteral("--screensaver-path"), QStringLiteral("/ScreenSaver")} << all
        << false;
    QTest::newRow("only the screen saver")
        << QStringList{QStringLiteral("--without"), power, QStringLiteral("--without"), login}
        << QStringList{screenSaver} << false;
    QTest::newRow("only logind") << QStringList{QStringLiteral("--without"), screenSaver,
                                                QStringLiteral("--without"), power}
                                 << QStringList{login} << false;
    QTest::newRow("released before the answers")
        << QStringList{QStringLiteral("--delay"), QStringLiteral("1000")} << all << true;
}

void StayAwakeTest::eachServiceOnceAndHandedBack() {
    QFETCH(QStringList, fakeArguments);
    QFETCH(QStringList, granting);
    QFETCH(bool, releaseBeforeTheAnswers);
    FakeInhibitService fake(fakeArguments);
    QVERIFY(fake.started());

    platform::StayAwake awake(application);
    awake.acquire(reason);
    awake.acquire(QStringLiteral("A second reason"));
    QVERIFY(awake.isAcquired());
    if (releaseBeforeTheAnswers) {
        // No answer taken yet: acquire() asked and returned without waiting for them.
        QVERIFY2(awake.granted() == 0, "acquire() waited for the answers");
        awake.release();
        QVERIFY(!awake.isAcquired());
    } else {
        QTRY_COMPARE(awake.granted(), granting.size());
    }

    for (const QString &service : granting) {
        const QList<Call> asked = fake.calls(QStringLiteral("Inhibit"), service);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][3], application);
        QCOMPARE(asked[0][4], reason);
        if (service == login)
            QCOMPARE(asked[0].mid(5),
                     (QStringList{QStringLiteral("sleep:idle"), QStringLiteral("block")}));
    }
    QCOMPARE(fake.calls().size(), granting.size()); // nothing else, no service asked twice

    awake.release();
    awake.release();
    checkHandedBack(fake, granting);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(awake.granted(), 0);
    QCOMPARE(fake.calls().size(), 2 * granting.size());
}

void StayAwakeTest::aSecondRunAsksAgainAndTheDestructorReleases() {
    FakeInhibitService fake({});
    QVERIFY(fake.started());
    const QStringList all{screenSaver, power, login};
    {
        platform::StayAwake awake(application);
        awake.acquire(reason);
        QTRY_COMPARE(awake.granted(), 3);
        awake.release();
        awake.acquire(reason);
        QTRY_COMPARE(awake.granted(), 3);
        for (const QString &service : all)
            QCOMPARE(fake.calls(QStringLiteral("Inhibit"), service).size(), 2);
    }
    checkHandedBack(fake, all);
}

void StayAwakeTest::theProgramsEndReleases() {
    FakeInhibitService fake({});
    QVERIFY(fake.started());
    int stderrLines = 0, exitCode = 0;
    const QByteArray output =
        runProgram(QProcessEnvironment::systemEnvironment(), 3, &stderrLines, &exitCode);
    QVERIFY2(exitCode == 0, output.constData());
    QCOMPARE(stderrLines, 0);
    for (const QString &service : {screenSaver, power, login}) {
        const QList<Call> asked = fake.calls(QStringLiteral("Inhibit"), service);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][3], application); // the application's name unless told otherwise
    }
    checkHandedBack(fake, {screenSaver, power, login});
}

void StayAwakeTest::withoutAnyBusTheRunGoesOn_data() {
    QTest::addColumn<QString>("session"); // the session bus's address; null: none set
    QTest::addColumn<bool>("socket");     // something lies where the address points
    QTest::addColumn<int>("lines");       // on standard error
    // No bus at all is no fault: nothing is said, and no dbus-launch is tried.
    QTest::newRow("address of nothing") << QStringLiteral("unix:path=%1") << false << 0;
    QTest::newRow("no address, no bus of the user") << QString() << false << 0;
    // A bus that is there but cannot be used is worth one line.
    QTest::newRow("address of something that is no bus")
        << QStringLiteral("unix:path=%1") << true << 1;
}

void StayAwakeTest::withoutAnyBusTheRunGoesOn() {
    QFETCH(QString, session);
    QFETCH(bool, socket);
    QFETCH(int, lines);
    QTemporaryDir nowhere;
    QVERIFY(nowhere.isValid());
    const QString path = nowhere.filePath(QStringLiteral("no-bus"));
    if (socket) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (session.isNull())
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.arg(path));
    // The user's bus would be here; nothing is.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), nowhere.path());
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + path);
    int stderrLines = 0, exitCode = 0;
    const QByteArray output = runProgram(environment, 0, &stderrLines, &exitCode);
    QVERIFY2(exitCode == 0, output.constData());
    QCOMPARE(stderrLines, lines);
    // A connection attempt to nothing returns at once: one that waited for the bus library's
    // own timeout of 25 s would not let the program end within runProgram()'s 20 s.
    QVERIFY2(output.startsWith("acquire "), output.constData());
}

int main(int argc, char *argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--play-and-leave") == 0) return playAndLeave(argc, argv);

    // Never the user's own desktop: a private session bus, and the system bus pointed at it.
    if (qEnvironmentVariableIsEmpty("KXT_PRIVATE_BUS")) {
        qputenv("KXT_PRIVATE_BUS", "1");
        std::vector<char *> command{const_cast<char *>("dbus-run-session"),
                                    const_cast<char *>("--")};
        command.insert(command.end(), argv, argv + argc);
        command.push_back(nullptr);
        ::execvp(command[0], command.data());
        std::fprintf(stderr, "cannot start dbus-run-session (Debian package dbus-daemon): %s\n",
                     std::strerror(errno));
        return 1;
    }
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));

    QCoreApplication app(argc, argv);
    StayAwakeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_stay_awake.moc"
