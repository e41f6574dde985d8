// Closing the port waits out its settle pause without stalling the event loop: what arrives
// meanwhile is served before close() returns, a sender among it gets the port only once the
// pause is over, and a program leaving during the pause unwinds with the port released.
#include "platform/Errors.h"
#include "platform/SerialPort.h"
#include "platform/Waits.h"
#include "sim/PtyDevice.h"
#include "tests/support/TestDrive.h"

#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

class PortSettleTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { platform::setLeaving(false); }
    void servesEventsWhileSettling_data();
    void servesEventsWhileSettling();
    void aSenderInsideThePauseWaitsForItsEnd();
    void leaving_data();
    void leaving();
    void missingDeviceAdvice_data();
    void missingDeviceAdvice();

private:
    std::unique_ptr<TestDrive> m_drive;
    std::unique_ptr<sim::PtyDevice> m_device;
};

void PortSettleTest::init() {
    m_device.reset();
    m_drive.reset();
    m_drive = std::make_unique<TestDrive>();
    m_device = std::make_unique<sim::PtyDevice>();
    QVERIFY(m_device->linkAs(m_drive->dosdevices() + QStringLiteral("/com3")));
}

void PortSettleTest::servesEventsWhileSettling_data() {
    QTest::addColumn<bool>("byTimer");
    QTest::newRow("a call posted before the close") << false;
    QTest::newRow("a 10 ms timer ticking") << true;
}

void PortSettleTest::servesEventsWhileSettling() {
    QFETCH(bool, byTimer);
    platform::SerialPort port;
    port.open();
    port.write("72800");

    bool closing = false;
    int servedWhileClosing = 0;
    const auto serve = [&] {
        if (closing) ++servedWhileClosing;
    };
    QTimer probe;
    if (byTimer) {
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, serve);
        probe.start(10);
    } else {
        QMetaObject::invokeMethod(this, serve, Qt::QueuedConnection);
    }
    // The waits close() asks for: the settle pause, 300 ms on the time scale, and nothing else.
    QList<int> waits;
    platform::observeWaits([&waits](int intervalMs) { waits.append(intervalMs); });
    const auto unobserve = qScopeGuard([] { platform::observeWaits({}); });
    closing = true;
    port.close();
    closing = false;

    QVERIFY(servedWhileClosing > 0);
    QCOMPARE(waits, QList<int>{platform::scaled(300)});
    QVERIFY(!port.isOpen() && !port.isSettling());
}

void PortSettleTest::aSenderInsideThePauseWaitsForItsEnd() {
    platform::SerialPort port;
    port.open();
    port.write("72800");

    bool settlingWhenAsked = false, settlingWhenOpened = true;
    bool outerReturned = false, nestedDoneFirst = false;
    QMetaObject::invokeMethod(
        this,
        [&] {
            settlingWhenAsked = port.isSettling();
            port.open();
            settlingWhenOpened = port.isSettling();
            port.write("55");
            port.close();
            nestedDoneFirst = !outerReturned;
        },
        Qt::QueuedConnection);
    port.close();
    outerReturned = true;

    QVERIFY(settlingWhenAsked && nestedDoneFirst);
    QVERIFY(!settlingWhenOpened);
    QVERIFY(!port.isOpen());
    QVERIFY(m_device->waitForCount(2, 5000));
    QCOMPARE(m_device->received().at(1).bytes, QByteArray("55"));
}

void PortSettleTest::leaving_data() {
    QTest::addColumn<bool>("duringThePause");
    QTest::newRow("leaving before the close: no pause") << false;
    QTest::newRow("leaving during the pause: the caller unwinds") << true;
}

void PortSettleTest::leaving() {
    QFETCH(bool, duringThePause);
    platform::SerialPort port;
    port.open();
    port.write("13");
    if (duringThePause) {
        QMetaObject::invokeMethod(
            this, [] { platform::setLeaving(true); }, Qt::QueuedConnection);
        QVERIFY_THROWS_EXCEPTION(platform::Leaving, port.close());
    } else {
        platform::setLeaving(true);
        port.close();
    }
    QVERIFY(!port.isOpen() && !port.isSettling());
    QVERIFY_THROWS_EXCEPTION(platform::Leaving, port.open());
    port.close(); // closing a closed port does nothing, leaving or not
}

// A missing device, named by its port number or by its path: only a port number is told how
// to tie it to one adapter; a path the user gave has nothing to do with COM links.
void PortSettleTest::missingDeviceAdvice_data() {
    QTest::addColumn<bool>("byPath");
    QTest::addColumn<bool>("toldToLink");
    QTest::newRow("COM7") << false << true;
    QTest::newRow("a device path") << true << false;
}

void PortSettleTest::missingDeviceAdvice() {
    QFETCH(bool, byPath);
    QFETCH(bool, toldToLink);
    platform::SerialPort port;
    if (byPath)
        port.setDevicePath(m_drive->hostRoot() + QStringLiteral("/dev/ttyUSB7"));
    else
        port.setPortNumber(7);
    try {
        port.open();
        QFAIL("a missing device opened");
    } catch (const platform::PortError &error) {
        const QString details = QString::fromStdString(error.details());
        QVERIFY2(!details.isEmpty(), error.what());
        QCOMPARE(details.contains(m_drive->dosdevices()), toldToLink);
    }
}

QTEST_GUILESS_MAIN(PortSettleTest)
#include "test_port_settle.moc"
