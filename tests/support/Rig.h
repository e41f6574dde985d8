#pragma once
// A fresh drive with the pictures, a device on COM3 and dialogs answered from a script:
// what a test of the main window needs before it creates the window.
#include "sim/PtyDevice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDrive.h"

#include "platform/SerialPort.h"
#include "platform/Waits.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

struct Rig {
    Rig() {
        drive.installPictures();
        linked = device.linkAs(drive.dosdevices() + QStringLiteral("/com3"));
        clock.start();
        // The pacing the program keeps, counted rather than timed: every wait it starts adds its
        // nominal interval, every silence of the last words what it sleeps. A busy machine
        // cannot shorten or lengthen it.
        platform::observeWaits([this](int intervalMs) { pacedMs += intervalMs; });
        platform::setSilenceClock(
            {[this] { return pacedMs; }, [this](qint64 ms) { pacedMs += ms; }});
        platform::SerialPort::observeWrites([this](const QByteArray &bytes) {
            written.append({bytes, clock.nsecsElapsed() / 1e6, pacedMs});
            writtenBytes += bytes.size();
            if (onWrite) onWrite(bytes);
        });
    }
    ~Rig() {
        platform::SerialPort::observeWrites({});
        platform::observeWaits({});
        platform::setSilenceClock({});
    }
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    void put(const QString &windowsPath, const QByteArray &bytes = {}) const {
        drive.put(windowsPath, bytes);
    }
    // The commands the program sent, in order, once the device has read them all: split as
    // the program wrote them, since a busy machine may let the device read a command well
    // after the program sent it and take two commands as one. What the device read must be
    // those bytes exactly; otherwise the result says so and no comparison holds.
    QByteArrayList sent() const {
        QByteArrayList result;
        QByteArray stream;
        for (const Written &write : written) {
            result.append(write.bytes);
            stream.append(write.bytes);
        }
        if (!device.waitForBytes(writtenBytes, 10000))
            qWarning("the device did not read all that was written");
        if (device.stream() == stream) return result;
        result.clear();
        for (const auto &received : device.received())
            result.append(received.bytes);
        result.append("<the device read other bytes than the program wrote>");
        return result;
    }
    // Commands sent after the first `skip` (e.g. after the start-up's).
    QByteArrayList sentSince(int skip) const { return sent().mid(skip); }
    // Serves events, so that the program under test runs, until it has sent `n` commands in
    // all; false when `timeoutMs` passes first.
    bool waitForSent(int n, int timeoutMs) {
        return QTest::qWaitFor([&] { return written.size() >= n; }, timeoutMs);
    }

    TestDrive drive;
    sim::PtyDevice device;
    ScriptedDialogs dialogs;
    bool linked = false;
    // What the program wrote to any port, timed when the port took it, in the program's
    // thread (milliseconds since the rig was made).
    struct Written {
        QByteArray bytes;
        double atMs;
        qint64 pacedMs; // the pacing kept before it, see pacedMs
    };
    QList<Written> written;
    qint64 writtenBytes = 0;
    // The nominal milliseconds (on the time scale) of the waits the program started and the
    // silences it kept so far: the gap between two writes' pacedMs is what the program paced
    // between them. A wait cut short by leaving counts whole.
    qint64 pacedMs = 0;
    // Called in the program's thread as it writes, before its pacing wait begins.
    std::function<void(const QByteArray &)> onWrite;
    QElapsedTimer clock;
};

// A rig whose device answers to COM3, declared as `name`; without the link the test ends here,
// since nothing it does after could reach the device.
#define LINKED_RIG(name)                                                                           \
    Rig name;                                                                                      \
    QVERIFY2(name.linked, "the device could not be linked as COM3")
