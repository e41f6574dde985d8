#pragma once
// A fresh drive with the pictures, a device on COM3 and dialogs answered from a script:
// what a test of the main window needs before it creates the window.
#include "PtyDevice.h"
#include "ScriptedDialogs.h"
#include "TestDrive.h"

#include <QByteArrayList>

struct Rig {
    Rig() {
        drive.installPictures();
        linked = device.linkAs(drive.dosdevices() + QStringLiteral("/com3"));
    }
    void put(const QString &windowsPath, const QByteArray &bytes = {}) const { drive.put(windowsPath, bytes); }
    // The commands the device has received, in order.
    QByteArrayList sent() const {
        QByteArrayList result;
        for (const auto &received : device.received()) result.append(received.bytes);
        return result;
    }
    // Commands received after the first `skip` (e.g. after the start-up's).
    QByteArrayList sentSince(int skip) const { return sent().mid(skip); }

    TestDrive drive;
    PtyDevice device;
    ScriptedDialogs dialogs;
    bool linked = false;
};
