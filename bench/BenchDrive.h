/*
 * Constructing a BenchDrive fills a self-deleting directory, points the process-wide ZRT_DRIVE_C
 * at its drive_c, then links the pseudo-terminal in dosdevices beside it. It therefore has to
 * exist before anything looks up a file on drive C.
 */
#pragma once
// A temporary drive root for a benchmark: the generated pictures installed, and a virtual
// device on COM3.
#include "sim/PtyDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct BenchDrive {
    BenchDrive() {
        const QString drive = root.path() + QStringLiteral("/drive_c");
        QDir().mkpath(drive + QStringLiteral("/WooKxDaz9/PicWzrt"));
        QDir().mkpath(drive + QStringLiteral("/ZRTherapy"));
        QDir().mkpath(root.path() + QStringLiteral("/dosdevices"));
        qputenv("ZRT_DRIVE_C", drive.toLocal8Bit());
        const QDir pictures(QStringLiteral(KXT_PICTURES_DIR));
        for (const QString &name : pictures.entryList(QDir::Files))
            QFile::copy(pictures.filePath(name),
                        drive + QStringLiteral("/WooKxDaz9/PicWzrt/") + name);
        device.linkAs(comLink());
    }
    QString comLink() const { return root.path() + QStringLiteral("/dosdevices/com3"); }
    QString driveC() const { return root.path() + QStringLiteral("/drive_c"); }

    // Declared before the device, so destroyed after it: the directory holding the link outlives
    // the device.
    QTemporaryDir root;
    sim::PtyDevice device;
};
