#pragma once
// A temporary drive C for a fuzz target: made once per process, with $ZRT_DRIVE_C pointing at
// it, so the readers under test open their files by their Windows paths as the program does.
#include "platform/Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageLogContext>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz_drive {

class Drive {
public:
    static Drive &instance() {
        static Drive drive;
        return drive;
    }

    // Writes `bytes` to a Windows path below C:, creating its folder on the way.
    void put(const QString &windowsPath, const QByteArray &bytes) const {
        const QString target = platform::hostPath(windowsPath);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
            std::abort();
        }
    }

    // Removes a file written by put(), so that the next input starts without it.
    void remove(const QString &windowsPath) const {
        QFile::remove(platform::hostPath(windowsPath));
    }

    QString root() const { return m_dir.path() + QStringLiteral("/drive_c"); }

private:
    // In memory where the host has it: every input is written once.
    static QString dirTemplate() {
        const QString shm = QStringLiteral("/dev/shm");
        return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                   ? shm + QStringLiteral("/kxt-fuzz-XXXXXX")
                   : QDir::tempPath() + QStringLiteral("/kxt-fuzz-XXXXXX");
    }

    Drive() : m_dir(dirTemplate()) {
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("drive_c"))) {
            std::fprintf(stderr, "cannot make a temporary drive\n");
            std::abort();
        }
        qputenv("ZRT_DRIVE_C", root().toLocal8Bit());
        // Qt warns about every path holding a NUL; millions of those would drown the report.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    }

    QTemporaryDir m_dir;
};

// Stops the run with a message when a reader breaks a promise of its interface.
inline void require(bool condition, const char *what) {
    if (condition) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace fuzz_drive
